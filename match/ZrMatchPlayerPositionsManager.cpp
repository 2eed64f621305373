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

void ZrMatchPlayerPositionsManager::AddThrowInRow(f32 ballPosition, const f32 (&values)[THROW_IN_VALUE_COUNT])
{
    ThrowInRow row;
    row.m_fBallPosition = ballPosition;
    for (u32 i = 0; i < THROW_IN_VALUE_COUNT; ++i)
        row.m_afValues[i] = values[i];
    m_kThrowInRows.push_back(row);
}

const ZrMatchPlayerPositionsManager::Record* ZrMatchPlayerPositionsManager::FindPositions(u32 position, u32 side,
                                                                                         u32 adjust, bool mirrored,
                                                                                         f32* sign) const
{
    *sign = 1.0f;
    if (!mirrored) {
        *sign = -1.0f;
        side = side == SIDE_RIGHT ? SIDE_LEFT : side == SIDE_LEFT ? SIDE_RIGHT : side;
    }
    if (!IsKey(position, side, adjust) || !m_akRecords[KeyOf(position, side, adjust)].m_bSet)
        return nullptr;
    return &m_akRecords[KeyOf(position, side, adjust)];
}

bool ZrMatchPlayerPositionsManager::FindFreeKickPosition(u32 position, u32 side, bool below, bool inPossession,
                                                         u32 adjust, f32* x, f32* y) const
{
    f32 sign;
    const Record* record = FindPositions(position, side, adjust, below, &sign);
    if (!record) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a freekick position for position %d, side %d and "
                     "tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    *x = record->m_afValues[inPossession ? 22 : 20];
    *y = record->m_afValues[inPossession ? 23 : 21] * sign;
    return true;
}

bool ZrMatchPlayerPositionsManager::FindCornerPosition(u32 position, u32 side, bool below, bool inPossession,
                                                       u32 adjust, f32* x, f32* y) const
{
    f32 sign;
    const Record* record = FindPositions(position, side, adjust, below, &sign);
    if (!record) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a corner position for position %d, side %d and "
                     "tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    *x = record->m_afValues[inPossession ? 18 : 16];
    *y = record->m_afValues[inPossession ? 19 : 17] * sign;
    return true;
}

bool ZrMatchPlayerPositionsManager::FindThrowInPosition(u32 position, u32 side, u32 line, u32 adjust, bool below,
                                                        bool inPossession, f32 lengthFraction, f32* x,
                                                        f32* y) const
{
    f32 sign;
    const Record* record = FindPositions(position, side, adjust, below, &sign);
    if (!record) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a throw in Y position for position %d, side %d "
                     "and tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    *y = record->m_afValues[inPossession ? 27 : 26] * sign;
    return GetThrowInX(inPossession, lengthFraction, line, adjust, x);
}

bool ZrMatchPlayerPositionsManager::GetThrowInX(bool nearBlock, f32 ballPosition, u32 line, u32 adjust,
                                                f32* x) const
{
    // Lines run from 1 (defence); a line of 0 wraps out of range and is refused.
    const u32 index = nearBlock ? adjust + 3 * (line - 1) : adjust + 3 * (line + 2);
    const bool valid = adjust < ADJUST_COUNT && line >= 1 && (nearBlock ? index < 9 : index < THROW_IN_VALUE_COUNT);
    if (!valid) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a throw in X position for line %d and tactic "
                     "adjust %d\n",
                     i32(line), i32(adjust));
        return false;
    }
    if (m_kThrowInRows.empty())
        return false;
    if (m_kThrowInRows.front().m_fBallPosition >= ballPosition) {
        *x = m_kThrowInRows.front().m_afValues[index];
        return true;
    }
    if (m_kThrowInRows.back().m_fBallPosition <= ballPosition) {
        *x = m_kThrowInRows.back().m_afValues[index];
        return true;
    }
    for (size_t i = 1; i < m_kThrowInRows.size(); ++i) {
        const ThrowInRow& previous = m_kThrowInRows[i - 1];
        const ThrowInRow& current = m_kThrowInRows[i];
        if (previous.m_fBallPosition < ballPosition && ballPosition < current.m_fBallPosition) {
            f32 t = (ballPosition - previous.m_fBallPosition) / (current.m_fBallPosition - previous.m_fBallPosition);
            t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
            *x = previous.m_afValues[index] + t * (current.m_afValues[index] - previous.m_afValues[index]);
            return true;
        }
    }
    return false;
}
