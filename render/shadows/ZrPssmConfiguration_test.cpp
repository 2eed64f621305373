// ZrPssmConfiguration tests: the "pssm" element's slices, indices, ranges and transition band, what a save writes
// back, the slice-count property and the instance adopting its descriptor's engine configuration.
#include "render/shadows/ZrPssmConfiguration.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneNames.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ZrPssmConfigurationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
    }
    void TearDown() override { ZrXmlDocManager::GetInstance()->FlushCache(); }

    // The configuration named "P" loaded from its content; null with the stream's error kept on failure.
    ZrPssmConfiguration* Load(ZrGameStream& stream, const std::string& content)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"pssm.xml", "<stream><object class=\"ZrPssmConfiguration\" name=\"P\">" + content +
                                      "</object></stream>");
        if (!stream.Load(ZrPath(u"pssm.xml"), false))
            return nullptr;
        return static_cast<ZrPssmConfiguration*>(stream.GetScene()->FindObjectByName(ZrString8("P")));
    }
    static ZrPssmConfiguration::Descriptor* DescriptorOf(ZrGameStream& stream, ZrPssmConfiguration* object)
    {
        return static_cast<ZrPssmConfiguration::Descriptor*>(stream.GetScene()->GetDescriptor(object));
    }
    // The saved element of "P".
    static ZrRefPtr<ZrXmlNode> Saved(ZrGameStream& stream)
    {
        ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
        for (u32 i = 0; saved && i < saved->GetChildCount(); ++i) {
            ZrString16 name;
            if (saved->GetChild(i)->FindAttribute(ZrSceneNames::NAME_NAME, name) && name == ZrString16(u"P"))
                return ZrRefPtr<ZrXmlNode>(saved->GetChild(i));
        }
        return ZrRefPtr<ZrXmlNode>();
    }

    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(ZrPssmConfigurationTest, SlicesLoadUnderTheirOwnIndicesInAnyOrder)
{
    ZrGameStream stream;
    ZrPssmConfiguration* object =
        Load(stream, "<slices lambda=\"0.25\"><slice index=\"1\" deph_bias_multiplier=\"2\"/>"
                     "<slice index=\"0\" deph_bias_multiplier=\"0.75\"/></slices>");
    ASSERT_TRUE(object) << stream.GetLastErrorMessage().CStr();
    ZrEnPSSMConfiguration* configuration = DescriptorOf(stream, object)->m_spConfiguration;
    ASSERT_EQ(configuration->GetSliceCount(), 2);
    EXPECT_EQ(configuration->GetSliceBiasMultiplier(0), 0.75f);
    EXPECT_EQ(configuration->GetSliceBiasMultiplier(1), 2.0f);
    EXPECT_EQ(configuration->GetLambda(), 0.25f);
    EXPECT_TRUE(configuration->GetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED));
    EXPECT_FALSE(configuration->GetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FAR));
    // Without "transition" the three values are still set.
    EXPECT_EQ(configuration->GetTransitionSizeConstant(), 300.0f);
    EXPECT_EQ(configuration->GetTransitionSizeMultiplier(), 0.0f);
    EXPECT_EQ(configuration->GetTransitionNoiseScale(), 1.0f);
    // The instance shares the descriptor's configuration and has its transitions on.
    EXPECT_EQ(object->GetEngineConfiguration(), configuration);
    EXPECT_TRUE(configuration->GetSliceTransitionEnabled());
    EXPECT_EQ(configuration->GetTransitionMatrix().size(), 16u);
}

TEST_F(ZrPssmConfigurationTest, BadElementsFailWithTheirTexts)
{
    struct Row
    {
        const char* m_pContent;
        const char* m_pError;
    };
    const Row ROWS[] = {
        {"<slices lambda=\"0.5\"><slice index=\"0\"/><slice index=\"0\"/></slices>",
         "PSSM slice index \"0\" defined more than once"},
        {"<slices lambda=\"0.5\"><slice index=\"0\"/><slice index=\"1\"/><slice index=\"3\"/></slices>",
         "PSSM slice index \"2\" not defined"},
        // An index past the count always leaves one below it missing; the highest missing one is named.
        {"<slices lambda=\"0.5\"><slice index=\"7\"/><slice index=\"9\"/></slices>",
         "PSSM slice index \"1\" not defined"},
        {"<slices lambda=\"0.5\"><slice index=\"4000000000\"/></slices>", "PSSM slice index \"0\" not defined"},
        {"<slices lambda=\"1.5\"><slice index=\"0\"/></slices>", "The value of the attribute \"lambda\" is out of range"},
        {"<slices lambda=\"-0.1\"><slice index=\"0\"/></slices>",
         "The value of the attribute \"lambda\" is out of range"},
        {"<slices lambda=\"0.5\"></slices>", "No PSSM slice defined"},
        {"<slices lambda=\"0.5\"><split index=\"0\"/></slices>", "Found an unknown <split> node, <slice> expected"},
        {"<slices lambda=\"0.5\"><slice/></slices>", "Cannot find a \"index\" attribute in the <slice> node"},
        {"<slices lambda=\"0.5\"><slice index=\"-1\"/></slices>",
         "Cannot convert the attribute \"index\" into a ZrUint32: -1"},
        {"", "Cannot find a <slices> child"},
        {"<custom_far_plane distance=\"-1\"/><slices lambda=\"0.5\"><slice index=\"0\"/></slices>",
         "The value of the attribute \"distance\" is out of range"},
        {"<slices lambda=\"0.5\"><slice index=\"0\"/></slices><transition noise_scale=\"2\"/>",
         "The value of the attribute \"noise_scale\" is out of range"},
        {"<slices lambda=\"0.5\"><slice index=\"0\"/></slices><transition size_constant=\"-3\"/>",
         "The value of the attribute \"size_constant\" is out of range"},
        // Nine distinct slices: more than the shaders and the click generator's records serve.
        {"<slices lambda=\"0.5\"><slice index=\"0\"/><slice index=\"1\"/><slice index=\"2\"/><slice index=\"3\"/>"
         "<slice index=\"4\"/><slice index=\"5\"/><slice index=\"6\"/><slice index=\"7\"/><slice index=\"8\"/>"
         "</slices>",
         "The value of the attribute \"index\" is out of range"},
    };
    for (const Row& row : ROWS) {
        ZrGameStream stream;
        EXPECT_FALSE(Load(stream, row.m_pContent)) << row.m_pContent;
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find(row.m_pError), std::string::npos)
            << row.m_pContent << "\n" << stream.GetLastErrorMessage().CStr();
    }
}

TEST_F(ZrPssmConfigurationTest, SaveWritesOnlyWhatDiffersFromTheDefaults)
{
    {
        ZrGameStream stream;
        ZrPssmConfiguration* object = Load(stream, "<slices lambda=\"0.5\"><slice index=\"0\"/>"
                                                   "<slice index=\"1\" deph_bias_multiplier=\"0.75\"/></slices>");
        ASSERT_TRUE(object) << stream.GetLastErrorMessage().CStr();
        ZrRefPtr<ZrXmlNode> saved = Saved(stream);
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->FindChild(ZrSceneNames::NAME_TRANSITION));
        EXPECT_FALSE(saved->FindChild(ZrSceneNames::NAME_CUSTOM_FAR_PLANE));
        ZrXmlNode* slices = saved->FindChild(ZrSceneNames::NAME_SLICES);
        ASSERT_TRUE(slices);
        ASSERT_EQ(slices->GetChildCount(), 2u);
        EXPECT_FALSE(slices->GetChild(0)->HasAttribute(ZrSceneNames::NAME_DEPH_BIAS_MULTIPLIER));
        ZrString16 text;
        ASSERT_TRUE(slices->GetChild(1)->FindAttribute(ZrSceneNames::NAME_DEPH_BIAS_MULTIPLIER, text));
        EXPECT_EQ(std::stof(ZrToUtf8(text).CStr()), 0.75f);
        ASSERT_TRUE(slices->GetChild(1)->FindAttribute(ZrSceneNames::NAME_INDEX, text));
        EXPECT_EQ(text, ZrString16(u"1"));
    }
    {
        ZrGameStream stream;
        ZrPssmConfiguration* object =
            Load(stream, "<custom_far_plane distance=\"250\"/><slices lambda=\"0.5\"><slice index=\"0\"/></slices>"
                         "<transition size_constant=\"300\" noise_scale=\"0.5\"/>");
        ASSERT_TRUE(object) << stream.GetLastErrorMessage().CStr();
        ZrEnPSSMConfiguration* configuration = DescriptorOf(stream, object)->m_spConfiguration;
        EXPECT_TRUE(configuration->GetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FAR));
        EXPECT_EQ(DescriptorOf(stream, object)->Prop_GetCustomFarDistance(), 250.0f);
        ZrRefPtr<ZrXmlNode> saved = Saved(stream);
        ASSERT_TRUE(saved);
        ZrXmlNode* far = saved->FindChild(ZrSceneNames::NAME_CUSTOM_FAR_PLANE);
        ASSERT_TRUE(far);
        EXPECT_TRUE(far->HasAttribute(ZrSceneNames::NAME_DISTANCE));
        ZrXmlNode* transition = saved->FindChild(ZrSceneNames::NAME_TRANSITION);
        ASSERT_TRUE(transition);
        EXPECT_FALSE(transition->HasAttribute(ZrSceneNames::NAME_SIZE_CONSTANT));
        EXPECT_FALSE(transition->HasAttribute(ZrSceneNames::NAME_SIZE_MULTIPLIER));
        EXPECT_TRUE(transition->HasAttribute(ZrSceneNames::NAME_NOISE_SCALE));
    }
}

TEST_F(ZrPssmConfigurationTest, PropertiesReachTheEngineConfiguration)
{
    ZrRefPtr<ZrPssmConfiguration::Descriptor> descriptor(new ZrPssmConfiguration::Descriptor);
    ZrEnPSSMConfiguration* configuration = descriptor->m_spConfiguration;
    EXPECT_EQ(descriptor->Prop_GetSliceCount(), 1);
    EXPECT_FALSE(configuration->GetSliceTransitionEnabled());
    descriptor->Prop_SetSliceCount(2);
    configuration->SetSliceBiasMultiplier(0, 0.5f);
    configuration->SetSliceBiasMultiplier(1, 1.5f);
    descriptor->Prop_SetSliceCount(4);
    const f32 EXPECTED[4] = {0.5f, 1.5f, 1.0f, 1.0f};
    for (u8 i = 0; i < 4; ++i)
        EXPECT_EQ(configuration->GetSliceBiasMultiplier(i), EXPECTED[i]) << int(i);

    configuration->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, false);
    descriptor->Prop_SetSliceLambda(0.9f);
    EXPECT_EQ(descriptor->Prop_GetSliceLambda(), 0.9f);
    EXPECT_TRUE(configuration->GetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED));
    descriptor->Prop_SetSliceTransitionNoiseScale(0.25f);
    EXPECT_EQ(configuration->GetTransitionNoiseScale(), 0.25f);

    // A fresh instance holds a one-slice configuration with transitions on; it adopts the descriptor's.
    ZrRefPtr<ZrPssmConfiguration> object(new ZrPssmConfiguration);
    EXPECT_EQ(object->GetEngineConfiguration()->GetSliceCount(), 1);
    EXPECT_TRUE(object->GetEngineConfiguration()->GetSliceTransitionEnabled());
    ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    EXPECT_EQ(object->GetEngineConfiguration(), configuration);
    EXPECT_TRUE(configuration->GetSliceTransitionEnabled());
}
