// ZrGuiMainMenuAudioSettingsSubWindow: volumes on the categories, the device and speaker-mode lists, the restart of
// the audio manager on confirm and the settings it keeps.
#include "screens/frontend/ZrGuiMainMenuAudioSettingsSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiSlider.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrMainMenuTexts.h"

#include <cctype>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuAudioSettingsSubWindow, "ZrGuiMainMenuAudioSettingsSubWindow",
                             ZrGuiMainMenuAnimatedSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuAudioSettingsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
constexpr i32 SPEAKER_MODE_LAST = 7;

const char* const MODE_NAMES[] = {"off", "mono", "stereo", "4", "5", "5.1", "7.1", "prologic"};

const struct
{
    const char* m_pSlider;
    const char* m_pLabel;
    const char* m_pSetting;
    const char* m_apCategories[3];
    const char* m_pDefault;
} ROWS[ZrGuiMainMenuAudioSettingsSubWindow::ROW_COUNT] = {
    {"SoundFXSlider",
     "SoundFXCounter",
     "ZR_AUDIO_SFX_VOLUME",
     {"master\\sfx", "master\\gui", "master\\tutorial"},
     "ZR_MAINMENU_AUDIO_DEFAULT_SFX_VOLUME"},
    {"AmbientSlider", "AmbientCounter", "ZR_AUDIO_AMBIENT_VOLUME", {"master\\ambient"}, "ZR_MAINMENU_AUDIO_DEFAULT_AMBIENT_VOLUME"},
    {"MusicSlider", "MusicCounter", "ZR_AUDIO_MUSIC_VOLUME", {"master\\music"}, "ZR_MAINMENU_AUDIO_DEFAULT_MUSIC_VOLUME"},
};

template <class T>
T* FindTyped(const char* name, ZrGuiWidget* parent)
{
    T* found = ZrRttiKindCast<T>(parent ? parent->FindChildByName(ZrString8(name), true) : nullptr);
    if (!found)
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", name);
    return found;
}
} // namespace

const char* ZrGuiMainMenuAudioSettingsSubWindow::GetSpeakerModeName(u32 mode)
{
    return mode <= u32(SPEAKER_MODE_LAST) ? MODE_NAMES[mode] : nullptr;
}

ZrGuiMainMenuAudioSettingsSubWindow::ZrGuiMainMenuAudioSettingsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuAnimatedSubWindow(owner, BUTTON_HOME | BUTTON_BACK | BUTTON_CONFIRM)
{
}

bool ZrGuiMainMenuAudioSettingsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("AudioClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    for (u32 row = ROW_COUNT; row-- > 0;) {
        Row& r = m_akRows[row];
        r.m_pLabel = FindTyped<ZrGuiLabel>(ROWS[row].m_pLabel, clip);
        r.m_pSlider = r.m_pLabel ? FindTyped<ZrGuiSlider>(ROWS[row].m_pSlider, clip) : nullptr;
        if (!r.m_pSlider)
            return false;
        r.m_pSlider->AddValueHandler(ZrBind<&ZrGuiMainMenuAudioSettingsSubWindow::OnSliderEvent>(this));
    }
    m_pStreamingCheckBox = FindTyped<ZrGuiCheckBox>("StreamingCheckBox", clip);
    if (!m_pStreamingCheckBox)
        return false;
    m_pStreamingCheckBox->SetVisible(false);
    m_pDeviceLabel = FindTyped<ZrGuiLabel>("DeviceAudioLabel", clip);
    m_apDeviceArrows[0] = m_pDeviceLabel ? FindTyped<ZrGuiButton>("DeviceAudioLeftArrow", clip) : nullptr;
    m_apDeviceArrows[1] = m_apDeviceArrows[0] ? FindTyped<ZrGuiButton>("DeviceAudioRightArrow", clip) : nullptr;
    m_pChannelLabel = m_apDeviceArrows[1] ? FindTyped<ZrGuiLabel>("ChannelAudioLabel", clip) : nullptr;
    m_apChannelArrows[0] = m_pChannelLabel ? FindTyped<ZrGuiButton>("ChannelAudioLeftArrow", clip) : nullptr;
    m_apChannelArrows[1] = m_apChannelArrows[0] ? FindTyped<ZrGuiButton>("ChannelAudioRightArrow", clip) : nullptr;
    m_pRevertButton = m_apChannelArrows[1] ? FindTyped<ZrGuiButton>("audioRevertBtn", clip) : nullptr;
    if (!m_pRevertButton)
        return false;
    for (ZrGuiButton* arrow : {m_apDeviceArrows[0], m_apDeviceArrows[1], m_apChannelArrows[0], m_apChannelArrows[1]})
        arrow->EnableEventHandler(ZrBind<&ZrGuiMainMenuAudioSettingsSubWindow::OnArrowEvent>(this), true);
    m_pRevertButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuAudioSettingsSubWindow::OnRevertEvent>(this), true);
    return true;
}

void ZrGuiMainMenuAudioSettingsSubWindow::Shutdown()
{
    for (Row& r : m_akRows) {
        if (r.m_pSlider)
            r.m_pSlider->RemoveValueHandler(ZrBind<&ZrGuiMainMenuAudioSettingsSubWindow::OnSliderEvent>(this));
        r = Row();
    }
    for (ZrGuiButton* arrow : {m_apDeviceArrows[0], m_apDeviceArrows[1], m_apChannelArrows[0], m_apChannelArrows[1]})
        if (arrow)
            arrow->EnableEventHandler(ZrBind<&ZrGuiMainMenuAudioSettingsSubWindow::OnArrowEvent>(this), false);
    if (m_pRevertButton)
        m_pRevertButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuAudioSettingsSubWindow::OnRevertEvent>(this), false);
    m_apDeviceArrows[0] = m_apDeviceArrows[1] = m_apChannelArrows[0] = m_apChannelArrows[1] = nullptr;
    m_pRevertButton = nullptr;
    m_pStreamingCheckBox = nullptr;
    m_pDeviceLabel = m_pChannelLabel = nullptr;
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
}

void ZrGuiMainMenuAudioSettingsSubWindow::CollectSavedSettings(std::vector<ZrString8>& keys)
{
    keys.clear();
    for (const char* key : {"ZR_AUDIO_SFX_VOLUME", "ZR_AUDIO_AMBIENT_VOLUME", "ZR_AUDIO_MUSIC_VOLUME",
                            "ZR_AUDIO_DEVICE_NAME", "ZR_AUDIO_SPEAKERS_CHANNEL"})
        keys.emplace_back(key);
}

void ZrGuiMainMenuAudioSettingsSubWindow::Load()
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    for (u32 row = 0; row < ROW_COUNT; ++row) {
        Row& r = m_akRows[row];
        f32 volume = 0.0f;
        if (!ZrSettings::GetFloat(ROWS[row].m_pSetting, ZrSettings::RIGHTS_MASK, &volume))
            volume = 0.0f;
        r.m_fVolume = volume;
        for (u32 k = 0; k < 3; ++k)
            r.m_apCategories[k] = manager && ROWS[row].m_apCategories[k]
                                      ? manager->GetCategory(ZrConstString8(ROWS[row].m_apCategories[k]))
                                      : nullptr;
    }
    BuildDevices();
    BuildChannels(true);
    PlaceSliders();
    for (u32 row = 0; row < ROW_COUNT; ++row)
        ApplyVolume(row);
}

void ZrGuiMainMenuAudioSettingsSubWindow::BuildDevices()
{
    m_kDevices.clear();
    m_iDevice = -1;
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (manager) {
        const i32 count = manager->GetDeviceCount(false);
        for (i32 i = 0; i < count; ++i) {
            if (i == manager->GetDeviceIndex())
                m_iDevice = i32(m_kDevices.size());
            m_kDevices.push_back({i, manager->GetDeviceName(i, false)});
        }
    }
    if (!ValidDevice())
        m_iDevice = 0;
}

void ZrGuiMainMenuAudioSettingsSubWindow::BuildChannels(bool selectCurrent)
{
    m_kChannels.clear();
    if (selectCurrent)
        m_iChannel = -1;
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (manager && ValidDevice()) {
        const i32 highest = i32(manager->GetDeviceSpeakerMode(true, m_kDevices[m_iDevice].m_iDriver));
        const i32 inForce = i32(manager->GetSpeakerMode());
        for (i32 mode = 0; mode <= SPEAKER_MODE_LAST && mode <= highest; ++mode) {
            std::string key = "ZR_GUI_MAIN_MENU_AUDIO_CHANNEL_";
            for (const char* c = MODE_NAMES[mode]; *c; ++c)
                key += char(std::toupper(u8(*c)));
            if (selectCurrent && mode == inForce)
                m_iChannel = i32(m_kChannels.size());
            m_kChannels.push_back({ZrDesignerEventManager::ESpeakerMode(mode), ZrString8(MODE_NAMES[mode]),
                                   ZrMainMenuText(key.c_str())});
        }
    }
    if (!ValidChannel())
        m_iChannel = 0;
}

void ZrGuiMainMenuAudioSettingsSubWindow::PlaceSliders()
{
    m_bUpdating = true;
    for (u32 row = 0; row < ROW_COUNT; ++row) {
        Row& r = m_akRows[row];
        if (!r.m_pSlider)
            continue;
        i32 minimum = 0, maximum = 0;
        r.m_pSlider->GetFlashPropertyInt(minimum, SLIDER_MINIMUM);
        r.m_pSlider->GetFlashPropertyInt(maximum, SLIDER_MAXIMUM);
        r.m_pSlider->SetFlashPropertyInt(SLIDER_VALUE, minimum + i32(f32(maximum - minimum) * r.m_fVolume));
        WriteValueLabel(row);
    }
    m_bUpdating = false;
}

void ZrGuiMainMenuAudioSettingsSubWindow::WriteValueLabel(u32 row)
{
    Row& r = m_akRows[row];
    if (!r.m_pLabel)
        return;
    std::u16string text = ZrMainMenuText("ZR_GUI_MAIN_MENU_AUDIO_VOLUME_PERC_FROMAT").CStr();
    const std::string number = std::to_string(i32(r.m_fVolume * 100.0f));
    const std::u16string wide(number.begin(), number.end());
    const size_t at = text.find(u"%1");
    if (at != std::u16string::npos)
        text.replace(at, 2, wide);
    r.m_pLabel->SetText(ZrString16(text.c_str()));
}

void ZrGuiMainMenuAudioSettingsSubWindow::ApplyVolume(u32 row)
{
    for (ZrDesignerEventCategory* category : m_akRows[row].m_apCategories)
        if (category)
            category->SetVolume(m_akRows[row].m_fVolume);
}

void ZrGuiMainMenuAudioSettingsSubWindow::OnSliderEvent(ZrGuiWidget* widget, i32)
{
    if (m_bUpdating)
        return;
    for (u32 row = 0; row < ROW_COUNT; ++row) {
        Row& r = m_akRows[row];
        if (r.m_pSlider != widget)
            continue;
        i32 value = 0, minimum = 0, maximum = 0;
        r.m_pSlider->GetFlashPropertyInt(value, SLIDER_VALUE);
        r.m_pSlider->GetFlashPropertyInt(minimum, SLIDER_MINIMUM);
        r.m_pSlider->GetFlashPropertyInt(maximum, SLIDER_MAXIMUM);
        // A slider without a range keeps its volume (dividing by the empty range would give no number).
        if (maximum == minimum)
            return;
        r.m_fVolume = f32(value - minimum) / f32(maximum - minimum);
        WriteValueLabel(row);
        ApplyVolume(row);
    }
}

void ZrGuiMainMenuAudioSettingsSubWindow::WriteDeviceLabel()
{
    if (m_pDeviceLabel)
        {
        ZrString16 text;
        if (ValidDevice())
            text.FromUtf8(m_kDevices[m_iDevice].m_strName);
        m_pDeviceLabel->SetText(text);
    }
}

void ZrGuiMainMenuAudioSettingsSubWindow::WriteChannelLabel()
{
    if (m_pChannelLabel)
        m_pChannelLabel->SetText(ValidChannel() ? m_kChannels[m_iChannel].m_strText : ZrString16());
}

void ZrGuiMainMenuAudioSettingsSubWindow::OnArrowEvent(ZrGuiWidget* widget, i32)
{
    const bool device = widget == m_apDeviceArrows[0] || widget == m_apDeviceArrows[1];
    const bool left = widget == m_apDeviceArrows[0] || widget == m_apChannelArrows[0];
    const i32 count = i32(device ? m_kDevices.size() : m_kChannels.size());
    if (count == 0)
        return;
    i32& index = device ? m_iDevice : m_iChannel;
    index = left ? (index + count - 1) % count : (index + 1) % count;
    if (device) {
        BuildChannels(false);
        WriteDeviceLabel();
    }
    WriteChannelLabel();
}

void ZrGuiMainMenuAudioSettingsSubWindow::OnRevertEvent(ZrGuiWidget*, i32)
{
    for (u32 row = 0; row < ROW_COUNT; ++row) {
        f32 volume = 0.0f;
        if (ZrSettings::GetType(ROWS[row].m_pDefault) == ZrSettings::TYPE_FLOAT &&
            ZrSettings::GetFloat(ROWS[row].m_pDefault, ZrSettings::RIGHTS_MASK, &volume))
            m_akRows[row].m_fVolume = volume;
    }
    if (!m_bInGame) {
        u32 channel = 0;
        if (ZrSettings::GetType("ZR_MAINMENU_AUDIO_DEFAULT_CHANNELS") != ZrSettings::TYPE_NONE &&
            ZrSettings::GetValue32("ZR_MAINMENU_AUDIO_DEFAULT_CHANNELS", ZrSettings::RIGHTS_MASK, &channel))
            m_iChannel = i32(channel);
        m_iDevice = 0;
        WriteDeviceLabel();
        WriteChannelLabel();
    }
    PlaceSliders();
    for (u32 row = 0; row < ROW_COUNT; ++row)
        ApplyVolume(row);
}

void ZrGuiMainMenuAudioSettingsSubWindow::OnOpened()
{
    ZrGuiMainMenuAnimatedSubWindow::OnOpened();
    BuildDevices();
    BuildChannels(true);
    WriteDeviceLabel();
    WriteChannelLabel();
    m_bInGame = GetOwner() && GetOwner()->GetVariant() != ZrGuiMainMenu::VARIANT_FRONT_END;
    if (m_bInGame)
        for (ZrGuiWidget* widget : {static_cast<ZrGuiWidget*>(m_apDeviceArrows[0]),
                                    static_cast<ZrGuiWidget*>(m_apDeviceArrows[1]),
                                    static_cast<ZrGuiWidget*>(m_apChannelArrows[0]),
                                    static_cast<ZrGuiWidget*>(m_apChannelArrows[1]),
                                    static_cast<ZrGuiWidget*>(m_pDeviceLabel),
                                    static_cast<ZrGuiWidget*>(m_pChannelLabel)})
            if (widget)
                widget->SetDisabled(true);
}

void ZrGuiMainMenuAudioSettingsSubWindow::RefreshTexts()
{
    BuildChannels(true);
    WriteChannelLabel();
    for (u32 row = 0; row < ROW_COUNT; ++row)
        WriteValueLabel(row);
}

void ZrGuiMainMenuAudioSettingsSubWindow::ApplyDevice()
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (!manager || !ValidDevice() || !ValidChannel())
        return;
    const ZrDesignerEventManager::ESpeakerMode mode = m_kChannels[m_iChannel].m_eMode;
    const i32 device = m_kDevices[m_iDevice].m_iDriver;
    if (manager->GetSpeakerMode() == mode && (manager->GetDeviceIndex() == device || mode == 0))
        return;
    manager->Shutdown();
    if (!manager->Initialize(device, mode))
        ZR_LOG_ERROR("Unable to change audio settings\n");
    m_kAudioChanged.Invoke2Pointers(this, nullptr);
}

void ZrGuiMainMenuAudioSettingsSubWindow::SaveSettings()
{
    const ZrString8 device = ValidDevice() ? m_kDevices[m_iDevice].m_strName : ZrString8();
    const ZrString8 mode = ValidChannel() ? m_kChannels[m_iChannel].m_strName : ZrString8();
    ZR_LOG_WARNING("Saving audio settings $ %s %s\n", device.CStr(), mode.CStr());
    bool written = true;
    if (ValidDevice())
        written &= ZrSettings::SetStringValue("ZR_AUDIO_DEVICE_NAME", ZrSettings::RIGHTS_INSTALL, device);
    if (ValidChannel())
        written &= ZrSettings::SetStringValue("ZR_AUDIO_SPEAKERS_CHANNEL", ZrSettings::RIGHTS_INSTALL, mode);
    for (u32 row = 0; row < ROW_COUNT; ++row)
        written &= ZrSettings::SetFloat(ROWS[row].m_pSetting, ZrSettings::RIGHTS_INSTALL, m_akRows[row].m_fVolume);
    if (!written)
        ZR_LOG_WARNING("Could not set audio settings");
}

void ZrGuiMainMenuAudioSettingsSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    ApplyDevice();
    SaveSettings();
    m_kSettingsChanged.Invoke2Pointers(this, nullptr);
    Load();
    SetRequest(5);
}

void ZrGuiMainMenuAudioSettingsSubWindow::OnBack(ZrGuiButton*, i32)
{
    Load();
    SetRequest(5);
}

void ZrGuiMainMenuAudioSettingsSubWindow::OnHome(ZrGuiButton*, i32)
{
    Load();
    SetRequest(1);
}
