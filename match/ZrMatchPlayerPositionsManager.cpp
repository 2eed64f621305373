// ZrMatchPlayerPositionsManager: the records and their look-ups.
#include "match/ZrMatchPlayerPositionsManager.h"

#include "core/ZrLogger.h"

namespace
{
ZrMatchPlayerPositionsManager* s_pInstance = nullptr;
// Record value feeding each filled value: the two ends and touch lines of defence and attack, the restart then the
// kick-off positions, the line-up position.
constexpr u32 FILL_SOURCES[ZrMatchPlayerPositionsManager::FILLED_VALUE_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,  12,
                                                                                 13, 14, 15, 8,  9,  10, 11, 24, 25};
} // namespace

ZrMatchPlayerPositionsManager* ZrMatchPlayerPositionsManager::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new ZrMatchPlayerPositionsManager();
    return s_pInstance;
}

void ZrMatchPlayerPositionsManager::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrMatchPlayerPositionsManager* ZrMatchPlayerPositionsManager::Instance()
{
    return s_pInstance;
}

bool ZrMatchPlayerPositionsManager::SetRecord(u32 position, u32 side, u32 adjust,
                                              const f32 (&values)[RECORD_VALUE_COUNT])
{
    if (!IsKey(position, side, adjust)) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager has no record for position %d, side %d and tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    Record& record = m_akRecords[KeyOf(position, side, adjust)];
    record.m_bSet = true;
    for (u32 i = 0; i < RECORD_VALUE_COUNT; ++i)
        record.m_afValues[i] = values[i];
    return true;
}

void ZrMatchPlayerPositionsManager::ClearRecords()
{
    for (Record& record : m_akRecords)
        record = Record();
}

bool ZrMatchPlayerPositionsManager::FillPlayerPositions(u32 position, u32 side, u32 adjust,
                                                        f32 (&out)[FILLED_VALUE_COUNT]) const
{
    if (!IsKey(position, side, adjust) || !m_akRecords[KeyOf(position, side, adjust)].m_bSet) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not fill player positions for position %d, side %d and "
                     "tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    const Record& record = m_akRecords[KeyOf(position, side, adjust)];
    for (u32 i = 0; i < FILLED_VALUE_COUNT; ++i)
        out[i] = record.m_afValues[FILL_SOURCES[i]];
    return true;
}

bool ZrMatchPlayerPositionsManager::FindFreeKickPosition(u32 position, u32 side, bool, bool, u32 adjust, f32*,
                                                         f32*) const
{
    ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a freekick position for position %d, side %d and "
                 "tactical adjust %d\n",
                 i32(position), i32(side), i32(adjust));
    return false;
}

bool ZrMatchPlayerPositionsManager::FindCornerPosition(u32 position, u32 side, bool, bool, u32 adjust, f32*,
                                                       f32*) const
{
    ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a corner position for position %d, side %d and "
                 "tactical adjust %d\n",
                 i32(position), i32(side), i32(adjust));
    return false;
}

bool ZrMatchPlayerPositionsManager::FindThrowInPosition(u32 position, u32 side, u32, u32 adjust, bool, bool, f32,
                                                        f32*, f32*) const
{
    ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a throw in Y position for position %d, side %d and "
                 "tactical adjust %d\n",
                 i32(position), i32(side), i32(adjust));
    return false;
}
