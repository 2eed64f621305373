// ZrDelegateMap: name-keyed delegates in a bucket array that grows and shrinks with its load.
#include "core/ZrDelegateMap.h"

ZrDelegateMap::ZrDelegateMap() : m_aBuckets(MIN_BUCKETS) {}

u32 ZrDelegateMap::Hash(const ZrStringBase16& name)
{
    u32 h = 0;
    for (u32 i = 0; i < name.Length(); ++i)
        h = h * 101 + name[i];
    return h;
}

i32 ZrDelegateMap::Find(const std::vector<Entry>& bucket, const ZrStringBase16& name, const ZrDelegate& d) const
{
    for (size_t i = 0; i < bucket.size(); ++i)
        if (bucket[i].m_kDelegate == d && bucket[i].m_strName == name)
            return static_cast<i32>(i);
    return -1;
}

void ZrDelegateMap::Add(const ZrStringBase16& name, const ZrDelegate& d)
{
    Entry entry{ZrString16(name), d, Hash(name)};
    if (m_iDepth > 0) {
        m_aPending.push_back({entry, true});
        return;
    }
    ApplyAdd(entry);
}

void ZrDelegateMap::Remove(const ZrStringBase16& name, const ZrDelegate& d)
{
    Entry entry{ZrString16(name), d, Hash(name)};
    if (m_iDepth > 0) {
        m_aPending.push_back({entry, false});
        return;
    }
    ApplyRemove(entry);
}

void ZrDelegateMap::ApplyAdd(const Entry& entry)
{
    std::vector<Entry>& bucket = m_aBuckets[entry.m_uHash % m_aBuckets.size()];
    if (Find(bucket, entry.m_strName, entry.m_kDelegate) >= 0)
        return;
    bucket.push_back(entry);
    ++m_uCount;
    if (m_uCount > GetBucketCount() * MAX_LOAD)
        Rehash(GetBucketCount() * 2);
}

void ZrDelegateMap::ApplyRemove(const Entry& entry)
{
    std::vector<Entry>& bucket = m_aBuckets[entry.m_uHash % m_aBuckets.size()];
    const i32 at = Find(bucket, entry.m_strName, entry.m_kDelegate);
    if (at < 0)
        return;
    bucket.erase(bucket.begin() + at);
    --m_uCount;
    if (GetBucketCount() > MIN_BUCKETS && m_uCount * 4 < GetBucketCount() * MAX_LOAD)
        Rehash(GetBucketCount() / 2);
}

void ZrDelegateMap::Rehash(u32 buckets)
{
    std::vector<std::vector<Entry>> old(buckets);
    old.swap(m_aBuckets);
    // Entries keep their order of addition within a name: each old bucket is walked front to back.
    for (std::vector<Entry>& bucket : old)
        for (Entry& entry : bucket)
            m_aBuckets[entry.m_uHash % buckets].push_back(entry);
}

bool ZrDelegateMap::InvokeEach(const ZrStringBase16& name, void (*call)(const ZrDelegate& d, void* context),
                               void* context)
{
    const u32 hash = Hash(name);
    // A copy: delegates may add or remove during the call, and those changes wait.
    std::vector<ZrDelegate> targets;
    for (const Entry& entry : m_aBuckets[hash % m_aBuckets.size()])
        if (entry.m_uHash == hash && entry.m_strName == name)
            targets.push_back(entry.m_kDelegate);
    ++m_iDepth;
    for (const ZrDelegate& d : targets)
        call(d, context);
    if (--m_iDepth == 0 && !m_aPending.empty()) {
        std::vector<Pending> pending;
        pending.swap(m_aPending);
        for (const Pending& p : pending)
            p.m_bAdd ? ApplyAdd(p.m_kEntry) : ApplyRemove(p.m_kEntry);
    }
    return !targets.empty();
}

u32 ZrDelegateMap::GetCount(const ZrStringBase16& name) const
{
    const u32 hash = Hash(name);
    u32 count = 0;
    for (const Entry& entry : m_aBuckets[hash % m_aBuckets.size()])
        count += entry.m_uHash == hash && entry.m_strName == name;
    return count;
}

bool ZrDelegateMap::Contains(const ZrStringBase16& name, const ZrDelegate& d) const
{
    return Find(m_aBuckets[Hash(name) % m_aBuckets.size()], name, d) >= 0;
}
