// ZrGuiManager tests: the open queue and completion, depths per kind, the modal stack's display modes, the refused
// removal, the limit of modal 3D interfaces, pause and forced pause, double close; and the interfaces' depths,
// display modes, placement arithmetic and re-layout on a changed screen.
#include "gui/ZrGuiManager.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrThread.h"
#include "app/ZrInputEventsManager.h"
#include "gui/ZrFlash3DInputRouter.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiCursorInterface.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A 2D interface with a given number of (Flash-less) movies that records what the manager asked of it.
class Recording2d : public ZrGui2dInterface
{
public:
    explicit Recording2d(u32 movies = 0)
    {
        for (u32 i = 0; i < movies; ++i)
            AddMovie(new ZrGuiMovie());
    }
    bool Initialise() override
    {
        ++m_uInitialised;
        return true;
    }
    void Detach() override { ++m_uDetached; }
    void OnClose() override { ++m_uClosed; }
    void Update() override
    {
        ZrGui2dInterface::Update();
        ++m_uUpdates;
    }
    void SetDisplayMode(i32 mode) override
    {
        m_aModes.push_back(mode);
        ZrGui2dInterface::SetDisplayMode(mode);
    }
    void ResetScale() override
    {
        ++m_uResets;
        ZrGui2dInterface::ResetScale();
    }

    u32 m_uInitialised = 0, m_uDetached = 0, m_uClosed = 0, m_uUpdates = 0, m_uResets = 0;
    std::vector<i32> m_aModes;
};

class Modal3d : public ZrGui3dInterface
{
public:
    bool IsModal() const override { return true; }
    void Detach() override { ++m_uDetached; }
    u32 m_uDetached = 0;
};

// An interface whose load job waits at a gate and records on which thread each part of its load ran, in order.
class GatedLoad : public ZrGui3dInterface
{
public:
    ~GatedLoad() override { WaitLoadJob(); }
    bool Initialise() override
    {
        SetStatus(ASYNCHRONOUS_LOADING);
        StartLoadJob(&m_kJob);
        return true;
    }
    void Job()
    {
        m_uJobThread = ZrThread::GetCurrentThreadIndex();
        while (!m_bGate.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_aOrder.push_back('J');
        SetStatus(LOADED);
    }
    void OnLoadJobEnded() override
    {
        m_uEndedThread = ZrThread::GetCurrentThreadIndex();
        m_aOrder.push_back('E');
    }
    void MarkCompleted() override
    {
        m_aOrder.push_back('C');
        ZrGui3dInterface::MarkCompleted();
    }

    void Detach() override
    {
        ++m_uDetached;
        ZrGui3dInterface::Detach();
    }

    ZrTaskMemberJob<GatedLoad> m_kJob{this, &GatedLoad::Job};
    u32 m_uDetached = 0;
    std::atomic<bool> m_bGate{false};
    std::atomic<u32> m_uJobThread{0};
    u32 m_uEndedThread = 0;
    std::vector<char> m_aOrder; // written by the job before LOADED, read after
};

class GuiManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_pGui = ZrGuiManager::Get();
    }
    void TearDown() override { ZrGuiManager::Destroy(); }
    void Step() { m_pGui->UpdateStep(0.04f); }

    ZrGuiManager* m_pGui = nullptr;
};
} // namespace

TEST_F(GuiManagerTest, AnOpenedInterfaceWaitsForTheNextUpdateAndCompletes)
{
    ZrRefPtr<Recording2d> gui(new Recording2d(1));
    EXPECT_TRUE(m_pGui->OpenInterface(gui.Get()));
    EXPECT_FALSE(m_pGui->IsOpenQueueEmpty());
    EXPECT_EQ(gui->m_uInitialised, 0u);
    EXPECT_EQ(gui->GetStatus(), ZrGuiInterface::UNINITIALISED);
    Step();
    EXPECT_EQ(gui->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_EQ(gui->GetDepth(), 3000);
    EXPECT_EQ(gui->GetInputPriority(), 3000u);
    EXPECT_EQ(gui->GetInputRouter(), m_pGui->GetOverlayInputRouter());
    EXPECT_TRUE(m_pGui->IsOpen(gui.Get()));
    // The queue empties at the start of a pass that finds every entry completed.
    EXPECT_FALSE(m_pGui->IsOpenQueueEmpty());
    Step();
    EXPECT_TRUE(m_pGui->IsOpenQueueEmpty());
    EXPECT_EQ(gui->m_uInitialised, 1u);
    EXPECT_EQ(gui->m_uUpdates, 2u);
    EXPECT_FLOAT_EQ(m_pGui->GetGuiTime(), 0.08f);
}

TEST_F(GuiManagerTest, WhilePausedQueuedInterfacesStayUninitialised)
{
    ZrRefPtr<Recording2d> active(new Recording2d());
    m_pGui->OpenInterface(active.Get());
    Step();
    m_pGui->PauseInterfaces(true, false);
    EXPECT_TRUE(active->IsPaused());
    ZrRefPtr<Recording2d> queued(new Recording2d());
    m_pGui->OpenInterface(queued.Get());
    Step();
    EXPECT_EQ(queued->GetStatus(), ZrGuiInterface::UNINITIALISED);
    EXPECT_EQ(active->m_uUpdates, 2u) << "active interfaces keep their update";
    m_pGui->PauseInterfaces(false, false);
    EXPECT_FALSE(active->IsPaused());
    Step();
    EXPECT_EQ(queued->GetStatus(), ZrGuiInterface::COMPLETED);
}

TEST_F(GuiManagerTest, TwoDInterfacesOfThreeAndOneMoviesGetConsecutiveDepths)
{
    ZrRefPtr<Recording2d> three(new Recording2d(3)), one(new Recording2d(1));
    ZrRefPtr<ZrGuiCursorInterface> cursor(new ZrGuiCursorInterface());
    m_pGui->OpenInterface(three.Get());
    m_pGui->OpenInterface(one.Get());
    m_pGui->OpenInterface(cursor.Get());
    Step();
    EXPECT_EQ(three->GetDepth(), 3000);
    EXPECT_EQ(one->GetDepth(), 3003);
    EXPECT_EQ(m_pGui->GetNextDepth(3), 3004u);
    EXPECT_EQ(cursor->GetDepth(), 4000);
    EXPECT_EQ(cursor->GetCursorRouter(), m_pGui->GetOverlayInputRouter());
    // The most recently completed interface is the front of the active list.
    EXPECT_EQ(m_pGui->FindInterface(ZrGui2dInterface::GetStaticRtti()), cursor.Get());
}

TEST_F(GuiManagerTest, ModalStackGivesDisplayModesAndRestoresThem)
{
    ZrRefPtr<Recording2d> a(new Recording2d()), b(new Recording2d()), c(new Recording2d()), plain(new Recording2d());
    for (Recording2d* gui : {plain.Get(), a.Get(), b.Get(), c.Get()})
        m_pGui->OpenInterface(gui);
    Step();
    m_pGui->SetModal(a.Get(), true);
    EXPECT_TRUE(plain->IsPaused());
    EXPECT_FALSE(a->IsPaused());
    m_pGui->SetModal(b.Get(), true);
    EXPECT_EQ(a->m_aModes, std::vector<i32>{1});
    m_pGui->SetModal(c.Get(), true);
    EXPECT_EQ(b->m_aModes, std::vector<i32>{1});
    EXPECT_EQ(a->m_aModes, (std::vector<i32>{1, 2}));
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(m_pGui->GetTopModal(), c.Get());

    // Removing B under C changes nothing.
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "that wasn't in modal state");
    m_pGui->SetModal(b.Get(), false);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "that wasn't in modal state"), before + 1);
    EXPECT_EQ(m_pGui->GetTopModal(), c.Get());

    m_pGui->SetModal(c.Get(), false);
    EXPECT_EQ(b->m_aModes, (std::vector<i32>{1, 0}));
    EXPECT_FALSE(b->IsPaused());
    EXPECT_EQ(a->m_aModes, (std::vector<i32>{1, 2, 1}));
    EXPECT_TRUE(a->IsVisible());
    m_pGui->SetModal(b.Get(), false);
    m_pGui->SetModal(a.Get(), false);
    EXPECT_FALSE(m_pGui->HasModal());
    EXPECT_FALSE(plain->IsPaused()) << "the last removal sets every other interface running";
    EXPECT_TRUE(a->IsPaused()) << "and pauses the removed one";
}

TEST_F(GuiManagerTest, TheSixthModal3dInterfaceClosesTheOldestInTheSameUpdate)
{
    std::vector<ZrRefPtr<Modal3d>> guis;
    for (u32 i = 0; i < 6; ++i) {
        guis.emplace_back(new Modal3d());
        m_pGui->OpenInterface(guis.back().Get());
        if (i < 5)
            Step();
    }
    for (u32 i = 0; i < 5; ++i)
        EXPECT_TRUE(m_pGui->IsOpen(guis[i].Get())) << i;
    Step();
    EXPECT_FALSE(m_pGui->IsOpen(guis[0].Get())) << "the oldest closed in the update that opened the sixth";
    EXPECT_TRUE(m_pGui->IsOpen(guis[5].Get()));
    Step();
    EXPECT_EQ(guis[0]->m_uDetached, 1u);
    for (u32 i = 1; i < 6; ++i)
        EXPECT_TRUE(m_pGui->IsOpen(guis[i].Get())) << i;
}

TEST_F(GuiManagerTest, AForcedPauseRefillsTheSavedFlagsFromTheCurrentOnes)
{
    ZrRefPtr<Recording2d> running(new Recording2d()), paused(new Recording2d());
    m_pGui->OpenInterface(running.Get());
    m_pGui->OpenInterface(paused.Get());
    Step();
    paused->SetPaused(true);
    m_pGui->PauseInterfaces(true, false);
    // Forced while paused: the saved flags now are all "paused", and the paused flag is kept.
    m_pGui->PauseInterfaces(true, true);
    EXPECT_TRUE(m_pGui->IsPaused());
    m_pGui->PauseInterfaces(false, false);
    EXPECT_TRUE(running->IsPaused());
    EXPECT_TRUE(paused->IsPaused());
    EXPECT_FALSE(m_pGui->IsPaused());
}

TEST_F(GuiManagerTest, ClosingTwiceQueuesOnceAndClosesTwice)
{
    ZrRefPtr<Recording2d> gui(new Recording2d());
    m_pGui->OpenInterface(gui.Get());
    Step();
    m_pGui->CloseInterface(gui.Get());
    m_pGui->CloseInterface(gui.Get());
    EXPECT_EQ(gui->m_uClosed, 2u);
    EXPECT_EQ(gui->m_uDetached, 0u) << "detached in the next update";
    Step();
    EXPECT_EQ(gui->m_uDetached, 1u);
    EXPECT_FALSE(m_pGui->IsOpen(gui.Get()));
}

TEST_F(GuiManagerTest, AnInterfaceClosedBeforeItOpenedNeverOpensNorStaysSetUp)
{
    // Closed while waiting in the open queue, then the next step or closing everything: an interface that never opened
    // must not open afterwards, where nothing would ever take it apart again.
    for (const bool closeAll : {false, true}) {
        SCOPED_TRACE(closeAll ? "close all" : "step");
        ZrRefPtr<Recording2d> early(new Recording2d()), kept(new Recording2d());
        m_pGui->OpenInterface(early.Get());
        m_pGui->OpenInterface(kept.Get());
        m_pGui->CloseInterface(early.Get());
        if (closeAll)
            m_pGui->CloseAllInterfaces();
        else
            Step();
        EXPECT_EQ(early->m_uInitialised, 0u);
        EXPECT_EQ(early->m_uDetached, 0u);
        EXPECT_FALSE(m_pGui->IsOpen(early.Get()));
        // The other one opens with the step, and closing everything leaves it detached rather than opened.
        EXPECT_EQ(m_pGui->IsOpen(kept.Get()), !closeAll);
        EXPECT_EQ(kept->m_uInitialised, closeAll ? 0u : 1u);
        m_pGui->CloseAllInterfaces();
        EXPECT_EQ(kept->m_uDetached, closeAll ? 0u : 1u);
        EXPECT_TRUE(m_pGui->IsOpenQueueEmpty());
        Step();
        EXPECT_EQ(early->m_uInitialised, 0u);
        EXPECT_FALSE(m_pGui->IsOpen(kept.Get()));
    }
}

TEST_F(GuiManagerTest, AnInterfaceClosedWhileItsLoadRunsIsTakenApartOnceAndNeverOpens)
{
    ASSERT_NE(ZrTaskScheduler::Get(), nullptr);
    ZrGuiInterface::SetLoadJobsOnWorkers(true);
    ZrRefPtr<GatedLoad> gui(new GatedLoad());
    m_pGui->OpenInterface(gui.Get());
    Step();
    ASSERT_TRUE(gui->HasLoadJob());
    m_pGui->CloseInterface(gui.Get());
    gui->m_bGate.store(true);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(gui->HasLoadJob());
    EXPECT_EQ(gui->m_uDetached, 1u);
    EXPECT_FALSE(m_pGui->IsOpen(gui.Get()));
    EXPECT_TRUE(m_pGui->IsOpenQueueEmpty());
    ZrGuiInterface::SetLoadJobsOnWorkers(false);
}

TEST_F(GuiManagerTest, AClosedModalLeavesTheStack)
{
    ZrRefPtr<Recording2d> a(new Recording2d()), b(new Recording2d());
    m_pGui->OpenInterface(a.Get());
    m_pGui->OpenInterface(b.Get());
    Step();
    m_pGui->SetModal(a.Get(), true);
    m_pGui->SetModal(b.Get(), true);
    // A, under B, closes: the stack keeps no pointer to it once it is detached.
    m_pGui->CloseInterface(a.Get());
    m_pGui->CloseInterface(b.Get());
    Step();
    EXPECT_FALSE(m_pGui->HasModal());
}

//-----------------------------------------------------------------------------
// Interfaces
//-----------------------------------------------------------------------------
TEST(GuiInterfaceTest, TwoDDepthsAndDisplayModes)
{
    ZrRefPtr<Recording2d> two(new Recording2d(2)), none(new Recording2d());
    EXPECT_EQ(two->SetDepth(3000), 3002);
    EXPECT_EQ(none->SetDepth(3000), 3001);
    const struct
    {
        i32 m_iMode;
        bool m_bPaused, m_bVisible;
    } rows[] = {{1, true, true}, {0, false, true}, {2, true, false}, {7, true, false}};
    for (const auto& row : rows) {
        two->SetDisplayMode(row.m_iMode);
        EXPECT_EQ(two->IsPaused(), row.m_bPaused) << row.m_iMode;
        EXPECT_EQ(two->IsVisible(), row.m_bVisible) << row.m_iMode;
    }
}

TEST(GuiInterfaceTest, AlignedAndPlacedViewports)
{
    ZrRefPtr<Recording2d> gui(new Recording2d());
    gui->SetScreen(1920, 1080, 1920.0f / 1080.0f);
    gui->SetLayoutHeight(576.0f);
    const u8 flags = ZrGui2dInterface::ALIGN_BOTTOM | ZrGui2dInterface::ALIGN_CENTRE;
    const struct
    {
        f32 m_fScale;
        u8 m_uFlags;
        ZrGuiViewportRect m_kWanted;
    } rows[] = {
        {1.0f, flags, {0, 0, 1920, 1080}},
        {0.5f, flags, {480, 540, 960, 540}},
        {0.5f, 0, {0, 0, 960, 540}},
        {0.5f, ZrGui2dInterface::ALIGN_MIDDLE | ZrGui2dInterface::ALIGN_RIGHT, {960, 270, 960, 540}},
    };
    for (const auto& row : rows) {
        const ZrGuiViewportRect rect = gui->ComputeViewportAligned(1024.0f, 576.0f, row.m_uFlags, row.m_fScale, 0, 0);
        EXPECT_EQ(rect.m_iLeft, row.m_kWanted.m_iLeft) << row.m_fScale;
        EXPECT_EQ(rect.m_iTop, row.m_kWanted.m_iTop) << row.m_fScale;
        EXPECT_EQ(rect.m_iWidth, row.m_kWanted.m_iWidth) << row.m_fScale;
        EXPECT_EQ(rect.m_iHeight, row.m_kWanted.m_iHeight) << row.m_fScale;
    }
    // Offsets are fractions of the screen height.
    const ZrGuiViewportRect shifted = gui->ComputeViewportAligned(1024.0f, 576.0f, 0, 0.5f, 0.1f, 0.25f);
    EXPECT_EQ(shifted.m_iLeft, 108);
    EXPECT_EQ(shifted.m_iTop, 270);
    const ZrGuiViewportRect at = gui->ComputeViewportAt(1024.0f, 576.0f, 10, 20, 1.0f);
    EXPECT_EQ(at.m_iLeft, 10);
    EXPECT_EQ(at.m_iWidth, 1920);
    EXPECT_EQ(at.m_iHeight, 1080);
}

TEST(GuiInterfaceTest, TheFirstUpdateLaysOutAndAnUnchangedOneNeverAgain)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<Recording2d> gui(new Recording2d());
    gui->Update();
    EXPECT_EQ(gui->m_uResets, 1u) << "the layout height starts at 0";
    gui->Update();
    EXPECT_EQ(gui->m_uResets, 1u);
    // A layout height other than the virtual one asks for the layout again, once.
    gui->SetLayoutHeight(500.0f);
    gui->Update();
    EXPECT_EQ(gui->m_uResets, 2u);
    gui->Update();
    EXPECT_EQ(gui->m_uResets, 2u);
}

namespace
{
struct Releases
{
    u32 m_uCount = 0;
    static void OnReleased(void* user, ZrObject*, const ZrVec3&, bool) { ++static_cast<Releases*>(user)->m_uCount; }
};
} // namespace

TEST_F(GuiManagerTest, TheFirstModalFlushesThePointerAndTakesTheJoypadClicksOfThe3dRouter)
{
    ZrFlash3DInputRouter* router = m_pGui->Get3DInputRouter();
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->GetPickGroup(), ZrLabel8(""));
    EXPECT_FALSE(router->ProcessInput(nullptr)) << "no camera, no target";
    ASSERT_TRUE(ZrInputEventsManager::Create());
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    Releases releases;
    input->GetEventList(ZrInputEventsManager::ON_LEFT_RELEASED).Subscribe(0xFFFFFFFFu, &Releases::OnReleased, &releases);
    ZrInputEventsManager::Input press;
    press.m_bLeftPressed = press.m_bLeftDown = true;
    input->Step(press);
    EXPECT_TRUE(input->IsPressInProgress());

    ZrRefPtr<Recording2d> a(new Recording2d()), b(new Recording2d());
    m_pGui->OpenInterface(a.Get());
    m_pGui->OpenInterface(b.Get());
    Step();
    const bool before = router->GetJoypadClicks();
    EXPECT_TRUE(before);
    m_pGui->SetModal(a.Get(), true);
    EXPECT_FALSE(input->IsPressInProgress()) << "the press ends before the modal takes the input";
    EXPECT_EQ(releases.m_uCount, 1u);
    EXPECT_FALSE(router->GetJoypadClicks());
    m_pGui->SetModal(b.Get(), true);
    m_pGui->SetModal(b.Get(), false);
    EXPECT_FALSE(router->GetJoypadClicks()) << "only the last removal gives the flag back";
    m_pGui->SetModal(a.Get(), false);
    EXPECT_TRUE(router->GetJoypadClicks());
    // Closing everything leaves nothing pending.
    input->Step(press);
    m_pGui->CloseAllInterfaces();
    EXPECT_FALSE(input->IsPressInProgress());
    EXPECT_EQ(input->GetHoveredObject(), nullptr);
    input->GetEventList(ZrInputEventsManager::ON_LEFT_RELEASED).Unsubscribe(&Releases::OnReleased, &releases);
    ZrInputEventsManager::Destroy();
}

TEST_F(GuiManagerTest, ScriptsSeeTheManagersMethods)
{
    const ZrRttiGenericClass* type = ZrGuiManager::GetStaticRtti();
    EXPECT_EQ(type->GetTypeId(), 0x06004A00u);
    for (const char* method : {"GetTopModal", "CloseInterface", "GetInterfaceByRtti"})
        EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, method), 0) << method;
    EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uStaticFunctionCount, type->m_pStaticFunctions, "Instance"), 0);
    EXPECT_EQ(ZrGuiManager::Instance(), m_pGui);
    ZrRefPtr<Recording2d> gui(new Recording2d());
    m_pGui->OpenInterface(gui.Get());
    Step();
    EXPECT_EQ(m_pGui->GetInterfaceByRtti(ZrGui2dInterface::GetStaticRtti()), gui.Get());
    EXPECT_EQ(m_pGui->GetInterfaceByRtti(ZrGui3dInterface::GetStaticRtti()), nullptr);
}

// In the workers' mode a load job runs on a worker while the manager's updates go on, then its main-thread part and
// the completion follow in one update; outside it (the default) the whole load runs inside Initialise.
TEST_F(GuiManagerTest, ALoadJobRunsOnAWorkerInTheGamesModeAndInsideInitialiseOtherwise)
{
    ASSERT_NE(ZrTaskScheduler::Get(), nullptr);
    const u32 mainThread = ZrThread::GetCurrentThreadIndex();
    for (const bool workers : {true, false}) {
        SCOPED_TRACE(workers ? "workers" : "inline");
        ZrGuiInterface::SetLoadJobsOnWorkers(workers);
        ZrRefPtr<GatedLoad> gui(new GatedLoad());
        gui->m_bGate.store(!workers);
        m_pGui->OpenInterface(gui.Get());
        Step();
        if (workers) {
            for (int i = 0; i < 5; ++i)
                Step();
            EXPECT_EQ(gui->GetStatus(), ZrGuiInterface::ASYNCHRONOUS_LOADING);
            EXPECT_TRUE(gui->HasLoadJob());
            EXPECT_FALSE(m_pGui->IsOpen(gui.Get()));
            gui->m_bGate.store(true);
            for (int i = 0; i < 2000 && !m_pGui->IsOpen(gui.Get()); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Step();
            }
            EXPECT_NE(gui->m_uJobThread.load(), mainThread);
        } else {
            EXPECT_EQ(gui->m_uJobThread.load(), mainThread);
        }
        EXPECT_TRUE(m_pGui->IsOpen(gui.Get()));
        EXPECT_FALSE(gui->HasLoadJob());
        EXPECT_EQ(gui->m_uEndedThread, mainThread);
        EXPECT_EQ(std::string(gui->m_aOrder.begin(), gui->m_aOrder.end()), "JEC");
        m_pGui->CloseInterface(gui.Get());
        Step();
    }
    ZrGuiInterface::SetLoadJobsOnWorkers(false);
}
