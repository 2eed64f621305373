// ZrGuiMainMenuVideoPcSettingsSubWindow: the video page: adapter, resolution, full screen, brightness and six
// quality levels; a confirmed new full-screen mode must be kept within 15 seconds, else the previous one returns.
#pragma once

#include "core/ZrDelegateList.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

#include <vector>

class ZrGuiCheckBox;
class ZrGuiRadioButton;
class ZrGuiScrollBar;
class ZrGuiSlider;

class ZrGuiMainMenuVideoPcSettingsSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EQuality : u32
    {
        QUALITY_SHADOWS = 0,
        QUALITY_BLOOM,
        QUALITY_ANTI_ALIASING,
        QUALITY_ANISOTROPIC,
        QUALITY_VEGETATION,
        QUALITY_MODELS,
        QUALITY_COUNT,
    };
    static constexpr u32 VISIBLE_ROWS = 6;
    static constexpr f32 KEEP_SECONDS = 15.0f;
    static constexpr u32 COUNTDOWN_DELAY = 5;

    struct VideoSelection
    {
        u32 m_uAdapter = 0;
        u32 m_uResolution = 0;
        u32 m_auQuality[QUALITY_COUNT] = {};
        f32 m_fBrightness = 0.0f;
        bool m_bFullScreen = false;
    };
    struct AdapterEntry
    {
        ZrString16 m_strAdapterName;
        ZrString16 m_strDisplayName;
    };
    struct ResolutionEntry
    {
        u32 m_uWidth;
        u32 m_uHeight;
        f32 m_fAspect;
    };

    explicit ZrGuiMainMenuVideoPcSettingsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override;
    i32 Update() override;
    void CollectSavedSettings(std::vector<ZrString8>& keys) override;
    void RefreshTexts() override;
    void OnBack(ZrGuiButton* button, i32 argument) override;
    void OnHome(ZrGuiButton* button, i32 argument) override;
    void OnConfirm(ZrGuiButton* button, i32 argument) override;
    void OnPopupClosed(u32 result) override;

    const VideoSelection& GetCurrent() const { return m_kCurrent; }
    const VideoSelection& GetApplied() const { return m_kApplied; }
    const VideoSelection& GetDefaults() const { return m_kDefaults; }
    const std::vector<ResolutionEntry>& GetResolutions() const { return m_kResolutions; }
    const std::vector<AdapterEntry>& GetAdapters() const { return m_kAdapters; }
    u32 GetFirstVisibleRow() const { return m_uFirstRow; }
    f32 GetCountdown() const { return m_fCountdown; }
    // The countdown's clock in seconds; null restores the steady clock.
    void SetClockForTests(f64 (*clock)(void* context), void* context);

    // Called as (listener, page, null) when the page applied a display mode.
    ZrDelegateList m_kDisplaySettingsApplied;

private:
    void OnRowEvent(ZrGuiWidget* widget, i32 value);
    void OnScrollEvent(ZrGuiWidget* widget, i32 value);
    void OnArrowEvent(ZrGuiWidget* widget, i32 value);
    void OnBrightnessEvent(ZrGuiWidget* widget, i32 value);
    void OnFullScreenEvent(ZrGuiWidget* widget, i32 value);
    void OnRevertEvent(ZrGuiWidget* widget, i32 value);
    void BuildQualityLists();
    void BuildAdapters();
    void BuildResolutions(u32 adapter, bool fullScreen);
    u32 Nearest(u32 width, u32 height) const;
    void ScrollIntoView(u32 row);
    void ComputeDefaults();
    void Reload();
    void Save();
    void Apply();
    void RefreshAll();
    void DrawRows();
    void DrawAdapter();
    void DrawQuality(u32 quality);
    void DrawBrightness();
    void DrawScrollBar();
    void ApplyBrightness();
    void ChangeResolutionList();
    f64 Now() const;

    VideoSelection m_kCurrent, m_kDefaults, m_kApplied;
    std::vector<AdapterEntry> m_kAdapters;
    std::vector<ResolutionEntry> m_kResolutions;
    std::vector<ZrString16> m_akQualityLabels[QUALITY_COUNT];
    u32 m_uDesktopWidth = 0;
    u32 m_uDesktopHeight = 0;
    u32 m_uFirstRow = 0;
    f32 m_fCountdown = -1.0f;
    u32 m_uWaitUpdates = 0;
    u32 m_uRedrawIn = 0;
    f64 m_dLastTime = 0.0;
    f64 (*m_pClock)(void* context) = nullptr;
    void* m_pClockContext = nullptr;

    ZrGuiRadioButton* m_apRows[VISIBLE_ROWS] = {};
    ZrGuiScrollBar* m_pScrollBar = nullptr;
    ZrGuiLabel* m_pAdapterLabel = nullptr;
    ZrGuiButton* m_apAdapterArrows[2] = {};
    ZrGuiLabel* m_apQualityLabels[QUALITY_COUNT] = {};
    ZrGuiButton* m_apQualityArrows[QUALITY_COUNT][2] = {};
    ZrGuiLabel* m_pBrightnessLabel = nullptr;
    ZrGuiSlider* m_pBrightnessSlider = nullptr;
    ZrGuiCheckBox* m_pFullScreenCheck = nullptr;
    ZrGuiButton* m_pRevertButton = nullptr;
};
