// Command page tests over the bundled menu frame, the input manager on an offscreen window and the bundled camera
// triggers: speeds shown and kept, keys captured (swapped, refused, held, cancelled), key names, the keys'
// settings and their reconciliation at start.
#include "screens/frontend/ZrGuiMainMenuCommandSettingsSubWindow.h"

#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlReader.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiSlider.h"
#include "platform/ZrPlatformInput.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrMainMenuPageFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Engine key ids (the published scan-code order).
enum : u32
{
    ID_ESCAPE = 1,
    ID_3 = 4,
    ID_Q = 16,
    ID_E = 18,
    ID_A = 30,
    ID_D = 32,
    ID_G = 34,
    ID_H = 35,
    ID_SPACE = 57,
    ID_F2 = 60,
    ID_F11 = 85,
    ID_F12 = 86,
};

class CommandPageTest : public ZrMainMenuPageFixture
{
protected:
    void SetUp() override
    {
        ZrMainMenuPageFixture::SetUp();
        ZrPlatformFlushEvents();
        m_kWindow = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 320;
        settings.m_uHeight = 240;
        ASSERT_TRUE(m_kWindow->Create(settings));
        m_kApplication.SetWindow(m_kWindow.Get());
        ASSERT_TRUE(ZrInputManager::Create());
        const std::string xml = ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Settings/InputTriggers/ZrInputTriggers.xml");
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.data()), u32(xml.size()), &line);
        ASSERT_TRUE(root);
        ASSERT_TRUE(ZrInputManager::Instance()->LoadConfigFromRoot(*root, 0xFFFF, true, true));
        ZrSettings::SetFloat("ZR_GROUND_ORBIT_CAMERA_MAX_ROTATION_SPEED", ZrSettings::RIGHTS_INSTALL, 0.925f);
        ZrSettings::SetFloat("ZR_GROUND_ORBIT_CAMERA_MAX_ZOOM_SPEED", ZrSettings::RIGHTS_INSTALL, 5.0f);
    }
    void TearDown() override
    {
        ZrMainMenuPageFixture::TearDown();
        m_pPage.reset();
        ZrInputManager::Destroy();
        ZrPlatformFlushEvents();
        m_kApplication.SetWindow(nullptr);
        m_kWindow = nullptr;
        for (u32 slot = 0; slot < 10; ++slot)
            ZrSettings::SetInt(("ZR_GROUND_ORBIT_CAMERA_KEY_" + std::to_string(slot)).c_str(), ZrSettings::RIGHTS_INSTALL,
                               -1);
        ZrSettings::SetInt("ZR_LEGEND_SHORTCUT_KEY", ZrSettings::RIGHTS_INSTALL, 63);
    }
    ZrGuiMainMenuCommandSettingsSubWindow* Page()
    {
        m_pPage.reset(new ZrGuiMainMenuCommandSettingsSubWindow(Menu()));
        EXPECT_TRUE(Install(m_pPage.get(), 9));
        m_pPage->m_kSettingsChanged.Add(ZrDelegate(&m_iSaves, [](void* o, void*, void*) { ++*static_cast<i32*>(o); }));
        Open(m_pPage.get(), "commandsAnimationManager");
        return m_pPage.get();
    }
    // One frame with the key pressed or released.
    void Key(u32 key, bool down)
    {
        ASSERT_TRUE(ZrPlatformPushKey(key, down));
        ZrInputManager::Instance()->BeginFrame();
        m_pPage->Update();
        ZrInputManager::Instance()->EndFrame();
    }
    void Tap(u32 key)
    {
        Key(key, true);
        Key(key, false);
    }
    void Capture(u32 slot)
    {
        ZrFlashValue click;
        click.SetNumber(0.0f);
        Widget<ZrGuiRadioButton>(("bindTextInput" + std::to_string(slot + 1)).c_str())->OnEvent(516, &click, 1);
    }
    // The text the movie shows on the slot's button, as UTF-8.
    std::string KeyText(u32 slot)
    {
        return Node(m_pMovie, ("mainWindow.childWindow.commandsClip.bindTextInput" + std::to_string(slot + 1)).c_str())
            .m_strShownText;
    }
    const ZrInputBinding* Binding(const char* trigger, u32 index)
    {
        return ZrInputManager::Instance()->FindTriggerByName(ZrString8(trigger))->GetBinding(index);
    }

    ZrInputTestApplication m_kApplication;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
    std::unique_ptr<ZrGuiMainMenuCommandSettingsSubWindow> m_pPage;
    i32 m_iSaves = 0;
};
} // namespace

TEST_F(CommandPageTest, TheRotationSpeedShowsInDegrees)
{
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    EXPECT_EQ(std::u16string(Widget<ZrGuiLabel>("cameraRotationSpeedValue")->GetText().CStr()), u"53");
    EXPECT_EQ(Widget<ZrGuiSlider>("cameraRotationSpeedSlider")->GetValue(), 52);
    EXPECT_EQ(std::u16string(Widget<ZrGuiLabel>("cameraZoomSpeedValue")->GetText().CStr()), u"5");
    EXPECT_EQ(Widget<ZrGuiSlider>("cameraZoomSpeedSlider")->GetValue(), 50);
    auto* zoom = Widget<ZrGuiSlider>("cameraZoomSpeedSlider");
    zoom->SetValue(80);
    zoom->OnEvent(ZrGuiSlider::EVENT_VALUE_CHANGED, nullptr, 0);
    EXPECT_FLOAT_EQ(page->GetSpeed(1), 8.0f);
    Click("confirmButton");
    EXPECT_EQ(page->Update(), 5);
    EXPECT_FLOAT_EQ(ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_MAX_ZOOM_SPEED"), 8.0f);
    EXPECT_NEAR(ZrSettings::GetFloatUnsafe("ZR_GROUND_ORBIT_CAMERA_MAX_ROTATION_SPEED"), 0.925f, 0.01f);
    EXPECT_EQ(m_iSaves, 1);
}

TEST_F(CommandPageTest, TheSlotsReadTheTriggersKeysAndNameThem)
{
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    EXPECT_EQ(page->GetSlotKey(0), ID_Q);
    EXPECT_EQ(page->GetSlotKey(1), ID_E);
    EXPECT_EQ(page->GetSlotKey(2), ID_A);
    EXPECT_EQ(page->GetSlotKey(3), ID_D);
    EXPECT_EQ(page->GetSlotKey(10), 63u);
    EXPECT_EQ(KeyText(0), "Q");
    EXPECT_EQ(KeyText(10), "F5");
    ZrString16 name;
    EXPECT_FALSE(ZrGuiMainMenuCommandSettingsSubWindow::GetKeyName(0, name));
    EXPECT_FALSE(ZrGuiMainMenuCommandSettingsSubWindow::GetKeyName(145, name));
    EXPECT_FALSE(ZrGuiMainMenuCommandSettingsSubWindow::GetKeyName(95, name)) << "a code without a key";
}

TEST_F(CommandPageTest, AKeyBoundElsewhereSwaps)
{
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    Capture(0);
    EXPECT_EQ(page->GetCapturingSlot(), 0);
    EXPECT_TRUE(Widget<ZrGuiWidget>("confirmButton")->IsDisabledFlag());
    Tap(ID_D);
    EXPECT_EQ(page->GetCapturingSlot(), -1);
    EXPECT_EQ(page->GetSlotKey(0), ID_D);
    EXPECT_EQ(page->GetSlotKey(3), ID_Q);
    EXPECT_EQ(KeyText(3), "Q");
    EXPECT_FALSE(Widget<ZrGuiWidget>("confirmButton")->IsDisabledFlag());
    EXPECT_EQ(Binding("CAMERA_ROTATION", 0)->m_uCode, ID_Q) << "not applied before confirm";
    Click("confirmButton");
    EXPECT_EQ(Binding("CAMERA_ROTATION", 0)->m_uCode, ID_D);
    EXPECT_EQ(Binding("CAMERA_HORIZONTAL_MOVEMENT", 0)->m_uCode2, ID_Q);
    i32 saved = 0;
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_GROUND_ORBIT_CAMERA_KEY_0", ZrSettings::RIGHTS_MASK, &saved));
    EXPECT_EQ(saved, i32(ID_D));
}

TEST_F(CommandPageTest, RefusedKeysAreIgnoredWhileCapturing)
{
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    Capture(2);
    for (u32 key : {ID_3, ID_SPACE, ID_F2, ID_F11, ID_F12}) {
        Tap(key);
        EXPECT_EQ(page->GetCapturingSlot(), 2) << key;
    }
    Tap(ID_G);
    EXPECT_EQ(page->GetSlotKey(2), ID_G);
    // Escape is never bound: it is the interface's cancel, which presses back and so ends the capture.
    Capture(2);
    Tap(ID_ESCAPE);
    EXPECT_EQ(page->GetCapturingSlot(), -1);
    EXPECT_EQ(page->GetSlotKey(2), ID_G);
}

TEST_F(CommandPageTest, AKeyHeldWhenCaptureStartsCountsOnlyAfterANewPress)
{
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    Key(ID_H, true);
    Capture(1);
    Key(ID_H, true);
    EXPECT_EQ(page->GetCapturingSlot(), 1);
    Key(ID_H, false);
    EXPECT_EQ(page->GetCapturingSlot(), 1);
    Key(ID_H, true);
    EXPECT_EQ(page->GetCapturingSlot(), -1);
    EXPECT_EQ(page->GetSlotKey(1), ID_H);
    Key(ID_H, false);
}

TEST_F(CommandPageTest, BackDuringACaptureCancelsIt)
{
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    Capture(0);
    EXPECT_NE(KeyText(0), "Q");
    Click("backButton");
    EXPECT_EQ(page->GetCapturingSlot(), -1);
    EXPECT_EQ(page->Update(), ZrGuiMainMenuSubWindow::REQUEST_NONE) << "the page stays";
    EXPECT_EQ(KeyText(0), "Q");
    Click("backButton");
    EXPECT_EQ(page->Update(), 5);
}

TEST_F(CommandPageTest, SavedKeysReachTheTriggersAtStartAndBadOnesAreIgnored)
{
    ASSERT_TRUE(ZrSettings::SetInt("ZR_GROUND_ORBIT_CAMERA_KEY_2", ZrSettings::RIGHTS_INSTALL, ID_G));
    ASSERT_TRUE(ZrSettings::SetInt("ZR_GROUND_ORBIT_CAMERA_KEY_3", ZrSettings::RIGHTS_INSTALL, 9999));
    ASSERT_TRUE(ZrSettings::SetInt("ZR_LEGEND_SHORTCUT_KEY", ZrSettings::RIGHTS_INSTALL, 64));
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    EXPECT_EQ(page->GetSlotKey(2), ID_G);
    EXPECT_EQ(page->GetSlotKey(3), ID_D) << "a key id outside 0 to 144 is ignored";
    EXPECT_EQ(Binding("CAMERA_HORIZONTAL_MOVEMENT", 0)->m_uCode, ID_G);
    EXPECT_EQ(Binding("LAUNCHPADSCREEN_SCREEN_TOGGLE_LEGEND_MENU", 0)->m_uCode, 64u);
    std::vector<ZrString8> keys;
    page->CollectSavedSettings(keys);
    EXPECT_EQ(keys.size(), 14u);
}

TEST_F(CommandPageTest, DefaultsGiveBackTheKeysThePageShowedFirst)
{
    const std::string xml =
        ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Settings/Btv/Application/MainMenuSettings.xml");
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.data()), u32(xml.size()), &line);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildCount(), 1u);
    const ZrXmlNode* parameters = root->GetChild(0);
    for (u32 i = 0; i < parameters->GetChildCount(); ++i) {
        const ZrXmlNode* symbol = parameters->GetChild(i);
        ZrString16 name, type;
        ASSERT_TRUE(symbol->GetAttribute(u"name", name) && symbol->GetAttribute(u"type", type));
        // The command page's defaults, with the configuration's rights as the game reads them.
        if (std::string(ZrNarrow(name).CStr()).rfind("ZR_MAINMENU_COMMAND_DEFAULT_", 0) != 0)
            continue;
        ASSERT_EQ(ZrSettings::SetFromText(ZrNarrow(name).CStr(), ZrNarrow(type).CStr(), symbol->GetText(),
                                          ZrSettings::RIGHTS_CONFIG),
                  ZrSettings::TEXT_SET);
    }
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    std::vector<u32> first;
    std::vector<std::string> texts;
    for (u32 slot = 0; slot < ZrGuiMainMenuCommandSettingsSubWindow::KEY_SLOTS; ++slot) {
        first.push_back(page->GetSlotKey(slot));
        texts.push_back(KeyText(slot));
    }
    Capture(4);
    Tap(ID_G);
    ASSERT_EQ(page->GetSlotKey(4), ID_G);
    Click("commandsRevertBtn");
    for (u32 slot = 0; slot < ZrGuiMainMenuCommandSettingsSubWindow::KEY_SLOTS; ++slot) {
        EXPECT_EQ(page->GetSlotKey(slot), first[slot]) << "slot " << slot;
        EXPECT_EQ(KeyText(slot), texts[slot]) << "slot " << slot;
    }
}

// Opened with no triggers (the input manager not made yet), the page has no key for its slots and saves none, so a
// later start with the triggers shows their own keys instead of key 0.
TEST_F(CommandPageTest, APageOpenedBeforeTheTriggersExistSavesNoKeys)
{
    ZrInputManager::Destroy();
    for (u32 slot = 0; slot < 10; ++slot)
        ASSERT_TRUE(ZrSettings::SetInt(("ZR_GROUND_ORBIT_CAMERA_KEY_" + std::to_string(slot)).c_str(),
                                       ZrSettings::RIGHTS_INSTALL, -1));
    // A legend key other than its binding's makes the page write its keys out at start.
    ASSERT_TRUE(ZrSettings::SetInt("ZR_LEGEND_SHORTCUT_KEY", ZrSettings::RIGHTS_INSTALL, 64));
    ZrGuiMainMenuCommandSettingsSubWindow* page = Page();
    for (u32 slot = 0; slot < 10; ++slot) {
        i32 saved = 0;
        ASSERT_TRUE(ZrSettings::GetValue32(("ZR_GROUND_ORBIT_CAMERA_KEY_" + std::to_string(slot)).c_str(),
                                           ZrSettings::RIGHTS_MASK, &saved));
        EXPECT_EQ(saved, -1) << "slot " << slot;
    }
    Click("confirmButton");
    EXPECT_EQ(page->Update(), 5);
    for (u32 slot = 0; slot < 10; ++slot) {
        i32 saved = 0;
        ASSERT_TRUE(ZrSettings::GetValue32(("ZR_GROUND_ORBIT_CAMERA_KEY_" + std::to_string(slot)).c_str(),
                                           ZrSettings::RIGHTS_MASK, &saved));
        EXPECT_EQ(saved, -1) << "slot " << slot << " after confirm";
    }
}
