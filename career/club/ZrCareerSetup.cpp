// ZrCareerSetup: the user squad's division records and first set-up for the level clock's season.
#include "career/club/ZrCareerSetup.h"

#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrUserSquadUtilities.h"
#include "career/managers/ZrManagerSupport.h"
#include "core/ZrLogger.h"
#include "data/ZrUserSquadData.h"

i32 ZrCareerSetup::s_iPreparedYear = 0;

bool ZrCareerSetup::PrepareCareer(ZrLevel* level, u32 mode)
{
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    if (squad.IsNull()) {
        ZR_LOG_ERROR("%s", "ZrCareerSetup: there is no user squad to prepare\n");
        return false;
    }
    ZrGameTimer* timer = ZrFindLevelGameTimer(level);
    s_iPreparedYear = timer ? i32(timer->GetSeasonYear()) : 0;
    squad.EnsureDivisionRecords();
    // The set-up runs once per career: the simulation component's flag tells the later loads that it ran.
    if (mode == 1)
        ZrUserSquadUtilities::LoadUserSquad(level, true);
    return true;
}
