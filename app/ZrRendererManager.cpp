// ZrRendererManager: creation by renderer kind, the frame of eight passes, super sampling, resizing, the queues of
// clicks from other threads, and screenshots.
#include "app/ZrRendererManager.h"

#include "app/ZrEsfManager.h"
#include "app/ZrPostProcessingManager.h"
#include "app/ZrTextureManager.h"
#include "platform/ZrPlatformWindow.h"

#include <string>

#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "engine/main/EnSystem.h"
#include "io/ZrFileSystem.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrEnAlphaSortProcessor.h"
#include "render/ZrShadowManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrBakingCanvas.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"

#include <algorithm>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRendererManager, "ZrRendererManager", ZrRttiVirtualObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrRendererManager, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrRendererManager* ZrRendererManager::s_pInstance = nullptr;

namespace
{
ZR_SETTING_RGB(s_kBackgroundColor, "ZR_RENDERER_MANAGER_BACKGROUND_COLOR", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f,
               1.0f);
ZR_SETTING_BOOL(s_bSuperSampling, "ZR_RENDERER_MANAGER_SUPER_SAMPLING", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UINT(s_uSuperSamplingMultiplier, "ZR_RENDERER_MANAGER_SUPER_SAMPLING_MULTIPLIER",
                ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_FLOAT(s_fBrightness, "ZR_RENDERER_BRIGHTNESS", ZrSettings::CATEGORY_USER_OPTION, 0.5f);
ZR_SETTING_UINT(s_uRenderTasksTimeSlice, "ZR_RENDERER_MANAGER_TASKS_WORKER_PROCEDURE_TIME_SLICE",
                ZrSettings::CATEGORY_TUNABLE, 3);

constexpr const char* PASS_NAMES[ZrRendererManager::PASS_COUNT] = {
    "Pre-process", "Background", "Opaque", "Transparent", "Post-process", "Unfiltered", "HUD", "Color correction",
};

constexpr u32 MAX_RENDERER_KINDS = 4;
ZrRendererManager::Factory s_apFactories[MAX_RENDERER_KINDS] = {};
} // namespace

void ZrRendererManager::RegisterFactory(u32 rendererKind, Factory factory)
{
    if (rendererKind < MAX_RENDERER_KINDS)
        s_apFactories[rendererKind] = factory;
}

ZrRendererManager::Factory ZrRendererManager::GetFactory(u32 rendererKind)
{
    return rendererKind < MAX_RENDERER_KINDS ? s_apFactories[rendererKind] : nullptr;
}

bool ZrRendererManager::Create(ZrRendererConfigWin32* config)
{
    if (s_pInstance) {
        ZR_LOG_WARNING("ZrRendererManager has been already created\n");
        return true;
    }
    u32 kind = config ? static_cast<u32>(config->m_eType) : 0;
    for (;;) {
        Factory factory = kind < MAX_RENDERER_KINDS ? s_apFactories[kind] : nullptr;
        // A Direct3D 10 choice that cannot run (not linked, or its start fails) runs on Direct3D 9.
        if (!factory && kind == ZrRendererConfig::RENDERER_TYPE_DX10) {
            ZR_LOG_WARNING("ZrRendererManager: the Direct3D 10 renderer manager is not available\n");
            kind = ZrRendererConfig::RENDERER_TYPE_DX9;
            continue;
        }
        if (!factory) {
            ZR_LOG_ERROR("ZrRendererManager: no renderer for the renderer type %u\n", kind);
            return false;
        }
        const bool hadCanvas = ZrBakingCanvas::HasInstance();
        // Documents read while no renderer ran (a level loaded headless) hold no device buffers and the dummy
        // textures: the new renderer reads them anew.
        ZrEsfManager::OnRendererDestroyed();
        s_pInstance = factory();
        if (s_pInstance && s_pInstance->Start(config))
            return true;
        // A start that failed after making the 2D canvas must not leave it drawing into the renderer that goes now.
        if (!hadCanvas)
            ZrBakingCanvas::DestroyInstance();
        if (s_pInstance)
            ZrEsfManager::OnRendererDestroyed();
        delete s_pInstance;
        s_pInstance = nullptr;
        if (kind != ZrRendererConfig::RENDERER_TYPE_DX10)
            return false;
        ZR_LOG_WARNING("ZrRendererManager: the Direct3D 10 renderer manager did not start; running Direct3D 9\n");
        kind = ZrRendererConfig::RENDERER_TYPE_DX9;
    }
}

void ZrRendererManager::Destroy()
{
    // The global rendering services that depend on the manager stop here once they exist.
    ZrPostProcessingManager::Destroy();
    ZrShadowManager::Destroy();
    ZrBakingCanvas::DestroyInstance();
    if (s_pInstance)
        ZrEsfManager::OnRendererDestroyed();
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrRendererManager::ZrRendererManager() : m_fBrightness(s_fBrightness)
{
    m_pkFrame = new EnRenderFrame();
    EnAddRef(m_pkFrame);
    for (u32 i = 0; i < PASS_COUNT; ++i) {
        m_apkPasses[i] = new ZrRenderPass(PASS_NAMES[i]);
        EnAddRef(m_apkPasses[i]);
    }
    // The views' own visible arrays take the objects; the process needs none of its own.
    m_pkCulling = new ZrCullingProcess(nullptr, BuildExcludeMask());
    EnAddRef(m_pkCulling);
}

ZrRendererManager::~ZrRendererManager()
{
    ReleaseTasks();
    for (u32 i = 0; i < m_kQueue.Count(); ++i)
        EnDropRef(m_kQueue[i].m_pkClick);
    m_kQueue.Clear();
    for (u32 i = 0; i < m_kRegistered.Count(); ++i)
        EnDropRef(m_kRegistered[i].m_pkClick);
    m_kRegistered.Clear();
    for (ZrRenderPass*& pass : m_apkPasses) {
        EnDropRef(pass);
        pass = nullptr;
    }
    EnDropRef(m_pkFrame);
    EnDropRef(m_pkCulling);
    EnDropRef(m_pkTargetGroup);
    EnDropRef(m_pkRenderer);
}

bool ZrRendererManager::Start(ZrRendererConfigWin32* config)
{
    m_pkRenderer = CreateRenderer(config);
    if (!m_pkRenderer)
        return false;
    EnAddRef(m_pkRenderer);
    m_kConfig = config;
    if (!CreateDeviceObjects(config))
        return false;
    MeasureVideoMemory();
    if (!LoadShaderLibraries(config->m_kShadersPath))
        return false;
    // The shadow system lives in the engine; a manager over a renderer without a started engine (a tool, a test of
    // the frame alone) draws without shadows.
    if (EnIsEngineStarted() && !ZrShadowManager::Create())
        return false;
    CreateDefaultFrame();
    ZrShadowManager::SetupShadowRenderPass();
    // The effect chain draws between the scene passes and the frame's output.
    ZrPostProcessingManager::Create();
    ZrRenderPass* const chainPasses[ZrPostProcessingManager::PASS_COUNT] = {
        m_apkPasses[PASS_BACKGROUND], m_apkPasses[PASS_OPAQUE], m_apkPasses[PASS_TRANSPARENT],
        m_apkPasses[PASS_POST_PROCESS]};
    ZrPostProcessingManager::Get()->SetRenderPasses(chainPasses);
    if (!ZrBakingCanvas::CreateInstance()) {
        ZR_LOG_ERROR("ZrRendererManager: the 2D canvas cannot be made for this renderer\n");
        return false;
    }
    PrepareFrame();
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    m_pRenderTasks = scheduler ? scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK) : nullptr;
    if (!m_pRenderTasks) {
        ZR_LOG_ERROR("ZrRendererManager: the render task procedure did not start\n");
        return false;
    }
    if (!Finish())
        return false;
    ApplyGamma();
    SetupSuperSampling();
    return true;
}

void ZrRendererManager::BuildFrame()
{
    for (ZrRenderPass* pass : m_apkPasses)
        m_pkFrame->AppendRenderStep(pass);
    EnViewRenderClick* background = new EnViewRenderClick();
    background->SetName("Background");
    background->SetClearMode(EnRenderer::CLEAR_ALL);
    background->SetUseRendererBackgroundColor(false);
    const ZrColor& color = s_kBackgroundColor;
    background->SetBackgroundColor(EnColorA(color.m_fR, color.m_fG, color.m_fB, 1.0f));
    m_apkPasses[PASS_BACKGROUND]->AddClick(background);
    EnViewRenderClick* opaque = new EnViewRenderClick();
    opaque->SetName("3D scene view render click");
    // The scene's blended geometry waits for the sorted click, so it draws after all of the opaque geometry.
    ZrEnAlphaSortProcessor* sorter = new ZrEnAlphaSortProcessor(true);
    opaque->SetProcessor(sorter);
    m_apkPasses[PASS_OPAQUE]->AddClick(opaque);
    m_apkPasses[PASS_TRANSPARENT]->AddClick(sorter->GetSortedClick());
    m_pkSceneClick = opaque;
}

void ZrRendererManager::SetSceneView(En3DRenderView* view)
{
    if (!m_pkSceneClick)
        return;
    m_pkSceneClick->GetViews().RemoveAll();
    if (!view)
        return;
    if (!view->GetCullingProcess())
        view->SetCullingProcess(m_pkCulling);
    m_pkSceneClick->AppendView(view);
}

u16 ZrRendererManager::BuildExcludeMask()
{
    // A node is hidden from a camera when it lacks any bit of the camera mask: those bits are its hidden bits.
    return ZrSceneGraphNode::FlagsWithVisibility(0, u8(~ZrNodeVisibility::GetCameraMask()));
}

void ZrRendererManager::SetupSuperSampling()
{
    m_uScreenWidth = m_kConfig->m_uWidth;
    m_uScreenHeight = m_kConfig->m_uHeight;
    m_fAspectRatio = m_kConfig->m_fAspectRatio;
    EnRenderTargetGroup* defaultGroup = m_pkRenderer->GetDefaultRenderTargetGroup();
    EnRenderTargetGroup* previous = m_pkTargetGroup ? m_pkTargetGroup : defaultGroup;
    EnAddRef(previous);
    EnAddRef(defaultGroup);
    EnDropRef(m_pkTargetGroup);
    m_pkTargetGroup = defaultGroup;
    m_bSuperSampling = false;
    if (s_bSuperSampling) {
        const u32 multiplier = s_uSuperSamplingMultiplier;
        const u64 width = static_cast<u64>(multiplier) * m_uScreenWidth;
        const u64 height = static_cast<u64>(multiplier) * m_uScreenHeight;
        En2DBuffer* texture = width <= 0xFFFFFFFFu && height <= 0xFFFFFFFFu
                                  ? m_pkRenderer->CreateRenderTexture(static_cast<u32>(width), static_cast<u32>(height))
                                  : nullptr;
        EnAddRef(texture);
        EnRenderTargetGroup* group = texture ? EnRenderTargetGroup::Create(texture, m_pkRenderer) : nullptr;
        if (!texture) {
            ZR_LOG_ERROR("ZrRendererManager::Initialize error - could not create the super sampled texture (%dx%d)\n",
                         static_cast<int>(width), static_cast<int>(height));
        } else if (!group) {
            ZR_LOG_ERROR("ZrRendererManager::Initialize error - could not create the super sampled render target "
                         "group\n");
        } else {
            EnAddRef(group);
            EnDropRef(m_pkTargetGroup);
            m_pkTargetGroup = group;
            m_uScreenWidth = static_cast<u32>(width);
            m_uScreenHeight = static_cast<u32>(height);
            m_bSuperSampling = true;
        }
        EnDropRef(texture);
    }
    RetargetRenderSteps(previous, m_pkTargetGroup);
    EnDropRef(previous);
}

void ZrRendererManager::RetargetRenderSteps(EnRenderTargetGroup* from, EnRenderTargetGroup* to)
{
    if (from == to)
        return;
    EnRenderTargetGroup* defaultGroup = m_pkRenderer->GetDefaultRenderTargetGroup();
    for (ZrRenderPass* pass : m_apkPasses) {
        for (auto* node = pass->GetRenderClicks().GetHeadPos(); node; node = node->m_pkNext) {
            EnRenderClick* click = node->m_pkElement;
            EnRenderTargetGroup* target = click->GetRenderTargetGroup();
            // A click without a group draws into the renderer's default.
            if (target == from || (!target && from == defaultGroup))
                click->SetRenderTargetGroup(to == defaultGroup ? nullptr : to);
        }
    }
}

void ZrRendererManager::QueueRenderClick(EnRenderClick* click, u32 pass)
{
    if (!click || pass >= PASS_COUNT)
        return;
    ZrMutexScope scope(m_kQueueLock);
    EnAddRef(click);
    if (!m_kQueue.PushBack(QueuedClick{click, pass, true}))
        EnDropRef(click);
}

void ZrRendererManager::QueueRemoveRenderClick(EnRenderClick* click, u32 pass)
{
    if (!click || pass >= PASS_COUNT)
        return;
    ZrMutexScope scope(m_kQueueLock);
    EnAddRef(click);
    if (!m_kQueue.PushBack(QueuedClick{click, pass, false}))
        EnDropRef(click);
}

void ZrRendererManager::FlushQueues()
{
    ZrMutexScope scope(m_kQueueLock);
    for (u32 i = 0; i < m_kQueue.Count(); ++i) {
        const QueuedClick& queued = m_kQueue[i];
        if (queued.m_bAdd) {
            m_apkPasses[queued.m_uPass]->AddClick(queued.m_pkClick);
            // The registration takes over the queue's reference.
            if (m_kRegistered.PushBack(queued))
                continue;
        } else {
            m_apkPasses[queued.m_uPass]->RemoveClick(queued.m_pkClick);
            Unregister(queued.m_pkClick, queued.m_uPass);
        }
        EnDropRef(queued.m_pkClick);
    }
    m_kQueue.Clear();
}

void ZrRendererManager::Unregister(EnRenderClick* click, u32 pass)
{
    for (u32 i = 0; i < m_kRegistered.Count(); ++i) {
        if (m_kRegistered[i].m_pkClick == click && m_kRegistered[i].m_uPass == pass) {
            EnDropRef(click);
            m_kRegistered.RemoveAt(i);
            return;
        }
    }
}

void ZrRendererManager::ClearRenderObjects()
{
    {
        ZrMutexScope scope(m_kQueueLock);
        for (u32 i = 0; i < m_kQueue.Count(); ++i)
            EnDropRef(m_kQueue[i].m_pkClick);
        m_kQueue.Clear();
    }
    for (u32 i = 0; i < m_kRegistered.Count(); ++i) {
        m_apkPasses[m_kRegistered[i].m_uPass]->RemoveClick(m_kRegistered[i].m_pkClick);
        EnDropRef(m_kRegistered[i].m_pkClick);
    }
    m_kRegistered.Clear();
}

void ZrRendererManager::ReleaseTasks()
{
    FlushQueues();
    if (m_pRenderTasks) {
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            scheduler->DestroyJobSlot(m_pRenderTasks);
        m_pRenderTasks = nullptr;
    }
}

void ZrRendererManager::FinishBackgroundTextures()
{
    // Every texture asked for before the frame is whole when it draws, however fast the workers were; a texture
    // whose pixels a finished bake replaced reaches the device too, or it would draw its placeholder for good.
    if (ZrTextureManager* textures = ZrTextureManager::Instance()) {
        textures->FinishBackgroundLoads();
        textures->UpdateRendererData();
    }
}

void ZrRendererManager::RenderFrame()
{
    if (!m_pkRenderer)
        return;
    // Visibility contexts are handed out by modules started after the manager.
    m_pkCulling->SetExcludeMask(BuildExcludeMask());
    BeginFrame();
    FinishBackgroundTextures();
    FlushQueues();
    if (m_pRenderTasks)
        m_pRenderTasks->m_pScheduler->RunTasks(m_pRenderTasks, s_uRenderTasksTimeSlice);
    m_pkFrame->Draw();
    EndFrame();
}

void ZrRendererManager::RunUndrawnFrame()
{
    if (!m_pkRenderer)
        return;
    BeginFrame();
    FinishBackgroundTextures();
    FlushQueues();
    if (m_pRenderTasks)
        m_pRenderTasks->m_pScheduler->RunTasks(m_pRenderTasks, s_uRenderTasksTimeSlice);
    const u32 frameId = m_pkRenderer->GetFrameCount();
    for (ZrRenderPass* pass : m_apkPasses) {
        if (!pass || !pass->IsEnabled())
            continue;
        for (auto* node = pass->GetRenderClicks().GetHeadPos(); node; node = node->m_pkNext) {
            EnRenderClick* click = node->m_pkElement;
            if (click->GetActive() && std::any_of(m_kUndrawnFrameClicks.begin(), m_kUndrawnFrameClicks.end(),
                                                  [click](const EnPointer<EnRenderClick>& c) { return c == click; }))
                click->PerformRendering(frameId);
        }
    }
    // A bake of the tasks may have ended the frame and shown it already.
    if (m_pkRenderer->GetFrameState() == EnRenderer::FRAMESTATE_INSIDE_FRAME)
        m_pkRenderer->EndFrame();
    EndFrame();
    m_pkRenderer->DisplayFrame();
    ++m_uUndrawnFrames;
}

void ZrRendererManager::AddUndrawnFrameClick(EnRenderClick* click)
{
    if (click)
        m_kUndrawnFrameClicks.emplace_back(click);
}

void ZrRendererManager::RemoveUndrawnFrameClick(EnRenderClick* click)
{
    for (auto it = m_kUndrawnFrameClicks.begin(); it != m_kUndrawnFrameClicks.end(); ++it)
        if (*it == click) {
            m_kUndrawnFrameClicks.erase(it);
            return;
        }
}

void ZrRendererManager::DisplayFrame()
{
    if (!m_pkRenderer)
        return;
    if (m_bSuperSampling)
        CopySuperSampledTarget(m_pkTargetGroup);
    m_pkFrame->Display();
}

bool ZrRendererManager::Resize(u32 width, u32 height)
{
    if (width == m_uScreenWidth && height == m_uScreenHeight)
        return true;
    if (width == 0 || height == 0) {
        ZR_LOG_ERROR("Invalid screen size: %ux%u\n", width, height);
        return false;
    }
    // The environment layer learns here whether the size differs from the configuration's, once it exists.
    if (m_bDeviceReady && !ResetDevice(width, height))
        return false;
    m_kConfig->m_uWidth = width;
    m_kConfig->m_uHeight = height;
    m_uScreenWidth = width;
    m_uScreenHeight = height;
    // Every effect rebuilds its targets for the new size.
    if (ZrPostProcessingManager* post = ZrPostProcessingManager::Get())
        post->InvalidateEffects(true);
    return true;
}

bool ZrRendererManager::SetScreenSize(ZrRendererConfigWin32* config)
{
    if (!config)
        return false;
    if (config->m_uWidth == 0 || config->m_uHeight == 0) {
        ZR_LOG_ERROR("Invalid screen size: %ux%u\n", config->m_uWidth, config->m_uHeight);
        return false;
    }
    if (m_bDeviceReady && !ResetDevice(config->m_uWidth, config->m_uHeight))
        return false;
    const bool resized = config->m_uWidth != m_uScreenWidth || config->m_uHeight != m_uScreenHeight;
    m_kConfig = config;
    SetupSuperSampling();
    // A recreated frame: a new size rebuilds every effect, the same size only clears their targets once more.
    if (ZrPostProcessingManager* post = ZrPostProcessingManager::Get())
        post->InvalidateEffects(resized);
    return true;
}

u32 ZrRendererManager::GetScreenWidth() const
{
    return static_cast<u32>(static_cast<f32>(m_uScreenHeight) * m_fAspectRatio + 0.5f);
}

f32 ZrRendererManager::GetHorizontalScale() const
{
    return static_cast<f32>(m_uScreenWidth) / (static_cast<f32>(m_uScreenHeight) * m_fAspectRatio);
}

void ZrRendererManager::SetBrightness(f32 brightness)
{
    m_fBrightness = brightness;
    ApplyGamma();
}

bool ZrRendererManager::SaveScreenshot(const ZrPath& path, u32 format)
{
    const ZrPath folder = path.GetDirectory();
    if (!folder.IsEmpty() && !ZrFileSystem::IsDirectory(folder) && !ZrFileSystem::CreateDirectory(folder, true)) {
        ZR_LOG_WARNING("Cannot create the screenshots directory: %s\n", ZrToUtf8(folder.ToString16()).CStr());
        return false;
    }
    const u32 saveFormat = format <= SCREENSHOT_PNG ? format : SCREENSHOT_JPEG;
    const bool saved = m_bSuperSampling ? SaveSuperSampledTarget(path, saveFormat) : SaveBackBuffer(path, saveFormat);
    if (!saved)
        ZR_LOG_WARNING("An internal error occurred saving %s\n", ZrToUtf8(path.ToString16()).CStr());
    return saved;
}

//-----------------------------------------------------------------------------
// adapters and display modes
//-----------------------------------------------------------------------------

namespace
{
const ZrRendererManager::DisplayMode WINDOW_SIZES[] = {
    {800, 600, false},   {1024, 768, false},  {1280, 720, false}, {1280, 800, false}, {1280, 1024, false},
    {1366, 768, false},  {1440, 900, false},  {1600, 900, false}, {1680, 1050, false}, {1920, 1080, false}};
// Without a display (the recording device, no video subsystem): one display with a 1920 x 1080 desktop.
const ZrPlatformDisplayMode RECORDING_MODES[] = {{1024, 768, 60}, {1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
constexpr u32 RECORDING_DESKTOP_WIDTH = 1920;
constexpr u32 RECORDING_DESKTOP_HEIGHT = 1080;
constexpr u32 MAX_DISPLAY_MODES = 256;
constexpr u32 MAX_MODE_SIDE = 16384;

bool HasDisplays()
{
    return ZrPlatformGetDisplayCount() > 0;
}

u32 DisplayModes(u32 adapter, ZrPlatformDisplayMode* modes)
{
    if (HasDisplays())
        return ZrPlatformGetDisplayModesOf(adapter, modes, MAX_DISPLAY_MODES);
    const u32 count = u32(sizeof(RECORDING_MODES) / sizeof(RECORDING_MODES[0]));
    for (u32 i = 0; i < count; ++i)
        modes[i] = RECORDING_MODES[i];
    return adapter == 0 ? count : 0;
}
} // namespace

const ZrRendererManager::DisplayMode* ZrRendererManager::GetWindowSizes(u32& count)
{
    count = u32(sizeof(WINDOW_SIZES) / sizeof(WINDOW_SIZES[0]));
    return WINDOW_SIZES;
}

u32 ZrRendererManager::GetAdapterCount()
{
    return HasDisplays() ? ZrPlatformGetDisplayCount() : 1;
}

u32 ZrRendererManager::FindAdapter(const ZrStringBase16& text)
{
    const u32 count = GetAdapterCount();
    for (u32 i = 0; i < count; ++i) {
        ZrString16 adapter, display;
        if (!GetAdapterNames(i, adapter, display))
            continue;
        std::u16string joined = adapter.CStr();
        joined += u' ';
        joined += display.CStr();
        if (joined == text.CStr())
            return i;
    }
    return NO_ADAPTER;
}

bool ZrRendererManager::GetAdapterNames(u32 adapter, ZrString16& adapterName, ZrString16& displayName)
{
    if (adapter >= GetAdapterCount())
        return false;
    adapterName = ZrString16(u"Renderer");
    if (!HasDisplays()) {
        displayName = ZrString16(u"Recording display");
        return true;
    }
    char name[256];
    ZrPlatformGetDisplayName(adapter, name, sizeof(name));
    displayName.FromUtf8(name);
    return true;
}

u32 ZrRendererManager::GetModeCount(u32 adapter)
{
    if (adapter >= GetAdapterCount())
        return 0;
    ZrPlatformDisplayMode modes[MAX_DISPLAY_MODES];
    u32 sizes = 0;
    GetWindowSizes(sizes);
    return DisplayModes(adapter, modes) + sizes;
}

bool ZrRendererManager::GetMode(u32 adapter, u32 index, DisplayMode& mode)
{
    if (adapter >= GetAdapterCount())
        return false;
    ZrPlatformDisplayMode modes[MAX_DISPLAY_MODES];
    const u32 own = DisplayModes(adapter, modes);
    u32 sizes = 0;
    const DisplayMode* windows = GetWindowSizes(sizes);
    if (index < own) {
        mode = {modes[index].m_uWidth, modes[index].m_uHeight, true};
        return true;
    }
    if (index - own >= sizes)
        return false;
    mode = windows[index - own];
    return true;
}

bool ZrRendererManager::IsModeUsable(const DisplayMode& mode) const
{
    return mode.m_uWidth > 0 && mode.m_uHeight > 0 && mode.m_uWidth <= MAX_MODE_SIDE && mode.m_uHeight <= MAX_MODE_SIDE;
}

bool ZrRendererManager::GetDesktopSize(u32 adapter, u32& width, u32& height)
{
    if (adapter >= GetAdapterCount())
        return false;
    if (!HasDisplays()) {
        width = RECORDING_DESKTOP_WIDTH;
        height = RECORDING_DESKTOP_HEIGHT;
        return true;
    }
    ZrPlatformDisplayMode desktop;
    if (!ZrPlatformGetDesktopMode(&desktop))
        return false;
    width = desktop.m_uWidth;
    height = desktop.m_uHeight;
    return true;
}
