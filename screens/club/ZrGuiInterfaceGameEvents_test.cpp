// ZrGuiInterfaceGameEvents tests: the common GUI manager opens it with the player icons; queued pop-ups show one at
// a time once nothing blocks them, with their pages and buttons; headless (no movie) every entry waits.
#include "screens/club/ZrGuiInterfaceGameEvents.h"

#include "app/ZrCamera.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "club/upgrades/ZrPlaygroundUpgradeSequence.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiManager.h"
#include "media/video/ZrVideoManager.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrGuiMovie.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxRenderer.h"
#include "tests/ZrHudTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Draws its pop-ups: both movies load.
class DrawnGameEvents : public ZrGuiInterfaceGameEvents
{
public:
    bool Initialise() override
    {
        ZrGuiInterfaceGameEvents::Initialise();
        m_kWideMovie = new ZrGuiMovie();
        m_kSquaredMovie = new ZrGuiMovie();
        m_bLoaded = true;
        OnLevelLoaded();
        return true;
    }
};

// Shown as soon as it opens, without the legend's own showing.
class ShownLegend : public ZrGuiInterfaceLegend
{
public:
    ShownLegend() : ZrGuiInterfaceLegend(nullptr) {}
    bool Initialise() override
    {
        ZrGuiInterface::SetVisible(true);
        return true;
    }
};

struct Heard
{
    u32 m_uOpened = 0;
    u32 m_uClosed = 0;
    u32 m_uEmptied = 0;
    static void Opened(void* object) { ++static_cast<Heard*>(object)->m_uOpened; }
    static void Closed(void* object) { ++static_cast<Heard*>(object)->m_uClosed; }
    static void Emptied(void* object) { ++static_cast<Heard*>(object)->m_uEmptied; }
};

class GameEventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_bMadeGui = !ZrGuiManager::Get() && ZrGuiManager::Create();
        ASSERT_NE(ZrGuiManager::Get(), nullptr);
        m_kEvents = new DrawnGameEvents();
        m_kEvents->m_kPopupOpened.Add(ZrDelegate{&m_kHeard, &Heard::Opened});
        m_kEvents->m_kPopupClosed.Add(ZrDelegate{&m_kHeard, &Heard::Closed});
        m_kEvents->m_kQueueEmptied.Add(ZrDelegate{&m_kHeard, &Heard::Emptied});
        ZrGuiManager::Get()->OpenInterface(m_kEvents.Get());
        ZrGuiManager::Get()->Update(nullptr);
        m_kOneTip.m_kPageTexts = {ZrString8("TipPage")};
        m_kThreePages.m_kPageTexts = {ZrString8("One"), ZrString8("Two"), ZrString8("Three")};
    }
    void TearDown() override
    {
        ZrGuiManager::Get()->CloseInterface(m_kEvents.Get());
        if (m_bMadeGui)
            ZrGuiManager::Destroy();
    }

    bool m_bMadeGui = false;
    Heard m_kHeard;
    ZrRefPtr<DrawnGameEvents> m_kEvents;
    ZrGameEventInfo m_kOneTip;
    ZrGameEventInfo m_kThreePages;
};
} // namespace

TEST_F(GameEventsTest, TwoPopUpsShowOneAfterTheOtherAndTheQueueReportsWhenEmpty)
{
    EXPECT_EQ(m_kEvents->GetState(), ZrGuiInterfaceGameEvents::STATE_OPEN);
    EXPECT_FALSE(m_kEvents->IsVisible());
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, m_kOneTip);
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_GAME_EVENT, m_kThreePages);
    m_kEvents->Update();
    ASSERT_TRUE(m_kEvents->IsPopUpShown());
    EXPECT_TRUE(m_kEvents->IsBusy());
    EXPECT_EQ(m_kEvents->GetShownEvent()->m_kPageTexts, m_kOneTip.m_kPageTexts);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), m_kEvents.Get());
    EXPECT_EQ(m_kHeard.m_uOpened, 1u);

    // The second waits for the first to close.
    m_kEvents->Update();
    EXPECT_EQ(m_kEvents->GetShownEvent()->m_kPageTexts, m_kOneTip.m_kPageTexts);
    EXPECT_EQ(m_kEvents->GetQueueSize(), 1u);
    m_kEvents->Close();
    EXPECT_EQ(m_kHeard.m_uClosed, 1u);
    EXPECT_EQ(m_kHeard.m_uEmptied, 0u);
    EXPECT_FALSE(ZrGuiManager::Get()->HasModal());
    m_kEvents->Update();
    EXPECT_EQ(m_kEvents->GetShownEvent()->m_kPageTexts, m_kThreePages.m_kPageTexts);
    m_kEvents->Close();
    EXPECT_EQ(m_kHeard.m_uOpened, 2u);
    EXPECT_EQ(m_kHeard.m_uEmptied, 1u);
}

TEST_F(GameEventsTest, APopUpWaitsWhileAnotherModalInterfaceOrAVisibleLegendIsOpen)
{
    ZrRefPtr<ZrGuiInterface> modal(new ZrGuiInterface());
    // A legend that shows without pushing itself on the modal stack: only its visibility holds the pop-up back.
    ZrRefPtr<ShownLegend> legend(new ShownLegend());
    ZrGuiManager::Get()->OpenInterface(legend.Get());
    ZrGuiManager::Get()->Update(nullptr);
    ASSERT_EQ(ZrGuiManager::Get()->FindInterface(ZrGuiInterfaceLegend::GetStaticRtti()), legend.Get());
    legend->ZrGuiInterface::SetVisible(false);
    const struct
    {
        const char* m_pCause;
        std::function<void(bool)> m_fnHold;
        bool m_bModal;
    } rows[] = {
        {"a modal interface", [&](bool on) { ZrGuiManager::Get()->SetModal(modal.Get(), on); }, true},
        {"a visible legend", [&](bool on) { legend->ZrGuiInterface::SetVisible(on); }, false},
    };
    for (const auto& row : rows) {
        row.m_fnHold(true);
        ASSERT_EQ(ZrGuiManager::Get()->HasModal(), row.m_bModal) << row.m_pCause;
        m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, m_kOneTip);
        m_kEvents->Update();
        EXPECT_FALSE(m_kEvents->IsPopUpShown()) << row.m_pCause;
        m_kEvents->Update();
        EXPECT_FALSE(m_kEvents->IsPopUpShown()) << row.m_pCause << ", still";
        row.m_fnHold(false);
        m_kEvents->Update();
        EXPECT_TRUE(m_kEvents->IsPopUpShown()) << row.m_pCause;
        m_kEvents->Close();
    }
    ZrGuiManager::Get()->CloseInterface(legend.Get());
    ZrGuiManager::Get()->Update(nullptr);
}

TEST_F(GameEventsTest, PagesMoveWithinBothEndsAndCloseIsEnabledFromTheLastPage)
{
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, m_kOneTip);
    m_kEvents->Update();
    // One page: both arrows off, close on.
    EXPECT_FALSE(m_kEvents->IsBackEnabled());
    EXPECT_FALSE(m_kEvents->IsForwardEnabled());
    EXPECT_TRUE(m_kEvents->IsCancelEnabled());
    m_kEvents->Close();

    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_GAME_EVENT, m_kThreePages);
    m_kEvents->Update();
    EXPECT_FALSE(m_kEvents->IsBackEnabled());
    EXPECT_TRUE(m_kEvents->IsForwardEnabled());
    EXPECT_FALSE(m_kEvents->IsCancelEnabled());
    m_kEvents->PreviousPage();
    EXPECT_EQ(m_kEvents->GetPage(), 0u);
    m_kEvents->NextPage();
    m_kEvents->NextPage();
    m_kEvents->NextPage();
    EXPECT_EQ(m_kEvents->GetPage(), 2u);
    EXPECT_TRUE(m_kEvents->IsCancelEnabled());
    // Back from the last page keeps close enabled.
    m_kEvents->PreviousPage();
    EXPECT_EQ(m_kEvents->GetPage(), 1u);
    EXPECT_TRUE(m_kEvents->IsCancelEnabled());
    m_kEvents->Close();
}

TEST(GameEventsHeadless, TheCommonManagerOpensThePopUpsWhoseEntriesWaitWithoutMovies)
{
    ZrStartObjectModelForTests();
    const bool made = !ZrGuiManager::Get() && ZrGuiManager::Create();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCommonGuiManager> common(new ZrCommonGuiManager());
    ASSERT_TRUE(level->AttachComponent(common.Get()));
    ZrGuiInterfaceGameEvents* events = common->GetGameEvents();
    ASSERT_NE(events, nullptr);
    EXPECT_NE(common->GetPlayerIcons(), nullptr);
    EXPECT_EQ(events->GetState(), 0u);
    ZrGuiManager::Get()->Update(nullptr);
    EXPECT_TRUE(ZrGuiManager::Get()->IsOpen(events));
    EXPECT_EQ(events->GetState(), ZrGuiInterfaceGameEvents::STATE_OPEN);

    ZrGameEventInfo tip;
    tip.m_kPageTexts = {ZrString8("TipPage")};
    events->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, tip);
    events->OnLevelLoaded();
    ZrUpdateContext context;
    common->Update(context);
    EXPECT_FALSE(events->IsPopUpShown());
    EXPECT_EQ(events->GetQueueSize(), 1u);
    EXPECT_EQ(events->GetStatus(), ZrGuiInterface::COMPLETED);

    ZrRefPtr<ZrGuiInterfaceGameEvents> kept(events);
    ASSERT_TRUE(level->DetachComponent(common.Get()));
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(kept.Get()));
    EXPECT_EQ(common->GetGameEvents(), nullptr);
    level->DetachAll();
    if (made)
        ZrGuiManager::Destroy();
}

namespace
{
// The pop-ups of the club grounds: the level's camera, the HUD of its GUI manager, its tip manager and the input
// contexts the club world reads.
class GameEventsInLevelTest : public GameEventsTest
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        GameEventsTest::SetUp();
        // The input manager reads a window's devices.
        if (!ZrInputManager::Instance()) {
            m_kWindow = ZrWindowWin32::CreateMainWindow();
            ZrWindowSettings settings;
            settings.m_uWidth = 320;
            settings.m_uHeight = 200;
            ASSERT_TRUE(m_kWindow->Create(settings));
            m_kApplication.SetWindow(m_kWindow.Get());
            m_bMadeInput = ZrInputManager::Create();
        }
        ASSERT_NE(ZrInputManager::Instance(), nullptr);
        for (const char* name : CONTEXTS) {
            ZrInputChannel* channel = ZrInputManager::Instance()->FindChannelByName(ZrString8(name));
            if (!channel)
                channel = ZrInputManager::Instance()->AddChannel(ZrString8(name));
            ASSERT_NE(channel, nullptr);
            channel->SetEnabled(true);
        }
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kController = new ZrGuiCameraController();
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kController.Get()));
        m_kTips = new ZrTutorialTipManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kTips.Get()));
        m_kGui = new ZrPlaygroundGuiManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kGui.Get()));
        ASSERT_TRUE(m_kGui->Initialize(m_kLevel.Get()));
        m_kEvents->SetLevel(m_kLevel.Get());
    }
    void TearDown() override
    {
        m_kEvents->SetLevel(nullptr);
        m_kCamera->SetActiveController(nullptr);
        m_kCamera->DetachAllComponents(false);
        m_kLevel->DetachAllComponents(false);
        GameEventsTest::TearDown();
        if (m_bMadeInput)
            ZrInputManager::Destroy();
        m_kApplication.SetWindow(nullptr);
        m_kWindow = nullptr;
    }
    static bool ContextEnabled(const char* name)
    {
        const ZrInputChannel* channel = ZrInputManager::Instance()->FindChannelByName(ZrString8(name));
        return channel && channel->IsEnabled();
    }
    ZrGameEventInfo Tip(const char* place)
    {
        ZrTutorialTip tip;
        tip.m_strTopic = ZrString8("TipTitle");
        tip.m_kPageTexts = {ZrString8("TipPage")};
        tip.m_kInterfaceToOpenOnClose = ZrLabel8(place);
        return ZrGameEventInfo::FromTip(tip);
    }

    static constexpr const char* CONTEXTS[3] = {"DRAG_AND_DROP", "INTERFACE_OBJECT_CONTEXT", "CAMERA"};
    bool m_bMadeInput = false;
    ZrInputTestApplication m_kApplication;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGuiCameraController> m_kController;
    ZrRefPtr<ZrPlaygroundGuiManager> m_kGui;
    ZrRefPtr<ZrTutorialTipManager> m_kTips;
};
} // namespace

TEST_F(GameEventsInLevelTest, APopUpFreezesTheCameraTheWorldsInputAndThePlannerUntilItCloses)
{
    ZrGuiInterfaceGameHUD* hud = m_kGui->GetHud();
    ASSERT_NE(hud, nullptr);
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, Tip(""));
    m_kEvents->Update();
    ASSERT_TRUE(m_kEvents->IsPopUpShown());
    EXPECT_EQ(m_kCamera->GetActiveController(), nullptr);
    EXPECT_EQ(m_kEvents->GetSavedController(), m_kController.Get());
    for (const char* name : CONTEXTS)
        EXPECT_FALSE(ContextEnabled(name)) << name;
    EXPECT_FALSE(hud->AreMoviesShown());
    EXPECT_FALSE(hud->IsPlannerOpen());

    m_kEvents->Close();
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kController.Get());
    EXPECT_EQ(m_kEvents->GetSavedController(), nullptr);
    for (const char* name : CONTEXTS)
        EXPECT_TRUE(ContextEnabled(name)) << name;
    EXPECT_TRUE(hud->AreMoviesShown());
}

// The grounds' own pop-ups leave with their level: their interface keeps no level for its queued detach, which runs
// after the level has gone (it reached the level's camera through the stale level and crashed a career run).
TEST_F(GameEventsInLevelTest, TheGroundsPopUpsKeepNoLevelOnceTheirManagerLeavesIt)
{
    ZrRefPtr<ZrGuiInterfaceGameEvents> own(m_kGui->GetGameEvents());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetLevel(), m_kLevel.Get());
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kGui.Get()));
    EXPECT_EQ(own->GetLevel(), nullptr);
    EXPECT_EQ(own->GetSavedController(), nullptr);
    ZrGuiManager::Get()->UpdateStep(0.04f);
}

TEST_F(GameEventsInLevelTest, ClosingATipRunsItsClosingActionAndEveryCloseGivesTheCameraBack)
{
    const struct
    {
        const char* m_pPlace;
        u32 m_uTactical;
        u32 m_uTraining;
        u32 m_uLocation;
    } rows[] = {
        {"TacticalEditor", 1, 0, 0},
        {"LockerRoom", 0, 1, 2},
        {"SmallPitch", 0, 1, 7},
        {"", 0, 0, 0},
    };
    for (const auto& row : rows) {
        const u32 tactical = m_kGui->m_uOpenTacticalEditorCalls;
        const u32 training = m_kGui->m_uOpenTrainingLocationCalls;
        m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, Tip(row.m_pPlace));
        m_kEvents->Update();
        ASSERT_TRUE(m_kEvents->IsPopUpShown()) << row.m_pPlace;
        // Nothing runs before the close.
        EXPECT_EQ(m_kGui->m_uOpenTacticalEditorCalls, tactical) << row.m_pPlace;
        m_kEvents->Close();
        EXPECT_EQ(m_kGui->m_uOpenTacticalEditorCalls - tactical, row.m_uTactical) << row.m_pPlace;
        EXPECT_EQ(m_kGui->m_uOpenTrainingLocationCalls - training, row.m_uTraining) << row.m_pPlace;
        if (row.m_uTraining) {
            EXPECT_EQ(m_kGui->m_uLastTrainingLocation, row.m_uLocation) << row.m_pPlace;
        }
        EXPECT_EQ(m_kCamera->GetActiveController(), m_kController.Get()) << row.m_pPlace;
        // The screens the actions opened are modal: close them for the next row.
        while (ZrGuiInterface* top = ZrGuiManager::Get()->GetTopModal())
            ZrGuiManager::Get()->SetModal(top, false);
    }
}

TEST_F(GameEventsInLevelTest, PagesShowTheirPictureOrVideoAndAVideoThatCannotBeOpenedIsLogged)
{
    ZrGameEventInfo event;
    event.m_kPageTexts = {ZrString8("One"), ZrString8("Two"), ZrString8("Three")};
    event.m_kPagePictures = {ZrPath(u"Pictures\\First.dds")};
    event.m_kPageVideos = {ZrPath(), ZrPath(u"Videos\\Missing.ogv")};
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_GAME_EVENT, event);
    m_kEvents->Update();
    ASSERT_TRUE(m_kEvents->IsPopUpShown());
    EXPECT_EQ(m_kEvents->GetShownMovie() != nullptr, true);
    EXPECT_EQ(m_kEvents->GetShownPicture(), ZrPath(u"Pictures\\First.dds"));
    const bool madeVideos = !ZrVideoManager::Get() && ZrVideoManager::Create();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kEvents->NextPage();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Unable to load Videos\\Missing.ogv\n"), 1u);
    EXPECT_TRUE(m_kEvents->GetShownPicture().IsEmpty());
    EXPECT_EQ(m_kEvents->GetVideo(), nullptr);
    // A page beyond the picture and video lists reads empty entries.
    m_kEvents->NextPage();
    EXPECT_EQ(m_kEvents->GetPage(), 2u);
    EXPECT_TRUE(m_kEvents->GetShownPicture().IsEmpty());
    m_kEvents->Close();
    if (madeVideos)
        ZrVideoManager::Destroy();
}

TEST_F(GameEventsInLevelTest, ATipTheTipManagerOpensIsQueuedAsAWidePopUpOfTheLevel)
{
    ZrGuiInterfaceGameEvents* levelEvents = m_kGui->GetGameEvents();
    ASSERT_NE(levelEvents, nullptr);
    // Headless the HUD has no movies and its load stops before it connects.
    m_kGui->GetHud()->ConnectTips(true);
    ZrTutorialTip tip;
    tip.m_strTopic = ZrString8("TipTitle");
    tip.m_kPageTexts = {ZrString8("TipPage"), ZrString8("Second")};
    ASSERT_TRUE(m_kTips->ShowTip(tip, true));
    EXPECT_EQ(levelEvents->GetQueueSize(), 1u);
    // Once the HUD has unloaded, tips no longer reach the pop-ups.
    m_kGui->GetHud()->Detach();
    ASSERT_TRUE(m_kTips->ShowTip(tip, true));
    EXPECT_EQ(levelEvents->GetQueueSize(), 1u);
}

TEST_F(GameEventsInLevelTest, APopUpWaitsWhileAnUpgradeSequenceIsUnderWay)
{
    ZrRefPtr<ZrEnvironmentUpgradeManager> upgrades(new ZrEnvironmentUpgradeManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(upgrades.Get()));
    ASSERT_NE(upgrades->GetSequence(), nullptr);
    upgrades->GetSequence()->StartScan();
    ASSERT_TRUE(upgrades->IsUpgradeInProgress());
    m_kEvents->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, Tip(""));
    m_kEvents->Update();
    EXPECT_FALSE(m_kEvents->IsPopUpShown());
    ASSERT_TRUE(m_kLevel->DetachComponent(upgrades.Get()));
    m_kEvents->Update();
    EXPECT_TRUE(m_kEvents->IsPopUpShown());
    m_kEvents->Close();
}

namespace
{
// The bundled pop-up boxes, their movies read from the game data.
class BundledGameEvents : public ZrGuiInterfaceGameEvents
{
public:
    bool Initialise() override
    {
        const bool loaded = ZrGuiInterfaceGameEvents::Initialise();
        OnLevelLoaded();
        return loaded;
    }
    ZrGuiMovie* Movie(u32 kind) const { return kind == KIND_TUTORIAL_TIP ? m_kWideMovie.Get() : m_kSquaredMovie.Get(); }
};

class GameEventsLayoutsTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiLayoutFixture::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : ZR_TEST_POP_UP_BOX_FILES)
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
    }
    void TearDown() override
    {
        if (m_kEvents)
            ZrGuiManager::Get()->CloseInterface(m_kEvents.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kEvents = nullptr;
        ZrGuiManager::Destroy();
        ZrGuiLayoutFixture::TearDown();
    }
    ZrRefPtr<BundledGameEvents> m_kEvents;
};
} // namespace

// The boxes stand centred on the screen at the scale of their setting; a changed setting asks for a new layout.
TEST_F(GameEventsLayoutsTest, TheBoxesStandCentredAtTheScaleOfTheirSetting)
{
    using Events = ZrGuiInterfaceGameEvents;
    m_kEvents = new BundledGameEvents();
    ZrGuiManager::Get()->OpenInterface(m_kEvents.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_EQ(m_kEvents->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kEvents->SetScreen(1280, 720, 1280.0f / 720.0f);
    const struct
    {
        f32 m_fScale;
        i32 m_iX, m_iY, m_iWidth, m_iHeight;
    } rows[] = {{1.0f, 0, 0, 1280, 720}, {0.5f, 320, 180, 640, 360}, {1.0f, 0, 0, 1280, 720}};
    for (const auto& row : rows) {
        ASSERT_TRUE(ZrSettings::SetFloat("ZR_GUI_GAME_EVENTS_MOVIE_SCALE", ZrSettings::RIGHTS_MASK, row.m_fScale));
        EXPECT_EQ(m_kEvents->HasScaleOverride(), m_kEvents->GetScale() != row.m_fScale) << row.m_fScale;
        m_kEvents->ResetScale();
        EXPECT_FALSE(m_kEvents->HasScaleOverride()) << row.m_fScale;
        for (u32 kind : {u32(Events::KIND_TUTORIAL_TIP), u32(Events::KIND_GAME_EVENT)}) {
            ZrFlashMovie* movie = m_kEvents->Movie(kind)->GetFlashMovie();
            i32 x = 0, y = 0, w = 0, h = 0, bw = 0, bh = 0;
            f32 alpha = 0.0f;
            u32 flags = 0;
            movie->GetViewport(x, y, w, h, alpha, flags, bw, bh);
            EXPECT_EQ(x, row.m_iX) << row.m_fScale << " " << kind;
            EXPECT_EQ(y, row.m_iY) << row.m_fScale << " " << kind;
            EXPECT_EQ(w, row.m_iWidth) << row.m_fScale << " " << kind;
            EXPECT_EQ(h, row.m_iHeight) << row.m_fScale << " " << kind;
            EXPECT_EQ(bw, 1280) << kind;
            EXPECT_EQ(bh, 720) << kind;
        }
    }
}

// Each bundled box shows its window, alone and with its words, while its pop-up is shown, and hides it again when
// closed (a window hidden in the layout once left a modal pop-up nobody could see, the HUD gone and the camera frozen).
TEST_F(GameEventsLayoutsTest, EachBundledBoxShowsItsWindowWhileItsPopUpIsShown)
{
    m_kEvents = new BundledGameEvents();
    ZrGuiManager::Get()->OpenInterface(m_kEvents.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_EQ(m_kEvents->GetStatus(), ZrGuiInterface::COMPLETED);
    for (u32 kind : {u32(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP), u32(ZrGuiInterfaceGameEvents::KIND_GAME_EVENT)}) {
        ZrGuiMovie* movie = m_kEvents->Movie(kind);
        ASSERT_NE(movie, nullptr) << kind;
        EXPECT_FALSE(movie->GetFlashMovie()->IsVisible()) << kind;
        ZrGuiMovie* other = m_kEvents->Movie(kind == ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP
                                                 ? ZrGuiInterfaceGameEvents::KIND_GAME_EVENT
                                                 : ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP);
        // The tips file's own words, no localised text's key, show as written.
        ZrGameEventInfo event;
        event.m_strTitle = ZrString8("Morning training");
        event.m_kPageTexts = {ZrString8("Training starts on the main pitch.")};
        m_kEvents->Queue(kind, event);
        m_kEvents->Update();
        ASSERT_TRUE(m_kEvents->IsPopUpShown()) << kind;
        ZrGuiManager::Get()->UpdateStep(0.04f);
        EXPECT_TRUE(movie->GetFlashMovie()->IsVisible()) << kind;
        EXPECT_FALSE(other->GetFlashMovie()->IsVisible()) << "only the event's own box shows " << kind;
        EXPECT_TRUE(Node(movie, "MainWindow").m_bVisible) << kind;
        EXPECT_EQ(Node(movie, "MainWindow.HeaderTitle").m_strShownText, "Morning training") << kind;
        EXPECT_EQ(Node(movie, "MainWindow.CaptionText").m_strShownText, "Training starts on the main pitch.") << kind;
        m_kEvents->Close();
        ZrGuiManager::Get()->UpdateStep(0.04f);
        EXPECT_FALSE(movie->GetFlashMovie()->IsVisible()) << kind;
    }
}

// A caption longer than its box's width goes on in lines inside the box, every word kept (it ran on past the box's
// edge in one line).
TEST_F(GameEventsLayoutsTest, ALongCaptionWrapsIntoLinesInsideItsBox)
{
    m_kEvents = new BundledGameEvents();
    ZrGuiManager::Get()->OpenInterface(m_kEvents.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_EQ(m_kEvents->GetStatus(), ZrGuiInterface::COMPLETED);
    const std::string caption = "The morning session starts on the main pitch at nine: the goalkeepers work on their "
                                "handling, the defenders on their heading and the forwards on their finishing.";
    for (u32 kind : {u32(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP), u32(ZrGuiInterfaceGameEvents::KIND_GAME_EVENT)}) {
        ZrGuiMovie* movie = m_kEvents->Movie(kind);
        ASSERT_NE(movie, nullptr) << kind;
        ZrGameEventInfo event;
        event.m_strTitle = ZrString8("Morning training");
        event.m_kPageTexts = {ZrString8(caption.c_str())};
        m_kEvents->Queue(kind, event);
        m_kEvents->Update();
        ASSERT_TRUE(m_kEvents->IsPopUpShown()) << kind;
        ZrGuiManager::Get()->UpdateStep(0.04f);
        const ZrFxNodeInfo box = Node(movie, "MainWindow.CaptionText");
        EXPECT_EQ(box.m_strShownText, caption) << kind;
        ZrFxMovieView* view = View(movie);
        const i32 node = view->FindPath("MainWindow.CaptionText");
        ASSERT_GE(node, 0);
        view->Display();
        // The caption's lines: the text runs that are pieces of it, top to bottom.
        std::vector<const ZrFxDrawItem*> lines;
        for (const ZrFxDrawItem& item : view->GetLastDrawList().m_aItems)
            if (item.m_eKind == ZrFxDrawItem::KIND_TEXT && item.GetText().size() > 8 &&
                caption.find(item.GetText()) != std::string::npos)
                lines.push_back(&item);
        ASSERT_GE(lines.size(), 2u) << "one line only " << kind;
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(view->MeasureNodeText(static_cast<u32>(node), lines[i]->GetText()), box.m_fWidth + 0.5f)
                << "line " << i << " \"" << lines[i]->GetText() << "\" of " << kind;
            EXPECT_FLOAT_EQ(lines[i]->m_fX, lines[0]->m_fX) << "lines start at the box's left " << kind;
            if (i > 0) {
                EXPECT_GT(lines[i]->m_fY, lines[i - 1]->m_fY) << kind;
            }
            joined += (i ? " " : "") + lines[i]->GetText();
        }
        EXPECT_EQ(joined, caption) << kind;
        m_kEvents->Close();
        ZrGuiManager::Get()->UpdateStep(0.04f);
    }
}
