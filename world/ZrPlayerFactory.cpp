// ZrPlayerFactory: the players' creation and set-up tasks, the headless creation, the dress variant pool and the count.
#include "world/ZrPlayerFactory.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrVehicleEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrCrtRand.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrTaskWorkflow.h"
#include "io/ZrStream.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayer.h"
#include "game/flow/ZrGameDirector.h"
#include "match/ZrGameEvents.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPlaceComponent.h"

#include <string>
#include <utility>

namespace
{
void BuildPlayerFactory(ZrRttiGenericClass* type)
{
    using F = ZrPlayerFactory;
    ZrRttiRegisterStaticFunction<&F::SetupPlaygroundPlayerCreationTasks>(type, "SetupPlaygroundPlayerCreationTasks");
    ZrRttiRegisterStaticFunction<&F::SetupMatchPlayerCreationTasks>(type, "SetupMatchPlayerCreationTasks");
    ZrRttiRegisterStaticFunction<&F::FillMatchPlayerParameters>(type, "FillMatchPlayerParameters");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrPlayerFactory, "ZrPlayerFactory", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerFactory, 0,
                     BuildPlayerFactory)

std::atomic<i32> ZrPlayerFactory::s_iPlayersLoading{0};
std::vector<ZrPlayerFactory::SetupJob*>* ZrPlayerFactory::s_pSetupJobs = nullptr;
bool ZrPlayerFactory::s_bPlayerFinished = false;
std::vector<u32>* ZrPlayerFactory::s_pPending = nullptr;
std::vector<u32>* ZrPlayerFactory::s_pFinished = nullptr;

bool ZrPlayerFactory::CreateJobLists()
{
    if (!s_pPending)
        s_pPending = new std::vector<u32>();
    if (!s_pFinished)
        s_pFinished = new std::vector<u32>();
    if (!s_pSetupJobs)
        s_pSetupJobs = new std::vector<SetupJob*>();
    return s_pPending && s_pFinished && s_pSetupJobs;
}

void ZrPlayerFactory::DestroyJobLists()
{
    DestroyPendingJobs();
    delete s_pSetupJobs;
    s_pSetupJobs = nullptr;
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
    if (s_pSetupJobs) {
        for (SetupJob* job : *s_pSetupJobs) {
            // A cancelled set-up never finished its player: left counted, no later load would end the count.
            if (job->m_bCounted && !job->m_bRan && s_iPlayersLoading > 0)
                --s_iPlayersLoading;
            delete job;
        }
        s_pSetupJobs->clear();
    }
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
    DressVariants().clear();
}

ZrRefPtr<ZrPlayerBaseEntity> ZrPlayerFactory::LoadPlayerEntity(ZrLevel* level, ZrLabel8 setup,
                                                               const ZrPlayerData& player, ZrTaskContext* context)
{
    const ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
    const ZrPath path = setups ? setups->GetAiAgentSetupStreamPath(setup) : ZrPath();
    if (path.IsValid() && !path.IsEmpty()) {
        // His row dresses his model: the kit, the number and name, the boots and gloves and the face are his.
        ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
        ZrEntityFactory::FillPlayerEntityParameterTable(table.Get(), ZrString8("ZrPlayerEntity"), player);
        ZrRefPtr<ZrObject> loaded =
            ZrEntityFactory::CreateFromStream(table.Get(), path, ZrPlayerBaseEntity::GetStaticRtti(), context);
        if (ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(loaded.Get()))
            return ZrRefPtr<ZrPlayerBaseEntity>(player);
    }
    // No set-up file, or one that failed (the entity factory said why): the player without a model.
    return ZrRefPtr<ZrPlayerBaseEntity>(new ZrPlayerEntity());
}

namespace
{
// How many outfit variants the dress pool deals out, as the set-ups' creation function deals them.
constexpr u32 OUTFIT_VARIANTS = 4;
const char16_t* const OUTFIT_MODEL_PATH = u"Character\\Player\\Common\\XML\\PlayerOutfitModel.xml";

// The player's visual mode "Outside": the outfit model for the day's weather, outdoors, fashionable. His outfit is
// drawn from the dress pool now, with the squad's, but dressed only when he first goes out in it: a squad that spends
// its day in its kit builds no outfits.
void RegisterOutfit(ZrPlayerBaseEntity* entity, const ZrPlayerData& player, ZrAiAgentSetupManager* setups)
{
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    ZrEntityFactory::FillPlayerNormalDressParamTable(table.Get(), player, OUTFIT_VARIANTS,
                                                     ZrEntityFactory::GetOutsideDressWeather(setups),
                                                     ZrEntityFactory::LOCATION_OUTDOOR,
                                                     ZrEntityFactory::DRESSING_FASHIONABLE);
    entity->RegisterVisualModeModelMaker(ZrLabel8("Outside"), [table]() -> ZrRefPtr<ZrSceneObject> {
        ZrRefPtr<ZrObject> outfit = ZrEntityFactory::CreateFromStream(table.Get(), ZrPath(OUTFIT_MODEL_PATH),
                                                                      ZrModel::GetStaticRtti(), nullptr);
        return ZrRefPtr<ZrSceneObject>(ZrRttiKindCast<ZrModel>(outfit.Get()));
    });
}
} // namespace

ZrPlayerBaseEntity* ZrPlayerFactory::CreatePlayer(ZrLevel* level, const ZrUserPlayer& player, ZrLabel8 fieldSetup,
                                                  ZrLabel8 goalkeeperSetup, bool goalkeeper, ZrTaskContext* context)
{
    const u32 record = player.GetUserPlayerData().GetPlayerRecord();
    if (!level || record == 0) {
        ZR_LOG_ERROR("%s", "ZrPlayerFactory::CreatePlayer: no level or no player\n");
        return nullptr;
    }
    ++s_iPlayersLoading;
    const ZrLabel8 setup = goalkeeper ? goalkeeperSetup : fieldSetup;
    ZrRefPtr<ZrPlayerBaseEntity> entity = LoadPlayerEntity(level, setup, ZrPlayerData(record), context);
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
    // His own components (path finding, planners) and his fade records before the activity takes him.
    if (!entity->PrepareForLevel())
        ZR_LOG_WARNING("%s", "ZrPlayerFactory::CreatePlayer: the player's own components did not all attach\n");
    if (activity)
        activity->AttachEntity(entity.Get());
    // The icons over the level's people (its GUI manager's) float over him too: his label when hovered, why he may
    // not be put down while carried.
    if (auto* gui = static_cast<ZrCommonGuiManager*>(level->GetComponentByRtti(ZrCommonGuiManager::GetStaticRtti())))
        entity->SetPlayerIcons(gui->GetPlayerIcons());
    // In his club's kit (its goalkeeper kit for a goalkeeper), as the presentation dresses him.
    if (entity->GetSceneObject())
        ZrPresentationPlayerDress::DressPlayer(entity.Get(), ZrPlayerData(record));
    // Off the pitch he wears the outfit his dressing word names over his kit, as the set-ups' creation function
    // dresses him (a player of no set-up file has no model to wear it over).
    ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(level);
    const ZrPath stream = setups ? setups->GetAiAgentSetupStreamPath(setup) : ZrPath();
    if (entity->GetSceneObject() && stream.IsValid() && !stream.IsEmpty())
        RegisterOutfit(entity.Get(), ZrPlayerData(record), setups);
    if (ZrGameDirector* director = ZrGameDirector::FindInLevel(level)) {
        if (director->RegisterEntity(entity.Get(), entity->GetGroups()))
            director->ActivateEntity(entity.Get(), true);
    }
    // Registered with his set-up, whose events give him his life on the grounds (his day, for one).
    if (setups && setups->FindSetup(setup))
        setups->AdoptAgent(entity.Get(), setup);
    // A player whose announcement is refused stays counted.
    if (!Post(&g_kEventGameSinglePlayerLoaded, entity.Get(), 2147483647))
        return entity.Get();
    s_bPlayerFinished = true;
    UncountPlayer();
    return entity.Get();
}

//-----------------------------------------------------------------------------
// Players made by tasks
//-----------------------------------------------------------------------------

namespace
{
const ZrLabel8 PLAYER_CAR_SETUP("PlayerCarSetup");
// The colours "colour_01" to "colour_06" of the car's object file.
constexpr u32 PLAYER_CAR_COLOURS = 6;
const ZrLabel8 VISUAL_MODE_TRAINING("Training");
const ZrLabel8 VISUAL_MODE_OUTSIDE("Outside");
const ZrLabel8 VISUAL_MODE_SCRIMMAGE_VEST("ScrimmageVestModel");
const ZrLabel8 ATTRIBUTE_ASSIGNED_VEHICLE("AssignedVehicle");
const ZrLabel8 ATTRIBUTE_TEAM_KIT("TeamKit");
const ZrLabel8 ATTRIBUTE_GOALKEEPER_KIT("GoalkeeperKit");

template <class T> T* ObjectOf(const ZrPlayerFactory::Handler& handler)
{
    if (!handler)
        return nullptr;
    ZrRefPtr<ZrObject> object = handler->GetEntity();
    return ZrRttiKindCast<T>(object.Get());
}

// The workflow the caller fills; begun when the context has none (the caller's end then submits it).
ZrTaskWorkflow* WorkflowOf(ZrTaskContext* context)
{
    ZrTaskWorkflow* workflow = context->GetCurrentWorkflow();
    return workflow ? workflow : context->BeginWorkflow();
}

// The hour of the level's game time; noon without a timer.
u32 LevelHour(const ZrLevel* level)
{
    ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    return timer ? u32(timer->GetDate().GetHour()) : 12u;
}

u32 GameHour(const ZrEntity* entity)
{
    const ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    return LevelHour(activity ? activity->GetLevel() : nullptr);
}
} // namespace

ZrPlayerFactory::SetupJob::SetupJob() : m_kTaskJob(this, &SetupJob::Run)
{
}

ZrPlayerFactory::SetupJob::~SetupJob()
{
    for (ZrTask* task : m_aCreationTasks)
        task->Release();
}

void ZrPlayerFactory::SetupJob::Run()
{
    m_bRan = true;
    ZrPlayerEntity* player = ObjectOf<ZrPlayerEntity>(m_kPlayer);
    if (player && !m_bMatch) {
        ZrVehicleEntity* car = ObjectOf<ZrVehicleEntity>(m_kCar);
        // The player's record names his car (none when it did not load); the car's own record keeps it alive.
        if (ZrGomapAttributesMap* attributes =
                m_pSetupManager && m_bHasAgent ? m_pSetupManager->GetAgentCreationAttributes(m_kAgent) : nullptr)
            attributes->SetAttributeVirtual(ATTRIBUTE_ASSIGNED_VEHICLE, car);
        if (car) {
            car->SetRunning(false);
            car->SetLightBeamState(AreLightsOnAt(GameHour(player)));
        }
        // His training dresses in his club's kit under the number and name the player collection printed.
        ZrPresentationPlayerDress::DressModel(ObjectOf<ZrModel>(m_kTrainingModel), m_kRow);
        player->RegisterVisualModeModel(VISUAL_MODE_TRAINING, ZrString8(), ZrString8(),
                                        ObjectOf<ZrModel>(m_kTrainingModel));
        player->RegisterVisualModeModel(VISUAL_MODE_OUTSIDE, ZrString8(), ZrString8(),
                                        ObjectOf<ZrModel>(m_kOutsideModel));
        // He comes to the grounds in his own clothes; the training dresses him for training.
        if (ObjectOf<ZrModel>(m_kOutsideModel))
            player->SetVisualMode(VISUAL_MODE_OUTSIDE, true);
    } else if (player) {
        // On the pitch he wears his side's kit the match chose against a clash ("TeamKit"; the goalkeeper's
        // variant for a goalkeeper), in place of the model's plain red key texture.
        const ZrGomapAttributesMap* attributes =
            m_pSetupManager && m_bHasAgent ? m_pSetupManager->GetAgentCreationAttributes(m_kAgent) : nullptr;
        const u32 kit = attributes && attributes->GetAttributeNumber(ATTRIBUTE_TEAM_KIT) >= 1.0f ? 1u : 0u;
        const bool goalkeeper = attributes ? attributes->GetAttributeBool(ATTRIBUTE_GOALKEEPER_KIT)
                                           : !m_kRow.IsNull() && m_kRow.IsFirstRoleGoalkeeper();
        ZrPresentationPlayerDress::DressModelInKit(player->GetSceneObject(), m_kRow, kit, goalkeeper);
        player->RegisterVisualModeModel(VISUAL_MODE_TRAINING, ZrString8(), ZrString8(),
                                        ObjectOf<ZrModel>(m_kMatchTrainingModel));
        player->RegisterVisualModeModel(VISUAL_MODE_SCRIMMAGE_VEST, ZrString8(), ZrString8(),
                                        ObjectOf<ZrModel>(m_kScrimmageVestModel));
    }
    // A stream that made no player still finishes the count: nobody waits for ever.
    FinishPlayer(player, m_kRow);
    m_kPlayer = nullptr;
    m_kCar = nullptr;
    m_kTrainingModel = nullptr;
    m_kOutsideModel = nullptr;
    m_kMatchTrainingModel = nullptr;
    m_kScrimmageVestModel = nullptr;
}

ZrPlayerFactory::Handler ZrPlayerFactory::AddCreationTask(const ZrPath& path, ZrParameterTable* table,
                                                          const ZrRttiGenericClass* type, ZrTaskContext* context)
{
    return AddCreationTask(path, table, type, context, nullptr);
}

ZrPlayerFactory::Handler ZrPlayerFactory::AddCreationTask(const ZrPath& path, ZrParameterTable* table,
                                                          const ZrRttiGenericClass* type, ZrTaskContext* context,
                                                          SetupJob* setup)
{
    Handler handler = ZrEntityFactory::NewEntityHandler(path, table, type);
    ZrTask* task = ZrTask::Create();
    if (!task || !context)
        return handler;
    if (setup) {
        task->AddRef();
        setup->m_aCreationTasks.push_back(task);
    }
    task->SetJob(handler->GetTaskJob());
    task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
    if (ZrTaskWorkflow* workflow = WorkflowOf(context))
        workflow->AddTask(task);
    if (ZrTask* current = context->GetCurrentTask())
        current->AddDependency(task);
    if (ZrTask* preceding = context->GetPrerequisiteTask())
        task->AddDependency(preceding);
    task->Release();
    return handler;
}

namespace
{
// The set-up task on the main thread after the context's current task; it becomes the current task.
void AddSetupTask(ZrPlayerFactory::SetupJob* job, ZrTaskContext* context,
                  std::vector<ZrPlayerFactory::SetupJob*>* pending)
{
    // The pending list owns the job from here on, until the factory's reset.
    pending->push_back(job);
    ZrTask* task = ZrTask::Create();
    if (!task)
        return;
    task->SetJob(job->GetTaskJob());
    task->SetAffinityMask(ZrTask::AFFINITY_MAIN_THREAD);
    // After its own creations, also when the context has no current task, and after the set-up before it.
    for (ZrTask* creation : job->m_aCreationTasks)
        task->AddDependency(creation);
    if (ZrTask* current = context->GetCurrentTask())
        task->AddDependency(current);
    if (ZrTaskWorkflow* workflow = WorkflowOf(context))
        workflow->AddTask(task);
    context->SetCurrentTask(task);
    task->Release();
}
} // namespace

ZrPlayerFactory::SetupJob* ZrPlayerFactory::BeginSetupJob(ZrTaskContext* context)
{
    if (!context || !s_pSetupJobs) {
        ZR_LOG_ERROR("%s", "ZrPlayerFactory: a player's tasks need a task context and the factory's lists\n");
        return nullptr;
    }
    return new SetupJob();
}

void ZrPlayerFactory::EndSetupJob(SetupJob* job, const ZrPlayerData& player, ZrAiAgentSetupManager* setups,
                                  bool match, ZrTaskContext* context)
{
    job->m_pSetupManager = setups;
    job->m_kRow = player;
    job->m_bMatch = match;
    AddSetupTask(job, context, s_pSetupJobs);
}

void ZrPlayerFactory::SetupPlaygroundPlayerCreationTasks(ZrLabel8 setup, const ZrPath& playerStream,
                                                         ZrParameterTable* playerParameters,
                                                         const ZrPath& trainingStream,
                                                         ZrParameterTable* trainingParameters,
                                                         const ZrPath& outsideStream,
                                                         ZrParameterTable* outsideParameters,
                                                         const ZrPlayerData& player, ZrAiAgentSetupManager* setups,
                                                         ZrTaskContext* context)
{
    SetupJob* job = BeginSetupJob(context);
    if (!job)
        return;
    job->m_kPlayer = AddCreationTask(playerStream, playerParameters, ZrPlayerEntity::GetStaticRtti(), context, job);
    job->m_kTrainingModel = AddCreationTask(trainingStream, trainingParameters, ZrModel::GetStaticRtti(), context, job);
    job->m_kOutsideModel = AddCreationTask(outsideStream, outsideParameters, ZrModel::GetStaticRtti(), context, job);
    // The player's record (made by the set-up whose function runs now) holds his load.
    if (ZrAiAgentSetupManager::AgentRecord* record = setups ? setups->FindRecordInCreation(setup) : nullptr) {
        record->m_kEntityHandler = job->m_kPlayer;
        job->m_kAgent = record->m_kAgentLabel;
        job->m_bHasAgent = true;
    }
    // The car: an agent of the set-up "PlayerCarSetup", with its own name and record, when the set-ups name its
    // object file.
    const ZrPath car = setups ? setups->GetAiAgentSetupStreamPath(PLAYER_CAR_SETUP) : ZrPath();
    if (car.IsValid() && !car.IsEmpty()) {
        ZrRefPtr<ZrGomapAttributesMap> attributes(setups->InstantiateSetupCreationAttributes(PLAYER_CAR_SETUP));
        setups->CreateAndAttachAiAgentBySetup(PLAYER_CAR_SETUP, attributes.Get(), context);
        ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
        FillCarParameterTable(table.Get(), player, setups->GetLevel());
        job->m_kCar = AddCreationTask(car, table.Get(), ZrVehicleEntity::GetStaticRtti(), context, job);
        const ZrLabel8 carName(attributes->GetAttributeString(ZrLabel8("AgentName")));
        setups->SetAgentEntityHandler(carName, job->m_kCar.Get());
    }
    EndSetupJob(job, player, setups, false, context);
}

void ZrPlayerFactory::FillCarParameterTable(ZrParameterTable* table, const ZrPlayerData& player, const ZrLevel* level)
{
    ZrEntityFactory::FillVehicleParameterTable(table, i32(player.GetRecord() % PLAYER_CAR_COLOURS),
                                               AreLightsOnAt(LevelHour(level)));
}

void ZrPlayerFactory::SetupMatchPlayerCreationTasks(ZrLabel8 setup, const ZrPath& playerStream,
                                                    ZrParameterTable* playerParameters, const ZrPath& dressStream,
                                                    ZrParameterTable* trainingParameters,
                                                    ZrParameterTable* scrimmageVestParameters,
                                                    const ZrPlayerData& player, ZrAiAgentSetupManager* setups,
                                                    ZrTaskContext* context)
{
    SetupJob* job = BeginSetupJob(context);
    if (!job)
        return;
    job->m_kPlayer = AddCreationTask(playerStream, playerParameters, ZrPlayerEntity::GetStaticRtti(), context, job);
    job->m_kMatchTrainingModel =
        AddCreationTask(dressStream, trainingParameters, ZrModel::GetStaticRtti(), context, job);
    job->m_kScrimmageVestModel =
        AddCreationTask(dressStream, scrimmageVestParameters, ZrModel::GetStaticRtti(), context, job);
    if (ZrAiAgentSetupManager::AgentRecord* record = setups ? setups->FindRecordInCreation(setup) : nullptr) {
        record->m_kEntityHandler = job->m_kPlayer;
        job->m_kAgent = record->m_kAgentLabel;
        job->m_bHasAgent = true;
    }
    EndSetupJob(job, player, setups, true, context);
}

bool ZrPlayerFactory::FillMatchPlayerParameters(ZrParameterTable* table, ZrLabel8 setup, const ZrPlayerData& player,
                                                ZrAiAgentSetupManager* setups)
{
    if (!table || player.IsNull())
        return false;
    const ZrAiAgentSetupManager::AgentRecord* record = setups ? setups->FindRecordInCreation(setup) : nullptr;
    const ZrGomapAttributesMap* attributes =
        record ? setups->GetAgentCreationAttributes(record->m_kAgentLabel) : nullptr;
    const u32 kit = attributes && attributes->GetAttributeNumber(ATTRIBUTE_TEAM_KIT) >= 1.0f ? 1u : 0u;
    const bool goalkeeper =
        attributes ? attributes->GetAttributeBool(ATTRIBUTE_GOALKEEPER_KIT) : player.IsFirstRoleGoalkeeper();
    table->SetParam(ZrString8("teamKit"), ZrString16(kit ? u"0x01" : u"0x00"));
    table->SetParam(ZrString8("goalkeeperKit"), ZrString16(goalkeeper ? u"1" : u"0"));
    return true;
}

ZrGomapAttributesMap* ZrPlayerFactory::MakeCreationAttributes(const ZrPlayerData& player, u32 teamKit, bool goalkeeper)
{
    auto* attributes = new ZrGomapAttributesMap();
    attributes->SetAttributeNumber(ZrAiAgentSetupManager::GetPlayerDataAttributeName(), f32(player.GetRecord()));
    attributes->SetAttributeNumber(ATTRIBUTE_TEAM_KIT, f32(teamKit));
    attributes->SetAttributeBool(ATTRIBUTE_GOALKEEPER_KIT, goalkeeper);
    return attributes;
}

void ZrPlayerFactory::InstantiatePlayer(const ZrPlayerData& player, ZrLabel8 fieldSetup, ZrLabel8 goalkeeperSetup,
                                        u32 teamKit, bool goalkeeper, ZrAiAgentSetupManager* setups,
                                        ZrTaskContext* context, const ZrString8* agentName)
{
    ++s_iPlayersLoading;
    ZrRefPtr<ZrGomapAttributesMap> attributes(MakeCreationAttributes(player, teamKit, goalkeeper));
    if (agentName)
        attributes->SetAttributeString(ZrLabel8("AgentName"), *agentName);
    const size_t before = s_pSetupJobs ? s_pSetupJobs->size() : 0;
    if (setups)
        setups->CreateAndAttachAiAgentBySetup(goalkeeper ? goalkeeperSetup : fieldSetup, attributes.Get(), context);
    // His set-up job carries the count (its run or its freeing ends it); with none made nothing would.
    SetupJob* job = s_pSetupJobs && s_pSetupJobs->size() > before ? (*s_pSetupJobs)[before] : nullptr;
    if (!job) {
        UncountPlayer();
        return;
    }
    job->m_bCounted = true;
    // A job already run inline counted its player off as it ran.
}

void ZrPlayerFactory::FinishPlayer(ZrPlayerEntity* player, const ZrPlayerData& row)
{
    if (player) {
        if (!player->GetDataComponent())
            player->BuildComponents();
        if (ZrPlayerDataComponent* data = player->GetDataComponent())
            data->SetPlayerData(row);
        if (ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(player))
            place->SetPlace(nullptr);
    }
    // A player whose announcement is refused stays counted.
    if (!Post(&g_kEventGameSinglePlayerLoaded, player, 2147483647))
        return;
    s_bPlayerFinished = true;
    UncountPlayer();
}
