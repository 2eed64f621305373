// ZrPlayerFactory: the player creation jobs' lists.
#include "world/ZrPlayerFactory.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrCrtRand.h"
#include "core/ZrRandomizer.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayer.h"
#include "game/flow/ZrGameDirector.h"
#include "match/ZrGameEvents.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "world/ZrEntityFactory.h"

#include <string>
#include <utility>

i32 ZrPlayerFactory::s_iPlayersLoading = 0;
bool ZrPlayerFactory::s_bPlayerFinished = false;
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

namespace
{
std::vector<u32>& DressVariants()
{
    static std::vector<u32> s_kVariants;
    return s_kVariants;
}

// The runtime sequence of the dress shuffles, seeded from the game's seed when first needed: drawing it takes
// nothing from the named generators, so a career's other draws stay as they were.
ZrCrtRand& DressRand()
{
    static ZrCrtRand s_kRand;
    static bool s_bSeeded = false;
    if (!s_bSeeded) {
        const i32 seed = g_kRandomizerGame.ReadSeedSetting();
        s_kRand.Seed(seed >= 0 ? u32(seed) : u32(g_kRandomizerGame.GetState()));
        s_bSeeded = true;
    }
    return s_kRand;
}
} // namespace

void ZrPlayerFactory::DestroyPendingJobs()
{
    if (s_pPending)
        s_pPending->clear();
    DressVariants().clear();
}

u32 ZrPlayerFactory::DrawDressVariant(u32 count)
{
    std::vector<u32>& pool = DressVariants();
    // Nothing to draw from: variant 0, the pool untouched.
    if (pool.empty() && count == 0)
        return 0;
    if (pool.empty()) {
        for (u32 i = 0; i < count; ++i)
            pool.push_back(i);
        DressRand().Shuffle(pool.data(), count);
    }
    const u32 variant = pool.back();
    pool.pop_back();
    return variant;
}

u32 ZrPlayerFactory::GetDressVariantsLeft()
{
    return static_cast<u32>(DressVariants().size());
}

void ZrPlayerFactory::ClearFinishedJobs()
{
    if (s_pFinished)
        s_pFinished->clear();
}

namespace
{
bool Post(ZrEventId* id, ZrEntity* entity, i32 priority)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events)
        return true;
    ZrEventMessage message(id, entity);
    message.SetPriority(priority);
    if (events->PostMessage(message))
        return true;
    ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
    return false;
}
} // namespace

void ZrPlayerFactory::BeginPlayersLoading()
{
    ++s_iPlayersLoading;
}

void ZrPlayerFactory::EndPlayersLoading()
{
    UncountPlayer();
}

void ZrPlayerFactory::UncountPlayer()
{
    if (s_iPlayersLoading <= 0) {
        ZR_LOG_ERROR("%s", "ZrPlayerFactory: more players finished than were counted\n");
        return;
    }
    if (--s_iPlayersLoading != 0 || !s_bPlayerFinished)
        return;
    // A refused post (shutting down) keeps the count's announcement for nobody: the level is going anyway.
    s_bPlayerFinished = false;
    Post(&g_kEventGamePlayersLoaded, nullptr, 2147483646);
}

ZrRefPtr<ZrPlayerBaseEntity> ZrPlayerFactory::LoadPlayerEntity(ZrLevel* level, ZrLabel8 setup, ZrTaskContext* context)
{
    const ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
    const ZrPath path = setups ? setups->GetAiAgentSetupStreamPath(setup) : ZrPath();
    if (path.IsValid() && !path.IsEmpty()) {
        ZrRefPtr<ZrObject> loaded =
            ZrEntityFactory::CreateFromStream(nullptr, path, ZrPlayerBaseEntity::GetStaticRtti(), context);
        if (ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(loaded.Get()))
            return ZrRefPtr<ZrPlayerBaseEntity>(player);
    }
    // No set-up file, or one that failed (the entity factory said why): the player without a model.
    return ZrRefPtr<ZrPlayerBaseEntity>(new ZrPlayerEntity());
}

ZrPlayerBaseEntity* ZrPlayerFactory::CreatePlayer(ZrLevel* level, const ZrUserPlayer& player, ZrLabel8 fieldSetup,
                                                  ZrLabel8 goalkeeperSetup, bool goalkeeper, ZrTaskContext* context)
{
    const u32 record = player.GetUserPlayerData().GetPlayerRecord();
    if (!level || record == 0) {
        ZR_LOG_ERROR("%s", "ZrPlayerFactory::CreatePlayer: no level or no player\n");
        return nullptr;
    }
    ++s_iPlayersLoading;
    ZrRefPtr<ZrPlayerBaseEntity> entity = LoadPlayerEntity(level, goalkeeper ? goalkeeperSetup : fieldSetup, context);
    entity->SetName(ZrString8(("UserPlayer" + std::to_string(ZrPlayersDataTable::GetPlayerId(record))).c_str()));
    if (!entity->BuildComponents()) {
        UncountPlayer();
        return nullptr;
    }
    entity->GetDataComponent()->SetPlayerData(ZrPlayerData(record));
    ZrActivity* activity = nullptr;
    level->GetActivities().ForEachLive([&](ZrObject* object) {
        if (!activity)
            activity = static_cast<ZrActivity*>(object);
    });
    if (activity)
        activity->AttachEntity(entity.Get());
    // The icons over the level's people (its GUI manager's) float over him too: his label when hovered, why he may
    // not be put down while carried.
    if (auto* gui = static_cast<ZrCommonGuiManager*>(level->GetComponentByRtti(ZrCommonGuiManager::GetStaticRtti())))
        entity->SetPlayerIcons(gui->GetPlayerIcons());
    // In his club's kit (its goalkeeper kit for a goalkeeper), as the presentation dresses him.
    if (entity->GetSceneObject())
        ZrPresentationPlayerDress::DressPlayer(entity.Get(), ZrPlayerData(record));
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(level)) {
        if (director->RegisterEntity(entity.Get(), entity->GetGroups()))
            director->ActivateEntity(entity.Get(), true);
    }
    // A player whose announcement is refused stays counted.
    if (!Post(&g_kEventGameSinglePlayerLoaded, entity.Get(), 2147483647))
        return entity.Get();
    s_bPlayerFinished = true;
    UncountPlayer();
    return entity.Get();
}
