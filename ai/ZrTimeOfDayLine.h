// ZrTimeOfDayLine: a key-frame line whose position is the time of day of the level's game clock, so that the
// lighting and whatever else the line switches by key frames follows the day.
#pragma once

#include "animation/ZrKeyFrame.h"
#include "platform/ZrTypes.h"

class ZrDate;

class ZrTimeOfDayLine : public ZrKeyFrameLine
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The day wraps round.
    bool IsCyclic() const override { return true; }
    // ZR_TIME_OF_DAY_LINE_FORCED_VALUE when at least 0; else the elapsed fraction of the owner level's game day
    // (0 without an owner).
    f32 ComputeValue(ZrUpdateContext& context) override;
    // The elapsed fraction of the date's day: its seconds since midnight / 86400.
    static f32 FractionOfDay(const ZrDate& date);
};
