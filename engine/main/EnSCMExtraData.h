// EnSCMExtraData: a renderer's per-object cache of the shader constants it has matched to the object's extra data,
// in three lists. It lives in memory only: never saved, never cloned.
#pragma once

#include "engine/main/EnExtraData.h"

class EnSCMExtraData : public EnExtraData
{
    EN_DECLARE_RTTI(EnSCMExtraData)

public:
    // A constant key the renderer defines and the extra data that supplies its value (not counted).
    struct Entry
    {
        u32 m_uKey;
        EnExtraData* m_pkData;
    };
    static constexpr u32 LIST_COUNT = 3;

    // Each list gets room for its capacity (none for 0).
    EnSCMExtraData(const EnFixedString& kName, u32 uCapacity1, u32 uCapacity2, u32 uCapacity3);
    ~EnSCMExtraData() override;

    bool IsStreamable() const override { return false; }
    bool IsCloneable() const override { return false; }

    // Lists are numbered 1 to 3; the renderer fills them directly and raises the counts.
    u32 GetCapacity(u32 uList) const { return Valid(uList) ? m_auCapacity[Slot(uList)] : 0; }
    u32 GetCount(u32 uList) const { return Valid(uList) ? m_auCount[Slot(uList)] : 0; }
    void SetCount(u32 uList, u32 uCount)
    {
        if (Valid(uList))
            m_auCount[Slot(uList)] = uCount <= m_auCapacity[Slot(uList)] ? uCount : m_auCapacity[Slot(uList)];
    }
    Entry* GetEntries(u32 uList) const { return Valid(uList) ? m_apkEntries[Slot(uList)] : nullptr; }

private:
    static bool Valid(u32 uList) { return uList >= 1 && uList <= LIST_COUNT; }
    // Stored in the order list 1, list 3, list 2.
    static u32 Slot(u32 uList) { return uList == 1 ? 0 : uList == 3 ? 1 : 2; }

    u32 m_auCapacity[LIST_COUNT];
    u32 m_auCount[LIST_COUNT];
    Entry* m_apkEntries[LIST_COUNT];
};
