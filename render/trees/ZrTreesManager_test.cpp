// ZrTreesManager_test: the configuration loaded once per level, the model cache keyed by the whole path, the light
// material's defaults and the quality index.
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "render/trees/ZrTreesManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<u8> BushBytes()
{
    ZrTreeKit::SModel m;
    const f32 extents[6] = {-1, -1, 0, 1, 1, 1.5f};
    std::memcpy(m.m_afExtents, extents, sizeof(extents));
    m.m_uTrunkSides = 5;
    m.m_fTrunkHeight = 0.4f;
    ZrTreeKit::CArray<u8> bytes;
    ZrTreeKit::WriteModel(m, bytes);
    return std::vector<u8>(bytes.begin(), bytes.end());
}

std::string WriteModel(const std::string& name)
{
    const std::string path = ::testing::TempDir() + name;
    const std::vector<u8> bytes = BushBytes();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

class ZrTreesManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Engine objects (the render clicks) need the engine, started once per process.
        ZrTestStartSceneFramework();
        ZrLogger::Create();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    ZrMemoryXmlFiles m_kFiles;
    ZrTreesManager m_kManager;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(ZrTreesManagerTest, ASecondLoadDoesNothingUntilTheLevelIsReleased)
{
    m_kFiles.Set(u"a.xml", "<params><settings name=\"ZR_TREES_SETTING_CULL_CELL_SIZE\" value=\"40\"/></params>");
    m_kFiles.Set(u"b.xml", "<params><settings name=\"ZR_TREES_SETTING_CULL_CELL_SIZE\" value=\"60\"/></params>");
    m_kManager.LoadConfiguration(ZrPath(u"a.xml"));
    m_kManager.LoadConfiguration(ZrPath(u"b.xml"));
    EXPECT_FLOAT_EQ(m_kManager.GetConfiguration().m_fCullCellSize, 40.0f);
    m_kManager.ReleaseConfiguration();
    m_kManager.LoadConfiguration(ZrPath(u"b.xml"));
    EXPECT_FLOAT_EQ(m_kManager.GetConfiguration().m_fCullCellSize, 60.0f);
}

TEST_F(ZrTreesManagerTest, AFailedFileWarnsAndTakesTheDefaults)
{
    m_kFiles.Set(u"bad.xml", "<params><settings name=\"ZR_TREES_SETTING_CULL_CELL_SIZE\" value=\"40\"/>"
                             "<settings name=\"ZR_TREES_MULTI-THREADED\" value=\"yes\"/></params>");
    m_kManager.LoadConfiguration(ZrPath(u"bad.xml"));
    EXPECT_FLOAT_EQ(m_kManager.GetConfiguration().m_fCullCellSize, 100.0f);
    EXPECT_EQ(m_kManager.GetConfiguration().m_kRenderInfo.m_iShadowMapCount, 3);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark,
                                  "Cannot load the trees configuration in bad.xml. Switching to the default "
                                  "configuration\n"),
              1u);
}

TEST_F(ZrTreesManagerTest, PathsOfOneHashGiveTwoModelsAndOnePathOne)
{
    // 'B' 'z' and 'C' 0x15 hash alike (66 × 101 + 122 = 67 × 101 + 21), and so do the whole paths.
    const std::string first = WriteModel("ZrTreesBz.srt"), second = WriteModel("ZrTreesC\x15.srt");
    ASSERT_EQ(ZrLabel8::HashName(first.c_str()), ZrLabel8::HashName(second.c_str()));
    ZrRefPtr<ZrTreesBase> a = m_kManager.LoadTreeModel(first.c_str());
    ZrRefPtr<ZrTreesBase> b = m_kManager.LoadTreeModel(second.c_str());
    ZrRefPtr<ZrTreesBase> again = m_kManager.LoadTreeModel(first.c_str());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(a.Get(), again.Get());
    EXPECT_EQ(m_kManager.GetTreeModelCount(), 2u);
    EXPECT_EQ(std::string(a->GetDirectory().CStr()), ::testing::TempDir());
    EXPECT_EQ(a->GetInstance(a->GetInstanceCount()), nullptr);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST_F(ZrTreesManagerTest, AModelThatCannotBeReadLogsAndGivesNull)
{
    const std::string cut = ::testing::TempDir() + "ZrTreesCut.srt";
    FILE* f = std::fopen(cut.c_str(), "wb");
    std::fwrite("ZRTK", 1, 4, f);
    std::fclose(f);
    for (const std::string& path : {cut, ::testing::TempDir() + "ZrTreesNone.srt"})
        EXPECT_FALSE(m_kManager.LoadTreeModel(path.c_str())) << path;
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, "Error opening tree model from file "), 2u);
    EXPECT_EQ(m_kManager.GetTreeModelCount(), 0u);
    std::remove(cut.c_str());
}

TEST_F(ZrTreesManagerTest, MissingLightsKeepTheDefaultsAndTheQualityStaysBelowFour)
{
    const f32 sunDiffuse[3] = {0.9f, 0.8f, 0.7f};
    m_kManager.UpdateLightMaterial(nullptr, sunDiffuse, nullptr, nullptr);
    m_kManager.UpdateLightMaterial(nullptr, nullptr, nullptr, nullptr);
    const ZrTreesLightMaterial& m = m_kManager.GetRenderInfo().m_kLightMaterial;
    const f32 expected[4][3] = {{0.1f, 0.1f, 0.15f}, {1, 1, 1}, {1, 1, 1}, {1, 0, 0}};
    const f32* got[4] = {m.m_afAmbient, m.m_afDiffuse, m.m_afSpecular, m_kManager.GetSunDirection()};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(got[r][k], expected[r][k]) << r << " " << k;
    EXPECT_TRUE(m_kManager.SetQuality(3));
    EXPECT_FALSE(m_kManager.SetQuality(4));
    EXPECT_EQ(m_kManager.GetQuality(), 3u);
}
