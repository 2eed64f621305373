// ZrTimeOfDayLine: the day's fraction from the level's game timer, or the forced setting.
#include "ai/ZrTimeOfDayLine.h"

#include "ai/ZrGomapSchedule.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrDate.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTimeOfDayLine, "ZrTimeOfDayLine", ZrKeyFrameLine, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTimeOfDayLine, 6, nullptr)

f32 ZrTimeOfDayLine::FractionOfDay(const ZrDate& date)
{
    const ZrDate midnight = ZrGomapSchedule::SetTimeOfDay(date, 0.0f);
    return f32(midnight.Subtract(date).GetSeconds()) * 0.000011574074f;
}

f32 ZrTimeOfDayLine::ComputeValue(ZrUpdateContext&)
{
    if (g_fTimeOfDayLineForcedValue >= 0.0f)
        return g_fTimeOfDayLineForcedValue;
    const ZrLevel* level = GetLevel();
    ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    if (!timer)
        return 0.0f;
    return FractionOfDay(timer->GetDate());
}
