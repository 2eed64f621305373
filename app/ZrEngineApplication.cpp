// ZrEngineApplication: start-up and teardown of the engine side, the frame with its time measurement, step choice
// and sub-steps, the time scale and the frame-rate metrics.
#include "app/ZrEngineApplication.h"

#include "app/ZrPostProcessingManager.h"

#include "app/ZrEsfManager.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputScript.h"
#include "app/ZrInputStringManager.h"
#include "app/ZrProcessStart.h"
#include "app/ZrRendererManager.h"
#include "app/ZrSequenceManager.h"
#include "app/ZrRenderingServices.h"
#include "app/ZrTextureManager.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnSystem.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceWorkerPool.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformProcess.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9.h"
#include "render/ZrCarMaterial.h"
#include "render/ZrHairMaterial.h"
#include "render/ZrKitEditorMaterial.h"
#include "render/ZrMaterialNodeLibraryLoader.h"
#include "render/ZrSceneBaker.h"
#include "render/ZrSkyMaterial.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrSceneClassIndex.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// A test hook: with BTV_JOB_WORKERS set to a count, the engine's job pool keeps that many workers (0: its jobs run on
// the thread that waits for them), so that window tests run side by side size it to the cores each one is given, as
// they size the software renderer's threads, rather than to the whole machine: on a slot of two cores a window game
// spent about a fifth of its processor time waking its one worker and putting it back to sleep. Results do not depend
// on the worker count.
void SizeJobPoolByHook()
{
    const char* text = ZrPlatformGetEnvironment("BTV_JOB_WORKERS");
    if (!text || !*text)
        return;
    u32 count = 0;
    if (!ZrEngineApplication::ParseJobWorkerCount(text, &count)) {
        ZR_LOG_ERROR("BTV_JOB_WORKERS \"%s\" is no worker count from 0 to %u; the engine's job pool keeps its "
                     "workers.\n",
                     text, EnSluiceWorkerPool::MAX_WORKERS);
        return;
    }
    EnSluiceScheduler* sluice = EnSluiceScheduler::Get();
    if (!sluice || !sluice->SetWorkerCount(count)) {
        ZR_LOG_ERROR("The engine's job pool could not be given %u workers (BTV_JOB_WORKERS).\n", count);
        return;
    }
    std::printf("btv jobs: the engine's job pool runs %u workers (BTV_JOB_WORKERS)\n", sluice->GetWorkerCount());
}

// The names scripts call, as registered.
void BuildEngineApplication(ZrRttiGenericClass* type)
{
    using C = ZrEngineApplication;
    ZrRttiRegisterStaticFunction<&C::Instance>(type, "Instance");
    ZrRttiRegisterMethod<C, &C::GetUpdateTime>(type, "GetUpdateTime");
    ZrRttiRegisterMethod<C, &C::GetDeltaTime>(type, "GetDeltaTime");
    ZrRttiRegisterMethod<C, &C::GetFixedTimeStep>(type, "GetFixedTimeStep");
    ZrRttiRegisterMethod<C, &C::SetFixedTimeStep>(type, "SetFixedTimeStep");
    ZrRttiRegisterMethod<C, &C::IsFixedTimeStepModeEnabled>(type, "IsFixedTimeStepModeEnabled");
    ZrRttiRegisterMethod<C, &C::EnableFixedTimeStepMode>(type, "EnableFixedTimeStepMode");
    ZrRttiRegisterMethod<C, &C::ToggleFixedTimeStepMode>(type, "ToggleFixedTimeStepMode");
    ZrRttiRegisterMethod<C, &C::IsStepByStepModeEnabled>(type, "IsStepByStepModeEnabled");
    ZrRttiRegisterMethod<C, &C::EnableStepByStepMode>(type, "EnableStepByStepMode");
    ZrRttiRegisterMethod<C, &C::ToggleStepByStepMode>(type, "ToggleStepByStepMode");
    ZrRttiRegisterMethod<C, &C::GetFrameRate>(type, "GetFrameRate");
    ZrRttiRegisterMethod<C, &C::GetMinFrameRate>(type, "GetMinFrameRate");
    ZrRttiRegisterMethod<C, &C::GetMaxFrameRate>(type, "GetMaxFrameRate");
    ZrRttiRegisterMethod<C, &C::GetAverageFrameRateInLatestFrames>(type, "GetAverageFrameRateInLatestFrames");
    ZrRttiRegisterMethod<C, &C::GetMinFrameRateInLatestFrames>(type, "GetMinFrameRateInLatestFrames");
    ZrRttiRegisterMethod<C, &C::GetMaxFrameRateInLatestFrames>(type, "GetMaxFrameRateInLatestFrames");
    ZrRttiRegisterMethod<C, &C::GetLastTotalUpdateTimeMetric>(type, "GetLastTotalUpdateTimeMetric");
    ZrRttiRegisterMethod<C, &C::GetLastRenderTimeMetric>(type, "GetLastRenderTimeMetric");
    ZrRttiRegisterMethod<C, &C::IsAutoScreenShotEnabled>(type, "IsAutoScreenShotEnabled");
    ZrRttiRegisterMethod<C, &C::EnableAutoScreenShot>(type, "EnableAutoScreenShot");
    ZrRttiRegisterMethod<C, &C::ToggleAutoScreenShot>(type, "ToggleAutoScreenShot");
    ZrRttiRegisterMethod<C, &C::IsHudRenderingEnabled>(type, "IsHudRenderingEnabled");
    ZrRttiRegisterMethod<C, &C::EnableHudRendering>(type, "EnableHudRendering");
    ZrRttiRegisterMethod<C, &C::ToggleHudRendering>(type, "ToggleHudRendering");
    ZrRttiRegisterMethod<C, &C::AttachScreen>(type, "AttachScreen");
    ZrRttiRegisterMethod<C, &C::DetachScreen>(type, "DetachScreen");
    ZrRttiRegisterMethod<C, &C::DetachAllScreens>(type, "DetachAllScreens");
    ZrRttiRegisterMethod<C, &C::SetScreenPriority>(type, "SetScreenPriority");
    ZrRttiRegisterMethod<C, &C::GetScreenPriority>(type, "GetScreenPriority");
    ZrRttiRegisterMethod<C, &C::GetScreenByRtti>(type, "GetScreenByRtti");
    // Scripts learn whether it was saved; their text arguments are not written back.
    ZrRttiRegisterMethod<C, &C::TakeScreenShotForScript>(type, "TakeScreenShot");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineApplication, "ZrEngineApplication", ZrApplication, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEngineApplication, 6, BuildEngineApplication)

namespace
{
constexpr u32 TUNABLE = ZrSettings::CATEGORY_TUNABLE;
ZR_SETTING_FLOAT(s_fMaxDeltaTime, "ZR_ENGINE_APP_MAX_DELTA_TIME", TUNABLE, 0.2f);
ZR_SETTING_UCS2(s_kBakersCacheDirectory, "ZR_ENGINE_APP_BAKERS_CACHE_DIRECTORY", TUNABLE, u"Cache/Baker");
ZR_SETTING_FLOAT(s_fSubStepTimeLimit, "ZR_ENGINE_APP_SUBSTEP_TIME_LIMIT", TUNABLE, 0.2f);
ZR_SETTING_FLOAT(s_fTimeMultiplierMin, "ZR_ENGINE_APP_TIME_MULTIPLIER_MIN", TUNABLE, 0.01f);
ZR_SETTING_FLOAT(s_fTimeMultiplierMax, "ZR_ENGINE_APP_TIME_MULTIPLIER_MAX", TUNABLE, 100.0f);
ZR_SETTING_FLOAT(s_fTimeMultiplierStep, "ZR_ENGINE_APP_TIME_MULTIPLIER_STEP_CHANGE_PERCENTAGE", TUNABLE, 0.1f);
ZR_SETTING_FLOAT(s_fDefaultFixedTimeStep, "ZR_ENGINE_APP_DEFAULT_FIXED_TIME_STEP", TUNABLE, 0.04f);
ZR_SETTING_BOOL(s_bFixedTimeStepMode, "ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE", TUNABLE, false);
ZR_SETTING_UINT(s_uTasksTimeSlice, "ZR_ENGINE_APP_TASKS_WORKER_PROCEDURE_TIME_SLICE", TUNABLE, 3);
ZR_SETTING_BOOL(s_bSafeMode, "ZR_ENGINE_APP_SAFE_MODE", ZrSettings::CATEGORY_STARTUP, false);
// Where no display exists the window runs on the driver that shows nothing; the run then ends by itself after
// this many frames (0: never), so that a start on a server or in a test is a short complete run.
ZR_SETTING_BOOL(s_bMinRequirementsCheck, "ZR_ENGINE_APP_ENABLE_MIN_REQUIREMENTS_CHECK", TUNABLE, false);
ZR_SETTING_UCS2(s_kUnsupportedText, "ZR_ENGINE_APPLICATION_UNSUPPORTED_MIN_REQUIREMENT", ZrSettings::CATEGORY_LOCALISED,
                u"");
ZR_SETTING_UINT(s_uHeadlessFrames, "ZR_ENGINE_APP_HEADLESS_FRAMES", ZrSettings::CATEGORY_STARTUP, 120);
// A file of a scripted session (a test hook): its actions drive the input as a person would.
ZR_SETTING_UCS2(s_kInputScript, "ZR_ENGINE_APP_INPUT_SCRIPT", ZrSettings::CATEGORY_STARTUP, u"");

ZR_SETTING_UCS2(s_kScreenshotsDirectory, "ZR_ENGINE_APP_SCREENSHOTS_DIRECTORY", TUNABLE, u"./Screenshots");
ZR_SETTING_BOOL(s_bPngScreenshots, "ZR_ENGINE_APP_PNG_SCREENSHOTS", TUNABLE, false);

// The time-scale triggers this class reads, and the step triggers it declares for the triggers file.
ZrInputTriggerName s_kTimeMultiplierSub("ENGINE_APPLICATION_TIME_MULTIPLIER_SUB");
ZrInputTriggerName s_kTimeMultiplierAdd("ENGINE_APPLICATION_TIME_MULTIPLIER_ADD");
ZrInputTriggerName s_kTimeMultiplierReset("ENGINE_APPLICATION_TIME_MULTIPLIER_RESET");
ZrInputTriggerName s_kToggleStepByStep("ENGINE_APPLICATION_TOGGLE_STEP_BY_STEP");
ZrInputTriggerName s_kStep("ENGINE_APPLICATION_STEP");

ZrEngineApplication* s_pEngineInstance = nullptr;
ZrTaskJobSlot* s_pMainThreadTasks = nullptr;
} // namespace

bool ZrEngineApplication::s_bSkipsUnwatchedFrames = false;

bool ZrEngineApplication::ParseJobWorkerCount(const char* text, u32* count)
{
    if (!text || !*text)
        return false;
    u32 value = 0;
    for (const char* at = text; *at; ++at) {
        if (*at < '0' || *at > '9')
            return false;
        value = value * 10 + u32(*at - '0');
        if (value > EnSluiceWorkerPool::MAX_WORKERS)
            return false;
    }
    *count = value;
    return true;
}

ZrEngineApplication::ZrEngineApplication()
    : m_kRendererConfig(new ZrRendererConfigWin32()), m_fMinFrameRate(FLT_MAX), m_fMaxFrameRate(-FLT_MAX)
{
    s_pEngineInstance = this;
}

ZrEngineApplication::~ZrEngineApplication()
{
    // An application deleted without its shutdown (a headless run has no render tasks to run the job) must not
    // leave its materials job queued: a later render task would run it on freed memory.
    if (m_pMaterialsWorkflow) {
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            scheduler->CancelWorkflow(m_pMaterialsWorkflow);
        m_pMaterialsWorkflow->Release();
        m_pMaterialsWorkflow = nullptr;
    }
    if (s_pEngineInstance == this)
        s_pEngineInstance = nullptr;
}

ZrEngineApplication* ZrEngineApplication::Instance()
{
    return s_pEngineInstance;
}

void ZrEngineApplication::RegisterCommandLineOptions()
{
    ZrApplication::RegisterCommandLineOptions();
    m_pCommandLine->AddBoolOption(ZrConstString16(u"--safe-mode"), "ZR_ENGINE_APP_SAFE_MODE", true, nullptr);
    m_pCommandLine->AddValueOption(ZrConstString16(u"--input-script"), "ZR_ENGINE_APP_INPUT_SCRIPT",
                                   "A file of a scripted session (clicks on named widgets, keys, texts, waits), played\n"
                                   "as input in a window and on the recording device alike; for tests.");
    m_kRendererConfig->RegisterCommandLineOptions(*m_pCommandLine);
}

void ZrEngineApplication::ReportNoOpenGL()
{
    // A window that would stay black is never shown: the user reads why, in the terminal and in a box.
    static const char TEXT[] = "cannot make an OpenGL 3.3 context on this display; "
                               "\"--renderer recording\" runs without drawing";
    ZrReportRunFailure(TEXT);
    ZrString16 text;
    text.FromUtf8(TEXT);
    ZrReportApplicationMessage(text.CStr());
}

ZrPath ZrEngineApplication::GetBakeCacheFolder()
{
    const ZrPath setting(ZrSettings::GetString16Unsafe("ZR_ENGINE_APP_BAKERS_CACHE_DIRECTORY"));
    // A folder with a drive or from the root is the user's choice; a relative one lives beside the game's other
    // written files, never in whatever folder the process was started from.
    if (!setting.IsValid() || setting.IsEmpty() || setting.GetDrive().IsValid() || !setting.IsRelative())
        return setting;
    ZrPath folder(u"installation:\\");
    folder.AppendText(setting.ToString16());
    ZrPath absolute;
    if (!ZrFileSystem::GetAbsolutePath(folder, absolute)) {
        ZR_LOG_ERROR("ZrEngineApplication: the bake cache folder %s has no place on the installation drive\n",
                     ZrToUtf8(setting.ToString16()).CStr());
        return ZrPath::Invalid();
    }
    absolute.EnsureTrailingSeparator();
    return absolute;
}

bool ZrEngineApplication::Initialize()
{
    const ZrString16 scriptPath = ZrSettings::GetString16Unsafe("ZR_ENGINE_APP_INPUT_SCRIPT");
    if (!scriptPath.IsEmpty()) {
        ZrInputScript script;
        if (!script.Load(FromStartFolder(ZrPath(scriptPath)).ToString16().CStr()))
            return false;
        m_pInputScript = new ZrInputScriptPlayer(script);
        // No script can press a box's button: the session takes each box's default itself.
        ZrPlatformAnswerMessageBoxes(true);
        // Its time advances by update steps, as a career run's does, so that a window and the recording device
        // live the same game hours; the script, not the headless frame budget, ends the run.
        s_bFixedTimeStepMode = true;
        s_uHeadlessFrames = 0;
    }
    SetFixedTimeStep(s_fDefaultFixedTimeStep);
    m_bFixedTimeStepMode = s_bFixedTimeStepMode;
    ZrRenderingServices& services = ZrRenderingServices::Get();
    services.ConfigureEngine();
    services.ApplyShadersSubWorkingDirectory(ZrString8("/Default/"));
    m_strShadersSubWorkingDirectory = ZrString8("/Default/");

    if (!m_kRendererConfig->Load(s_bSafeMode))
        return false;
    m_kWindow = ZrWindowWin32::CreateMainWindow();
    if (!m_kWindow)
        return false;
    ZrWindowSettings settings;
    settings.m_uWidth = m_kRendererConfig->m_uWidth;
    settings.m_uHeight = m_kRendererConfig->m_uHeight;
    settings.m_bFullScreen = m_kRendererConfig->m_bFullscreen;
    settings.m_strTitle = ZrString16(GetApplicationName());
    // The device follows the display the video layer reached (a display named but unreachable counts as none), and
    // the window is made for it.
    const bool video = ZrPlatformVideoStart();
    const EZrD3D9DeviceKind device = EnDX9Renderer::ChooseDevice();
    const bool created = m_kWindow->Create(settings);
    if (video)
        ZrPlatformVideoStop();
    if (!created)
        return false;
    m_kRendererConfig->m_hWindow = m_kWindow->GetHandle();
    // A scripted session lays its interfaces out alike on both devices: the recording device takes the window's
    // shape as well, so that a widget stands at the same pixel in a window and without one.
    m_bSquarePixels = device == ZR_D3D9_DEVICE_GL || m_pInputScript != nullptr;

    bool changed = false;
    for (;;) {
        // On a display, full screen: the configured size picks the display's mode, and the frame takes the size the
        // window then covers (a frame of another size would be stretched over it, and the pointer's place with it).
        const bool coveringWindow = m_kWindow->IsFullscreen() && device == ZR_D3D9_DEVICE_GL;
        if (coveringWindow)
            m_kWindow->Resize(m_kRendererConfig->m_uWidth, m_kRendererConfig->m_uHeight);
        // The recording device draws nothing a screen shows: it takes the window's size in every mode, so that a
        // script's widget lookups in the window's pixels meet the interface it lays out.
        if (!m_kWindow->IsFullscreen() || coveringWindow || device != ZR_D3D9_DEVICE_GL) {
            u32 width = 0, height = 0;
            if (m_kWindow->GetClientSize(&width, &height) &&
                (width != m_kRendererConfig->m_uWidth || height != m_kRendererConfig->m_uHeight)) {
                m_kRendererConfig->m_uWidth = width;
                m_kRendererConfig->m_uHeight = height;
                changed = true;
            }
            // A window's pixels are square: the interface fills the window a person sees, whatever shape it has.
            if (m_bSquarePixels && m_kRendererConfig->m_uHeight != 0)
                m_kRendererConfig->SetAspectRatio(f32(m_kRendererConfig->m_uWidth) / f32(m_kRendererConfig->m_uHeight));
        }
        if (ZrRendererManager::Create(m_kRendererConfig.Get()))
            break;
        if (!m_kRendererConfig->m_bFullscreen) {
            if (device == ZR_D3D9_DEVICE_GL) {
                // The window was made for the device: without it the window would stand black behind the box.
                ZrPlatformHideWindow(m_kWindow->GetHandle());
                ReportNoOpenGL();
            }
            return false;
        }
        // A renderer that cannot start full screen gets one chance in a window of the default size.
        m_kRendererConfig->SetScreenWidth(ZrRendererConfig::DEFAULT_SIZE);
        m_kRendererConfig->SetScreenHeight(ZrRendererConfig::DEFAULT_SIZE);
        m_kRendererConfig->SetRefreshRate(-1.0f);
        m_kRendererConfig->m_bFullscreen = false;
        // Out of full screen first: a full screen's size is the display's mode, not the window's.
        m_kWindow->SetFullscreen(false);
        m_kWindow->Resize(m_kRendererConfig->m_uWidth, m_kRendererConfig->m_uHeight);
        changed = true;
    }
    if (changed)
        m_kRendererConfig->Save();
    if (s_bMinRequirementsCheck && !services.CheckMinimumRequirements())
        ZrReportApplicationMessage(ZrSettings::GetString16Unsafe("ZR_ENGINE_APPLICATION_UNSUPPORTED_MIN_REQUIREMENT").CStr());

    ZrTextureManager::Create();
    // Keyframe files (the transition effects' sequences) are read through it.
    ZrSequenceManager::Create();
    ZrTextureUtils::Create();
    ZrTextureBakerManager::Create();
    if (ZrTextureBakerManager* baker = ZrTextureBakerManager::Get()) {
        const ZrPath cache = GetBakeCacheFolder();
        baker->SetOutputDirectory(cache);
        baker->AddSourceDirectory(cache, true);
    }
    ZrSceneBaker::Create();
    if (!ZrInputManager::Create() || !ZrGameInputState::Create() || !ZrInputStringManager::Create())
        return false;
    // The pointer's road to the interfaces and the world; one made by someone else stays theirs.
    m_bOwnInputEvents = !ZrInputEventsManager::Instance() && ZrInputEventsManager::Create();
    ZrEsfManager::Create();

    if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
        s_pMainThreadTasks = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK);

    m_bCommonMaterials = services.StartCommonMaterials();
    ZrEngineUtils::SetNodeLibraryLoader(&ZrLoadMaterialNodeLibraryFile);
    ZrEngineUtils::StartMaterials();
    // The game's shared engine materials; one that cannot read its node library logs it and stays absent, and
    // meshes that would wear it keep their own.
    ZrEnKitEditorMaterial::Create();
    ZrEnHairMaterial::Create();
    ZrEnCarMaterial::Create();
    ZrEnSkyMaterial::CreateAll();
    if (ZrPlatformVideoIsHeadless() && s_uHeadlessFrames != 0)
        std::printf("btv: no display here: the window runs on the dummy video driver for %u frames\n",
                    s_uHeadlessFrames);
    else if (ZrPlatformVideoIsHeadless())
        std::printf("btv: no display here: the window runs on the dummy video driver until the run ends\n");
    // Frames nobody watches bring the engine's job pool only small batches, and each one woke every idle worker of
    // a pool sized to the host: a headless season spent about two fifths of its processor time waking and yielding
    // them. Its jobs run on the thread that waits for them instead; results do not depend on the worker count.
    if (s_bSkipsUnwatchedFrames && ZrPlatformVideoIsHeadless()) {
        if (EnSluiceScheduler* sluice = EnSluiceScheduler::Get(); sluice && !sluice->SetParallel(false))
            ZR_LOG_WARNING("%s", "The engine's job pool keeps its workers in a run without a display.\n");
    } else {
        SizeJobPoolByHook();
    }
    m_kFrameTimer.Start();
    m_kRenderTimer.Start();
    return true;
}

void ZrEngineApplication::Shutdown()
{
    ZrEnSkyMaterial::ReleaseAll();
    ZrEnCarMaterial::Release();
    ZrEnHairMaterial::Release();
    ZrEnKitEditorMaterial::Release();
    ZrEngineUtils::StopMaterials();
    if (m_bCommonMaterials)
        ZrRenderingServices::Get().StopCommonMaterials();
    m_bCommonMaterials = false;
    for (u32 i = 0; i < m_kLoadingScreens.Count(); ++i)
        m_kLoadingScreens[i].m_kContext->Wait();
    if (m_pMaterialsWorkflow) {
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            scheduler->CancelWorkflow(m_pMaterialsWorkflow);
        m_pMaterialsWorkflow->Release();
        m_pMaterialsWorkflow = nullptr;
    }
    if (s_pMainThreadTasks) {
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            scheduler->DestroyJobSlot(s_pMainThreadTasks);
        s_pMainThreadTasks = nullptr;
    }
    DetachAllScreens();
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Shutdown();
    if (m_pInputScript)
        ZrPlatformAnswerMessageBoxes(false);
    delete m_pInputScript;
    m_pInputScript = nullptr;
    ZrInputStringManager::Destroy();
    if (m_bOwnInputEvents)
        ZrInputEventsManager::Destroy();
    m_bOwnInputEvents = false;
    ZrGameInputState::Destroy();
    ZrInputManager::Destroy();
    ZrSequenceManager::Destroy();
    ZrEsfManager::Destroy();
    ZrSceneBaker::Destroy();
    ZrTextureBakerManager::Destroy();
    ZrTextureUtils::Destroy();
    ZrTextureManager::Destroy();
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        renderer->ReleaseTasks();
    ZrRendererManager::Destroy();
    ZrApplication::Shutdown();
}

bool ZrEngineApplication::SetFixedTimeStep(f32 step)
{
    if (!(step > 0.0f) || !std::isfinite(step)) {
        ZR_LOG_ERROR("ZrEngineApplication: invalid fixed time step %f\n", static_cast<double>(step));
        return false;
    }
    m_fFixedTimeStep = step;
    return true;
}

void ZrEngineApplication::SetTimeScale(f32 scale)
{
    m_kGameClock.SetScaleFactor(scale);
    for (u32 i = 0; i < m_kScreens.GetMainCount(); ++i)
        static_cast<ZrScreen*>(m_kScreens.GetMainEntry(i).m_pObject)->OnTimeScaleChanged(scale);
}

void ZrEngineApplication::ToggleInterfaceRendering()
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    ZrRenderPass* hud = renderer ? renderer->GetRenderPass(ZrRendererManager::PASS_HUD) : nullptr;
    if (!hud)
        return;
    const bool enabled = !hud->IsEnabled();
    hud->SetEnabled(enabled);
    if (ZrRenderPass* unfiltered = renderer->GetRenderPass(ZrRendererManager::PASS_UNFILTERED))
        unfiltered->SetEnabled(enabled);
}

void ZrEngineApplication::ChangeTimeScale(f32 amount)
{
    const f32 minimum = s_fTimeMultiplierMin;
    f32 scale = m_kGameClock.GetScaleFactor() + amount;
    scale = std::ceil(scale / minimum - 0.5f) * minimum;
    if (scale > s_fTimeMultiplierMax)
        scale = s_fTimeMultiplierMax;
    else if (!(scale >= minimum))
        scale = minimum;
    m_kGameClock.SetScaleFactor(scale);
}

void ZrEngineApplication::HandleTimeMultiplierTrigger(ETimeMultiplierTrigger trigger)
{
    if (trigger == TIME_MULTIPLIER_RESET) {
        SetTimeScale(1.0f);
        return;
    }
    if (trigger != TIME_MULTIPLIER_SUB && trigger != TIME_MULTIPLIER_ADD)
        return;
    f32 change = m_kGameClock.GetScaleFactor() * s_fTimeMultiplierStep;
    if (!std::isfinite(change))
        change = FLT_MAX;
    if (change < s_fTimeMultiplierMin)
        change = s_fTimeMultiplierMin;
    ChangeTimeScale(trigger == TIME_MULTIPLIER_SUB ? -change : change);
}

void ZrEngineApplication::HandleTimeMultiplierTriggers()
{
    if (s_kTimeMultiplierSub.GetBoolValue())
        HandleTimeMultiplierTrigger(TIME_MULTIPLIER_SUB);
    else if (s_kTimeMultiplierAdd.GetBoolValue())
        HandleTimeMultiplierTrigger(TIME_MULTIPLIER_ADD);
    else if (s_kTimeMultiplierReset.GetBoolValue())
        HandleTimeMultiplierTrigger(TIME_MULTIPLIER_RESET);
}

namespace
{
// A test hook: with BTV_FRAME_COUNT_FILE set, the count of frames run so far and the seconds they stepped the game
// by (their clamped times added up) are written there each frame (a temporary file put in place), so that a window
// test's last-resort limits follow the frame rate the machine gives the game rather than the wall clock alone, and
// a test that waits for a few frames, or for an animation's seconds of the game's own time, waits for those.
void WriteFrameCount(u64 frames, f32 dt)
{
    static const char* const path = ZrPlatformGetEnvironment("BTV_FRAME_COUNT_FILE");
    static f64 s_fSteppedSeconds = 0.0;
    if (!path || !*path)
        return;
    s_fSteppedSeconds += dt;
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out)
        return;
    const bool written = std::fprintf(out, "%llu %.3f\n", static_cast<unsigned long long>(frames),
                                      s_fSteppedSeconds) > 0;
    if (std::fclose(out) == 0 && written)
        std::rename(temporary.c_str(), path);
}
} // namespace

void ZrEngineApplication::UpdateFrameRateMetrics(f32 dt)
{
    const f32 rate = 1.0f / dt;
    m_fFrameRate = rate;
    m_fAccumulatedSeconds += dt;
    m_fAccumulatedFrames += 1.0f;
    WriteFrameCount(m_uFrameCount, dt);
    if (m_fAccumulatedSeconds >= 1.0f) {
        m_fLastSecondFrameRate = m_fAccumulatedFrames / m_fAccumulatedSeconds;
        m_fAccumulatedSeconds = 0.0f;
        m_fAccumulatedFrames = 0.0f;
    }
    if (rate < m_fMinFrameRate)
        m_fMinFrameRate = rate;
    if (rate > m_fMaxFrameRate)
        m_fMaxFrameRate = rate;
    if (m_uLatestRatesCount == LATEST_RATES_SIZE) {
        m_fLatestRatesSum -= m_afLatestRates[m_uLatestRatesHead];
        m_uLatestRatesHead = (m_uLatestRatesHead + 1) % LATEST_RATES_SIZE;
        --m_uLatestRatesCount;
    }
    m_afLatestRates[(m_uLatestRatesHead + m_uLatestRatesCount) % LATEST_RATES_SIZE] = rate;
    ++m_uLatestRatesCount;
    m_fLatestRatesSum += rate;
}

f32 ZrEngineApplication::GetAverageFrameRateInLatestFrames() const
{
    return m_uLatestRatesCount ? m_fLatestRatesSum / static_cast<f32>(m_uLatestRatesCount) : 0.0f;
}

f32 ZrEngineApplication::GetMinFrameRateInLatestFrames() const
{
    f32 minimum = FLT_MAX;
    for (u32 i = 0; i < m_uLatestRatesCount; ++i)
        minimum = std::fmin(minimum, m_afLatestRates[(m_uLatestRatesHead + i) % LATEST_RATES_SIZE]);
    return minimum;
}

f32 ZrEngineApplication::GetMaxFrameRateInLatestFrames() const
{
    f32 maximum = -FLT_MAX;
    for (u32 i = 0; i < m_uLatestRatesCount; ++i)
        maximum = std::fmax(maximum, m_afLatestRates[(m_uLatestRatesHead + i) % LATEST_RATES_SIZE]);
    return maximum;
}

u32 ZrEngineApplication::CountSubSteps(f32 time, f32 scale)
{
    // Counted sub-steps: a float remainder could leave a sliver that runs one step more.
    const f64 scaled = static_cast<f64>(time) * static_cast<f64>(scale);
    f64 count = s_fSubStepTimeLimit > 0.0f ? std::ceil(scaled / static_cast<f64>(s_fSubStepTimeLimit)) : 1.0;
    if (!(count >= 1.0))
        count = 1.0;
    return count > 100000.0 ? 100000u : static_cast<u32>(count);
}

f32 ZrEngineApplication::ChooseStepTime(f32 dt)
{
    if (m_bFixedTimeStepMode)
        return m_fFixedTimeStep;
    if (m_kGameClock.GetScaleFactor() > 1.0f)
        return m_uStepRingCount ? m_fStepRingSum / static_cast<f32>(m_uStepRingCount) : dt;
    if (m_uStepRingCount == STEP_RING_SIZE) {
        m_fStepRingSum -= m_afStepRing[m_uStepRingHead];
        m_uStepRingHead = (m_uStepRingHead + 1) % STEP_RING_SIZE;
        --m_uStepRingCount;
    }
    m_afStepRing[(m_uStepRingHead + m_uStepRingCount) % STEP_RING_SIZE] = dt;
    ++m_uStepRingCount;
    m_fStepRingSum += dt;
    return dt;
}

void ZrEngineApplication::PreUpdate(ZrUpdateContext&) {}

void ZrEngineApplication::PostUpdate(ZrUpdateContext&)
{
    // Objects whose last reference a script dropped die here, on the main thread, within their time budget.
    if (ZrScriptManager* scripts = ZrScriptManager::Get())
        scripts->ProcessDeferredDestroys();
}

void ZrEngineApplication::OnQuitRequested(ZrScreen*)
{
    Quit();
}

void ZrEngineApplication::RunFrame()
{
    // A counter that stepped back or could not be read gives no usable time: such a frame counts as the shortest
    // (the comparisons also catch NaN), so no step ever runs backwards.
    if (!m_kFrameTimer.IsRunning()) {
        m_kFrameTimer.Start();
        m_kRenderTimer.Start();
    }
    f32 dt = m_kFrameTimer.GetElapsedSeconds();
    // An undrawn frame passes in microseconds: in real time it waits out the shortest frame, so that the game's time
    // keeps to the wall's as the workers' loads and bakes do (in a window the display's swap does that).
    if (!m_bFixedTimeStepMode && !(dt >= 0.001f) && !DrawsFrames()) {
        ZrSleep(1);
        dt = m_kFrameTimer.GetElapsedSeconds();
    }
    if (!(dt >= 0.001f))
        dt = 0.001f;
    if (s_fMaxDeltaTime >= 0.001f && dt > s_fMaxDeltaTime)
        dt = s_fMaxDeltaTime;
    m_fLastFrameTime = dt;
    UpdateFrameRateMetrics(dt);
    m_kFrameTimer.Clear();
    m_kFrameTimer.Start();

    if (s_pMainThreadTasks)
        s_pMainThreadTasks->m_pScheduler->RunTasks(s_pMainThreadTasks, s_uTasksTimeSlice);

    UpdateLoadingScreens();

    const f32 t = ChooseStepTime(dt);
    f32 stepScale = m_kGameClock.GetScaleFactor();
    u32 n = CountSubSteps(t, stepScale);
    f32 h = t / static_cast<f32>(n);
    m_fLastStepTime = t;
    m_uLastSubStepCount = n;
    m_fLastSubStepTime = h;

    // The input events are routed here too (not while screens load) once their manager exists.
    ZrInputManager* input = ZrInputManager::Instance();
    // A script's events reach the devices' buffers before this frame reads them; its end ends the run.
    if (m_pInputScript && !m_pInputScript->IsFinished()) {
        m_pInputScript->Update(t, HasLoadingScreens());
        if (m_pInputScript->IsFinished())
            Quit();
    }
    if (input)
        input->BeginFrame();
    if (ZrInputEventsManager* events = ZrInputEventsManager::Instance(); events && input && !HasLoadingScreens())
        events->Update();
    ZrEventsManager* events = ZrEventsManager::Instance();
    for (u32 i = 0; i < n; ++i) {
        HandleTimeMultiplierTriggers();
        if (events && !HasLoadingScreens())
            events->DispatchQueuedMessages();
        if (ZrInputStringManager* text = ZrInputStringManager::Instance())
            text->Update();
        // A scale changed within the frame (a trigger, a message, a screen's update) divides the frame's time left
        // again, so that no game step grows past the limit (a scale of 16 set before a frame's one step of 0.04 s
        // made it a step of 0.64 s).
        if (m_kGameClock.GetScaleFactor() != stepScale) {
            stepScale = m_kGameClock.GetScaleFactor();
            const f32 left = h * static_cast<f32>(n - i);
            const u32 rest = CountSubSteps(left, stepScale);
            n = i + rest;
            h = left / static_cast<f32>(rest);
            m_uLastSubStepCount = n;
            m_fLastSubStepTime = h;
        }
        m_kUpdateContext.AdvanceSubStep(m_kGameClock, m_kRealClock, h);
        PreUpdate(m_kUpdateContext);
        UpdateScreens(m_kUpdateContext);
        PostUpdate(m_kUpdateContext);
        // Pressed and released edges last exactly one sub-step.
        if (input)
            input->EndFrame();
    }

    m_kScreens.ForEachLive([](ZrObject* screen) { static_cast<ZrScreen*>(screen)->PreRender(); });

    m_fLastTotalUpdateTime = m_kRenderTimer.GetElapsedSeconds();
    m_kRenderTimer.Clear();
    m_kRenderTimer.Start();
    if (ZrRendererManager* renderer = ZrRendererManager::Get()) {
        if (DrawsFrames()) {
            renderer->RenderFrame();
            renderer->DisplayFrame();
        } else {
            renderer->RunUndrawnFrame();
        }
    }
    m_fLastRenderTime = m_kRenderTimer.GetElapsedSeconds();
    m_kUpdateContext.IncFrameId();
    m_kScreens.ForEachLive([](ZrObject* screen) { static_cast<ZrScreen*>(screen)->PostRender(); });
    ++m_uFrameCount;
    if (m_bAutoScreenShot)
        TakeScreenShot(nullptr);

    if (ZrPlatformVideoIsHeadless() && s_uHeadlessFrames != 0 && m_uFrameCount == s_uHeadlessFrames) {
        std::printf("btv: ran %u frames headless; quitting\n", s_uHeadlessFrames);
        std::fflush(stdout);
        Quit();
    }
}

void ZrEngineApplication::OnResize(u32 width, u32 height)
{
    if (width == 0 || height == 0)
        return;
    u32 currentWidth = 0, currentHeight = 0;
    if (m_kWindow && m_kWindow->GetClientSize(&currentWidth, &currentHeight) && currentWidth == width &&
        currentHeight == height)
        return;
    if (ZrRendererManager* renderer = ZrRendererManager::Get()) {
        ZrRendererConfigWin32* current = renderer->GetConfig();
        if (m_bSquarePixels && current && m_kWindow && !m_kWindow->IsFullscreen()) {
            // A window resized by hand keeps square pixels: the interface and the scene keep their proportions
            // instead of stretching to the new shape.
            ZrRefPtr<ZrRendererConfigWin32> resized(new ZrRendererConfigWin32(*current));
            resized->m_uWidth = width;
            resized->m_uHeight = height;
            resized->SetAspectRatio(f32(width) / f32(height));
            if (!renderer->SetScreenSize(resized.Get()))
                ZR_LOG_ERROR("Cannot resize the frame to %ux%u\n", width, height);
        } else {
            renderer->Resize(width, height);
        }
    }
    for (u32 i = 0; i < m_kScreens.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kScreens.GetMainEntry(i);
        if (entry.IsLive())
            static_cast<ZrScreen*>(entry.m_pObject)->OnResize(width, height);
    }
}

//-----------------------------------------------------------------------------
// Screens
//-----------------------------------------------------------------------------

bool ZrEngineApplication::StartLoadingScreen(ZrScreen* screen, u32 priority)
{
    LoadingScreen entry{ZrRefPtr<ZrTaskContext>(new ZrTaskContext()), ZrRefPtr<ZrScreen>(screen), priority};
    if (!screen->BeginLoad(entry.m_kContext.Get()) || !m_kLoadingScreens.PushBack(entry)) {
        ZR_LOG_ERROR("Cannot start the loading of %s\n", screen->GetDebugName().CStr());
        return false;
    }
    return true;
}

void ZrEngineApplication::UpdateLoadingScreens()
{
    u32 i = 0;
    while (i < m_kLoadingScreens.Count()) {
        ZrRefPtr<ZrScreen> screen = m_kLoadingScreens[i].m_kScreen;
        const ZrScreen::ScreenState state = screen->GetState();
        if (state == ZrScreen::LOADING) {
            ++i;
            continue;
        }
        const u32 priority = m_kLoadingScreens[i].m_uPriority;
        m_kLoadingScreens.RemoveAt(i);
        if (state == ZrScreen::LOADED) {
            // A completed switch: every effect clears its targets once more, so nothing of the last screen shows.
            if (AttachScreen(screen.Get(), priority))
                if (ZrPostProcessingManager* post = ZrPostProcessingManager::Get())
                    post->InvalidateEffects(false);
        } else {
            ZrRttiVirtualClass* type = screen->GetRtti();
            ZR_LOG_ERROR("Cannot load %s\n", type ? type->GetTypeName() : "");
            // The local reference keeps the screen alive through the call.
            OnQuitRequested(screen.Get());
        }
    }
}

bool ZrEngineApplication::AttachScreen(ZrScreen* screen, u32 priority)
{
    if (!m_kScreens.Add(screen, priority)) {
        ZR_LOG_ERROR("Cannot attach %s to the application\n", screen->GetDebugName().CStr());
        return false;
    }
    if (!screen->StartRunning()) {
        ZR_LOG_ERROR("The %s failed its initialization\n", screen->GetDebugName().CStr());
        DetachScreen(screen);
        return false;
    }
    return true;
}

bool ZrEngineApplication::DetachScreen(ZrScreen* screen)
{
    // The collection's reference goes at the end of the next pass; keep the screen alive through its unload.
    ZrRefPtr<ZrScreen> keep(screen);
    if (!m_kScreens.Remove(screen) || !screen->BeginUnload(false)) {
        ZR_LOG_ERROR("Cannot detach %s from the application\n", screen->GetDebugName().CStr());
        return false;
    }
    return true;
}

void ZrEngineApplication::DetachAllScreens()
{
    for (u32 i = 0; i < m_kScreens.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kScreens.GetMainEntry(i);
        if (!entry.IsLive())
            continue;
        ZrScreen* screen = static_cast<ZrScreen*>(entry.m_pObject);
        if (!screen->BeginUnload(true))
            ZR_LOG_ERROR("Cannot detach %s from the application\n", screen->GetDebugName().CStr());
    }
    m_kScreens.ClearMain();
}

ZrScreen* ZrEngineApplication::GetScreenByRtti(const ZrRttiGenericClass* type) const
{
    return static_cast<ZrScreen*>(ZrComponentsTarget::FindInComponentArray(m_kScreens, type));
}

void ZrEngineApplication::UpdateScreens(ZrUpdateContext& context)
{
    m_kScreens.ForEachLive([&context](ZrObject* object) {
        ZrScreen* screen = static_cast<ZrScreen*>(object);
        if (screen->IsRunning())
            screen->UpdateStep(context);
    });
}

//-----------------------------------------------------------------------------
// Screenshots and the HUD
//-----------------------------------------------------------------------------

bool ZrEngineApplication::DrawsFrames() const
{
    if (!s_bSkipsUnwatchedFrames || m_bAutoScreenShot)
        return true;
    // Nobody sees a run without a display, nor a window while it is minimised or hidden. A scripted session reads
    // the interfaces' state, not their pixels, and its screenshots draw the frame they take.
    if (ZrPlatformVideoIsHeadless())
        return false;
    const ZrWindowWin32* window = GetWindow();
    return !window || window->IsShown();
}

bool ZrEngineApplication::TakeScreenShot(ZrString16* pathOut)
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    if (!renderer)
        return false;
    // The last frame was not drawn: the shot draws the scene as it stands now.
    if (!DrawsFrames()) {
        renderer->RenderFrame();
        renderer->DisplayFrame();
    }
    const bool png = s_bPngScreenshots;
    const u32 number = m_uScreenshotCounter++;
    const ZrString16 path = ZrString16(u"%1/%2.%3")
                                .Arg(ZrSettings::GetString16Unsafe("ZR_ENGINE_APP_SCREENSHOTS_DIRECTORY"))
                                .Arg(number, 4, 10, u'0')
                                .Arg(png ? u"png" : u"jpg");
    const bool saved = renderer->SaveScreenshot(
        ZrPath(path), png ? ZrRendererManager::SCREENSHOT_PNG : ZrRendererManager::SCREENSHOT_JPEG);
    if (pathOut)
        *pathOut = path;
    return saved;
}

bool ZrEngineApplication::IsHudRenderingEnabled() const
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    return renderer && renderer->GetRenderPass(ZrRendererManager::PASS_HUD)->IsEnabled();
}

void ZrEngineApplication::EnableHudRendering(bool enable)
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    if (!renderer)
        return;
    renderer->GetRenderPass(ZrRendererManager::PASS_HUD)->SetEnabled(enable);
    renderer->GetRenderPass(ZrRendererManager::PASS_UNFILTERED)->SetEnabled(enable);
}

void ZrEngineApplication::ToggleHudRendering()
{
    EnableHudRendering(!IsHudRenderingEnabled());
}

//-----------------------------------------------------------------------------
// Materials
//-----------------------------------------------------------------------------

void ZrEngineApplication::SetSubWorkingDirectoryForAllMaterials(const ZrString8& name)
{
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    if (m_pMaterialsWorkflow) {
        ZR_LOG_ERROR("ZrEngineApplication::SetSubWorkingDirectoryForAllMaterials called while another "
                     "ZrEngineApplication::SetSubWorkingDirectoryForAllMaterials was already in progress\n");
        if (scheduler)
            scheduler->CancelWorkflow(m_pMaterialsWorkflow);
        m_pMaterialsWorkflow->Release();
        m_pMaterialsWorkflow = nullptr;
    }
    const bool shadows = ZrRenderingServices::Get().AreShadowsEnabled();
    ZrString8 directory;
    if (!name.IsEmpty()) {
        directory = shadows ? name : name + "_noShadow";
    } else if (m_strShadersSubWorkingDirectory.IsEmpty()) {
        // Nothing to switch: no directory was ever applied.
        ZR_LOG_ERROR("ZrEngineApplication::SetSubWorkingDirectoryForAllMaterials: Current shaders working directory "
                     "not set\n");
        return;
    } else {
        directory = m_strShadersSubWorkingDirectory;
        directory.ReplaceAll("_noShadow", "");
        if (!shadows)
            directory = directory + "_noShadow";
    }
    m_strRequestedDirectory = directory;

    ZrTask* task = scheduler ? ZrTask::Create() : nullptr;
    ZrTaskWorkflow* workflow = task ? ZrTaskWorkflow::CreateWithTask(task) : nullptr;
    if (task)
        task->Release();
    if (!workflow) {
        // No task system (a tool, a test): the job runs here and now.
        OnShadersSubWorkingDirectoryJob();
        return;
    }
    task->SetJob(&m_kMaterialsJob);
    task->SetAffinityMask(ZrTask::AFFINITY_RENDERER);
    m_pMaterialsWorkflow = workflow;
    if (!scheduler->SubmitWorkflow(workflow)) {
        m_pMaterialsWorkflow = nullptr;
        workflow->Release();
        ZR_LOG_ERROR("ZrEngineApplication: cannot submit the materials' directory change\n");
    }
}

void ZrEngineApplication::OnShadersSubWorkingDirectoryJob()
{
    ZrRenderingServices::Get().ApplyShadersSubWorkingDirectory(m_strRequestedDirectory);
    m_strShadersSubWorkingDirectory = m_strRequestedDirectory;
    if (m_pMaterialsWorkflow) {
        m_pMaterialsWorkflow->Release();
        m_pMaterialsWorkflow = nullptr;
    }
}
