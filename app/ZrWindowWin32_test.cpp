// ZrWindowWin32 tests under SDL's dummy driver: placement against the desktop, the close button's quit event, the
// loop that ends only on Quit, size events the application ignores, a hidden window's state, and pasting.
#include "app/ZrApplication.h"

#include "rtti/ZrEventsManager.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Counts frames and resizes; quits after a given frame when asked to.
class ZrTestWindowApplication : public ZrApplication
{
public:
    bool Initialize() override { return true; }
    void RunFrame() override
    {
        ++m_uFrames;
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
        if (m_uFrames == m_uQuitAtFrame)
            Quit();
        // A safety net: a loop that never ends fails the test instead of hanging it.
        if (m_uFrames > 10000)
            Quit();
    }
    void OnResize(u32 width, u32 height) override { m_vResizes.push_back({width, height}); }
    void Quit() override
    {
        ++m_uQuitCalls;
        ZrApplication::Quit();
    }
    void SetWindow(ZrWindowWin32* window) { m_kWindow = window; }

    u32 m_uFrames = 0;
    u32 m_uQuitAtFrame = 0;
    u32 m_uQuitCalls = 0;
    std::vector<std::pair<u32, u32>> m_vResizes;
};

class ZrWindowWin32Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        ASSERT_TRUE(ZrPlatformVideoStart());
        ASSERT_TRUE(ZrPlatformVideoIsHeadless());
        ASSERT_TRUE(ZrPlatformGetDesktopMode(&m_kDesktop));
        ZrPlatformFlushEvents();
    }
    void TearDown() override
    {
        ZrPlatformFlushEvents();
        ZrPlatformVideoStop();
    }

    ZrRefPtr<ZrWindowWin32> MakeWindow(u32 width, u32 height)
    {
        ZrRefPtr<ZrWindowWin32> window(ZrWindowWin32::CreateMainWindow());
        ZrWindowSettings settings;
        settings.m_uWidth = width;
        settings.m_uHeight = height;
        settings.m_strTitle = ZrString16(u"Test");
        EXPECT_TRUE(window->Create(settings));
        return window;
    }

    ZrPlatformDisplayMode m_kDesktop{};
};
} // namespace

TEST_F(ZrWindowWin32Test, PlacementAgainstTheDesktop)
{
    struct Row
    {
        u32 m_uWidth, m_uHeight;        // requested; DESKTOP_SIZE for the desktop's
        u32 m_uClientWidth, m_uClientHeight; // 0: the desktop's
        bool m_bAtOrigin;
    };
    const u32 D = ZrWindowSettings::DESKTOP_SIZE;
    const Row rows[] = {
        {D, D, 0, 0, true},
        {m_kDesktop.m_uWidth + 500, m_kDesktop.m_uHeight + 300, m_kDesktop.m_uWidth + 500, m_kDesktop.m_uHeight + 300,
         true},
        {640, 480, 640, 480, false},
    };
    for (const Row& r : rows) {
        ZrRefPtr<ZrWindowWin32> window = MakeWindow(r.m_uWidth, r.m_uHeight);
        const u32 expectedWidth = r.m_uClientWidth ? r.m_uClientWidth : m_kDesktop.m_uWidth;
        const u32 expectedHeight = r.m_uClientHeight ? r.m_uClientHeight : m_kDesktop.m_uHeight;
        u32 width = 0, height = 0;
        ASSERT_TRUE(window->GetClientSize(&width, &height));
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
        i32 x = -1, y = -1;
        u32 w = 0, h = 0;
        ASSERT_TRUE(ZrPlatformGetWindowRect(window->GetHandle(), &x, &y, &w, &h));
        EXPECT_EQ(w, expectedWidth);
        if (r.m_bAtOrigin) {
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        } else {
            EXPECT_EQ(x, static_cast<i32>((m_kDesktop.m_uWidth - 640) / 2));
            EXPECT_EQ(y, static_cast<i32>((m_kDesktop.m_uHeight - 480) / 2));
        }
    }
}

TEST_F(ZrWindowWin32Test, FullScreenCoversTheDisplayAndTheWindowComesBackCentred)
{
    ZrRefPtr<ZrWindowWin32> window = MakeWindow(640, 480);
    // The window's place and size, and the client size the frame takes.
    auto expectRect = [&](i32 x, i32 y, u32 width, u32 height, const char* step) {
        i32 left = -1, top = -1;
        u32 w = 0, h = 0;
        ASSERT_TRUE(ZrPlatformGetWindowRect(window->GetHandle(), &left, &top, &w, &h));
        EXPECT_EQ(left, x) << step;
        EXPECT_EQ(top, y) << step;
        EXPECT_EQ(w, width) << step;
        EXPECT_EQ(h, height) << step;
        u32 clientWidth = 0, clientHeight = 0;
        ASSERT_TRUE(window->GetClientSize(&clientWidth, &clientHeight));
        EXPECT_EQ(clientWidth, width) << step;
        EXPECT_EQ(clientHeight, height) << step;
    };
    const u32 dw = m_kDesktop.m_uWidth, dh = m_kDesktop.m_uHeight;
    ASSERT_TRUE(window->SetFullscreen(true));
    EXPECT_TRUE(window->IsFullscreen());
    // The size asked is the display's mode; one that is none of its modes keeps the window over the whole desktop.
    ASSERT_TRUE(window->Resize(dw / 2 + 3, dh / 2 + 1));
    expectRect(0, 0, dw, dh, "full screen, a size of no mode asked");
    ASSERT_TRUE(window->Resize(dw, dh));
    expectRect(0, 0, dw, dh, "full screen at the desktop's mode");
    ASSERT_TRUE(window->SetFullscreen(false));
    ASSERT_TRUE(window->Resize(640, 480));
    expectRect(i32(dw - 640) / 2, i32(dh - 480) / 2, 640, 480, "windowed again");
    // Twice over: the second time starts from the centred window as the first did.
    ASSERT_TRUE(window->SetFullscreen(true));
    ASSERT_TRUE(window->Resize(dw, dh));
    expectRect(0, 0, dw, dh, "full screen again");
    ASSERT_TRUE(window->SetFullscreen(false));
    ASSERT_TRUE(window->Resize(320, 200));
    expectRect(i32(dw - 320) / 2, i32(dh - 200) / 2, 320, 200, "a smaller window");
}

TEST_F(ZrWindowWin32Test, CloseButtonAsksTheApplicationAndOnlyQuitEndsTheLoop)
{
    ZrTestWindowApplication application;
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ZrRefPtr<ZrWindowWin32> window = MakeWindow(320, 200);
    application.SetWindow(window.Get());

    ZrPlatformWindowEvent close;
    close.m_eKind = ZR_WINDOW_EVENT_CLOSE;
    ASSERT_TRUE(ZrPlatformPushWindowEvent(window->GetHandle(), close));
    application.Run();
    // The close event became the quit event, which reached Quit through the events manager at the next frame.
    EXPECT_EQ(application.m_uQuitCalls, 1u);
    EXPECT_GE(application.m_uFrames, 1u);
    EXPECT_LT(application.m_uFrames, 10000u);
    EXPECT_TRUE(application.HasMainLoopFinished());

    // Without Quit the loop keeps running frames; it ends at the frame that quits.
    ZrTestWindowApplication second;
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    second.SetWindow(window.Get());
    second.m_uQuitAtFrame = 25;
    second.Run();
    EXPECT_EQ(second.m_uFrames, 25u);
    application.SetWindow(nullptr);
    second.SetWindow(nullptr);
}

TEST_F(ZrWindowWin32Test, MinimiseAndZeroSizesChangeNothing)
{
    ZrTestWindowApplication application;
    ZrRefPtr<ZrWindowWin32> window = MakeWindow(320, 200);
    application.SetWindow(window.Get());
    struct Row
    {
        u32 m_uWidth, m_uHeight;
        bool m_bReported;
    };
    const Row rows[] = {{0, 0, false}, {800, 600, true}, {0, 0, false}};
    for (const Row& r : rows) {
        ZrPlatformWindowEvent size;
        size.m_eKind = ZR_WINDOW_EVENT_SIZE;
        size.m_uWidth = r.m_uWidth;
        size.m_uHeight = r.m_uHeight;
        ASSERT_TRUE(ZrPlatformPushWindowEvent(window->GetHandle(), size));
        application.m_vResizes.clear();
        window->PumpPending();
        EXPECT_EQ(application.m_vResizes.size(), r.m_bReported ? 1u : 0u) << r.m_uWidth;
    }
    u32 width = 0, height = 0;
    ASSERT_TRUE(window->GetClientSize(&width, &height));
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);
    application.SetWindow(nullptr);
}

TEST_F(ZrWindowWin32Test, AHiddenWindowIsNotShownUntilShownAgain)
{
    ZrRefPtr<ZrWindowWin32> window = MakeWindow(320, 200);
    EXPECT_TRUE(window->IsShown());
    ZrPlatformHideWindow(window->GetHandle());
    window->PumpPending();
    EXPECT_FALSE(window->IsShown());
    ZrPlatformShowWindow(window->GetHandle());
    window->PumpPending();
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(ZrPlatformIsWindowShown(nullptr));
}

TEST_F(ZrWindowWin32Test, FocusLossPausesOnlyAFullScreenWindow)
{
    ZrTestWindowApplication application;
    ZrRefPtr<ZrWindowWin32> window = MakeWindow(320, 200);
    application.SetWindow(window.Get());
    ZrPlatformWindowEvent lost;
    lost.m_eKind = ZR_WINDOW_EVENT_FOCUS_LOST;
    ZrPlatformPushWindowEvent(window->GetHandle(), lost);
    window->PumpPending();
    EXPECT_FALSE(window->IsApplicationActive());
    EXPECT_FALSE(window->HasFocus());
    // Windowed in the background: frames go on.
    application.m_uQuitAtFrame = 3;
    application.Run();
    EXPECT_EQ(application.m_uFrames, 3u);
    EXPECT_FALSE(window->IsPaused());
    application.SetWindow(nullptr);
}

namespace
{
struct RecordingSink : public ZrWindowTextSink
{
    void OnKey(u32 key) override { m_strLog += "k" + std::to_string(key); }
    void OnCharacter(char16_t c, u32 flag) override
    {
        m_strLog += static_cast<char>(c);
        m_strLog += std::to_string(flag);
    }
    std::string m_strLog;
};
} // namespace

TEST_F(ZrWindowWin32Test, PasteAndEditingKeysGoToTheTextSink)
{
    ZrRefPtr<ZrWindowWin32> window = MakeWindow(320, 200);
    RecordingSink sink;
    ZrWindowWin32::SetTextSink(&sink);
    ASSERT_TRUE(ZrPlatformSetClipboardText("ab\r\n"));
    struct Row
    {
        u32 m_uKey;
        const char* m_pExpected;
    };
    const Row rows[] = {
        {ZR_KEY_PASTE, "a0a1b0b1"}, // each letter twice, nothing for the line break
        {ZR_KEY_LEFT, "k1"},
        {ZR_KEY_END, "k5"},
        {ZR_KEY_BACKSPACE, "\b1"},
        {ZR_KEY_RETURN, "\r1"},
        {ZR_KEY_OTHER, ""},
    };
    for (const Row& r : rows) {
        sink.m_strLog.clear();
        ZrPlatformWindowEvent key;
        key.m_eKind = ZR_WINDOW_EVENT_KEY_DOWN;
        key.m_uKey = r.m_uKey;
        ASSERT_TRUE(ZrPlatformPushWindowEvent(window->GetHandle(), key));
        window->PumpPending();
        EXPECT_EQ(sink.m_strLog, r.m_pExpected) << r.m_uKey;
    }
    ZrWindowWin32::SetTextSink(nullptr);
}

TEST_F(ZrWindowWin32Test, InactiveFullScreenPausesOnceAndResumesOnce)
{
    struct PausingApplication : ZrTestWindowApplication
    {
        void SetPaused(bool paused) override { m_strLog += paused ? "pause " : "resume "; }
        void RunFrame() override { m_strLog += "frame "; }
        std::string m_strLog;
    };
    PausingApplication application;
    ZrRefPtr<ZrWindowWin32> window = MakeWindow(320, 200);
    application.SetWindow(window.Get());
    ASSERT_TRUE(window->SetFullscreen(true));
    ZrPlatformWindowEvent focus;
    focus.m_eKind = ZR_WINDOW_EVENT_FOCUS_LOST;
    ZrPlatformPushWindowEvent(window->GetHandle(), focus);
    for (int pass = 0; pass < 4; ++pass)
        ASSERT_TRUE(window->PumpOnce());
    focus.m_eKind = ZR_WINDOW_EVENT_FOCUS_GAINED;
    ZrPlatformPushWindowEvent(window->GetHandle(), focus);
    for (int pass = 0; pass < 3; ++pass)
        ASSERT_TRUE(window->PumpOnce());
    // Lost: the event, then one pause and sleeps; gained: the event, one resume with its frame, then frames.
    EXPECT_EQ(application.m_strLog, "pause resume frame frame ");
    application.SetWindow(nullptr);
}
