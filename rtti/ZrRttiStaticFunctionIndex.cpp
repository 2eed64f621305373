// ZrRttiStaticFunctionIndex: an open-addressed table at most half full, so a look-up rarely probes twice.
#include "rtti/ZrRttiStaticFunctionIndex.h"

ZrRttiStaticFunctionIndex::ZrRttiStaticFunctionIndex(const ZrRttiGlobals* type)
{
    if (!type || type->m_uStaticFunctionCount == 0 || !type->m_pStaticFunctions)
        return;
    u32 bits = 2;
    while ((u64(1) << bits) < 2u * type->m_uStaticFunctionCount)
        ++bits;
    m_kSlots.resize(u64(1) << bits);
    m_uMask = (u64(1) << bits) - 1;
    m_uShift = 64 - bits;
    for (u32 f = 0; f < type->m_uStaticFunctionCount; ++f) {
        const ZrRttiFunction& function = type->m_pStaticFunctions[f];
        if (!function.m_pName)
            continue;
        const u32 length = static_cast<u32>(std::strlen(function.m_pName));
        if (Find(function.m_pName, length))
            continue;
        const u64 hash = Hash(function.m_pName, length);
        u64 i = hash >> m_uShift;
        while (m_kSlots[i].m_pFunction)
            i = (i + 1) & m_uMask;
        m_kSlots[i] = Slot{hash, function.m_pName, &function, length};
        ++m_uCount;
    }
}
