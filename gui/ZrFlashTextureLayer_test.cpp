// ZrFlashTextureLayer tests: the logo code's bit fields and text, the logo descriptor, key texts, and a logo layer
// loaded and prepared by its two tasks and drawn by DisplayMovieNow on the recording device.
#include "gui/ZrFlashTextureLayer.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "rtti/ZrTaskContext.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
using Code = ZrFlashLogoTextureLayer::GenerationCode;

bool LoadFrom(ZrDescriptor& descriptor, const std::string& xml)
{
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
    if (!node)
        return false;
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor.StreamLoad(stream);
    stream.PopLoadNode();
    return loaded;
}

// The GUI module's classes and the logger, as the game has them.
using ZrFlashLogoCodeTest = ZrGuiLayoutFixture;
using ZrFlashLogoDescriptorTest = ZrGuiLayoutFixture;

std::string HexCode(u8 first, u8 second)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%02X%02X", first, second);
    return "0x" + std::string(text) + std::string(92, '0');
}
} // namespace

TEST_F(ZrFlashLogoCodeTest, FieldsRunHighestBitFirstAcrossBytes)
{
    Code code;
    code.m_aBytes[0] = 0xA5;
    code.m_aBytes[1] = 0x3C;
    code.m_aBytes[47] = 0x81;
    struct Case
    {
        u32 m_uOffset, m_uCount, m_uValue;
    };
    const Case cases[] = {
        {0, 8, 0xA5}, {4, 8, 0x53}, {0, 1, 1}, {1, 1, 0}, {0, 16, 0xA53C}, {12, 4, 0xC}, {376, 8, 0x81},
        {383, 1, 1}, {0, 32, 0xA53C0000},
    };
    for (const Case& row : cases)
        EXPECT_EQ(code.GetValueFromBuffer(row.m_uOffset, row.m_uCount), row.m_uValue) << row.m_uOffset << "," << row.m_uCount;

    // Masked to the count, written in place; the other bits of the byte stay.
    Code set;
    set.m_aBytes[0] = 0x81;
    set.SetValueToBuffer(3, 2, 7);
    EXPECT_EQ(set.m_aBytes[0], 0x81 | 0x18);
    set.SetValueToBuffer(3, 2, 0);
    EXPECT_EQ(set.m_aBytes[0], 0x81);
    set.SetValueToBuffer(6, 4, 0xF);
    EXPECT_EQ(set.m_aBytes[0], 0x83);
    EXPECT_EQ(set.m_aBytes[1], 0xC0);
}

TEST_F(ZrFlashLogoCodeTest, FieldsOutsideTheCodeAnswerZeroAndChangeNothing)
{
    Code code;
    std::memset(code.m_aBytes, 0xFF, sizeof(code.m_aBytes));
    struct Case
    {
        u32 m_uOffset, m_uCount;
    };
    const Case cases[] = {{0, 0}, {0, 33}, {377, 8}, {384, 1}, {385, 1}, {0xFFFFFFFFu, 2}, {0xFFFFFFF0u, 32}};
    for (const Case& row : cases) {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(code.GetValueFromBuffer(row.m_uOffset, row.m_uCount), 0u);
        code.SetValueToBuffer(row.m_uOffset, row.m_uCount, 0);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "outside the code"), 2u) << row.m_uOffset;
    }
    for (u8 byte : code.m_aBytes)
        ASSERT_EQ(byte, 0xFF);
}

TEST_F(ZrFlashLogoCodeTest, TextsAreExactlyTheHexadecimalForm)
{
    Code code;
    EXPECT_STREQ(code.ToText().CStr(), ("0x" + std::string(96, '0')).c_str());
    EXPECT_TRUE(code.FromText(ZrString8(HexCode(0xAB, 0x01).c_str())));
    EXPECT_EQ(code.m_aBytes[0], 0xAB);
    EXPECT_EQ(code.m_aBytes[1], 0x01);
    EXPECT_STREQ(code.ToText().CStr(), HexCode(0xAB, 0x01).c_str());
    const std::string refused[] = {"", "0x", HexCode(1, 2) + "0", HexCode(1, 2).substr(0, 97),
                                   "1x" + HexCode(1, 2).substr(2), HexCode(1, 2).substr(0, 97) + "G"};
    for (const std::string& text : refused) {
        EXPECT_FALSE(code.FromText(ZrString8(text.c_str()))) << text;
        EXPECT_EQ(code.m_aBytes[0], 0xAB);
    }
    std::string lower = HexCode(0xCD, 0xEF);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(code.FromText(ZrString8(lower.c_str())));
    EXPECT_EQ(code.m_aBytes[0], 0xCD);
    Code other;
    EXPECT_TRUE(code.OpNe(other));
    other = code;
    EXPECT_TRUE(code.OpEq(other));
}

TEST_F(ZrFlashLogoDescriptorTest, EveryAttributeIsRequiredAndABadCodeStillLoads)
{
    const std::string good = "swf=\"Flash\\Logo.swf\" logoCode=\"" + HexCode(0x12, 0x34) +
                             "\" posX=\"1\" posY=\"2\" sizeX=\"3\" sizeY=\"4\" rotation=\"45\"";
    ZrRefPtr<ZrFlashLogoTextureLayer::Descriptor> descriptor(new ZrFlashLogoTextureLayer::Descriptor);
    ASSERT_TRUE(LoadFrom(*descriptor, "<layer " + good + "/>"));
    EXPECT_EQ(descriptor->m_kCode.m_aBytes[1], 0x34);
    EXPECT_FLOAT_EQ(descriptor->m_fRotation, 45.0f);
    for (const char* missing : {"logoCode", "posX", "posY", "sizeX", "sizeY", "rotation"}) {
        std::string xml = good;
        const size_t at = xml.find(std::string(missing) + "=\"");
        xml.erase(at, xml.find('"', xml.find('"', at) + 1) + 1 - at);
        ZrRefPtr<ZrFlashLogoTextureLayer::Descriptor> without(new ZrFlashLogoTextureLayer::Descriptor);
        EXPECT_FALSE(LoadFrom(*without, "<layer " + xml + "/>")) << missing;
    }
    ZrRefPtr<ZrFlashLogoTextureLayer::Descriptor> bad(new ZrFlashLogoTextureLayer::Descriptor);
    EXPECT_TRUE(LoadFrom(*bad, "<layer logoCode=\"0x12\" posX=\"1\" posY=\"2\" sizeX=\"3\" sizeY=\"4\" rotation=\"5\"/>"));
    EXPECT_STREQ(bad->m_kCode.ToText().CStr(), ("0x" + std::string(96, '0')).c_str());

    // Saved with the code's text.
    ZrGameStream saver(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"layer"));
    saver.PushSaveNode(out.Get());
    ASSERT_TRUE(bad->StreamSave(saver));
    saver.PopSaveNode();
    ZrString16 text;
    ASSERT_TRUE(out->GetAttribute(u"logoCode", text));
    EXPECT_STREQ(ZrToUtf8(text).CStr(), ("0x" + std::string(96, '0')).c_str());
}

TEST_F(ZrFlashLogoDescriptorTest, EqualLayersGiveEqualKeys)
{
    auto key = [](f32 rotation, u8 first) {
        ZrRefPtr<ZrFlashLogoTextureLayer::Descriptor> descriptor(new ZrFlashLogoTextureLayer::Descriptor);
        descriptor->m_kSwf = ZrPath(u"Flash\\Logo.swf");
        descriptor->m_kCode.m_aBytes[0] = first;
        descriptor->m_fPosX = 0.5f;
        descriptor->m_fRotation = rotation;
        ZrRefPtr<ZrFlashLogoTextureLayer> layer(new ZrFlashLogoTextureLayer);
        layer->SetDescriptor(descriptor.Get());
        ZrString8 text;
        layer->GetKey(text);
        return std::string(text.CStr());
    };
    EXPECT_EQ(key(10.0f, 1), key(10.0f, 1));
    EXPECT_NE(key(10.0f, 1), key(10.5f, 1));
    EXPECT_NE(key(10.0f, 1), key(10.0f, 2));
    EXPECT_EQ(key(10.0f, 1).rfind("Flash\\Logo.swf 0x01", 0), 0u) << key(10.0f, 1);
    EXPECT_NE(key(10.0f, 1).find(" 0.5 0 0 0 10"), std::string::npos) << key(10.0f, 1);
    // Without a descriptor of its kind the key is empty.
    ZrRefPtr<ZrFlashLogoTextureLayer> bare(new ZrFlashLogoTextureLayer);
    ZrString8 text;
    bare->GetKey(text);
    EXPECT_STREQ(text.CStr(), "");
}

namespace
{
// A red stage whose two crest functions raise fscommands of their names.
const char* const LOGO = R"(<movie width="100" height="100" fps="30"><style name="S" fill="#FF0000"/>
  <function name="ZrGuiTeamLogoSetLogoWithParams" behaviour="fscommand"/>
  <function name="ZrGuiTeamLogoHideBackground" behaviour="fscommand"/>
  <node name="Field" kind="Shape" w="100" h="100" style="S"/></movie>)";

class ZrFlashLogoLayerTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        WriteFile(Work() / "Flash/Logo.gfx", LOGO);
        m_spRenderer = StartRecordingFlash(400, 300);
        ASSERT_NE(m_spRenderer.Get(), nullptr);
    }
    void TearDown() override
    {
        ZrFlashManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrGuiLayoutFixture::TearDown();
    }
    EnPointer<EnDX9Renderer> m_spRenderer;
};
} // namespace

TEST_F(ZrFlashLogoLayerTest, TheTasksLoadAndPrepareTheMovieAndTheDrawShowsItOnceInItsRectangle)
{
    ZrRefPtr<ZrFlashLogoTextureLayer::Descriptor> descriptor(new ZrFlashLogoTextureLayer::Descriptor);
    descriptor->m_kSwf = ZrPath(u"Flash\\Gui\\Logo.swf");
    descriptor->m_kCode.m_aBytes[2] = 0xF8; // colour 0 pure red
    descriptor->m_kCode.m_aBytes[46] = 0x3A;
    descriptor->m_fPosX = 10.0f;
    descriptor->m_fSizeX = 80.0f;
    descriptor->m_fRotation = 90.0f;
    ZrRefPtr<ZrFlashLogoTextureLayer> layer(new ZrFlashLogoTextureLayer);
    layer->SetDescriptor(descriptor.Get());

    // Without a workflow nothing is prepared and nothing draws.
    layer->LoadResources(nullptr);
    EXPECT_EQ(layer->GetLoadWorkflowTask(), nullptr);
    EXPECT_FALSE(layer->DrawMovie(0.25f, 0.25f, 0.5f, 0.5f, 400.0f, 300.0f));

    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext);
    ZrTaskWorkflow* workflow = context->BeginWorkflow();
    ZrTask* final = ZrTask::Create();
    context->SetCurrentTask(final);
    layer->LoadResources(context.Get());
    ASSERT_NE(layer->GetLoadWorkflowTask(), nullptr);
    EXPECT_EQ(workflow->GetTaskCount(), 2u);
    EXPECT_EQ(workflow->GetTask(0), layer->GetLoadWorkflowTask());
    EXPECT_EQ(workflow->GetTask(1), layer->GetApplyWorkflowTask());
    EXPECT_EQ(layer->GetApplyWorkflowTask()->GetDependencyCount(), 1u);
    EXPECT_EQ(final->GetDependencyCount(), 1u);
    // The tasks' jobs, in their order, as the scheduler runs them.
    layer->GetLoadWorkflowTask()->GetJob()->Invoke();
    ASSERT_NE(layer->GetLoadTask().m_pMovie, nullptr);
    std::string calls;
    const ZrFlashMovie::FsCommandFunction heard = [](void* object, ZrFlashMovie*, const ZrString16& command,
                                                     const ZrString16&) {
        *static_cast<std::string*>(object) += std::string(ZrToUtf8(command).CStr()) + ";";
    };
    for (const char16_t* name : {u"ZrGuiTeamLogoSetLogoWithParams", u"ZrGuiTeamLogoHideBackground"})
        layer->GetLoadTask().m_pMovie->AddFsCommandDelegate(ZrString16(name), &calls, heard);
    layer->GetApplyWorkflowTask()->GetJob()->Invoke();
    EXPECT_TRUE(layer->GetApplyTask().m_bResult);
    EXPECT_EQ(calls, "ZrGuiTeamLogoSetLogoWithParams;ZrGuiTeamLogoHideBackground;");
    EXPECT_FALSE(layer->GetLoadTask().m_pMovie->IsVisible());

    EnGFxMovie* bridge = layer->GetLoadTask().m_pMovie->GetBridgeMovie();
    ASSERT_TRUE(layer->DrawMovie(0.25f, 0.25f, 0.5f, 0.5f, 400.0f, 300.0f));
    EXPECT_EQ(layer->GetLoadTask().m_pMovie, nullptr);
    // The stage fills the middle of the target: 200 x 150 at (100, 75), shown all (150 x 150 centred).
    const std::string lines = bridge->m_pkView->GetLastDrawList().ToLines();
    EXPECT_NE(lines.find("RECT 125 75 150 150 #FF0000FF"), std::string::npos) << lines;
    // Drawn once: a second draw has no movie.
    EXPECT_FALSE(layer->DrawMovie(0.25f, 0.25f, 0.5f, 0.5f, 400.0f, 300.0f));
    final->Release();
}

namespace
{
// The same layer drawn by the OpenGL device into the back buffer of an offscreen window.
class ZrFlashLogoLayerGLTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        // A red field with a blue square in its middle, so the picture shows where the stage went.
        WriteFile(Work() / "Flash/Logo.gfx", R"(<movie width="100" height="100" fps="30">
  <style name="Field" fill="#FF0000"/><style name="Pattern" fill="#0000FF"/>
  <function name="ZrGuiTeamLogoSetLogoWithParams" behaviour="fscommand"/>
  <function name="ZrGuiTeamLogoHideBackground" behaviour="fscommand"/>
  <node name="Field" kind="Shape" w="100" h="100" style="Field"/>
  <node name="Pattern" kind="Shape" x="40" y="40" w="20" h="20" style="Pattern"/></movie>)");
        ZrFlashManager::Destroy();
        ZrD3D9ResetHooks();
        EnDX9Renderer::ShutdownDirect3D();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(ZrPlatformVideoStart());
        ASSERT_TRUE(ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl")));
        ASSERT_EQ(ZR_D3D9_DEVICE_GL, EnDX9Renderer::ChooseDevice());
        m_pWindow = ZrPlatformCreateWindow("logo", 0, 0, WIDTH, HEIGHT);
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
        ZrGuiLayoutFixture::TearDown();
    }
    static ::testing::AssertionResult PixelIs(const EnPixelData* picture, u32 x, u32 y, u8 r, u8 g, u8 b)
    {
        if (!picture)
            return ::testing::AssertionFailure() << "no picture";
        const u8* pixel = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        auto near = [](u8 a, u8 e) { return std::abs(int(a) - int(e)) <= 2; };
        if (near(pixel[2], r) && near(pixel[1], g) && near(pixel[0], b))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << x << "," << y << " is " << int(pixel[2]) << " " << int(pixel[1])
                                             << " " << int(pixel[0]);
    }

    static constexpr u32 WIDTH = 400, HEIGHT = 300;
    ZrPlatformWindow* m_pWindow = nullptr;
    EnPointer<EnDX9Renderer> m_spRenderer;
};
} // namespace

TEST_F(ZrFlashLogoLayerGLTest, TheLayerDrawsItsMovieIntoTheCurrentTargetOnItsRectangle)
{
    ZrRefPtr<ZrFlashLogoTextureLayer::Descriptor> descriptor(new ZrFlashLogoTextureLayer::Descriptor);
    descriptor->m_kSwf = ZrPath(u"Flash\\Gui\\Logo.swf");
    ZrRefPtr<ZrFlashLogoTextureLayer> layer(new ZrFlashLogoTextureLayer);
    layer->SetDescriptor(descriptor.Get());
    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext);
    context->BeginWorkflow();
    layer->LoadResources(context.Get());
    ASSERT_NE(layer->GetLoadWorkflowTask(), nullptr);
    layer->GetLoadWorkflowTask()->GetJob()->Invoke();
    layer->GetApplyWorkflowTask()->GetJob()->Invoke();
    ASSERT_TRUE(layer->GetApplyTask().m_bResult);

    m_spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                          EnRenderer::CLEAR_ALL));
    // The right half of the target, 200 x 300: the 100 x 100 stage shown whole, 200 x 200 from y = 50.
    EXPECT_TRUE(layer->Draw(nullptr, 0.5f, 0.0f, 0.5f, 1.0f));
    EnPointer<EnPixelData> picture(m_spRenderer->TakeScreenShot(nullptr, nullptr));
    if (const char* dir = std::getenv("BTV_FLASH_SHOT_DIR")) {
        EXPECT_TRUE(m_spRenderer->SaveScreenShot((std::string(dir) + "/logo_layer.png").c_str(), 1));
    }
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    ASSERT_NE(picture.Get(), nullptr);
    EXPECT_TRUE(PixelIs(picture.Get(), 300, 150, 0, 0, 255)); // the pattern at the middle of the stage
    EXPECT_TRUE(PixelIs(picture.Get(), 220, 70, 255, 0, 0));  // the field
    EXPECT_TRUE(PixelIs(picture.Get(), 380, 240, 255, 0, 0));
    EXPECT_TRUE(PixelIs(picture.Get(), 100, 150, 0, 0, 0));   // the left half stays clear
    EXPECT_TRUE(PixelIs(picture.Get(), 300, 20, 0, 0, 0));    // above the stage
    EXPECT_EQ(layer->GetLoadTask().m_pMovie, nullptr);
}

// A crest layer turned by its rotation: drawn by the OpenGL device, every pixel away from the crest's edges shows
// what lies under it once turned back about the crest's centre (clockwise on screen).
TEST_F(ZrFlashLogoLayerGLTest, ATurnedCrestIsDrawnTurnedAboutItsCentre)
{
    WriteFile(Work() / "Flash/Logo.gfx", R"(<movie width="100" height="100" fps="30">
  <node name="Crest" kind="TeamLogoNew" x="0" y="0" w="100" h="100"/></movie>)");
    // Field red, pattern green, border blue; a vertical stripe from 26/255 of the field, 51/255 wide.
    const u8 colours[6] = {0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F};
    // The crest in stage pixels, 80 x 30 about (50, 50); the stage lands 200 x 200 at (200, 50) of the target.
    const f32 left = 10, top = 35, width = 80, height = 30, border = 1.8f;
    const f32 fieldW = width - 2 * border;
    const f32 stripe0 = border + fieldW * 26 / 255, stripe1 = stripe0 + fieldW * 51 / 255;
    enum EWhat { OUTSIDE, BORDER, FIELD, STRIPE, EDGE };
    // What a point of the crest (relative to its corner) shows; EDGE within margin of a boundary.
    const auto what = [&](f32 x, f32 y) {
        const f32 margin = 0.6f;
        const auto near = [&](f32 v, f32 edge) { return std::abs(v - edge) < margin; };
        if (near(x, 0) || near(x, width) || near(y, 0) || near(y, height))
            return EDGE;
        if (x < 0 || x > width || y < 0 || y > height)
            return OUTSIDE;
        if (near(x, border) || near(x, width - border) || near(y, border) || near(y, height - border))
            return EDGE;
        if (x < border || x > width - border || y < border || y > height - border)
            return BORDER;
        if (near(x, stripe0) || near(x, stripe1))
            return EDGE;
        return x > stripe0 && x < stripe1 ? STRIPE : FIELD;
    };
    const u8 expected[4][3] = {{0, 0, 0}, {0, 0, 255}, {255, 0, 0}, {0, 255, 0}};
    for (const f32 degrees : {0.0f, 90.0f, 30.0f, -60.0f}) {
        ZrRefPtr<ZrFlashLogoTextureLayer::Descriptor> descriptor(new ZrFlashLogoTextureLayer::Descriptor);
        descriptor->m_kSwf = ZrPath(u"Flash\\Gui\\Logo.swf");
        std::memcpy(descriptor->m_kCode.m_aBytes + 2, colours, sizeof colours);
        descriptor->m_kCode.m_aBytes[32] = 26;
        descriptor->m_kCode.m_aBytes[33] = 51;
        descriptor->m_kCode.m_aBytes[46] = 0x21; // shape 2, the square; one vertical stripe
        descriptor->m_fPosX = left;
        descriptor->m_fPosY = top;
        descriptor->m_fSizeX = width;
        descriptor->m_fSizeY = height;
        descriptor->m_fRotation = degrees;
        ZrRefPtr<ZrFlashLogoTextureLayer> layer(new ZrFlashLogoTextureLayer);
        layer->SetDescriptor(descriptor.Get());
        ZrRefPtr<ZrTaskContext> context(new ZrTaskContext);
        context->BeginWorkflow();
        layer->LoadResources(context.Get());
        ASSERT_NE(layer->GetLoadWorkflowTask(), nullptr);
        layer->GetLoadWorkflowTask()->GetJob()->Invoke();
        layer->GetApplyWorkflowTask()->GetJob()->Invoke();
        ASSERT_TRUE(layer->GetApplyTask().m_bResult);

        m_spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                              EnRenderer::CLEAR_ALL));
        EXPECT_TRUE(layer->Draw(nullptr, 0.5f, 0.0f, 0.5f, 1.0f));
        EnPointer<EnPixelData> picture(m_spRenderer->TakeScreenShot(nullptr, nullptr));
        if (const char* dir = std::getenv("BTV_FLASH_SHOT_DIR")) {
            EXPECT_TRUE(m_spRenderer->SaveScreenShot(
                (std::string(dir) + "/turned_crest_" + std::to_string(int(degrees)) + ".png").c_str(), 1));
        }
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        ASSERT_NE(picture.Get(), nullptr);

        const f64 radians = -f64(degrees) * 3.14159265358979 / 180.0;
        const f64 c = std::cos(radians), s = std::sin(radians);
        u32 seen[4] = {}, wrong = 0;
        for (u32 py = 50; py < 250; py += 2)
            for (u32 px = 200; px < 400; px += 2) {
                // The pixel's centre on the stage, turned back about the crest's centre.
                const f64 dx = (px + 0.5 - 200) / 2 - 50, dy = (py + 0.5 - 50) / 2 - 50;
                const f32 x = static_cast<f32>(50 + c * dx - s * dy - left);
                const f32 y = static_cast<f32>(50 + s * dx + c * dy - top);
                const EWhat part = what(x, y);
                if (part == EDGE)
                    continue;
                ++seen[part];
                const u8* e = expected[part];
                if (!PixelIs(picture.Get(), px, py, e[0], e[1], e[2]) && ++wrong <= 5)
                    ADD_FAILURE() << degrees << " degrees, part " << part << ": "
                                  << PixelIs(picture.Get(), px, py, e[0], e[1], e[2]).message();
            }
        EXPECT_EQ(wrong, 0u) << degrees << " degrees";
        for (u32 part = 0; part < 4; ++part)
            EXPECT_GT(seen[part], 10u) << degrees << " degrees, part " << part;
    }
}
