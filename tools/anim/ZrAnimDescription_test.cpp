// ZrAnimDescription tests: the shared skeleton keeps the kit footballer's bones where his scene puts them and adds the
// accumulation pair and the toes; the committed motions build twice to the same bytes; broken descriptions are refused
// with their reason and no file.
#include "tools/anim/ZrAnimDescription.h"

#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/main/EnStream.h"
#include "tests/EnTestEngineScope.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <set>
#include <vector>

namespace
{
const std::string kSource = BTV_GAMEDATA_SOURCE_DIR;

std::string Read(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(ZrToolReadFile(path.c_str(), &text)) << path;
    return text;
}

class ZrAnimDescriptionTest : public testing::Test
{
protected:
    ZrAnimDescriptionTest()
    {
        if (!EnAnimationSDM::IsInitialized()) {
            EnAnimationSDM::Init();
            m_bStarted = true;
        }
        std::string error;
        EXPECT_TRUE(ZrAnimDescription::ReadSkeleton(Read(kSource + "/Art/Character/Skeleton.xml"), m_kSkeleton, error))
            << error;
    }
    ~ZrAnimDescriptionTest() override
    {
        if (m_bStarted)
            EnAnimationSDM::Shutdown();
    }

    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
    ZrAnimDescription::Skeleton m_kSkeleton;
};
} // namespace

TEST_F(ZrAnimDescriptionTest, TheSkeletonKeepsTheFootballersBonesInPlaceAndAddsTheAccumulationPairAndToes)
{
    // The kit footballer stands on the shared skeleton.
    const std::string kit = Read(kSource + "/Art/Character/KitModels.xml");
    EXPECT_NE(kit.find("<skeleton file=\"Skeleton.xml\"/>"), std::string::npos);
    // Every bone the footballer had, where his scene put it (the model's frame).
    const struct
    {
        const char* m_pcName;
        f32 m_afPlace[3];
    } landed[] = {
        {"Bip01", {0.0f, 0.0f, 0.0f}},           {"Bip01 Pelvis", {0.0f, 0.0f, 0.95f}},
        {"Bip01 Spine", {0.0f, 0.0f, 1.05f}},    {"Bip01 Spine1", {0.0f, 0.0f, 1.25f}},
        {"Bip01 Neck", {0.0f, 0.0f, 1.55f}},     {"Bip01 Head", {0.0f, 0.0f, 1.65f}},
        {"Bip01 L Clavicle", {0.1f, 0.0f, 1.47f}}, {"Bip01 L UpperArm", {0.23f, 0.0f, 1.47f}},
        {"Bip01 L Forearm", {0.23f, 0.0f, 1.19f}}, {"Bip01 L Hand", {0.23f, 0.0f, 0.93f}},
        {"HandleDummyL", {0.23f, 0.0f, 0.85f}},  {"Bip01 R Clavicle", {-0.1f, 0.0f, 1.47f}},
        {"Bip01 R UpperArm", {-0.23f, 0.0f, 1.47f}}, {"Bip01 R Forearm", {-0.23f, 0.0f, 1.19f}},
        {"Bip01 R Hand", {-0.23f, 0.0f, 0.93f}}, {"HandleDummyR", {-0.23f, 0.0f, 0.85f}},
        {"Bip01 L Thigh", {0.1f, 0.0f, 0.9f}},   {"Bip01 L Calf", {0.1f, 0.0f, 0.45f}},
        {"Bip01 L Foot", {0.1f, 0.0f, 0.03f}},   {"Bip01 R Thigh", {-0.1f, 0.0f, 0.9f}},
        {"Bip01 R Calf", {-0.1f, 0.0f, 0.45f}},  {"Bip01 R Foot", {-0.1f, 0.0f, 0.03f}},
        {"Ball", {0.0f, -0.35f, 0.11f}},
    };
    // Places in the skeleton's own frame.
    std::vector<std::vector<f32>> places;
    for (const ZrAnimDescription::Bone& bone : m_kSkeleton.m_kBones) {
        std::vector<f32> place(bone.m_afBind, bone.m_afBind + 3);
        if (bone.m_iParent >= 0)
            for (int i = 0; i < 3; ++i)
                place[i] += places[bone.m_iParent][i];
        places.push_back(place);
    }
    for (const auto& bone : landed) {
        const i32 index = m_kSkeleton.Find(bone.m_pcName);
        ASSERT_GE(index, 0) << bone.m_pcName;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(places[index][i], bone.m_afPlace[i], 1e-5f) << bone.m_pcName;
    }
    EXPECT_EQ(m_kSkeleton.Find("Bip01"), 0);
    const i32 nonAccum = m_kSkeleton.Find("Bip01 NonAccum");
    ASSERT_GE(nonAccum, 0);
    EXPECT_EQ(m_kSkeleton.m_kBones[nonAccum].m_iParent, 0);
    EXPECT_EQ(m_kSkeleton.m_kBones[m_kSkeleton.Find("Bip01 Pelvis")].m_iParent, nonAccum);
    for (const char* toe : {"Bip01 L Toe0", "Bip01 R Toe0"})
        EXPECT_GE(m_kSkeleton.Find(toe), 0) << toe;
}

TEST_F(ZrAnimDescriptionTest, TheMotionsBuildTwiceToTheSameFiles)
{
    const std::string motions = Read(kSource + "/Art/Animations/Motions.xml");
    std::vector<ZrAnimDescription::OutputFile> first, second;
    std::string error;
    ASSERT_TRUE(ZrAnimDescription::Build(m_kSkeleton, motions, first, error)) << error;
    ASSERT_TRUE(ZrAnimDescription::Build(m_kSkeleton, motions, second, error)) << error;
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].m_strPath, second[i].m_strPath);
        EXPECT_TRUE(first[i].m_kBytes == second[i].m_kBytes) << first[i].m_strPath;
    }
    u32 documents = 0;
    for (const ZrAnimDescription::OutputFile& file : first)
        documents += file.m_strPath == ZrAnimDescription::ANIMATIONS_PATH ||
                     file.m_strPath == ZrAnimDescription::ACTION_STATE_INFO_PATH ||
                     file.m_strPath == ZrAnimDescription::OBJECTS_PATH ||
                     file.m_strPath == ZrAnimDescription::BALL_INTERACTION_DATA_PATH;
    EXPECT_EQ(documents, 4u);
}

TEST_F(ZrAnimDescriptionTest, BrokenDescriptionsAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* m_pcText;
        const char* m_pcReason;
    };
    const Case cases[] = {
        {"<animations base_frequency=\"1\"/>", "root element must be <motions"},
        {"<motions base_frequency=\"0\"/>", "base_frequency"},
        {"<motions base_frequency=\"1\"><pose name=\"p\"><bone name=\"Tail\" rotation=\"0 0 0\"/></pose></motions>",
         "no bone \"Tail\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" duration=\"1\"/>"
         "<still label=\"S\" path=\"Anim\\B.kf\" duration=\"1\"/></file></motions>",
         "two motions of one label"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" duration=\"1\"/>"
         "<still label=\"T\" path=\"Anim\\Common\\S.kf\" duration=\"1\"/></file></motions>",
         "two motions write one path"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\">"
         "<key time=\"0.5\" pose=\"stand\"/><key time=\"0.4\" pose=\"stand\"/></move></file></motions>",
         "key times rise"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\">"
         "<key time=\"0.5\" pose=\"nowhere\"/></move></file></motions>",
         "known \"pose\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\">"
         "<contact time=\"1.5\" effector=\"head\" type=\"t\" speed=\"s\" group=\"g\"/></move></file></motions>",
         "contact lies inside"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\">"
         "<contact time=\"0.5\" effector=\"tail\" type=\"t\" speed=\"s\" group=\"g\"/></move></file></motions>",
         "\"effector\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\">"
         "<contact time=\"0.5\" effector=\"head\" type=\"t\" speed=\"s\" group=\"g\" reach=\"0.2 0\"/></move>"
         "</file></motions>",
         "\"reach\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><gait label=\"G\" speed=\"1\"/></file></motions>",
         "needs \"cycle\""},
        // A file is a description written beside the sequences: never a sequence's name, never outside the folder.
        {"<motions base_frequency=\"1\"><file path=\"Scripts\\A.kf\"><still label=\"S\" duration=\"1\"/></file>"
         "</motions>",
         "a file's \"path\" is a data path ending in \".xml\""},
        {"<motions base_frequency=\"1\"><file path=\"..\\A.xml\"><still label=\"S\" duration=\"1\"/></file>"
         "</motions>",
         "a file's \"path\" is a data path"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" duration=\"1\" path=\"..\\x.kf\"/>"
         "</file></motions>",
         "data path"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" duration=\"1\" wobble=\"1\"/>"
         "</file></motions>",
         "unknown attribute \"wobble\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" duration=\"1\" loop=\"yes\"/>"
         "</file></motions>",
         "YES or NO"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><layer label=\"H\" duration=\"1\" bones=\"Bip01 Head,Tail\" priority=\"10\">"
         "<variant name=\"up\" path=\"Anim\\U.kf\" pose=\"stand\"/></layer></file></motions>",
         "body bones"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><layer label=\"H\" duration=\"1\" bones=\"Bip01\" priority=\"10\">"
         "<variant name=\"up\" path=\"Anim\\U.kf\" pose=\"stand\"/></layer></file></motions>",
         "body bones"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><layer label=\"H\" duration=\"1\" bones=\"Bip01 Head\" priority=\"2.5\">"
         "<variant name=\"up\" path=\"Anim\\U.kf\" pose=\"stand\"/></layer></file></motions>",
         "whole number"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><layer label=\"H\" duration=\"1\" bones=\"Bip01 Head\" priority=\"10\"></layer></file></motions>",
         "needs a <variant>"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><layer label=\"H\" duration=\"1\" bones=\"Bip01 Head\" priority=\"10\">"
         "<variant name=\"up\" path=\"Anim\\U.kf\" pose=\"stand\"/>"
         "<variant name=\"up\" path=\"Anim\\D.kf\" pose=\"stand\"/></layer></file></motions>",
         "two variants of one name"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><layer label=\"H\" duration=\"1\" bones=\"Bip01 Head\" priority=\"10\">"
         "<variant name=\"up\" path=\"Anim\\U.kf\" pose=\"stand\"/>"
         "<variant name=\"down\" path=\"Anim\\U.kf\" pose=\"stand\"/></layer></file></motions>",
         "two motions write one path"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><layer label=\"H\" duration=\"1\" bones=\"Bip01 Head\" priority=\"10\">"
         "<variant name=\"up\" path=\"Anim\\U.kf\" pose=\"nowhere\"/></layer></file></motions>",
         "known pose"},
        {"<motions base_frequency=\"1\"><prop path=\"Anim\\P.kf\" duration=\"1\"><key time=\"0\" rotation=\"0 0 0\"/>"
         "<key time=\"1\" rotation=\"0 0 9\"/></prop></motions>",
         "\"node\""},
        {"<motions base_frequency=\"1\"><prop path=\"Anim\\P.kf\" node=\"N\" duration=\"1\"><key time=\"0\" rotation=\"0 0 0\"/>"
         "</prop></motions>",
         "two keys"},
        {"<motions base_frequency=\"1\"><prop path=\"Anim\\P.kf\" node=\"N\" duration=\"1\"><key time=\"0.5\" rotation=\"0 0 0\"/>"
         "<key time=\"0.5\" rotation=\"0 0 9\"/></prop></motions>",
         "keys rise"},
        {"<motions base_frequency=\"1\"><prop path=\"Anim\\P.kf\" node=\"N\" duration=\"1\"><key time=\"0\" rotation=\"0 0 0\"/>"
         "<key time=\"1\" rotation=\"0 0 9\"/><text time=\"2\" name=\"late\"/></prop></motions>",
         "within the duration"},
        {"<motions base_frequency=\"1\"><prop path=\"Anim\\P.kf\" node=\"N\" duration=\"1\"><key time=\"0\" rotation=\"0 0 0\" "
         "translation=\"0 1 0\"/><key time=\"1\" rotation=\"0 0 0\"/></prop></motions>",
         "all of a prop's keys or none"},
        {"<motions base_frequency=\"1\"><prop path=\"Anim\\P.kf\" node=\"N\" duration=\"1\" cycle=\"bounce\"/></motions>",
         "\"cycle\""},
        {"<motions base_frequency=\"1\"><prop path=\"Anim\\P.xml\" node=\"N\" duration=\"1\"/></motions>", "\".kf\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\" switch_to=\"N\">"
         "<key time=\"1\" pose=\"stand\"/></move></file></motions>",
         "switches to the unknown \"N\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\" switch_to=\"\">"
         "<key time=\"1\" pose=\"stand\"/></move></file></motions>",
         "\"switch_to\" names an animation"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\">"
         "<key time=\"1\" pose=\"stand\"/><text time=\"0.5\" name=\"T\" call=\"OnlyAMethod\"/></move></file></motions>",
         "Class.Method"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\">"
         "<key time=\"1\" pose=\"stand\"/><text time=\"0.5\" name=\"T\" call=\"A.B.C\"/></move></file></motions>",
         "Class.Method"},
        // A call's one label: named, and only with a call.
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<text time=\"0.5\" name=\"T\" call=\"A.B\" argument=\"\"/></move></file></motions>",
         "names a label"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<text time=\"0.5\" name=\"T\" argument=\"L\"/></move></file></motions>",
         "goes with a \"call\""},
        // A move's variants: named apart from the generic motion and each other, each of its own file, keyed only.
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<variant name=\"generic\" path=\"Anim\\V.kf\"><key time=\"1\" pose=\"stand\"/></variant></move></file></motions>",
         "\"name\" of its own"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<variant name=\"far\" path=\"Anim\\V.kf\"><key time=\"1\" pose=\"stand\"/></variant>"
         "<variant name=\"far\" path=\"Anim\\W.kf\"><key time=\"1\" pose=\"stand\"/></variant></move></file></motions>",
         "two variants of one name"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<variant name=\"far\" path=\"Anim\\Common\\M.kf\"><key time=\"1\" pose=\"stand\"/></variant></move></file></motions>",
         "two motions write one path"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<variant name=\"far\" path=\"..\\V.kf\"><key time=\"1\" pose=\"stand\"/></variant></move></file></motions>",
         "a variant's \"path\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<variant name=\"far\" path=\"Anim\\V.kf\"/></move></file></motions>",
         "needs a <key>"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<variant name=\"far\" path=\"Anim\\V.kf\"><key time=\"2\" pose=\"stand\"/></variant></move></file></motions>",
         "key times rise within the motion"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><move label=\"M\" duration=\"1\"><key time=\"1\" pose=\"stand\"/>"
         "<variant name=\"far\" path=\"Anim\\V.kf\"><text time=\"1\" name=\"T\"/></variant></move></file></motions>",
         "holds <key>s only"},
    };
    for (const Case& c : cases) {
        std::vector<ZrAnimDescription::OutputFile> out;
        std::string error;
        EXPECT_FALSE(ZrAnimDescription::Build(m_kSkeleton, c.m_pcText, out, error)) << c.m_pcText;
        EXPECT_NE(error.find(c.m_pcReason), std::string::npos) << c.m_pcText << " gave: " << error;
        EXPECT_TRUE(out.empty()) << c.m_pcText;
    }
    ZrAnimDescription::Skeleton skeleton;
    std::string error;
    EXPECT_FALSE(ZrAnimDescription::ReadSkeleton("<skeleton><node name=\"A\"/><node name=\"B\"/></skeleton>",
                                                 skeleton, error));
    EXPECT_FALSE(ZrAnimDescription::ReadSkeleton(
        "<skeleton><node name=\"A\"><node name=\"A\"/></node></skeleton>", skeleton, error));
    EXPECT_NE(error.find("two bones"), std::string::npos) << error;
    // A skeleton without the accumulation pair builds nothing.
    ASSERT_TRUE(ZrAnimDescription::ReadSkeleton("<skeleton><node name=\"Bip01\"/></skeleton>", skeleton, error));
    std::vector<ZrAnimDescription::OutputFile> out;
    EXPECT_FALSE(ZrAnimDescription::Build(skeleton, "<motions base_frequency=\"1\"/>", out, error));
    EXPECT_NE(error.find("NonAccum"), std::string::npos) << error;
}

TEST_F(ZrAnimDescriptionTest, ASkeletonLackingTheBonesAGaitBendsBuildsItWithoutThem)
{
    // Only the bones the builder needs: no spine, arms or knees for the gait and the breathing to bend.
    ZrAnimDescription::Skeleton skeleton;
    std::string error;
    ASSERT_TRUE(ZrAnimDescription::ReadSkeleton(
        "<skeleton><node name=\"Bip01\"><node name=\"Bip01 NonAccum\"><node name=\"Bip01 Pelvis\" "
        "translation=\"0 0 0.95\"><node name=\"Bip01 L Foot\" translation=\"0.1 0 -0.92\"/><node name=\"Bip01 R Foot\" "
        "translation=\"-0.1 0 -0.92\"/></node></node><node name=\"Ball\"/></node></skeleton>",
        skeleton, error))
        << error;
    std::vector<ZrAnimDescription::OutputFile> out;
    EXPECT_TRUE(ZrAnimDescription::Build(skeleton,
                                         "<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" "
                                         "duration=\"1\"/><gait label=\"G\" speed=\"1\" cycle=\"1\"/></file></motions>",
                                         out, error))
        << error;
    EXPECT_EQ(out.size(), 2u + 4u + 1u) << "two sequences, the four documents and the animation file";
}

// A prop's motion keys its one node's turn and carries its text keys between "start" and "end", read back from the
// written file as the game's sequence manager reads it.
TEST_F(ZrAnimDescriptionTest, APropsMotionKeysItsNodesTurnAndItsTextKeys)
{
    const char* text = "<motions base_frequency=\"1\"><prop path=\"Anim\\Props\\Flag.kf\" node=\"D_Flag\" duration=\"4\">"
                       "<key time=\"0\" rotation=\"0 0 0\"/><key time=\"1\" rotation=\"0 0 25\"/>"
                       "<key time=\"4\" rotation=\"0 0 0\"/><text time=\"3\" name=\"back\"/>"
                       "<text time=\"1\" name=\"flap\"/></prop></motions>";
    std::vector<ZrAnimDescription::OutputFile> out;
    std::string error;
    ASSERT_TRUE(ZrAnimDescription::Build(m_kSkeleton, text, out, error)) << error;
    const auto file = std::find_if(out.begin(), out.end(), [](const ZrAnimDescription::OutputFile& f) {
        return f.m_strPath == "Anim\\Props\\Flag.kf";
    });
    ASSERT_NE(file, out.end());
    EnStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(file->m_kBytes.data(), u32(file->m_kBytes.size())));
    ASSERT_EQ(stream.GetObjectCount(), 1u);
    auto* sequence = EnDynamicCast<EnSequenceData>(stream.GetTopObjects().GetAt(0));
    ASSERT_TRUE(sequence);
    EXPECT_STREQ(sequence->GetName().GetString(), "Flag");
    EXPECT_EQ(sequence->GetDuration(), 4.0f);
    EXPECT_EQ(sequence->GetCycleType(), EnSequenceData::LOOP);
    ASSERT_EQ(sequence->GetEvaluatorCount(), 1u);
    auto* evaluator = EnDynamicCast<EnTransformEvaluator>(sequence->GetEvaluatorAt(0));
    ASSERT_TRUE(evaluator);
    EXPECT_STREQ(evaluator->GetIDTag().GetString(0).GetString(), "D_Flag");
    ASSERT_EQ(evaluator->GetKeyCount(1), 3u);
    const auto* rotations = static_cast<const EnRotKey*>(evaluator->GetKeyArray(1));
    EXPECT_EQ(rotations[1].m_fTime, 1.0f);
    const f32 half = 12.5f * 3.14159265f / 180.0f;
    EXPECT_NEAR(rotations[1].m_kQuat.m_fW, std::cos(half), 1e-6f);
    EXPECT_NEAR(rotations[1].m_kQuat.m_fZ, std::sin(half), 1e-6f);
    EXPECT_NEAR(rotations[1].m_kQuat.m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(rotations[2].m_kQuat.m_fW, 1.0f, 1e-6f);
    const EnTextKeyExtraData* keys = sequence->GetTextKeys();
    ASSERT_TRUE(keys);
    std::vector<std::string> names;
    for (u32 i = 0; i < keys->GetKeyCount(); ++i)
        names.push_back(std::to_string(keys->GetKeys()[i].GetTime()).substr(0, 3) + keys->GetKeys()[i].GetText().GetString());
    EXPECT_EQ(names, std::vector<std::string>({"0.0start", "1.0flap", "3.0back", "4.0end"}));
}

// A prop's keys that say where its node stands move the node through those points as well as turning it.
TEST_F(ZrAnimDescriptionTest, APropsKeyedTranslationsMoveItsNodeThroughThem)
{
    const char* text = "<motions base_frequency=\"1\"><prop path=\"Anim\\Props\\Slide.kf\" node=\"D_Mark\" duration=\"2\" "
                       "cycle=\"clamp\"><key time=\"0\" rotation=\"0 0 0\" translation=\"0 3 0.05\"/>"
                       "<key time=\"1.5\" rotation=\"0 0 0\" translation=\"0.6 1.2 0.05\"/>"
                       "<key time=\"2\" rotation=\"0 0 0\" translation=\"0 0 0.05\"/></prop></motions>";
    std::vector<ZrAnimDescription::OutputFile> out;
    std::string error;
    ASSERT_TRUE(ZrAnimDescription::Build(m_kSkeleton, text, out, error)) << error;
    const auto file = std::find_if(out.begin(), out.end(), [](const ZrAnimDescription::OutputFile& f) {
        return f.m_strPath == "Anim\\Props\\Slide.kf";
    });
    ASSERT_NE(file, out.end());
    EnStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(file->m_kBytes.data(), u32(file->m_kBytes.size())));
    auto* sequence = EnDynamicCast<EnSequenceData>(stream.GetTopObjects().GetAt(0));
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->GetCycleType(), EnSequenceData::CLAMP);
    auto* evaluator = EnDynamicCast<EnTransformEvaluator>(sequence->GetEvaluatorAt(0));
    ASSERT_TRUE(evaluator);
    ASSERT_EQ(evaluator->GetKeyCount(0), 3u);
    const auto* positions = static_cast<const EnPosKey*>(evaluator->GetKeyArray(0));
    const f32 expected[3][4] = {{0.0f, 0.0f, 3.0f, 0.05f}, {1.5f, 0.6f, 1.2f, 0.05f}, {2.0f, 0.0f, 0.0f, 0.05f}};
    for (u32 k = 0; k < 3; ++k) {
        EXPECT_EQ(positions[k].m_fTime, expected[k][0]) << k;
        EXPECT_EQ(positions[k].m_kValue.m_fX, expected[k][1]) << k;
        EXPECT_EQ(positions[k].m_kValue.m_fY, expected[k][2]) << k;
        EXPECT_EQ(positions[k].m_kValue.m_fZ, expected[k][3]) << k;
    }
    ASSERT_EQ(evaluator->GetKeyCount(1), 3u) << "its turn keyed beside";
}

// A move's variant is the move keyed otherwise: its own file of the same length whose sequence is named by the file
// (the engine finds sequences by name), and a path of its name beside the generic one in the move's record.
TEST_F(ZrAnimDescriptionTest, AMovesVariantsWriteTheirOwnFilesAndStandBesideTheGenericMotionInItsRecord)
{
    const char* text = "<motions base_frequency=\"1\"><pose name=\"high\"><bone name=\"Bip01 R UpperArm\" "
                       "rotation=\"-135 0 0\"/></pose><file path=\"Scripts\\Animations\\Moves.xml\">"
                       "<move label=\"POINT\" path=\"Anim\\Point.kf\" duration=\"1.5\" type=\"up_body\">"
                       "<key time=\"0.5\" pose=\"stand\"/><key time=\"1.5\" pose=\"stand\"/>"
                       "<variant name=\"far\" path=\"Anim\\Point_Far.kf\"><key time=\"0.7\" pose=\"high\"/>"
                       "<key time=\"1.5\" pose=\"stand\"/></variant></move></file></motions>";
    std::vector<ZrAnimDescription::OutputFile> out;
    std::string error;
    ASSERT_TRUE(ZrAnimDescription::Build(m_kSkeleton, text, out, error)) << error;
    const auto find = [&out](const char* path) {
        return std::find_if(out.begin(), out.end(),
                            [path](const ZrAnimDescription::OutputFile& f) { return f.m_strPath == path; });
    };
    const std::pair<const char*, const char*> files[] = {{"Anim\\Point.kf", "POINT"},
                                                         {"Anim\\Point_Far.kf", "Point_Far"}};
    for (const auto& [path, name] : files) {
        const auto file = find(path);
        ASSERT_NE(file, out.end()) << path;
        EnStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(file->m_kBytes.data(), u32(file->m_kBytes.size()))) << path;
        auto* sequence = EnDynamicCast<EnSequenceData>(stream.GetTopObjects().GetAt(0));
        ASSERT_TRUE(sequence) << path;
        EXPECT_EQ(sequence->GetDuration(), 1.5f) << path;
        EXPECT_STREQ(sequence->GetName().GetString(), name) << path;
    }
    EXPECT_NE(find("Anim\\Point.kf")->m_kBytes, find("Anim\\Point_Far.kf")->m_kBytes) << "keyed otherwise";
    const auto document = find("Scripts\\Animations\\Moves.xml");
    ASSERT_NE(document, out.end());
    const std::string xml(document->m_kBytes.begin(), document->m_kBytes.end());
    const size_t generic = xml.find("name=\"generic\" path=\"Anim\\Point.kf\"");
    const size_t far = xml.find("name=\"far\" path=\"Anim\\Point_Far.kf\"");
    EXPECT_NE(generic, std::string::npos) << xml;
    EXPECT_NE(far, std::string::npos) << xml;
    EXPECT_EQ(xml.find("<sequence", generic), xml.find("<sequence", far)) << "one step holds both";
}

// An upper-body move plays over the body's own motion: it keys the spine and what hangs from it, never the pelvis,
// the legs or the root, so a seated or walking body beneath keeps its own; a whole-body move keys them all.
TEST_F(ZrAnimDescriptionTest, AnUpperBodyMoveKeysTheSpineAndWhatHangsFromItOnly)
{
    const char* text = "<motions base_frequency=\"1\"><file path=\"Scripts\\Animations\\Moves.xml\">"
                       "<move label=\"WAVE\" path=\"Anim\\Wave.kf\" duration=\"1\" type=\"up_body idle_action\">"
                       "<key time=\"1\" pose=\"stand\"/></move>"
                       "<move label=\"BOW\" path=\"Anim\\Bow.kf\" duration=\"1\"><key time=\"1\" pose=\"stand\"/></move>"
                       "</file></motions>";
    std::vector<ZrAnimDescription::OutputFile> out;
    std::string error;
    ASSERT_TRUE(ZrAnimDescription::Build(m_kSkeleton, text, out, error)) << error;
    const i32 spine = m_kSkeleton.Find("Bip01 Spine");
    ASSERT_GE(spine, 0);
    const auto within = [this, spine](i32 bone) {
        for (; bone >= 0; bone = m_kSkeleton.m_kBones[size_t(bone)].m_iParent)
            if (bone == spine)
                return true;
        return false;
    };
    const struct
    {
        const char* m_pcPath;
        bool m_bUpper;
    } cases[] = {{"Anim\\Wave.kf", true}, {"Anim\\Bow.kf", false}};
    for (const auto& each : cases) {
        const auto file = std::find_if(out.begin(), out.end(), [&each](const ZrAnimDescription::OutputFile& f) {
            return f.m_strPath == each.m_pcPath;
        });
        ASSERT_NE(file, out.end()) << each.m_pcPath;
        EnStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(file->m_kBytes.data(), u32(file->m_kBytes.size()))) << each.m_pcPath;
        auto* sequence = EnDynamicCast<EnSequenceData>(stream.GetTopObjects().GetAt(0));
        ASSERT_TRUE(sequence) << each.m_pcPath;
        std::set<std::string> keyed;
        for (u32 i = 0; i < sequence->GetEvaluatorCount(); ++i)
            if (const char* bone = sequence->GetEvaluatorAt(i)->GetIDTag().GetString(0))
                keyed.insert(bone);
        for (size_t b = 0; b < m_kSkeleton.m_kBones.size(); ++b) {
            const std::string& name = m_kSkeleton.m_kBones[b].m_strName;
            if (name == "Ball")
                continue;
            EXPECT_EQ(keyed.count(name) != 0, !each.m_bUpper || within(i32(b))) << each.m_pcPath << " " << name;
        }
        EXPECT_EQ(sequence->GetAccumRootName().GetString() == nullptr ||
                      std::string(sequence->GetAccumRootName().GetString()).empty(),
                  each.m_bUpper)
            << each.m_pcPath << " carries root motion only as a whole-body move";
    }
}
