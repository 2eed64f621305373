// ZrDelegateMap: delegates kept under a name (fscommand names, event names); calling a name calls its delegates in
// the order they were added. Changes made during a call wait for the outermost call to end, as in ZrDelegateList.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrDelegateMap
{
public:
    // Buckets double above this many entries per bucket and halve below a quarter of it.
    static constexpr u32 MAX_LOAD = 2;
    static constexpr u32 MIN_BUCKETS = 8;

    ZrDelegateMap();
    ZrDelegateMap(const ZrDelegateMap&) = delete;
    ZrDelegateMap& operator=(const ZrDelegateMap&) = delete;

    // No duplicate {name, delegate}; queued while a call is in progress.
    void Add(const ZrStringBase16& name, const ZrDelegate& d);
    // Removes the equal delegate under the name; queued while a call is in progress.
    void Remove(const ZrStringBase16& name, const ZrDelegate& d);
    // Calls each delegate under the name through call (which casts it back to its own type); false when none.
    bool InvokeEach(const ZrStringBase16& name, void (*call)(const ZrDelegate& d, void* context), void* context);

    u32 GetCount() const { return m_uCount; }
    u32 GetCount(const ZrStringBase16& name) const;
    bool IsEmpty() const { return m_uCount == 0; }
    bool Contains(const ZrStringBase16& name, const ZrDelegate& d) const;
    u32 GetBucketCount() const { return static_cast<u32>(m_aBuckets.size()); }
    i32 GetDepth() const { return m_iDepth; }

private:
    struct Entry
    {
        ZrString16 m_strName;
        ZrDelegate m_kDelegate;
        u32 m_uHash;
    };
    struct Pending
    {
        Entry m_kEntry;
        bool m_bAdd;
    };

    static u32 Hash(const ZrStringBase16& name);
    void ApplyAdd(const Entry& entry);
    void ApplyRemove(const Entry& entry);
    void Rehash(u32 buckets);
    i32 Find(const std::vector<Entry>& bucket, const ZrStringBase16& name, const ZrDelegate& d) const;

    std::vector<std::vector<Entry>> m_aBuckets;
    std::vector<Pending> m_aPending;
    u32 m_uCount = 0;
    i32 m_iDepth = 0;
};
