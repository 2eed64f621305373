// EnSCMExtraData: storage of the three lists.
#include "engine/main/EnSCMExtraData.h"

EnSCMExtraData::EnSCMExtraData(const EnFixedString& kName, u32 uCapacity1, u32 uCapacity2, u32 uCapacity3)
    : EnExtraData(kName)
{
    const u32 capacities[LIST_COUNT] = {uCapacity1, uCapacity2, uCapacity3};
    for (u32 list = 1; list <= LIST_COUNT; ++list) {
        const u32 slot = Slot(list);
        m_auCapacity[slot] = capacities[list - 1];
        m_auCount[slot] = 0;
        m_apkEntries[slot] =
            m_auCapacity[slot]
                ? static_cast<Entry*>(EnMemAlignedMalloc(sizeof(Entry) * m_auCapacity[slot], alignof(Entry)))
                : nullptr;
    }
}

EnSCMExtraData::~EnSCMExtraData()
{
    for (Entry* entries : m_apkEntries)
        EnMemAlignedFree(entries);
}
