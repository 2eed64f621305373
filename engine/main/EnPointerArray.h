// EnPointerArray: counted pointer blocks: arrays of counted references with their element count in front, the
// storage of EnObjectArray, EnRefArray and the task pool's queues.
#pragma once

#include "engine/main/EnRefObject.h"

// n null references with n in the word before them; null when refused (a size beyond the allocator's reach is
// asked as the largest request, which fails).
EnRefObject** EnPointerArrayNew(size_t count);
// Drops the references from the last to the first, then frees the block. Null is ignored.
void EnPointerArrayDelete(EnRefObject** block);
// The element count stored in front of a block.
size_t EnPointerArrayCount(EnRefObject* const* block);
