// ZrCommonGuiManager and ZrPlaygroundGuiManager: the opening tables, the world-icon build, the click dispatch, the
// activity switch and the pointer handlers; and the reflection that lets lower layers call them by name.
#include "screens/club/ZrPlaygroundGuiManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/press/ZrPressConferenceManager.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "gui/ZrGuiCursor.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrGameplayInterpreter.h"
#include "game/app/ZrGameApplication.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"
#include "screens/club/ZrGuiInterfaceBuildingUpgrade.h"
#include "screens/club/ZrGuiInterfaceNewspaper.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"
#include "screens/club/ZrGuiInterfaceMarket.h"
#include "screens/club/ZrGuiInterfaceCompetition.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "ai/ZrAiAgentEntity.h"
#include "app/ZrInputEventsManager.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "game/presentation/ZrAiAgentEntityHighlightedManager.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/match/ZrGuiInterfacePlayerStats.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/training/ZrGuiInterfaceInjuryList.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "screens/training/ZrGuiTrainingTips.h"
#include "training/ZrTrainingExerciseManager.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingsContextComponent.h"

namespace
{
constexpr u16 GUI_MANAGER_FLAGS = 6;
// The input events manager's mask of the club grounds' pointer sets.
constexpr u32 INPUT_EVENT_MASK = 1021;
using W = ZrWorldIconTypes;

void BuildCommonGuiManager(ZrRttiGenericClass* type)
{
    using C = ZrCommonGuiManager;
    ZrRttiRegisterMethod<C, &C::SetInputEnabled>(type, "SetInputEnabled");
    ZrRttiRegisterMethod<C, &C::IsInputEnabled>(type, "IsInputEnabled");
}

void BuildPlaygroundGuiManager(ZrRttiGenericClass* type)
{
    using C = ZrPlaygroundGuiManager;
    ZrRttiRegisterMethod<C, &C::OpenMarket>(type, "OpenMarket");
    ZrRttiRegisterMethod<C, &C::OpenClubInfo>(type, "OpenClubInfo");
    ZrRttiRegisterMethod<C, &C::OpenTrainingInterface>(type, "OpenTrainingInterface");
    ZrRttiRegisterMethod<C, &C::ShowEntityInInterface>(type, "ShowEntityInInterface");
    ZrRttiRegisterMethod<C, &C::OpenBuildingUpgrade>(type, "OpenBuildingUpgrade");
    ZrRttiRegisterMethod<C, &C::SetWorldIconState>(type, "SetWorldIconState");
    ZrRttiRegisterMethod<C, &C::RemoveWorldIcon>(type, "RemoveWorldIcon");
}

template <class T>
T* FindIn(ZrLevel* level)
{
    return level ? static_cast<T*>(level->GetComponentByRtti(T::GetStaticRtti())) : nullptr;
}

void PostGui(ZrEventMessage message, i32 priority = 0)
{
    message.SetPriority(priority);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void Broadcast(ZrLevel* level, const ZrObject* sender, const char* message)
{
    // The people of the group are the ones the level's game director keeps.
    if (const ZrGameDirector* director = level ? ZrGameDirector::FindInLevel(level) : nullptr)
        ZrGomapMessageManager::Get().BroadcastSynchronizedGomapMessage(director, sender, ZrLabel8("Players"),
                                                                       ZrLabel8(message), nullptr);
}

bool IsLegendVisible()
{
    ZrGuiManager* gui = ZrGuiManager::Get();
    const ZrGuiInterface* legend = gui ? gui->FindInterface(ZrGuiInterfaceLegend::GetStaticRtti()) : nullptr;
    return legend && legend->IsVisible();
}

// The activity switch table: the clicked icon, its building and activity, the icon-frame setting, its siblings.
struct ActivitySwitch
{
    u32 m_uIcon;
    const char* m_pBuilding;
    const char* m_pActivity;
    const char* m_pFrameSetting;
    i32 m_aiSiblings[2];
};
const ActivitySwitch ACTIVITY_SWITCHES[] = {
    {W::CASINO_DEFAULT_ACTIVITY_ID, "Casino", "CasinoActivityDefault", "ZR_GUI_MI_ACTIVITY_GAMBLING_ICON",
     {W::CASINO_MEET_PLAYER_ACTIVITY_ID, -1}},
    {W::CASINO_MEET_PLAYER_ACTIVITY_ID, "Casino", "CasinoActivityMeetThePlayer", "ZR_GUI_MI_ACTIVITY_EGOTISM_ICON",
     {W::CASINO_DEFAULT_ACTIVITY_ID, -1}},
    {W::FANCLUB_DEFAULT_ACTIVITY_ID, "FanClub", "FanClubActivityDefault", "ZR_GUI_MI_ACTIVITY_SUPPORTERS_ICON",
     {W::FANCLUB_MEET_PLAYER_ID, W::FANCLUB_MEET_MANAGER_ID}},
    {W::FANCLUB_MEET_PLAYER_ID, "FanClub", "FanClubActivityMeetThePlayer", "ZR_GUI_MI_ACTIVITY_EGOTISM_ICON",
     {W::FANCLUB_DEFAULT_ACTIVITY_ID, W::FANCLUB_MEET_MANAGER_ID}},
    {W::FANCLUB_MEET_MANAGER_ID, "FanClub", "FanClubActivityMeetTheManager",
     "ZR_GUI_MI_ACTIVITY_ASSISTANT_MANAGER_ICON", {W::FANCLUB_DEFAULT_ACTIVITY_ID, W::FANCLUB_MEET_PLAYER_ID}},
    {W::DISCO_DEFAULT_ACTIVITY_ID, "Disco", "DiscoActivityDefault", "ZR_GUI_MI_ACTIVITY_PARTY_LIFE_ICON",
     {W::DISCO_CHOCOLATE_PARTY_ACTIVITY_ID, W::DISCO_POLE_DANCE_ACTIVITY_ID}},
    {W::DISCO_CHOCOLATE_PARTY_ACTIVITY_ID, "Disco", "DiscoActivityChocolate", "ZR_GUI_MI_ACTIVITY_FOOD_ICON",
     {W::DISCO_DEFAULT_ACTIVITY_ID, W::DISCO_POLE_DANCE_ACTIVITY_ID}},
    {W::DISCO_POLE_DANCE_ACTIVITY_ID, "Disco", "DiscoActivityPoleDance", "ZR_GUI_MI_ACTIVITY_SEX_ICON",
     {W::DISCO_DEFAULT_ACTIVITY_ID, W::DISCO_CHOCOLATE_PARTY_ACTIVITY_ID}},
    {W::RESTAURANT_DEFAULT_ACTIVITY_ID, "Restaurant", "RestaurantActivityDefault", "ZR_GUI_MI_ACTIVITY_FOOD_ICON",
     {W::RESTAURANT_BRAZILIAN_NIGHT_ACTIVITY_ID, W::RESTAURANT_WINE_TASTING_ACTIVITY_ID}},
    {W::RESTAURANT_BRAZILIAN_NIGHT_ACTIVITY_ID, "Restaurant", "RestaurantActivityBrazilian",
     "ZR_GUI_MI_ACTIVITY_PARTY_LIFE_ICON", {W::RESTAURANT_DEFAULT_ACTIVITY_ID, W::RESTAURANT_WINE_TASTING_ACTIVITY_ID}},
    {W::RESTAURANT_WINE_TASTING_ACTIVITY_ID, "Restaurant", "RestaurantActivityWine", "ZR_GUI_MI_ACTIVITY_ALCOHOL_ICON",
     {W::RESTAURANT_DEFAULT_ACTIVITY_ID, W::RESTAURANT_BRAZILIAN_NIGHT_ACTIVITY_ID}},
    {W::PUB_DEFAULT_ACTIVITY_ID, "Pub", "PubActivityDefault", "ZR_GUI_MI_ACTIVITY_ALCOHOL_ICON",
     {W::PUB_SINGLES_NIGHT_ACTIVITY_ID, W::PUB_POKER_NIGHT_ACTIVITY_ID}},
    {W::PUB_SINGLES_NIGHT_ACTIVITY_ID, "Pub", "PubActivitySingles", "ZR_GUI_MI_ACTIVITY_SEX_ICON",
     {W::PUB_DEFAULT_ACTIVITY_ID, W::PUB_POKER_NIGHT_ACTIVITY_ID}},
    {W::PUB_POKER_NIGHT_ACTIVITY_ID, "Pub", "PubActivityPoker", "ZR_GUI_MI_ACTIVITY_GAMBLING_ICON",
     {W::PUB_DEFAULT_ACTIVITY_ID, W::PUB_SINGLES_NIGHT_ACTIVITY_ID}},
    {W::RADIO_MEET_THE_PLAYER_ID, "Radio", "RadioActivityMeetThePlayer", "ZR_GUI_MI_ACTIVITY_EGOTISM_ICON", {-1, -1}},
};

const ActivitySwitch* FindActivitySwitch(u32 icon)
{
    for (const ActivitySwitch& entry : ACTIVITY_SWITCHES)
        if (entry.m_uIcon == icon)
            return &entry;
    return nullptr;
}

// The per-click screens: the icon, whether time resets first, and the screen made (location for training ones).
enum EClickScreen : u32
{
    SCREEN_CHALLENGES,
    SCREEN_TRAINING_BASE,
    SCREEN_TRAINING_PITCH,
    SCREEN_RULES,
    SCREEN_SCHEDULER,
    SCREEN_INJURY_LIST,
};
struct ClickScreen
{
    u32 m_uIcon;
    u32 m_eScreen;
    u32 m_uLocation;
};
const ClickScreen CLICK_SCREENS[] = {
    {W::CHALLENGE_ID, SCREEN_CHALLENGES, 0},       {W::GYM_ID, SCREEN_TRAINING_BASE, 1},
    {W::RULES_ID, SCREEN_RULES, 0},                {W::TRAINING_SCHEDULER_ID, SCREEN_SCHEDULER, 0},
    {W::PHYSIO_ID, SCREEN_TRAINING_BASE, 4},       {W::INJURIES_LIST_ID, SCREEN_INJURY_LIST, 0},
    {W::CLINIC_INTERFACE_ID, SCREEN_TRAINING_BASE, 5}, {W::LOCKERSROOM_INTERFACE_ID, SCREEN_TRAINING_BASE, 2},
    {W::BIG_PITCH_ID, SCREEN_TRAINING_PITCH, 3},   {W::RUNNING_TRACK_ID, SCREEN_TRAINING_PITCH, 6},
    {W::SMALLPITCH_ID, SCREEN_TRAINING_PITCH, 7},  {W::GOAL_PITCH_ID, SCREEN_TRAINING_PITCH, 0},
};

bool IsBuildingLocation(u32 category)
{
    return category == 1 || category == 2 || category == 4 || category == 5;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCommonGuiManager, "ZrCommonGuiManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCommonGuiManager, GUI_MANAGER_FLAGS, BuildCommonGuiManager)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlaygroundGuiManager, "ZrPlaygroundGuiManager", ZrCommonGuiManager, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlaygroundGuiManager, GUI_MANAGER_FLAGS, BuildPlaygroundGuiManager)

//-----------------------------------------------------------------------------
// The common GUI manager
//-----------------------------------------------------------------------------

ZrCommonGuiManager::ZrCommonGuiManager()
{
    SetName(ZrString8("CommonGuiManager"));
}

ZrCommonGuiManager::~ZrCommonGuiManager() = default;

bool ZrCommonGuiManager::OpenGuiInterface(ZrGuiInterface* gui)
{
    ZrGuiManager* manager = ZrGuiManager::Get();
    return !manager || manager->OpenInterface(gui);
}

void ZrCommonGuiManager::CloseGuiInterface(ZrGuiInterface* gui)
{
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && gui)
        manager->CloseInterface(gui);
}

ZrGuiCursor* ZrCommonGuiManager::GetCursor() const
{
    return static_cast<ZrGuiCursor*>(m_kCursor.Get());
}

bool ZrCommonGuiManager::OnTargetAttach()
{
    m_kGameEvents = new ZrGuiInterfaceGameEvents();
    m_kGameEvents->SetLevel(GetLevel());
    if (!OpenGuiInterface(m_kGameEvents.Get()))
        return false;
    // Made only once the pop-ups opened: a failed open leaves no cursor behind.
    ZrRefPtr<ZrGuiCursor> cursor = ZrGuiCursor::CreateForInputDevice();
    m_kCursor = cursor.Get();
    if (!OpenGuiInterface(m_kCursor.Get()))
        return false;
    m_kPlayerIcons = new ZrGuiInterfacePlayerIcons();
    m_kPlayerIcons->SetLevel(GetLevel());
    if (!OpenGuiInterface(m_kPlayerIcons.Get()))
        return false;
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->PauseInterfaces(false, false);
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrCommonGuiManager::OnTargetDetach(bool bulk)
{
    // The interface's queued detach runs after the level has gone: a shown pop-up lets go of the camera's controller
    // while the camera stands, and the interface keeps no level to reach.
    if (m_kGameEvents) {
        m_kGameEvents->DropSavedController();
        m_kGameEvents->SetLevel(nullptr);
    }
    const bool result = ZrLevelComponent::OnTargetDetach(bulk);
    CloseGuiInterface(m_kGameEvents.Get());
    m_kGameEvents = nullptr;
    CloseGuiInterface(m_kCursor.Get());
    m_kCursor = nullptr;
    CloseGuiInterface(m_kPlayerIcons.Get());
    m_kPlayerIcons = nullptr;
    return result;
}

void ZrCommonGuiManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    if (m_kGameEvents && m_kGameEvents->GetState() == ZrGuiInterfaceGameEvents::STATE_OPEN)
        m_kGameEvents->Update();
}

void ZrCommonGuiManager::SetInputEnabled(bool enabled)
{
    m_bInputEnabled = enabled;
    ++m_uInputSwitches;
}

//-----------------------------------------------------------------------------
// The club grounds' GUI manager: interfaces
//-----------------------------------------------------------------------------

ZrPlaygroundGuiManager::ZrPlaygroundGuiManager()
{
    SetName(ZrString8("PlaygroundGuiManager"));
    for (i32& id : m_aiWorldIcons)
        id = NO_ICON;
}

ZrPlaygroundGuiManager::~ZrPlaygroundGuiManager()
{
    Connect(false);
}

ZrLevel* ZrPlaygroundGuiManager::GetOwnerLevel() const
{
    return dynamic_cast<ZrLevel*>(GetOwner());
}

ZrGuiInterfaceGameHUD* ZrPlaygroundGuiManager::GetHud() const
{
    return static_cast<ZrGuiInterfaceGameHUD*>(m_akInterfaces[INTERFACE_HUD].Get());
}

ZrGuiMainMenu* ZrPlaygroundGuiManager::GetInGameMenu() const
{
    return static_cast<ZrGuiMainMenu*>(m_akInterfaces[INTERFACE_MAIN_MENU].Get());
}

ZrGuiInterfaceBuildingIcons* ZrPlaygroundGuiManager::GetBuildingIcons() const
{
    return static_cast<ZrGuiInterfaceBuildingIcons*>(m_akInterfaces[INTERFACE_BUILDING_ICONS].Get());
}

bool ZrPlaygroundGuiManager::s_bMakesBuildingScreens = true;

bool ZrPlaygroundGuiManager::Initialize(ZrObject* levelOwner)
{
    m_pLevelOwner = levelOwner;
    ZrLevel* level = GetOwnerLevel();
    // One row per interface, in opening order; null makers are screens still to come.
    struct Row
    {
        const char* m_pName;
        ZrGuiInterface* (*m_pMake)(ZrLevel* level);
    };
    static const Row TABLE[INTERFACE_COUNT] = {
        {"ZrGuiInterfaceGameHUD", [](ZrLevel* l) -> ZrGuiInterface* { return new ZrGuiInterfaceGameHUD(l); }},
        {"ZrGuiMainMenu",
         [](ZrLevel* l) -> ZrGuiInterface* {
             auto* menu = new ZrGuiMainMenu(ZrGuiMainMenu::VARIANT_CLUB_GROUNDS);
             menu->SetLevel(l);
             return menu;
         }},
        {"ZrGuiInterfaceBuildingIcons",
         [](ZrLevel* l) -> ZrGuiInterface* {
             auto* icons = new ZrGuiInterfaceBuildingIcons();
             icons->SetLevel(l);
             return icons;
         }},
        {"ZrGuiInterfaceClubInfo",
         [](ZrLevel* l) -> ZrGuiInterface* {
             ZrGameApplication* application = ZrGameApplication::Instance();
             return new ZrGuiInterfaceClubInfo(l, application ? application->GetUserCurrentSquad() : ZrDbRowRef{0, 0});
         }},
        {"ZrGuiInterfacePlayerStats3d",
         [](ZrLevel* l) -> ZrGuiInterface* {
             auto* stats = new ZrGuiInterfacePlayerStats3d();
             stats->SetLevel(l);
             return stats;
         }},
        {"ZrGuiInterfaceCompetition", [](ZrLevel* l) -> ZrGuiInterface* { return new ZrGuiInterfaceCompetition(l); }},
        {"ZrGuiInterfaceTacticalEditor",
         [](ZrLevel* l) -> ZrGuiInterface* {
             // Away from a match (situation 0) on the user's squad; the grounds' managers answer its rules.
             auto* editor = new ZrGuiInterfaceTacticalEditor();
             editor->SetLevel(l);
             return editor;
         }},
        {"ZrGuiInterfaceMarket", [](ZrLevel* l) -> ZrGuiInterface* { return new ZrGuiInterfaceMarket(l); }},
        {"ZrGuiTrainingTips",
         [](ZrLevel* l) -> ZrGuiInterface* {
             auto* tips = new ZrGuiTrainingTips();
             tips->SetLevel(l);
             return tips;
         }},
    };
    for (u32 i = 0; i < INTERFACE_COUNT; ++i) {
        if (m_akInterfaces[i])
            continue;
        // The club information stays: its load settles squad data the day's save holds.
        const bool buildingScreen =
            i == INTERFACE_PLAYER_STATS_3D || i == INTERFACE_COMPETITION || i == INTERFACE_MARKET ||
            i == INTERFACE_TACTICAL_EDITOR;
        if (buildingScreen && !s_bMakesBuildingScreens)
            continue;
        if (!TABLE[i].m_pMake) {
            ZR_LOG_WARNING("ZrPlaygroundGuiManager: %s is not built yet; skipped\n", TABLE[i].m_pName);
            continue;
        }
        m_akInterfaces[i] = TABLE[i].m_pMake(level);
        if (i == INTERFACE_MAIN_MENU)
            m_akInterfaces[i]->SetVisible(false);
        if (!OpenGuiInterface(m_akInterfaces[i].Get()))
            return false;
    }
    m_pTacticalEditor = static_cast<ZrGuiInterfaceTacticalEditor*>(m_akInterfaces[INTERFACE_TACTICAL_EDITOR].Get());
    m_pBuildingsContext = FindIn<ZrBuildingsContextComponent>(level);
    Connect(true);
    m_bInterfacesOpen = true;
    return true;
}

void ZrPlaygroundGuiManager::Connect(bool connect)
{
    if (connect == m_bConnected)
        return;
    m_bConnected = connect;
    if (ZrGuiInterfaceBuildingIcons* icons = GetBuildingIcons()) {
        const struct
        {
            ZrDelegateList* m_pList;
            ZrGuiInterfaceBuildingIcons::PointerHandler m_pHandler;
        } links[] = {
            {&icons->m_kIconClicked,
             [](void* o, const ZrGuiInterfaceBuildingIcons::Pointer& p) {
                 static_cast<ZrPlaygroundGuiManager*>(o)->OnWorldIconClicked(p.m_pEntity, p.m_iId);
             }},
            {&icons->m_kIconRightClicked,
             [](void* o, const ZrGuiInterfaceBuildingIcons::Pointer& p) {
                 static_cast<ZrPlaygroundGuiManager*>(o)->OnWorldIconRightClicked(p.m_pEntity, p.m_iId);
             }},
            {&icons->m_kIconMouseOver,
             [](void* o, const ZrGuiInterfaceBuildingIcons::Pointer& p) {
                 static_cast<ZrPlaygroundGuiManager*>(o)->OnWorldIconMouseOver(p.m_pEntity, p.m_iId);
             }},
            {&icons->m_kIconMouseOut,
             [](void* o, const ZrGuiInterfaceBuildingIcons::Pointer&) {
                 static_cast<ZrPlaygroundGuiManager*>(o)->OnWorldIconMouseOut();
             }},
        };
        for (const auto& link : links) {
            const ZrDelegate delegate = ZrGuiInterfaceBuildingIcons::MakeDelegate(this, link.m_pHandler);
            if (connect)
                link.m_pList->Add(delegate);
            else
                link.m_pList->Remove(delegate);
        }
    }
    if (m_pTacticalEditor) {
        if (connect)
            m_pTacticalEditor->m_kClosed.Add(ZrDelegate(this, &OnTacticalEditorClosed));
        else
            m_pTacticalEditor->m_kClosed.Remove(ZrDelegate(this, &OnTacticalEditorClosed));
    }
    // The input events manager's click and hover sets, with the screens' mask.
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance()) {
        using I = ZrInputEventsManager;
        const struct
        {
            I::EEventList m_eList;
            ZrInputEventList::Function m_pFunction;
        } sets[] = {
            {I::ON_ENTITY_CLICKED,
             [](void* o, ZrObject*, const ZrVec3&, bool) { static_cast<ZrPlaygroundGuiManager*>(o)->OnCursorClick(); }},
            {I::ON_HOVER_ENTER_ENTITY,
             [](void* o, ZrObject* e, const ZrVec3&, bool) {
                 static_cast<ZrPlaygroundGuiManager*>(o)->OnEntityHoverBegin(e);
             }},
            {I::ON_HOVER_LEAVE_ENTITY,
             [](void* o, ZrObject* e, const ZrVec3&, bool) {
                 static_cast<ZrPlaygroundGuiManager*>(o)->OnEntityHoverEnd(e);
             }},
        };
        for (const auto& set : sets) {
            if (connect)
                input->GetEventList(set.m_eList).Subscribe(INPUT_EVENT_MASK, set.m_pFunction, this);
            else
                input->GetEventList(set.m_eList).Unsubscribe(set.m_pFunction, this);
        }
    }
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        for (ZrEventId* id : {&g_kEventGameEnvironmentObjectUpgraded, &g_kEventGameBuildingActivityAvailable,
                              &g_kEventGameTrainingExerciseAvailable}) {
            if (connect)
                events->Subscribe(id, ZrEventDelegate{this, &OnWorldDataChanged});
            else
                events->Unsubscribe(id, ZrEventDelegate{this, &OnWorldDataChanged});
        }
    }
}

bool ZrPlaygroundGuiManager::OnTargetDetach(bool bulk)
{
    const bool result = ZrCommonGuiManager::OnTargetDetach(bulk);
    Connect(false);
    // The detach order: HUD, main menu, building icons, training tips, club information, 3D player statistics,
    // competitions, tactical editor, market.
    static const u32 ORDER[INTERFACE_COUNT] = {INTERFACE_HUD,          INTERFACE_MAIN_MENU,       INTERFACE_BUILDING_ICONS,
                                               INTERFACE_TRAINING_TIPS, INTERFACE_CLUB_INFO,       INTERFACE_PLAYER_STATS_3D,
                                               INTERFACE_COMPETITION,  INTERFACE_TACTICAL_EDITOR, INTERFACE_MARKET};
    for (u32 which : ORDER) {
        CloseGuiInterface(m_akInterfaces[which].Get());
        m_akInterfaces[which] = nullptr;
    }
    m_pTacticalEditor = nullptr;
    m_kLastOpened = nullptr;
    m_bInterfacesOpen = false;
    return result;
}

void ZrPlaygroundGuiManager::OnTacticalEditorClosed(void* object)
{
    auto* self = static_cast<ZrPlaygroundGuiManager*>(object);
    if (auto* camera = ZrRttiKindCast<ZrGuiCameraController>(self->m_pCameraController))
        camera->StartMoveToCameraPoint();
}

void ZrPlaygroundGuiManager::ResetTime()
{
    if (ZrGuiInterfaceGameHUD* hud = GetHud())
        hud->RequestNormalTime();
}

void ZrPlaygroundGuiManager::OpenPerClick(ZrGuiInterface* gui)
{
    if (auto* window = dynamic_cast<ZrGui3dInterface*>(gui))
        window->SetCameraController(m_pCameraController);
    m_kLastOpened = gui;
    OpenGuiInterface(gui);
}

void ZrPlaygroundGuiManager::OpenBuildingTraining(ZrGuiInterfaceTrainingBase* screen)
{
    // Its menus, cubes and camera points are the level's.
    if (!screen)
        return;
    screen->SetLevel(GetOwnerLevel());
    OpenPerClick(screen);
}

void ZrPlaygroundGuiManager::OpenTrainingInterface(u32 category)
{
    ++m_uOpenTrainingLocationCalls;
    m_uLastTrainingLocation = category;
    if (IsBuildingLocation(category))
        OpenBuildingTraining(ZrGuiInterfaceTrainingBase::CreateForLocation(category));
    else
        OpenPitchTraining(category);
}

void ZrPlaygroundGuiManager::OpenPitchTraining(u32 category)
{
    // Its sectors, cubes and highlight are the level's.
    auto* screen = new ZrGuiInterfaceTraining(category);
    screen->SetLevel(GetOwnerLevel());
    OpenPerClick(screen);
}

void ZrPlaygroundGuiManager::OpenBuildingUpgrade(u32 branch)
{
    ++m_uOpenBuildingUpgradeCalls;
    m_uLastUpgradeBranch = branch;
    auto* window = new ZrGuiInterfaceBuildingUpgrade(GetOwnerLevel(), branch);
    window->SetSecondCameraController(m_pSecondCamera);
    OpenPerClick(window);
}

void ZrPlaygroundGuiManager::OpenClubInfo(bool playersInert)
{
    OpenClubInfoOf(playersInert, nullptr, ZrDbRowRef{0, 0});
}

void ZrPlaygroundGuiManager::OpenClubInfoOf(bool playersInert, ZrGui3dInterface* caller, const ZrDbRowRef& squad)
{
    if (IsLegendVisible())
        return;
    ++m_uOpenClubInfoCalls;
    m_bLastPlayersInert = playersInert;
    ResetTime();
    auto* info = static_cast<ZrGuiInterfaceClubInfo*>(m_akInterfaces[INTERFACE_CLUB_INFO].Get());
    if (!info)
        return;
    info->SetPlayersInert(playersInert);
    if (!squad.IsEmpty())
        info->SetSquad(squad);
    if (ZrGui3dInterface* previous = info->GetCallingInterface())
        previous->SetChildInterface(nullptr);
    if (caller)
        caller->SetChildInterface(info);
    info->SetCallingInterface(caller);
    info->SetCameraController(m_pCameraController);
    info->SetVisible(true);
}

void ZrPlaygroundGuiManager::OpenMarket()
{
    if (IsLegendVisible())
        return;
    ++m_uOpenMarketCalls;
    ResetTime();
    auto* market = ZrRttiKindCast<ZrGui3dInterface>(m_akInterfaces[INTERFACE_MARKET].Get());
    if (!market)
        return;
    market->SetCameraController(m_pCameraController);
    market->SetVisible(true);
}

void ZrPlaygroundGuiManager::OpenCompetition()
{
    ResetTime();
    ZrGuiInterface* competition = m_akInterfaces[INTERFACE_COMPETITION].Get();
    if (!competition)
        return;
    if (auto* screen = ZrRttiKindCast<ZrGui3dInterface>(competition))
        screen->SetCameraController(m_pCameraController);
    competition->SetVisible(true);
}

void ZrPlaygroundGuiManager::OpenTacticalEditor()
{
    ++m_uOpenTacticalEditorCalls;
    ZrTutorialTipManager* tips = FindIn<ZrTutorialTipManager>(GetOwnerLevel());
    if (tips && tips->OpenTutorialTipByEvent(ZrLabel8("TacticalEditor")))
        return;
    ResetTime();
    if (m_pTacticalEditor)
        m_pTacticalEditor->SetVisible(true);
}

void ZrPlaygroundGuiManager::ShowPlayerStats(ZrGui3dInterface* caller, u32 player)
{
    auto* panel = static_cast<ZrGuiInterfacePlayerStats3d*>(m_akInterfaces[INTERFACE_PLAYER_STATS_3D].Get());
    if (!panel)
        return;
    if (ZrGui3dInterface* previous = panel->GetCallingInterface())
        previous->SetChildInterface(nullptr);
    if (caller)
        caller->SetChildInterface(panel);
    panel->SetCallingInterface(caller);
    panel->SetPlayer(player);
    panel->SetCameraController(m_pCameraController);
    panel->SetVisible(true);
}

void ZrPlaygroundGuiManager::ShowEntityInInterface(ZrObject* entity)
{
    ++m_uShowEntityCalls;
    m_pLastShownEntity = entity;
}

void ZrPlaygroundGuiManager::FocusEntity(const ZrVec3& position)
{
    ++m_uFocusCalls;
    m_vLastFocus = position;
}

//-----------------------------------------------------------------------------
// World icons
//-----------------------------------------------------------------------------

void ZrPlaygroundGuiManager::BuildWorldIcons()
{
    m_bWorldIconsBuilt = true;
    ZrWorldIconDefinitions definitions;
    ZrWorldIconDefinitionsLoader loader(&definitions);
    loader.LoadXmlFile(ZrPath(ZrSettings::GetString16Unsafe("ZR_GAME_PLAYGROUND_WORLD_ICONS_DEFINITIONS_PATH")), false);
    ZrLevel* level = GetOwnerLevel();
    ZrGuiInterfaceBuildingIcons* icons = GetBuildingIcons();
    ZrBuildingActivityManager* activities = FindIn<ZrBuildingActivityManager>(level);
    const ZrPhaseDirector* director = level ? ZrPhaseDirector::FindInLevel(level) : nullptr;
    ZrLabel8 phase = director ? director->GetCurrentScheduledPhase() : ZrLabel8("WorkPhase");
    ZrActivity* main = level ? level->GetMainActivity() : nullptr;
    if (!icons)
        return;
    // The reader keys its table by id; walking the ids in order keeps the build the same on every run.
    for (u32 id = 0; id < WORLD_ICON_COUNT; ++id) {
        const auto found = definitions.find(id);
        if (found == definitions.end())
            continue;
        const ZrWorldIconDefinition& definition = found->second;
        const ZrLabel8 building(definition.m_strBuilding.CStr());
        const bool hasActivity = !definition.m_strBuildingActivity.IsEmpty();
        const ZrLabel8 activity(definition.m_strBuildingActivity.CStr());
        if (activities && activities->HasBuilding(building) && !activities->IsAnyActivityAvailable(building))
            continue;
        if (hasActivity && (!activities || !activities->IsActivityAvailable(building, activity)))
            continue;
        if (!definition.m_kActivePhases.count(phase.m_uValue))
            continue;
        ZrObject* owner = nullptr;
        if (main && id != W::LOCKERSROOM_INTERFACE_ID && !definition.m_strBuilding.IsEmpty())
            owner = main->FindEntityByName(hasActivity ? definition.m_strBuildingActivity : definition.m_strBuilding);
        m_aiWorldIcons[id] = icons->AddIconToBuilding(owner, definition.m_strText, definition.m_fFixedSize,
                                                      definition.m_strPositionObject, definition.m_eActivityType,
                                                      definition.m_uAssetId,
                                                      definition.m_bBuildingControlsIconVisibility, definition.m_strHint);
        if (hasActivity && activities)
            icons->SetActivityIconState(m_aiWorldIcons[id], activities->GetCurrentActivity(building) != activity,
                                        false);
    }
}

void ZrPlaygroundGuiManager::RebuildWorldIcons()
{
    if (ZrGuiInterfaceBuildingIcons* icons = GetBuildingIcons())
        for (i32 id : m_aiWorldIcons)
            icons->RemoveIconFromBuilding(id);
    BuildWorldIcons();
    Broadcast(GetOwnerLevel(), this, "UpdateBuildingsOccupationLabels");
}

void ZrPlaygroundGuiManager::OnWorldDataChanged(void* object, const ZrEventMessage& message)
{
    auto* self = static_cast<ZrPlaygroundGuiManager*>(object);
    if (!message.GetData() || !self->m_bWorldIconsBuilt)
        return;
    self->RebuildWorldIcons();
    PostGui(ZrEventMessage(&g_kEventGameWorldIconsRebuildCompleted, self));
}

u32 ZrPlaygroundGuiManager::FindWorldIconIndex(i32 iconId) const
{
    for (u32 i = 0; i < WORLD_ICON_COUNT; ++i)
        if (m_aiWorldIcons[i] == iconId)
            return i;
    return WORLD_ICON_COUNT;
}

void ZrPlaygroundGuiManager::SetWorldIconState(bool enabled, bool alsoDisable)
{
    if (ZrGuiInterfaceBuildingIcons* icons = GetBuildingIcons())
        icons->SetActivityIconState(m_aiWorldIcons[W::PRESSROOM_CONFERENCE_ID], enabled, alsoDisable);
}

void ZrPlaygroundGuiManager::RemoveWorldIcon(u32 id)
{
    if (ZrGuiInterfaceBuildingIcons* icons = GetBuildingIcons(); icons && id < WORLD_ICON_COUNT)
        icons->RemoveIconFromBuilding(m_aiWorldIcons[id]);
}

bool ZrPlaygroundGuiManager::SwitchBuildingActivity(u32 clicked)
{
    const ActivitySwitch* entry = FindActivitySwitch(clicked);
    ZrLevel* level = GetOwnerLevel();
    ZrBuildingActivityManager* activities = FindIn<ZrBuildingActivityManager>(level);
    if (!entry || !activities ||
        !activities->RequestActivityChange(ZrLabel8(entry->m_pBuilding), ZrLabel8(entry->m_pActivity)))
        return false;
    ZrGuiInterfaceBuildingIcons* icons = GetBuildingIcons();
    if (icons) {
        icons->SetActivityIconState(m_aiWorldIcons[clicked], false, false);
        for (i32 sibling : entry->m_aiSiblings)
            if (sibling >= 0 && m_aiWorldIcons[sibling] != NO_ICON)
                icons->SetActivityIconState(m_aiWorldIcons[sibling], true, false);
        ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
        if (ZrObject* building = interpreter ? interpreter->GetLevelObject(ZrLabel8(entry->m_pBuilding)) : nullptr)
            icons->UpdateBuildingIcon(building, ZrSettings::GetUintUnsafe(entry->m_pFrameSetting));
    }
    if (ZrGuiInterfaceGameHUD* hud = GetHud())
        hud->ClosePlayerStats();
    return true;
}

void ZrPlaygroundGuiManager::PlayDesignerSound(const ZrString8& name)
{
    // An empty or unknown name plays nothing.
    if (!name.IsEmpty())
        ZrDesignerEventManager::PlaySound(name);
}

//-----------------------------------------------------------------------------
// The click dispatch and the pointer
//-----------------------------------------------------------------------------

void ZrPlaygroundGuiManager::OnWorldIconClicked(ZrObject* entity, i32 iconId)
{
    const u32 id = iconId == NO_ICON ? WORLD_ICON_COUNT : FindWorldIconIndex(iconId);
    ZrLevel* level = GetOwnerLevel();
    for (const ClickScreen& screen : CLICK_SCREENS) {
        if (screen.m_uIcon != id)
            continue;
        ResetTime();
        switch (screen.m_eScreen) {
        case SCREEN_CHALLENGES: OpenPerClick(new ZrGuiInterfaceChallenges(level)); break;
        case SCREEN_TRAINING_BASE:
            OpenBuildingTraining(ZrGuiInterfaceTrainingBase::CreateForLocation(screen.m_uLocation));
            break;
        case SCREEN_TRAINING_PITCH: OpenPitchTraining(screen.m_uLocation); break;
        case SCREEN_RULES: OpenPerClick(new ZrInterfaceTrainingGroundRules(level)); break;
        case SCREEN_SCHEDULER: OpenPerClick(new ZrGuiInterfaceTrainingScheduler(level)); break;
        case SCREEN_INJURY_LIST: OpenPerClick(new ZrGuiInterfaceInjuryList(level)); break;
        default: break;
        }
        return;
    }
    if (FindActivitySwitch(id)) {
        SwitchBuildingActivity(id);
        return;
    }
    ZrTrainingExerciseManager* exercises = FindIn<ZrTrainingExerciseManager>(level);
    switch (id) {
    case W::CLUBINFO_ID: OpenClubInfo(false); return;
    case W::MARKET_ID: OpenMarket(); return;
    case W::TACTICALEDITOR_ID: OpenTacticalEditor(); return;
    case W::COMPETITION_ID: OpenCompetition(); return;
    case W::PRESSROOM_BUILDING_ID:
        if (m_pBuildingsContext && entity)
            m_pBuildingsContext->Focus(entity);
        return;
    case W::PRESSROOM_CONFERENCE_ID:
        if (ZrPressConferenceManager* press = FindIn<ZrPressConferenceManager>(level))
            press->StartPressConference();
        return;
    case W::SECURITY_CHECKPOINT_ID: return;
    case W::NEWSKIOSK_BUILDING_ID: OpenPerClick(new ZrGuiInterfaceNewspaper(level)); return;
    case W::REMOVEALLPLAYERSFROMEXERCISES_ID:
        Broadcast(level, this, "WhistleClicked");
        PlayDesignerSound(ZrSettings::GetString8Unsafe("ZR_GUI_REMOVEALLPLAYERSFROMEXERCISE"));
        return;
    case W::ERASEALLTRAININGEXERCISES_ID:
        if (!exercises)
            return;
        // The manager posts ZR_GAME_ALL_TRAINING_EXERCISES_DELETED_AND_UNASSIGNED.
        exercises->DeleteAllExercises();
        PostGui(ZrEventMessage(&g_kEventGameRequestCollisionOnNavmesh, nullptr), 2147483647);
        PlayDesignerSound(ZrSettings::GetString8Unsafe("ZR_GUI_STOP_TRAININGS"));
        return;
    case W::DOWHATYOUWANT_ID:
        if (exercises) {
            exercises->StopPlayersPerformingExercises();
            PlayDesignerSound(ZrSettings::GetString8Unsafe("ZR_GUI_DOWHATYOUWANT"));
        }
        Broadcast(level, this, "DoWhatYouWant");
        return;
    default: break;
    }
    // Any other icon: its building gets the focus.
    if (ZrBuildingEntity* building = ZrRttiKindCast<ZrBuildingEntity>(entity))
        if (m_pBuildingsContext)
            m_pBuildingsContext->Focus(building);
}

void ZrPlaygroundGuiManager::OnWorldIconRightClicked(ZrObject* entity, i32 iconId)
{
    if (!entity)
        return;
    ZrEventMessage message(&g_kEventGameRightClickOnWorldIcon, nullptr);
    message.SetParameter(FindWorldIconIndex(iconId));
    PostGui(message);
}

void ZrPlaygroundGuiManager::OnWorldIconMouseOver(ZrObject*, i32 iconId)
{
    const ZrGuiInterfaceBuildingIcons* icons = GetBuildingIcons();
    const ZrGuiInterfaceBuildingIcons::Entry* entry = icons ? icons->FindEntry(iconId) : nullptr;
    if (!entry || entry->m_strHint.IsEmpty())
        return;
    const ZrSettingsRecord* record = ZrSettings::Find(entry->m_strHint.CStr());
    ZrStringBase16 view;
    // Hints are the language files' texts, which only their writer's rights may read.
    if (!record || (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UCS2 ||
        !ZrSettings::GetValue64(entry->m_strHint.CStr(), ZrSettings::RIGHTS_MASK, &view))
        return;
    ZrRefPtr<ZrGuiHintText> hint(new ZrGuiHintText(ZrString16(view), ZrVec3(1.0f, 1.0f, 1.0f)));
    PostGui(ZrEventMessage(&g_kEventGuiShowHintText, hint.Get()), i32(-2147483647 - 1));
}

void ZrPlaygroundGuiManager::OnWorldIconMouseOut()
{
    PostGui(ZrEventMessage(&g_kEventGuiRemoveHintText, nullptr));
}

void ZrPlaygroundGuiManager::OnCursorClick()
{
    ZrLevel* level = GetOwnerLevel();
    auto* highlighted = FindIn<ZrAiAgentEntityHighlightedManager>(level);
    if (!highlighted)
        return;
    ZrAiAgentEntity* agent = ZrAiAgentEntityHighlightedManager::GetHighlightedEntity(
        highlighted, ZrLabel8("Players"), ZrSettings::GetFloatUnsafe("ZR_FLOAT_DRAG_AND_DROP_HIGHLIGHT_ELAPSE_TIME"),
        ZrSettings::GetFloatUnsafe("ZR_FLOAT_DRAG_AND_DROP_HIGHLIGHT_RANGE"));
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(static_cast<ZrEntity*>(agent));
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    ZrGuiInterfaceGameHUD* hud = GetHud();
    if (!data || !hud)
        return;
    // The picked player: his statistics and his portrait.
    const u32 id = data->GetPlayerData().GetRecord();
    hud->ShowPlayerStats(id);
    hud->FindPortrait(id);
}

void ZrPlaygroundGuiManager::OnEntityHoverBegin(ZrObject* entity)
{
    ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(entity);
    if (!player)
        return;
    // The player whose statistics the HUD shows gets no label over him: the panel already names him.
    const ZrGuiInterfaceGameHUD* hud = GetHud();
    const ZrPlayerDataComponent* data = player->GetDataComponent();
    const bool inStats = hud && hud->IsStatsOpen() && data && data->HasPlayer() &&
                         hud->GetSelectedPlayer() == data->GetPlayerData().GetRecord();
    if (ZrSettings::GetBoolUnsafe("ZR_GAME_ENABLE_CHARACTER_LABEL") && !inStats)
        if (ZrGuiInterfacePlayerIcons* labels = player->GetPlayerIcons()) {
            // Kept while he is hovered: the hover's end takes it away.
            labels->ShowCharacterLabel(player, true);
            labels->ShowNameLabel(player);
        }
    // His hint beside the cursor: shirt number and name; the cursor lets it go by itself.
    ZrGuiInterfacePlayerIcons::ShowPlayerHint(player);
    m_pHoveredPlayer = player;
}

void ZrPlaygroundGuiManager::OnEntityHoverEnd(ZrObject* entity)
{
    ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(entity);
    if (!player)
        return;
    if (ZrSettings::GetBoolUnsafe("ZR_GAME_ENABLE_CHARACTER_LABEL"))
        if (ZrGuiInterfacePlayerIcons* labels = player->GetPlayerIcons()) {
            labels->RemoveIcon(player, ZrGuiInterfacePlayerIcons::SLOT_LABEL, true);
            labels->RemoveNameLabel(player);
        }
    if (m_pHoveredPlayer == player) {
        ZrGuiInterfacePlayerIcons::RemovePlayerHint();
        m_pHoveredPlayer = nullptr;
    }
}
