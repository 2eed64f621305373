// ZrDataRowLinks: a version of how the game database's rows hang together. It moves on whenever a row is made or
// deleted, a row reference is written, a table is bound or unbound, or the companions are flushed, so that a record
// found by following references can be kept while the version has not moved.
#pragma once

#include "platform/ZrTypes.h"

#include <atomic>

class ZrDataRowLinks
{
public:
    static u64 GetVersion() { return s_uVersion.load(std::memory_order_relaxed); }
    // Tables are bound on load workers too: the counter is atomic.
    static void Touch() { s_uVersion.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<u64> s_uVersion{1};
};
