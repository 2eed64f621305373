// ZrPriorityCollection: the priority-ordered collection in which components targets keep their components (and
// activities their entities, levels their activities, the application its screens); its members may be added and
// removed by the very calls a pass makes.
#pragma once

#include "app/ZrObject.h"
#include "platform/ZrTypes.h"

class ZrPriorityCollection
{
public:
    enum EState : u32
    {
        STATE_LIVE = 0,
        STATE_REMOVED = 1,
        STATE_MASK = 3,
    };
    static constexpr u32 PRIORITY_SHIFT = 2;
    static constexpr u32 MAX_PRIORITY = 0x3FFFFFFFu;

    // The entry holds one reference of its object. Word: priority << 2 | state.
    struct Entry
    {
        ZrObject* m_pObject;
        u32 m_uWord;

        u32 GetPriority() const { return m_uWord >> PRIORITY_SHIFT; }
        u32 GetState() const { return m_uWord & STATE_MASK; }
        bool IsLive() const { return GetState() == STATE_LIVE; }
    };

    ZrPriorityCollection() = default;
    ZrPriorityCollection(const ZrPriorityCollection&) = delete;
    ZrPriorityCollection& operator=(const ZrPriorityCollection&) = delete;
    ~ZrPriorityCollection();

    // False with "Cannot add %s because it is alread in this collection\n" when the object has an entry in either
    // array, also one awaiting removal. During a pass the new entry waits for the pass's end.
    bool Add(ZrObject* object, u32 priority);
    // Marks the object's live entry; a pass drops it. False with "Cannot find %s\n" when there is none.
    bool Remove(ZrObject* object);
    // The object's entry awaiting removal is live again with the priority (an object removed and wanted back before
    // a pass dropped it); false, silently, when it has no such entry.
    bool Revive(ZrObject* object, u32 priority);
    bool SetPriority(ZrObject* object, u32 priority);
    bool GetPriority(const ZrObject* object, u32* priority) const;
    // The live entry of object, main array first; null when none.
    Entry* Find(const ZrObject* object);
    const Entry* Find(const ZrObject* object) const;
    // The first live object, main array first, whose name has exactly these bytes; no reference added.
    ZrObject* FindByName(const ZrStringBase8& name) const;

    // One pass: call(ZrObject*) for every live entry in ascending priority. Objects added by the calls are first
    // called by the next pass; objects removed by them are not called again and are dropped when the pass ends.
    template <class Call>
    void ForEachLive(Call&& call)
    {
        BeginPass();
        for (u32 i = 0; i < m_uMainCount; ++i) {
            const Entry& entry = m_pMain[i];
            if (entry.IsLive())
                call(entry.m_pObject);
        }
        EndPass();
    }

    u32 CountLive() const;
    u32 CountAwaitingRemoval() const;
    // Entries of the main array, whatever their state.
    u32 Size() const { return m_uMainCount; }
    bool IsIterating() const { return m_bIterating; }
    // Whether a pass would merge, sort or drop anything.
    bool HasPassWork() const { return m_uPendingCount != 0 || m_bNeedsSort || m_bRemovalsPending; }

    // Plain walks that neither merge, sort nor drop (broadcasts, detaching all): the arrays as they stand.
    u32 GetMainCount() const { return m_uMainCount; }
    const Entry& GetMainEntry(u32 index) const { return m_pMain[index]; }
    u32 GetPendingCount() const { return m_uPendingCount; }
    const Entry& GetPendingEntry(u32 index) const { return m_pPending[index]; }
    // Empties the main array and releases its references; the pending array stays.
    void ClearMain();
    // For tests of the no-copy rule: the arrays' storage.
    const Entry* GetMainStorage() const { return m_pMain; }
    u32 GetMainCapacity() const { return m_uMainCapacity; }
    u32 GetPendingCapacity() const { return m_uPendingCapacity; }

private:
    Entry* FindAny(const ZrObject* object) const;
    void BeginPass();
    void EndPass();
    void MergePending();
    void SortMain();
    void DropRemoved();
    static bool Append(Entry*& array, u32& count, u32& capacity, const Entry& entry);

    Entry* m_pMain = nullptr;
    u32 m_uMainCount = 0;
    u32 m_uMainCapacity = 0;
    Entry* m_pPending = nullptr;
    u32 m_uPendingCount = 0;
    u32 m_uPendingCapacity = 0;
    bool m_bNeedsSort = true;
    bool m_bIterating = false;
    // Set by every removal: the end of the next pass drops the marked entries, wherever the walk stood.
    bool m_bRemovalsPending = false;
};
