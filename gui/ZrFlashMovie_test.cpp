// ZrFlashMovie tests: the viewport's aspect arithmetic and defaults, suppression, invocation, variables, hit tests
// and the three callbacks, with the ExternalInterface cache and a call that arrives while another is served.
#include "gui/ZrFlashMovie.h"

#include "engine/gfx/EnGFxManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxMovieView.h"

#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const MOVIE = R"(<movie width="400" height="300" fps="10" frames="1">
  <style name="Red" fill="#FF0000"/>
  <function name="Fire" behaviour="fscommand"/>
  <function name="Trace" behaviour="record"/>
  <node name="Panel" kind="Shape" x="100" y="100" w="100" h="50" style="Red"/>
  <node name="S" kind="Scripted" frames="4" loop="false">
    <send frame="1" call="2"><arg number="1"/><arg number="2"/></send>
    <send frame="2" call="4"><arg number="1"/><arg number="2"/><arg number="3"/><arg number="4"/><arg number="5"/></send>
    <send frame="3" call="2"><arg string="a"/><arg string="b"/></send>
  </node>
</movie>)";

class ZrFlashMovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pManager = new EnGFxManager();
        m_pManager->IncRefCount();
        m_pPlayer = new EnGFxPlayerRenderer();
        ASSERT_TRUE(m_pManager->Initialize(nullptr, nullptr, true, m_pPlayer));
        m_pOpener = new ZrFxMemoryOpener();
        m_pOpener->AddFile("Flash/Test.gfx", MOVIE);
        m_pManager->GetLoader()->SetState(FX_STATE_FILE_OPENER, m_pOpener);
        m_pBridge = new EnGFxMovie(m_pManager);
        ASSERT_TRUE(m_pBridge->Load(m_pManager->GetRenderer(), false, "Flash/Test.gfx", m_pManager->GetLoader()));
        m_pMovie = new ZrFlashOverlayMovie(m_pBridge);
    }
    void TearDown() override
    {
        delete m_pMovie;
        m_pBridge->Release();
        m_pManager->DecRefCount();
        m_pOpener->Release();
        m_pPlayer->Release();
    }
    ZrFxViewport Record() const
    {
        ZrFxViewport record;
        m_pBridge->m_pkView->GetViewport(record);
        return record;
    }
    f64 Variable(const char* path) const
    {
        ZrFxValue value;
        m_pBridge->m_pkView->GetVariable(&value, path);
        // Variables set as strings (the viewport's) come back as their text.
        return value.GetType() == ZrFxValue::TYPE_STRING ? std::stod(value.GetString()) : value.GetNumber();
    }

    EnTestEngineScope m_kEngine;
    EnGFxManager* m_pManager = nullptr;
    EnGFxPlayerRenderer* m_pPlayer = nullptr;
    ZrFxMemoryOpener* m_pOpener = nullptr;
    EnGFxMovie* m_pBridge = nullptr;
    ZrFlashOverlayMovie* m_pMovie = nullptr;
};

// What the ExternalInterface callback saw, and what a test asks it to do inside a call.
struct ExternalLog
{
    std::vector<std::string> m_aCalls;
    std::vector<u32> m_aCacheSizes;
    bool m_bNest = false;
    bool m_bOuterWhole = false;
    bool m_bAnswer = false;

    static void Call(void* data, ZrFlashMovie* movie, ZrFlashValue& result, const ZrString16& method,
                     ZrFlashValue* args, u32 count)
    {
        auto* log = static_cast<ExternalLog*>(data);
        std::string line = ZrToUtf8(method).CStr();
        line += ":" + std::to_string(count);
        log->m_aCalls.push_back(line);
        log->m_aCacheSizes.push_back(movie->GetExternalCacheSize());
        if (log->m_bNest && method == ZrString16(u"2")) {
            log->m_bNest = false;
            ZrFlashValue frame;
            frame.SetNumber(2);
            movie->Invoke(ZrConstString8("S.gotoAndStop"), &frame, 1); // the movie calls "4" from inside
            log->m_bOuterWhole = count == 2 && args[0].GetType() == ZrFlashValue::TYPE_NUMBER &&
                                 args[0].GetNumber() == 1.0f && args[1].GetNumber() == 2.0f;
        }
        if (log->m_bAnswer)
            result.SetNumber(42);
    }
};
} // namespace

TEST_F(ZrFlashMovieTest, TheAspectScalesTheHorizontalValuesAndGetViewportTurnsThemBack)
{
    ASSERT_TRUE(m_pMovie->SetViewport(100, 20, 800, 450, 1.0f, 0, 1000, 600, 1.25f));
    const ZrFxViewport record = Record();
    EXPECT_EQ(record.m_iLeft, 125);
    EXPECT_EQ(record.m_iWidth, 1000);
    EXPECT_EQ(record.m_iBufferWidth, 1250);
    EXPECT_EQ(record.m_iTop, 20);
    EXPECT_EQ(record.m_iHeight, 450);
    EXPECT_FLOAT_EQ(record.m_fAspectRatio, 0.8f);
    EXPECT_EQ(Variable("_root.EnViewportWidth"), 800.0);
    i32 x, y, w, h, bw, bh;
    f32 alpha;
    u32 flags;
    m_pMovie->GetViewport(x, y, w, h, alpha, flags, bw, bh);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(h, 450);
    EXPECT_EQ(bw, 1000);
    EXPECT_EQ(bh, 600);
}

TEST_F(ZrFlashMovieTest, SizesZeroTakeTheNativeSizeAndAnAspectZeroWithoutARendererManagerTakesOne)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(m_pMovie->SetViewport(0, 0, 0, 0, 0.5f, 0, 0, 0, 0.0f));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "setting viewport with null size or null buffer size"),
              1u);
    const ZrFxViewport record = Record();
    EXPECT_EQ(record.m_iWidth, 400);
    EXPECT_EQ(record.m_iHeight, 300);
    EXPECT_EQ(record.m_iBufferWidth, 400);
    EXPECT_EQ(record.m_iBufferHeight, 300);
    EXPECT_FLOAT_EQ(record.m_fAspectRatio, 1.0f);
    EXPECT_NE(record.m_uFlags & ZrFxViewport::FLAG_ALPHA_BACKGROUND, 0u);
    EXPECT_EQ(m_pBridge->m_uiBufferWidth, 400u);

    // The variables take the unscaled sizes.
    ASSERT_TRUE(m_pMovie->SetViewport(0, 0, 0, 0, 1.0f, 0, 1024, 576, 1.25f));
    EXPECT_EQ(Variable("_root.EnViewportWidth"), 400.0);
    EXPECT_EQ(Variable("_root.EnViewportHeight"), 300.0);
    EXPECT_EQ(Record().m_iWidth, 500);
}

TEST_F(ZrFlashMovieTest, ASuppressedMovieStaysHiddenUntilTheSuppressionEnds)
{
    struct Step
    {
        const char* m_pcCall;
        bool m_bArgument;
        bool m_bShown;
    };
    const Step steps[] = {
        {"suppress", true, false},  {"visible", false, false}, {"visible", true, false},
        {"suppress", false, true},  {"visible", false, false}, {"visible", true, true},
    };
    for (const Step& step : steps) {
        if (std::string(step.m_pcCall) == "suppress")
            m_pMovie->SetSuppressed(step.m_bArgument);
        else
            m_pMovie->SetVisible(step.m_bArgument);
        EXPECT_EQ(m_pBridge->m_bVisible, step.m_bShown) << step.m_pcCall << " " << step.m_bArgument;
    }
    EXPECT_TRUE(m_pMovie->IsVisible());
    EXPECT_FALSE(m_pMovie->IsSuppressed());
    m_pMovie->SetPaused(true);
    EXPECT_TRUE(m_pBridge->m_bPaused);
    EXPECT_TRUE(m_pMovie->IsPaused());
}

TEST_F(ZrFlashMovieTest, InvokeOfAMissingFunctionWarnsWithItsNameAndAnswersFalse)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_pMovie->Invoke(ZrConstString8("NoSuch"), nullptr, 0));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "Cannot invoke function NoSuch"), 1u);
    ZrFlashValue args[2];
    args[0].SetNumber(1);
    args[1].SetString(ZrString16(u"x"));
    EXPECT_TRUE(m_pMovie->Invoke(ZrConstString8("Trace"), args, 2));
    ZrFlashValue result;
    EXPECT_TRUE(m_pMovie->InvokeWithResult(ZrConstString8("Trace"), result, args[0], args[1]));
    EXPECT_EQ(result.GetType(), ZrFlashValue::TYPE_BOOL);
    EXPECT_TRUE(result.GetBool());
}

TEST_F(ZrFlashMovieTest, VariablesFramesAndPlayState)
{
    ZrFlashValue number;
    number.SetNumber(7.5f);
    EXPECT_TRUE(m_pMovie->SetVariable(ZrConstString8("Score"), number));
    EXPECT_EQ(Variable("Score"), 7.5);
    EXPECT_TRUE(m_pMovie->SetVariableString(ZrConstString8("Name"), ZrString16(u"\u00e9t\u00e9")));
    ZrFxValue text;
    m_pBridge->m_pkView->GetVariable(&text, "Name");
    EXPECT_EQ(text.GetString(), "\xc3\xa9t\xc3\xa9");
    const char16_t lone[] = {0xD800, 0};
    EXPECT_FALSE(m_pMovie->SetVariableString(ZrConstString8("Name"), ZrString16(lone)));
    m_pMovie->SetPlaying(false);
    EXPECT_FALSE(m_pMovie->IsPlaying());
    m_pMovie->SetPlaying(true);
    EXPECT_TRUE(m_pMovie->IsPlaying());
    m_pMovie->SetScaleMode(ZrFxMovieView::SCALE_NO_BORDER);
    EXPECT_EQ(m_pBridge->m_pkView->GetViewScaleMode(), ZrFxMovieView::SCALE_NO_BORDER);
}

TEST_F(ZrFlashMovieTest, HitTestTakesScreenPixelsThroughTheAspect)
{
    ASSERT_TRUE(m_pMovie->SetViewport(100, 0, 400, 300, 1.0f, 0, 800, 600, 1.25f));
    struct Case
    {
        f32 m_fX, m_fY;
        bool m_bHit;
    };
    // The panel covers pixels 200..300 across (100 into the viewport at x 100) and 100..150 down.
    const Case cases[] = {{250, 125, true}, {201, 101, true}, {299, 149, true},
                          {150, 125, false}, {350, 125, false}, {250, 200, false}};
    for (const Case& c : cases)
        EXPECT_EQ(m_pMovie->HitTest(c.m_fX, c.m_fY), c.m_bHit) << c.m_fX << "," << c.m_fY;
}

TEST_F(ZrFlashMovieTest, FsCommandsReachTheDelegatesOfTheirNameAndUserEventsEveryDelegate)
{
    struct Seen
    {
        std::vector<std::string> m_aLines;
        static void Command(void* object, ZrFlashMovie*, const ZrString16& command, const ZrString16& args)
        {
            static_cast<Seen*>(object)->m_aLines.push_back(std::string(ZrToUtf8(command).CStr()) + "(" +
                                                           ZrToUtf8(args).CStr() + ")");
        }
        static void Event(void* object, ZrFlashMovie*, u32 event)
        {
            static_cast<Seen*>(object)->m_aLines.push_back("event " + std::to_string(event));
        }
    } seen;
    m_pMovie->AddFsCommandDelegate(ZrString16(u"Boom"), &seen, Seen::Command);
    ZrFlashValue args[2];
    args[0].SetString(ZrString16(u"Boom"));
    args[1].SetString(ZrString16(u"now"));
    EXPECT_TRUE(m_pMovie->Invoke(ZrConstString8("Fire"), args, 2));
    args[0].SetString(ZrString16(u"Other"));
    EXPECT_TRUE(m_pMovie->Invoke(ZrConstString8("Fire"), args, 2));
    m_pMovie->AddUserEventDelegate(&seen, Seen::Event);
    static_cast<ZrFxUserEventHandler*>(m_pBridge->m_pkView->GetState(FX_STATE_USER_EVENT_HANDLER))
        ->HandleEvent(m_pBridge->m_pkView, 9);
    EXPECT_EQ(seen.m_aLines, (std::vector<std::string>{"Boom(now)", "event 9"}));
    m_pMovie->RemoveFsCommandDelegate(ZrString16(u"Boom"), &seen, Seen::Command);
    args[0].SetString(ZrString16(u"Boom"));
    EXPECT_TRUE(m_pMovie->Invoke(ZrConstString8("Fire"), args, 2));
    EXPECT_EQ(seen.m_aLines.size(), 2u);
}

TEST_F(ZrFlashMovieTest, TheExternalCacheGrowsToTheLargestCallAndIsReused)
{
    ExternalLog log;
    m_pMovie->AdvanceNow(); // no callback yet: nothing is heard
    EXPECT_TRUE(log.m_aCalls.empty());
    m_pMovie->SetExternalInterfaceCallback(&log, ExternalLog::Call);
    ZrFlashValue frame;
    for (f32 f : {1.0f, 2.0f, 3.0f}) {
        frame.SetNumber(f);
        ASSERT_TRUE(m_pMovie->Invoke(ZrConstString8("S.gotoAndStop"), &frame, 1));
    }
    EXPECT_EQ(log.m_aCalls, (std::vector<std::string>{"2:2", "4:5", "2:2"}));
    EXPECT_EQ(log.m_aCacheSizes, (std::vector<u32>{2, 5, 5}));
    m_pMovie->SetExternalInterfaceCallback(nullptr, nullptr);
    frame.SetNumber(1);
    ASSERT_TRUE(m_pMovie->Invoke(ZrConstString8("S.gotoAndStop"), &frame, 1));
    EXPECT_EQ(log.m_aCalls.size(), 3u);
}

TEST_F(ZrFlashMovieTest, ACallArrivingWhileAnotherIsServedLeavesTheOuterArgumentsWhole)
{
    ExternalLog log;
    log.m_bNest = true;
    log.m_bAnswer = true;
    m_pMovie->SetExternalInterfaceCallback(&log, ExternalLog::Call);
    ZrFlashValue frame;
    frame.SetNumber(1);
    ASSERT_TRUE(m_pMovie->Invoke(ZrConstString8("S.gotoAndStop"), &frame, 1));
    EXPECT_EQ(log.m_aCalls, (std::vector<std::string>{"2:2", "4:5"}));
    EXPECT_TRUE(log.m_bOuterWhole);
    EXPECT_EQ(m_pMovie->GetExternalCacheSize(), 2u);
    EXPECT_EQ(m_pBridge->m_pkView->GetExternalInterfaceRetVal().GetNumber(), 42.0);
}
