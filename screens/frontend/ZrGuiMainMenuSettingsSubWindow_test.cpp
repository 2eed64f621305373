// Settings hub and audio page tests over the bundled menu frame and the silent sound output with stand-in drivers:
// the hub's buttons by mode and language switch, the tutorials switch; the audio page's sliders, device and
// speaker-mode choosers, the restart rule and the confirmed settings.
#include "screens/frontend/ZrGuiMainMenuSettingsSubWindow.h"

#include "core/ZrSettings.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiSlider.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "screens/frontend/ZrGuiMainMenuAudioSettingsSubWindow.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrMainMenuPageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Manager = ZrDesignerEventManager;

const ZrSound::TestHooks::Driver DRIVERS[] = {{"Desk Speakers", 0, ZrSound::SPEAKERMODE_STEREO},
                                              {"Home Cinema", 0, ZrSound::SPEAKERMODE_5POINT1},
                                              {"Headset", 0, ZrSound::SPEAKERMODE_MONO}};

class SettingsPagesTest : public ZrMainMenuPageFixture
{
protected:
    void SetUp() override
    {
        ZrMainMenuPageFixture::SetUp();
        for (const char* key : {"ZR_AUDIO_SFX_VOLUME", "ZR_AUDIO_AMBIENT_VOLUME", "ZR_AUDIO_MUSIC_VOLUME"})
            ZrSettings::SetFloat(key, ZrSettings::RIGHTS_CONFIG, 0.8f);
    }
    void TearDown() override
    {
        ZrMainMenuPageFixture::TearDown();
        ZrStopAudioForTests();
        ZrSettings::SetBool("ZR_GAME_LANGUAGE_SELECTION_LANGUAGE_ENABLED", ZrSettings::RIGHTS_CONFIG, false);
        ZrSettings::SetBool("ZR_TIMED_TUTORIALS", ZrSettings::RIGHTS_CONFIG, true);
        for (const char* key : {"ZR_AUDIO_SFX_VOLUME", "ZR_AUDIO_AMBIENT_VOLUME", "ZR_AUDIO_MUSIC_VOLUME"})
            ZrSettings::SetFloat(key, ZrSettings::RIGHTS_CONFIG, 1.0f);
        ZrSettings::SetStringValue("ZR_AUDIO_SPEAKERS_CHANNEL", ZrSettings::RIGHTS_CONFIG, ZrConstString8("DEVICE"));
        ZrSettings::SetStringValue("ZR_AUDIO_DEVICE_NAME", ZrSettings::RIGHTS_CONFIG, ZrConstString8(""));
    }
    // The audio manager on the stand-in drivers, started on device 0 in stereo.
    void StartAudio()
    {
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
        ZrSound::TestHooks::SetDrivers(DRIVERS, 3);
        Manager::Get()->Shutdown();
        ASSERT_TRUE(Manager::Get()->Initialize(0, Manager::SPEAKER_MODE_STEREO));
    }
    ZrGuiMainMenuAudioSettingsSubWindow* Audio(ZrGuiMainMenu::EVariant variant = ZrGuiMainMenu::VARIANT_FRONT_END)
    {
        m_pAudio.reset(new ZrGuiMainMenuAudioSettingsSubWindow(Menu(variant)));
        EXPECT_TRUE(Install(m_pAudio.get(), 7));
        m_pAudio->m_kAudioChanged.Add(ZrDelegate(&m_iRestarts, [](void* o, void*, void*) { ++*static_cast<i32*>(o); }));
        m_pAudio->m_kSettingsChanged.Add(
            ZrDelegate(&m_iSettingsChanges, [](void* o, void*, void*) { ++*static_cast<i32*>(o); }));
        m_pAudio->OnMenuCompleted();
        Open(m_pAudio.get(), "audioAnimationManager");
        return m_pAudio.get();
    }
    ZrGuiMainMenuSettingsSubWindow* Hub(ZrGuiMainMenu::EVariant variant = ZrGuiMainMenu::VARIANT_FRONT_END)
    {
        m_pHub.reset(new ZrGuiMainMenuSettingsSubWindow(Menu(variant)));
        EXPECT_TRUE(Install(m_pHub.get(), 5));
        m_pHub->m_kSettingsChanged.Add(
            ZrDelegate(&m_iSettingsChanges, [](void* o, void*, void*) { ++*static_cast<i32*>(o); }));
        return m_pHub.get();
    }
    void MoveSlider(const char* name, i32 value)
    {
        auto* slider = Widget<ZrGuiSlider>(name);
        ASSERT_NE(slider, nullptr);
        slider->SetValue(value);
        slider->OnEvent(ZrGuiSlider::EVENT_VALUE_CHANGED, nullptr, 0);
    }
    std::vector<std::string> ChannelNames() const
    {
        std::vector<std::string> names;
        for (const auto& channel : m_pAudio->GetChannels())
            names.emplace_back(channel.m_strName.CStr());
        return names;
    }
    f32 MusicCategoryVolume()
    {
        ZrDesignerEventCategory* music = Manager::Get()->GetCategory(ZrConstString8("master\\music"));
        return music ? music->GetVolume() : -1.0f;
    }

    std::unique_ptr<ZrGuiMainMenuAudioSettingsSubWindow> m_pAudio;
    std::unique_ptr<ZrGuiMainMenuSettingsSubWindow> m_pHub;
    i32 m_iRestarts = 0;
    i32 m_iSettingsChanges = 0;
};
} // namespace

TEST_F(SettingsPagesTest, WithLanguageSelectionOffTheGameOptionsButtonIsHidden)
{
    Open(Hub(), "settingsAnimationManager");
    EXPECT_FALSE(Visible("SettingsGameOptionsButton"));
    EXPECT_TRUE(Visible("SettingsAudioButton"));
}

TEST_F(SettingsPagesTest, InGameTheGameOptionsButtonIsDisabled)
{
    ASSERT_TRUE(ZrSettings::SetBool("ZR_GAME_LANGUAGE_SELECTION_LANGUAGE_ENABLED", ZrSettings::RIGHTS_CONFIG, true));
    Open(Hub(ZrGuiMainMenu::VARIANT_CLUB_GROUNDS), "settingsAnimationManager");
    EXPECT_TRUE(Visible("SettingsGameOptionsButton"));
    EXPECT_TRUE(Button("SettingsGameOptionsButton")->IsDisabledFlag());
    EXPECT_FALSE(Button("SettingsCommandsButton")->IsDisabledFlag());
}

TEST_F(SettingsPagesTest, TheHubsButtonsRequestTheirPages)
{
    ZrGuiMainMenuSettingsSubWindow* hub = Hub();
    Open(hub, "settingsAnimationManager");
    const struct
    {
        const char* m_pButton;
        i32 m_iKind;
    } rows[] = {{"SettingsCommandsButton", 9},
                {"SettingsAudioButton", 7},
                {"SettingsVideoButton", 8},
                {"SettingsCreditsButton", 12},
                {"SettingsBackBtn", 1},
                {"backButtonArrow", 1}};
    for (const auto& row : rows) {
        Click(row.m_pButton);
        EXPECT_EQ(hub->Update(), row.m_iKind) << row.m_pButton;
    }
}

TEST_F(SettingsPagesTest, TheTutorialsSwitchWritesItsSettingAndAsksForASave)
{
    ZrGuiMainMenuSettingsSubWindow* hub = Hub();
    auto* check = Widget<ZrGuiCheckBox>("ToggleTutorialsButton");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->IsChecked());
    ZrFlashValue off;
    off.SetBool(false);
    check->OnEvent(ZrGuiCheckBox::EVENT_CHECKED, &off, 1);
    bool tutorials = true;
    ASSERT_TRUE(ZrSettings::GetBool("ZR_TIMED_TUTORIALS", ZrSettings::RIGHTS_CONFIG, &tutorials));
    EXPECT_FALSE(tutorials);
    EXPECT_EQ(m_iSettingsChanges, 1);
    std::vector<ZrString8> keys;
    hub->CollectSavedSettings(keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_STREQ(keys[0].CStr(), "ZR_TIMED_TUTORIALS");
}

TEST_F(SettingsPagesTest, WithoutAudioDevicesTheHubDisablesTheAudioButton)
{
    ZrGuiMainMenuSettingsSubWindow* hub = Hub();
    auto* audio = new ZrGuiMainMenuAudioSettingsSubWindow(Menu());
    m_pAudio.reset(audio);
    ASSERT_TRUE(Menu()->SetSubWindow(7, audio));
    Open(hub, "settingsAnimationManager");
    EXPECT_FALSE(audio->HasDevices());
    EXPECT_TRUE(Button("SettingsAudioButton")->IsDisabledFlag());
}

TEST_F(SettingsPagesTest, AStereoDeviceOffersOffMonoAndStereo)
{
    StartAudio();
    ZrGuiMainMenuAudioSettingsSubWindow* audio = Audio();
    ASSERT_EQ(audio->GetDevices().size(), 3u);
    EXPECT_EQ(audio->GetDeviceIndex(), 0);
    EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"off", "mono", "stereo"}));
    EXPECT_EQ(audio->GetChannelIndex(), 2) << "the mode in force";
    Click("DeviceAudioRightArrow");
    EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"off", "mono", "stereo", "4", "5", "5.1"}));
}

TEST_F(SettingsPagesTest, LeftFromTheFirstDeviceSelectsTheLast)
{
    StartAudio();
    ZrGuiMainMenuAudioSettingsSubWindow* audio = Audio();
    Click("DeviceAudioLeftArrow");
    EXPECT_EQ(audio->GetDeviceIndex(), 2);
    EXPECT_EQ(Widget<ZrGuiLabel>("DeviceAudioLabel")->GetText(), ZrString16(u"Headset"));
    EXPECT_EQ(audio->GetChannelIndex(), 0) << "stereo is not among the headset's modes";
    Click("ChannelAudioLeftArrow");
    EXPECT_EQ(audio->GetChannelIndex(), 1) << "two modes, cycling";
    EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"off", "mono"}));
}

TEST_F(SettingsPagesTest, ASliderMovedThenBackRestoresTheSavedVolume)
{
    StartAudio();
    ZrGuiMainMenuAudioSettingsSubWindow* audio = Audio();
    EXPECT_FLOAT_EQ(audio->GetVolume(2), 0.8f);
    EXPECT_EQ(Widget<ZrGuiSlider>("MusicSlider")->GetValue(), 80);
    MoveSlider("MusicSlider", 30);
    EXPECT_FLOAT_EQ(audio->GetVolume(2), 0.3f);
    if (MusicCategoryVolume() >= 0.0f) {
        EXPECT_NEAR(MusicCategoryVolume(), 0.3f, 1e-5f) << "the category follows the slider at once";
    }
    Click("backButton");
    EXPECT_EQ(audio->Update(), 5);
    EXPECT_FLOAT_EQ(audio->GetVolume(2), 0.8f);
    EXPECT_EQ(Widget<ZrGuiSlider>("MusicSlider")->GetValue(), 80);
    f32 saved = 0.0f;
    ASSERT_TRUE(ZrSettings::GetFloat("ZR_AUDIO_MUSIC_VOLUME", ZrSettings::RIGHTS_CONFIG, &saved));
    EXPECT_FLOAT_EQ(saved, 0.8f);
    EXPECT_EQ(m_iSettingsChanges, 0);
}

TEST_F(SettingsPagesTest, ConfirmKeepsTheVolumesDeviceAndMode)
{
    StartAudio();
    ZrGuiMainMenuAudioSettingsSubWindow* audio = Audio();
    MoveSlider("MusicSlider", 50);
    Click("DeviceAudioRightArrow");
    Click("ChannelAudioRightArrow");
    Click("confirmButton");
    EXPECT_EQ(audio->Update(), 5);
    EXPECT_EQ(m_iSettingsChanges, 1);
    EXPECT_EQ(m_iRestarts, 1);
    EXPECT_EQ(Manager::Get()->GetDeviceIndex(), 1);
    EXPECT_EQ(Manager::Get()->GetSpeakerMode(), Manager::SPEAKER_MODE_QUAD);
    f32 music = 0.0f;
    ASSERT_TRUE(ZrSettings::GetFloat("ZR_AUDIO_MUSIC_VOLUME", ZrSettings::RIGHTS_CONFIG, &music));
    EXPECT_FLOAT_EQ(music, 0.5f);
    EXPECT_EQ(ZrSettings::GetString8Unsafe("ZR_AUDIO_DEVICE_NAME"), ZrString8("Home Cinema"));
    EXPECT_EQ(ZrSettings::GetString8Unsafe("ZR_AUDIO_SPEAKERS_CHANNEL"), ZrString8("4"));
}

TEST_F(SettingsPagesTest, ADeviceChangeToModeOffDoesNotRestart)
{
    StartAudio();
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_AUDIO_MUSIC_VOLUME", ZrSettings::RIGHTS_CONFIG, 0.8f));
    Manager::Get()->Shutdown();
    ASSERT_TRUE(Manager::Get()->Initialize(0, Manager::SPEAKER_MODE_OFF));
    const i32 inUse = Manager::Get()->GetDeviceIndex();
    ZrGuiMainMenuAudioSettingsSubWindow* audio = Audio();
    ASSERT_EQ(audio->GetChannelIndex(), 0);
    Click("DeviceAudioRightArrow");
    EXPECT_EQ(audio->GetChannelIndex(), 0) << "the channel index stays while the device changes";
    Click("confirmButton");
    EXPECT_EQ(audio->Update(), 5);
    EXPECT_EQ(m_iRestarts, 0);
    EXPECT_EQ(Manager::Get()->GetDeviceIndex(), inUse);
}

TEST_F(SettingsPagesTest, InGameTheChoosersAreDisabledAndTheSlidersWork)
{
    StartAudio();
    ZrGuiMainMenuAudioSettingsSubWindow* audio = Audio(ZrGuiMainMenu::VARIANT_MATCH);
    for (const char* name : {"DeviceAudioLeftArrow", "DeviceAudioRightArrow", "ChannelAudioLeftArrow",
                             "ChannelAudioRightArrow", "DeviceAudioLabel", "ChannelAudioLabel"})
        EXPECT_TRUE(Widget<ZrGuiWidget>(name)->IsDisabledFlag()) << name;
    MoveSlider("SoundFXSlider", 25);
    EXPECT_FLOAT_EQ(audio->GetVolume(0), 0.25f);
    EXPECT_FALSE(Visible("StreamingCheckBox"));
}

TEST_F(SettingsPagesTest, AConfirmedMusicVolumeIsSavedByTheMenu)
{
    StartAudio();
    ZrGuiMainMenuAudioSettingsSubWindow* audio = Audio();
    MoveSlider("MusicSlider", 50);
    Click("confirmButton");
    EXPECT_EQ(audio->Update(), 5);
    const std::string saved = ReadFile(Saves() / "Settings" / "AudioVideo.xml");
    const size_t at = saved.find("name=\"ZR_AUDIO_MUSIC_VOLUME\"");
    ASSERT_NE(at, std::string::npos) << saved;
    const size_t value = saved.find('>', at) + 1;
    EXPECT_FLOAT_EQ(std::stof(saved.substr(value, saved.find('<', value) - value)), 0.5f) << saved;
    for (const char* key : {"ZR_AUDIO_SFX_VOLUME", "ZR_AUDIO_AMBIENT_VOLUME", "ZR_AUDIO_DEVICE_NAME",
                            "ZR_AUDIO_SPEAKERS_CHANNEL"})
        EXPECT_NE(saved.find(key), std::string::npos) << key;
}
