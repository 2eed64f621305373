// ZrAnimData tests: the animation data zranim wrote into the build tree, read back as the game reads it. Every ".kf"
// file has the engine header and a sequence first whose evaluators name skeleton bones; loops close; gaits and stills
// keep a foot on the ground and no move puts a foot under it; every ball contact has its "touchball" key where the
// effector meets the entry's pin; the documents hold every label of the list for its targets, the fourteen
// locomotion states and no two labels of one hash.
#include "tools/anim/ZrAnimDescription.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrLabel.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnQuaternion.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "scene/ZrEsf.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace ZrAnimDescription;

const std::string kData = BTV_GAMEDATA_DIR;
const std::string kSource = BTV_GAMEDATA_SOURCE_DIR;

std::string FileOf(const std::string& dataPath)
{
    std::string path = kData + "/" + dataPath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string Text(const ZrXmlNode* node, const char16_t* name)
{
    ZrString16 value;
    return node->GetAttribute(name, value) ? std::string(ZrToUtf8(value).CStr()) : std::string();
}

std::string NameOf(const ZrXmlNode* node) { return ZrToUtf8(node->GetName()).CStr(); }

ZrRefPtr<ZrXmlNode> Document(const std::string& dataPath)
{
    std::string text;
    if (!ZrToolReadFile(FileOf(dataPath).c_str(), &text))
        return nullptr;
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}

// The ten files the database names by path.
const char* const kFixedFiles[] = {
    "Anim\\Common\\DragNDrop\\DRAG_S_N_0_0_0.kf",
    "Anim\\Common\\DragNDrop\\DRAG_0_N_0_0_0.kf",
    "Anim\\Common\\DragNDrop\\DROP_0_N_0_0_0.kf",
    "Anim\\Common\\DragNDrop\\DROP_E_N_0_0_0.kf",
    "Anim\\PressConference\\Cameraman\\TURNCAM_S_N_0_0_LS.kf",
    "Anim\\PressConference\\Cameraman\\TURNCAM_E_N_0_0_LS.kf",
    "Anim\\PressConference\\Cameraman\\TURNCAM_S_N_0_0_RS.kf",
    "Anim\\PressConference\\Cameraman\\TURNCAM_E_N_0_0_RS.kf",
    "Anim\\PressConference\\Cameraman\\TURNCAMS_S_N_0_0_LS.kf",
    "Anim\\PressConference\\Cameraman\\TURNCAMS_E_N_0_0_LS.kf",
};

// The fourteen locomotion labels in the database's order.
const char* const kLocomotion[] = {"STANCE",          "WALK",           "SLOWRUN",          "RUN",
                                   "SPRINT",          "WALKSIDELEFT",   "WALKSIDERIGHT",    "SLOWRUNSIDELEFT",
                                   "SLOWRUNSIDERIGHT", "RUNSIDELEFT",   "RUNSIDERIGHT",     "WALKBACKWARD",
                                   "SLOWRUNBACKWARD", "RUNBACKWARD"};

// The labels the game plays, with their targets (p people, l players, g goalkeepers).
struct Listed
{
    const char* m_pcLabel;
    const char* m_pcTargets;
};
const Listed kListed[] = {
    {"STANCE", "plg"}, {"WALK", "plg"}, {"SLOWRUN", "plg"}, {"RUN", "plg"}, {"SPRINT", "plg"},
    {"WALKSIDELEFT", "plg"}, {"WALKSIDERIGHT", "plg"}, {"SLOWRUNSIDELEFT", "plg"}, {"SLOWRUNSIDERIGHT", "plg"},
    {"RUNSIDELEFT", "plg"}, {"RUNSIDERIGHT", "plg"}, {"WALKBACKWARD", "plg"}, {"SLOWRUNBACKWARD", "plg"},
    {"RUNBACKWARD", "plg"}, {"READY", "lg"}, {"MOODSTANCE", "pl"}, {"TURN90LEFT", "plg"}, {"TURN90RIGHT", "plg"},
    {"TURN180LEFT", "plg"}, {"TURN180RIGHT", "plg"}, {"STEPFORWARD", "plg"}, {"STEPBACKWARD", "plg"},
    {"STEPLEFT", "plg"}, {"STEPRIGHT", "plg"}, {"PASS_FORWARD", "lg"}, {"PASS_BACKWARD", "lg"},
    {"PASS_BACKWARD_HEEL", "lg"}, {"PASS_LEFT_SIDE", "lg"}, {"PASS_RIGHT_SIDE", "lg"}, {"HANDLONGPASS", "g"},
    {"BALL_KICK", "lg"}, {"SHOT", "lg"}, {"HEADER", "lg"}, {"SLIDINGTACKLE", "lg"}, {"STUMBLE", "plg"},
    {"STUMBLEBACKWARD", "plg"}, {"JUMP", "plg"}, {"MEXICANWAVE", "p"}, {"FALL", "plg"}, {"GETUP", "plg"},
    {"GK_STANCE", "g"}, {"GK_CATCH", "g"}, {"GK_DIVELEFT", "g"}, {"GK_DIVERIGHT", "g"}, {"GK_THROW", "g"}, {"READYTOSAVE", "g"}, {"SMOTHERCATCHSAVE", "g"},
    {"CELEBRATE", "lg"}, {"YELLOWCARD", "p"}, {"REDCARD", "p"}, {"SITDOWN", "plg"},
    {"STANDUP", "plg"}, {"SITDOWNBENCH", "plg"}, {"SITDOWNLOCKERSROOMORPITCHBENCH", "plg"},
    {"STAYSIT", "plg"}, {"TALK", "plg"}, {"MOODCHANGE", "plg"}, {"CARRY", "plg"},
    {"ASSIGNGOAL", "p"}, {"DIRECTFREEKICK", "p"}, {"INDIRECTFREEKICK", "p"}, {"USEWHISTLE", "p"}, {"CLOCKCHECK", "p"},
    {"CALLCORNERLEFTARM", "p"}, {"CALLCORNERRIGHTARM", "p"}, {"CALLGOALLEFTARM", "p"}, {"CALLGOALRIGHTARM", "p"},
    {"CALLFOULLEFTARM", "p"}, {"CALLFOULRIGHTARM", "p"}, {"CALLOFFSIDERIGHTARM", "p"}, {"CALLTHROWINLEFTARM", "p"},
    {"CALLTHROWINRIGHTARM", "p"},
};

struct Sequence
{
    EnPointer<EnSequenceData> m_spData;
    std::vector<u8> m_kBytes;
};

class ZrAnimDataTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string text, error;
        ASSERT_TRUE(ZrToolReadFile((kSource + "/Art/Character/Skeleton.xml").c_str(), &text));
        ASSERT_TRUE(ReadSkeleton(text, s_kSkeleton, error)) << error;
    }

    ZrAnimDataTest()
    {
        if (!EnAnimationSDM::IsInitialized()) {
            EnAnimationSDM::Init();
            m_bStarted = true;
        }
        m_spAnimations = Document(ANIMATIONS_PATH);
        if (!m_spAnimations)
            return;
        for (u32 i = 0; i < m_spAnimations->GetChildCount(); ++i) {
            const std::string path = Text(m_spAnimations->GetChild(i), u"path");
            ZrRefPtr<ZrXmlNode> file = Document(path);
            m_kFiles.push_back({path, file});
            if (file)
                Walk(file.Get());
        }
    }
    ~ZrAnimDataTest() override
    {
        m_kSequences.clear();
        if (m_bStarted)
            EnAnimationSDM::Shutdown();
    }

    // Collects each animation's records: label to (target, gender, state) and its generic path.
    void Walk(const ZrXmlNode* file)
    {
        for (u32 a = 0; a < file->GetChildCount(); ++a) {
            const ZrXmlNode* animation = file->GetChild(a);
            const std::string label = Text(animation, u"name");
            for (u32 t = 0; t < animation->GetChildCount(); ++t) {
                const ZrXmlNode* target = animation->GetChild(t);
                for (u32 g = 0; g < target->GetChildCount(); ++g) {
                    const ZrXmlNode* gender = target->GetChild(g);
                    for (u32 s = 0; s < gender->GetChildCount(); ++s) {
                        const ZrXmlNode* state = gender->GetChild(s);
                        m_kRecords[label].insert(Text(target, u"name") + "/" + Text(gender, u"name") + "/" +
                                                 Text(state, u"name"));
                        for (u32 q = 0; q < state->GetChildCount(); ++q)
                            for (u32 p = 0; p < state->GetChild(q)->GetChildCount(); ++p) {
                                const ZrXmlNode* path = state->GetChild(q)->GetChild(p);
                                if (NameOf(path) != "path")
                                    continue;
                                EXPECT_FALSE(Text(path, u"frequency").empty()) << label;
                                m_kPaths.insert(Text(path, u"path"));
                                // An upper-body move keys the spine and what hangs from it over the body's own.
                                if ((" " + Text(target, u"type") + " ").find(" up_body ") != std::string::npos)
                                    m_kUpperPaths.insert(Text(path, u"path"));
                                // A layer's paths carry their priority: they move a few bones over the body.
                                if (!Text(path, u"sequence_priority").empty()) {
                                    m_kLayerPaths.insert(Text(path, u"path"));
                                    m_kLayers[label][Text(path, u"name")] = {Text(path, u"path"),
                                                                             Text(path, u"sequence_priority")};
                                }
                                if (Text(path, u"name") == "generic")
                                    m_kGeneric[label] = Text(path, u"path");
                            }
                    }
                }
            }
        }
    }

    void PlayOnGeneratedData(ZrPersonAnimationComponent::OwnerQuery owner,
                             const std::function<void(ZrPersonAnimationComponent&, ZrEngineControllerManager&)>& body);

    // The sequence a file holds, loaded once.
    Sequence* Load(const std::string& dataPath)
    {
        auto found = m_kSequences.find(dataPath);
        if (found != m_kSequences.end())
            return &found->second;
        Sequence& sequence = m_kSequences[dataPath];
        std::string text;
        if (!ZrToolReadFile(FileOf(dataPath).c_str(), &text))
            return nullptr;
        sequence.m_kBytes.assign(text.begin(), text.end());
        EnStream stream;
        if (!stream.LoadFromMemory(sequence.m_kBytes.data(), u32(sequence.m_kBytes.size())) ||
            stream.GetObjectCount() == 0)
            return nullptr;
        sequence.m_spData = EnDynamicCast<EnSequenceData>(stream.GetObjectAt(0));
        return sequence.m_spData ? &sequence : nullptr;
    }

    // The bones' world transforms at a key of the sequence (every keyed evaluator keys every sample time).
    static std::vector<EnTransform> Pose(const EnSequenceData& data, u32 key)
    {
        std::vector<EnQuaternion> rotations(s_kSkeleton.m_kBones.size());
        std::vector<EnPoint3> translations(s_kSkeleton.m_kBones.size());
        for (size_t b = 0; b < s_kSkeleton.m_kBones.size(); ++b) {
            const f32* bind = s_kSkeleton.m_kBones[b].m_afBind;
            translations[b] = EnPoint3(bind[0], bind[1], bind[2]);
        }
        for (u32 i = 0; i < data.GetEvaluatorCount(); ++i) {
            const EnEvaluator* evaluator = data.GetEvaluatorAt(i);
            const char* name = evaluator->GetIDTag().GetString(0);
            const i32 bone = name ? s_kSkeleton.Find(name) : -1;
            if (bone < 0)
                continue;
            if (auto* still = EnDynamicCast<EnConstTransformEvaluator>(const_cast<EnEvaluator*>(evaluator))) {
                translations[bone] = still->GetValue().GetTranslate();
                rotations[bone] = still->GetValue().GetRotate();
            } else if (auto* keyed = EnDynamicCast<EnTransformEvaluator>(const_cast<EnEvaluator*>(evaluator))) {
                const u32 k = std::min(key, keyed->GetKeyCount(0) - 1);
                translations[bone] = static_cast<const EnPosKey*>(keyed->GetKeyArray(0))[k].m_kValue;
                rotations[bone] = static_cast<const EnRotKey*>(keyed->GetKeyArray(1))[k].m_kQuat;
            }
        }
        std::vector<EnTransform> world(s_kSkeleton.m_kBones.size());
        for (size_t b = 0; b < s_kSkeleton.m_kBones.size(); ++b) {
            EnTransform local;
            local.m_kRotate = rotations[b].ToRotation();
            local.m_kTranslate = translations[b];
            const i32 parent = s_kSkeleton.m_kBones[b].m_iParent;
            world[b] = parent < 0 ? local : world[parent] * local;
        }
        return world;
    }

    static const EnTransformEvaluator* Keyed(const EnSequenceData& data)
    {
        for (u32 i = 0; i < data.GetEvaluatorCount(); ++i)
            if (auto* keyed = EnDynamicCast<EnTransformEvaluator>(data.GetEvaluatorAt(i)))
                return keyed;
        return nullptr;
    }

    static ZrAnimDescription::Skeleton s_kSkeleton;
    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
    ZrRefPtr<ZrXmlNode> m_spAnimations;
    std::vector<std::pair<std::string, ZrRefPtr<ZrXmlNode>>> m_kFiles;
    std::map<std::string, std::set<std::string>> m_kRecords;
    std::map<std::string, std::string> m_kGeneric;
    std::set<std::string> m_kPaths, m_kLayerPaths, m_kUpperPaths;
    // label to variant to (path, priority)
    std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> m_kLayers;
    std::map<std::string, Sequence> m_kSequences;
};
ZrAnimDescription::Skeleton ZrAnimDataTest::s_kSkeleton;

f32 Attribute(const ZrXmlNode* node, const char16_t* name)
{
    return std::strtof(Text(node, name).c_str(), nullptr);
}
} // namespace

TEST_F(ZrAnimDataTest, EveryFileHasTheEngineHeaderAndASequenceOfSkeletonBones)
{
    ASSERT_TRUE(m_spAnimations) << "no " << ANIMATIONS_PATH;
    EXPECT_EQ(NameOf(m_spAnimations.Get()), "config");
    ASSERT_FALSE(m_kFiles.empty());
    for (const auto& file : m_kFiles) {
        ASSERT_TRUE(file.second) << file.first;
        EXPECT_EQ(NameOf(file.second.Get()), "config") << file.first;
    }
    std::set<std::string> all = m_kPaths;
    all.insert(std::begin(kFixedFiles), std::end(kFixedFiles));
    EXPECT_GT(all.size(), 60u);
    for (const std::string& path : all) {
        Sequence* sequence = Load(path);
        ASSERT_TRUE(sequence) << path << " does not load a sequence first";
        // The header line, then the version 20.6.0.0, little-endian, one object type, one top object.
        const std::vector<u8>& bytes = sequence->m_kBytes;
        ASSERT_GT(bytes.size(), 48u) << path;
        EXPECT_EQ(bytes[38], '\n') << path;
        EXPECT_EQ(std::find(bytes.begin(), bytes.begin() + 38, '\n'), bytes.begin() + 38) << path;
        const u8 tail[] = {0x00, 0x00, 0x06, 0x14, 0x01, 0x00, 0x00, 0x00, 0x01};
        EXPECT_EQ(std::memcmp(bytes.data() + 39, tail, sizeof tail), 0) << path;
        const EnSequenceData& data = *sequence->m_spData;
        const bool layer = m_kLayerPaths.count(path) != 0;
        const bool upper = m_kUpperPaths.count(path) != 0;
        EXPECT_GT(data.GetEvaluatorCount(), layer ? 0u : 10u) << path;
        for (u32 i = 0; upper && i < data.GetEvaluatorCount(); ++i) {
            const char* bone = data.GetEvaluatorAt(i)->GetIDTag().GetString(0);
            for (i32 b = s_kSkeleton.Find(bone ? bone : ""); b >= 0; b = s_kSkeleton.m_kBones[size_t(b)].m_iParent)
                if (b == s_kSkeleton.Find("Bip01 Pelvis"))
                    ADD_FAILURE() << path << " is upper-body but keys " << bone;
                else if (b == s_kSkeleton.Find("Bip01 Spine"))
                    break;
        }
        for (u32 i = 0; i < data.GetEvaluatorCount(); ++i) {
            const char* bone = data.GetEvaluatorAt(i)->GetIDTag().GetString(0);
            EXPECT_GE(s_kSkeleton.Find(bone ? bone : ""), 0) << path << ": " << (bone ? bone : "(none)");
        }
        const char* accum = static_cast<const char*>(data.GetAccumRootName());
        EXPECT_STREQ(accum ? accum : "", layer || upper ? "" : "Bip01") << path;
        ASSERT_TRUE(data.GetTextKeys()) << path;
        EXPECT_FLOAT_EQ(data.GetTextKeyTime(EnFixedString("end")), data.GetDuration()) << path;
    }
}

// Every person figure the art tool writes plays these sequences: each bone the stance keys stands under the same
// parent in the figure, and the offset the sequence gives it is the figure's bind offset (a mismatch moves the posed
// bone away from the skin and the nodes a talk looks up, a shorter neck lowering the head).
TEST_F(ZrAnimDataTest, EveryPersonFiguresBindPoseIsTheAnimationsRestSkeleton)
{
    ASSERT_TRUE(m_spAnimations);
    ASSERT_TRUE(m_kGeneric.count("STANCE"));
    Sequence* stance = Load(m_kGeneric["STANCE"]);
    ASSERT_TRUE(stance);
    const struct
    {
        const char* m_pcFile;
        const char* m_pcRoot;
    } figures[] = {{"Character\\Player\\Common\\Models\\KitModels.esf", "KitPlayer"},
                   {"Character\\President\\Models\\President.esf", "PresidentFigure"}};
    for (const auto& figure : figures) {
        EnStream stream;
        ASSERT_TRUE(stream.LoadFile(FileOf(figure.m_pcFile).c_str())) << figure.m_pcFile;
        EnNode* root = nullptr;
        for (u32 i = 0; i < stream.GetObjectCount() && !root; ++i)
            if (EnNode* top = EnDynamicCast<EnNode>(stream.GetObjectAt(i)))
                root = EnDynamicCast<EnNode>(top->GetObjectByName(EnFixedString(figure.m_pcRoot)));
        ASSERT_TRUE(root) << figure.m_pcFile;
        u32 compared = 0;
        for (u32 i = 0; i < stance->m_spData->GetEvaluatorCount(); ++i) {
            const EnEvaluator* evaluator = stance->m_spData->GetEvaluatorAt(i);
            const char* tag = evaluator->GetIDTag().GetString(0);
            const std::string bone = tag ? tag : "";
            // The accumulation pair carries the root motion and the lift, the ball dummy the ball.
            if (bone == "Bip01" || bone == "Bip01 NonAccum" || bone == "Ball")
                continue;
            EnAVObject* node = root->GetObjectByName(EnFixedString(bone.c_str()));
            ASSERT_TRUE(node) << figure.m_pcRoot << " has no " << bone;
            const i32 parent = s_kSkeleton.m_kBones[s_kSkeleton.Find(bone)].m_iParent;
            ASSERT_GE(parent, 0) << bone;
            ASSERT_TRUE(node->GetParent()) << bone;
            const char* above = node->GetParent()->GetName().GetString();
            EXPECT_EQ(std::string(above ? above : ""), s_kSkeleton.m_kBones[parent].m_strName)
                << figure.m_pcRoot << ": " << bone;
            EnPoint3 keyed;
            if (auto* still = EnDynamicCast<EnConstTransformEvaluator>(const_cast<EnEvaluator*>(evaluator)))
                keyed = still->GetValue().GetTranslate();
            else if (auto* moving = EnDynamicCast<EnTransformEvaluator>(const_cast<EnEvaluator*>(evaluator)))
                keyed = static_cast<const EnPosKey*>(moving->GetKeyArray(0))[0].m_kValue;
            else
                continue;
            const EnPoint3& bind = node->GetLocalTransform().m_kTranslate;
            const f32 off = std::max({std::fabs(keyed.m_fX - bind.m_fX), std::fabs(keyed.m_fY - bind.m_fY),
                                      std::fabs(keyed.m_fZ - bind.m_fZ)});
            EXPECT_LT(off, 0.003f) << figure.m_pcRoot << ": " << bone << " keyed at (" << keyed.m_fX << " "
                                   << keyed.m_fY << " " << keyed.m_fZ << "), bound at (" << bind.m_fX << " "
                                   << bind.m_fY << " " << bind.m_fZ << ")";
            ++compared;
        }
        EXPECT_GT(compared, 15u) << figure.m_pcRoot;
    }
}

TEST_F(ZrAnimDataTest, LoopsCloseAndFeetStayOnTheGround)
{
    ASSERT_TRUE(m_spAnimations);
    const i32 feet[2] = {s_kSkeleton.Find("Bip01 L Foot"), s_kSkeleton.Find("Bip01 R Foot")};
    u32 loops = 0;
    for (const std::string& path : m_kPaths) {
        if (m_kLayerPaths.count(path) || m_kUpperPaths.count(path))
            continue; // a few bones, not a body
        Sequence* sequence = Load(path);
        ASSERT_TRUE(sequence) << path;
        const EnSequenceData& data = *sequence->m_spData;
        const EnTransformEvaluator* keyed = Keyed(data);
        ASSERT_TRUE(keyed) << path;
        const u32 keys = keyed->GetKeyCount(1);
        const bool loop = data.GetCycleType() == EnSequenceData::LOOP;
        if (loop) {
            ++loops;
            // Every bone but the accumulation root, which moves on by the cycle's stride.
            for (u32 i = 0; i < data.GetEvaluatorCount(); ++i) {
                auto* evaluator = EnDynamicCast<EnTransformEvaluator>(data.GetEvaluatorAt(i));
                if (!evaluator || std::strcmp(evaluator->GetIDTag().GetString(0), "Bip01") == 0)
                    continue;
                const u32 n = evaluator->GetKeyCount(1);
                const auto* rot = static_cast<const EnRotKey*>(evaluator->GetKeyArray(1));
                const auto* pos = static_cast<const EnPosKey*>(evaluator->GetKeyArray(0));
                EXPECT_TRUE(rot[0].m_kQuat == rot[n - 1].m_kQuat && pos[0].m_kValue == pos[n - 1].m_kValue)
                    << path << ": " << static_cast<const char*>(evaluator->GetIDTag().GetString(0));
            }
        }
        for (u32 k = 0; k < keys; ++k) {
            const std::vector<EnTransform> world = Pose(data, k);
            f32 lowest = 1e9f;
            for (i32 foot : feet)
                for (const f32* point : {SOLE_HEEL, SOLE_TIP}) {
                    const EnPoint3 p = world[foot].TransformPoint(EnPoint3(point[0], point[1], point[2]));
                    lowest = std::min(lowest, p.m_fZ);
                }
            EXPECT_GE(lowest, -0.01f) << path << " key " << k;
            // Loops (gaits, stances, idles) keep a foot on the ground.
            if (loop && path.find("JUMPINGJACK") == std::string::npos) {
                EXPECT_LE(lowest, 0.02f) << path << " key " << k;
            }
        }
    }
    EXPECT_GE(loops, 15u);
}

TEST_F(ZrAnimDataTest, EveryBallContactHasItsKeyWhereTheEffectorMeetsThePin)
{
    ZrRefPtr<ZrXmlNode> ball = Document(BALL_INTERACTION_DATA_PATH);
    ASSERT_TRUE(ball);
    const std::map<std::string, std::vector<std::pair<const char*, const f32*>>> effectors = {
        {"right_foot", {{"Bip01 R Foot", FOOT_STRIKE}}},
        {"left_foot", {{"Bip01 L Foot", FOOT_STRIKE}}},
        {"head", {{"Bip01 Head", HEAD_STRIKE}}},
        {"chest", {{"Bip01 Spine1", CHEST_STRIKE}}},
        {"right_hand", {{"HandleDummyR", HAND_STRIKE}}},
        {"left_hand", {{"HandleDummyL", HAND_STRIKE}}},
        {"hands", {{"HandleDummyL", HAND_STRIKE}, {"HandleDummyR", HAND_STRIKE}}},
    };
    // Which effector strikes, by the entry's group and side.
    u32 entries = 0;
    for (u32 t = 0; t < ball->GetChildCount(); ++t)
        for (u32 s = 0; s < ball->GetChild(t)->GetChildCount(); ++s)
            for (u32 a = 0; a < ball->GetChild(t)->GetChild(s)->GetChildCount(); ++a) {
                const ZrXmlNode* entry = ball->GetChild(t)->GetChild(s)->GetChild(a);
                const std::string label = Text(entry, u"name");
                ASSERT_TRUE(m_kGeneric.count(label)) << label << " has no record";
                Sequence* sequence = Load(m_kGeneric[label]);
                ASSERT_TRUE(sequence) << label;
                const EnSequenceData& data = *sequence->m_spData;
                const f32 touch = Attribute(entry, u"time_to_touch_ball");
                EXPECT_EQ(data.GetTextKeyTime(EnFixedString("touchball")), touch) << label;
                const EnTransformEvaluator* keyed = Keyed(data);
                ASSERT_TRUE(keyed);
                const auto* rot = static_cast<const EnRotKey*>(keyed->GetKeyArray(1));
                u32 key = 0;
                while (key < keyed->GetKeyCount(1) && rot[key].m_fTime != touch)
                    ++key;
                ASSERT_LT(key, keyed->GetKeyCount(1)) << label << ": no key at the touch";
                const std::vector<EnTransform> world = Pose(data, key);
                // The effector is the one whose point lies nearest the pin: each must be within 3 cm.
                const EnPoint3 pin(Attribute(entry, u"ball_pin_x"), Attribute(entry, u"ball_pin_y"), 0.0f);
                f32 best = 1e9f, z = 0.0f;
                for (const auto& effector : effectors) {
                    EnPoint3 sum(0.0f, 0.0f, 0.0f);
                    for (const auto& point : effector.second)
                        sum = sum + world[s_kSkeleton.Find(point.first)].TransformPoint(
                                        EnPoint3(point.second[0], point.second[1], point.second[2]));
                    sum = sum * (1.0f / f32(effector.second.size()));
                    // The pin is forward and left of the player: the skeleton faces -y with its left at +x.
                    const f32 d = std::hypot(-sum.m_fY - pin.m_fX, sum.m_fX - pin.m_fY);
                    if (d < best)
                        best = d, z = sum.m_fZ;
                }
                EXPECT_LE(best, 0.03f) << label;
                EXPECT_GE(z, Attribute(entry, u"ball_pin_z_min")) << label;
                EXPECT_LE(z, Attribute(entry, u"ball_pin_z_max")) << label;
                ++entries;
            }
    EXPECT_GE(entries, 15u);
}

TEST_F(ZrAnimDataTest, TheDocumentsHoldEveryListedLabelTheLocomotionStatesAndNoTwoLabelsOfOneHash)
{
    ASSERT_TRUE(m_spAnimations);
    const std::map<char, const char*> targets = {{'p', "People"}, {'l', "Players"}, {'g', "Goalkeepers"}};
    for (const Listed& listed : kListed) {
        const auto& records = m_kRecords[listed.m_pcLabel];
        for (const char* t = listed.m_pcTargets; *t; ++t) {
            const std::string target = targets.at(*t);
            const std::vector<const char*> genders =
                *t == 'p' ? std::vector<const char*>{"male", "female", "kid"} : std::vector<const char*>{"male"};
            for (const char* gender : genders)
                EXPECT_TRUE(records.count(target + "/" + gender + "/standing") ||
                            records.count(target + "/" + gender + "/sit"))
                    << listed.m_pcLabel << " for " << target << " " << gender;
        }
    }
    EXPECT_TRUE(m_kRecords["SIT"].count("People/female/sit"));

    ZrRefPtr<ZrXmlNode> states = Document(ACTION_STATE_INFO_PATH);
    ASSERT_TRUE(states);
    std::map<std::string, f32> speeds;
    std::set<std::string> stateNames;
    for (u32 i = 0; i < states->GetChildCount(); ++i) {
        const ZrXmlNode* state = states->GetChild(i);
        stateNames.insert(Text(state, u"name"));
        ASSERT_EQ(state->GetChildCount(), 1u);
        speeds[Text(state->GetChild(0), u"animation_name")] = Attribute(state->GetChild(0), u"speed_value");
    }
    for (const char* label : kLocomotion)
        EXPECT_TRUE(speeds.count(label)) << label << " has no action state";
    // A gait's stride is its speed times its cycle: the accumulation root's last key.
    for (const char* label : {"WALK", "RUN", "WALKSIDELEFT", "RUNBACKWARD"}) {
        Sequence* sequence = Load(m_kGeneric[label]);
        ASSERT_TRUE(sequence) << label;
        for (u32 i = 0; i < sequence->m_spData->GetEvaluatorCount(); ++i) {
            auto* root = EnDynamicCast<EnTransformEvaluator>(sequence->m_spData->GetEvaluatorAt(i));
            if (!root || std::strcmp(root->GetIDTag().GetString(0), "Bip01") != 0)
                continue;
            const auto* pos = static_cast<const EnPosKey*>(root->GetKeyArray(0));
            const EnPoint3 stride = pos[root->GetKeyCount(0) - 1].m_kValue - pos[0].m_kValue;
            EXPECT_NEAR(std::hypot(stride.m_fX, stride.m_fY), speeds[label] * sequence->m_spData->GetDuration(),
                        1e-4f)
                << label;
        }
    }
    ZrRefPtr<ZrXmlNode> objects = Document(OBJECTS_PATH);
    ASSERT_TRUE(objects);
    EXPECT_GT(objects->GetChildCount(), 0u);

    std::map<u32, std::string> hashes;
    std::set<std::string> labels;
    for (const auto& record : m_kRecords)
        labels.insert(record.first);
    labels.insert(stateNames.begin(), stateNames.end());
    for (const std::string& label : labels) {
        const u32 hash = ZrLabel8(label.c_str()).Hash();
        EXPECT_TRUE(hashes.emplace(hash, label).second) << label << " and " << hashes[hash] << " share a hash";
    }
}

TEST_F(ZrAnimDataTest, GaitsThatMorphShareTheirMorphKeys)
{
    ASSERT_TRUE(m_spAnimations);
    for (const char* label : kLocomotion) {
        if (std::strcmp(label, "STANCE") == 0)
            continue;
        Sequence* sequence = Load(m_kGeneric[label]);
        ASSERT_TRUE(sequence) << label;
        const EnSequenceData& data = *sequence->m_spData;
        EXPECT_EQ(data.GetTextKeyTime(EnFixedString("morph:left")), 0.0f) << label;
        EXPECT_FLOAT_EQ(data.GetTextKeyTime(EnFixedString("morph:right")), data.GetDuration() * 0.5f) << label;
        EXPECT_TRUE(m_kPaths.count(m_kGeneric[label].substr(0, m_kGeneric[label].size() - 3) + "_BALL.kf")) << label;
    }
}

TEST_F(ZrAnimDataTest, TheDatabaseLoadsTheGeneratedDocumentsWithoutAWord)
{
    ASSERT_TRUE(m_spAnimations);
    const bool own = ZrXmlDocManager::GetInstance() == nullptr;
    ASSERT_TRUE(!own || ZrXmlDocManager::Create());
    {
        ZrMemoryXmlFiles files;
        std::vector<std::string> documents = {ANIMATIONS_PATH, ACTION_STATE_INFO_PATH, OBJECTS_PATH,
                                              BALL_INTERACTION_DATA_PATH};
        for (const auto& file : m_kFiles)
            documents.push_back(file.first);
        for (const std::string& document : documents) {
            std::string text;
            ASSERT_TRUE(ZrToolReadFile(FileOf(document).c_str(), &text)) << document;
            const std::string name = document.substr(document.find_last_of('\\') + 1);
            files.Set(std::u16string(name.begin(), name.end()), text);
        }
        ZrIds ids;
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ids.Create();
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, before), "");
        EXPECT_TRUE(ids.AreAnimationsLoaded());
        EXPECT_EQ(ids.GetFrequencyFactorCount(), 14u);
        for (const char* label : kLocomotion)
            EXPECT_NE(ids.FindRecord(ZrLabel8(label), ZrLabel8("People"), ZrLabel8("male"), ZrLabel8("standing")),
                      nullptr)
                << label;
        // Sitting down on a bench (a plain one, or one by the pitch or in the dressing room) seats him on its kind
        // and switches to sitting when it ends; sitting loops, seated.
        const struct
        {
            const char* m_pcLabel;
            const char* m_pcSeated;
        } benches[] = {{"SITDOWNBENCH", "sit_bench"},
                       {"SITDOWNLOCKERSROOMORPITCHBENCH", "sit_lockers_room_or_pitch_bench"}};
        for (const auto& bench : benches) {
            const ZrIds::AnimationRecord* down = ids.FindRecord(ZrLabel8(bench.m_pcLabel), ZrLabel8("People"),
                                                                ZrLabel8("male"), ZrLabel8("standing"));
            ASSERT_NE(down, nullptr) << bench.m_pcLabel;
            EXPECT_EQ(down->m_kActionState, ZrLabel8(bench.m_pcSeated)) << bench.m_pcLabel;
            ASSERT_EQ(down->m_kPostConditions.size(), 1u) << bench.m_pcLabel;
            EXPECT_EQ(down->m_kPostConditions[0].m_kName, ZrLabel8("switch_to_animation"));
            EXPECT_EQ(down->m_kPostConditions[0].m_kType, ZrLabel8("STAYSIT")) << bench.m_pcLabel;
        }
        const ZrIds::AnimationRecord* stay =
            ids.FindRecord(ZrLabel8("STAYSIT"), ZrLabel8("People"), ZrLabel8("male"), ZrLabel8("sit"));
        ASSERT_NE(stay, nullptr);
        EXPECT_TRUE(stay->m_bLoops);
        EXPECT_EQ(stay->m_kActionState, ZrLabel8("keep_same_state"));
        // The assistant's offside flag: its one step holds the near (generic), "medium" and "far" motions, each its
        // own file and as long as the others.
        const ZrIds::AnimationRecord* offside = ids.FindRecord(ZrLabel8("CALLOFFSIDERIGHTARM"), ZrLabel8("People"),
                                                               ZrLabel8("male"), ZrLabel8("standing"));
        ASSERT_NE(offside, nullptr);
        ASSERT_EQ(offside->m_kSteps.size(), 1u);
        std::vector<std::string> flags;
        for (const char* variant : {"generic", "medium", "far"}) {
            const std::vector<const ZrIds::SequenceEntry*> entries = offside->m_kSteps[0].FindEntries(ZrLabel8(variant));
            ASSERT_EQ(entries.size(), 1u) << variant;
            const std::string file = ZrToUtf8(entries[0]->m_kFile).CStr();
            EXPECT_EQ(std::count(flags.begin(), flags.end(), file), 0) << variant << " has a file of its own";
            flags.push_back(file);
            Sequence* flag = Load(file);
            ASSERT_TRUE(flag && flag->m_spData) << file;
            EXPECT_FLOAT_EQ(flag->m_spData->GetDuration(), 1.5f) << file;
        }
        // The bench press (a player's) and the help at it (a coach's): the light set (generic), the "medium" and
        // the "hard" one in one step, each its own file, as long as the others, and no two alike.
        for (const auto& bench : {std::make_pair("GYMBENCHPRESS", "Players"), std::make_pair("BENCHEXERCISE", "People")}) {
            SCOPED_TRACE(bench.first);
            const ZrIds::AnimationRecord* set = ids.FindRecord(ZrLabel8(bench.first), ZrLabel8(bench.second),
                                                               ZrLabel8("male"), ZrLabel8("standing"));
            ASSERT_NE(set, nullptr);
            ASSERT_EQ(set->m_kSteps.size(), 1u);
            std::vector<const Sequence*> sets;
            for (const char* variant : {"generic", "medium", "hard"}) {
                const std::vector<const ZrIds::SequenceEntry*> entries = set->m_kSteps[0].FindEntries(ZrLabel8(variant));
                ASSERT_EQ(entries.size(), 1u) << variant;
                const std::string file = ZrToUtf8(entries[0]->m_kFile).CStr();
                const Sequence* one = Load(file);
                ASSERT_TRUE(one && one->m_spData) << file;
                EXPECT_FLOAT_EQ(one->m_spData->GetDuration(), 3.6f) << file;
                for (const Sequence* other : sets)
                    EXPECT_NE(other->m_kBytes, one->m_kBytes) << variant << " moves as another set";
                sets.push_back(one);
            }
        }
        const auto* kicks = ids.FindBallInteractionAnimations(ZrLabel8("BALL_KICK"), ZrLabel8(""));
        ASSERT_NE(kicks, nullptr);
        EXPECT_EQ(kicks->front().m_kName, ZrLabel8("BALL_KICK"));
        EXPECT_GE(ids.GetMaxBallPinZ(), ids.GetMaxBallPinZWithoutHands());
        EXPECT_GT(ids.GetMaxBallPinZWithoutHands(), 1.8f) << "the jumping header";
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    if (own)
        ZrXmlDocManager::Destroy();
}

// The head looks through four directions on the neck and head only, over the body at priority 10; the face has a
// generic pose and one per mood; both are there seated too; the claim plays on the upper body.
TEST_F(ZrAnimDataTest, HeadFaceAndClaimRecordsAreLayersOfTheirBones)
{
    ASSERT_TRUE(m_spAnimations);
    const struct
    {
        const char* m_pLabel;
        std::vector<std::string> m_kVariants;
        const char* m_pPriority;
        std::set<std::string> m_kBones;
    } cases[] = {
        {"HEADROTATION", {"up", "down", "left", "right"}, "10", {"Bip01 Neck", "Bip01 Head"}},
        {"FACEEXPRESSION",
         {"generic", "depressed", "sad", "unmotivated", "neutral", "serene", "happy", "enthusiastic", "motivated",
          "angry"},
         "5",
         {"Bip01 Head"}},
    };
    for (const auto& c : cases) {
        const auto& layer = m_kLayers[c.m_pLabel];
        EXPECT_EQ(layer.size(), c.m_kVariants.size()) << c.m_pLabel;
        for (const char* state : {"People/male/standing", "People/female/sit", "Players/male/sit",
                                  "Goalkeepers/male/standing"})
            EXPECT_TRUE(m_kRecords[c.m_pLabel].count(state)) << c.m_pLabel << " " << state;
        std::set<std::string> poses;
        for (const std::string& variant : c.m_kVariants) {
            const auto found = layer.find(variant);
            ASSERT_NE(found, layer.end()) << c.m_pLabel << " " << variant;
            EXPECT_EQ(found->second.second, c.m_pPriority) << variant;
            Sequence* sequence = Load(found->second.first);
            ASSERT_TRUE(sequence) << found->second.first;
            const EnSequenceData& data = *sequence->m_spData;
            EXPECT_EQ(data.GetCycleType(), EnSequenceData::LOOP) << variant;
            std::set<std::string> bones;
            std::string pose;
            for (u32 i = 0; i < data.GetEvaluatorCount(); ++i) {
                EnEvaluator* evaluator = data.GetEvaluatorAt(i);
                bones.insert(static_cast<const char*>(evaluator->GetIDTag().GetString(0)));
                const auto* still = EnDynamicCast<EnConstTransformEvaluator>(evaluator);
                ASSERT_TRUE(still) << variant << " holds one pose";
                const EnQuaternion q = still->GetValue().GetRotate();
                char text[96];
                std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f;", q.m_fW, q.m_fX, q.m_fY, q.m_fZ);
                pose += text;
            }
            EXPECT_EQ(bones, c.m_kBones) << variant;
            poses.insert(pose);
        }
        // Each direction and each mood is a pose of its own.
        EXPECT_EQ(poses.size(), c.m_kVariants.size()) << c.m_pLabel;
    }
    ASSERT_TRUE(m_kRecords["CLAIM"].count("Players/male/standing"));
    const auto claim = std::find_if(m_kFiles.begin(), m_kFiles.end(), [](const auto& file) {
        return file.first == "Scripts\\Animations\\Actions.xml";
    });
    ASSERT_NE(claim, m_kFiles.end());
    bool upBody = false;
    for (u32 a = 0; a < claim->second->GetChildCount(); ++a)
        if (Text(claim->second->GetChild(a), u"name") == "CLAIM")
            upBody = Text(claim->second->GetChild(a)->GetChild(0), u"type") == "up_body";
    EXPECT_TRUE(upBody);
}

bool DescribeGeneratedOwner(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out = ZrPersonAnimationOwner();
    out.m_bAgent = out.m_bPerson = true;
    out.m_kGender = ZrLabel8("Men");
    out.m_kWalkStyle = ZrLabel8("normal");
    out.m_kGroups = {ZrLabel8("People"), ZrLabel8("Players")};
    return true;
}

// A player's component on the generated database and sequences: he stands, his head's four layers come in at
// priority 10 and weigh a quarter each when he looks ahead, his face shows his mood and falls back to the generic
// pose, and the claim plays on his upper body.
// A person's animation component on an entity of its own over the generated database and sequences, for the
// test's body; everything it set up is released after it.
void ZrAnimDataTest::PlayOnGeneratedData(ZrPersonAnimationComponent::OwnerQuery owner,
                                         const std::function<void(ZrPersonAnimationComponent&,
                                                                  ZrEngineControllerManager&)>& body)
{
    using PA = ZrPersonAnimationComponent;
    ASSERT_TRUE(m_spAnimations);
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrLogger::Create();
    const bool ownSequences = !ZrSequenceManager::Instance();
    if (ownSequences)
        ZrSequenceManager::Create();
    const bool ownDocs = ZrXmlDocManager::GetInstance() == nullptr;
    ASSERT_TRUE(!ownDocs || ZrXmlDocManager::Create());
    ZrXmlDocManager::GetInstance()->SetReload(true);
    const PA::OwnerQuery oldQuery = PA::GetOwnerQuery();
    PA::SetOwnerQuery(owner);
    {
        ZrMemoryXmlFiles files;
        std::vector<std::string> documents = {ANIMATIONS_PATH, ACTION_STATE_INFO_PATH, OBJECTS_PATH,
                                              BALL_INTERACTION_DATA_PATH};
        for (const auto& file : m_kFiles)
            documents.push_back(file.first);
        for (const std::string& document : documents) {
            std::string text;
            ASSERT_TRUE(ZrToolReadFile(FileOf(document).c_str(), &text)) << document;
            const std::string name = document.substr(document.find_last_of('\\') + 1);
            files.Set(std::u16string(name.begin(), name.end()), text);
        }
        ZrIds::DestroyInstance();
        ZrIds::CreateInstance()->Create();
        // Every generated sequence, cached under its data path as the component asks for it.
        for (const std::string& path : m_kPaths) {
            Sequence* sequence = Load(path);
            ASSERT_TRUE(sequence) << path;
            ZrRefPtr<ZrEsf> esf;
            bool inserted = false;
            ZrEsfManager::LoadCached(ZrPath(std::u16string(path.begin(), path.end()).c_str()),
                                     sequence->m_spData.Get(), esf, inserted);
        }
        ZrRefPtr<ZrEntity> entity = new ZrEntity();
        ZrRefPtr<ZrEngineControllerManager> manager = new ZrEngineControllerManager(entity.Get(), nullptr, false, 0.0f);
        entity->SetControllerManager(manager.Get());
        ZrRefPtr<PA> animation = new PA();
        animation->SetRandomState(12345u);
        entity->AttachComponent(animation.Get());
        body(*animation, *manager);
        animation->Deactivate();
        entity->DetachAllComponents(true);
        entity->SetControllerManager(nullptr);
        manager->Release();
        ZrIds::DestroyInstance();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    PA::SetOwnerQuery(oldQuery);
    ZrXmlDocManager::GetInstance()->SetReload(false);
    if (ownDocs)
        ZrXmlDocManager::Destroy();
    if (ownSequences)
        ZrSequenceManager::Destroy();
}

TEST_F(ZrAnimDataTest, APlayersHeadLooksAndHisFaceShowsHisMoodOnTheGeneratedData)
{
    using PA = ZrPersonAnimationComponent;
    PlayOnGeneratedData(&DescribeGeneratedOwner, [](PA& a, ZrEngineControllerManager& managerRef) {
        ZrEngineControllerManager* manager = &managerRef;
        const auto name = [](const ZrEngineControllerSequence* sequence) {
            return std::string(sequence && sequence->GetSequenceData() ? sequence->GetSequenceData()->GetName().CStr()
                                                                       : "");
        };

        ASSERT_TRUE(a.Activate());
        EXPECT_TRUE(a.IsStanding());
        EXPECT_EQ(name(a.GetLoopedSequence()), "STANCE");
        const char* const heads[4] = {"HEADROTATION_UP", "HEADROTATION_DOWN", "HEADROTATION_LEFT",
                                      "HEADROTATION_RIGHT"};
        for (u32 i = 0; i < 4; ++i)
            ASSERT_EQ(name(a.GetHeadSequence(i)), heads[i]) << i;
        ASSERT_TRUE(a.IsHeadRotationAllowed()) << "the stance lets the head turn";
        a.SetHeadRotationActive(true);
        ZrUpdateContext context;
        for (u32 call = 0; call < 8; ++call) {
            a.SetHeadRotation(0.0f, 0.0f);
            context.SetUpdateTimeDelta(0.04f);
            context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
            manager->Update(context);
            a.Update(context);
        }
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_NEAR(a.GetHeadSequence(i)->GetWeight(), 0.25f, 1e-5f) << heads[i];
            EXPECT_EQ(a.GetHeadSequence(i)->GetPriority(), 10) << heads[i];
            EXPECT_TRUE(PA::IsSequenceRunning(a.GetHeadSequence(i)) || PA::IsSequenceStarting(a.GetHeadSequence(i)))
                << heads[i];
        }
        a.SetHeadRotation(1.570796f, 0.0f);
        EXPECT_GT(a.GetHeadSequence(2)->GetWeight(), a.GetHeadSequence(3)->GetWeight()) << "looking left";

        a.EnableFaceExpression();
        ASSERT_TRUE(a.IsFacialExpressionEnabled());
        const struct
        {
            u32 m_uMood;
            const char* m_pName;
        } moods[] = {{5, "FACEEXPRESSION_HAPPY"}, {0, "FACEEXPRESSION_DEPRESSED"}, {8, "FACEEXPRESSION_ANGRY"},
                     {12, "FACEEXPRESSION_GENERIC"}};
        for (const auto& mood : moods) {
            EXPECT_TRUE(a.SetMood(mood.m_uMood)) << mood.m_uMood;
            EXPECT_EQ(name(a.GetFaceSequence()), mood.m_pName) << mood.m_uMood;
            ASSERT_TRUE(a.GetFaceSequence());
            EXPECT_EQ(a.GetFaceSequence()->GetPriority(), 5) << mood.m_uMood;
        }

        ASSERT_TRUE(a.PlayAnimation(ZrLabel8("CLAIM"), ZrLabel8()));
        EXPECT_TRUE(a.IsClaiming());
        EXPECT_TRUE(a.IsStanding()) << "the claim plays over the stance";

        // Every seated character state is seated; a seated person's talk keeps him seated, standing up ends it.
        for (const char* seated : {"sit", "sit_bench", "sit_wheel_chair", "sit_meeting_chair", "sit_guest_chair",
                                   "sit_president_chair", "sit_sofa", "sit_simple_chair", "sit_static_chair",
                                   "sit_pub_stool", "sit_tribune", "sit_lockers_room_or_pitch_bench",
                                   "sit_fishing_chair"}) {
            ASSERT_TRUE(a.SetCharacterState(ZrLabel8(seated)));
            EXPECT_TRUE(a.IsSitting()) << seated;
        }
        ASSERT_TRUE(a.SetCharacterState(ZrLabel8("sit_bench")));
        ASSERT_TRUE(a.PlayAnimation(ZrLabel8("SIT"), ZrLabel8()));
        EXPECT_EQ(name(a.GetLoopedSequence()), "SIT");
        EXPECT_TRUE(a.IsSitting()) << "the seat is kept";
        ASSERT_TRUE(a.PlayAnimation(ZrLabel8("STANDUP"), ZrLabel8()));
        EXPECT_FALSE(a.IsSitting()) << "standing up leaves the seat";
    });
}

namespace
{
bool DescribeGeneratedKeeper(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out = ZrPersonAnimationOwner();
    out.m_bAgent = out.m_bPerson = true;
    out.m_kGender = ZrLabel8("Men");
    out.m_kWalkStyle = ZrLabel8("normal");
    out.m_kGroups = {ZrLabel8("People"), ZrLabel8("Players"), ZrLabel8("Goalkeepers")};
    return true;
}

bool DescribeGeneratedCoach(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out = ZrPersonAnimationOwner();
    out.m_bAgent = out.m_bPerson = true;
    out.m_kGender = ZrLabel8("Men");
    out.m_kWalkStyle = ZrLabel8("normal");
    out.m_kGroups = {ZrLabel8("People")};
    return true;
}

std::vector<std::pair<ZrLabel8, bool>> s_kEnded;

bool RecordEnd(ZrComponentsTarget*, ZrPersonAnimationComponent& animation, bool naturalEnd)
{
    s_kEnded.push_back({animation.GetCurrentAnimation(), naturalEnd});
    return false;
}

std::vector<ZrIds::TagEntry> s_kActions;

void RecordAction(ZrComponentsTarget*, ZrPersonAnimationComponent&, const ZrIds::TagEntry& action)
{
    s_kActions.push_back(action);
}

struct DrillMotion
{
    const char* m_pLabel;
    f32 m_fDuration;
};
} // namespace

// The one-shots the training drills wait for end by their own end event within their length, played by a keeper
// (the save-shots reactions, the goalkeeping drill's pass and stance, the slalom, the fall) and by a coach (the
// drill's pass); the coach's kick loops, each "ShotStart" key his strike calling his AI's method: an exercise
// waiting for one never stalls.
TEST_F(ZrAnimDataTest, TheTrainingDrillsOneShotsEndByTheirEndEventsOnTheGeneratedData)
{
    using PA = ZrPersonAnimationComponent;
    const DrillMotion keeper[] = {{"TRAININGSAVESHOTSCLEAN", 1.2f}, {"TRAININGSAVESHOTSDODGE", 1.0f},
                                  {"TRAININGSAVESHOTSPARRY", 1.0f}, {"TRAININGSAVESHOTSPARRYBURST", 2.4f},
                                  {"GOALIETRAINING", 2.0f},         {"GOALIETRAININGREADY", 1.0f},
                                  {"TRAININGSLALOM", 2.4f},         {"FALLFORWARD", 1.2f},
                                  {"TRAININGCHICKENJUMP", 1.6f},    {"EXHAUSTED", 2.5f},
                                  {"TRAININGJUMP", 2.0f},           {"TRAININGSPEEDLADDER", 1.6f},
                                  {"TRAININGSTRETCH", 2.4f}};
    const DrillMotion coach[] = {{"GOALIETRAINING", 2.0f}};
    // The vice circle's: seated on the chair, then speaking and listening seated.
    const DrillMotion circle[] = {{"SITDOWNSTATICCHAIR", 1.2f}, {"PSYCHOLOGISTSPEECH", 3.6f}, {"PSYCHOLOGISTLISTEN", 3.6f}};
    const PA::EndHandler oldEnd = PA::GetEndHandler();
    PA::SetEndHandler(&RecordEnd);
    const PA::TagActionHandler oldAction = PA::GetTagActionHandler();
    PA::SetTagActionHandler(&RecordAction);
    const auto playEach = [](PA& a, ZrEngineControllerManager& manager, const DrillMotion* motions, size_t count) {
        ASSERT_TRUE(a.Activate());
        ZrUpdateContext context;
        for (size_t m = 0; m < count; ++m) {
            const ZrLabel8 label(motions[m].m_pLabel);
            s_kEnded.clear();
            s_kActions.clear();
            ASSERT_TRUE(a.PlayAnimation(label, ZrLabel8())) << motions[m].m_pLabel;
            EXPECT_EQ(a.GetCurrentAnimation(), label) << motions[m].m_pLabel;
            // Its length and a second of blending at most.
            const u32 steps = u32((motions[m].m_fDuration + 1.0f) / 0.04f);
            bool ended = false;
            for (u32 step = 0; step < steps && !ended; ++step) {
                context.SetUpdateTimeDelta(0.04f);
                context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
                manager.Update(context);
                a.Update(context);
                for (const auto& end : s_kEnded)
                    ended = ended || (end.first == label && end.second);
            }
            EXPECT_TRUE(ended) << motions[m].m_pLabel << " has not ended";
            EXPECT_TRUE(s_kActions.empty()) << motions[m].m_pLabel;
        }
    };
    PlayOnGeneratedData(&DescribeGeneratedKeeper, [&](PA& a, ZrEngineControllerManager& manager) {
        playEach(a, manager, keeper, sizeof(keeper) / sizeof(keeper[0]));
        // The chase's run loops until the drill asks for another.
        ASSERT_TRUE(a.PlayAnimation(ZrLabel8("TRAININGCHICKENRUN"), ZrLabel8()));
        ZrUpdateContext context;
        context.SetUpdateTime(a.GetTime());
        for (u32 step = 0; step < u32(3.0f * 0.7f / 0.04f); ++step) {
            context.SetUpdateTimeDelta(0.04f);
            context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
            manager.Update(context);
            a.Update(context);
        }
        EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("TRAININGCHICKENRUN")) << "he runs on";
        // An unmotivated player's breather is the same one.
        EXPECT_TRUE(a.PlayAnimation(ZrLabel8("EXHAUSTED"), ZrLabel8("unmotivated")));
        EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("EXHAUSTED"));
    });
    PlayOnGeneratedData(&DescribeGeneratedKeeper, [&](PA& a, ZrEngineControllerManager& manager) {
        playEach(a, manager, circle, sizeof(circle) / sizeof(circle[0]));
    });
    PlayOnGeneratedData(&DescribeGeneratedCoach, [&](PA& a, ZrEngineControllerManager& manager) {
        playEach(a, manager, circle, sizeof(circle) / sizeof(circle[0]));
    });
    PlayOnGeneratedData(&DescribeGeneratedCoach, [&](PA& a, ZrEngineControllerManager& manager) {
        playEach(a, manager, coach, sizeof(coach) / sizeof(coach[0]));
        // His kick loops; each strike's "ShotStart" key calls his AI's method, which tells the drill he struck.
        s_kActions.clear();
        ASSERT_TRUE(a.PlayAnimation(ZrLabel8("GOALIETRAININGKICK"), ZrLabel8()));
        const f32 strike = a.GetActiveSequenceTagTime("ShotStart");
        EXPECT_GT(strike, a.GetTime()) << "the strike lies ahead";
        EXPECT_LT(strike, a.GetTime() + 1.4f) << "within the kick";
        // The component's clock goes on from where it stands.
        ZrUpdateContext context;
        context.SetUpdateTime(a.GetTime());
        for (u32 step = 0; step < u32(2.0f * 1.4f / 0.04f) + 10; ++step) {
            context.SetUpdateTimeDelta(0.04f);
            context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
            manager.Update(context);
            a.Update(context);
        }
        EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("GOALIETRAININGKICK")) << "he kicks on";
        ASSERT_GE(s_kActions.size(), 2u) << "a strike each kick";
        for (const ZrIds::TagEntry& action : s_kActions) {
            EXPECT_EQ(action.m_kInfo, ZrLabel8("function"));
            EXPECT_EQ(action.m_kObject, ZrLabel8("ZrCoachAiComponent"));
            EXPECT_EQ(action.m_kExtraData, ZrLabel8("OnTouchBallTag"));
        }
    });
    PA::SetEndHandler(oldEnd);
    PA::SetTagActionHandler(oldAction);
    s_kEnded.clear();
    s_kActions.clear();
}

// The bombs' moves tell their exercise through the player's AI: the defusing jump's landing ("ground_hit", when his
// feet are back down, well before the move ends) and each passing scene's throw (the machine's sequence of that
// scene), each by the AI's exercise-event method with the event's name as its one label.
TEST_F(ZrAnimDataTest, TheBombMovesCallTheAIsExerciseEventWithTheirKeysOnTheGeneratedData)
{
    using PA = ZrPersonAnimationComponent;
    const struct
    {
        const char* m_pLabel;
        const char* m_pEvent;
        f32 m_fDuration;
    } moves[] = {{"DEFUSEBOMBJUMP", "ground_hit", 1.2f},
                 {"BOMBPASSING", "generic_sequence", 2.4f},
                 {"BOMBPASSING2", "succeed_sequence", 2.4f},
                 {"BOMBPASSINGFAIL", "fail_sequence", 2.8f}};
    const PA::TagActionHandler oldAction = PA::GetTagActionHandler();
    PA::SetTagActionHandler(&RecordAction);
    PlayOnGeneratedData(&DescribeGeneratedKeeper, [&](PA& a, ZrEngineControllerManager& manager) {
        ASSERT_TRUE(a.Activate());
        for (const auto& move : moves) {
            s_kActions.clear();
            ASSERT_TRUE(a.PlayAnimation(ZrLabel8(move.m_pLabel), ZrLabel8())) << move.m_pLabel;
            const f32 start = a.GetTime();
            const f32 key = a.GetActiveSequenceTagTime(move.m_pEvent);
            EXPECT_GT(key, start) << move.m_pLabel;
            EXPECT_LT(key, start + move.m_fDuration - 0.3f) << move.m_pLabel << ": before the move's end";
            ZrUpdateContext context;
            context.SetUpdateTime(a.GetTime());
            for (u32 step = 0; step < u32((move.m_fDuration + 0.5f) / 0.04f); ++step) {
                context.SetUpdateTimeDelta(0.04f);
                context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
                manager.Update(context);
                a.Update(context);
            }
            ASSERT_EQ(s_kActions.size(), 1u) << move.m_pLabel << ": once a move";
            EXPECT_EQ(s_kActions[0].m_kInfo, ZrLabel8("function")) << move.m_pLabel;
            EXPECT_EQ(s_kActions[0].m_kObject, ZrLabel8("ZrPersonAiComponent")) << move.m_pLabel;
            EXPECT_EQ(s_kActions[0].m_kExtraData, ZrLabel8("SendExerciseEvent")) << move.m_pLabel;
            EXPECT_EQ(s_kActions[0].m_kSpecial, ZrLabel8(move.m_pEvent)) << move.m_pLabel;
        }
    });
    PA::SetTagActionHandler(oldAction);
    s_kActions.clear();
}

namespace
{
// The step sounds a walk asks for, with the component's clock at each.
std::vector<f32> s_kStepTimes;
f32 s_fStepClock = 0.0f;

bool RecordStepSound(ZrComponentsTarget*, u32 sound, const char* name)
{
    if (sound == ZrPersonAnimationComponent::SOUND_START && name && std::strcmp(name, "sound_step") == 0)
        s_kStepTimes.push_back(s_fStepClock);
    return true;
}
} // namespace

// Every gait sounds a step where each foot lands (its "sound_step" keys at the footfall keys); a walking person's
// component asks for a step twice a cycle, half a cycle apart, and a standing one asks for none.
TEST_F(ZrAnimDataTest, EveryGaitSoundsAStepAtEachFootfallAndAWalkAsksForThemAsItGoes)
{
    using PA = ZrPersonAnimationComponent;
    ASSERT_TRUE(m_spAnimations);
    for (const char* label : kLocomotion) {
        if (std::strcmp(label, "STANCE") == 0)
            continue;
        Sequence* sequence = Load(m_kGeneric[label]);
        ASSERT_TRUE(sequence) << label;
        const EnTextKeyExtraData* keys = sequence->m_spData->GetTextKeys();
        ASSERT_TRUE(keys) << label;
        std::vector<f32> steps, feet;
        for (u32 i = 0; i < keys->GetKeyCount(); ++i) {
            const char* const text = keys->GetKeys()[i].GetText();
            const std::string name = text ? text : "";
            if (name == "sound_step")
                steps.push_back(keys->GetKeys()[i].GetTime());
            else if (name == "footstep_left" || name == "footstep_right")
                feet.push_back(keys->GetKeys()[i].GetTime());
        }
        std::sort(feet.begin(), feet.end());
        EXPECT_EQ(feet.size(), 2u) << label;
        EXPECT_EQ(steps, feet) << label;
    }

    const PA::SoundHandler oldSound = PA::GetSoundHandler();
    PA::SetSoundHandler(&RecordStepSound);
    PlayOnGeneratedData(&DescribeGeneratedCoach, [&](PA& a, ZrEngineControllerManager& manager) {
        ASSERT_TRUE(a.Activate());
        const auto run = [&](f32 seconds) {
            ZrUpdateContext context;
            context.SetUpdateTime(a.GetTime());
            for (u32 step = 0; step < u32(seconds / 0.04f); ++step) {
                context.SetUpdateTimeDelta(0.04f);
                context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
                s_fStepClock = context.GetUpdateTime();
                manager.Update(context);
                a.Update(context);
            }
        };
        s_kStepTimes.clear();
        ASSERT_TRUE(a.PlayStance());
        run(2.0f);
        EXPECT_TRUE(s_kStepTimes.empty()) << "standing makes no step";

        ASSERT_TRUE(a.PlayWalk());
        ASSERT_EQ(a.GetCurrentAnimation(), ZrLabel8("WALK"));
        run(4.0f);
        EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("WALK")) << "he walks on";
        // The walk's cycle as he plays it: one pass of the sequence at its played frequency.
        const ZrEngineControllerSequence* walk = a.GetActiveSequence();
        ASSERT_TRUE(walk);
        const f32 cycle = walk->GetTimeRatio();
        ASSERT_GT(cycle, 0.2f);
        const size_t expected = size_t(2.0f * 4.0f / cycle);
        EXPECT_GE(s_kStepTimes.size() + 1, expected) << "cycle " << cycle;
        EXPECT_LE(s_kStepTimes.size(), expected + 2) << "cycle " << cycle;
        // Half a cycle between steps, within one update either way.
        for (size_t i = 1; i < s_kStepTimes.size(); ++i)
            EXPECT_NEAR(s_kStepTimes[i] - s_kStepTimes[i - 1], cycle * 0.5f, 0.041f) << "step " << i;
    });
    PA::SetSoundHandler(oldSound);
    s_kStepTimes.clear();
}
