// ZrFlashManager tests: creation with the fonts configuration, movies from the Flash folder, the file opener's names
// and refusals, font styles, deferred destruction, the overlay order, the 3D movies' placement and the states a pass
// puts back.
#include "gui/ZrFlashManager.h"

#include "app/ZrRendererManager.h"
#include "app/ZrRendererManagerRecording.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "gui/ZrFlashCanvasSink.h"
#include "scene/ZrBakingCanvas.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "gui/ZrFlashFileOpener.h"
#include "gui/ZrFlashMovie3D.h"
#include "scene/ZrModel.h"
#include "app/ZrCamera.h"
#include "app/ZrEngineApplication.h"
#include "platform/ZrPlatformTime.h"
#include "engine/main/EnNode.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrFlashSysAllocator.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/main/EnExtraData.h"
#include "io/ZrFileStream.h"
#include "io/ZrMemStream.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/flash/ZrFxMovieView.h"

#include "tests/ZrSceneFrameworkTestStart.h"

#include "tests/ZrRecordingManagerScope.h"
#include "tests/ZrTestD3D10Library.h"
#include "tests/ZrTestPng.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "render/ZrBakingCanvasDx10.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
const char* const FONTS = R"(<?xml version="1.0" encoding="utf-8"?>
<fonts>
  <font originalName="$Body" convertedName="DejaVu Sans"/>
  <font originalName="$Title" convertedName="DejaVu Sans" style=" bold | italic " scale="1.5"/>
  <source name="Flash\ZrFontLibrary.gfx"/>
</fonts>)";
const char* const LIBRARY = R"(<movie width="1" height="1" fps="1">
  <font name="DejaVu Sans" file="Fonts/DejaVuSans.ttf" style="normal"/>
</movie>)";

std::string Panel(const char* name, const char* colour)
{
    return std::string("<movie width=\"400\" height=\"300\" fps=\"30\"><style name=\"S\" fill=\"") + colour +
           "\"/><node name=\"" + name + "\" kind=\"Shape\" w=\"400\" h=\"300\" style=\"S\"/></movie>";
}

class ZrFlashManagerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        // The scene framework (and with it the engine) runs for the whole process: the renderer tests need it, and
        // an engine stopped under it would take its static names along.
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        WriteFile(Work() / "Flash/Fonts/ZrFonts.xml", FONTS);
        WriteFile(Work() / "Flash/ZrFontLibrary.gfx", LIBRARY);
        WriteFile(Work() / "Flash/Fonts/DejaVuSans.ttf", ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        WriteFile(Work() / "Flash/Menu.gfx", Panel("Menu", "#FF0000"));
        WriteFile(Work() / "Flash/Other.gfx", Panel("Other", "#00FF00"));
        SetFontMap(u"Flash\\Fonts\\ZrFonts.xml");
        ZrFlashManager::Destroy();
    }
    void TearDown() override
    {
        ZrFlashManager::Destroy();
        SetFontMap(u"");
        ZrTempFolderFixture::TearDown();
    }
    static void SetFontMap(const char16_t* path)
    {
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(path)));
    }
    static ZrFlashManager* Make()
    {
        EXPECT_TRUE(ZrFlashManager::Create());
        return ZrFlashManager::Get();
    }
    static std::vector<std::string> OverlayOrder(ZrFlashManager* flash)
    {
        std::vector<std::string> names;
        for (EnGFxMovie* movie : flash->GetBridge()->m_kOverlayMovies)
            names.push_back(movie->m_pkView->GetMovieDef()->GetNodes()[0].m_strName);
        return names;
    }
};
} // namespace

TEST_F(ZrFlashManagerTest, CreateLoadsTheFontsConfigurationAndItsLibrary)
{
    ZrFlashManager* flash = Make();
    ASSERT_NE(flash, nullptr);
    auto* map = static_cast<ZrFxFontMap*>(flash->GetBridge()->GetLoader()->GetState(FX_STATE_FONT_MAP));
    ASSERT_NE(map, nullptr);
    ZrFxFontMap::Entry body, title;
    ASSERT_TRUE(map->GetFontMapping("$Body", body));
    ASSERT_TRUE(map->GetFontMapping("$Title", title));
    EXPECT_EQ(body.m_strConverted, "DejaVu Sans");
    EXPECT_EQ(body.m_uStyle, 0u);
    EXPECT_FLOAT_EQ(body.m_fScale, 1.0f); // no scale: 1.0
    EXPECT_EQ(title.m_uStyle, 3u);
    EXPECT_FLOAT_EQ(title.m_fScale, 1.5f);
    auto* library = static_cast<ZrFxFontLib*>(flash->GetBridge()->GetLoader()->GetState(FX_STATE_FONT_LIB));
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library->FindFont("DejaVu Sans", 0, nullptr), nullptr);
    EXPECT_TRUE(ZrFlashManager::Create()); // a second call keeps the first
    EXPECT_EQ(ZrFlashManager::Get(), flash);
}

TEST_F(ZrFlashManagerTest, FaultyFontsConfigurationsFailCreateWithTheirLine)
{
    struct Case
    {
        const char* m_pcFile;
        const char* m_pcLine;
    };
    const Case cases[] = {
        {nullptr, "Error while loading configuration file"},
        {"<fonts><font originalName=\"a\"/><source name=\"Flash\\ZrFontLibrary.gfx\"/></fonts>",
         "Cannot find the attribute convertedName"},
        {"<fonts><font convertedName=\"a\"/><source name=\"Flash\\ZrFontLibrary.gfx\"/></fonts>",
         "Cannot find the attribute originalName"},
        {"<fonts><font originalName=\"a\" convertedName=\"b\"/></fonts>", "No <source> tag found"},
        {"<fonts><source/></fonts>", "No attribute name found in the <source> tag"},
        {"<fonts><source name=\"Flash\\Missing.gfx\"/></fonts>", "Unable to open the file Flash\\Missing.gfx"},
        {"<fonts><source name=\"..\\Flash\\ZrFontLibrary.gfx\"/></fonts>", "Unable to open the file"},
        {"<fonts><source name=\"/etc/passwd\"/></fonts>", "Unable to open the file"},
    };
    for (const Case& c : cases) {
        ZrFlashManager::Destroy();
        std::filesystem::remove(Work() / "Flash/Fonts/ZrFonts.xml");
        if (c.m_pcFile)
            WriteFile(Work() / "Flash/Fonts/ZrFonts.xml", c.m_pcFile);
        ForgetLogged();
        EXPECT_FALSE(ZrFlashManager::Create()) << c.m_pcLine;
        EXPECT_NE(ZrFlashManager::Get(), nullptr); // the singleton stays
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, c.m_pcLine), 1) << c.m_pcLine;
    }
    ZrFlashManager::Destroy();
    SetFontMap(u"");
    ForgetLogged();
    EXPECT_FALSE(ZrFlashManager::Create());
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Error while loading configuration file"), 1);
}

TEST_F(ZrFlashManagerTest, FontStylesAndScales)
{
    struct Case
    {
        const char* m_pcText;
        u32 m_uFlags;
        int m_iWarnings;
    };
    const Case cases[] = {{" bold | italic ", 3, 0}, {"bold", 2, 0}, {"italic", 1, 0}, {"normal", 0, 0},
                          {"Bold", 0, 1},            {"bold|x", 2, 1}, {"", 0, 1}};
    for (const Case& c : cases) {
        ForgetLogged();
        EXPECT_EQ(ZrGetFlashFontStyle(ZrConstString8(c.m_pcText)), c.m_uFlags) << c.m_pcText;
        EXPECT_EQ(CountLogged(ZrLogger::WARNING, "ZrGetFlashFontStyle() Unrecognized style"), c.m_iWarnings)
            << c.m_pcText;
    }
    WriteFile(Work() / "Flash/Fonts/ZrFonts.xml",
              "<fonts><font originalName=\"a\" convertedName=\"b\" scale=\"big\"/>"
              "<font originalName=\"c\" convertedName=\"d\" scale=\"-2\"/>"
              "<source name=\"Flash\\ZrFontLibrary.gfx\"/></fonts>");
    ForgetLogged();
    ZrFlashManager* flash = Make();
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "Unrecognized scale value: big"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "Unrecognized scale value: -2"), 1);
    ZrFxFontMap::Entry entry;
    ASSERT_TRUE(static_cast<ZrFxFontMap*>(flash->GetBridge()->GetLoader()->GetState(FX_STATE_FONT_MAP))
                    ->GetFontMapping("a", entry));
    EXPECT_FLOAT_EQ(entry.m_fScale, 1.0f);
}

TEST_F(ZrFlashManagerTest, MoviePathsTakeTheExportedFileElseThePathItself)
{
    struct Case
    {
        const char16_t* m_pcIn;
        const char16_t* m_pcOut;
    };
    const Case cases[] = {{u"Flash/Gui/Menu.swf", u"Flash\\Menu.gfx"},
                          {u"Flash\\Menu.swf", u"Flash\\Menu.gfx"},
                          {u"flash/a/b/c/Deep.swf", u"Flash\\Deep.gfx"},
                          {u"Other/Menu.swf", u"Other\\Menu.swf"},
                          {u"Flash", u"Flash"}};
    for (const Case& c : cases) {
        ZrPath out = MakeFlashPath(ZrPath(c.m_pcIn));
        out.Normalize();
        EXPECT_EQ(Text(out), std::u16string(c.m_pcOut)) << ZrToUtf8(ZrConstString16(c.m_pcIn)).CStr();
    }
    ZrFlashManager* flash = Make();
    ZrFlashOverlayMovie* menu = flash->CreateOverlayMovie(ZrPath(u"Flash/Gui/Menu.swf"), 10);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetNativeWidth(), 400u);
    EXPECT_EQ(menu->GetDepth(), 10);
    // No exported file: the path itself.
    WriteFile(Work() / "Flash/Gui/Own.swf", Panel("Own", "#0000FF"));
    EXPECT_NE(flash->CreateOverlayMovie(ZrPath(u"Flash/Gui/Own.swf"), 0), nullptr);
    ForgetLogged();
    EXPECT_EQ(flash->CreateOverlayMovie(ZrPath(u"Flash/Gui/None.swf"), 0), nullptr);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Cannot open Flash\\Gui\\None.swf"), 1);
    WriteFile(Work() / "Flash/Broken.gfx", "<movie width=\"0\"/>");
    EXPECT_EQ(flash->CreateOverlayMovie(ZrPath(u"Flash/Broken.swf"), 0), nullptr);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Cannot create an overlay movie"), 1);
    EXPECT_EQ(flash->GetMovieCount(), 2u);
}

TEST_F(ZrFlashManagerTest, StreamNamesAndWhatTheOpenerOpens)
{
    ZrFlashManager* flash = Make();
    ZrFlashFileOpener* opener = flash->GetBridge()->m_pkFileOpener;
    ZrRefPtr<ZrMemStream> a(new ZrMemStream("abc", 3)), b(new ZrMemStream("de", 2));
    const ZrString8 first = flash->RegisterStream(a.Get());
    const ZrString8 second = flash->RegisterStream(b.Get());
    unsigned n1 = 0, n2 = 0;
    ASSERT_EQ(std::sscanf(first.CStr(), "ZrFlashManager:%8X", &n1), 1);
    ASSERT_EQ(std::sscanf(second.CStr(), "ZrFlashManager:%8X", &n2), 1);
    EXPECT_EQ(first.Length(), 23u);
    EXPECT_EQ(n2, n1 + 1);
    ZrFxFile* file = opener->OpenFile(first.CStr());
    ASSERT_NE(file, nullptr);
    u8 bytes[8] = {};
    EXPECT_EQ(file->Read(bytes, 8), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 3), "abc");
    EXPECT_EQ(file->Read(bytes, 8), 0);
    file->Release();
    flash->UnregisterStream(first);
    EXPECT_EQ(opener->OpenFile(first.CStr()), nullptr);

    // A file stream's name is a URL of its path; unregistered, it opens the file again from disk.
    ZrRefPtr<ZrFileStream> menu(new ZrFileStream(ZrPath(u"Flash\\Menu.gfx"), ZrFileStream::READ_ONLY));
    const ZrString8 url = flash->RegisterStream(menu.Get());
    EXPECT_EQ(std::string(url.CStr()).rfind("ZrFlashManagerFileStream:", 0), 0u) << url.CStr();
    flash->UnregisterStream(url);
    file = opener->OpenFile(url.CStr());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetLength(), static_cast<i64>(Panel("Menu", "#FF0000").size()));
    file->Release();

    struct Case
    {
        const char* m_pcName;
        bool m_bOpens;
    };
    const std::string absolute = (Work() / "Flash/Menu.gfx").string();
    const Case cases[] = {
        {"Flash/Menu.gfx", true},
        {"./Flash/Menu.gfx", true},
        {"Flash\\Menu.gfx", true},
        {"Flash/../Flash/Menu.gfx", false},
        {"../work/Flash/Menu.gfx", false},
        {absolute.c_str(), false},
        {"disk:/Flash/Menu.gfx", false},
        {"C:\\Flash\\Menu.gfx", false},
        {"Menu.gfx", false},
        {"Other/Menu.gfx", false},
        {"ZrFlashManagerFileStream:///../work/Flash/Menu.gfx", false},
        {"ZrFlashManagerFileStream:///Flash/Menu.gfx", true},
        {"ZrFlashManager:FFFFFFFF", false},
        {"\xC0\xAF", false},
    };
    for (const Case& c : cases) {
        ZrFxFile* opened = opener->OpenFile(c.m_pcName);
        EXPECT_EQ(opened != nullptr, c.m_bOpens) << c.m_pcName;
        if (opened)
            opened->Release();
    }
}

TEST_F(ZrFlashManagerTest, DestroyingTwiceWarnsOnceAndKeepsTheFirstRequest)
{
    ZrFlashManager* flash = Make();
    ZrFlashOverlayMovie* movie = flash->CreateOverlayMovie(ZrPath(u"Flash/Menu.swf"), 0);
    ASSERT_NE(movie, nullptr);
    ForgetLogged();
    EXPECT_TRUE(flash->DestroyMovie(movie));
    EXPECT_FALSE(flash->DestroyMovie(movie));
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "has already been destroyed"), 1);
    EXPECT_TRUE(flash->IsPendingDestruction(movie));
    EXPECT_TRUE(flash->IsRegistered(movie)); // until the next step
    flash->Update(false);
    EXPECT_EQ(flash->GetMovieCount(), 0u);
    EXPECT_TRUE(flash->GetBridge()->m_kOverlayMovies.empty());
    int stranger = 0;
    EXPECT_FALSE(flash->DestroyMovie(reinterpret_cast<ZrFlashMovie*>(&stranger)));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Is it a dangling pointer?"), 1);
}

TEST_F(ZrFlashManagerTest, OverlaysDrawByDepthAndADepthChangeReordersThemInTheNextStep)
{
    ZrFlashManager* flash = Make();
    ZrFlashOverlayMovie* top = flash->CreateOverlayMovie(ZrPath(u"Flash/Other.swf"), 3002);
    ZrFlashOverlayMovie* bottom = flash->CreateOverlayMovie(ZrPath(u"Flash/Menu.swf"), 3000);
    ASSERT_TRUE(top && bottom);
    EXPECT_TRUE(flash->GetBridge()->m_kOverlayMovies.empty()); // added in the next step
    flash->Update(true);
    EXPECT_EQ(OverlayOrder(flash), (std::vector<std::string>{"Menu", "Other"}));
    flash->SetMovieDepth(top, 3000);
    flash->SetMovieDepth(bottom, 3002);
    EXPECT_EQ(OverlayOrder(flash), (std::vector<std::string>{"Menu", "Other"}));
    flash->Update(true);
    EXPECT_EQ(OverlayOrder(flash), (std::vector<std::string>{"Other", "Menu"}));
    // Equal depths keep the order of creation.
    flash->SetMovieDepth(bottom, 3000);
    flash->Update(true);
    EXPECT_EQ(OverlayOrder(flash), (std::vector<std::string>{"Other", "Menu"}));
    // A negative depth is a large unsigned one: on top.
    flash->SetMovieDepth(top, -1);
    flash->Update(true);
    EXPECT_EQ(OverlayOrder(flash), (std::vector<std::string>{"Menu", "Other"}));
}

TEST_F(ZrFlashManagerTest, TheStepAdvancesAndFeedsOnlyWhileNoScreenLoads)
{
    u32 now = 1000;
    EnGFxManager::SetTimeSource([](void* context) { return *static_cast<u32*>(context); }, &now);
    ZrFlashManager* flash = Make();
    ZrFlashOverlayMovie* movie = flash->CreateOverlayMovie(ZrPath(u"Flash/Menu.swf"), 0);
    ASSERT_NE(movie, nullptr);
    movie->SetVisible(true);
    flash->Update(true);
    EXPECT_EQ(movie->GetBridgeMovie()->m_uiNextFrameTime, 0u); // not advanced while loading
    flash->Update(false);
    EXPECT_NE(movie->GetBridgeMovie()->m_uiNextFrameTime, 0u);
    EXPECT_EQ(movie->GetLastAdvanceTime(), 1000u);
    now = 1500;
    flash->SetEnabled(false);
    flash->Update(false);
    EXPECT_EQ(movie->GetLastAdvanceTime(), 1000u);
    flash->SetEnabled(true);
    flash->Update(false);
    EXPECT_EQ(movie->GetLastAdvanceTime(), 1500u);
    EnGFxManager::SetTimeSource(nullptr, nullptr);
}

// In the engine application's fixed-time-step mode the bridge clock moves by the step once per update, whatever the
// wall clock does, so movies see the same times in every run; without the mode it is the wall clock.
TEST_F(ZrFlashManagerTest, TheFixedStepClockMovesByTheStepOncePerUpdate)
{
    ZrEngineApplication application;
    ASSERT_TRUE(application.SetFixedTimeStep(0.04f));
    application.EnableFixedTimeStepMode(true);
    ZrFlashManager* flash = Make();
    ZrFlashOverlayMovie* movie = flash->CreateOverlayMovie(ZrPath(u"Flash/Menu.swf"), 0);
    ASSERT_NE(movie, nullptr);
    movie->SetVisible(true);
    flash->Update(false);
    const u32 uFirst = movie->GetLastAdvanceTime();
    EXPECT_EQ(EnGFxManager::GetTime(), uFirst);
    for (u32 i = 1; i <= 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * i)); // an uneven wall clock
        flash->Update(false);
        EXPECT_EQ(movie->GetLastAdvanceTime(), uFirst + 40 * i) << i;
    }
    // A loading step advances no movie, but its step still passes.
    flash->Update(true);
    EXPECT_EQ(movie->GetLastAdvanceTime(), uFirst + 160);
    flash->Update(false);
    EXPECT_EQ(movie->GetLastAdvanceTime(), uFirst + 240);
    // A step of 1/60 s rounds to 17 ms.
    ASSERT_TRUE(application.SetFixedTimeStep(1.0f / 60.0f));
    flash->Update(false);
    EXPECT_EQ(movie->GetLastAdvanceTime(), uFirst + 257);

    application.EnableFixedTimeStepMode(false);
    const double dWall = double(u32(ZrPlatformGetMillisecondsSinceStart()));
    EXPECT_NEAR(double(EnGFxManager::GetTime()), dWall, 1000.0);
    flash->Update(false);
    EXPECT_NEAR(double(movie->GetLastAdvanceTime()), dWall, 1000.0);
}

// The bridge's pass brackets save and put back just the states the movies change, so that what the engine set
// between them through its caches stays as the caches hold it.
TEST_F(ZrFlashManagerTest, APassPutsBackTheStatesTheMoviesChangeAndLeavesTheOthers)
{
    ZrD3D9ResetHooks();
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::CreationParameters p;
    p.m_uWidth = 64;
    p.m_uHeight = 64;
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    EnPointer<EnDX9Renderer> spRenderer(EnDX9Renderer::Create(p));
    ASSERT_NE(spRenderer.Get(), nullptr);
    IDirect3DDevice9* device = spRenderer->GetD3DDevice();
    EnGFxRenderer* gfx = EnGFxRenderer::Create(spRenderer, nullptr);
    ASSERT_NE(gfx, nullptr);
    EXPECT_TRUE(gfx->HasStateBlock());
    auto state = [device](D3DRENDERSTATETYPE which) {
        DWORD value = 0;
        device->GetRenderState(which, &value);
        return u32(value);
    };
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    D3DMATRIX view{};
    view._11 = view._22 = view._33 = view._44 = 1.0f;
    device->SetTransform(D3DTS_VIEW, &view);

    gfx->Begin();
    gfx->SetWireframe(true);
    EXPECT_EQ(u32(D3DFILL_WIREFRAME), state(D3DRS_FILLMODE));
    EnGFxPlayerRenderer::SetListStates(device);
    EXPECT_EQ(u32(D3DCULL_NONE), state(D3DRS_CULLMODE));
    // Something drawn between that is no movie state stays as it was set.
    view._42 = 5.0f;
    device->SetTransform(D3DTS_VIEW, &view);
    gfx->End();
    EXPECT_EQ(u32(D3DCULL_CW), state(D3DRS_CULLMODE));
    EXPECT_EQ(1u, state(D3DRS_LIGHTING));
    EXPECT_EQ(u32(D3DFILL_SOLID), state(D3DRS_FILLMODE));
    D3DMATRIX now{};
    device->GetTransform(D3DTS_VIEW, &now);
    EXPECT_EQ(5.0f, now._42);
    gfx->DecRefCount();
    spRenderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9ResetHooks();
}

// A movie drawn at once outside the frame gets a device scene of its own and leaves the renderer's frame state and
// the bridge's current target as they were; inside a frame the frame's scene serves.
TEST_F(ZrFlashManagerTest, DisplayMovieNowDrawsInASceneOfItsOwnOnlyOutsideAFrame)
{
    ZrD3D9ResetHooks();
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    EnDX9Renderer::CreationParameters p;
    p.m_uWidth = 400;
    p.m_uHeight = 300;
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
    EnPointer<EnDX9Renderer> spRenderer(EnDX9Renderer::Create(p));
    ASSERT_NE(spRenderer.Get(), nullptr);
    ASSERT_TRUE(ZrFlashManager::Create(spRenderer));
    ZrFlashManager* flash = ZrFlashManager::Get();
    ZrFlashOverlayMovie* movie = flash->CreateOverlayMovie(ZrPath(u"Flash/Menu.swf"), 0);
    ASSERT_NE(movie, nullptr);
    movie->SetViewport(0, 0, 400, 300, 1.0f, 0, 400, 300, 400.0f / 300.0f);
    movie->SetVisible(true);
    flash->Update(false);
    IDirect3DDevice9* device = spRenderer->GetD3DDevice();
    auto* player = static_cast<EnGFxPlayerRenderer*>(flash->GetBridge()->GetRenderer()->GetPlayerRenderer());
    const u32 uScenes = ZrD3D9CountCalls(device, ZR_D3D9_CALL_BEGIN_SCENE);
    const u32 uEnds = ZrD3D9CountCalls(device, ZR_D3D9_CALL_END_SCENE);
    const u32 uQuads = player->GetDeviceQuadCount();
    ZrFxRenderTarget* pkCurrent = flash->GetBridge()->m_pkCurrentTarget;
    flash->DisplayMovieNow(movie);
    EXPECT_EQ(ZrD3D9CountCalls(device, ZR_D3D9_CALL_BEGIN_SCENE), uScenes + 1);
    EXPECT_EQ(ZrD3D9CountCalls(device, ZR_D3D9_CALL_END_SCENE), uEnds + 1);
    EXPECT_GT(player->GetDeviceQuadCount(), uQuads);
    EXPECT_EQ(spRenderer->GetFrameState(), EnRenderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_EQ(flash->GetBridge()->m_pkCurrentTarget, pkCurrent);

    // Inside a frame, into its current group: no second scene, and the frame goes on to its display.
    ASSERT_TRUE(spRenderer->BeginFrame());
    ASSERT_TRUE(spRenderer->BeginUsingRenderTargetGroup(spRenderer->GetDefaultRenderTargetGroup(),
                                                        EnRenderer::CLEAR_ALL));
    const u32 uInside = ZrD3D9CountCalls(device, ZR_D3D9_CALL_BEGIN_SCENE);
    const u32 uQuadsInside = player->GetDeviceQuadCount();
    flash->DisplayMovieNow(movie);
    EXPECT_EQ(ZrD3D9CountCalls(device, ZR_D3D9_CALL_BEGIN_SCENE), uInside);
    EXPECT_GT(player->GetDeviceQuadCount(), uQuadsInside);
    EXPECT_EQ(flash->GetBridge()->m_pkCurrentTarget, pkCurrent);
    EXPECT_TRUE(spRenderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(spRenderer->EndFrame());
    EXPECT_TRUE(spRenderer->DisplayFrame());
    flash->DisplayMovieNow(nullptr);
    ZrFlashManager::Destroy();
    spRenderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
}

// The player's objects take their memory through the manager's system allocator, which counts it; between screens
// the definitions of destroyed movies go, and so does the allocator at Destroy.
TEST_F(ZrFlashManagerTest, ThePlayerAllocatesThroughItsSystemAllocatorAndReleasesItsCaches)
{
    ASSERT_EQ(ZrFlashSysAllocator::Get(), nullptr);
    ZrFlashManager* flash = Make();
    ZrFlashSysAllocator* allocator = ZrFlashSysAllocator::Get();
    ASSERT_NE(allocator, nullptr);
    EXPECT_EQ(ZrFxGetSysAllocator(), allocator);
    EXPECT_EQ(allocator->GetPartition(), &ZrMemoryPartition::GetDefault());
    ASSERT_NE(allocator->GetInitializer(), nullptr);
    EXPECT_EQ(allocator->GetInitializer()->m_uInitialBlockSize, 33554432u);
    EXPECT_EQ(allocator->GetInitializer()->m_uMinExtraBlockSize, 4194304u);
    EXPECT_EQ(allocator->GetInitializer()->m_pPartition, &ZrMemoryPartition::GetDefault());
    const u64 uTotal = allocator->GetTotalBytes(), uInUse = allocator->GetBytesInUse();
    EXPECT_GT(uInUse, 0u); // the bridge's states and fonts
    ZrFlashOverlayMovie* movie = flash->CreateOverlayMovie(ZrPath(u"Flash/Menu.swf"), 0);
    ASSERT_NE(movie, nullptr);
    EXPECT_GT(allocator->GetTotalBytes(), uTotal);
    EXPECT_GT(allocator->GetBytesInUse(), uInUse);
    // Shown, its definition stays; destroyed, it goes at the next release.
    flash->ReleaseCachedMemory();
    EXPECT_EQ(flash->GetReleasedMovieCount(), 0u);
    ASSERT_TRUE(flash->DestroyMovie(movie));
    flash->Update(true);
    flash->ReleaseCachedMemory();
    EXPECT_EQ(flash->GetReleasedMovieCount(), 1u);
    EXPECT_EQ(flash->GetCacheReleaseCount(), 2u);
    EXPECT_EQ(allocator->GetBytesInUse(), uInUse);
    ZrFlashManager::Destroy();
    EXPECT_EQ(ZrFlashSysAllocator::Get(), nullptr);
    EXPECT_EQ(ZrFxGetSysAllocator(), nullptr);
    // Everything the player made through it has gone back.
    EXPECT_EQ(allocator->GetBytesInUse(), 0u);
    // A second manager reuses the one allocator and its one initialiser.
    const u32 uInitializers = ZrMemoryPartition::GetInitializerCount();
    Make();
    EXPECT_EQ(ZrFlashSysAllocator::Get(), allocator);
    EXPECT_EQ(ZrMemoryPartition::GetInitializerCount(), uInitializers);
}

TEST_F(ZrFlashManagerTest, ThreeDMovieSizesFollowTheirPickVolumes)
{
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The world size of a movie: its twips corners (W × 20, H × 20) through the matrix.
    auto size = [&](const ZrFlashPlacement& p) {
        f32 m[16];
        ZrFlashManager::ComputeMovieView(p, 1024, 576, identity, m);
        const f32 w = 1024 * 20.0f, h = 576 * 20.0f;
        const f32 across = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) * w;
        const f32 down = std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]) * h;
        return std::make_pair(across, down);
    };
    for (f32 scale : {0.5f, 1.0f, 3.0f}) {
        ZrFlashPlacement none;
        none.m_fScale = scale;
        auto [w, h] = size(none);
        EXPECT_NEAR(w, 1024.0f, 1e-2f) << scale;
        EXPECT_NEAR(h, 576.0f, 1e-2f) << scale;
    }
    ZrFlashPlacement boxes;
    boxes.m_ePick = ZrFlashPlacement::PICK_BOXES;
    boxes.m_afFirstExtents[0] = 2;
    boxes.m_afFirstExtents[2] = 1;
    boxes.m_afSecondExtents[0] = 2;
    boxes.m_afSecondExtents[2] = 1;
    auto [w, h] = size(boxes);
    EXPECT_NEAR(w, 4.0f, 1e-4f);
    EXPECT_NEAR(h, 2.0f, 1e-4f);
    // The plane starts at the box's top-left corner: x − E.x, z + E.z for a centred box.
    f32 m[16];
    ZrFlashManager::ComputeMovieView(boxes, 1024, 576, identity, m);
    EXPECT_NEAR(m[12], -2.0f, 1e-5f);
    EXPECT_NEAR(m[14], 1.0f, 1e-5f);
    // The movie's y runs along −z.
    EXPECT_LT(m[6], 0.0f);
    // A scaled node scales the box, its plane and the way to its corner alike.
    boxes.m_fScale = 3.0f;
    auto [ws, hs] = size(boxes);
    EXPECT_NEAR(ws, 12.0f, 1e-3f);
    EXPECT_NEAR(hs, 6.0f, 1e-3f);
    ZrFlashManager::ComputeMovieView(boxes, 1024, 576, identity, m);
    EXPECT_NEAR(m[12], -6.0f, 1e-4f);
    EXPECT_NEAR(m[14], 3.0f, 1e-4f);
}

namespace
{
const char* const RED_AND_BLUE = R"(<movie width="1024" height="576" fps="30">
  <style name="Red" fill="#FF0000"/>
  <style name="Blue" fill="#0000FF"/>
  <node name="Stage" kind="Shape" w="1024" h="576" style="Red"/>
  <node name="Box" kind="Shape" x="100" y="100" w="100" h="50" style="Blue"/>
</movie>)";
const char* const TEXT = R"(<movie width="1024" height="576" fps="30">
  <style name="Red" fill="#FF0000"/>
  <style name="Ink" text="#FFFFFFFF" size="48" font="$Body"/>
  <node name="Stage" kind="Shape" w="1024" h="576" style="Red"/>
  <node name="Title" kind="Text" x="100" y="300" w="600" h="80" style="Ink" text="New game"/>
</movie>)";
const char* const GREEN = R"(<movie width="1024" height="576" fps="30">
  <style name="Green" fill="#00FF00"/>
  <node name="Box" kind="Shape" x="100" y="100" w="100" h="50" style="Green"/>
</movie>)";

const char* const IMAGE = R"(<movie width="1024" height="576" fps="30">
  <style name="Red" fill="#FF0000"/>
  <image name="Crest" w="64" h="64" src="Crest"/>
  <node name="Panel" kind="Shape" w="1024" h="576" style="Red"/>
  <node name="Badge" kind="Image" x="100" y="100" w="200" h="100" image="Crest"/>
</movie>)";

// The overlays drawn by the bridge's click in a "HUD" pass, on the OpenGL device offscreen.
class ZrFlashGLTest : public ZrFlashManagerTest
{
protected:
    void SetUp() override
    {
        ZrFlashManagerTest::SetUp();
        WriteFile(Work() / "Flash/Test.gfx", RED_AND_BLUE);
        WriteFile(Work() / "Flash/Green.gfx", GREEN);
        WriteFile(Work() / "Flash/Text.gfx", TEXT);
        WriteFile(Work() / "Flash/Image.gfx", IMAGE);
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(ZrPlatformVideoStart());
        ASSERT_TRUE(ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl")));
        ASSERT_EQ(ZR_D3D9_DEVICE_GL, EnDX9Renderer::ChooseDevice());
        m_pWindow = ZrPlatformCreateWindow("flash", 0, 0, WIDTH, HEIGHT);
        ZrPlatformSetOpenGLWindows(false);
        ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
        ASSERT_NE(m_pWindow, nullptr);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = WIDTH;
        p.m_uHeight = HEIGHT;
        p.m_pkDeviceWindow = m_pWindow;
        p.m_pkFocusWindow = m_pWindow;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
        ASSERT_NE(m_spRenderer.Get(), nullptr);
        ASSERT_TRUE(ZrFlashManager::Create(m_spRenderer));
    }
    void TearDown() override
    {
        ZrFlashManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        ZrPlatformVideoStop();
        ZrFlashManagerTest::TearDown();
    }
    ZrFlashOverlayMovie* Overlay(const char16_t* path, i32 depth)
    {
        ZrFlashOverlayMovie* movie = ZrFlashManager::Get()->CreateOverlayMovie(ZrPath(path), depth);
        if (movie) {
            movie->SetViewport(0, 0, WIDTH, HEIGHT, 1.0f, 0, WIDTH, HEIGHT, f32(WIDTH) / f32(HEIGHT));
            movie->SetVisible(true);
        }
        return movie;
    }
    // One step and one frame: the click in the HUD pass over the cleared back buffer; the picture before display.
    // With bTextures the texture movies draw into their textures first, as the frame's texture step does.
    EnPointer<EnPixelData> Frame(const char* shot = nullptr, bool bTextures = false)
    {
        ZrFlashManager::Get()->Update(false);
        m_spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        if (bTextures)
            ZrFlashManager::Get()->GetBridge()->RenderTextureMovies();
        EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                              EnRenderer::CLEAR_ALL));
        EnPointer<ZrRenderPass> hud(new ZrRenderPass("HUD"));
        hud->AddClick(ZrFlashManager::Get()->GetBridge()->GetOverlayClick());
        hud->Render();
        EnPointer<EnPixelData> picture(m_spRenderer->TakeScreenShot(nullptr, nullptr));
        if (const char* dir = std::getenv("BTV_FLASH_SHOT_DIR"); dir && shot) {
            EXPECT_TRUE(m_spRenderer->SaveScreenShot((std::string(dir) + "/" + shot).c_str(), 1));
        }
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        return picture;
    }
    // Within 2/255 of the colour at the pixel (bytes B, G, R, X).
    static ::testing::AssertionResult PixelIs(const EnPixelData* picture, u32 x, u32 y, u8 r, u8 g, u8 b)
    {
        if (!picture)
            return ::testing::AssertionFailure() << "no picture";
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        auto near = [](u8 a, u8 e) { return std::abs(int(a) - int(e)) <= 2; };
        if (near(p[2], r) && near(p[1], g) && near(p[0], b))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << x << "," << y << " is " << int(p[2]) << " " << int(p[1]) << " "
                                             << int(p[0]);
    }

    static constexpr u32 WIDTH = 1024, HEIGHT = 576;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnDX9Renderer> m_spRenderer;
};
} // namespace

TEST_F(ZrFlashGLTest, AnOverlayDrawsInTheHudPassAndTheDepthsDecideWhichWins)
{
    ZrFlashOverlayMovie* panel = Overlay(u"Flash/Gui/Test.swf", 3000);
    ASSERT_NE(panel, nullptr);
    EnPointer<EnPixelData> picture = Frame("flash_overlay.png");
    EXPECT_TRUE(PixelIs(picture, 150, 125, 0, 0, 255));
    EXPECT_TRUE(PixelIs(picture, 600, 400, 255, 0, 0));
    EXPECT_TRUE(PixelIs(picture, 99, 125, 255, 0, 0));  // just left of the box
    EXPECT_TRUE(PixelIs(picture, 100, 100, 0, 0, 255)); // its first pixel
    EXPECT_TRUE(PixelIs(picture, 199, 149, 0, 0, 255)); // its last
    EXPECT_TRUE(PixelIs(picture, 200, 150, 255, 0, 0));

    ZrFlashOverlayMovie* green = Overlay(u"Flash/Gui/Green.swf", 3002);
    ASSERT_NE(green, nullptr);
    picture = Frame("flash_overlay_green.png");
    EXPECT_TRUE(PixelIs(picture, 150, 125, 0, 255, 0));
    EXPECT_TRUE(PixelIs(picture, 600, 400, 255, 0, 0));

    ZrFlashManager::Get()->SetMovieDepth(panel, 3002);
    ZrFlashManager::Get()->SetMovieDepth(green, 3000);
    picture = Frame("flash_overlay_swapped.png");
    EXPECT_TRUE(PixelIs(picture, 150, 125, 0, 0, 255));
    EXPECT_TRUE(PixelIs(picture, 600, 400, 255, 0, 0));

    // Hidden overlays draw nothing: the cleared picture stays.
    panel->SetVisible(false);
    green->SetVisible(false);
    picture = Frame();
    EXPECT_TRUE(PixelIs(picture, 150, 125, 0, 0, 0));
    EXPECT_EQ(ZrFlashManager::Get()->GetBridge()->m_fOverlayTime, 0.0f);
}

// An image shows the engine texture bound to it through the renderer's texture data: a source texture's texels, or
// what a texture movie drew into its texture.
TEST_F(ZrFlashGLTest, ImagesShowSourceTexturesAndTextureMoviesOnTheDevice)
{
    EnPointer<EnImageConverter> spBefore = EnImageConverter::GetImageConverter();
    if (!spBefore)
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
    ZrFlashOverlayMovie* movie = Overlay(u"Flash/Image.swf", 0);
    ASSERT_NE(movie, nullptr);
    // Unbound, the image draws nothing: the panel shows through.
    EnPointer<EnPixelData> picture = Frame();
    EXPECT_TRUE(PixelIs(picture, 150, 150, 255, 0, 0));

    // Two texels, blue and white, stretched over the image's 200 x 100.
    EnPointer<EnPixelData> spTexels(new EnPixelData(2, 1, EnPixelFormat::RGBA32, 1, 1));
    const u8 aTexels[8] = {0, 0, 255, 255, 255, 255, 255, 255};
    std::memcpy(spTexels->GetPixels(0), aTexels, sizeof(aTexels));
    EnPointer<EnSourceTexture> spSource(EnSourceTexture::Create(
        spTexels, {EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH, EnTexture::MIPMAP_NO}));
    ASSERT_NE(spSource.Get(), nullptr);
    ASSERT_TRUE(movie->SetImage(ZrConstString8("Crest"), spSource));
    auto* player =
        static_cast<EnGFxPlayerRenderer*>(ZrFlashManager::Get()->GetBridge()->GetRenderer()->GetPlayerRenderer());
    const u32 uImages = player->GetDeviceImageCount();
    picture = Frame("flash_image.png");
    EXPECT_EQ(player->GetDeviceImageCount(), uImages + 1);
    EXPECT_TRUE(PixelIs(picture, 125, 150, 0, 0, 255));
    EXPECT_TRUE(PixelIs(picture, 275, 150, 255, 255, 255));
    EXPECT_TRUE(PixelIs(picture, 99, 150, 255, 0, 0));
    EXPECT_TRUE(PixelIs(picture, 150, 99, 255, 0, 0));
    EXPECT_TRUE(PixelIs(picture, 150, 200, 255, 0, 0));

    // A texture movie of the green panel, drawn by the texture step before the overlays that show it.
    ZrFlashRenderedTexture* texture =
        ZrFlashManager::Get()->CreateTextureMovie(ZrPath(u"Flash/Gui/Other.swf"), 64, 64, 1.0f, 1.0f);
    ASSERT_NE(texture, nullptr);
    texture->SetVisible(true);
    EnGFxTextureMovie* bridge = texture->GetBridgeTextureMovie();
    ASSERT_TRUE(bridge && bridge->m_spTexture);
    ASSERT_TRUE(movie->GetBridgeMovie()->SetImage("Crest", bridge->m_spTexture));
    const u32 uDraws = bridge->m_uDraws;
    picture = Frame("flash_image_texture_movie.png", true);
    EXPECT_GT(bridge->m_uDraws, uDraws);
    EXPECT_TRUE(PixelIs(picture, 125, 150, 0, 255, 0));
    EXPECT_TRUE(PixelIs(picture, 275, 150, 0, 255, 0));
    EXPECT_TRUE(PixelIs(picture, 99, 150, 255, 0, 0));
    EnImageConverter::SetImageConverter(spBefore);
}

TEST_F(ZrFlashGLTest, TextDrawsItsGlyphsFromTheAtlasInsideItsInkSpan)
{
    ZrFlashOverlayMovie* movie = Overlay(u"Flash/Text.swf", 0);
    ASSERT_NE(movie, nullptr);
    EnPointer<EnPixelData> picture = Frame("flash_text.png");
    ASSERT_NE(picture.Get(), nullptr);
    auto* player = static_cast<EnGFxPlayerRenderer*>(ZrFlashManager::Get()->GetBridge()->GetRenderer()->GetPlayerRenderer());
    const ZrFxDrawList& list = player->GetLastList();
    const ZrFxDrawItem* text = nullptr;
    for (const ZrFxDrawItem& item : list.m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
            text = &item;
    ASSERT_NE(text, nullptr);
    // White ink on red: within the ink span many pixels are white, outside it (and above the box) none.
    u32 inside = 0, outside = 0;
    for (u32 y = 300; y < 380; ++y)
        for (u32 x = 60; x < 800; ++x) {
            const u8* p = picture->GetPixels() + (y * WIDTH + x) * 4;
            const bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
            if (!white)
                continue;
            if (i32(x) >= text->m_iInkX0 - 1 && i32(x) <= text->m_iInkX1 + 1)
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 300u);
    EXPECT_EQ(outside, 0u);
    EXPECT_TRUE(PixelIs(picture, 900, 500, 255, 0, 0));
}

namespace
{
// The overlays drawn by the bridge's click in a "HUD" pass through the Direct3D 10 renderer's 2D canvas, on its
// OpenGL device offscreen.
class ZrFlashDx10GLTest : public ZrFlashManagerTest
{
protected:
    void SetUp() override
    {
        ZrFlashManagerTest::SetUp();
        WriteFile(Work() / "Flash/Text.gfx", TEXT);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(m_bVideo = ZrPlatformVideoStart());
        ZrPlatformSetOpenGLWindows(true);
        m_pWindow = ZrPlatformCreateWindow("flash d3d10", 0, 0, WIDTH, HEIGHT);
        ZrPlatformSetOpenGLWindows(false);
        ASSERT_NE(m_pWindow, nullptr);
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_GL);
        m_kLibrary.Start();
        EnD3D10Renderer::CreationParameters p;
        p.m_bCreateDefaultSwapChain = true;
        p.m_eDepthStencilFormat = DXGI_FORMAT_D24_UNORM_S8_UINT;
        p.m_kSwapChainDesc.BufferDesc.Width = WIDTH;
        p.m_kSwapChainDesc.BufferDesc.Height = HEIGHT;
        p.m_kSwapChainDesc.SampleDesc = {1, 0};
        p.m_kSwapChainDesc.Windowed = 1;
        p.m_kSwapChainDesc.OutputWindow = m_pWindow;
        p.m_bAssociateWindow = true;
        ASSERT_TRUE(EnD3D10Renderer::Create(p, m_spRenderer));
        ASSERT_TRUE(ZrBakingCanvas::CreateInstance());
        ASSERT_NE(dynamic_cast<ZrBakingCanvasDx10*>(ZrBakingCanvas::GetInstance()), nullptr);
        ASSERT_TRUE(ZrFlashManager::Create(m_spRenderer));
        ASSERT_EQ(EnGFxRenderer::GetDrawSink(), &ZrFlashCanvasSink::Get());
    }
    void TearDown() override
    {
        ZrFlashManager::Destroy();
        EXPECT_EQ(ZrFlashCanvasSink::Get().GetCoverageTextureCount(), 0u);
        ZrBakingCanvas::DestroyInstance();
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
        ZrD3D10ResetHooks();
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
        ZrFlashManagerTest::TearDown();
    }
    // One step and one frame through the HUD pass over the black clear: the picture (bytes R, G, B, A).
    EnPointer<EnPixelData> Frame(const char* shot)
    {
        ZrFlashManager::Get()->Update(false);
        m_spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        EXPECT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
        // Direct3D 10 keeps the viewport across targets: the whole target, as the frame's cameras set it.
        const EnRectF whole{0.0f, 1.0f, 1.0f, 0.0f};
        m_spRenderer->SetScreenSpaceCameraData(&whole);
        EnPointer<ZrRenderPass> hud(new ZrRenderPass("HUD"));
        hud->AddClick(ZrFlashManager::Get()->GetBridge()->GetOverlayClick());
        hud->Render();
        EnPointer<EnPixelData> picture(m_spRenderer->TakeScreenShot(nullptr, nullptr));
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        if (const char* dir = std::getenv("BTV_FLASH_SHOT_DIR"); dir && picture) {
            std::vector<uint8_t> rgba(picture->GetPixels(), picture->GetPixels() + size_t(WIDTH) * HEIGHT * 4);
            for (size_t i = 3; i < rgba.size(); i += 4)
                rgba[i] = 255;
            ZrTestPng::Write(std::string(dir) + "/" + shot, WIDTH, HEIGHT, rgba);
        }
        return picture;
    }

    static constexpr u32 WIDTH = 1024, HEIGHT = 576;
    bool m_bVideo = false;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    ZrTestD3D10Library m_kLibrary;
};
} // namespace

// Text through the Direct3D 10 canvas shows its glyphs, not their boxes: white ink on the red panel only inside the
// run's ink span; along the middle of the small letters a row crosses stroke after stroke (a box would be one run of
// ink), the letters' inner spaces stay red, and the strokes' edges are blended between red and white. A second
// frame reuses the atlas's texture.
TEST_F(ZrFlashDx10GLTest, TextDrawsItsGlyphsFromTheAtlasNotTheirBoxes)
{
    ZrFlashOverlayMovie* movie = ZrFlashManager::Get()->CreateOverlayMovie(ZrPath(u"Flash/Text.swf"), 0);
    ASSERT_NE(movie, nullptr);
    movie->SetViewport(0, 0, WIDTH, HEIGHT, 1.0f, 0, WIDTH, HEIGHT, f32(WIDTH) / f32(HEIGHT));
    movie->SetVisible(true);
    EnPointer<EnPixelData> picture = Frame("flash_text_d3d10.png");
    ASSERT_NE(picture.Get(), nullptr);
    auto* player =
        static_cast<EnGFxPlayerRenderer*>(ZrFlashManager::Get()->GetBridge()->GetRenderer()->GetPlayerRenderer());
    const ZrFxDrawList& list = player->GetLastList();
    const ZrFxDrawItem* text = nullptr;
    for (const ZrFxDrawItem& item : list.m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT)
            text = &item;
    ASSERT_NE(text, nullptr);
    ASSERT_GT(text->m_uGlyphCount, 0u);
    const u8* px = picture->GetPixels();
    auto at = [&](u32 x, u32 y) { return px + (size_t(y) * WIDTH + x) * 4; };
    // The glyphs' boxes, in screen pixels.
    f32 top = 1e9f, bottom = -1e9f;
    for (u32 g = 0; g < text->m_uGlyphCount; ++g) {
        const ZrFxGlyphQuad& q = list.m_aGlyphs[text->m_uFirstGlyph + g];
        top = std::min(top, q.m_fY);
        bottom = std::max(bottom, q.m_fY + q.m_fHeight);
    }
    ASSERT_LT(top, bottom);
    u32 inside = 0, outside = 0, edges = 0, holes = 0;
    for (u32 y = 250; y < 420; ++y)
        for (u32 x = 40; x < 900; ++x) {
            const u8* c = at(x, y);
            const bool inBox = i32(x) >= text->m_iInkX0 - 1 && i32(x) <= text->m_iInkX1 + 1 && f32(y) >= top - 1 &&
                               f32(y) <= bottom + 1;
            // Red stays full where white ink blends in: green and blue grow together with the coverage.
            EXPECT_GE(c[0], 253) << x << "," << y;
            EXPECT_NEAR(c[1], c[2], 2) << x << "," << y;
            if (c[1] > 200)
                (inBox ? inside : outside) += 1;
            else if (c[1] > 40 && inBox)
                ++edges;
            else if (c[1] < 3 && inBox)
                ++holes;
        }
    EXPECT_GT(inside, 300u);
    EXPECT_EQ(outside, 0u);
    EXPECT_GT(edges, 100u) << "the strokes' edges are blended";
    EXPECT_GT(holes, inside) << "most of the glyphs' boxes is panel";
    // Along a row through the middle of the small letters ("ew gam" and "e") ink starts again and again.
    const u32 mid = u32(std::lround(text->m_fY - 0.25f * f32(text->m_uPixelSize)));
    u32 starts = 0;
    bool ink = false;
    for (i32 x = text->m_iInkX0 - 1; x <= text->m_iInkX1 + 1; ++x) {
        const bool now = at(u32(x), mid)[1] > 128;
        starts += now && !ink;
        ink = now;
    }
    EXPECT_GE(starts, 10u) << "row " << mid;
    // The panel far from the text is the red fill.
    EXPECT_EQ(at(900, 500)[0], 255);
    EXPECT_LE(at(900, 500)[1], 1);
    // A second frame draws from the same texture of the unchanged atlas.
    const u32 uploads = ZrFlashCanvasSink::Get().GetCoverageUploadCount();
    EXPECT_GE(ZrFlashCanvasSink::Get().GetCoverageTextureCount(), 1u);
    EnPointer<EnPixelData> again = Frame("flash_text_d3d10_again.png");
    ASSERT_NE(again.Get(), nullptr);
    EXPECT_EQ(ZrFlashCanvasSink::Get().GetCoverageUploadCount(), uploads);
    EXPECT_EQ(0, std::memcmp(again->GetPixels(), px, size_t(WIDTH) * HEIGHT * 4));
}

// Without a device the player renderer answers the size of the target the sink draws into, which a 3D movie's list
// needs to widen glyphs that project thinner than a pixel; with no target it has none.
TEST_F(ZrFlashDx10GLTest, WithoutADeviceTheTargetSizeIsTheSinksTarget)
{
    auto* player =
        static_cast<EnGFxPlayerRenderer*>(ZrFlashManager::Get()->GetBridge()->GetRenderer()->GetPlayerRenderer());
    ASSERT_TRUE(player->Attach(nullptr));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    u32 width = 0, height = 0;
    EXPECT_TRUE(ZrFlashCanvasSink::Get().GetTargetSize(width, height));
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
    width = height = 0;
    EXPECT_TRUE(player->GetTargetSize(width, height));
    EXPECT_EQ(width, WIDTH);
    EXPECT_EQ(height, HEIGHT);
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    player->Detach();
    EXPECT_FALSE(player->GetTargetSize(width, height)) << "detached";
}

// Without a device (the recording renderer of a machine without a display) the canvas draws the overlays in the HUD
// pass, and the recording renderer receives its draws: one quad per rectangle.
TEST_F(ZrFlashManagerTest, TheRecordingRendererReceivesTheCanvasDrawsOfTheHudPass)
{
    ZrTestStartSceneFramework();
    ZrRecordingManagerScope recordingManager;
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 800;
    config->m_uHeight = 600;
    const bool ownRenderer = !ZrRendererManager::Get();
    if (ownRenderer) {
        ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    }
    auto* manager = static_cast<ZrRendererManagerRecording*>(ZrRendererManager::Get());
    ZrFlashManager* flash = Make();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(EnGFxRenderer::GetDrawSink(), &ZrFlashCanvasSink::Get());
    EXPECT_EQ(manager->GetRenderPass(ZrRendererManager::PASS_HUD)->GetClickCount(), 1u);
    EXPECT_STREQ(manager->GetFrame()->GetRenderSteps().GetHeadPos()->m_pkElement->GetName(), "Flash texture render step");
    ZrFlashOverlayMovie* movie = flash->CreateOverlayMovie(ZrPath(u"Flash/Menu.swf"), 0);
    ASSERT_NE(movie, nullptr);
    movie->SetViewport(0, 0, 800, 600, 1.0f, 0, 800, 600, 4.0f / 3.0f);
    movie->SetVisible(true);
    flash->Update(false);
    EnRecordingRenderer* recording = manager->GetRecordingRenderer();
    auto draws = [&]() {
        u32 count = 0;
        for (u32 i = 0; i < recording->GetRecordCount(); ++i)
            if (recording->GetRecord(i).m_eCall == EnRecordingRenderer::CALL_DRAW_2D)
                ++count;
        return count;
    };
    recording->ClearRecords();
    manager->RenderFrame();
    EXPECT_EQ(draws(), 1u); // the one panel of the movie
    const auto lastDraw = [&]() {
        EnRecordingRenderer::Record found{};
        for (u32 i = 0; i < recording->GetRecordCount(); ++i)
            if (recording->GetRecord(i).m_eCall == EnRecordingRenderer::CALL_DRAW_2D)
                found = recording->GetRecord(i);
        return found;
    };
    const EnRecordingRenderer::Record upright = lastDraw();
    // Turned, the panel goes as one list of triangles: two for the whole rectangle, which no clip cuts.
    ZrFxMovieView* view = movie->GetBridgeMovie()->m_pkView;
    view->SetNodeRotation(static_cast<u32>(view->FindPath("Menu")), 45);
    flash->Update(false);
    recording->ClearRecords();
    manager->RenderFrame();
    EXPECT_EQ(draws(), 1u);
    const EnRecordingRenderer::Record turned = lastDraw();
    EXPECT_EQ(turned.m_uValue, 2u);
    EXPECT_EQ(upright.m_uValue, 2u);
    // The sink draws the prepared list: one list of triangles a command, upright or turned.
    EXPECT_EQ(turned.m_uKind, u32(ZrBakingCanvas::TRIANGLE_LIST));
    EXPECT_EQ(upright.m_uKind, u32(ZrBakingCanvas::TRIANGLE_LIST));
    movie->SetVisible(false);
    recording->ClearRecords();
    manager->RenderFrame();
    EXPECT_EQ(draws(), 0u);
    ZrFlashManager::Destroy();
    EXPECT_EQ(EnGFxRenderer::GetDrawSink(), nullptr);
    EXPECT_EQ(manager->GetRenderPass(ZrRendererManager::PASS_HUD)->GetClickCount(), 0u);
    if (ownRenderer)
        ZrRendererManager::Destroy();
}

// A texture movie renders into a texture of its scaled size (width 0: the movie's, truncated), is drawn by the
// texture step while dirty, and gets a new target after a device reset before it draws again.
TEST_F(ZrFlashManagerTest, TextureMoviesTakeTheirScaledSizeAndANewTargetAfterAReset)
{
    ZrTestStartSceneFramework();
    WriteFile(Work() / "Flash/Odd.gfx", "<movie width=\"401\" height=\"301\" fps=\"30\"><style name=\"S\" "
                                        "fill=\"#FF0000\"/><node name=\"P\" kind=\"Shape\" w=\"10\" h=\"10\" "
                                        "style=\"S\"/></movie>");
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 800;
    config->m_uHeight = 600;
    const bool ownRenderer = !ZrRendererManager::Get();
    if (ownRenderer) {
        ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    }
    ZrFlashManager* flash = Make();
    ZrFlashRenderedTexture* movie = flash->CreateTextureMovie(ZrPath(u"Flash/Gui/Odd.swf"), 0, 0, 0.5f, 0.5f);
    ASSERT_NE(movie, nullptr);
    EnGFxTextureMovie* bridge = movie->GetBridgeTextureMovie();
    ASSERT_NE(bridge->m_spTexture, nullptr);
    EXPECT_EQ(bridge->m_spTexture->GetWidth(), 200u);
    EXPECT_EQ(bridge->m_spTexture->GetHeight(), 150u);
    EXPECT_TRUE(bridge->m_bTransparent);
    ASSERT_NE(movie->GetTexture(), nullptr);
    EXPECT_EQ(movie->GetTexture()->GetEnTexture(), bridge->m_spTexture);
    auto* path = static_cast<EnStringExtraData*>(bridge->m_spTexture->GetExtraData(EnFixedString("FlashTex")));
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path->GetValue(), "Flash\\Gui\\Odd.swf");
    EXPECT_EQ(flash->GetBridge()->m_kTextureMovies.size(), 1u);

    movie->SetVisible(true);
    flash->Update(false);
    flash->GetBridge()->RenderTextureMovies();
    EXPECT_EQ(bridge->m_uDraws, 1u);
    flash->GetBridge()->RenderTextureMovies(); // not dirty: not drawn
    EXPECT_EQ(bridge->m_uDraws, 1u);

    ZrFxRenderTarget* before = bridge->m_pkTarget;
    before->AddRef();
    flash->GetBridge()->OnDeviceReset(true);
    flash->GetBridge()->OnDeviceReset(false);
    EXPECT_NE(bridge->m_pkTarget, nullptr);
    EXPECT_NE(bridge->m_pkTarget, before);
    before->Release();
    EXPECT_EQ(flash->GetBridge()->m_pkCurrentTarget, nullptr);
    flash->Update(false);
    flash->GetBridge()->RenderTextureMovies();
    EXPECT_EQ(bridge->m_uDraws, 2u);
    EXPECT_EQ(flash->GetBridge()->m_pkCurrentTarget, bridge->m_pkTarget);
    EXPECT_TRUE(flash->DestroyMovie(movie));
    flash->Update(false);
    EXPECT_TRUE(flash->GetBridge()->m_kTextureMovies.empty());
    ZrFlashManager::Destroy();
    if (ownRenderer)
        ZrRendererManager::Destroy();
}

// A 3D movie follows its model's node from the camera; a hidden node suppresses the movie, which keeps its last
// matrices, and showing the node again lets it follow once more.
TEST_F(ZrFlashManagerTest, AHiddenNodeSuppressesItsMovieWhichKeepsItsLastMatrices)
{
    ZrTestStartSceneFramework();
    ZrFlashManager* flash = Make();
    ZrFlashMovie3D* movie = flash->Create3DMovie(ZrPath(u"Flash/Menu.swf"));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(flash->GetBridge()->m_k3DMovies.size(), 1u);
    ZrRefPtr<ZrModel> model(new ZrModel());
    EnNode* root = new EnNode;
    model->SetSceneGraph(new ZrSceneGraph(root));
    movie->SetModel(model.Get());
    movie->SetVisible(true);
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    EnGFxMovie3D* bridge = movie->GetBridgeMovie3D();
    flash->Update3DMovies(camera.Get());
    EXPECT_FALSE(movie->IsSuppressed());
    EXPECT_TRUE(bridge->m_bVisible);
    // No collision object: one world unit per movie pixel, so the first row is as long as the factor.
    const f32* v = bridge->m_kView3D;
    EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * 20.0f * 400.0f, 400.0f, 1e-2f);
    f32 last[16];
    std::memcpy(last, bridge->m_kView3D, sizeof last);

    ZrSceneGraphNode* node = model->GetSceneGraphRoot();
    node->SetVisible(false, 0xFF);
    root->SetTranslate(EnPoint3(5.0f, 0.0f, 0.0f));
    flash->Update3DMovies(camera.Get());
    EXPECT_TRUE(movie->IsSuppressed());
    EXPECT_FALSE(bridge->m_bVisible);
    EXPECT_EQ(std::memcmp(last, bridge->m_kView3D, sizeof last), 0);

    node->SetVisible(true, 0xFF);
    flash->Update3DMovies(camera.Get());
    EXPECT_FALSE(movie->IsSuppressed());
    EXPECT_NE(std::memcmp(last, bridge->m_kView3D, sizeof last), 0);
    movie->SetModel(nullptr);
}

// A movie on a plane of the scene draws its stage through its view and projection: here the stage's twips onto the
// top right quarter of the target at half size, at depth 0.5, once without and once with the depth test. The click
// draws 3D movies only while an overlay is shown: the green one's box stands in the left half.
TEST_F(ZrFlashGLTest, ThreeDMoviesDrawTheirStageThroughTheirViewAndProjection)
{
    ASSERT_NE(Overlay(u"Flash/Green.swf", 3000), nullptr);
    ZrFlashMovie3D* movie = ZrFlashManager::Get()->Create3DMovie(ZrPath(u"Flash/Test.swf"));
    ASSERT_NE(movie, nullptr);
    movie->SetViewport(0, 0, WIDTH, HEIGHT, 1.0f, 0, WIDTH, HEIGHT, f32(WIDTH) / f32(HEIGHT));
    movie->SetVisible(true);
    EnGFxMovie3D* bridge = movie->GetBridgeMovie3D();
    const f32 view[16] = {1.0f / 20480.0f, 0, 0, 0, 0, -1.0f / 11520.0f, 0, 0, 0, 0, 1, 0, 0, 1, 0.5f, 1};
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const bool depthTest : {false, true}) {
        SCOPED_TRACE(depthTest);
        bridge->SetViewportFlag16(depthTest);
        bridge->SetView3D(view);
        bridge->SetProjection3D(identity);
        bridge->SetDirty(true);
        EnPointer<EnPixelData> picture = Frame(depthTest ? "threed_depth.png" : "threed.png");
        // Stage (x, y) lands at (512 + x / 2, y / 2): the blue box (100..200, 100..150) at (562..612, 50..75).
        EXPECT_TRUE(PixelIs(picture.Get(), 587, 62, 0, 0, 255));
        EXPECT_TRUE(PixelIs(picture.Get(), 600, 250, 255, 0, 0));
        EXPECT_TRUE(PixelIs(picture.Get(), 1000, 20, 255, 0, 0));
        EXPECT_TRUE(PixelIs(picture.Get(), 256, 144, 0, 0, 0));
        EXPECT_TRUE(PixelIs(picture.Get(), 700, 400, 0, 0, 0));
        EXPECT_TRUE(PixelIs(picture.Get(), 540, 62, 255, 0, 0));
        EXPECT_TRUE(PixelIs(picture.Get(), 150, 125, 0, 255, 0));
    }
}

// A screen on a plane of the scene (the market's squad rows, the formation list) seen smaller than its stage puts its
// rows at fractions of a pixel: each row's hyphen ("REG - P. Savari", "4-4-2") still shows its ink, at every scale a
// panel is seen at, and a cell whose text its box cuts (the market's narrow role and name cells) keeps its ink inside
// the box and none past the box's edge. Stage (x, y) lands at (ox + s x, oy + s y); the hyphen's box is its glyph
// quad through that.
TEST_F(ZrFlashGLTest, EachRowOfAPlaneSeenSmallerThanItsStageKeepsItsHyphenAndItsCellsInk)
{
    std::string rows = R"(<movie width="1280" height="720" fps="30">
  <style name="Cell" text="#FFFFFFFF" font="$Body" size="14" align="left"/>)";
    constexpr u32 ROWS = 12;
    constexpr f32 CELL_X = 400.0f, CELL_W = 60.0f;
    for (u32 row = 0; row < ROWS; ++row) {
        const std::string y = std::to_string(54 + 34 * row);
        rows += "<node name=\"Row" + std::to_string(row) + "\" kind=\"Label\" x=\"120\" y=\"" + y +
                "\" w=\"220\" h=\"22\" style=\"Cell\" text=\"REG - P. Savari\"/>";
        rows += "<node name=\"Cell" + std::to_string(row) + "\" kind=\"Label\" x=\"400\" y=\"" + y +
                "\" w=\"60\" h=\"22\" style=\"Cell\" text=\"Kestrana Albic\"/>";
    }
    rows += "</movie>";
    WriteFile(Work() / "Flash/Rows.gfx", rows);
    WriteFile(Work() / "Flash/Blank.gfx", R"(<movie width="16" height="16" fps="30"/>)");
    ASSERT_NE(Overlay(u"Flash/Blank.swf", 3000), nullptr);
    ZrFlashMovie3D* movie = ZrFlashManager::Get()->Create3DMovie(ZrPath(u"Flash/Rows.swf"));
    ASSERT_NE(movie, nullptr);
    movie->SetViewport(0, 0, WIDTH, HEIGHT, 1.0f, 0, WIDTH, HEIGHT, f32(WIDTH) / f32(HEIGHT));
    movie->SetVisible(true);
    EnGFxMovie3D* bridge = movie->GetBridgeMovie3D();
    const f32 identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const f32 ox = 37.3f, oy = 21.7f;
    for (const f32 s : {0.55f, 0.656f, 0.68f, 0.8f, 0.93f}) {
        SCOPED_TRACE(s);
        const f32 half = f32(WIDTH) / 2.0f, halfH = f32(HEIGHT) / 2.0f;
        const f32 view[16] = {s / (20.0f * half), 0, 0, 0, 0, -s / (20.0f * halfH), 0, 0, 0, 0, 1, 0,
                              ox / half - 1.0f,   1.0f - oy / halfH, 0.5f, 1};
        bridge->SetView3D(view);
        bridge->SetProjection3D(identity);
        bridge->SetDirty(true);
        char shot[48];
        std::snprintf(shot, sizeof shot, "plane_rows_%03d.png", int(s * 1000));
        EnPointer<EnPixelData> picture = Frame(shot);
        ASSERT_NE(picture.Get(), nullptr);
        auto green = [&](i32 x, i32 y) { return u32(picture->GetPixels()[(y * WIDTH + x) * 4 + 1]); };
        const ZrFxDrawList& list = bridge->m_pkView->GetLastDrawList();
        u32 hyphens = 0, cells = 0;
        for (const ZrFxDrawItem& item : list.m_aItems) {
            if (item.m_eKind != ZrFxDrawItem::KIND_TEXT)
                continue;
            if (item.GetText() == "REG - P. Savari") {
                ++hyphens;
                // R, E, G, then the hyphen (a space has no quad).
                ASSERT_GE(item.m_uGlyphCount, 4u);
                const ZrFxGlyphQuad& q = list.m_aGlyphs[item.m_uFirstGlyph + 3];
                const i32 x0 = i32(std::ceil(ox + s * q.m_fX)), x1 = i32(std::floor(ox + s * (q.m_fX + q.m_fWidth)));
                const i32 y0 = i32(std::floor(oy + s * q.m_fY)) - 1,
                          y1 = i32(std::ceil(oy + s * (q.m_fY + q.m_fHeight))) + 1;
                u32 brightest = 0;
                for (i32 y = y0; y < y1; ++y)
                    for (i32 x = x0; x < x1; ++x)
                        brightest = std::max(brightest, green(x, y));
                EXPECT_GE(brightest, 128u) << "the hyphen of the row at stage y " << item.m_fY << " (pixels " << x0
                                           << ".." << x1 << " by " << y0 << ".." << y1 << ")";
            } else if (item.GetText() == "Kestrana Albic") {
                // The cell's box on the target (the cells come in their rows' order): ink within it, none in the 12
                // pixels past its right edge (a pixel is drawn when its centre lies inside, so the first pixel past is
                // the one holding the edge's ceiling).
                const f32 boxY = 54.0f + 34.0f * f32(cells++);
                const f32 top = oy + s * boxY, bottom = oy + s * (boxY + 22.0f);
                const f32 left = ox + s * CELL_X, right = ox + s * (CELL_X + CELL_W);
                u32 ink = 0, past = 0;
                for (i32 y = i32(std::floor(top)); y < i32(std::ceil(bottom)); ++y) {
                    for (i32 x = i32(std::floor(left)); x < i32(std::ceil(right)); ++x)
                        ink += green(x, y) >= 128 ? 1 : 0;
                    for (i32 x = i32(std::ceil(right)); x < i32(std::ceil(right)) + 12; ++x)
                        past = std::max(past, green(x, y));
                }
                // "Kestra" at 14 px shows some 110 to 170 pixels of half ink and more, seen at s squared, whatever
                // the row's fraction of a pixel.
                EXPECT_GE(ink, u32(80.0f * s * s)) << "the cell at stage y " << boxY;
                EXPECT_LE(past, 4u) << "past the cell at stage y " << boxY << " (its edge at " << right << ")";
            }
        }
        EXPECT_EQ(hyphens, ROWS);
        EXPECT_EQ(cells, ROWS);
    }
}

// A layout loading on a worker registers its movies while the main thread's step asks the registry and queues and
// flushes destructions: every movie the worker made is found, queued once and gone after the flush. Run under TSan,
// the registry's readers and the worker's registration must not race.
TEST_F(ZrFlashManagerTest, AWorkerRegistersMoviesWhileTheMainThreadQueriesAndDestroys)
{
    ZrFlashManager* flash = Make();
    constexpr u32 MOVIES = 24;
    std::atomic<ZrFlashMovie*> made[MOVIES] = {};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (u32 i = 0; i < MOVIES; ++i)
            made[i].store(flash->CreateOverlayMovie(ZrPath(i % 2 ? u"Flash/Menu.swf" : u"Flash/Other.swf"), 0));
        done.store(true);
    });
    u32 destroyed = 0, failures = 0;
    while (destroyed < MOVIES) {
        const bool finished = done.load();
        ZrFlashMovie* movie = made[destroyed].load();
        if (!movie && finished) {
            ++failures; // a creation failed
            break;
        }
        if (!movie) {
            flash->FlushDestroyedMovies();
            std::this_thread::yield();
            continue;
        }
        failures += flash->IsRegistered(movie) ? 0 : 1;
        failures += flash->IsPendingDestruction(movie) ? 1 : 0;
        failures += flash->DestroyMovie(movie) ? 0 : 1;
        failures += flash->IsPendingDestruction(movie) ? 0 : 1;
        ++destroyed;
        if (destroyed % 3 == 0)
            flash->FlushDestroyedMovies();
    }
    worker.join();
    EXPECT_EQ(failures, 0u);
    flash->Update(false);
    EXPECT_EQ(flash->GetMovieCount(), 0u);
    EXPECT_TRUE(flash->GetBridge()->m_kOverlayMovies.empty());
}
