// ZrPersonAnimationTestData: a small person-animation database (People, male) and its sequences in memory, for the
// tests of the person animation and of the entities that play through it: looped stance, ready, walk and run;
// one-shot turns, a kick with "touchball", forced, not stoppable, multi-step, exit-able, random, complete, repeated,
// tag-related, Mexican wave, stomping with sound keys (once carrying an animated object), an up-body claim, a jump,
// a turn with tag actions and post-conditions that switch to the jump, one that sits down after it, one whose file
// is missing,
// a look with head and face (and a walk and a run that look about), the head and face layers, a seated stance, a women-only record, and the four drag and
// drop files. Asked, the walk plays "WALK_ROOT", with root motion: 1.4 m along +x on "Bip01" over its
// one-second cycle.
#pragma once

#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEsfManager.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "scene/ZrEsf.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ZrPersonAnimationTestRecords
{
// One looped or one-shot step of one generic file.
inline std::string Record(const char* name, const char* type, const std::string& steps, const char* extra = "",
                   const char* state = "standing", const char* gender = "male")
{
    return std::string("<animation name=\"") + name + "\"><target name=\"People\" type=\"" + type +
           "\"><gender name=\"" + gender + "\"><character_state name=\"" + state + "\" " + extra + ">" + steps +
           "</character_state></gender></target></animation>";
}
inline std::string Step(const char* file, bool looped, const char* more = "", const char* paths = "")
{
    return std::string("<sequence is_looped=\"") + (looped ? "YES" : "NO") + "\" " + more +
           "><path name=\"generic\" path=\"Anim\\" + file + ".kf\"/>" + paths + "</sequence>";
}

// A looped layer of one entry per label, at priority 10 and weight 0.
inline std::string Layer(std::initializer_list<const char*> labels)
{
    std::string out = "<sequence is_looped=\"YES\">";
    for (const char* label : labels)
        out += std::string("<path name=\"") + label + "\" path=\"Anim\\LAYER_" + label +
               ".kf\" sequence_priority=\"10\" sequence_weight=\"0\"/>";
    return out + "</sequence>";
}

inline std::string Animations(bool walkRootMotion = false)
{
    // The stance has a seated form.
    const std::string stance =
        "<animation name=\"STANCE\"><target name=\"People\" type=\"stance\"><gender name=\"male\">"
        "<character_state name=\"standing\" action_state=\"standing\">" + Step("STANCE", true) +
        "</character_state><character_state name=\"sit\" action_state=\"sit\">" + Step("SIT", true) +
        "</character_state></gender></target></animation>";
    return "<config>" + stance +
           Record("READY", "stance", Step("READY", true)) +
           Record("WALK", "", Step(walkRootMotion ? "WALK_ROOT" : "WALK", true, "skill=\"Walk\"")) +
           Record("RUN", "", Step("RUN", true)) +
           Record("TURN90LEFT", "turn", Step("TURN", false)) +
           Record("TURN180FORWARDTOBACKWARD_RIGHT", "turn", Step("TURN", false)) +
           Record("TURN180BACKWARDTOFORWARD_LEFT", "turn", Step("TURN", false)) +
           Record("KICK", "kick_ball kick_ball_foot", Step("KICK", false, "", "<tag name=\"nokey\"/>")) +
           Record("FORCED", "forced", Step("TURN", false)) +
           Record("STUCK", "state_not_stoppable", Step("KICK", false)) +
           Record("MULTI", "", Step("TURN", false) + Step("TURN", false) + Step("TURN", false)) +
           Record("EXITABLE", "",
                  Step("TURN", false) + Step("TURN", false) +
                      "<pre-condition><condition name=\"no_exit_if\" type=\"RUN\"/></pre-condition>") +
           Record("DICE", "random_sequence", Step("TURN", false) + Step("KICK", false) + Step("WAVE", false)) +
           Record("COMPLETE", "", Step("RUN", true, "special=\"complete_sequence\"")) +
           Record("REPEAT", "", Step("TURN", false, "special=\"repeat_sequence\"") + Step("KICK", false)) +
           Record("RELATED", "",
                  "<sequence is_looped=\"NO\"><path name=\"generic\" path=\"Anim\\TURN.kf\" "
                  "info=\"previous_tag_related\" sequence_tag_related_tag=\"far\"/><path name=\"generic\" "
                  "path=\"Anim\\WAVE.kf\" info=\"previous_tag_related\" sequence_tag_related_tag=\"near\"/>"
                  "</sequence>") +
           Record("MEXICANWAVE", "", Step("WAVE", false) + Step("WAVE", false) + Step("WAVE", false)) +
           Record("STOMP", "", Step("STOMP", false)) +
           Record("CARRY", "", Step("STOMP", false, "", "<path name=\"animated_object\" path=\"Anim\\WAVE.kf\"/>")) +
           Record("CLAIM", "up_body", Step("WAVE", false)) + Record("JUMP", "", Step("TURN", false)) +
           Record("SWITCHER", "",
                  Step("TURN", false, "", "<tag name=\"start\" info=\"save_transform\"/>"
                                          "<tag name=\"start\" info=\"create\" object=\"ball\" "
                                          "character_dummy=\"right_hand_dummy\" special=\"hold_object\"/>") +
                      "<post-condition><condition name=\"set_action_state\" type=\"walking\"/>"
                      "<condition name=\"switch_to_animation\" type=\"JUMP\" info=\"keep_special_state\"/>"
                      "</post-condition>") +
           Record("BROKEN", "", Step("NOSUCHFILE", false)) +
           Record("SITDOWN", "",
                  Step("TURN", false) + "<post-condition><condition name=\"set_action_state\" type=\"sit_bench\"/>"
                                        "</post-condition>") +
           Record("LOOK", "stance", Step("STANCE", true),
                  "is_head_rotation_available=\"YES\" is_facial_expression_available=\"YES\"") +
           Record("LOOKWALK", "", Step("WALK", true, "skill=\"Walk\""), "is_head_rotation_available=\"YES\"") +
           Record("LOOKRUN", "", Step("RUN", true), "is_head_rotation_available=\"YES\"") +
           Record("HEADROTATION", "", Layer({"up", "down", "left", "right"})) +
           Record("FACEEXPRESSION", "", Layer({"generic", "neutral", "happy"})) + Record("WOMANONLY", "", Step("TURN", false), "", "standing", "female") + "</config>";
}

inline const char* const kPersonStates =
    "<config><action_state name=\"standing\"><values animation_name=\"STANCE\" animation_type=\"loc\" "
    "speed_value=\"0\" frequency_used=\"none\"/></action_state><action_state name=\"walking\"><values animation_name=\"WALK\" "
    "animation_type=\"loc\" speed_value=\"1.4\" speed_value_with_ball=\"1.3\" frequency_used=\"Walk\"/>"
    "</action_state><action_state name=\"sit_bench\"><values animation_name=\"STANCE\" animation_type=\"sit\" "
    "speed_value=\"0\" frequency_used=\"none\"/></action_state></config>";
inline const char* const kPersonObjects =
    "<config><object name=\"ball\"><info path=\"Object\\Ball.esf\" from_xml=\"NO\" animated=\"YES\"/></object></config>";
inline const char* const kPersonBall =
    "<config><type type=\"kick_ball\"><speed speed=\"standing\"><animation name=\"KICK\" time_to_touch_ball=\"0.4\" "
    "ball_pin_x=\"0\" ball_pin_y=\"-0.4\" ball_pin_z_max=\"0.3\" ball_pin_z_min=\"0.1\" group=\"shot\"/></speed>"
    "</type></config>";

} // namespace ZrPersonAnimationTestRecords

class ZrPersonAnimationTestData
{
public:
    // An owner query describing every owner as the database's man: an agent and a person of "Men" in "People".
    static bool DescribeMan(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
    {
        out.m_bAgent = true;
        out.m_bPerson = true;
        out.m_kGender = ZrLabel8("Men");
        out.m_kGroups = {ZrLabel8("People")};
        return true;
    }

    explicit ZrPersonAnimationTestData(bool walkRootMotion = false)
    {
        namespace R = ZrPersonAnimationTestRecords;
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrLogger::Create();
        m_bOwnSequences = !ZrSequenceManager::Instance();
        if (m_bOwnSequences)
            ZrSequenceManager::Create();
        m_bOwnDocs = ZrXmlDocManager::GetInstance() == nullptr;
        if (m_bOwnDocs)
            ZrXmlDocManager::Create();
        ZrXmlDocManager::GetInstance()->SetReload(true);
        m_kFiles.Set(u"AnimationsInfo.xml", "<config><open path=\"Scripts\\Animations\\People.xml\"/></config>");
        m_kFiles.Set(u"People.xml", R::Animations(walkRootMotion));
        m_kFiles.Set(u"ActionStateInfo.xml", R::kPersonStates);
        m_kFiles.Set(u"ObjectsInfo.xml", R::kPersonObjects);
        m_kFiles.Set(u"BallInteractionAnimationsData.xml", R::kPersonBall);
        ZrIds::DestroyInstance();
        ZrIds::CreateInstance()->Create();
        Sequence("STANCE", 1.0f, true);
        Sequence("READY", 1.0f, true);
        Sequence("WALK", 1.0f, true);
        // A file of its own: the scene-file cache outlives the data of one test.
        if (walkRootMotion)
            Sequence("WALK", 1.0f, true, {}, 1.4f, "WALK_ROOT");
        Sequence("RUN", 0.8f, true, {{0.4f, "far"}});
        Sequence("SIT", 2.0f, true);
        Sequence("TURN", 1.0f, false, {{0.3f, "far"}});
        Sequence("KICK", 1.2f, false, {{0.4f, "touchball"}, {0.4f, "far"}, {0.5f, "near"}});
        Sequence("WAVE", 2.0f, false);
        for (const char* label : {"up", "down", "left", "right", "generic", "neutral", "happy"})
            Sequence((std::string("LAYER_") + label).c_str(), 1.0f, true);
        Sequence("STOMP", 1.0f, false, {{0.2f, "sound_step"}, {0.6f, "sound_step_end"}});
        Sequence("Common\\DragNDrop\\DRAG_S_N_0_0_0", 0.5f, false);
        Sequence("Common\\DragNDrop\\DRAG_0_N_0_0_0", 1.0f, true);
        Sequence("Common\\DragNDrop\\DROP_0_N_0_0_0", 0.6f, false);
        Sequence("Common\\DragNDrop\\DROP_E_N_0_0_0", 0.4f, false);
    }
    ~ZrPersonAnimationTestData()
    {
        ZrIds::DestroyInstance();
        ZrXmlDocManager::GetInstance()->SetReload(false);
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (m_bOwnDocs)
            ZrXmlDocManager::Destroy();
        if (m_bOwnSequences)
            ZrSequenceManager::Destroy();
    }
    // The database read again with more records; before any animation component is made.
    void AddRecords(const std::string& records, bool walkRootMotion = false)
    {
        std::string people = ZrPersonAnimationTestRecords::Animations(walkRootMotion);
        const std::string end = "</config>";
        people.insert(people.size() - end.size(), records);
        m_kFiles.Set(u"People.xml", people);
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrIds::DestroyInstance();
        ZrIds::CreateInstance()->Create();
    }
    ZrPersonAnimationTestData(const ZrPersonAnimationTestData&) = delete;
    ZrPersonAnimationTestData& operator=(const ZrPersonAnimationTestData&) = delete;

    void Sequence(const char* name, f32 length, bool looped, std::vector<std::pair<f32, const char*>> keys = {},
                  f32 rootMetres = 0.0f, const char* file = nullptr)
    {
        EnSequenceData* data = new EnSequenceData(EnFixedString(name), length,
                                                  looped ? EnSequenceData::LOOP : EnSequenceData::CLAMP);
        if (rootMetres != 0.0f) {
            // As the generated data name it: the root motion rides on the accumulation root.
            data->SetAccumRootName(EnFixedString("Bip01"));
            using Key = EnAnimationKey;
            auto* root = new EnTransformEvaluator;
            const EnFixedString none;
            root->SetIDTag(EnEvaluator::IDTag(EnFixedString("Bip01"), none, EnFixedString("EnTransformController"),
                                              none, none));
            auto* positions = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(2));
            positions[0] = {0.0f, {0.0f, 0.0f, 0.0f}};
            positions[1] = {length, {rootMetres, 0.0f, 0.0f}};
            root->SetPosKeys(positions, 2, Key::LINEAR);
            data->AddEvaluator(root);
        }
        if (!keys.empty()) {
            std::vector<EnTextKey> texts;
            for (const auto& key : keys)
                texts.emplace_back(key.first, EnFixedString(key.second));
            data->SetTextKeys(new EnTextKeyExtraData(texts.data(), u32(texts.size())));
        }
        ZrRefPtr<ZrEsf> esf;
        bool inserted = false;
        std::u16string path(u"Anim\\");
        for (const char* c = file ? file : name; *c; ++c)
            path += char16_t(*c);
        path += u".kf";
        ZrEsfManager::LoadCached(ZrPath(path.c_str()), data, esf, inserted);
    }
private:
    bool m_bOwnSequences = false;
    bool m_bOwnDocs = false;
    ZrMemoryXmlFiles m_kFiles;
};
