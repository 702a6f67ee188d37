#pragma once

// What the Domino install page works out from its fields.
namespace DominoEstimates {

// Total storage in GB: the new mailboxes, the added storage, the existing
// cc:Mail storage and a fixed 0.317 GB.
double TotalStorageGB(int users, int mailboxMB, int additionalGB, float ccMailStorageMB);
// 88 MB plus half a megabyte per user, truncated.
int MemoryMB(int users);

}
