// EnGFxInputHandler tests: the key table (edges, modifiers, keys without an entry, the typed characters), the pad
// scan and its buttons, and the mouse with and without a device.
#include "engine/gfx/EnGFxInputHandler.h"

#include "engine/gfx/EnGFxManager.h"
#include "engine/main/EnInputDevice.h"
#include "engine/main/EnInputSystem.h"
#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxMovieView.h"

#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TestKeyboard : public EnInputKeyboard
{
public:
    u32 Update() override { return EN_INPUT_OK; }
    void Set(u32 code, bool down) { ApplyKey(code, down); }
};

class TestMouse : public EnInputMouse
{
public:
    u32 Update() override { return EN_INPUT_OK; }
    void Set(u32 button, bool down) { SetButton(button, down); }
};

class TestPad : public EnInputGamePad
{
public:
    explicit TestPad(u32 status) : EnInputGamePad(-100, 100) { SetStatus(status); }
    u32 Update() override { return EN_INPUT_OK; }
};

class TestInputSystem : public EnInputSystem
{
public:
    void SetKeyboard(EnInputKeyboard* keyboard) { m_kKeyboard = keyboard; }
    void SetMouse(EnInputMouse* mouse) { m_kMouse = mouse; }
    void SetPad(u32 slot, EnInputGamePad* pad) { m_akPads[slot] = pad; }
};

// Records every event and answers handled for the kinds it is told to.
class RecordingHandler : public EnGFxInputHandler
{
public:
    u32 Deliver(EnGFxMovie* movie, const ZrFxEvent& event) override
    {
        std::string line = std::to_string(event.m_uType) + ":";
        line += event.m_uType == ZrFxEvent::CHAR ? std::string(1, static_cast<char>(event.m_uWcharCode))
                                                 : std::to_string(event.m_uKeyCode);
        if (event.m_uType == ZrFxEvent::KEY_DOWN || event.m_uType == ZrFxEvent::KEY_UP)
            line += "/" + std::to_string(event.m_uSpecialKeys);
        if (event.m_uType >= ZrFxEvent::MOUSE_DOWN && event.m_uType <= ZrFxEvent::MOUSE_UP)
            line += "/b" + std::to_string(event.m_uButton);
        m_aEvents.push_back(line);
        EnGFxInputHandler::Deliver(movie, event);
        return m_bHandle ? 1 : 0;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> events;
        events.swap(m_aEvents);
        return events;
    }
    std::vector<std::string> m_aEvents;
    bool m_bHandle = true;
};

class EnGFxInputHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pManager = new EnGFxManager();
        m_pManager->IncRefCount();
        m_pPlayer = new EnGFxPlayerRenderer();
        ASSERT_TRUE(m_pManager->Initialize(nullptr, nullptr, true, m_pPlayer));
        m_pOpener = new ZrFxMemoryOpener();
        m_pOpener->AddFile("Flash/Keys.gfx", "<movie width=\"100\" height=\"100\" fps=\"10\"/>");
        m_pManager->GetLoader()->SetState(FX_STATE_FILE_OPENER, m_pOpener);
        m_pMovie = new EnGFxMovie(m_pManager);
        ASSERT_TRUE(m_pMovie->Load(m_pManager->GetRenderer(), true, "Flash/Keys.gfx", m_pManager->GetLoader()));
        m_kSystem = new TestInputSystem();
        m_kKeyboard = new TestKeyboard();
        m_kSystem->SetKeyboard(m_kKeyboard.Get());
        m_kHandler = new RecordingHandler();
        m_kHandler->SetInputSystem(m_kSystem.Get(), 0, 0);
        m_kHandler->SetKeysEnabled(true);
    }
    void TearDown() override
    {
        m_kHandler = nullptr;
        m_kSystem = nullptr;
        m_pMovie->Release();
        m_pManager->DecRefCount();
        m_pOpener->Release();
        m_pPlayer->Release();
    }
    // One input pass over keys set for this frame; the frame then ends.
    std::vector<std::string> Keys(std::initializer_list<std::pair<u32, bool>> changes)
    {
        for (const auto& change : changes)
            m_kKeyboard->Set(change.first, change.second);
        m_kHandler->ProcessKeyboard(m_pMovie);
        m_kKeyboard->StorePreviousState();
        return m_kHandler->Take();
    }

    EnTestEngineScope m_kEngine;
    EnGFxManager* m_pManager = nullptr;
    EnGFxPlayerRenderer* m_pPlayer = nullptr;
    ZrFxMemoryOpener* m_pOpener = nullptr;
    EnGFxMovie* m_pMovie = nullptr;
    EnPointer<TestInputSystem> m_kSystem;
    EnPointer<TestKeyboard> m_kKeyboard;
    EnPointer<RecordingHandler> m_kHandler;
};
} // namespace

TEST_F(EnGFxInputHandlerTest, AnEdgeFlaggedHeldKeyGivesOneDownAndOneUp)
{
    using Events = std::vector<std::string>;
    EXPECT_EQ(Keys({{30, true}}), (Events{"5:65/0", "13:a"}));
    EXPECT_EQ(Keys({}), Events{});
    EXPECT_EQ(Keys({}), Events{});
    EXPECT_EQ(Keys({{30, false}}), (Events{"6:65/0"}));
    EXPECT_EQ(Keys({}), Events{});
}

TEST_F(EnGFxInputHandlerTest, TheKeyTableAndItsCharacters)
{
    struct Case
    {
        u32 m_uKey;
        const char* m_pcDown; // the key-down line, or "" when nothing is sent
        char m_cTyped;        // the character sent after it, 0 for none
    };
    const Case cases[] = {
        {1, "5:27/0", 0},      {2, "5:49/0", '1'},   {11, "5:48/0", '0'},  {16, "5:81/0", 'q'},
        {42, "5:16/1", 0},     {54, "5:16/1", 0},    {29, "5:17/2", 0},    {107, "5:17/2", 0},
        {56, "5:18/4", 0},     {118, "5:18/4", 0},   {57, "5:32/0", ' '},  {12, "5:189/0", '-'},
        {53, "5:191/0", '/'},  {28, "5:13/0", 0},    {59, "5:112/0", 0},   {82, "5:96/0", '0'},
        {55, "5:106/0", '*'},  {120, "5:36/0", 0},   {121, "5:38/0", 0},   {129, "5:46/0", 0},
        {125, "", 0},          {40, "", 0},          {41, "", 0},          {84, "", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> down = Keys({{c.m_uKey, true}});
        std::vector<std::string> expected;
        if (*c.m_pcDown)
            expected.push_back(c.m_pcDown);
        if (c.m_cTyped)
            expected.push_back(std::string("13:") + c.m_cTyped);
        EXPECT_EQ(down, expected) << "key " << c.m_uKey;
        Keys({{c.m_uKey, false}});
    }
}

TEST_F(EnGFxInputHandlerTest, ShiftTypesTheShiftedCharacter)
{
    using Events = std::vector<std::string>;
    Keys({{42, true}});
    EXPECT_EQ(Keys({{2, true}}), (Events{"5:49/1", "13:!"}));
    EXPECT_EQ(Keys({{2, false}}), (Events{"6:49/1"}));
    EXPECT_EQ(Keys({{30, true}}), (Events{"5:65/1", "13:A"}));
    // Not handled: no character follows, and the next entries are tried.
    m_kHandler->m_bHandle = false;
    EXPECT_EQ(Keys({{30, false}, {3, true}}), (Events{"5:50/1", "6:65/1"}));
}

TEST_F(EnGFxInputHandlerTest, DisabledKeysLeaveOnlyTheExtraKeys)
{
    using Events = std::vector<std::string>;
    m_kHandler->SetKeysEnabled(false);
    m_kHandler->AddExtraKey(125, 35, false); // End, held: sent on every pass
    EXPECT_EQ(Keys({{30, true}, {125, true}}), (Events{"5:35/0"}));
    EXPECT_EQ(Keys({}), (Events{"5:35/0"}));
    m_kHandler->ClearMappings();
    EXPECT_EQ(Keys({}), Events{});
}

TEST_F(EnGFxInputHandlerTest, PadsAreChosenOnceAndTheirButtonsSendKeys)
{
    using Events = std::vector<std::string>;
    // No usable pad: nothing is sent and the scan repeats.
    EnPointer<TestPad> unusable(new TestPad(EN_INPUT_LOST));
    m_kSystem->SetPad(2, unusable.Get());
    EXPECT_FALSE(m_kHandler->ProcessInput(m_pMovie));
    EXPECT_EQ(m_kHandler->m_pkGamePad, nullptr);
    EXPECT_TRUE(m_kHandler->Take().empty());
    EnPointer<TestPad> pad(new TestPad(EN_INPUT_OK));
    m_kSystem->SetPad(5, pad.Get());
    pad->SetButton(EnInputGamePad::LDOWN, 255);
    EXPECT_TRUE(m_kHandler->ProcessInput(m_pMovie));
    EXPECT_EQ(m_kHandler->m_pkGamePad, pad.Get());
    EXPECT_EQ(m_kHandler->Take(), (Events{"5:40/0"}));
    pad->StorePreviousState();
    pad->SetButton(EnInputGamePad::LDOWN, 0);
    m_pManager->ProcessInput(); // resets the last pad key
    EXPECT_TRUE(m_kHandler->ProcessInput(m_pMovie));
    EXPECT_EQ(m_kHandler->Take(), (Events{"6:40/0"}));
    EXPECT_EQ(m_pManager->m_uiLastPadKey, 40u);
}

TEST_F(EnGFxInputHandlerTest, AMouseMoveGoesWithoutADeviceButCountsAsUnhandled)
{
    using Events = std::vector<std::string>;
    m_pMovie->m_fMouseX = 10;
    m_pMovie->m_fMouseY = 20;
    m_kHandler->m_bMouseEnabled = true;
    EXPECT_FALSE(m_kHandler->ProcessInput(m_pMovie));
    EXPECT_EQ(m_kHandler->Take(), (Events{"1:0"}));
    EXPECT_EQ(m_kHandler->m_fMouseX, 10.0f);
    EnPointer<TestMouse> mouse(new TestMouse());
    m_kSystem->SetMouse(mouse.Get());
    mouse->Set(0, true);
    mouse->Set(2, true);
    EXPECT_TRUE(m_kHandler->ProcessInput(m_pMovie));
    EXPECT_EQ(m_kHandler->Take(), (Events{"1:0", "2:0/b0", "2:0/b2"}));
    mouse->StorePreviousState();
    mouse->Set(0, false);
    EXPECT_TRUE(m_kHandler->ProcessInput(m_pMovie));
    EXPECT_EQ(m_kHandler->Take(), (Events{"1:0", "3:0/b0"}));
}
