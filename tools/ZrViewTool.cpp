// ZrViewTool: the zrview command; shows a scene file in a window drawn by the Direct3D 9 renderer on the OpenGL
// device, with a camera framing the scene's bound and the fixed-function default material, until the window closes;
// with --screenshot it draws one frame, saves it as PNG and exits. A scene without lights of its own (the game's
// scenes take theirs from the level) is shown under a grey ambient light and a white sun from the front left above.
//
// zrview SCENE.esf [--data DATA_FOLDER] [--screenshot OUT.png]
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "platform/ZrPlatformWindow.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
constexpr u32 WIDTH = 1280;
constexpr u32 HEIGHT = 720;
// Half the frustum's width at distance 1 (a 53 degree horizontal view).
constexpr f32 HALF_WIDTH = 0.5f;

// Looks at the bound from the front (-y) and a little above, far enough for the whole sphere to fit.
void FrameBound(EnCamera* camera, const EnBound& bound)
{
    const f32 radius = bound.m_fRadius > 1e-3f ? bound.m_fRadius : 1.0f;
    const f32 halfHeight = HALF_WIDTH * f32(HEIGHT) / f32(WIDTH);
    const f32 distance = radius / std::sin(std::atan(halfHeight)) * 1.1f;
    const f32 tilt = 0.25f, c = std::cos(tilt), s = std::sin(tilt);
    const EnPoint3& centre = bound.m_kCenter;
    camera->SetTranslate(EnPoint3(centre.m_fX, centre.m_fY - distance * c, centre.m_fZ + distance * s));
    // Columns: direction, up, right.
    camera->SetRotate(EnMatrix3(0.0f, 0.0f, 1.0f, c, s, 0.0f, -s, c, 0.0f));
    camera->SetViewFrustum(EnFrustum(-HALF_WIDTH, HALF_WIDTH, halfHeight, -halfHeight, distance * 0.01f,
                                     distance * 4.0f, false));
}

bool HasLight(EnAVObject* object)
{
    if (EnDynamicCast<EnLight>(object))
        return true;
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            if (HasLight(node->GetAt(i)))
                return true;
    return false;
}

// Lights of the viewer's own for a scene that brings none; the sun shines along (0.3, 0.8, -0.5), rotation columns
// its direction and two axes across it.
void AddViewerLights(EnNode* root)
{
    EnPointer<EnAmbientLight> ambient = new EnAmbientLight;
    ambient->SetAmbientColor(EnColor(0.45f, 0.45f, 0.5f));
    ambient->SetDiffuseColor(EnColor(0.45f, 0.45f, 0.5f));
    root->AttachChild(ambient);
    ambient->AttachAffectedNode(root);
    EnPointer<EnDirectionalLight> sun = new EnDirectionalLight;
    const f32 length = std::sqrt(0.3f * 0.3f + 0.8f * 0.8f + 0.5f * 0.5f);
    const f32 x[3] = {0.3f / length, 0.8f / length, -0.5f / length};
    const f32 across = std::sqrt(x[0] * x[0] + x[1] * x[1]);
    const f32 y[3] = {-x[1] / across, x[0] / across, 0.0f};
    const f32 z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    sun->SetRotate(EnMatrix3(x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]));
    sun->SetDiffuseColor(EnColor(0.85f, 0.82f, 0.75f));
    sun->SetSpecularColor(EnColor(0.5f, 0.5f, 0.5f));
    root->AttachChild(sun);
    sun->AttachAffectedNode(root);
}

int Run(const char* scene, const char* data, const char* screenshotArgument)
{
    // Both paths are taken before the tool moves into the scene's folder.
    std::error_code error;
    const std::string screenshotPath =
        screenshotArgument ? std::filesystem::absolute(screenshotArgument, error).string() : std::string();
    const char* screenshot = screenshotArgument ? screenshotPath.c_str() : nullptr;
    if (!ZrPlatformVideoStart()) {
        std::fprintf(stderr, "zrview: no video\n");
        return 1;
    }
    ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl"));
    EnDX9Renderer::ChooseDevice();
    ZrPlatformWindow* window = ZrPlatformCreateWindow("zrview", 0, 0, WIDTH, HEIGHT);
    ZrPlatformSetOpenGLWindows(false);
    if (!window) {
        std::fprintf(stderr, "zrview: no window\n");
        ZrPlatformVideoStop();
        return 1;
    }
    int result = 1;
    {
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = WIDTH;
        p.m_uHeight = HEIGHT;
        p.m_pkDeviceWindow = p.m_pkFocusWindow = reinterpret_cast<HWND>(window);
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        EnPointer<EnDX9Renderer> renderer = EnDX9Renderer::Create(p);
        EnStream stream;
        // Textures are named from the data folder (the game's scenes) or by plain file names beside the scene file.
        const std::filesystem::path absolute = std::filesystem::absolute(scene, error);
        const std::filesystem::path folder = data ? std::filesystem::absolute(data, error) : absolute.parent_path();
        std::filesystem::current_path(folder, error);
        const std::string local = data ? absolute.string() : absolute.filename().string();
        if (!renderer) {
            std::fprintf(stderr, "zrview: %s\n", EnDX9Renderer::GetLastError());
        } else if (!stream.LoadFile(local.c_str())) {
            std::fprintf(stderr, "zrview: cannot load %s: %s\n", scene, stream.GetLastErrorMessage());
        } else {
            EnPointer<EnNode> root = new EnNode;
            for (u32 i = 0; i < stream.GetObjectCount(); ++i)
                if (EnAVObject* object = EnDynamicCast<EnAVObject>(stream.GetObjectAt(i)))
                    root->AttachChild(object);
            if (!HasLight(root))
                AddViewerLights(root);
            EnPointer<EnUpdateProcess> process = new EnMeshUpdateProcess;
            root->UpdateWithProcess(*process);
            root->UpdateProperties();
            root->UpdateEffects();
            EnPointer<EnCamera> camera = new EnCamera;
            FrameBound(camera, root->GetWorldBound());
            camera->UpdateWithProcess(*process);
            EnPointer<En3DRenderView> view = new En3DRenderView(camera);
            view->AppendScene(root);
            EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
            click->AppendView(view);
            click->SetClearMode(EnRenderer::CLEAR_ALL);
            click->SetUseRendererBackgroundColor(false);
            click->SetBackgroundColor(EnColorA(0.25f, 0.5f, 0.75f, 1.0f));
            EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
            step->GetRenderClicks().AddTail(click);
            EnPointer<EnRenderFrame> frame = new EnRenderFrame;
            frame->AppendRenderStep(step);
            if (screenshot) {
                frame->Draw();
                result = renderer->SaveScreenShot(screenshot, 1) ? 0 : 1;
                if (result != 0)
                    std::fprintf(stderr, "zrview: cannot write %s\n", screenshot);
                frame->Display();
            } else {
                ZrPlatformShowWindow(window);
                bool open = true;
                while (open) {
                    ZrPlatformWindowEvent event;
                    while (ZrPlatformPollEvent(window, &event))
                        open = open && event.m_eKind != ZR_WINDOW_EVENT_CLOSE && event.m_eKind != ZR_WINDOW_EVENT_QUIT;
                    frame->Draw();
                    frame->Display();
                }
                result = 0;
            }
        }
        renderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
    }
    ZrPlatformDestroyWindow(window);
    ZrPlatformVideoStop();
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    const char* screenshot = nullptr;
    const char* data = nullptr;
    bool usage = argc < 2;
    for (int i = 2; i < argc && !usage; i += 2) {
        if (i + 1 >= argc)
            usage = true;
        else if (std::strcmp(argv[i], "--screenshot") == 0 && !screenshot)
            screenshot = argv[i + 1];
        else if (std::strcmp(argv[i], "--data") == 0 && !data)
            data = argv[i + 1];
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: zrview SCENE.esf [--data DATA_FOLDER] [--screenshot OUT.png]\n");
        return 2;
    }
    ZrLogger::Create();
    EnEngineStartup();
    // Every image family the game reads, DDS included.
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    const int result = Run(argv[1], data, screenshot);
    EnImageConverter::SetImageConverter(nullptr);
    EnEngineShutdown();
    return result;
}
