// ZrPriorityCollection: deferred additions, marked removals, sorting by priority and the end of a pass.
#include "scene/ZrPriorityCollection.h"

#include "core/ZrAllocator.h"
#include "core/ZrAssert.h"
#include "core/ZrLogger.h"

#include <algorithm>
#include <cstring>

namespace
{
// Insertion sort keeps equal priorities in their order and, for the usual case of a few new entries behind a sorted
// array, costs one sweep; past this many moves per entry a general sort takes over (equal priorities may then swap,
// which the collection allows).
constexpr u32 INSERTION_MOVES_PER_ENTRY = 8;
} // namespace

ZrPriorityCollection::~ZrPriorityCollection()
{
    for (u32 i = 0; i < m_uMainCount; ++i)
        ZrRefObjectShutdown::Release(m_pMain[i].m_pObject);
    for (u32 i = 0; i < m_uPendingCount; ++i)
        ZrRefObjectShutdown::Release(m_pPending[i].m_pObject);
    ZrAllocator::Free(m_pMain);
    ZrAllocator::Free(m_pPending);
}

bool ZrPriorityCollection::Append(Entry*& array, u32& count, u32& capacity, const Entry& entry)
{
    if (count == capacity) {
        u32 grown = capacity ? capacity * 2 : 8;
        Entry* items = static_cast<Entry*>(ZrAllocator::AllocNoFail(grown * sizeof(Entry), alignof(Entry)));
        if (count)
            std::memcpy(items, array, count * sizeof(Entry));
        ZrAllocator::Free(array);
        array = items;
        capacity = grown;
    }
    array[count++] = entry;
    return true;
}

ZrPriorityCollection::Entry* ZrPriorityCollection::FindAny(const ZrObject* object) const
{
    for (u32 i = 0; i < m_uMainCount; ++i) {
        if (m_pMain[i].m_pObject == object)
            return &m_pMain[i];
    }
    for (u32 i = 0; i < m_uPendingCount; ++i) {
        if (m_pPending[i].m_pObject == object)
            return &m_pPending[i];
    }
    return nullptr;
}

ZrPriorityCollection::Entry* ZrPriorityCollection::Find(const ZrObject* object)
{
    for (u32 i = 0; i < m_uMainCount; ++i) {
        if (m_pMain[i].m_pObject == object && m_pMain[i].IsLive())
            return &m_pMain[i];
    }
    for (u32 i = 0; i < m_uPendingCount; ++i) {
        if (m_pPending[i].m_pObject == object && m_pPending[i].IsLive())
            return &m_pPending[i];
    }
    return nullptr;
}

const ZrPriorityCollection::Entry* ZrPriorityCollection::Find(const ZrObject* object) const
{
    return const_cast<ZrPriorityCollection*>(this)->Find(object);
}

bool ZrPriorityCollection::Add(ZrObject* object, u32 priority)
{
    ZR_ASSERT(object != nullptr);
    ZR_ASSERT(priority <= MAX_PRIORITY);
    if (FindAny(object)) {
        ZR_LOG_WARNING("Cannot add %s because it is alread in this collection\n", object->GetDebugName().CStr());
        return false;
    }
    ZrRefObjectShutdown::AddRef(object);
    Entry entry = {object, (priority << PRIORITY_SHIFT) | STATE_LIVE};
    if (m_bIterating)
        Append(m_pPending, m_uPendingCount, m_uPendingCapacity, entry);
    else
        Append(m_pMain, m_uMainCount, m_uMainCapacity, entry);
    m_bNeedsSort = true;
    return true;
}

bool ZrPriorityCollection::Remove(ZrObject* object)
{
    Entry* entry = object ? Find(object) : nullptr;
    if (!entry) {
        ZR_LOG_WARNING("Cannot find %s\n", object ? object->GetDebugName().CStr() : "(null)");
        return false;
    }
    entry->m_uWord = (entry->m_uWord & ~u32(STATE_MASK)) | STATE_REMOVED;
    m_bRemovalsPending = true;
    return true;
}

bool ZrPriorityCollection::Revive(ZrObject* object, u32 priority)
{
    ZR_ASSERT(priority <= MAX_PRIORITY);
    Entry* entry = object ? FindAny(object) : nullptr;
    if (!entry || entry->IsLive())
        return false;
    // The entry kept its reference while it waited to be dropped: it is the collection's again.
    entry->m_uWord = (priority << PRIORITY_SHIFT) | STATE_LIVE;
    m_bNeedsSort = true;
    return true;
}

bool ZrPriorityCollection::SetPriority(ZrObject* object, u32 priority)
{
    ZR_ASSERT(priority <= MAX_PRIORITY);
    Entry* entry = object ? Find(object) : nullptr;
    if (!entry) {
        ZR_LOG_WARNING("Cannot find %s\n", object ? object->GetDebugName().CStr() : "(null)");
        return false;
    }
    if (entry->GetPriority() != priority) {
        entry->m_uWord = (priority << PRIORITY_SHIFT) | entry->GetState();
        m_bNeedsSort = true;
    }
    return true;
}

bool ZrPriorityCollection::GetPriority(const ZrObject* object, u32* priority) const
{
    const Entry* entry = object ? Find(object) : nullptr;
    if (!entry) {
        ZR_LOG_WARNING("Cannot find %s\n", object ? object->GetDebugName().CStr() : "(null)");
        return false;
    }
    *priority = entry->GetPriority();
    return true;
}

ZrObject* ZrPriorityCollection::FindByName(const ZrStringBase8& name) const
{
    auto matches = [&name](const Entry& entry) {
        if (!entry.IsLive() || !entry.m_pObject)
            return false;
        const ZrString8& own = entry.m_pObject->GetName();
        return own.Length() == name.Length() && std::memcmp(own.CStr(), name.CStr(), name.Length()) == 0;
    };
    for (u32 i = 0; i < m_uMainCount; ++i) {
        if (matches(m_pMain[i]))
            return m_pMain[i].m_pObject;
    }
    for (u32 i = 0; i < m_uPendingCount; ++i) {
        if (matches(m_pPending[i]))
            return m_pPending[i].m_pObject;
    }
    return nullptr;
}

u32 ZrPriorityCollection::CountLive() const
{
    u32 count = 0;
    for (u32 i = 0; i < m_uMainCount; ++i)
        count += m_pMain[i].IsLive() ? 1 : 0;
    for (u32 i = 0; i < m_uPendingCount; ++i)
        count += m_pPending[i].IsLive() ? 1 : 0;
    return count;
}

u32 ZrPriorityCollection::CountAwaitingRemoval() const
{
    u32 count = 0;
    for (u32 i = 0; i < m_uMainCount; ++i)
        count += m_pMain[i].GetState() == STATE_REMOVED ? 1 : 0;
    for (u32 i = 0; i < m_uPendingCount; ++i)
        count += m_pPending[i].GetState() == STATE_REMOVED ? 1 : 0;
    return count;
}

void ZrPriorityCollection::ClearMain()
{
    // Releasing may run an object's shutdown, which may touch this collection: empty the array first.
    u32 count = m_uMainCount;
    m_uMainCount = 0;
    Entry* released = m_pMain;
    u32 capacity = m_uMainCapacity;
    m_pMain = nullptr;
    m_uMainCapacity = 0;
    for (u32 i = 0; i < count; ++i)
        ZrRefObjectShutdown::Release(released[i].m_pObject);
    if (!m_pMain) {
        // Keep the storage for the next additions.
        m_pMain = released;
        m_uMainCapacity = capacity;
    } else {
        ZrAllocator::Free(released);
    }
}

void ZrPriorityCollection::MergePending()
{
    if (!m_uPendingCount)
        return;
    for (u32 i = 0; i < m_uPendingCount; ++i)
        Append(m_pMain, m_uMainCount, m_uMainCapacity, m_pPending[i]);
    m_uPendingCount = 0;
}

void ZrPriorityCollection::SortMain()
{
    m_bNeedsSort = false;
    u32 moves = 0;
    u32 budget = m_uMainCount * INSERTION_MOVES_PER_ENTRY;
    for (u32 i = 1; i < m_uMainCount; ++i) {
        Entry entry = m_pMain[i];
        u32 j = i;
        while (j > 0 && m_pMain[j - 1].GetPriority() > entry.GetPriority()) {
            m_pMain[j] = m_pMain[j - 1];
            --j;
            ++moves;
        }
        m_pMain[j] = entry;
        if (moves > budget) {
            std::sort(m_pMain, m_pMain + m_uMainCount,
                      [](const Entry& a, const Entry& b) { return a.GetPriority() < b.GetPriority(); });
            return;
        }
    }
}

void ZrPriorityCollection::BeginPass()
{
    ZR_ASSERT(!m_bIterating);
    MergePending();
    if (m_bNeedsSort)
        SortMain();
    m_bIterating = true;
}

void ZrPriorityCollection::EndPass()
{
    m_bIterating = false;
    MergePending();
    if (m_bNeedsSort)
        SortMain();
    if (m_bRemovalsPending)
        DropRemoved();
}

void ZrPriorityCollection::DropRemoved()
{
    m_bRemovalsPending = false;
    // Live entries move to the front in their order, marked ones to the back; only then are references released,
    // with additions deferred, since a release may run code that touches this collection.
    u32 kept = 0;
    for (u32 i = 0; i < m_uMainCount; ++i) {
        if (m_pMain[i].GetState() == STATE_REMOVED)
            continue;
        if (kept != i)
            std::swap(m_pMain[kept], m_pMain[i]);
        ++kept;
    }
    u32 end = m_uMainCount;
    m_uMainCount = kept;
    m_bIterating = true;
    for (u32 i = kept; i < end; ++i)
        ZrRefObjectShutdown::Release(m_pMain[i].m_pObject);
    m_bIterating = false;
    MergePending();
}
