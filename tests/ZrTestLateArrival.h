// ZrTestLateArrival: one late player on the club grounds, found by the punishment director's arrival check, and the
// log lines that tell how strictly the lateness rule punishes him.
#pragma once

#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/squad/ZrTrainingPunishmentsDirector.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "data/ZrPlayerData.h"
#include "tests/ZrLogCapture.h"

#include <string>

// Every squad player of the level but the first has arrived; the arrival check finds the first late. The lines that
// name him breaking the lateness rule punished at the strictness's text key; 0 when he was not found late.
inline u32 ZrTestLateArrivalLines(ZrLevel* level, const char* strictness)
{
    ZrTrainingPunishmentsDirector* punishments = ZrTrainingPunishmentsDirector::FindInLevel(level);
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    if (!punishments || !squad || squad->GetNumPlayers() < 2)
        return 0;
    ZrPlayerBaseEntity* late = squad->GetPlayerAt(0);
    const ZrPlayerDataComponent* data = late ? late->GetDataComponent() : nullptr;
    if (!data || !data->HasPlayer())
        return 0;
    for (u32 i = 1; i < squad->GetNumPlayers(); ++i)
        punishments->SetTimeOfArrival(squad->GetPlayerAt(i));
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    punishments->PerformTimeOfArrivalCheck();
    if (!punishments->IsGuilty(late, ZrTrainingPunishmentsDirector::LATENESS))
        return 0;
    const std::string line = std::string(ZrNarrow(data->GetPlayerData().GetFullName()).CStr()) +
                             " broke the lateness rule, punished at " + strictness + "\n";
    return ZrTestCountLogAfter(ZrLogger::WARNING, start, line);
}
