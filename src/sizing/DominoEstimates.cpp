#include "sizing/DominoEstimates.h"

#include <QtGlobal>

double DominoEstimates::TotalStorageGB(int users, int mailboxMB, int additionalGB, float ccMailStorageMB)
{
    // The product wraps like the 32-bit int product it is, without undefined behaviour.
    const int mailboxes = int(qint64(users) * mailboxMB);
    return mailboxes / 1024.0 + additionalGB + ccMailStorageMB / 1024 + 0.317;
}

int DominoEstimates::MemoryMB(int users)
{
    return int(88 + 0.5 * users);
}
