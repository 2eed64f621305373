// ZrTreesForest_test: a forest file naming one model in two blocks loads one model holding both blocks' instances
// in file order, and the kit forest places them all (OpenGL device, offscreen); a forest that goes leaves the manager's
// list, also when the graphics never started.
#include "render/trees/ZrTreesForest.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "render/trees/ZrTreesBase.h"
#include "render/trees/ZrTreesInstance.h"
#include "render/trees/ZrTreesManager.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestFileBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
class ZrTreesForestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrTestStartSceneFramework();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"trees.xml", "<params><quality quality=\"0\"><v name=\"ZR_TREES_SETTING_LOD_SCALE\" "
                                   "value=\"1\"/></quality></params>");
        ZrTreesManager::CreateInstance();
        m_pManager = ZrTreesManager::GetInstance();
    }
    void TearDown() override
    {
        ZrTreesManager::DestroyInstance();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    // The broad tree and its painted textures, and the forest file, in a folder of their own.
    std::string WriteForest(const char* folder, const char* forest)
    {
        const std::string dir = ::testing::TempDir() + folder + "/";
        std::system(("mkdir -p '" + dir + "'").c_str());
        for (const char* name : {"Broad.srt", "BroadBark.dds", "BroadLeaf.dds", "BroadBillboard.dds"}) {
            const std::string bytes = ZrTestReadFileBytes(std::string(BTV_GAMEDATA_DIR) + "/Forests/Club/" + name);
            EXPECT_FALSE(bytes.empty()) << name;
            FILE* f = std::fopen((dir + name).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        FILE* f = std::fopen((dir + "Forest.stf").c_str(), "wb");
        std::fputs(forest, f);
        std::fclose(f);
        return dir + "Forest.stf";
    }
    ZrMemoryXmlFiles m_kFiles;
    ZrTreesManager* m_pManager = nullptr;
};
} // namespace

TEST_F(ZrTreesForestTest, AModelNamedInTwoBlocksIsOneModelWithEveryInstanceInFileOrder)
{
    EnOffscreenRenderer gl;
    if (!gl.Make(64, 64))
        GTEST_SKIP() << "no OpenGL device";
    const std::string file = WriteForest("ZrTreesForestTwice", "Broad.srt\n2\n10 0 0\n20 0 0\n"
                                                               "Broad.srt\n1\n30 0 0\n"
                                                               "Broad.srt\n0\n");
    m_pManager->LoadConfiguration(ZrPath(u"trees.xml"));
    ASSERT_TRUE(m_pManager->InitGraphics());
    ZrString16 path;
    path.FromUtf8(file.c_str());
    ZrRefPtr<ZrTreesForest> forest = new ZrTreesForest();
    EXPECT_TRUE(forest->LoadForestFile(ZrPath(path)));
    ASSERT_EQ(forest->GetTreeModelCount(), 1u);
    ZrTreesBase* model = forest->GetTreeModel(0);
    ASSERT_EQ(model->GetInstanceCount(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(model->GetInstance(i)->GetKitInstance().GetPos().x, 10.0f * f32(i + 1)) << i;
        EXPECT_EQ(model->GetInstance(i)->GetModelIndex(), i32(i)) << i;
    }
    EXPECT_EQ(forest->GetKitForest().GetInstanceCount(model->GetKitTree()), 3u);
    EXPECT_EQ(m_pManager->GetForestCount(), 1u);
}

TEST_F(ZrTreesForestTest, AForestThatGoesLeavesTheManagersListAlsoWhenTheGraphicsNeverStarted)
{
    const u32 before = m_pManager->GetForestCount();
    {
        ZrRefPtr<ZrTreesForest> forest = new ZrTreesForest();
        m_pManager->AddForest(forest.Get());
        m_pManager->AddForest(forest.Get());
        EXPECT_EQ(m_pManager->GetForestCount(), before + 1);
        // A level on the recording device: the graphics do not start, so its detach releases nothing.
        EXPECT_FALSE(m_pManager->InitGraphics());
        EXPECT_FALSE(m_pManager->ReleaseGraphics());
    }
    // The next level's start would walk the gone forest.
    EXPECT_EQ(m_pManager->GetForestCount(), before);
    m_pManager->RemoveForest(nullptr);
    EXPECT_EQ(m_pManager->GetForestCount(), before);
}
