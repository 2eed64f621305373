// ZrInputTestSupport: a 1024 x 768 main window on the driver that shows nothing, with an application and the input
// manager over it, for the tests of the input chain (a fixture) and for tests of screens driven by keys and a pad (a
// scope); frames are driven by hand and input is pushed as events.
#pragma once

#include "app/ZrApplication.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputStringManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "platform/ZrPlatformInput.h"
#include "tests/EnTestAllocatorScope.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

class ZrInputTestApplication : public ZrApplication
{
public:
    bool Initialize() override { return true; }
    void RunFrame() override {}
    void SetWindow(ZrWindowWin32* window) { m_kWindow = window; }
};

class ZrInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("KEYBOARD_MOUSE"));
        ZrPlatformFlushEvents();
        m_kWindow = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 1024;
        settings.m_uHeight = 768;
        ASSERT_TRUE(m_kWindow->Create(settings));
        m_kApplication.SetWindow(m_kWindow.Get());
        ASSERT_TRUE(ZrInputManager::Create());
        m_pInput = ZrInputManager::Instance();
        ASSERT_NE(m_pInput, nullptr);
    }
    void TearDown() override
    {
        ZrInputStringManager::Destroy();
        ZrGameInputState::Destroy();
        ZrInputManager::Destroy();
        ZrPlatformFlushEvents();
        m_kApplication.SetWindow(nullptr);
        m_kWindow = nullptr;
        ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("KEYBOARD_MOUSE"));
    }

    // One frame of one update step: the devices are read, then their state becomes the previous one.
    void Frame()
    {
        m_pInput->BeginFrame();
    }
    void EndStep() { m_pInput->EndFrame(); }

    // Loads the triggers file text; the document must parse. Text that is not a whole document (it does not start
    // with "<t>") is a list of elements, put into one.
    void Load(std::string xml, bool clear = true, bool createUnknown = true, u32 port = 0xFFFF)
    {
        if (xml.compare(0, 3, "<t>") != 0)
            xml = "<t>" + xml + "</t>";
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.data()), static_cast<u32>(xml.size()), &line);
        ASSERT_TRUE(root) << "line " << line;
        ASSERT_TRUE(m_pInput->LoadConfigFromRoot(*root, port, createUnknown, clear));
    }
    ZrInputTrigger* Trigger(const char* name) { return m_pInput->FindTriggerByName(ZrString8(name)); }

    EnTestAllocatorScope m_kAllocator;
    ZrInputTestApplication m_kApplication;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
    ZrInputManager* m_pInput = nullptr;
};

// A main window of its own with the input manager over it, in keyboard-and-mouse mode, for tests that step a screen
// or the grounds by hand; not ready when an input manager exists already. At the end a virtual pad the test attached
// (m_iPad) is detached, the manager goes and the mode is keyboard and mouse again.
struct ZrTestInputWindow
{
    ZrTestInputWindow()
    {
        ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("KEYBOARD_MOUSE"));
        ZrPlatformFlushEvents();
        if (ZrInputManager::Instance())
            return;
        m_kWindow = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 1024;
        settings.m_uHeight = 768;
        if (!m_kWindow->Create(settings))
            return;
        m_kApplication.SetWindow(m_kWindow.Get());
        m_bReady = ZrInputManager::Create();
    }
    ~ZrTestInputWindow()
    {
        if (m_iPad >= 0)
            ZrPlatformDetachVirtualPad(m_iPad);
        if (m_bReady)
            ZrInputManager::Destroy();
        ZrPlatformFlushEvents();
        m_kApplication.SetWindow(nullptr);
        ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("KEYBOARD_MOUSE"));
    }
    ZrTestInputWindow(const ZrTestInputWindow&) = delete;
    ZrTestInputWindow& operator=(const ZrTestInputWindow&) = delete;
    // A triggers file (the bundled one, say) read into the manager over what it holds; false when it cannot be read.
    static bool LoadTriggersFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()), nullptr);
        return in && root && ZrInputManager::Instance() &&
               ZrInputManager::Instance()->LoadConfigFromRoot(*root, 0xFFFF, true, true);
    }

    ZrInputTestApplication m_kApplication;
    ZrRefPtr<ZrWindowWin32> m_kWindow;
    bool m_bReady = false;
    i32 m_iPad = -1;
};
