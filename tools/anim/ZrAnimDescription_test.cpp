// ZrAnimDescription tests: the shared skeleton keeps the kit footballer's bones where his scene puts them and adds the
// accumulation pair and the toes; the committed motions build twice to the same bytes; broken descriptions are refused
// with their reason and no file.
#include "tools/anim/ZrAnimDescription.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/animation/EnAnimationSDM.h"
#include "tests/EnTestEngineScope.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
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

// Every node of the kit footballer's skeleton, with its place in the model's frame.
void Collect(const ZrXmlNode* node, const f32* parent, std::map<std::string, std::vector<f32>>& out)
{
    ZrString16 value;
    std::vector<f32> place(parent, parent + 3);
    if (node->GetAttribute(u"translation", value)) {
        f32 t[3] = {0.0f, 0.0f, 0.0f};
        std::sscanf(ZrToUtf8(value).CStr(), "%f %f %f", &t[0], &t[1], &t[2]);
        for (int i = 0; i < 3; ++i)
            place[i] += t[i];
    }
    if (node->GetAttribute(u"name", value) && ZrToUtf8(node->GetName()) == ZrString8("node"))
        out[ZrToUtf8(value).CStr()] = place;
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        Collect(node->GetChild(i), place.data(), out);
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
    const std::string kit = Read(kSource + "/Art/Character/KitModels.xml");
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(kit.data()), u32(kit.size()), &line);
    ASSERT_TRUE(root);
    // The footballer's skeleton is the "Bip01" tree under his first node.
    const ZrXmlNode* player = root->GetChild(0);
    ASSERT_TRUE(player && player->GetChildCount() > 0);
    std::map<std::string, std::vector<f32>> kitBones;
    const f32 origin[3] = {0.0f, 0.0f, 0.0f};
    Collect(player->GetChild(0), origin, kitBones);
    ASSERT_GT(kitBones.size(), 20u);
    // Places in the skeleton's own frame.
    std::vector<std::vector<f32>> places;
    for (const ZrAnimDescription::Bone& bone : m_kSkeleton.m_kBones) {
        std::vector<f32> place(bone.m_afBind, bone.m_afBind + 3);
        if (bone.m_iParent >= 0)
            for (int i = 0; i < 3; ++i)
                place[i] += places[bone.m_iParent][i];
        places.push_back(place);
    }
    for (const auto& [name, place] : kitBones) {
        const i32 index = m_kSkeleton.Find(name);
        ASSERT_GE(index, 0) << name;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(places[index][i], place[i], 1e-5f) << name;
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
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><gait label=\"G\" speed=\"1\"/></file></motions>",
         "needs \"cycle\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" duration=\"1\" path=\"..\\x.kf\"/>"
         "</file></motions>",
         "data path"},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" duration=\"1\" wobble=\"1\"/>"
         "</file></motions>",
         "unknown attribute \"wobble\""},
        {"<motions base_frequency=\"1\"><file path=\"A.xml\"><still label=\"S\" duration=\"1\" loop=\"yes\"/>"
         "</file></motions>",
         "YES or NO"},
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
