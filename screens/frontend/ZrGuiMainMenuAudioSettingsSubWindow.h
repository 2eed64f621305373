// ZrGuiMainMenuAudioSettingsSubWindow: the audio page: three volume sliders that act on the sound categories at
// once, and the output device and speaker mode, applied by restarting the audio manager on confirm.
#pragma once

#include "core/ZrDelegateList.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

#include <vector>

class ZrDesignerEventCategory;
class ZrGuiCheckBox;
class ZrGuiSlider;

class ZrGuiMainMenuAudioSettingsSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 ROW_COUNT = 3;
    static constexpr u32 SLIDER_MINIMUM = 513;
    static constexpr u32 SLIDER_MAXIMUM = 514;
    static constexpr u32 SLIDER_VALUE = 515;

    struct Device
    {
        i32 m_iDriver;
        ZrString8 m_strName;
    };
    struct Channel
    {
        ZrDesignerEventManager::ESpeakerMode m_eMode;
        ZrString8 m_strName;
        ZrString16 m_strText;
    };

    explicit ZrGuiMainMenuAudioSettingsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override { Load(); }
    void CollectSavedSettings(std::vector<ZrString8>& keys) override;
    void RefreshTexts() override;
    void OnOpened() override;
    void OnBack(ZrGuiButton* button, i32 argument) override;
    void OnConfirm(ZrGuiButton* button, i32 argument) override;
    void OnHome(ZrGuiButton* button, i32 argument) override;

    bool HasDevices() const { return !m_kDevices.empty(); }
    const std::vector<Device>& GetDevices() const { return m_kDevices; }
    const std::vector<Channel>& GetChannels() const { return m_kChannels; }
    i32 GetDeviceIndex() const { return m_iDevice; }
    i32 GetChannelIndex() const { return m_iChannel; }
    f32 GetVolume(u32 row) const { return row < ROW_COUNT ? m_akRows[row].m_fVolume : 0.0f; }
    // "off", "mono", "stereo", "4", "5", "5.1", "7.1", "prologic"; null past 7.
    static const char* GetSpeakerModeName(u32 mode);

    // Raised after the audio manager was restarted for another device or mode.
    ZrDelegateList m_kAudioChanged;

private:
    struct Row
    {
        ZrGuiLabel* m_pLabel = nullptr;
        ZrGuiSlider* m_pSlider = nullptr;
        ZrDesignerEventCategory* m_apCategories[3] = {};
        f32 m_fVolume = 0.0f;
    };

    void OnSliderEvent(ZrGuiWidget* widget, i32 value);
    void OnArrowEvent(ZrGuiWidget* widget, i32 value);
    void OnRevertEvent(ZrGuiWidget* widget, i32 value);
    void Load();
    void BuildDevices();
    void BuildChannels(bool selectCurrent);
    void PlaceSliders();
    void WriteValueLabel(u32 row);
    void ApplyVolume(u32 row);
    void WriteDeviceLabel();
    void WriteChannelLabel();
    void ApplyDevice();
    void SaveSettings();
    bool ValidDevice() const { return m_iDevice >= 0 && m_iDevice < i32(m_kDevices.size()); }
    bool ValidChannel() const { return m_iChannel >= 0 && m_iChannel < i32(m_kChannels.size()); }

    Row m_akRows[ROW_COUNT];
    ZrGuiCheckBox* m_pStreamingCheckBox = nullptr;
    ZrGuiLabel* m_pDeviceLabel = nullptr;
    ZrGuiButton* m_apDeviceArrows[2] = {};
    ZrGuiLabel* m_pChannelLabel = nullptr;
    ZrGuiButton* m_apChannelArrows[2] = {};
    ZrGuiButton* m_pRevertButton = nullptr;
    i32 m_iDevice = -1;
    std::vector<Device> m_kDevices;
    i32 m_iChannel = -1;
    std::vector<Channel> m_kChannels;
    bool m_bUpdating = false;
    bool m_bInGame = false;
};
