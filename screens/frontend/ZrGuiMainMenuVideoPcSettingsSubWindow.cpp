// ZrGuiMainMenuVideoPcSettingsSubWindow: the adapter and resolution lists from the renderer manager, the quality
// lists, the settings read and written, the mode applied through the game application and the keep-or-revert
// countdown.
#include "screens/frontend/ZrGuiMainMenuVideoPcSettingsSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/app/ZrGameApplication.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiSlider.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/frontend/ZrMainMenuTexts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuVideoPcSettingsSubWindow, "ZrGuiMainMenuVideoPcSettingsSubWindow",
                             ZrGuiMainMenuAnimatedSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuVideoPcSettingsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZR_SETTING_INT(g_iVideoDefaultWidth, "ZR_MAINMENU_VIDEO_DEFAULT_WIDTH", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_INT(g_iVideoDefaultHeight, "ZR_MAINMENU_VIDEO_DEFAULT_HEIGHT", ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_UINT(g_uVideoDefaultShadow, "ZR_MAINMENU_VIDEO_DEFAULT_SHADOW", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(g_uVideoDefaultBloom, "ZR_MAINMENU_VIDEO_DEFAULT_BLOOM", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(g_uVideoDefaultAntiAliasing, "ZR_MAINMENU_VIDEO_DEFAULT_ANTIALIASING", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(g_uVideoDefaultAnisotropic, "ZR_MAINMENU_VIDEO_DEFAULT_ANISOTROPIC", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(g_uVideoDefaultVegetation, "ZR_MAINMENU_VIDEO_DEFAULT_VEGETATION", ZrSettings::CATEGORY_TUNABLE, 1);
ZR_SETTING_UINT(g_uVideoDefaultModels, "ZR_MAINMENU_VIDEO_DEFAULT_MODELS", ZrSettings::CATEGORY_TUNABLE, 1);
ZR_SETTING_FLOAT(g_fVideoDefaultBrightness, "ZR_MAINMENU_VIDEO_DEFAULT_BRIGHTNESS", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_BOOL(g_bVideoDefaultFullScreen, "ZR_MAINMENU_VIDEO_DEFAULT_FULLSCREEN", ZrSettings::CATEGORY_TUNABLE, false);

namespace
{
using VideoPageType = ZrGuiMainMenuVideoPcSettingsSubWindow;

// The rows are radio buttons: their caption is the text the movie shows.
constexpr u32 VIDEO_PROPERTY_TEXT = ZrGuiRadioButton::PROPERTY_CAPTION;
constexpr u32 VIDEO_PROPERTY_SELECTED = ZrGuiRadioButton::PROPERTY_SELECTED;
constexpr u32 VIDEO_EVENT_SELECTED = 512;
constexpr u32 VIDEO_EVENT_CLICK = 516;
constexpr u32 SLIDER_MINIMUM = 513;
constexpr u32 SLIDER_MAXIMUM = 514;
constexpr u32 SLIDER_VALUE = 515;

const struct
{
    const char* m_pPrefix;
    const char* m_pSetting;
    const char* m_pWidget;
    u32 m_uCount;
    const u32* m_pDefault;
} QUALITIES[VideoPageType::QUALITY_COUNT] = {
    {"ZR_GUI_MAIN_MENU_VIDEO_SHADOWS_", "ZR_SHADOW_QUALITY", "Shadows", 4, &g_uVideoDefaultShadow},
    {"ZR_GUI_MAIN_MENU_VIDEO_BLOOM_", "ZR_BLOOM_QUALITY", "Bloom", 4, &g_uVideoDefaultBloom},
    {"ZR_GUI_MAIN_MENU_VIDEO_ANTI_ALIASING_", "ZR_FXAA_QUALITY", "Aliasing", 4, &g_uVideoDefaultAntiAliasing},
    {"ZR_GUI_MAIN_MENU_VIDEO_ANISOTROPIC_", "ZR_ANISOTROPIC_FILTER_QUALITY", "Anisotropic", 5, &g_uVideoDefaultAnisotropic},
    {"ZR_GUI_MAIN_MENU_VIDEO_VEGETATION_", "ZR_VEGETATION_QUALITY", "Vegetation", 4, &g_uVideoDefaultVegetation},
    {"ZR_GUI_MAIN_MENU_VIDEO_MODELS_", "ZR_MODELS_QUALITY", "Models", 4, &g_uVideoDefaultModels},
};

std::u16string Number(i64 value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

ZrString16 Format(const char* key, const std::u16string& first, const std::u16string& second = std::u16string())
{
    std::u16string text = ZrMainMenuText(key).CStr();
    for (const auto& [mark, value] : {std::make_pair(std::u16string(u"%1"), first), std::make_pair(std::u16string(u"%2"), second)}) {
        const size_t at = text.find(mark);
        if (at != std::u16string::npos)
            text.replace(at, 2, value);
    }
    return ZrString16(text.c_str());
}

bool ReadUint(const char* key, u32& out)
{
    return ZrSettings::GetValue32(key, ZrSettings::RIGHTS_MASK, &out);
}

template <class T>
T* Find(ZrGuiWidget* clip, const std::string& name, bool& ok)
{
    T* found = ok ? ZrRttiKindCast<T>(clip->FindChildByName(ZrString8(name.c_str()), true)) : nullptr;
    if (ok && !found) {
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", name.c_str());
        ok = false;
    }
    return found;
}

f64 SteadySeconds(void*)
{
    return std::chrono::duration<f64>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

ZrGuiMainMenuVideoPcSettingsSubWindow::ZrGuiMainMenuVideoPcSettingsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuAnimatedSubWindow(owner, BUTTON_HOME | BUTTON_BACK | BUTTON_CONFIRM)
{
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::SetClockForTests(f64 (*clock)(void*), void* context)
{
    m_pClock = clock;
    m_pClockContext = context;
}

f64 ZrGuiMainMenuVideoPcSettingsSubWindow::Now() const
{
    return m_pClock ? m_pClock(m_pClockContext) : SteadySeconds(nullptr);
}

bool ZrGuiMainMenuVideoPcSettingsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("PcVideoClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    bool ok = true;
    for (u32 i = 0; i < VISIBLE_ROWS; ++i)
        m_apRows[i] = Find<ZrGuiRadioButton>(clip, "ResolutionCheck" + std::to_string(i + 1), ok);
    m_pScrollBar = Find<ZrGuiScrollBar>(clip, "ResolutionScrollbar", ok);
    m_pAdapterLabel = Find<ZrGuiLabel>(clip, "deviceVideoLabel", ok);
    m_apAdapterArrows[0] = Find<ZrGuiButton>(clip, "deviceVideoLeftArrow", ok);
    m_apAdapterArrows[1] = Find<ZrGuiButton>(clip, "deviceVideoRightArrow", ok);
    for (u32 q = 0; q < QUALITY_COUNT; ++q) {
        const std::string base = QUALITIES[q].m_pWidget;
        m_apQualityLabels[q] = Find<ZrGuiLabel>(clip, base + "Label", ok);
        m_apQualityArrows[q][0] = Find<ZrGuiButton>(clip, base + "LeftArrow", ok);
        m_apQualityArrows[q][1] = Find<ZrGuiButton>(clip, base + "RightArrow", ok);
    }
    m_pBrightnessLabel = Find<ZrGuiLabel>(clip, "BrightnessPercentage", ok);
    m_pBrightnessSlider = Find<ZrGuiSlider>(clip, "BrightnessSlider", ok);
    m_pFullScreenCheck = Find<ZrGuiCheckBox>(clip, "FullscreenCheck", ok);
    m_pRevertButton = Find<ZrGuiButton>(clip, "videoRevertBtn", ok);
    if (!ok)
        return false;
    for (ZrGuiRadioButton* row : m_apRows)
        row->AddButtonHandler(VIDEO_EVENT_SELECTED, ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnRowEvent>(this));
    m_pScrollBar->AddPositionHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnScrollEvent>(this));
    for (ZrGuiButton* arrow : m_apAdapterArrows)
        arrow->EnableEventHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnArrowEvent>(this), true);
    for (auto& arrows : m_apQualityArrows)
        for (ZrGuiButton* arrow : arrows)
            arrow->EnableEventHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnArrowEvent>(this), true);
    m_pBrightnessSlider->AddValueHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnBrightnessEvent>(this));
    m_pFullScreenCheck->AddCheckHandler(ZrGuiCheckBox::EVENT_CHECKED,
                                        ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnFullScreenEvent>(this));
    m_pRevertButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnRevertEvent>(this), true);
    return true;
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::Shutdown()
{
    for (ZrGuiRadioButton*& row : m_apRows) {
        if (row)
            row->RemoveButtonHandler(VIDEO_EVENT_SELECTED,
                                     ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnRowEvent>(this));
        row = nullptr;
    }
    if (m_pScrollBar)
        m_pScrollBar->RemovePositionHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnScrollEvent>(this));
    for (ZrGuiButton*& arrow : m_apAdapterArrows) {
        if (arrow)
            arrow->EnableEventHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnArrowEvent>(this), false);
        arrow = nullptr;
    }
    for (auto& arrows : m_apQualityArrows)
        for (ZrGuiButton*& arrow : arrows) {
            if (arrow)
                arrow->EnableEventHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnArrowEvent>(this), false);
            arrow = nullptr;
        }
    if (m_pBrightnessSlider)
        m_pBrightnessSlider->RemoveValueHandler(
            ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnBrightnessEvent>(this));
    if (m_pFullScreenCheck)
        m_pFullScreenCheck->RemoveCheckHandler(ZrGuiCheckBox::EVENT_CHECKED,
                                               ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnFullScreenEvent>(this));
    if (m_pRevertButton)
        m_pRevertButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuVideoPcSettingsSubWindow::OnRevertEvent>(this), false);
    m_pScrollBar = nullptr;
    m_pAdapterLabel = m_pBrightnessLabel = nullptr;
    for (ZrGuiLabel*& label : m_apQualityLabels)
        label = nullptr;
    m_pBrightnessSlider = nullptr;
    m_pFullScreenCheck = nullptr;
    m_pRevertButton = nullptr;
    m_kCurrent = m_kDefaults = m_kApplied = VideoSelection();
    m_kAdapters.clear();
    m_kResolutions.clear();
    for (auto& labels : m_akQualityLabels)
        labels.clear();
    m_fCountdown = -1.0f;
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::CollectSavedSettings(std::vector<ZrString8>& keys)
{
    keys.clear();
    for (const char* key : {"ZR_RENDERER_SCREEN_WIDTH", "ZR_RENDERER_SCREEN_HEIGHT", "ZR_RENDERER_REFRESH_RATE",
                            "ZR_RENDERER_ASPECT_RATIO", "ZR_RENDERER_ADAPTER_NAME", "ZR_RENDERER_FULLSCREEN",
                            "ZR_RENDERER_BRIGHTNESS", "ZR_BLOOM_QUALITY", "ZR_FXAA_QUALITY", "ZR_SHADOW_QUALITY",
                            "ZR_ANISOTROPIC_FILTER_QUALITY", "ZR_VEGETATION_QUALITY", "ZR_MODELS_QUALITY"})
        keys.emplace_back(key);
}

//-----------------------------------------------------------------------------
// lists
//-----------------------------------------------------------------------------

void ZrGuiMainMenuVideoPcSettingsSubWindow::BuildQualityLists()
{
    for (u32 q = 0; q < QUALITY_COUNT; ++q) {
        m_akQualityLabels[q].clear();
        for (u32 v = 0; v < QUALITIES[q].m_uCount; ++v)
            m_akQualityLabels[q].push_back(ZrMainMenuText((QUALITIES[q].m_pPrefix + std::to_string(v)).c_str()));
    }
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::BuildAdapters()
{
    m_kAdapters.clear();
    ZrRendererManager* manager = ZrRendererManager::Get();
    const u32 count = manager ? manager->GetAdapterCount() : 0;
    for (u32 i = 0; i < count; ++i) {
        AdapterEntry entry;
        manager->GetAdapterNames(i, entry.m_strAdapterName, entry.m_strDisplayName);
        m_kAdapters.push_back(entry);
    }
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::BuildResolutions(u32 adapter, bool fullScreen)
{
    m_kResolutions.clear();
    ZrRendererManager* manager = ZrRendererManager::Get();
    if (!manager || adapter >= m_kAdapters.size())
        return;
    std::u16string name = m_kAdapters[adapter].m_strAdapterName.CStr();
    name += u' ';
    name += m_kAdapters[adapter].m_strDisplayName.CStr();
    const u32 index = manager->FindAdapter(ZrString16(name.c_str()));
    const u32 count = manager->GetModeCount(index);
    std::vector<ZrRendererManager::DisplayMode> modes;
    for (u32 i = 0; i < count; ++i) {
        ZrRendererManager::DisplayMode mode;
        if (manager->GetMode(index, i, mode))
            modes.push_back(mode);
    }
    // A window may be as large as the desktop, and the window's own size (made by hand) stays choosable: without
    // them a 1280 x 720 screen listed 800 x 600 alone.
    if (!fullScreen) {
        modes.push_back({m_uDesktopWidth, m_uDesktopHeight, false});
        if (const ZrRendererConfigWin32* config = manager->GetConfig())
            modes.push_back({config->m_uWidth, config->m_uHeight, false});
    }
    for (const ZrRendererManager::DisplayMode& mode : modes) {
        if (!manager->IsModeUsable(mode))
            continue;
        ResolutionEntry entry{mode.m_uWidth, mode.m_uHeight, 0.0f};
        if (fullScreen) {
            if (!mode.m_bFullScreen || m_uDesktopHeight == 0)
                continue;
            entry.m_fAspect = f32(m_uDesktopWidth) / f32(m_uDesktopHeight);
        } else {
            if (mode.m_uWidth > m_uDesktopWidth || mode.m_uHeight > m_uDesktopHeight)
                continue;
            entry.m_fAspect = f32(mode.m_uWidth) / f32(mode.m_uHeight);
        }
        const auto at = std::lower_bound(m_kResolutions.begin(), m_kResolutions.end(), entry,
                                         [](const ResolutionEntry& a, const ResolutionEntry& b) {
                                             return a.m_uWidth != b.m_uWidth ? a.m_uWidth < b.m_uWidth
                                                                             : a.m_uHeight < b.m_uHeight;
                                         });
        if (at != m_kResolutions.end() && at->m_uWidth == entry.m_uWidth && at->m_uHeight == entry.m_uHeight)
            continue;
        m_kResolutions.insert(at, entry);
    }
    // Signed: with fewer than six entries the first visible row is 0 (never an unsigned count - 6).
    const i64 entries = i64(m_kResolutions.size());
    if (i64(m_uFirstRow) >= entries - 3)
        m_uFirstRow = u32(std::max<i64>(0, entries - i64(VISIBLE_ROWS)));
}

u32 ZrGuiMainMenuVideoPcSettingsSubWindow::Nearest(u32 width, u32 height) const
{
    u32 best = 0;
    i64 bestDistance = -1;
    for (u32 i = 0; i < m_kResolutions.size(); ++i) {
        const ResolutionEntry& e = m_kResolutions[i];
        if (e.m_uWidth == width && e.m_uHeight == height)
            return i;
        const i64 distance = std::llabs(i64(e.m_uWidth) - i64(width)) + std::llabs(i64(e.m_uHeight) - i64(height));
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::ScrollIntoView(u32 row)
{
    const i64 count = i64(m_kResolutions.size());
    const i64 last = std::max<i64>(0, count - i64(VISIBLE_ROWS));
    if (last < i64(m_uFirstRow))
        m_uFirstRow = u32(last);
    if (row >= m_uFirstRow && row < m_uFirstRow + VISIBLE_ROWS)
        return;
    if (row <= 2)
        m_uFirstRow = 0;
    else if (i64(row) < count - 3)
        m_uFirstRow = row - 2;
    else
        m_uFirstRow = u32(last);
}

//-----------------------------------------------------------------------------
// settings
//-----------------------------------------------------------------------------

void ZrGuiMainMenuVideoPcSettingsSubWindow::ComputeDefaults()
{
    ZrRendererManager* manager = ZrRendererManager::Get();
    u32 width = 0, height = 0;
    if (manager && manager->GetDesktopSize(manager->GetCurrentAdapter(), width, height)) {
        m_uDesktopWidth = width;
        m_uDesktopHeight = height;
    }
    i64 w = g_iVideoDefaultWidth, h = g_iVideoDefaultHeight;
    if (w < 1 && h < 1) {
        w = m_uDesktopWidth;
        h = m_uDesktopHeight;
    }
    m_kDefaults = VideoSelection();
    m_kDefaults.m_bFullScreen = g_bVideoDefaultFullScreen;
    BuildResolutions(0, m_kDefaults.m_bFullScreen);
    m_kDefaults.m_uResolution = u32(m_kResolutions.size());
    for (u32 i = 0; i < m_kResolutions.size(); ++i)
        if (i64(m_kResolutions[i].m_uWidth) == w && i64(m_kResolutions[i].m_uHeight) == h) {
            m_kDefaults.m_uResolution = i;
            break;
        }
    if (m_kDefaults.m_uResolution == m_kResolutions.size() && h > 0) {
        const f32 aspect = f32(w) / f32(h);
        u64 bestArea = 0;
        for (u32 i = 0; i < m_kResolutions.size(); ++i) {
            const u64 area = u64(m_kResolutions[i].m_uWidth) * m_kResolutions[i].m_uHeight;
            if (m_kResolutions[i].m_fAspect == aspect && area > bestArea) {
                bestArea = area;
                m_kDefaults.m_uResolution = i;
            }
        }
    }
    for (u32 q = 0; q < QUALITY_COUNT; ++q)
        m_kDefaults.m_auQuality[q] = *QUALITIES[q].m_pDefault;
    m_kDefaults.m_fBrightness = g_fVideoDefaultBrightness;
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::Reload()
{
    BuildQualityLists();
    BuildAdapters();
    bool fullScreen = false;
    const bool fullScreenRead = ZrSettings::GetBool("ZR_RENDERER_FULLSCREEN", ZrSettings::RIGHTS_MASK, &fullScreen);
    ComputeDefaults();
    BuildResolutions(m_kDefaults.m_uAdapter, fullScreen);
    m_kCurrent.m_uAdapter = m_kDefaults.m_uAdapter;
    const std::u16string setting = ZrMainMenuText("ZR_RENDERER_ADAPTER_NAME").CStr();
    for (u32 i = 0; i < m_kAdapters.size(); ++i) {
        const std::u16string adapter = m_kAdapters[i].m_strAdapterName.CStr();
        const std::u16string display = m_kAdapters[i].m_strDisplayName.CStr();
        if (setting.find(adapter) != std::u16string::npos && setting.find(display) != std::u16string::npos) {
            m_kCurrent.m_uAdapter = i;
            break;
        }
    }
    m_kCurrent.m_bFullScreen = fullScreenRead ? fullScreen : m_kDefaults.m_bFullScreen;
    m_kCurrent.m_uResolution = m_kDefaults.m_uResolution;
    u32 width = 0xFFFFFFFFu, height = 0xFFFFFFFFu;
    ReadUint("ZR_RENDERER_SCREEN_WIDTH", width);
    ReadUint("ZR_RENDERER_SCREEN_HEIGHT", height);
    for (u32 i = 0; i < m_kResolutions.size(); ++i)
        if (m_kResolutions[i].m_uWidth == width && m_kResolutions[i].m_uHeight == height) {
            m_kCurrent.m_uResolution = i;
            break;
        }
    ScrollIntoView(m_kCurrent.m_uResolution);
    f32 brightness = 0.0f;
    m_kCurrent.m_fBrightness = ZrSettings::GetFloat("ZR_RENDERER_BRIGHTNESS", ZrSettings::RIGHTS_MASK, &brightness)
                                   ? brightness
                                   : m_kDefaults.m_fBrightness;
    for (u32 q = 0; q < QUALITY_COUNT; ++q) {
        u32 value = 0;
        if (!ReadUint(QUALITIES[q].m_pSetting, value))
            m_kCurrent.m_auQuality[q] = m_kDefaults.m_auQuality[q];
        else
            m_kCurrent.m_auQuality[q] = value < QUALITIES[q].m_uCount ? value : 0;
    }
    m_kApplied = m_kCurrent;
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::Save()
{
    std::string text = "Saving video settings $";
    bool written = true;
    for (u32 q = 0; q < QUALITY_COUNT; ++q)
        if (m_kCurrent.m_auQuality[q] < QUALITIES[q].m_uCount)
            written &= ZrSettings::SetUint(QUALITIES[q].m_pSetting, ZrSettings::RIGHTS_INSTALL, m_kCurrent.m_auQuality[q]);
    written &= ZrSettings::SetBool("ZR_RENDERER_FULLSCREEN", ZrSettings::RIGHTS_INSTALL, m_kCurrent.m_bFullScreen);
    written &= ZrSettings::SetFloat("ZR_RENDERER_BRIGHTNESS", ZrSettings::RIGHTS_INSTALL, m_kCurrent.m_fBrightness);
    if (m_kCurrent.m_uAdapter < m_kAdapters.size()) {
        const AdapterEntry& a = m_kAdapters[m_kCurrent.m_uAdapter];
        std::u16string name = a.m_strAdapterName.CStr();
        name += u' ';
        name += a.m_strDisplayName.CStr();
        written &= ZrSettings::SetString16Value("ZR_RENDERER_ADAPTER_NAME", ZrSettings::RIGHTS_INSTALL,
                                                ZrString16(name.c_str()));
        text.append(" ").append(ZrToUtf8(a.m_strAdapterName).CStr()).append(" ").append(
            ZrToUtf8(a.m_strDisplayName).CStr());
    }
    if (m_kCurrent.m_uResolution < m_kResolutions.size()) {
        const ResolutionEntry& r = m_kResolutions[m_kCurrent.m_uResolution];
        written &= ZrSettings::SetUint("ZR_RENDERER_SCREEN_WIDTH", ZrSettings::RIGHTS_INSTALL, r.m_uWidth);
        written &= ZrSettings::SetUint("ZR_RENDERER_SCREEN_HEIGHT", ZrSettings::RIGHTS_INSTALL, r.m_uHeight);
        written &= ZrSettings::SetFloat("ZR_RENDERER_ASPECT_RATIO", ZrSettings::RIGHTS_INSTALL, r.m_fAspect);
        text.append(" ").append(std::to_string(r.m_uWidth)).append("x").append(std::to_string(r.m_uHeight));
        text.append(" ").append(std::to_string(r.m_fAspect));
    }
    ZR_LOG_WARNING("%s", (text + "\n").c_str());
    if (!written)
        ZR_LOG_WARNING("%s", "Could not set video settings");
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::Apply()
{
    ZrGameApplication* application = ZrGameApplication::Instance();
    if (!application || m_kCurrent.m_uResolution >= m_kResolutions.size())
        return;
    for (u32 q = 0; q < QUALITY_COUNT; ++q)
        if (m_kCurrent.m_auQuality[q] >= QUALITIES[q].m_uCount)
            return;
    using Config = ZrGameApplication::VideoConfiguration;
    Config config;
    const ResolutionEntry& r = m_kResolutions[m_kCurrent.m_uResolution];
    config.m_bFullScreen = m_kCurrent.m_bFullScreen;
    config.m_uScreenWidth = r.m_uWidth;
    config.m_uScreenHeight = r.m_uHeight;
    config.m_fAspectRatio = r.m_fAspect;
    config.m_eShadowQuality = Config::Quality(m_kCurrent.m_auQuality[QUALITY_SHADOWS]);
    config.m_eBloomQuality = Config::Quality(m_kCurrent.m_auQuality[QUALITY_BLOOM]);
    config.m_eAntiAliasingQuality = Config::Quality(m_kCurrent.m_auQuality[QUALITY_ANTI_ALIASING]);
    config.m_eAnisotropicFilterQuality =
        Config::AnisotropicFilterQuality(m_kCurrent.m_auQuality[QUALITY_ANISOTROPIC]);
    config.m_eVegetationQuality = Config::Quality(m_kCurrent.m_auQuality[QUALITY_VEGETATION]);
    config.m_eModelsQuality = Config::Quality(m_kCurrent.m_auQuality[QUALITY_MODELS]);
    config.m_fBrightness = m_kCurrent.m_fBrightness;
    application->ApplyVideoConfiguration(config);
}

//-----------------------------------------------------------------------------
// drawing
//-----------------------------------------------------------------------------

void ZrGuiMainMenuVideoPcSettingsSubWindow::DrawRows()
{
    for (u32 i = 0; i < VISIBLE_ROWS; ++i) {
        ZrGuiRadioButton* row = m_apRows[i];
        if (!row)
            continue;
        const u32 entry = m_uFirstRow + i;
        if (entry >= m_kResolutions.size()) {
            row->SetVisible(false);
            continue;
        }
        row->SetVisible(true);
        row->SetPropertyString(VIDEO_PROPERTY_TEXT,
                               Format("ZR_GUI_MAIN_MENU_VIDEO_RESOLUTION_FORMAT", Number(m_kResolutions[entry].m_uWidth),
                                      Number(m_kResolutions[entry].m_uHeight)));
        row->SetFlashPropertyBool(VIDEO_PROPERTY_SELECTED, entry == m_kCurrent.m_uResolution);
    }
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::DrawScrollBar()
{
    if (!m_pScrollBar)
        return;
    const u32 count = u32(m_kResolutions.size());
    if (count <= VISIBLE_ROWS) {
        m_pScrollBar->SetVisible(false);
        return;
    }
    m_pScrollBar->SetVisible(true);
    m_pScrollBar->SetPageAndRange(VISIBLE_ROWS, count - VISIBLE_ROWS);
    ScrollIntoView(m_kCurrent.m_uResolution);
    m_pScrollBar->SetPosition(f32(m_uFirstRow));
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::DrawAdapter()
{
    if (m_pAdapterLabel && m_kCurrent.m_uAdapter < m_kAdapters.size())
        m_pAdapterLabel->SetText(Format("ZR_GUI_MAIN_MENU_VIDEO_DEVICE_TEXT_FORM",
                                        m_kAdapters[m_kCurrent.m_uAdapter].m_strAdapterName.CStr(),
                                        m_kAdapters[m_kCurrent.m_uAdapter].m_strDisplayName.CStr()));
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::DrawQuality(u32 q)
{
    if (m_apQualityLabels[q] && m_kCurrent.m_auQuality[q] < m_akQualityLabels[q].size())
        m_apQualityLabels[q]->SetText(m_akQualityLabels[q][m_kCurrent.m_auQuality[q]]);
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::DrawBrightness()
{
    if (m_pBrightnessLabel)
        m_pBrightnessLabel->SetText(
            Format("ZR_GUI_MAIN_MENU_VIDEO_BRIGHTNESS_PERC_FROMAT", Number(i64(m_kCurrent.m_fBrightness * 100.0f))));
    if (m_pBrightnessSlider) {
        i32 minimum = 0, maximum = 0;
        m_pBrightnessSlider->GetFlashPropertyInt(minimum, SLIDER_MINIMUM);
        m_pBrightnessSlider->GetFlashPropertyInt(maximum, SLIDER_MAXIMUM);
        const f32 clamped = std::min(0.75f, std::max(0.25f, m_kCurrent.m_fBrightness));
        m_pBrightnessSlider->SetValue(minimum + i32((clamped - 0.25f) * 2.0f * f32(maximum - minimum)));
    }
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::RefreshAll()
{
    DrawAdapter();
    for (u32 q = 0; q < QUALITY_COUNT; ++q) {
        DrawQuality(q);
        // Shadows, bloom, anti-aliasing and anisotropic show arrows only with a choice.
        if (q <= QUALITY_ANISOTROPIC)
            for (ZrGuiButton* arrow : m_apQualityArrows[q])
                if (arrow)
                    arrow->SetVisible(m_akQualityLabels[q].size() > 1);
    }
    DrawBrightness();
    DrawScrollBar();
    DrawRows();
    if (m_pFullScreenCheck)
        m_pFullScreenCheck->SetChecked(m_kCurrent.m_bFullScreen);
    m_uRedrawIn = 2;
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::ApplyBrightness()
{
    if (ZrRendererManager* manager = ZrRendererManager::Get())
        manager->SetBrightness(m_kCurrent.m_fBrightness);
}

//-----------------------------------------------------------------------------
// events
//-----------------------------------------------------------------------------

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnMenuCompleted()
{
    Reload();
    RefreshAll();
    ApplyBrightness();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::RefreshTexts()
{
    BuildQualityLists();
    RefreshAll();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnRowEvent(ZrGuiWidget* widget, i32 value)
{
    for (u32 i = 0; i < VISIBLE_ROWS; ++i)
        if (m_apRows[i] == widget && value != 0 && m_uFirstRow + i < m_kResolutions.size())
            m_kCurrent.m_uResolution = m_uFirstRow + i;
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnScrollEvent(ZrGuiWidget*, i32 value)
{
    m_uFirstRow = value > 0 ? u32(value) : 0;
    DrawRows();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::ChangeResolutionList()
{
    u32 width = 0, height = 0;
    if (m_kCurrent.m_uResolution < m_kResolutions.size()) {
        width = m_kResolutions[m_kCurrent.m_uResolution].m_uWidth;
        height = m_kResolutions[m_kCurrent.m_uResolution].m_uHeight;
    }
    BuildResolutions(m_kCurrent.m_uAdapter, m_kCurrent.m_bFullScreen);
    m_kCurrent.m_uResolution = Nearest(width, height);
    // Leaving full screen, the window takes the nearest size smaller than the desktop: a window as large as the
    // screen stays choosable, but is no one's first pick.
    const u32 shown = m_kCurrent.m_uResolution;
    if (!m_kCurrent.m_bFullScreen && shown < m_kResolutions.size() && m_kResolutions.size() > 1 &&
        m_kResolutions[shown].m_uWidth == m_uDesktopWidth && m_kResolutions[shown].m_uHeight == m_uDesktopHeight) {
        const ResolutionEntry desktop = m_kResolutions[shown];
        m_kResolutions.erase(m_kResolutions.begin() + shown);
        const u32 smaller = Nearest(width, height);
        m_kResolutions.insert(m_kResolutions.begin() + shown, desktop);
        m_kCurrent.m_uResolution = smaller < shown ? smaller : smaller + 1;
    }
    ScrollIntoView(m_kCurrent.m_uResolution);
    DrawScrollBar();
    DrawRows();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnArrowEvent(ZrGuiWidget* widget, i32)
{
    for (u32 side = 0; side < 2; ++side) {
        if (widget == m_apAdapterArrows[side]) {
            const u32 count = u32(m_kAdapters.size());
            if (count == 0)
                return;
            u32& adapter = m_kCurrent.m_uAdapter;
            adapter = side == 0 ? (adapter + count - 1) % count : (adapter + 1) % count;
            DrawAdapter();
            ChangeResolutionList();
            return;
        }
        for (u32 q = 0; q < QUALITY_COUNT; ++q)
            if (widget == m_apQualityArrows[q][side]) {
                const u32 count = u32(m_akQualityLabels[q].size());
                if (count == 0)
                    return;
                u32& index = m_kCurrent.m_auQuality[q];
                index = side == 0 ? (index % count + count - 1) % count : (index + 1) % count;
                DrawQuality(q);
                return;
            }
    }
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnBrightnessEvent(ZrGuiWidget*, i32)
{
    i32 value = 0, minimum = 0, maximum = 0;
    m_pBrightnessSlider->GetFlashPropertyInt(value, SLIDER_VALUE);
    m_pBrightnessSlider->GetFlashPropertyInt(minimum, SLIDER_MINIMUM);
    m_pBrightnessSlider->GetFlashPropertyInt(maximum, SLIDER_MAXIMUM);
    if (maximum == minimum)
        return;
    m_kCurrent.m_fBrightness = f32(value - minimum) / f32(maximum - minimum) * 0.5f + 0.25f;
    if (m_pBrightnessLabel)
        m_pBrightnessLabel->SetText(Format("ZR_GUI_MAIN_MENU_VIDEO_BRIGHTNESS_PERC_FROMAT",
                                                 Number(i64(m_kCurrent.m_fBrightness * 100.0f))));
    ApplyBrightness();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnFullScreenEvent(ZrGuiWidget*, i32 value)
{
    m_kCurrent.m_bFullScreen = value != 0;
    ChangeResolutionList();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnRevertEvent(ZrGuiWidget*, i32)
{
    m_kCurrent = m_kDefaults;
    RefreshAll();
    ApplyBrightness();
}

i32 ZrGuiMainMenuVideoPcSettingsSubWindow::Update()
{
    if (m_uRedrawIn > 0 && --m_uRedrawIn == 0)
        DrawRows();
    if (m_fCountdown > 0.0f) {
        if (m_uWaitUpdates > 0) {
            --m_uWaitUpdates;
            m_dLastTime = Now();
        } else {
            const f64 now = Now();
            const f32 before = m_fCountdown;
            m_fCountdown -= f32(now - m_dLastTime);
            m_dLastTime = now;
            if (std::floor(before) != std::floor(m_fCountdown)) {
                const f32 whole = std::floor(m_fCountdown);
                const i64 seconds = whole > 1000.0f || whole < 0.0f ? 0 : i64(whole);
                SetPopupTexts(ZrMainMenuText("ZR_GUI_MAIN_MENU_VIDEO_CONFIRM_MESSAGE_TITLE"),
                              Format("ZR_GUI_MAIN_MENU_VIDEO_CONFIRM_MESSAGE", Number(seconds)));
            }
            if (m_fCountdown <= 0.0f)
                DismissPopup();
        }
    }
    return ZrGuiMainMenuAnimatedSubWindow::Update();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnBack(ZrGuiButton*, i32)
{
    Reload();
    RefreshAll();
    ApplyBrightness();
    SetRequest(5);
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnHome(ZrGuiButton*, i32)
{
    Reload();
    RefreshAll();
    ApplyBrightness();
    SetRequest(1);
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    Apply();
    Save();
    ZrRendererManager* manager = ZrRendererManager::Get();
    if (manager && manager->GetCurrentAdapter() != m_kCurrent.m_uAdapter && m_kCurrent.m_bFullScreen) {
        ShowPopup(ZrMainMenuText("ZR_GUI_MAIN_MENU_VIDEO_ADAPTER_MESSAGE_TITLE"),
                  ZrMainMenuText("ZR_GUI_MAIN_MENU_VIDEO_ADAPTER_MESSAGE"), POPUP_CONFIRM);
        return;
    }
    if (!m_kCurrent.m_bFullScreen ||
        (m_kCurrent.m_bFullScreen == m_kApplied.m_bFullScreen && m_kCurrent.m_uResolution == m_kApplied.m_uResolution)) {
        Reload();
        SetRequest(5);
        m_kDisplaySettingsApplied.Invoke2Pointers(this, nullptr);
        m_kSettingsChanged.Invoke2Pointers(this, nullptr);
        return;
    }
    ShowPopup(ZrMainMenuText("ZR_GUI_MAIN_MENU_VIDEO_CONFIRM_MESSAGE_TITLE"),
              Format("ZR_GUI_MAIN_MENU_VIDEO_CONFIRM_MESSAGE", Number(i64(KEEP_SECONDS))), POPUP_CONFIRM | POPUP_CANCEL);
    m_uWaitUpdates = COUNTDOWN_DELAY;
    m_fCountdown = KEEP_SECONDS;
    m_dLastTime = Now();
}

void ZrGuiMainMenuVideoPcSettingsSubWindow::OnPopupClosed(u32 result)
{
    ZrGuiMainMenuAnimatedSubWindow::OnPopupClosed(result);
    m_fCountdown = -1.0f;
    if (result == POPUP_RESULT_CONFIRM) {
        m_kSettingsChanged.Invoke2Pointers(this, nullptr);
        Reload();
        SetRequest(5);
        return;
    }
    if (m_kCurrent.m_bFullScreen != m_kApplied.m_bFullScreen || m_kCurrent.m_uAdapter != m_kApplied.m_uAdapter)
        BuildResolutions(m_kApplied.m_uAdapter, m_kApplied.m_bFullScreen);
    m_kCurrent.m_bFullScreen = m_kApplied.m_bFullScreen;
    m_kCurrent.m_uResolution = m_kApplied.m_uResolution;
    m_kCurrent.m_uAdapter = m_kApplied.m_uAdapter;
    Apply();
    Save();
    m_kDisplaySettingsApplied.Invoke2Pointers(this, nullptr);
    DrawAdapter();
    DrawRows();
    if (m_pFullScreenCheck)
        m_pFullScreenCheck->SetChecked(m_kCurrent.m_bFullScreen);
    ScrollIntoView(m_kCurrent.m_uResolution);
    Reload();
    SetRequest(5);
}
