// ZrPlayerFactory: the player creation jobs' lists.
#include "world/ZrPlayerFactory.h"

#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/ZrGameEvents.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayer.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"

#include <string>

std::vector<u32>* ZrPlayerFactory::s_pPending = nullptr;
std::vector<u32>* ZrPlayerFactory::s_pFinished = nullptr;

bool ZrPlayerFactory::CreateJobLists()
{
    if (!s_pPending)
        s_pPending = new std::vector<u32>();
    if (!s_pFinished)
        s_pFinished = new std::vector<u32>();
    return s_pPending && s_pFinished;
}

void ZrPlayerFactory::DestroyJobLists()
{
    delete s_pPending;
    delete s_pFinished;
    s_pPending = nullptr;
    s_pFinished = nullptr;
}

void ZrPlayerFactory::DestroyPendingJobs()
{
    if (s_pPending)
        s_pPending->clear();
}

void ZrPlayerFactory::ClearFinishedJobs()
{
    if (s_pFinished)
        s_pFinished->clear();
}

ZrPlayerBaseEntity* ZrPlayerFactory::CreatePlayer(ZrLevel* level, const ZrUserPlayer& player, ZrLabel8 fieldSetup,
                                                  ZrLabel8 goalkeeperSetup, bool goalkeeper, ZrTaskContext*)
{
    const u32 record = player.GetUserPlayerData().GetPlayerRecord();
    if (!level || record == 0) {
        ZR_LOG_ERROR("%s", "ZrPlayerFactory::CreatePlayer: no level or no player\n");
        return nullptr;
    }
    ZrRefPtr<ZrPlayerBaseEntity> entity(new ZrPlayerBaseEntity());
    entity->SetName(ZrString8(("UserPlayer" + std::to_string(ZrPlayersDataTable::GetPlayerId(record))).c_str()));
    if (!entity->BuildComponents())
        return nullptr;
    entity->GetDataComponent()->SetPlayerData(ZrPlayerData(record));
    // The agent set-up receives the set-up, "PlayerData", "TeamKit" 0 and "GoalkeeperKit" with the agents.
    (void)(goalkeeper ? goalkeeperSetup : fieldSetup);
    ZrActivity* activity = nullptr;
    level->GetActivities().ForEachLive([&](ZrObject* object) {
        if (!activity)
            activity = static_cast<ZrActivity*>(object);
    });
    if (activity)
        activity->AttachEntity(entity.Get());
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(level)) {
        if (director->RegisterEntity(entity.Get(), entity->GetGroups()))
            director->ActivateEntity(entity.Get(), true);
    }
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->PostMessage(ZrEventMessage(&g_kEventGameSinglePlayerLoaded, entity.Get()));
    return entity.Get();
}
