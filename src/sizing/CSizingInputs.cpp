/*
 * Total storage starts at 1.2 times the base: 10 GB gives 12.
 */
#include "sizing/CSizingInputs.h"

CSizingInputs::CSizingInputs(int users, double baseStorageGB)
    : m_nDominoUsers(users)
    , m_dTotalStorage(1.2 * baseStorageGB)
{
}
