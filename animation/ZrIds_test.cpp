// ZrIds tests: the four documents read into records (flags, booleans, frequencies, start times, ball directions,
// replaced action states), the messages and outcomes of failed loads, the frequency factors with their neutral mend,
// and the look-ups; a script reaches the database by its registered names.
#include "animation/ZrIds.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrSystem.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlReader.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using L = ZrLabel8;

// Read from the last listed to the first: the first listed file's definitions win.
const char* const kList = "<config><open path=\"Scripts\\Animations\\First.xml\"/>"
                          "<open path=\"Scripts\\Animations\\Second.xml\"/></config>";
const char* const kFirst =
    "<config><animation name=\"WALK\"><target name=\"People\" type=\"kick_ball_head\"><gender name=\"male\">"
    "<character_state name=\"standing\" action_state=\"walking\" is_head_rotation_available=\"YES\">"
    "<sequence is_looped=\"yes\"><path name=\"generic\" path=\"Anim\\W.kf\" frequency=\"1.2\" "
    "sequence_start_time=\"hit\"/><path name=\"ball\" path=\"Anim\\WB.kf\" frequency=\"1.1\" "
    "sequence_start_time=\"0.5\" sequence_priority=\"-3\"/><tag name=\"sound_step\" index=\"4\"/></sequence>"
    "<pre-condition><condition name=\"free\" node_name=\"Seat\"/></pre-condition></character_state>"
    "<character_state name=\"sit\"><sequence special=\"repeat_sequence\"><path name=\"generic\" path=\"Anim\\S.kf\"/>"
    "</sequence></character_state></gender></target><target name=\"Players\" type=\"random_sequence\">"
    "<gender name=\"male\"><character_state name=\"standing\"><sequence><path name=\"generic\" path=\"Anim\\P.kf\"/>"
    "</sequence></character_state></gender></target></animation></config>";
// Listed later: read first, so the first file's WALK replaces this one.
const char* const kSecond =
    "<config><animation name=\"WALK\"><target name=\"People\"><gender name=\"male\"><character_state "
    "name=\"standing\"><sequence><path name=\"generic\" path=\"Anim\\Old.kf\"/></sequence></character_state></gender>"
    "</target></animation><animation name=\"RUN\"><target name=\"People\"><gender name=\"male\"><character_state "
    "name=\"standing\"><sequence><path name=\"generic\" path=\"Anim\\R.kf\" frequency=\"2\"/></sequence>"
    "</character_state></gender></target></animation></config>";
const char* const kStates =
    "<config><action_state name=\"walking\"><values animation_name=\"WALK\" animation_type=\"loc\" speed_value=\"1\" "
    "frequency_used=\"WALK\"/><values animation_name=\"WALK\" animation_type=\"loc\" speed_value=\"1.4\" "
    "speed_value_with_ball=\"1.3\" frequency_used=\"WALK\"/></action_state></config>";
const char* const kObjects =
    "<config><object name=\"ball\"><info path=\"Object\\Ball.esf\" from_xml=\"NO\" animated=\"YES\"/></object></config>";
const char* const kBall =
    "<config><type type=\"kick_ball\"><speed speed=\"standing\"><animation name=\"BALL_KICK\" time_to_touch_ball=\"0.5\" "
    "ball_pin_x=\"0\" ball_pin_y=\"-0.4\" ball_pin_z_max=\"0.3\" ball_pin_z_min=\"0.1\" group=\"shot\" "
    "ball_input_x=\"0\"/><animation name=\"PASS\" time_to_touch_ball=\"0.4\" ball_pin_x=\"0\" ball_pin_y=\"-0.4\" "
    "ball_pin_z_max=\"0.2\" ball_pin_z_min=\"0.1\" group=\"pass\" ball_output_x=\"3\" ball_output_y=\"4\"/></speed>"
    "</type><type type=\"save_ball\" just_hands_animations=\"YES\"><speed speed=\"standing\"><animation name=\"CATCH\" "
    "time_to_touch_ball=\"0.3\" ball_pin_x=\"0\" ball_pin_y=\"-0.3\" ball_pin_z_max=\"2.1\" ball_pin_z_min=\"1.9\" "
    "group=\"catch\"/></speed></type></config>";

class ZrIdsTest : public testing::Test
{
protected:
    ZrIdsTest()
    {
        ZrLogger::Create();
        m_bOwnManager = ZrXmlDocManager::GetInstance() == nullptr;
        if (m_bOwnManager)
            ZrXmlDocManager::Create();
        ZrXmlDocManager::GetInstance()->SetReload(true);
        Set(u"AnimationsInfo.xml", kList);
        Set(u"First.xml", kFirst);
        Set(u"Second.xml", kSecond);
        Set(u"ActionStateInfo.xml", kStates);
        Set(u"ObjectsInfo.xml", kObjects);
        Set(u"BallInteractionAnimationsData.xml", kBall);
    }
    ~ZrIdsTest() override
    {
        ZrXmlDocManager::GetInstance()->SetReload(false);
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (m_bOwnManager)
            ZrXmlDocManager::Destroy();
    }
    void Set(const std::u16string& name, const std::string& text) { m_kFiles.Set(name, text); }
    // Errors logged by the load.
    std::string Load()
    {
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kIds.Create();
        return ZrTestLogTextAfter(ZrLogger::ERROR, before);
    }

    bool m_bOwnManager = false;
    ZrMemoryXmlFiles m_kFiles;
    ZrIds m_kIds;
};
} // namespace

TEST_F(ZrIdsTest, TheDocumentsBecomeRecordsAndAnEarlierListedFileWins)
{
    const std::string errors = Load();
    EXPECT_EQ(ZrTestCountIn(errors, "Animation has wrong bool value!\n"), 1u) << errors;
    EXPECT_TRUE(m_kIds.AreAnimationsLoaded());
    const ZrIds::AnimationRecord* walk = m_kIds.FindRecord(L("WALK"), L("People"), L("male"), L("standing"));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->m_uFlags, 0x400u | 0x2000u);
    EXPECT_TRUE(ZrIds::HasFlag(walk, 0x2000));
    EXPECT_FALSE(ZrIds::HasFlag(nullptr, 0xFFFFFFFF));
    EXPECT_EQ(walk->m_kActionState, L("walking"));
    EXPECT_TRUE(walk->m_bHeadRotationAvailable);
    ASSERT_EQ(walk->m_kSteps.size(), 1u);
    const ZrIds::AnimationStep& step = walk->m_kSteps[0];
    EXPECT_FALSE(step.m_bLooped) << "\"yes\" is not a boolean";
    EXPECT_FALSE(walk->m_bLoops);
    const auto generic = step.FindEntries(L("generic"));
    ASSERT_EQ(generic.size(), 1u);
    EXPECT_FLOAT_EQ(generic[0]->m_fFrequency, 1.2f);
    EXPECT_STREQ(generic[0]->m_strStartTime.CStr(), "hit");
    EXPECT_EQ(generic[0]->m_fStartTime, 0.0f);
    EXPECT_EQ(generic[0]->m_kBlendType, L("blend"));
    const auto ball = step.FindEntries(L("ball"));
    ASSERT_EQ(ball.size(), 1u);
    EXPECT_FLOAT_EQ(ball[0]->m_fStartTime, 0.5f);
    EXPECT_TRUE(ball[0]->m_strStartTime.IsEmpty());
    EXPECT_EQ(ball[0]->m_iPriority, 0) << "a signed number keeps the default";
    ASSERT_EQ(step.m_kTags.size(), 1u);
    EXPECT_EQ(step.m_kTags[0].second.m_iIndex, 4);
    ASSERT_EQ(walk->m_kPreConditions.size(), 1u);
    EXPECT_STREQ(walk->m_kPreConditions[0].m_strNodeName.CStr(), "Seat");
    EXPECT_TRUE(m_kIds.FindRecord(L("WALK"), L("People"), L("male"), L("sit"))->m_bLoops) << "repeat_sequence loops";
    EXPECT_EQ(m_kIds.FindRecord(L("WALK"), L("Players"), L("male"), L("standing"))->m_uFlags, 0x20u | 0x100000u);
    // RUN comes from the later file only; a frequency is divided by the base frequency (1 here).
    const ZrIds::AnimationRecord* run = m_kIds.FindRecord(L("RUN"), L("People"), L("male"), L("standing"));
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->m_kSteps[0].FindEntries(L("generic"))[0]->m_fFrequency, 2.0f);
    EXPECT_EQ(m_kIds.FindAnimation(L("FLY")), nullptr);

    // The second values of an action state count.
    const ZrIds::ActionStateInfo* walking = m_kIds.FindActionState(L("walking"));
    ASSERT_NE(walking, nullptr);
    EXPECT_FLOAT_EQ(walking->m_fSpeedValue, 1.4f);
    EXPECT_FLOAT_EQ(walking->m_fSpeedValueWithBall, 1.3f);
    ASSERT_NE(m_kIds.FindObject(L("ball")), nullptr);
    EXPECT_TRUE(m_kIds.FindObject(L("ball"))->m_bAnimated);

    // Ball directions: one coordinate alone keeps (1, 0); a whole one is normalised.
    const auto* kicks = m_kIds.FindBallInteractionAnimations(L("kick_ball"), L(""));
    ASSERT_NE(kicks, nullptr) << "the empty speed finds standing";
    ASSERT_EQ(kicks->size(), 2u);
    EXPECT_EQ((*kicks)[0].m_kBallInput.m_fX, 1.0f);
    EXPECT_EQ((*kicks)[0].m_kBallInput.m_fY, 0.0f);
    EXPECT_FLOAT_EQ((*kicks)[1].m_kBallOutput.m_fX, 0.6f);
    EXPECT_FLOAT_EQ((*kicks)[1].m_kBallOutput.m_fY, 0.8f);
    EXPECT_FLOAT_EQ((*kicks)[0].m_fTimeToHitBall, -1.0f);
    EXPECT_EQ((*kicks)[0].m_kSideOrFoot, L("none")) << "no side or foot is \"none\"";
    EXPECT_EQ(m_kIds.FindBallInteractionAnimations(L("header"), L("standing")), nullptr);
    EXPECT_FLOAT_EQ(m_kIds.GetMaxBallPinZ(), 2.1f);
    EXPECT_FLOAT_EQ(m_kIds.GetMaxBallPinZWithoutHands(), 0.3f);

    // Frequency factors: WALK gives 1.2 and 1.1, RUN without a ball entry 2.0 and 1.0, an unknown label {1, 1}.
    EXPECT_EQ(m_kIds.GetFrequencyFactorCount(), 14u);
    EXPECT_FLOAT_EQ(m_kIds.GetFrequencyFactor(L("walking"), false), 1.2f);
    EXPECT_FLOAT_EQ(m_kIds.GetFrequencyFactor(L("walking"), true), 1.1f);
    EXPECT_FLOAT_EQ(m_kIds.GetFrequencyFactor(L("running"), false), 2.0f);
    EXPECT_FLOAT_EQ(m_kIds.GetFrequencyFactor(L("running"), true), 1.0f);
    EXPECT_EQ(m_kIds.GetFrequencyFactor(L("floating"), false), 1.0f);
    EXPECT_EQ(m_kIds.GetFrequencyFactor(L("floating"), true), 1.0f);
    EXPECT_EQ(m_kIds.GetFrequencyFactorCount(), 15u);

    // Loading twice gives the same tables.
    const u32 states = m_kIds.GetActionStateCount();
    Load();
    EXPECT_EQ(m_kIds.GetActionStateCount(), states);
    EXPECT_EQ(m_kIds.GetBallInteractionGroups().size(), 2u);
    EXPECT_FLOAT_EQ(m_kIds.GetMaxBallPinZ(), 2.1f);
    EXPECT_FLOAT_EQ(m_kIds.FindRecord(L("WALK"), L("People"), L("male"), L("standing"))
                        ->m_kSteps[0]
                        .FindEntries(L("generic"))[0]
                        ->m_fFrequency,
                    1.2f);
}

TEST_F(ZrIdsTest, FailedDocumentsLogTheirReasonAndStopWhereTheyShould)
{
    // A root of another name loads nothing.
    Set(u"AnimationsInfo.xml", "<animations><open path=\"Scripts\\Animations\\First.xml\"/></animations>");
    std::string errors = Load();
    EXPECT_EQ(ZrTestCountIn(errors, "Unexpected tag animations looking for <config />\n"), 1u) << errors;
    EXPECT_EQ(ZrTestCountIn(errors, "ZrIds::Create(), xml file not found!\n"), 1u);
    EXPECT_EQ(m_kIds.FindAnimation(L("WALK")), nullptr);
    EXPECT_EQ(m_kIds.GetActionStateCount(), 0u) << "the load stopped";
    EXPECT_FALSE(m_kIds.AreAnimationsLoaded());

    // A failing file stops the list: the file listed before it (read after it) is not read.
    Set(u"AnimationsInfo.xml", kList);
    Set(u"Second.xml", "<config><animation><target name=\"People\"/></animation></config>");
    errors = Load();
    EXPECT_EQ(ZrTestCountIn(errors, "Animation has no name!\n"), 1u) << errors;
    EXPECT_EQ(ZrTestCountIn(errors, "Unable to open file Scripts\\Animations\\Second.xml\n"), 1u) << errors;
    EXPECT_EQ(m_kIds.FindAnimation(L("WALK")), nullptr);

    // Without the action states the rest loads, but the database is not loaded.
    Set(u"Second.xml", kSecond);
    m_kFiles.Remove(u"ActionStateInfo.xml");
    errors = Load();
    EXPECT_EQ(ZrTestCountIn(errors, "Error parsing Scripts\\Animations\\ActionStateInfo.xml."), 1u) << errors;
    EXPECT_NE(m_kIds.FindObject(L("ball")), nullptr);
    EXPECT_EQ(m_kIds.GetBallInteractionGroups().size(), 2u);
    EXPECT_FALSE(m_kIds.AreAnimationsLoaded());

    // Without the objects the ball groups stay as they were.
    Set(u"ActionStateInfo.xml", kStates);
    m_kFiles.Remove(u"ObjectsInfo.xml");
    Set(u"BallInteractionAnimationsData.xml", "<config/>");
    Load();
    EXPECT_EQ(m_kIds.GetBallInteractionGroups().size(), 2u);
    EXPECT_FALSE(m_kIds.AreAnimationsLoaded());

    // Required attributes: each missing one names itself.
    const struct
    {
        const char16_t* m_pFile;
        const char* m_pcText;
        const char* m_pcMessage;
    } cases[] = {
        {u"ActionStateInfo.xml", "<config><action_state name=\"a\"><other/></action_state></config>",
         "invalid chindren tag for ActionState!\n"},
        {u"ActionStateInfo.xml",
         "<config><action_state name=\"a\"><values animation_name=\"A\" animation_type=\"t\"/></action_state></config>",
         "ActionState has wrong attribute speed_value!\n"},
        {u"ObjectsInfo.xml", "<config><object name=\"o\"><info path=\"p\" from_xml=\"NO\"/></object></config>",
         "Object has wrong attribute animated!\n"},
        {u"BallInteractionAnimationsData.xml",
         "<config><type type=\"t\"><speed speed=\"s\"><animation name=\"A\" time_to_touch_ball=\"1\" ball_pin_x=\"0\" "
         "ball_pin_y=\"0\" ball_pin_z_max=\"0\" ball_pin_z_min=\"0\"/></speed></type></config>",
         "group tag not found!\n"},
        {u"First.xml",
         "<config><animation name=\"A\"><target name=\"People\"><gender name=\"male\"><character_state "
         "name=\"standing\"><sequence><path name=\"generic\"/></sequence></character_state></gender></target>"
         "</animation></config>",
         "Animation has no path!\n"},
    };
    for (const auto& c : cases) {
        Set(u"ObjectsInfo.xml", kObjects);
        Set(u"BallInteractionAnimationsData.xml", kBall);
        Set(u"ActionStateInfo.xml", kStates);
        Set(u"First.xml", kFirst);
        Set(c.m_pFile, c.m_pcText);
        errors = Load();
        EXPECT_EQ(ZrTestCountIn(errors, c.m_pcMessage), 1u) << c.m_pcText << "\n" << errors;
    }
    EXPECT_EQ(ZrTestCountIn(errors, "Animation failed to load a sequence!\n"), 1u) << errors;
    EXPECT_EQ(ZrTestCountIn(errors, "Animation failed to load a target type!\n"), 1u) << errors;
}

TEST_F(ZrIdsTest, TheAiComponentNamesAndTheFixedFiles)
{
    ZrString8 name;
    EXPECT_TRUE(ZrIds::GetAiComponentClassName(L("ZrPlayerAiComponent"), name));
    EXPECT_STREQ(name.CStr(), "ZrPlayerAiComponent");
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrIds::GetAiComponentClassName(L("Player"), name));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "Class type not specified.\n"), 1u);
    EXPECT_EQ(ZrIds::ParseFlags(ZrString16(u"")), 0u);
    EXPECT_EQ(ZrIds::ParseFlags(ZrString16(u"control_ball_chest")), 0x8000u | 0x20000u);
    EXPECT_EQ(ZrIds::ParseFlags(ZrString16(u"save_ball_cross")), 0x40000u | 0x80000u);
    EXPECT_TRUE(m_kIds.m_kDragLoop == ZrPath(u"Anim\\Common\\DragNDrop\\DRAG_0_N_0_0_0.kf"));
    EXPECT_FALSE(m_kIds.AreAnimationsLoaded());
    // Reflected, for the scripts (its methods are registered when the game module builds its classes).
    EXPECT_EQ(m_kIds.GetRtti(), ZrIds::GetStaticRtti());
}

TEST_F(ZrIdsTest, AScriptLoadsTheAnimationsThroughTheRegisteredNames)
{
    if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
        ZrStartOptions options;
        options.m_pRootModule = ZrCoreLibraryModule::Get();
        ZrSystem::Start(options);
    }
    ZrRttiManager::InitModule(RTTI_MODULE_GAME);
    ASSERT_NE(ZrIds::CreateInstance(), nullptr);
    const std::string script = "function loaded()\n"
                               "  local ids = ZrIds!Instance()\n"
                               "  return ids ~= nil and ids:AreAnimationsLoaded()\n"
                               "end\n"
                               "function load()\n"
                               "  ZrIds!Instance():LoadAnimations()\n"
                               "  return loaded()\n"
                               "end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("ids"));
    ASSERT_TRUE(object->LoadFromMemory(script.c_str(), u32(script.size()), "ids.lua"));
    const auto call = [&object](const char* function) {
        ZrRttiArg result;
        if (!object->CallFunction(function, nullptr, 0, ZrRttiType<bool>::Get(), &result))
            return std::string("no call");
        if (result.GetType() != ZrRttiType<bool>::Get())
            return std::string("no bool");
        return std::string(*static_cast<bool*>(ZrRttiArg::GetData(&result)) ? "true" : "false");
    };
    EXPECT_EQ(call("loaded"), "false");
    EXPECT_EQ(call("load"), "true");
    EXPECT_TRUE(ZrIds::Instance()->AreAnimationsLoaded());
    object.Release();
    if (ZrScriptManager::Get())
        ZrScriptManager::Get()->ProcessDeferredDestroys();
    ZrIds::DestroyInstance();
}
