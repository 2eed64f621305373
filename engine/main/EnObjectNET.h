// EnObjectNET: the named engine object: an interned name, a chain of time controllers and extra data kept sorted by
// the address of their name handle, so that a lookup is a binary search.
#pragma once

#include "engine/main/EnExtraData.h"
#include "engine/main/EnTimeController.h"

class EnObjectNET : public EnObject
{
    EN_DECLARE_RTTI(EnObjectNET)
    EN_DECLARE_STREAM

public:
    EnObjectNET() = default;
    ~EnObjectNET() override;

    void SetName(const EnFixedString& kName) { m_kName = kName; }
    const EnFixedString& GetName() const { return m_kName; }

    // False for a null name or data, data named differently, or a name already used.
    bool AddExtraData(const EnFixedString& kName, EnExtraData* pkData);
    // An unnamed data object is named after its class (the part before "ExtraData") and "ED%03d" of the count.
    bool AddExtraDataAutoName(EnExtraData* pkData);
    EnExtraData* GetExtraData(const EnFixedString& kName) const;
    bool RemoveExtraData(const EnFixedString& kName);
    void RemoveExtraDataAt(u32 uIndex);
    void RemoveAllExtraData();
    // A new block of that capacity; the existing entries are kept.
    void SetExtraDataSize(u16 uCapacity);
    u16 GetExtraDataSize() const { return m_uExtraDataCount; }
    u16 GetExtraDataCapacity() const { return m_uExtraDataCapacity; }
    EnExtraData* GetExtraDataAt(u32 uIndex) const { return uIndex < m_uExtraDataCount ? m_ppkExtra[uIndex] : nullptr; }
    // Hints for a walk that reads this object soon (a save's registration): the extra data list once the object's
    // first line is in, then the first extra data once the list is in. They ask for lines and read nothing else.
    void PrefetchExtraDataList() const
    {
        if (m_uExtraDataCount)
            __builtin_prefetch(m_ppkExtra);
    }
    void PrefetchExtraData() const
    {
        for (u32 i = 0; i < m_uExtraDataCount && i < 2; ++i)
            __builtin_prefetch(m_ppkExtra[i]);
    }

    void PrependController(EnTimeController* pkController);
    void RemoveController(EnTimeController* pkController);
    // The first controller of the class or derived from it.
    EnTimeController* GetController(const EnRTTI* pkRTTI) const;
    EnTimeController* GetControllers() const { return m_spControllers; }
    void SetControllers(EnTimeController* pkController) { m_spControllers = pkController; }
    void RemoveAllControllers() { m_spControllers = nullptr; }

    void PostLinkObject(EnStream& kStream) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

    // Whether IsEqual compares names (default on).
    static void SetCompareNames(bool bCompare);

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);

private:
    bool InsertSorted(EnExtraData* pkData);
    // Index of the entry with that handle, or -1.
    i32 FindExtraData(const char* pcHandle) const;

    EnFixedString m_kName;
    EnPointer<EnTimeController> m_spControllers;
    EnExtraData** m_ppkExtra = nullptr; // counted references, sorted by handle address
    u16 m_uExtraDataCount = 0;
    u16 m_uExtraDataCapacity = 0;
};
