// ZrInputTrigger tests: the triggers file (channel lists, warnings, repeated loads, ports) and the evaluation of
// bindings and triggers against pushed key and mouse events.
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrLogCapture.h"

namespace
{
// One trigger element with the given attributes and bindings (the fixture's Load puts elements into a document).
std::string OneTrigger(const std::string& name, const std::string& channel, const std::string& bindings)
{
    return "<trigger name=\"" + name + "\" channel=\"" + channel + "\">" + bindings + "</trigger>";
}

std::string Key(const std::string& key, const std::string& state, const std::string& modifiers = "")
{
    return "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"" + key + "\" state=\"" + state + "\"" +
           (modifiers.empty() ? "" : " modifiers=\"" + modifiers + "\"") + "/>";
}

const u32 KEY_A = 30;
const u32 KEY_L_SHIFT = 42;
const u32 KEY_R_SHIFT = 54;
const u32 KEY_CAPITAL = 58;
} // namespace

class ZrInputTriggerTest : public ZrInputTest
{
protected:
    u32 Bit(const char* channel) { return m_pInput->FindChannelByName(ZrString8(channel))->GetBit(); }
    u32 Warnings(const std::string& text, u32 since) { return ZrTestCountLogAfter(ZrLogger::WARNING, since, text); }
};

TEST_F(ZrInputTriggerTest, ChannelListsGiveBitsUntilTheFirstUnknownName)
{
    Load(OneTrigger("T_BOTH", "CAMERA | INTERFACE", Key("KEY_A", "BUTTON_DOWN")));
    ZrInputTrigger* both = Trigger("T_BOTH");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->GetChannelMask(), Bit("CAMERA") | Bit("INTERFACE"));
    EXPECT_EQ(both->GetBindingCount(), 1u);

    Load(OneTrigger("T_NOPE", "CAMERA|NOPE", Key("KEY_A", "BUTTON_DOWN")), true, false);
    // Not declared and createUnknown false: nothing at all.
    EXPECT_EQ(Trigger("T_NOPE"), nullptr);
    Load(OneTrigger("T_NOPE", "CAMERA|NOPE", Key("KEY_A", "BUTTON_DOWN")));
    ZrInputTrigger* nope = Trigger("T_NOPE");
    ASSERT_NE(nope, nullptr);
    EXPECT_EQ(nope->GetChannelMask(), Bit("CAMERA"));
    EXPECT_EQ(nope->GetBindingCount(), 0u);
}

TEST_F(ZrInputTriggerTest, FileProblemsAreWarningsThatSkipTheirElement)
{
    struct Row
    {
        const char* m_pXml;
        const char* m_pWarning;
        u32 m_uCount;
    };
    const Row rows[] = {
        // A channel without a name is reported by both parsers.
        {"<t><channel/></t>", "ParseChannel() Cannot find the name of a channel\n", 1},
        {"<t><channel/></t>", "ParseTrigger() Extected a <trigger> node. Found a <channel> node\n", 1},
        {"<t><trigger channel=\"CAMERA\"/></t>", "ParseTrigger() Cannot find a \"name\" attribute in a <trigger> node\n", 1},
        {"<t><trigger name=\"T_X\"/></t>", "ParseTrigger() No Channel defined for trigger T_X\n", 1},
        {"<t><trigger name=\"T_X\" channel=\"CAMERA\"/></t>", "ParseTrigger() Trigger T_X doesn't have any binding definition.\n", 1},
        {"<t><trigger name=\"T_X\" channel=\"CAMERA\"><bind/></trigger></t>", "ParseBindings() Unrecognized binding found.\n", 1},
        {"<t><trigger name=\"T_X\" channel=\"CAMERA\"><binding type=\"KEYBOARD_BUTTON\"/></trigger></t>",
         "ParseBindings() Missing keyCode attribute in a binding.\n", 1},
        {"<t><trigger name=\"T_X\" channel=\"CAMERA\"><binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_?\"/></trigger></t>",
         "ParseBindings() Unrecognized keyCode KEY_?.\n", 1},
        {"<t><trigger name=\"T_X\" channel=\"CAMERA\"><binding type=\"MOUSE_AXIS\" axis=\"MOUSE_AXIS_X\" gain=\"1x\"/></trigger></t>",
         "ParseBindings() Attribute gain must have a numeric value, 1x found instead.\n", 1},
        {"<t><trigger name=\"T_X\" channel=\"CAMERA\"><binding type=\"MOUSE_AXIS\" axis=\"MOUSE_AXIS_W\"/></trigger></t>",
         "ParseBindings() Unrecognized axis value : MOUSE_AXIS_W.\n", 1},
        {"<t><trigger name=\"T_X\" channel=\"CAMERA\"><binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_A\" modifiers=\"L_SHIFT|CTRL\"/></trigger></t>",
         "ParseBindings() Unrecognized modifier L_SHIFT|CTRL.\n", 1},
        {"<t><trigger name=\"T_X\" channel=\"CAMERA\"><binding type=\"GAME_PAD_ANALOG_AXIS\"/></trigger></t>",
         "ParseBindings() Missing gamepad sticks mask.\n", 1},
        // Created when unknown names may be.
        {"<t><channel name=\"NEW_ONE\"/></t>", "ParseChannel() Channel name not found NEW_ONE\n", 0},
    };
    for (const Row& row : rows) {
        const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        Load(row.m_pXml);
        EXPECT_EQ(Warnings(row.m_pWarning, since), row.m_uCount) << row.m_pXml;
        if (std::strstr(row.m_pWarning, "ParseBindings()")) {
            EXPECT_EQ(Warnings("ParseTrigger() Skipping binding 0.\n", since), 1u) << row.m_pXml;
        }
    }
    // Unknown names without createUnknown: warned, not created.
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Load("<t><channel name=\"OTHER_ONE\"/><trigger name=\"T_UNKNOWN\" channel=\"CAMERA\"/></t>", true, false);
    EXPECT_EQ(Warnings("ParseChannel() Channel name not found OTHER_ONE\n", since), 1u);
    EXPECT_EQ(Warnings("ParseTrigger() Unrecognized trigger T_UNKNOWN\n", since), 1u);
    EXPECT_EQ(m_pInput->FindChannelByName(ZrString8("OTHER_ONE")), nullptr);
}

TEST_F(ZrInputTriggerTest, ABadStateFailsItsBindingAndKeepsTheOthers)
{
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Load(OneTrigger("T_STATE", "CAMERA", Key("KEY_A", "BUTTON_DOWN") + Key("KEY_S", "BUTTON_HELD") +
                                             Key("KEY_D", "BUTTON_RELEASED")));
    EXPECT_EQ(Warnings("ParseBindings() Unrecognized state BUTTON_HELD.\n", since), 1u);
    EXPECT_EQ(Warnings("ParseTrigger() Skipping binding 1.\n", since), 1u);
    ZrInputTrigger* trigger = Trigger("T_STATE");
    ASSERT_EQ(trigger->GetBindingCount(), 2u);
    EXPECT_EQ(trigger->GetBinding(1)->GetState(), ZrInputBinding::BUTTON_RELEASED);
}

TEST_F(ZrInputTriggerTest, LoadingTwiceAddsUnlessCleared)
{
    const std::string xml = OneTrigger("T_TWICE", "CAMERA", Key("KEY_A", "BUTTON_DOWN") + Key("KEY_B", "BUTTON_PRESSED"));
    Load(xml);
    EXPECT_EQ(Trigger("T_TWICE")->GetBindingCount(), 2u);
    Load(xml, false);
    EXPECT_EQ(Trigger("T_TWICE")->GetBindingCount(), 4u);
    Load(xml, true);
    EXPECT_EQ(Trigger("T_TWICE")->GetBindingCount(), 2u);
}

TEST_F(ZrInputTriggerTest, PackedBindingsAndPorts)
{
    const std::string bindings =
        "<binding type=\"GAME_PAD_BUTTON\" buttonCode=\"PAD_B\" state=\"BUTTON_RELEASED\" modifiers=\"PAD_MASK_L1 | PAD_MASK_R1\"/>"
        "<binding type=\"GAME_PAD_ANALOG_AXIS\" mask=\"PAD_STICK_RIGHT | PAD_STICK_AXIS_V\" gain=\"2.5\"/>"
        "<binding type=\"KEYBOARD_AXIS\" keyCodeLow=\"KEY_LEFT\" keyCodeHigh=\"KEY_RIGHT\"/>"
        "<binding type=\"MOUSE_BUTTON\" buttonCode=\"MOUSE_MIDDLE\"/>";
    Load(OneTrigger("T_PACKED", "CAMERA", bindings), true, true, 0xFFFF);
    ZrInputTrigger* trigger = Trigger("T_PACKED");
    ASSERT_EQ(trigger->GetBindingCount(), 4u);
    const struct
    {
        u32 m_uPacked;
        u32 m_uCode;
        u32 m_uCode2;
        f32 m_fGain;
    } rows[] = {
        {((0x10u | 0x40u) << 8) | 0x40 | 7 << 2 | 2, 13, 0, 1.0f}, // the main pad's port is stored as 7
        {0xA0 | 7 << 2, 0x20002, 0, 2.5f},
        {0x60, 123, 124, 1.0f},
        {0x20 | 1, 2, 0, 1.0f}, // the state defaults to BUTTON_PRESSED
    };
    for (u32 i = 0; i < 4; ++i) {
        const ZrInputBinding* binding = trigger->GetBinding(i);
        EXPECT_EQ(binding->m_uPacked, rows[i].m_uPacked) << i;
        EXPECT_EQ(binding->m_uCode, rows[i].m_uCode) << i;
        EXPECT_EQ(binding->m_uCode2, rows[i].m_uCode2) << i;
        EXPECT_EQ(binding->m_fGain, rows[i].m_fGain) << i;
    }
    EXPECT_EQ(sizeof(ZrInputBinding), 16u);
}

TEST_F(ZrInputTriggerTest, APortThatWouldSpillIntoTheKindIsRefused)
{
    // Port 9 would turn a pad button binding (kind 2) into a mouse axis one (kind 4).
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Load(OneTrigger("T_PORT", "CAMERA",
                    "<binding type=\"GAME_PAD_BUTTON\" buttonCode=\"PAD_A\"/>" + Key("KEY_A", "BUTTON_DOWN")),
         true, true, 9);
    EXPECT_EQ(Warnings("ZrInputBinding::SetPort() Invalid game pad port 9.\n", since), 1u);
    ZrInputTrigger* trigger = Trigger("T_PORT");
    ASSERT_EQ(trigger->GetBindingCount(), 1u);
    EXPECT_EQ(trigger->GetBinding(0)->GetKind(), ZrInputBinding::KIND_KEYBOARD_BUTTON);
    // The same bound check for a script's binding.
    ZrInputBinding binding(ZrInputBinding::KIND_GAME_PAD_BUTTON, ZrInputBinding::BUTTON_DOWN, 0, 12);
    EXPECT_FALSE(binding.SetPort(8));
    EXPECT_EQ(binding.GetKind(), ZrInputBinding::KIND_GAME_PAD_BUTTON);
    EXPECT_TRUE(binding.SetPort(6));
    EXPECT_EQ(binding.GetPort(), 6u);
}

TEST_F(ZrInputTriggerTest, KeyBindingsAndTheirModifiers)
{
    Load(OneTrigger("T_A", "CAMERA", Key("KEY_A", "BUTTON_DOWN")) +
         OneTrigger("T_A_ANY", "CAMERA", Key("KEY_A", "BUTTON_DOWN", "ANY")) +
         OneTrigger("T_A_LSHIFT", "CAMERA", Key("KEY_A", "BUTTON_DOWN", "L_SHIFT")) +
         OneTrigger("T_LSHIFT", "CAMERA", Key("KEY_L_SHIFT", "BUTTON_DOWN")) +
         OneTrigger("T_CAPS", "CAMERA", Key("KEY_CAPITAL", "BUTTON_DOWN")) +
         OneTrigger("T_CAPS_MOD", "CAMERA", Key("KEY_CAPITAL", "BUTTON_DOWN", "CAPS_LOCK")) +
         OneTrigger("T_CAPS_ANY", "CAMERA", Key("KEY_CAPITAL", "BUTTON_DOWN", "ANY")));
    // Held keys, then whether each trigger fires.
    struct Row
    {
        std::vector<u32> m_vKeys;
        bool m_bA, m_bAAny, m_bALShift, m_bLShift, m_bCaps, m_bCapsMod, m_bCapsAny;
    };
    const Row rows[] = {
        {{KEY_A}, true, true, false, false, false, false, false},
        {{KEY_L_SHIFT, KEY_A}, false, true, true, true, false, false, false},
        {{KEY_R_SHIFT, KEY_A}, false, true, false, false, false, false, false},
        {{KEY_L_SHIFT, KEY_R_SHIFT, KEY_A}, false, true, false, false, false, false, false},
        {{KEY_L_SHIFT}, false, false, false, true, false, false, false},
        {{KEY_CAPITAL}, false, false, false, false, false, true, true},
    };
    const char* const names[] = {"T_A", "T_A_ANY", "T_A_LSHIFT", "T_LSHIFT", "T_CAPS", "T_CAPS_MOD", "T_CAPS_ANY"};
    for (const Row& row : rows) {
        for (u32 key : row.m_vKeys)
            ASSERT_TRUE(ZrPlatformPushKey(key, true));
        Frame();
        const bool expected[] = {row.m_bA, row.m_bAAny, row.m_bALShift, row.m_bLShift, row.m_bCaps, row.m_bCapsMod, row.m_bCapsAny};
        for (u32 i = 0; i < 7; ++i) {
            EXPECT_EQ(Trigger(names[i])->GetBoolValue(), expected[i]) << names[i] << " with " << row.m_vKeys.size() << " keys";
            EXPECT_EQ(Trigger(names[i])->GetValue(), expected[i] ? 1.0f : -1.0f) << names[i];
        }
        EndStep();
        for (u32 key : row.m_vKeys)
            ASSERT_TRUE(ZrPlatformPushKey(key, false));
        Frame();
        EndStep();
    }
}

TEST_F(ZrInputTriggerTest, PressedAndReleasedLastOneStep)
{
    Load(OneTrigger("T_PRESS", "CAMERA", Key("KEY_A", "BUTTON_PRESSED")) +
         OneTrigger("T_RELEASE", "CAMERA", Key("KEY_A", "BUTTON_RELEASED")));
    ASSERT_TRUE(ZrPlatformPushKey(KEY_A, true));
    Frame();
    EXPECT_TRUE(Trigger("T_PRESS")->GetBoolValue());
    EndStep();
    EXPECT_FALSE(Trigger("T_PRESS")->GetBoolValue());
    ASSERT_TRUE(ZrPlatformPushKey(KEY_A, false));
    Frame();
    EXPECT_TRUE(Trigger("T_RELEASE")->GetBoolValue());
    EndStep();
    EXPECT_FALSE(Trigger("T_RELEASE")->GetBoolValue());
}

// A key tapped within one frame (its press and release arrive together, as a quick tap or a window driver's key
// does) fires the pressed trigger in that frame and the released one in the next.
TEST_F(ZrInputTriggerTest, AKeyTappedWithinOneFrameFiresPressedThenReleased)
{
    Load(OneTrigger("T_PRESS", "CAMERA", Key("KEY_A", "BUTTON_PRESSED")) +
         OneTrigger("T_RELEASE", "CAMERA", Key("KEY_A", "BUTTON_RELEASED")));
    ASSERT_TRUE(ZrPlatformPushKey(KEY_A, true));
    ASSERT_TRUE(ZrPlatformPushKey(KEY_A, false));
    const bool expected[][2] = {{true, false}, {false, true}, {false, false}};
    for (u32 frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_EQ(Trigger("T_PRESS")->GetBoolValue(), expected[frame][0]) << frame;
        EXPECT_EQ(Trigger("T_RELEASE")->GetBoolValue(), expected[frame][1]) << frame;
        EndStep();
    }
}

TEST_F(ZrInputTriggerTest, MouseButtonBindingsWantNoOtherButton)
{
    const auto mouse = [](const char* state, const char* modifiers) {
        return std::string("<binding type=\"MOUSE_BUTTON\" buttonCode=\"MOUSE_LEFT\" state=\"") + state + "\"" +
               (*modifiers ? std::string(" modifiers=\"") + modifiers + "\"" : std::string()) + "/>";
    };
    Load(OneTrigger("T_PRESS", "CAMERA", mouse("BUTTON_PRESSED", "")) +
         OneTrigger("T_PRESS_ANY", "CAMERA", mouse("BUTTON_PRESSED", "MOUSE_MOD_ANY")) +
         OneTrigger("T_RELEASE", "CAMERA", mouse("BUTTON_RELEASED", "")));
    ASSERT_TRUE(ZrPlatformPushMouseButton(1, true));
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
    Frame();
    EXPECT_FALSE(Trigger("T_PRESS")->GetBoolValue());
    EXPECT_TRUE(Trigger("T_PRESS_ANY")->GetBoolValue());
    EndStep();
    // Left released while right is still held: not a release of the lone button.
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
    Frame();
    EXPECT_FALSE(Trigger("T_RELEASE")->GetBoolValue());
    EndStep();
    ASSERT_TRUE(ZrPlatformPushMouseButton(1, false));
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
    Frame();
    EXPECT_TRUE(Trigger("T_PRESS")->GetBoolValue());
    EndStep();
    ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
    Frame();
    EXPECT_TRUE(Trigger("T_RELEASE")->GetBoolValue());
    EndStep();
}

// A click that comes in the same read as the pointer's move (a slow frame) waits one frame, so that the frame that
// sees the press has worked out what lies under the pointer's new place; a click without a move is not held.
TEST_F(ZrInputTriggerTest, AClickThatComesWithThePointersMoveWaitsOneFrame)
{
    const auto mouse = [](const char* state) {
        return std::string("<binding type=\"MOUSE_BUTTON\" buttonCode=\"MOUSE_LEFT\" state=\"") + state + "\"/>";
    };
    Load(OneTrigger("T_PRESS", "CAMERA", mouse("BUTTON_PRESSED")) +
         OneTrigger("T_RELEASE", "CAMERA", mouse("BUTTON_RELEASED")));
    const struct
    {
        bool m_bMove;
        bool m_aExpected[4][2]; // pressed, released, frame by frame
    } rows[] = {{true, {{false, false}, {true, false}, {false, true}, {false, false}}},
                {false, {{true, false}, {false, true}, {false, false}, {false, false}}}};
    for (const auto& row : rows) {
        if (row.m_bMove) {
            ASSERT_TRUE(ZrPlatformPushMouseMotion(12, -7));
        }
        ASSERT_TRUE(ZrPlatformPushMouseButton(0, true));
        ASSERT_TRUE(ZrPlatformPushMouseButton(0, false));
        for (u32 frame = 0; frame < 4; ++frame) {
            // The pointer goes on moving: a held click is not held again.
            if (frame == 1) {
                ASSERT_TRUE(ZrPlatformPushMouseMotion(3, 3));
            }
            Frame();
            EXPECT_EQ(Trigger("T_PRESS")->GetBoolValue(), row.m_aExpected[frame][0]) << row.m_bMove << frame;
            EXPECT_EQ(Trigger("T_RELEASE")->GetBoolValue(), row.m_aExpected[frame][1]) << row.m_bMove << frame;
            EndStep();
        }
    }
}

// A click on a slow frame after which the pointer moves off (the button is left about a frame after the click): the
// press and the release each reach their binding once, in order, and each frame that takes one answers the click's
// place for the cursor, so what lies under it is the clicked button; then the cursor follows the pointer again.
TEST_F(ZrInputTriggerTest, AClickFollowedByThePointersMoveOffIsTakenWhereItHappened)
{
    const auto mouse = [](const char* state) {
        return std::string("<binding type=\"MOUSE_BUTTON\" buttonCode=\"MOUSE_LEFT\" state=\"") + state + "\"/>";
    };
    Load(OneTrigger("T_PRESS", "CAMERA", mouse("BUTTON_PRESSED")) +
         OneTrigger("T_RELEASE", "CAMERA", mouse("BUTTON_RELEASED")));
    i32 x = 0, y = 0;
    bool foreground = false;
    ZrPlatformGetCursor(m_kWindow->GetHandle(), &x, &y, &foreground);
    const i32 pointerX = x, pointerY = y, clickX = x + 100, clickY = y + 50;
    // What each read holds: the press (D), the release (U), a move of the pointer (M), in the order given.
    const struct
    {
        const char* m_pName;
        const char* m_apReads[4];
        bool m_aExpected[4][3]; // pressed, released, the cursor at the click's place, frame by frame
    } rows[] = {
        {"the click in one read, the move off in the next",
         {"DU", "M", "M", ""},
         {{true, false, true}, {false, true, true}, {false, false, false}, {false, false, false}}},
        {"the press in one read, the release with the move off in the next",
         {"D", "UM", "M", ""},
         {{true, false, true}, {false, false, true}, {false, true, true}, {false, false, false}}},
        {"the click and the move off after it in one read",
         {"DUM", "M", "", ""},
         {{false, false, true}, {true, false, true}, {false, true, true}, {false, false, false}}},
    };
    for (const auto& row : rows) {
        for (u32 frame = 0; frame < 4; ++frame) {
            for (const char* c = row.m_apReads[frame]; *c; ++c) {
                if (*c == 'M')
                    ASSERT_TRUE(ZrPlatformPushMouseMotion(40, 0));
                else
                    ASSERT_TRUE(ZrPlatformPushMouseButtonAt(0, *c == 'D', clickX, clickY));
            }
            Frame();
            EXPECT_EQ(Trigger("T_PRESS")->GetBoolValue(), row.m_aExpected[frame][0]) << row.m_pName << ", " << frame;
            EXPECT_EQ(Trigger("T_RELEASE")->GetBoolValue(), row.m_aExpected[frame][1]) << row.m_pName << ", " << frame;
            ZrPlatformGetCursor(m_kWindow->GetHandle(), &x, &y, &foreground);
            const bool atClick = row.m_aExpected[frame][2];
            EXPECT_EQ(x, atClick ? clickX : pointerX) << row.m_pName << ", " << frame;
            EXPECT_EQ(y, atClick ? clickY : pointerY) << row.m_pName << ", " << frame;
            EndStep();
        }
        EXPECT_FALSE(m_pInput->GetMouse()->IsButtonDown(0)) << row.m_pName;
    }
}

TEST_F(ZrInputTriggerTest, TheLargestMagnitudeWinsAndTheFirstOnATie)
{
    // Key A held (+1) against a mouse axis at 0.5: the key; the wheel at 0.4 against S released (-1): -1.
    Load(OneTrigger("T_KEY_AXIS", "CAMERA",
                    "<binding type=\"MOUSE_AXIS\" axis=\"MOUSE_AXIS_X\"/>" + Key("KEY_A", "BUTTON_DOWN")) +
         OneTrigger("T_TIE", "CAMERA", Key("KEY_S", "BUTTON_DOWN") + Key("KEY_A", "BUTTON_DOWN")));
    ASSERT_TRUE(ZrPlatformPushMouseMotion(256, 0)); // half of the +512 range: 0.5
    Frame();
    EXPECT_FLOAT_EQ(Trigger("T_KEY_AXIS")->GetBinding(0)->GetValue(), 0.5f);
    EXPECT_EQ(Trigger("T_KEY_AXIS")->GetValue(), -1.0f);
    EndStep();
    ASSERT_TRUE(ZrPlatformPushMouseMotion(256, 0));
    ASSERT_TRUE(ZrPlatformPushKey(KEY_A, true));
    Frame();
    EXPECT_EQ(Trigger("T_KEY_AXIS")->GetValue(), 1.0f);
    // S released (-1) first, A held (+1) second: the later one is not strictly larger.
    EXPECT_EQ(Trigger("T_TIE")->GetValue(), -1.0f);
    EXPECT_TRUE(Trigger("T_TIE")->GetBoolValue());
    EndStep();
}

TEST_F(ZrInputTriggerTest, AMaskedChannelSilencesItsTriggersAtOnce)
{
    Load(OneTrigger("T_MASKED", "CAMERA", Key("KEY_A", "BUTTON_DOWN")));
    ASSERT_TRUE(ZrPlatformPushKey(KEY_A, true));
    Frame();
    ZrInputChannel* camera = g_kInputChannelCamera.Get();
    ASSERT_NE(camera, nullptr);
    camera->SetEnabled(false);
    EXPECT_EQ(Trigger("T_MASKED")->GetValue(), 0.0f);
    EXPECT_FALSE(Trigger("T_MASKED")->GetBoolValue());
    camera->SetEnabled(true);
    EXPECT_EQ(Trigger("T_MASKED")->GetValue(), 1.0f);
    EXPECT_TRUE(Trigger("T_MASKED")->GetBoolValue());
    EndStep();
}

TEST_F(ZrInputTriggerTest, AxesAsBooleansWarnAndBadCodesReadInactive)
{
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrInputBinding axis(ZrInputBinding::KIND_MOUSE_AXIS, ZrInputBinding::BUTTON_DOWN, 0, 0);
    EXPECT_FALSE(axis.GetBoolValue());
    EXPECT_EQ(Warnings("Cannot retrieve an axis of an input device as a boolean value\n", since), 1u);
    Frame();
    // Codes a script could set: every table they index is bounded.
    const ZrInputBinding bad[] = {
        {ZrInputBinding::KIND_KEYBOARD_BUTTON, ZrInputBinding::BUTTON_DOWN, 0, 100000},
        {ZrInputBinding::KIND_MOUSE_BUTTON, ZrInputBinding::BUTTON_DOWN, 0, 999},
        {ZrInputBinding::KIND_MOUSE_BUTTON, ZrInputBinding::BUTTON_DOUBLE_CLICK, 0, 999},
        {ZrInputBinding::KIND_GAME_PAD_BUTTON, ZrInputBinding::BUTTON_DOWN, 0, 999},
        {ZrInputBinding::KIND_KEYBOARD_AXIS, ZrInputBinding::BUTTON_DOWN, 0, 9999, 99999},
        {ZrInputBinding::KIND_MOUSE_AXIS, ZrInputBinding::BUTTON_DOWN, 0, 77},
        {ZrInputBinding::KIND_GAME_PAD_ANALOG_AXIS, ZrInputBinding::BUTTON_DOWN, 0, 0xFFFFFFFF},
        {ZrInputBinding::KIND_GAME_PAD_BUTTON_AXIS, ZrInputBinding::BUTTON_DOWN, 0, 500, 600},
        {ZrInputBinding::KIND_NONE, ZrInputBinding::BUTTON_DOWN, 0, 0},
    };
    for (const ZrInputBinding& binding : bad) {
        EXPECT_LE(binding.GetValue(), 0.0f) << binding.m_uPacked;
        if (binding.GetKind() <= ZrInputBinding::KIND_GAME_PAD_BUTTON || binding.GetKind() == ZrInputBinding::KIND_NONE) {
            EXPECT_FALSE(binding.GetBoolValue()) << binding.m_uPacked;
        }
    }
    EndStep();
}
