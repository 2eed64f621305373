// ZrTreesConfiguration_test: the trees configuration file, its failures and the default configuration.
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "render/trees/ZrTreesConfiguration.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ZrTreesConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    // Parses the text as the file "trees.xml"; the configuration starts from odd values so that defaults show.
    bool Parse(const std::string& text)
    {
        m_kFiles.Set(u"trees.xml", text);
        ZrXmlDocManager::GetInstance()->FlushCache();
        return m_kConfig.Parse(ZrPath(u"Levels\\trees.xml"));
    }
    static std::string Setting(const char* key, const char* value)
    {
        return std::string("<settings name=\"") + key + "\" value=\"" + value + "\"/>";
    }
    ZrMemoryXmlFiles m_kFiles;
    ZrTreesConfiguration m_kConfig;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(ZrTreesConfigurationTest, NoPathAndNoSettingGiveTheDefaultsWithoutALine)
{
    m_kConfig.m_fCullCellSize = 7.0f;
    m_kConfig.m_kRenderInfo.m_iShadowMapCount = 0;
    EXPECT_TRUE(m_kConfig.Parse(ZrPath()));
    EXPECT_FLOAT_EQ(m_kConfig.m_fCullCellSize, 100.0f);
    EXPECT_EQ(m_kConfig.m_kRenderInfo.m_iShadowMapCount, 3);
    EXPECT_EQ(m_kConfig.m_kRenderInfo.m_iShadowMapSize, 2048);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, m_uMark), "");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark), "");
    // The shader path keeps its trailing separator; the four grass cells take the defaults' own template.
    const std::string shaders = m_kConfig.m_kRenderInfo.m_strShaderPath.CStr();
    EXPECT_EQ(shaders.substr(shaders.size() - 13), "Tree\\Shaders\\");
    ASSERT_EQ(m_kConfig.m_aGrassCells.size(), 4u);
    EXPECT_FLOAT_EQ(m_kConfig.m_aGrassCells[3].m_fWidthLow, 0.7f);
    EXPECT_FLOAT_EQ(m_kConfig.m_fGrassFrequencySum, 4.0f);
    EXPECT_FLOAT_EQ(m_kConfig.m_kGrassWind.m_fSecondaryDistanceLow, 0.2f);
    EXPECT_FLOAT_EQ(m_kConfig.m_kGrassWind.m_fSecondaryDistanceHigh, 0.1f);
    EXPECT_FLOAT_EQ(m_kConfig.m_akQuality[3].m_fLodScale, 0.0f);
}

TEST_F(ZrTreesConfigurationTest, AnotherRootIsRefusedWithItsLine)
{
    EXPECT_FALSE(Parse("<config>" + Setting("ZR_TREES_SETTING_CULL_CELL_SIZE", "5") + "</config>"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Unexpected tag config looking for <config />\n"), 1u);
}

TEST_F(ZrTreesConfigurationTest, ValuesThatFailTheFile)
{
    const std::string rows[] = {
        Setting("ZR_TREES_MULTI-THREADED", "yes"),
        Setting("ZR_TREES_RENDERINFO_FOG_COLOUR", "0.5 0.5"),
        Setting("ZR_TREES_RENDERINFO_FOG_COLOUR", "0.5 0.5 0.5 0.5"),
        "<quality quality=\"4\"><q name=\"ZR_TREES_SETTING_LOD_SCALE\" value=\"1\"/></quality>",
        "<quality quality=\"-1\"/>",
        "<quality/>",
        "<quality quality=\"0\"><q name=\"ZR_TREES_SETTING_LOD_SCALE\"/></quality>",
        "<settings name=\"ZR_TREES_SETTING_CULL_CELL_SIZE\"/>",
    };
    for (const std::string& row : rows)
        EXPECT_FALSE(Parse("<params>" + row + "</params>")) << row;
}

TEST_F(ZrTreesConfigurationTest, ValuesAndTheirTypes)
{
    ASSERT_TRUE(Parse("<params>" + Setting("ZR_TREES_POPULATE_BUFFER_COUNT", "0x10") +
                      Setting("ZR_TREES_SETTING_TRANSPARENT_TEXTURE_MODE", "010") +
                      Setting("ZR_TREES_RENDERINFO_MAX_ANISOTROPY", "12abc") +
                      Setting("ZR_TREES_RENDERINFO_VISIBILITY", "not a number") +
                      Setting("ZR_TREES_SETTING_CULL_CELL_SIZE", "25.5") +
                      Setting("ZR_TREES_GRASS_TEXTURE_ROWS_NUM", "0") +
                      Setting("ZR_TREES_GRASS_TEXTURE_COLS_NUM", "99") +
                      Setting("ZR_TREES_GRASS_RT_SIZE", "100000") +
                      Setting("ZR_TREES_RENDERINFO_SUN_COLOUR", "0.1, 0.2 0.3") +
                      Setting("ZR_TREES_RENDERINFO_FOG_COLOUR", "0.4,0.5,0.6") +
                      Setting("ZR_TREES_MULTI-THREADED", "TRUE") + Setting("ZR_TREES_UNKNOWN_KEY", "whatever") +
                      Setting("ZR_TREES_SETTING_CULL_CELL_SIZE", "999") +
                      "<quality quality=\"2\"><a name=\"ZR_TREES_SETTING_LOD_SCALE\" value=\"1.5\"/>"
                      "<b name=\"ZR_TREES_GRASS_DENSITY\" value=\"7\"/><c name=\"OTHER\" value=\"x\"/></quality>"
                      "</params>"));
    EXPECT_EQ(m_kConfig.m_iPopulateBufferCount, 16);
    EXPECT_EQ(m_kConfig.m_iTransparentTextureMode, 8);
    EXPECT_EQ(m_kConfig.m_kRenderInfo.m_iMaxAnisotropy, 0); // unparsable: kept
    EXPECT_FLOAT_EQ(m_kConfig.m_kRenderInfo.m_fVisibility, 2000.0f);
    EXPECT_FLOAT_EQ(m_kConfig.m_fCullCellSize, 25.5f); // the first of two
    EXPECT_EQ(m_kConfig.m_iGrassTextureRows, 1);
    EXPECT_EQ(m_kConfig.m_iGrassTextureCols, 16);
    EXPECT_EQ(m_kConfig.m_iGrassRtSize, 4096);
    EXPECT_FLOAT_EQ(m_kConfig.m_kRenderInfo.m_afSunColour[2], 0.3f);
    EXPECT_FLOAT_EQ(m_kConfig.m_kRenderInfo.m_afFogColour[1], 0.5f);
    EXPECT_TRUE(m_kConfig.m_bMultiThreaded);
    EXPECT_FLOAT_EQ(m_kConfig.m_akQuality[2].m_fLodScale, 1.5f);
    EXPECT_EQ(m_kConfig.m_akQuality[2].m_iGrassDensity, 7);
    // A parsed file sets no shadow maps; its cells come from the file's template.
    EXPECT_EQ(m_kConfig.m_kRenderInfo.m_iShadowMapCount, 0);
    EXPECT_EQ(m_kConfig.m_kRenderInfo.m_iShadowMapSize, 0);
    ASSERT_EQ(m_kConfig.m_aGrassCells.size(), 16u);
    EXPECT_FLOAT_EQ(m_kConfig.m_aGrassCells[0].m_fWidthLow, 5.5f);
    EXPECT_FLOAT_EQ(m_kConfig.m_aGrassCells[0].m_fElevationLow, -10000000.0f);
}

TEST_F(ZrTreesConfigurationTest, PathsStayInsideTheDataFolders)
{
    ASSERT_TRUE(Parse("<params>" + Setting("ZR_TREES_RENDERINFO_SHADER_PATH", "..\\..\\etc\\") +
                      Setting("ZR_TREES_GRASS_TEXTURE", "Forests\\Club\\Grass.dds") + "</params>"));
    const std::string shaders = m_kConfig.m_kRenderInfo.m_strShaderPath.CStr();
    EXPECT_EQ(shaders.substr(shaders.size() - 13), "Tree\\Shaders\\");
    const std::string grass = m_kConfig.m_strGrassTexture.CStr();
    EXPECT_EQ(grass.substr(grass.size() - 22), "Forests\\Club\\Grass.dds");
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark, "leaves the data folders"), 1u);
}

TEST_F(ZrTreesConfigurationTest, AMissingFileLogsAndFails)
{
    EXPECT_FALSE(m_kConfig.Parse(ZrPath(u"Levels\\absent.xml")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Error loading the trees config in "), 1u);
}

TEST_F(ZrTreesConfigurationTest, GrassCellsKeepThePreviousRecordOfTheirIndex)
{
    m_kConfig.m_aGrassCells.clear();
    ZrTreesGrassCell kept;
    kept.m_iCellIndex = 1;
    kept.m_fFrequency = 3.0f;
    m_kConfig.m_aGrassCells.push_back(kept);
    kept.m_fFrequency = 9.0f; // a second record of index 1 loses
    m_kConfig.m_aGrassCells.push_back(kept);
    m_kConfig.BuildGrassCells();
    ASSERT_EQ(m_kConfig.m_aGrassCells.size(), 4u);
    EXPECT_EQ(m_kConfig.m_aGrassCells[1].m_iCellIndex, 1);
    EXPECT_FLOAT_EQ(m_kConfig.m_aGrassCells[1].m_fFrequency, 3.0f);
    EXPECT_FLOAT_EQ(m_kConfig.m_fGrassFrequencySum, 6.0f);
}
