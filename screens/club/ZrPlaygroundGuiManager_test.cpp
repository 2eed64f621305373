// ZrPlaygroundGuiManager tests: the toast clicks and actions of club life reach the club-grounds interface by class;
// the opening and closing orders of the common and the grounds' managers.
#include "screens/club/ZrPlaygroundGuiManager.h"

#include "app/ZrEntity.h"
#include "app/ZrInputEventsManager.h"

#include "app/ZrLevel.h"
#include "screens/club/ZrGuiInterfaceMarket.h"
#include "club/toasts/ZrToastActions.h"
#include "club/toasts/ZrToastManager.h"
#include "rtti/ZrEventsManager.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiCursor.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"
#include "screens/club/ZrGuiInterfaceBuildingUpgrade.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrBuildingIconsFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/ZrWorldIconTypes.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>


#include <gtest/gtest.h>

namespace
{
class CountingAction : public ZrToastAction
{
public:
    CountingAction(ZrToastManager* manager, u32* executions) : ZrToastAction(manager), m_pExecutions(executions) {}
    void Execute() override { ++*m_pExecutions; }
    u32* m_pExecutions;
};

// The building icons load their bundled movies, as in the game.
class PlaygroundGuiManagerTest : public ZrBuildingIconsFixture
{
protected:
    void SetUp() override
    {
        // The object model first: what it starts outlives the fixture's engine scope.
        ZrStartObjectModelForTests();
        // The world icons' clicks go through the game's events: the test's own manager, whatever ran before.
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        ZrBuildingIconsFixture::SetUp();
        m_kLevel = new ZrLevel();
        m_kToasts = new ZrToastManager();
        m_kGui = new ZrPlaygroundGuiManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kToasts.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kGui.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        // The level goes before the engine the fixture stops.
        m_kGui = nullptr;
        m_kToasts = nullptr;
        m_kLevel = nullptr;
        ZrBuildingIconsFixture::TearDown();
        m_pEvents.reset();
    }
    ZrToast& Raise(ZrToast::Functions function, u32* executions)
    {
        const u32 id = m_kToasts->AddToast(ZrConstString16(u"t"), new CountingAction(m_kToasts.Get(), executions), 0,
                                           ZrToast::ONSCREEN_TIME, function, true);
        return *m_kToasts->FindToast(id);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrToastManager> m_kToasts;
    ZrRefPtr<ZrPlaygroundGuiManager> m_kGui;
    std::unique_ptr<ZrTestEventsScope> m_pEvents;
};
} // namespace

TEST_F(PlaygroundGuiManagerTest, ToastFunctionsOpenTheMarketOrTheClubInformationInsteadOfTheAction)
{
    u32 executions = 0;
    m_kToasts->PerformToastFunction(m_kLevel.Get(), Raise(ZrToast::OPEN_MARKET_INTERFACE, &executions));
    EXPECT_EQ(m_kGui->m_uOpenMarketCalls, 1u);
    m_kToasts->PerformToastFunction(m_kLevel.Get(), Raise(ZrToast::OPEN_CLUB_INFO, &executions));
    EXPECT_EQ(m_kGui->m_uOpenClubInfoCalls, 1u);
    EXPECT_FALSE(m_kGui->m_bLastPlayersInert);
    EXPECT_EQ(executions, 0u);
    // NONE runs the action even with the interface there.
    m_kToasts->PerformToastFunction(m_kLevel.Get(), Raise(ZrToast::NONE, &executions));
    EXPECT_EQ(executions, 1u);
    EXPECT_EQ(m_kGui->m_uOpenMarketCalls, 1u);
}

TEST_F(PlaygroundGuiManagerTest, ActionsOpenATrainingInterfaceAndShowAnEntity)
{
    ZrRefPtr<ZrToastAction> open(new ZrOpenTrainingLocationToastAction(m_kToasts.Get(), 5));
    open->Execute();
    EXPECT_EQ(m_kGui->m_uOpenTrainingLocationCalls, 1u);
    EXPECT_EQ(m_kGui->m_uLastTrainingLocation, 5u);

    // Without a game director nothing is selected, but the interface still shows the entity.
    ZrRefPtr<ZrLevel> entity(new ZrLevel());
    ZrRefPtr<ZrToastAction> show(new ZrSelectObjectInGuiToastAction(m_kToasts.Get(), nullptr));
    show->Execute();
    EXPECT_EQ(m_kGui->m_uShowEntityCalls, 0u);
    show->SetTarget(entity.Get());
    show->Execute();
    EXPECT_EQ(m_kGui->m_uShowEntityCalls, 1u);
    EXPECT_EQ(m_kGui->m_pLastShownEntity, entity.Get());
}

namespace
{
// Fails to open the interface of one class, as a missing movie would.
class FailingCommonGuiManager : public ZrCommonGuiManager
{
public:
    const ZrRttiClass* m_pFailing = nullptr;
    u32 m_uOpened = 0;

protected:
    bool OpenGuiInterface(ZrGuiInterface* gui) override
    {
        if (m_pFailing && gui && ZrRttiClass::IsKindOf(gui->GetRtti(), m_pFailing))
            return false;
        ++m_uOpened;
        return true;
    }
};

const char* const ICON_FILE = R"(<GameplaySpecs>
  <WorldIcon Id="CLUBINFO_ID" Type="ICON_ACTIVITY_TYPE_INTERFACE" AssetId="ZR_GUI_MI_EMPTY" FixedSize="1.0" hint="ZR_TEST_ICON_HINT">
    <Text Text="ZR_CLUBINFO"/><PositionObject Name="ClubInfoAnchor"/><ActivePhases Phases="WorkPhase, TransitionPhase"/>
  </WorldIcon>
  <WorldIcon Id="MARKET_ID" Type="ICON_ACTIVITY_TYPE_INTERFACE" AssetId="ZR_GUI_MI_EMPTY" FixedSize="1.0">
    <Text Text="ZR_MARKET"/><PositionObject Name="MarketAnchor"/><ActivePhases Phases="NightPhase"/>
  </WorldIcon>
  <WorldIcon Id="ERASEALLTRAININGEXERCISES_ID" Type="ICON_ACTIVITY_TYPE_INTERFACE_OUTDOOR" AssetId="ZR_GUI_MI_EMPTY" FixedSize="0">
    <Text Text="ZR_ERASE"/><PositionObject Name="PitchAnchor"/><ActivePhases Phases="WorkPhase"/>
  </WorldIcon>
</GameplaySpecs>)";

struct Posted
{
    std::vector<u32> m_aRightClicks;
    u32 m_uRebuilt = 0;
    u32 m_uCollisions = 0;
    static void OnRight(void* o, const ZrEventMessage& m) { static_cast<Posted*>(o)->m_aRightClicks.push_back(m.GetParameter()); }
    static void OnRebuilt(void* o, const ZrEventMessage&) { ++static_cast<Posted*>(o)->m_uRebuilt; }
    static void OnCollision(void* o, const ZrEventMessage&) { ++static_cast<Posted*>(o)->m_uCollisions; }
};
} // namespace

TEST(CommonGuiManagerTest, AFailedGameEventsOpenLeavesTheCursorAndIconsUncreated)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<FailingCommonGuiManager> gui(new FailingCommonGuiManager());
    gui->m_pFailing = ZrGuiInterfaceGameEvents::GetStaticRtti();
    EXPECT_FALSE(level->AttachComponent(gui.Get()));
    EXPECT_EQ(gui->GetCursor(), nullptr) << "the cursor was never made";
    EXPECT_EQ(gui->GetPlayerIcons(), nullptr);
    EXPECT_EQ(gui->m_uOpened, 0u) << "the cursor was never opened";
}

TEST(CommonGuiManagerTest, TheInputModeChoosesTheCursor)
{
    ZrStartObjectModelForTests();
    for (const char* mode : {"JOYPAD", "KEYBOARD_MOUSE", "WHEEL"}) {
        ASSERT_TRUE(ZrSettings::SetStringValue("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_MASK, ZrConstString8(mode)));
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrCommonGuiManager> gui(new ZrCommonGuiManager());
        ASSERT_TRUE(level->AttachComponent(gui.Get()));
        ASSERT_NE(gui->GetCursor(), nullptr);
        EXPECT_EQ(gui->GetCursor()->IsJoypad(), std::strcmp(mode, "JOYPAD") == 0) << mode;
        EXPECT_NE(gui->GetPlayerIcons(), nullptr);
        level->DetachAllComponents(false);
        EXPECT_EQ(gui->GetCursor(), nullptr);
    }
    ZrSettings::SetStringValue("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_MASK, ZrConstString8("KEYBOARD_MOUSE"));
}

TEST_F(PlaygroundGuiManagerTest, WorldIconsFromTheDefinitionsDispatchTheirClicks)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    WriteFile(Work() / "Icons.xml", ICON_FILE);
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GAME_PLAYGROUND_WORLD_ICONS_DEFINITIONS_PATH", ZrSettings::RIGHTS_MASK,
                                             ZrConstString16(u"Icons.xml")));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_ICON_HINT", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Club")));
    ASSERT_TRUE(m_kGui->Initialize(m_kLevel.Get()));
    Posted posted;
    events->Subscribe(&g_kEventGameRightClickOnWorldIcon, ZrEventDelegate{&posted, &Posted::OnRight});
    events->Subscribe(&g_kEventGameWorldIconsRebuildCompleted, ZrEventDelegate{&posted, &Posted::OnRebuilt});
    events->Subscribe(&g_kEventGameRequestCollisionOnNavmesh, ZrEventDelegate{&posted, &Posted::OnCollision});
    events->ApplyPendingSubscriptions();

    // Before the first build a world-data event changes nothing.
    events->DispatchMessage(ZrEventMessage(&g_kEventGameEnvironmentObjectUpgraded, m_kGui.Get()));
    events->DispatchQueuedMessages();
    EXPECT_EQ(posted.m_uRebuilt, 0u);
    EXPECT_EQ(m_kGui->GetBuildingIcons()->GetEntryCount(), 0u);

    m_kGui->BuildWorldIcons();
    ZrGuiInterfaceBuildingIcons* icons = m_kGui->GetBuildingIcons();
    EXPECT_NE(m_kGui->GetWorldIcon(ZrWorldIconTypes::CLUBINFO_ID), ZrPlaygroundGuiManager::NO_ICON);
    EXPECT_EQ(m_kGui->GetWorldIcon(ZrWorldIconTypes::MARKET_ID), ZrPlaygroundGuiManager::NO_ICON) << "night only";
    EXPECT_EQ(icons->GetEntryCount(), 2u);

    // A right click on an id of no entry posts 53; on the club information its index.
    m_kGui->OnWorldIconRightClicked(m_kLevel.Get(), 999);
    m_kGui->OnWorldIconRightClicked(m_kLevel.Get(), m_kGui->GetWorldIcon(ZrWorldIconTypes::CLUBINFO_ID));
    events->DispatchQueuedMessages();
    EXPECT_EQ(posted.m_aRightClicks, (std::vector<u32>{53, ZrWorldIconTypes::CLUBINFO_ID}));

    // A press and click of the club information's button, as its movie sends them, opens the club information and
    // asks for normal time (the HUD's list).
    u32 factors = 0;
    m_kGui->GetHud()->m_TimeFactorRequested.Add(ZrDelegate(&factors, [](void* o, u32) { ++*static_cast<u32*>(o); }));
    auto* button =
        ZrRttiKindCast<ZrGuiButton>(icons->FindEntry(m_kGui->GetWorldIcon(ZrWorldIconTypes::CLUBINFO_ID))->m_pButton);
    ASSERT_NE(button, nullptr);
    ZrFlashValue first;
    first.SetNumber(0.0f);
    button->OnEvent(ZrGuiButton::EVENT_PRESS, &first, 1);
    EXPECT_EQ(m_kGui->m_uOpenClubInfoCalls, 0u) << "a press alone opens nothing";
    button->OnEvent(ZrGuiButton::EVENT_CLICK, &first, 1);
    EXPECT_EQ(m_kGui->m_uOpenClubInfoCalls, 1u);
    EXPECT_EQ(factors, 1u);

    // Erase-all without an exercise manager posts and plays nothing.
    m_kGui->OnWorldIconClicked(nullptr, m_kGui->GetWorldIcon(ZrWorldIconTypes::ERASEALLTRAININGEXERCISES_ID));
    events->DispatchQueuedMessages();
    EXPECT_EQ(posted.m_uCollisions, 0u);

    // After the build, every icon is removed and built again and the completion follows.
    const u32 removals = icons->GetRemovalCount();
    events->DispatchMessage(ZrEventMessage(&g_kEventGameEnvironmentObjectUpgraded, m_kGui.Get()));
    events->DispatchQueuedMessages();
    EXPECT_EQ(icons->GetRemovalCount(), removals + 2);
    EXPECT_EQ(icons->GetEntryCount(), 2u);
    EXPECT_EQ(posted.m_uRebuilt, 1u);

    for (ZrEventId* id : {&g_kEventGameRightClickOnWorldIcon, &g_kEventGameWorldIconsRebuildCompleted,
                          &g_kEventGameRequestCollisionOnNavmesh})
        events->Unsubscribe(id, ZrEventDelegate{&posted, id == &g_kEventGameRightClickOnWorldIcon ? &Posted::OnRight
                                                          : id == &g_kEventGameWorldIconsRebuildCompleted ? &Posted::OnRebuilt
                                                                                                         : &Posted::OnCollision});
    events->ApplyPendingSubscriptions();
}

TEST_F(PlaygroundGuiManagerTest, InitializeOpensTheTableAndPerClickScreensOpenWithTheCamera)
{
    ASSERT_TRUE(m_kGui->Initialize(m_kLevel.Get()));
    EXPECT_TRUE(m_kGui->AreInterfacesOpen());
    for (u32 which : {ZrPlaygroundGuiManager::INTERFACE_HUD, ZrPlaygroundGuiManager::INTERFACE_MAIN_MENU,
                      ZrPlaygroundGuiManager::INTERFACE_BUILDING_ICONS, ZrPlaygroundGuiManager::INTERFACE_TACTICAL_EDITOR,
                      ZrPlaygroundGuiManager::INTERFACE_TRAINING_TIPS})
        EXPECT_NE(m_kGui->GetInterface(which), nullptr) << which;
    EXPECT_FALSE(m_kGui->GetInGameMenu()->IsVisible());
    auto* market = dynamic_cast<ZrGuiInterfaceMarket*>(m_kGui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_MARKET));
    ASSERT_NE(market, nullptr) << "the creation table makes the market";
    m_kGui->OpenMarket();
    EXPECT_TRUE(market->IsVisible()) << "the market icon shows it";
    EXPECT_EQ(market->GetCameraController(), m_kGui->GetCameraController());
    m_kGui->OpenTrainingInterface(2);
    EXPECT_NE(dynamic_cast<ZrGuiInterfaceLocker*>(m_kGui->GetLastOpenedScreen()), nullptr) << "the locker room's own screen";
    m_kGui->OpenTrainingInterface(3);
    auto* pitch = dynamic_cast<ZrGuiInterfaceTraining*>(m_kGui->GetLastOpenedScreen());
    ASSERT_NE(pitch, nullptr);
    EXPECT_EQ(pitch->GetLocation(), 3u);
    m_kGui->OpenBuildingUpgrade(GOALS_UPGRADE_BRANCH);
    auto* upgrade = dynamic_cast<ZrGuiInterfaceBuildingUpgrade*>(m_kGui->GetLastOpenedScreen());
    ASSERT_NE(upgrade, nullptr) << "the upgrade offer opens the window for its branch";
    EXPECT_EQ(upgrade->GetUpgradeType(), u32(GOALS_UPGRADE_BRANCH));
}

// A career played where nobody looks makes none of the screens only a person opens (competitions, the tactical
// editor, the market, a player's statistics); asking for one then does nothing, and every other interface is made as
// before.
TEST_F(PlaygroundGuiManagerTest, ScreensNobodyCanOpenAreNotMadeAndAskingForThemDoesNothing)
{
    ZrPlaygroundGuiManager::SetMakesBuildingScreens(false);
    const bool opened = m_kGui->Initialize(m_kLevel.Get());
    ZrPlaygroundGuiManager::SetMakesBuildingScreens(true);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(m_kGui->AreInterfacesOpen());
    using M = ZrPlaygroundGuiManager;
    for (u32 which = 0; which < M::INTERFACE_COUNT; ++which) {
        const bool unmade = which == M::INTERFACE_COMPETITION || which == M::INTERFACE_MARKET ||
                            which == M::INTERFACE_PLAYER_STATS_3D || which == M::INTERFACE_TACTICAL_EDITOR;
        EXPECT_EQ(m_kGui->GetInterface(which) == nullptr, unmade) << which;
    }
    m_kGui->OpenMarket();
    m_kGui->OpenCompetition();
    m_kGui->ShowPlayerStats(nullptr, 0);
    m_kGui->OpenTacticalEditor();
    EXPECT_EQ(m_kGui->GetInterface(M::INTERFACE_MARKET), nullptr);
    EXPECT_EQ(m_kGui->GetTacticalEditor(), nullptr);
    EXPECT_TRUE(ZrPlaygroundGuiManager::MakesBuildingScreens());
}

namespace
{
// A legend that opens without its movie and shows at once.
class ShownLegend : public ZrGuiInterfaceLegend
{
public:
    explicit ShownLegend(ZrLevel* level) : ZrGuiInterfaceLegend(level) {}
    bool Initialise() override
    {
        ZrGuiInterface::SetVisible(true);
        return true;
    }
};
} // namespace

namespace
{
// Opens for real, except the interfaces of one class, and keeps the names it was given to open and to close.
class FailingPlaygroundGuiManager : public ZrPlaygroundGuiManager
{
public:
    const ZrRttiClass* m_pFailing = nullptr;
    std::vector<std::string> m_aOpened;
    std::vector<const ZrGuiInterface*> m_aClosed;

protected:
    bool OpenGuiInterface(ZrGuiInterface* gui) override
    {
        if (m_pFailing && gui && ZrRttiClass::IsKindOf(gui->GetRtti(), m_pFailing))
            return false;
        m_aOpened.push_back(gui ? gui->GetRtti()->GetName() : "");
        return ZrPlaygroundGuiManager::OpenGuiInterface(gui);
    }
    void CloseGuiInterface(ZrGuiInterface* gui) override
    {
        if (gui)
            m_aClosed.push_back(gui);
        ZrPlaygroundGuiManager::CloseGuiInterface(gui);
    }
};
} // namespace

TEST_F(PlaygroundGuiManagerTest, InitializeStopsAtTheFirstInterfaceThatFailsToOpen)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<FailingPlaygroundGuiManager> gui(new FailingPlaygroundGuiManager());
    ASSERT_TRUE(level->AttachComponent(gui.Get()));
    gui->m_aOpened.clear();
    gui->m_pFailing = ZrGuiInterfaceClubInfo::GetStaticRtti();
    EXPECT_FALSE(gui->Initialize(level.Get()));
    EXPECT_EQ(gui->m_aOpened, (std::vector<std::string>{"ZrGuiInterfaceGameHUD", "ZrGuiMainMenu",
                                                         "ZrGuiInterfaceBuildingIcons"}));
    for (u32 which = ZrPlaygroundGuiManager::INTERFACE_CLUB_INFO + 1; which < ZrPlaygroundGuiManager::INTERFACE_COUNT;
         ++which)
        EXPECT_EQ(gui->GetInterface(which), nullptr) << "nothing after the failed one is made: " << which;
    level->DetachAllComponents(false);
}

TEST_F(PlaygroundGuiManagerTest, DetachClosesTheSharedInterfacesThenTheGroundsOnesInTheirOrder)
{
    using P = ZrPlaygroundGuiManager;
    const struct
    {
        const char* m_pCase;
        const ZrRttiClass* m_pFailing; // null: every interface opens
    } cases[] = {{"all open", nullptr}, {"the club information fails", ZrGuiInterfaceClubInfo::GetStaticRtti()}};
    for (const auto& row : cases) {
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<FailingPlaygroundGuiManager> gui(new FailingPlaygroundGuiManager());
        ASSERT_TRUE(level->AttachComponent(gui.Get())) << row.m_pCase;
        gui->m_pFailing = row.m_pFailing;
        EXPECT_EQ(gui->Initialize(level.Get()), row.m_pFailing == nullptr) << row.m_pCase;
        // The common manager's three first, then the grounds' in the detach order; the training tips close before
        // the club information although they open last. What was never made is not closed.
        std::vector<const ZrGuiInterface*> expected = {gui->GetGameEvents(), gui->GetCursor(), gui->GetPlayerIcons()};
        for (u32 which : {P::INTERFACE_HUD, P::INTERFACE_MAIN_MENU, P::INTERFACE_BUILDING_ICONS,
                          P::INTERFACE_TRAINING_TIPS, P::INTERFACE_CLUB_INFO, P::INTERFACE_PLAYER_STATS_3D,
                          P::INTERFACE_COMPETITION, P::INTERFACE_TACTICAL_EDITOR, P::INTERFACE_MARKET})
            if (const ZrGuiInterface* held = gui->GetInterface(which))
                expected.push_back(held);
        EXPECT_EQ(expected.size(), row.m_pFailing ? 7u : 12u) << row.m_pCase;
        level->DetachAllComponents(false);
        EXPECT_EQ(gui->m_aClosed, expected) << row.m_pCase;
        for (u32 which = 0; which < P::INTERFACE_COUNT; ++which)
            EXPECT_EQ(gui->GetInterface(which), nullptr) << row.m_pCase << ": the reference is dropped: " << which;
        EXPECT_EQ(gui->GetCursor(), nullptr) << row.m_pCase;
        EXPECT_EQ(gui->GetGameEvents(), nullptr) << row.m_pCase;
        EXPECT_EQ(gui->GetPlayerIcons(), nullptr) << row.m_pCase;
    }
}

TEST_F(PlaygroundGuiManagerTest, WithAVisibleLegendTheClubInformationAndMarketDoNothing)
{
    const bool made = !ZrGuiManager::Get() && ZrGuiManager::Create();
    ZrRefPtr<ShownLegend> legend(new ShownLegend(m_kLevel.Get()));
    ZrGuiManager::Get()->OpenInterface(legend.Get());
    ZrGuiManager::Get()->Update(nullptr);
    ASSERT_EQ(ZrGuiManager::Get()->FindInterface(ZrGuiInterfaceLegend::GetStaticRtti()), legend.Get());
    ASSERT_TRUE(legend->IsVisible());
    m_kGui->OpenClubInfo(false);
    m_kGui->OpenMarket();
    EXPECT_EQ(m_kGui->m_uOpenClubInfoCalls, 0u);
    EXPECT_EQ(m_kGui->m_uOpenMarketCalls, 0u);
    // Hidden, it no longer holds them back.
    legend->ZrGuiInterface::SetVisible(false);
    m_kGui->OpenClubInfo(false);
    m_kGui->OpenMarket();
    EXPECT_EQ(m_kGui->m_uOpenClubInfoCalls, 1u);
    EXPECT_EQ(m_kGui->m_uOpenMarketCalls, 1u);
    ZrGuiManager::Get()->CloseInterface(legend.Get());
    ZrGuiManager::Get()->Update(nullptr);
    if (made)
        ZrGuiManager::Destroy();
}

TEST_F(PlaygroundGuiManagerTest, InitializeSubscribesTheClickAndHoverSetsAndDetachLeavesThem)
{
    const bool created = !ZrInputEventsManager::Instance();
    if (created) {
        ASSERT_TRUE(ZrInputEventsManager::Create());
    }
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    using I = ZrInputEventsManager;
    const I::EEventList lists[] = {I::ON_ENTITY_CLICKED, I::ON_HOVER_ENTER_ENTITY, I::ON_HOVER_LEAVE_ENTITY};
    u32 before[3];
    for (u32 i = 0; i < 3; ++i)
        before[i] = input->GetEventList(lists[i]).GetCount();
    ASSERT_TRUE(m_kGui->Initialize(m_kLevel.Get()));
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(input->GetEventList(lists[i]).GetCount(), before[i] + 1) << i;
    // A click with nobody highlighted and a hover of something that is no player do nothing.
    input->GetEventList(I::ON_ENTITY_CLICKED).Fire(1021, nullptr, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrEntity> thing(new ZrEntity());
    input->GetEventList(I::ON_HOVER_ENTER_ENTITY).Fire(1021, thing.Get(), ZrVec3(0.0f, 0.0f, 0.0f));
    m_kLevel->DetachAllComponents(false);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(input->GetEventList(lists[i]).GetCount(), before[i]) << i;
    if (created)
        ZrInputEventsManager::Destroy();
}

namespace
{
const char* const ACTIVITY_ICON_FILE = R"(<GameplaySpecs>
  <WorldIcon Id="CASINO_DEFAULT_ACTIVITY_ID" Type="ICON_ACTIVITY_TYPE_ACTIVITY" AssetId="ZR_GUI_MI_EMPTY" FixedSize="1.0">
    <Text Text="ZR_CASINO"/><PositionObject Name="CasinoAnchor"/><ActivePhases Phases="WorkPhase"/>
  </WorldIcon>
  <WorldIcon Id="CASINO_MEET_PLAYER_ACTIVITY_ID" Type="ICON_ACTIVITY_TYPE_ACTIVITY" AssetId="ZR_GUI_MI_EMPTY" FixedSize="1.0">
    <Text Text="ZR_CASINO_PLAYER"/><PositionObject Name="CasinoPlayerAnchor"/><ActivePhases Phases="WorkPhase"/>
  </WorldIcon>
</GameplaySpecs>)";
} // namespace

// A switch of a leisure building's activity that the building-activity manager refuses (here there is none) leaves
// every activity icon as it was, its frame and its disabled mark, and the HUD keeps the player statistics it shows.
TEST_F(PlaygroundGuiManagerTest, ARefusedActivitySwitchLeavesEveryIconState)
{
    WriteFile(Work() / "Icons.xml", ACTIVITY_ICON_FILE);
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GAME_PLAYGROUND_WORLD_ICONS_DEFINITIONS_PATH", ZrSettings::RIGHTS_MASK,
                                             ZrConstString16(u"Icons.xml")));
    ASSERT_TRUE(m_kGui->Initialize(m_kLevel.Get()));
    m_kGui->BuildWorldIcons();
    ZrGuiInterfaceBuildingIcons* icons = m_kGui->GetBuildingIcons();
    struct Seen
    {
        u32 m_uIcon;
        i32 m_iDisabled;
    };
    const auto state = [&](u32 id) {
        const ZrGuiInterfaceBuildingIcons::Entry* entry = icons->FindEntry(m_kGui->GetWorldIcon(id));
        auto* button = entry ? ZrRttiKindCast<ZrGuiIconButton>(entry->m_pButton) : nullptr;
        EXPECT_NE(button, nullptr) << id;
        Seen seen{0, -1};
        if (button) {
            seen.m_uIcon = button->GetIconIndex();
            button->GetFlashPropertyInt(seen.m_iDisabled, ZrGuiInterfaceBuildingIcons::PROPERTY_ACTIVITY_DISABLED);
        }
        return seen;
    };
    const u32 ids[] = {ZrWorldIconTypes::CASINO_DEFAULT_ACTIVITY_ID, ZrWorldIconTypes::CASINO_MEET_PLAYER_ACTIVITY_ID};
    // The meet-the-player icon stands disabled, as after an earlier switch to it.
    icons->SetActivityIconState(m_kGui->GetWorldIcon(ids[1]), false, false);
    std::vector<Seen> before;
    for (u32 id : ids)
        before.push_back(state(id));
    EXPECT_EQ(before[0].m_uIcon, u32(ZrGuiInterfaceBuildingIcons::ICON_ENABLED));
    EXPECT_EQ(before[1].m_uIcon, u32(ZrGuiInterfaceBuildingIcons::ICON_DISABLED));
    EXPECT_EQ(before[1].m_iDisabled, 1);
    m_kGui->GetHud()->ShowPlayerStats(7);

    for (u32 clicked : ids) {
        EXPECT_FALSE(m_kGui->SwitchBuildingActivity(clicked));
        m_kGui->OnWorldIconClicked(nullptr, m_kGui->GetWorldIcon(clicked));
        for (u32 i = 0; i < 2; ++i) {
            const Seen now = state(ids[i]);
            EXPECT_EQ(now.m_uIcon, before[i].m_uIcon) << clicked << " " << i;
            EXPECT_EQ(now.m_iDisabled, before[i].m_iDisabled) << clicked << " " << i;
        }
    }
    EXPECT_TRUE(m_kGui->GetHud()->IsStatsOpen());
}
