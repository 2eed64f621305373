// ZrBtvGoodbye tests: "CANCEL" ends the goodbye in the first update after loading unless skipping is off, when only
// the movie's "OnEndGoodBye" ends it.
#include "game/app/ZrBtvGoodbye.h"

#include "app/ZrInputManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvApp.h"
#include "platform/ZrPlatformInput.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const u32 KEY_ESCAPE = 1;

// The game's application over a window on the driver that shows nothing, with the input manager reading it.
class ZrTestWindowApp : public ZrBtvApp
{
public:
    void SetWindow(ZrWindowWin32* window) { m_kWindow = window; }
};

class ZrBtvGoodbyeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrPlatformFlushEvents();
        m_kWindow = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 320;
        settings.m_uHeight = 240;
        ASSERT_TRUE(m_kWindow->Create(settings));
        m_kApp.SetWindow(m_kWindow.Get());
        ASSERT_TRUE(ZrInputManager::Create());
        const std::string xml = "<t><channel name=\"INTERFACE\"/><trigger name=\"CANCEL\" channel=\"INTERFACE\">"
                                "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_ESCAPE\" state=\"BUTTON_DOWN\"/>"
                                "</trigger></t>";
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.data()), static_cast<u32>(xml.size()), &line);
        ASSERT_TRUE(root);
        ASSERT_TRUE(ZrInputManager::Instance()->LoadConfigFromRoot(*root, 0xFFFF, true, true));
    }
    void TearDown() override
    {
        ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_GOODBYE_SKIP_ENABLED", true);
        ZrInputManager::Destroy();
        ZrPlatformFlushEvents();
        m_kApp.SetWindow(nullptr);
        m_kWindow = nullptr;
    }
    // One update step with the key held or released.
    void Step(bool escape, ZrBtvGoodbye* goodbye)
    {
        ASSERT_TRUE(ZrPlatformPushKey(KEY_ESCAPE, escape));
        ZrInputManager::Instance()->BeginFrame();
        if (goodbye)
            goodbye->Update();
        ZrInputManager::Instance()->EndFrame();
    }

    ZrTestWindowApp m_kApp;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
};
} // namespace

TEST_F(ZrBtvGoodbyeTest, CancelHeldWhileLoadingEndsItUnlessSkippingIsOff)
{
    for (bool skip : {true, false}) {
        ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_GOODBYE_SKIP_ENABLED", skip);
        ZrRefPtr<ZrBtvGoodbye> goodbye(new ZrBtvGoodbye());
        // No movie here: the load fails, and only the key or the movie's event can end it.
        EXPECT_FALSE(goodbye->Initialise());
        EXPECT_FALSE(goodbye->HasEnded());
        Step(true, goodbye.Get());
        EXPECT_EQ(goodbye->HasEnded(), skip) << skip;
        Step(false, nullptr);
        goodbye->OnEndGoodBye();
        EXPECT_TRUE(goodbye->HasEnded());
        goodbye->Detach();
        EXPECT_FALSE(goodbye->HasGui());
    }
}
