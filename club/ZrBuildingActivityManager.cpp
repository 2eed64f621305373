// ZrBuildingActivityManager: the definitions file, the queries, today's activity from the BuildingActivity rows and
// the row written by a change of activity.
#include "club/ZrBuildingActivityManager.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameInputState.h"
#include "app/ZrLevel.h"
#include "club/ZrVice.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrGameStateProvider.h"
#include "db/ZrDbTable.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrTaskContext.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneInstance.h"
#include "screens/club/ZrBuildingZoomCameraController.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingsContextComponent.h"

#include <climits>

ZR_SETTING_UCS2(g_kBuildingActivityDefinitionsPath, "ZR_GAME_BUILDING_ACTIVITY_DEFINITIONS_PATH",
                ZrSettings::CATEGORY_TUNABLE,
                u"Scripts\\Gameplay\\BuildingActivities\\BuildingActivityDefinitions.xml");
ZR_SETTING_UCS2(g_kBuildingActivityDefinitionsTutorialPath, "ZR_GAME_BUILDING_ACTIVITY_DEFINITIONS_TUTORIAL_PATH",
                ZrSettings::CATEGORY_TUNABLE,
                u"Scripts\\Gameplay\\BuildingActivities\\BuildingActivityDefinitionsTutorial.xml");
ZR_SETTING_BOOL(g_bAllActivitiesAvailable, "ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_ACTIVITIES_AVAILABLE",
                ZrSettings::CATEGORY_TUNABLE, false);

namespace
{
constexpr u32 NO_ACTIVITY = 0;
const ZrLabel8 SOURCE_ACTIVITY_CHANGE("ActivityChange");

void BuildManager(ZrRttiGenericClass* type)
{
    using M = ZrBuildingActivityManager;
    ZrRttiRegisterMethod<M, &M::ScriptGetCurrentActivity>(type, "GetCurrentActivity");
    ZrRttiRegisterMethod<M, &M::Initialise>(type, "Initialise");
}

// Today's game date; the smallest date without a game.
ZrDate Today()
{
    ZrDate date;
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&date);
    return date;
}

// The label of a text's UTF-8 bytes.
ZrLabel8 LabelOf(const ZrStringBase16& text)
{
    return ZrLabel8(ZrToUtf8(text).CStr());
}

// The building's BuildingActivity row; the null handle without one (or without the table).
ZrDbRowRef FindRow(u32 building)
{
    ZrBuildingActivityDataTable* table = ZrBuildingActivityDataTable::GetBound();
    if (!table)
        return ZrDbRowRef{0, 0};
    ZrDbRowVector rows;
    table->SelectEqual(ZrBuildingActivityDataTable::COLUMN_BUILDING_HASH, ZrDataKey::Uint(building), &rows);
    for (const ZrDbRowRef& row : rows)
        return row;
    return ZrDbRowRef{0, 0};
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBuildingActivityManager, "ZrBuildingActivityManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBuildingActivityManager, 6, BuildManager)

//-----------------------------------------------------------------------------
// One change of activity that loads
//-----------------------------------------------------------------------------
// The three tasks of a change: the activity's scene instance is enabled on a worker, then attached to the level
// again with the building's collision request, then the agents resolve the world effect. The load holds the jobs,
// so it is kept until its workflow has finished or been cancelled and waited for.
class ZrBuildingActivityManager::ActivityLoad : public ZrRefObject
{
public:
    static constexpr u32 TASK_COUNT = 3;

    ActivityLoad(ZrLevel* level, ZrLabel8 building, ZrLabel8 worldEffect, ZrSceneInstance* instance)
        : m_pLevel(level), m_kBuilding(building), m_kWorldEffect(worldEffect), m_kInstance(instance),
          m_kEnableJob(this, &ActivityLoad::EnableInstance), m_kAttachJob(this, &ActivityLoad::AttachInstance),
          m_kResolveJob(this, &ActivityLoad::ResolveWorldEffect)
    {
    }
    ~ActivityLoad() override
    {
        for (ZrTask*& task : m_apTasks) {
            if (task)
                task->Release();
            task = nullptr;
        }
        if (m_pWorkflow)
            m_pWorkflow->Release();
    }
    // Internal: its class record is never looked up by name.
    ZrRttiVirtualClass* GetRtti() const override { return ZrRefObject::GetStaticRtti(); }

    // Adds the three tasks to the context's workflow and submits it; false when a task cannot be made.
    bool Submit(ZrTaskContext* context)
    {
        static constexpr u32 AFFINITIES[TASK_COUNT] = {ZrTask::AFFINITY_WORKERS, ZrTask::AFFINITY_MAIN_THREAD,
                                                       ZrTask::AFFINITY_MAIN_THREAD};
        ZrTaskJob* jobs[TASK_COUNT] = {&m_kEnableJob, &m_kAttachJob, &m_kResolveJob};
        for (u32 i = 0; i < TASK_COUNT; ++i) {
            m_apTasks[i] = ZrTask::Create();
            if (!m_apTasks[i])
                return false;
            m_apTasks[i]->SetJob(jobs[i]);
            m_apTasks[i]->SetAffinityMask(AFFINITIES[i]);
            if (i > 0)
                m_apTasks[i]->AddDependency(m_apTasks[i - 1]);
        }
        ZrTaskWorkflow* workflow = context->BeginWorkflow();
        if (!workflow)
            return false;
        m_pWorkflow = workflow;
        m_pWorkflow->AddRef();
        for (ZrTask* task : m_apTasks)
            workflow->AddTask(task);
        context->EndWorkflow();
        return true;
    }
    // Without a task context the three steps run at once, in order, on the calling thread.
    void RunNow()
    {
        EnableInstance();
        AttachInstance();
        ResolveWorldEffect();
    }
    bool IsFinished() const { return !m_pWorkflow || m_pWorkflow->GetState() != ZrTaskWorkflow::STATE_PENDING; }
    // Cancels what has not started and waits for what runs, so that no job outlives the load.
    void End()
    {
        if (!m_pWorkflow || IsFinished())
            return;
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            scheduler->CancelWorkflow(m_pWorkflow);
        m_pWorkflow->Wait();
    }
    ZrTask* GetTask(u32 index) const { return index < TASK_COUNT ? m_apTasks[index] : nullptr; }

private:
    void EnableInstance()
    {
        if (m_kInstance && !m_kInstance->Enable())
            ZR_LOG_WARNING("ZrBuildingActivityManager: the scene of \"%s\" could not be enabled\n",
                           m_kInstance->GetName().CStr());
    }
    void AttachInstance()
    {
        if (m_kInstance)
            m_pLevel->AttachSceneInstance(m_kInstance.Get(), nullptr, m_pLevel->GetMainActivity());
        // The building's own graphs are part of its entity, which refreshes with its scene object.
        ZrRttiVirtualObject* building = nullptr;
        for (u32 i = 0; i < m_pLevel->GetSceneObjectCount() && !building; ++i) {
            ZrSceneObject* object = m_pLevel->GetSceneObject(i);
            if (object && object->GetLabel().m_uValue == m_kBuilding.m_uValue)
                building = object;
        }
        ZrEventMessage message(&g_kEventGameRequestCollisionOnNavmesh, building);
        message.SetPriority(INT_MIN);
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->PostMessage(message);
    }
    void ResolveWorldEffect()
    {
        if (ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(m_pLevel))
            setups->ResolveAllAiAgentsSetupEvent(m_kWorldEffect);
    }

    ZrLevel* m_pLevel;
    ZrLabel8 m_kBuilding;
    ZrLabel8 m_kWorldEffect;
    ZrRefPtr<ZrSceneInstance> m_kInstance;
    ZrTask* m_apTasks[TASK_COUNT] = {};
    ZrTaskWorkflow* m_pWorkflow = nullptr;
    ZrTaskMemberJob<ActivityLoad> m_kEnableJob;
    ZrTaskMemberJob<ActivityLoad> m_kAttachJob;
    ZrTaskMemberJob<ActivityLoad> m_kResolveJob;
};

bool ZrBuildingActivityManager::PendingLoad::IsFinished() const
{
    if (m_kContext && !m_kContext->IsDone())
        return false;
    return !m_kLoad || m_kLoad->IsFinished();
}

ZrBuildingActivityManager::ZrBuildingActivityManager() : m_kLoader(this)
{
}

ZrBuildingActivityManager::~ZrBuildingActivityManager() = default;

u32 ZrBuildingActivityManager::GetViceCode(const ZrStringBase16& text)
{
    static const char16_t PREFIX[] = u"Vice_";
    const u32 prefix = 5;
    if (text.m_uLength <= prefix || std::char_traits<char16_t>::compare(text.m_pText, PREFIX, prefix) != 0)
        return 0;
    return ZrParseViceName(ZrConstString16(text.m_pText + prefix, text.m_uLength - prefix));
}

ZrLabel8 ZrBuildingActivityManager::MakeWorldEffectLabel(const ZrStringBase16& activity, bool activated)
{
    ZrString8 name = ZrToUtf8(activity);
    name.Append(activated ? "Activated" : "Deactivated");
    return ZrLabel8(name.CStr());
}

bool ZrBuildingActivityManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    LoadDefinitions(ZrPath::FromSetting("ZR_GAME_BUILDING_ACTIVITY_DEFINITIONS_PATH", g_kBuildingActivityDefinitionsPath,
                                        u"Scripts\\Gameplay\\BuildingActivities\\BuildingActivityDefinitions.xml"));
    m_kZoomCamera = new ZrBuildingZoomCameraController();
    GetCamera();
    return true;
}

bool ZrBuildingActivityManager::OnTargetDetach(bool bulk)
{
    for (auto& pending : m_kPendingLoads) {
        if (pending.second.m_kContext)
            pending.second.m_kContext->Cancel();
        if (pending.second.m_kLoad)
            pending.second.m_kLoad->End();
    }
    m_kPendingLoads.clear();
    m_kTaskContext = nullptr;
    if (m_kZoomCamera) {
        ZrCamera* camera = dynamic_cast<ZrCamera*>(m_kZoomCamera->GetOwner());
        if (!bulk && camera)
            camera->DetachComponent(m_kZoomCamera.Get());
        m_kZoomCamera = nullptr;
    }
    if (m_pInputScope) {
        ZrGameInputStateScope::Destroy(m_pInputScope);
        m_pInputScope = nullptr;
    }
    m_kRequestedActivity = ZrLabel8::FromValue(NO_ACTIVITY);
    m_kChangingBuilding = ZrLabel8::FromValue(NO_ACTIVITY);
    m_bHudHidden = false;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

ZrTask* ZrBuildingActivityManager::GetLoadTask(ZrLabel8 building, u32 index) const
{
    const auto pending = m_kPendingLoads.find(building.m_uValue);
    return pending == m_kPendingLoads.end() || !pending->second.m_kLoad ? nullptr
                                                                          : pending->second.m_kLoad->GetTask(index);
}

bool ZrBuildingActivityManager::DisableActivityScene(ZrLabel8 activity, bool logged)
{
    ZrLevel* level = dynamic_cast<ZrLevel*>(GetOwner());
    ZrSceneInstance* instance = level ? level->FindSceneInstance(activity) : nullptr;
    if (!instance || !instance->GetActiveModule())
        return false;
    if (logged)
        ZR_LOG_ERROR("%s", "Part of the scene (building activity) is needing to be disabled when initialising.\n");
    instance->Disable();
    return true;
}

void ZrBuildingActivityManager::SendToGameDirector(const char* message, ZrLabel8 building, ZrLabel8 activity,
                                                   ZrTaskContext* context)
{
    // The game director belongs to the game flow above club life: it is found by its registered class name.
    ZrLevel* level = dynamic_cast<ZrLevel*>(GetOwner());
    const ZrRttiGenericClass* directorType = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGameDirector"));
    const ZrObject* director =
        level && directorType ? ZrComponentsTarget::FindInComponentArray(level->GetComponents(), directorType) : nullptr;
    const Activity* definition = FindActivity(building, activity);
    const ZrLabel8 worldEffect = definition ? MakeWorldEffectLabel(definition->m_strName, true) : ZrLabel8::FromValue(0);
    std::vector<ZrGomapMessageManager::Attribute> attributes = {
        {ZrLabel8("Building"), building.m_uValue},
        {ZrLabel8("Activity"), activity.m_uValue},
        {ZrLabel8("BuildingActivityActivatedWorldEffect"), worldEffect.m_uValue},
    };
    if (context)
        attributes.push_back({ZrLabel8("TaskContext"), reinterpret_cast<u64>(context)});
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8(message), this, director, std::move(attributes));
}

bool ZrBuildingActivityManager::LoadDefinitions(const ZrPath& path)
{
    return m_kLoader.LoadFile(path);
}

ZrLabel8 ZrBuildingActivityManager::GetCurrentActivity(ZrLabel8 building) const
{
    const ZrDbRowRef row = FindRow(building.m_uValue);
    ZrLabel8 activity;
    activity.m_uValue = NO_ACTIVITY;
    if (!row.IsEmpty() && ZrBuildingActivityDataTable::GetDate(row.m_uRecord).IsSameDay(Today()))
        activity.m_uValue = ZrBuildingActivityDataTable::GetActivityHash(row.m_uRecord);
    return activity;
}

void ZrBuildingActivityManager::ScriptGetCurrentActivity(ZrLabel8 building, ZrLabel8& activity) const
{
    activity = GetCurrentActivity(building);
}

void ZrBuildingActivityManager::Initialise(ZrTaskContext* context)
{
    for (auto& building : m_kDefinitions) {
        u32 current = GetCurrentActivity(ZrLabel8::FromValue(building.first)).m_uValue;
        for (auto& entry : building.second) {
            Activity& activity = entry.second;
            if (!activity.m_bAvailable &&
                (g_bAllActivitiesAvailable ||
                 ZrEnvironmentUpgradeManager::IsActivityUnlocked(ZrLabel8::FromValue(entry.first))))
                activity.m_bAvailable = true;
            if ((current == NO_ACTIVITY || current == entry.first) && activity.m_bActive) {
                if (activity.m_bAvailable)
                    current = entry.first;
            } else {
                DisableActivityScene(ZrLabel8::FromValue(entry.first), true);
            }
        }
        if (current != NO_ACTIVITY)
            SetActivity(ZrLabel8::FromValue(building.first), ZrLabel8::FromValue(current), context);
    }
}

bool ZrBuildingActivityManager::SetActivity(ZrLabel8 building, ZrLabel8 activity, ZrTaskContext* context)
{
    const auto pending = m_kPendingLoads.find(building.m_uValue);
    if (pending != m_kPendingLoads.end()) {
        if (!pending->second.IsFinished()) {
            ZR_LOG_WARNING("%s", "Can't enable a new building activity during the loading of another one!\n");
            return false;
        }
        m_kPendingLoads.erase(pending);
    }
    ZrBuildingActivityDataTable* table = ZrBuildingActivityDataTable::GetBound();
    if (table) {
        ZrDbRowRef row = FindRow(building.m_uValue);
        if (row.IsEmpty())
            row = table->CreateRow();
        if (!row.IsEmpty()) {
            ZrBuildingActivityDataTable::SetBuildingHash(row.m_uRecord, building.m_uValue);
            ZrBuildingActivityDataTable::SetActivityHash(row.m_uRecord, activity.m_uValue);
            ZrBuildingActivityDataTable::SetDate(row.m_uRecord, Today());
        }
    }
    const Activity* definition = FindActivity(building, activity);
    const ZrLabel8 worldEffect =
        definition ? MakeWorldEffectLabel(definition->m_strName, true) : ZrLabel8::FromValue(NO_ACTIVITY);
    ZrLevel* level = dynamic_cast<ZrLevel*>(GetOwner());
    ZrSceneInstance* instance = level ? level->FindSceneInstance(activity) : nullptr;
    const ZrRefPtr<ZrSceneInstance> held(instance);
    if (instance)
        level->DetachSceneInstance(instance);
    PendingLoad load;
    load.m_kContext = context;
    if (level) {
        load.m_kLoad = new ActivityLoad(level, building, worldEffect, instance);
        if (!context)
            load.m_kLoad->RunNow();
        else if (!load.m_kLoad->Submit(context))
            ZR_LOG_ERROR("%s", "ZrBuildingActivityManager::SetActivity: the load tasks could not be made\n");
    }
    SendToGameDirector("BuildingActivityActivated", building, activity, context);
    m_kPendingLoads[building.m_uValue] = load;
    m_kTaskContext = context;
    return true;
}

void ZrBuildingActivityManager::DeactivateActivity(ZrLabel8 building)
{
    const ZrLabel8 activity = GetCurrentActivity(building);
    if (activity.m_uValue == NO_ACTIVITY)
        return;
    DisableActivityScene(activity, false);
    if (ZrBuildingActivityDataTable* table = ZrBuildingActivityDataTable::GetBound())
        table->DeleteRow(FindRow(building.m_uValue));
    SendToGameDirector("BuildingActivityDeactivated", building, activity, nullptr);
    const Activity* definition = FindActivity(building, activity);
    ZrAiAgentSetupManager* setups = ZrAiAgentSetupManager::FindInLevel(GetOwner());
    if (definition && setups)
        setups->ResolveAllAiAgentsSetupEvent(MakeWorldEffectLabel(definition->m_strName, false));
}

//-----------------------------------------------------------------------------
// The user's change: the zoom flow
//-----------------------------------------------------------------------------

ZrCamera* ZrBuildingActivityManager::GetCamera() const
{
    ZrLevel* level = GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    // A level may get its camera after its components: the zoom camera joins it when it comes.
    if (camera && m_kZoomCamera && !m_kZoomCamera->GetOwner())
        camera->AttachComponent(m_kZoomCamera.Get());
    return camera;
}

ZrBuildingEntity* ZrBuildingActivityManager::FindBuildingEntity(ZrLabel8 building) const
{
    ZrLevel* level = GetLevel();
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    return interpreter ? ZrBuildingEntity::DynamicCast(interpreter->GetLevelObject(building)) : nullptr;
}

void ZrBuildingActivityManager::PostBuildingRequest(bool open, ZrBuildingEntity* building) const
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(open ? &g_kEventGameOpenBuildingRequest : &g_kEventGameCloseBuildingRequest, building);
    message.SetParameter(SOURCE_ACTIVITY_CHANGE.m_uValue);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void ZrBuildingActivityManager::ShowGameHud(bool show)
{
    // The club grounds' HUD is the game interface of this level.
    ZrPlaygroundGuiManager* gui = static_cast<ZrPlaygroundGuiManager*>(
        GetOwner() ? GetOwner()->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()) : nullptr);
    if (gui && gui->GetHud())
        gui->GetHud()->SetVisible(show);
    m_bHudHidden = !show;
}

void ZrBuildingActivityManager::ShowClubGroundsInterface(bool show)
{
    ZrPlaygroundGuiManager* gui = static_cast<ZrPlaygroundGuiManager*>(
        GetOwner() ? GetOwner()->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()) : nullptr);
    if (gui && gui->GetHud())
        gui->GetHud()->ShowMovies(show);
}

bool ZrBuildingActivityManager::RequestActivityChange(ZrLabel8 building, ZrLabel8 activity)
{
    const auto pending = m_kPendingLoads.find(building.m_uValue);
    if (pending != m_kPendingLoads.end() && !pending->second.IsFinished()) {
        ZR_LOG_WARNING("%s", "Can't enable a new building activity during the loading of another one!\n");
        return false;
    }
    ZrBuildingEntity* entity = FindBuildingEntity(building);
    ZrCamera* camera = GetCamera();
    // The flow waits for the camera's flight and the building's close: without either it would never give the input
    // back.
    if (!entity || !camera || !m_kZoomCamera) {
        ZR_LOG_WARNING("ZrBuildingActivityManager: no building entity 0x%08X or no camera for a change of activity\n",
                       building.m_uValue);
        return false;
    }
    m_kRequestedActivity = activity;
    m_kChangingBuilding = building;
    m_kZoomCamera->SetTargetObject(entity);
    camera->SetActiveController(m_kZoomCamera.Get());
    if (m_kZoomCamera->IsCameraOutsideTargetRadius())
        PostBuildingRequest(false, entity);
    ZrStatisticsTracker* tracker = static_cast<ZrStatisticsTracker*>(
        GetOwner() ? GetOwner()->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti()) : nullptr);
    if (tracker)
        tracker->EditStat(ZrString8("ZR_STAT_ACTIVITIES_CHANGED"), 1.0f);
    if (!m_pInputScope)
        m_pInputScope = ZrGameInputStateScope::Create();
    // State 0 with mask 0 switches every input group off until the pop.
    m_pInputScope->Push(0, 0);
    ShowClubGroundsInterface(false);
    return true;
}

void ZrBuildingActivityManager::Update(ZrUpdateContext&)
{
    if (m_kRequestedActivity.m_uValue != NO_ACTIVITY)
        UpdateRequestedChange();
    else if (m_kTaskContext && m_kChangingBuilding.m_uValue != NO_ACTIVITY && m_kTaskContext->IsDone())
        UpdateZoomOut();
}

void ZrBuildingActivityManager::UpdateRequestedChange()
{
    if (!m_bHudHidden)
        ShowGameHud(false);
    if (!m_kZoomCamera || !m_kZoomCamera->IsRunning() || !m_kZoomCamera->IsFinished())
        return;
    ZrBuildingEntity* entity = FindBuildingEntity(m_kChangingBuilding);
    ZrBuildingsContextComponent* context = ZrBuildingsContextComponent::FindInLevel(GetOwner());
    // While the buildings context still holds the building open for the camera, it is taken from it and asked to
    // close again.
    if (context && entity && context->ReleaseBuilding(entity)) {
        PostBuildingRequest(false, entity);
        return;
    }
    const ZrBuildingModel* model = entity ? entity->GetBuildingModel() : nullptr;
    if (!model || model->GetState() != ZrBuildingModel::STATE_CLOSED)
        return;
    DeactivateActivity(m_kChangingBuilding);
    ZrRefPtr<ZrTaskContext> change(new ZrTaskContext);
    if (ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(false)) {
        change->SetWorkflowGroup(group);
        group->Release();
    }
    SetActivity(m_kChangingBuilding, m_kRequestedActivity, change.Get());
    m_kRequestedActivity = ZrLabel8::FromValue(NO_ACTIVITY);
}

void ZrBuildingActivityManager::UpdateZoomOut()
{
    ZrBuildingEntity* entity = FindBuildingEntity(m_kChangingBuilding);
    PostBuildingRequest(true, entity);
    ZrCamera* camera = GetCamera();
    ZrGroundOrbitCameraController* orbit =
        camera ? static_cast<ZrGroundOrbitCameraController*>(ZrComponentsTarget::FindInComponentArray(
                     camera->GetComponents(), ZrGroundOrbitCameraController::GetStaticRtti()))
               : nullptr;
    if (orbit && m_kZoomCamera) {
        orbit->SetGroundFocalPoint(orbit->LookAtToFocal(m_kZoomCamera->GetLookAtTarget()));
        camera->SetActiveController(orbit);
    }
    if (ZrBuildingsContextComponent* context = ZrBuildingsContextComponent::FindInLevel(GetOwner()))
        context->RestoreBuilding(entity);
    ShowGameHud(true);
    if (m_pInputScope)
        m_pInputScope->Pop();
    ShowClubGroundsInterface(true);
    m_kTaskContext = nullptr;
    m_kChangingBuilding = ZrLabel8::FromValue(NO_ACTIVITY);
}

const ZrBuildingActivityManager::Activity* ZrBuildingActivityManager::FindActivity(ZrLabel8 building,
                                                                                  ZrLabel8 activity) const
{
    const auto found = m_kDefinitions.find(building.m_uValue);
    if (found == m_kDefinitions.end())
        return nullptr;
    const auto entry = found->second.find(activity.m_uValue);
    return entry == found->second.end() ? nullptr : &entry->second;
}

bool ZrBuildingActivityManager::SetActivityAvailable(ZrLabel8 building, ZrLabel8 activity)
{
    Activity* found = const_cast<Activity*>(FindActivity(building, activity));
    if (found)
        found->m_bAvailable = true;
    return found != nullptr;
}

bool ZrBuildingActivityManager::IsAnyActivityAvailable(ZrLabel8 building) const
{
    const auto found = m_kDefinitions.find(building.m_uValue);
    if (found == m_kDefinitions.end())
        return false;
    for (const auto& entry : found->second)
        if (entry.second.m_bAvailable)
            return true;
    return false;
}

bool ZrBuildingActivityManager::IsActivityAvailable(ZrLabel8 building, ZrLabel8 activity) const
{
    const Activity* found = FindActivity(building, activity);
    return found && found->m_bAvailable;
}

bool ZrBuildingActivityManager::IsViceAvailable(u32 vice) const
{
    std::vector<ZrLabel8> labels;
    return GetAvailableActivities(vice, labels);
}

bool ZrBuildingActivityManager::GetAvailableActivities(u32 vice, std::vector<ZrLabel8>& out) const
{
    const size_t before = out.size();
    for (const auto& building : m_kDefinitions)
        for (const auto& entry : building.second)
            if (entry.second.m_bAvailable && entry.second.m_uVice == vice)
                out.push_back(ZrLabel8::FromValue(entry.first));
    return out.size() > before;
}

bool ZrBuildingActivityManager::Loader::ParseNode(ZrXmlNode* node)
{
    if (!(node->GetName() == u"Building"))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    ZrString16 buildingName;
    if (!ReadAttribute(node, ZrConstString16(u"Name"), buildingName, ATTRIBUTE_REQUIRED))
        return false;
    Activities& activities = m_pManager->m_kDefinitions[LabelOf(buildingName).m_uValue];
    bool success = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!(child->GetName() == u"Activity")) {
            ZR_LOG_WARNING("%s", "Only expecting an <Activity> node.\n");
            success = false;
            continue;
        }
        Activity activity;
        ZrString16 vice;
        if (!ReadAttribute(child, ZrConstString16(u"Name"), activity.m_strName, ATTRIBUTE_REQUIRED) ||
            !ReadBoolAttribute(child, ZrConstString16(u"IsAvailable"), activity.m_bAvailable, ATTRIBUTE_REQUIRED) ||
            !ReadAttribute(child, ZrConstString16(u"Vice"), vice, ATTRIBUTE_REQUIRED)) {
            success = false;
            continue;
        }
        ReadBoolAttribute(child, ZrConstString16(u"IsActive"), activity.m_bActive, ATTRIBUTE_OPTIONAL);
        ReadAttribute(child, ZrConstString16(u"DescriptionTextSetting"), activity.m_strDescriptionSetting,
                      ATTRIBUTE_OPTIONAL);
        activity.m_uVice = GetViceCode(vice);
        activities[LabelOf(activity.m_strName).m_uValue] = activity;
    }
    return success;
}
