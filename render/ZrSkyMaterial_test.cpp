// ZrSkyMaterial tests: the two variants by name, the untextured one reading its node library first (and absent
// without it), the dome's material flags, and the sky parameter block read from and written to XML by its bits.
#include "render/ZrSkyMaterial.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/material/EnMaterialNode.h"
#include "tests/EnTestMaterialScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string ReadBundledSkyLibrary()
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders/SkyMaterialNodeLibrary.xml", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ZrSkyMaterialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        // After the framework: a scope made before it would stop the engine under it.
        m_kScope.emplace();
        m_kFiles.Set(u"SkyMaterialNodeLibrary.xml", ReadBundledSkyLibrary());
    }
    void TearDown() override
    {
        ZrEnSkyMaterial::ReleaseAll();
        m_kScope.reset();
    }

    std::optional<EnTestMaterialScope> m_kScope;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(ZrSkyMaterialTest, TheVariantsAreMadeOnceByNameAndTheUntexturedOneNeedsItsLibrary)
{
    m_kFiles.Remove(u"SkyMaterialNodeLibrary.xml");
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrEnSkyMaterial::Get(false), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Error loading material library for ZrEnSkyMaterial"), 1u);
    EXPECT_FALSE(ZrEnSkyMaterial::CreateAll());
    m_kFiles.Set(u"SkyMaterialNodeLibrary.xml", ReadBundledSkyLibrary());

    ASSERT_TRUE(ZrEnSkyMaterial::CreateAll());
    EnSkyMaterial* textured = ZrEnSkyMaterial::Get(true);
    EnSkyMaterial* untextured = ZrEnSkyMaterial::Get(false);
    ASSERT_TRUE(textured && untextured);
    EXPECT_STREQ(textured->GetName().GetString(), "ZrEnSkyMaterial_T");
    EXPECT_STREQ(untextured->GetName().GetString(), "ZrEnSkyMaterial_NT");
    EXPECT_EQ(ZrEnSkyMaterial::Get(true), textured) << "found by name the second time";
    // The untextured variant's cube-map fragment is its library's; the textured one samples the cube map.
    EnPointer<EnMaterialNode> plain(untextured->GetFragmentNode(EnFixedString("SampleCubeMap")));
    EnPointer<EnMaterialNode> sampled(textured->GetFragmentNode(EnFixedString("SampleCubeMap")));
    auto* plainFragment = dynamic_cast<EnMaterialFragmentNode*>(plain.Get());
    auto* sampledFragment = dynamic_cast<EnMaterialFragmentNode*>(sampled.Get());
    ASSERT_TRUE(plainFragment && sampledFragment);
    ASSERT_GT(plainFragment->GetCodeBlockCount(), 0u);
    ASSERT_GT(sampledFragment->GetCodeBlockCount(), 0u);
    EXPECT_NE(std::string(plainFragment->GetCodeBlockAt(0)->GetText()).find("float4(1.0, 1.0, 1.0, 1.0)"),
              std::string::npos);
    EXPECT_NE(std::string(sampledFragment->GetCodeBlockAt(0)->GetText()).find("texCUBE"), std::string::npos);

    EnPointer<ZrEnSkyDome> dome(new ZrEnSkyDome);
    EXPECT_STREQ(dome->GetRTTI()->GetName(), "ZrEnSkyDome");
    EXPECT_FALSE(dome->IsMaterialChanged());
    dome->SetSkyMaterial(untextured);
    EXPECT_TRUE(dome->IsMaterialChanged() && dome->IsMaterialPending());
    EXPECT_EQ(dome->GetMaterial(), untextured);
}

TEST_F(ZrSkyMaterialTest, TheParameterBlockReadsAndWritesTheAttributesItsBitsName)
{
    ZrSkyParameters fresh;
    EXPECT_EQ(fresh.m_uMask, 0u);
    EXPECT_EQ(fresh.m_kFogColor.GetG(), 1.0f);
    EXPECT_EQ(fresh.GetValue(ZrSkyParameters::BIT_EXPOSURE), 0.0f);
    EXPECT_EQ(std::u16string(ZrSkyParameters::GetAttributeName(13)), u"skydome_detail_horizon_bias");
    EXPECT_EQ(ZrSkyParameters::GetAttributeName(14), nullptr);

    const char* xml = "<atmosphere fog_color=\"0.5 0.25 0.75\" exposure=\"2\" skydome_radius=\"900\"/>";
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
    ASSERT_TRUE(node);
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrSkyParameters read;
    ASSERT_TRUE(ReadSkyParameters(stream, node.Get(), read));
    EXPECT_EQ(read.m_uMask, (1u << 0) | (1u << 9) | (1u << 10));
    EXPECT_FLOAT_EQ(read.m_kFogColor.GetB(), 0.75f);
    EXPECT_FLOAT_EQ(read.GetValue(ZrSkyParameters::BIT_EXPOSURE), 2.0f);
    EXPECT_FLOAT_EQ(read.GetValue(ZrSkyParameters::BIT_SKYDOME_RADIUS), 900.0f);

    const char* bad = "<atmosphere sun_size=\"large\"/>";
    ZrRefPtr<ZrXmlNode> broken = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(bad), u32(std::strlen(bad)), nullptr);
    ZrSkyParameters refused;
    EXPECT_FALSE(ReadSkyParameters(stream, broken.Get(), refused));

    // Written back, only the marked attributes appear and read again to the same block.
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"atmosphere"));
    WriteSkyParameters(out.Get(), read);
    EXPECT_TRUE(out->HasAttribute(ZrConstString16(u"exposure")));
    EXPECT_FALSE(out->HasAttribute(ZrConstString16(u"sun_size")));
    ZrSkyParameters again;
    ASSERT_TRUE(ReadSkyParameters(stream, out.Get(), again));
    EXPECT_EQ(again.m_uMask, read.m_uMask);
    EXPECT_FLOAT_EQ(again.m_kFogColor.GetR(), 0.5f);
    EXPECT_FLOAT_EQ(again.GetValue(ZrSkyParameters::BIT_SKYDOME_RADIUS), 900.0f);
}
