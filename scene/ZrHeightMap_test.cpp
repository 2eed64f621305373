// ZrHeightMap tests: grid sizes from the bound, clamped and exact queries, sampling a ground, the stream form and a
// bound of radius 0.
#include "scene/ZrHeightMap.h"

#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
class HeightMapTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
};

// Point (i, j) of a 2 x 2 grid at height i + 10 j.
void FillRamp(ZrHeightMap& map)
{
    for (u32 j = 0; j <= map.GetCellCount(); ++j)
        for (u32 i = 0; i <= map.GetCellCount(); ++i)
            map.SetPoint(i, j,
                         EnPoint3(map.GetOriginX() + f32(i) * map.GetCellSize(),
                                  map.GetOriginY() + f32(j) * map.GetCellSize(), f32(i) + 10.0f * f32(j)));
}
} // namespace

TEST_F(HeightMapTest, GridsQueriesAndTheStreamForm)
{
    struct Case
    {
        f32 radius;
        u32 cells;
        f32 cell;
    };
    for (const Case& c : {Case{2.5f, 5, 1.0f}, Case{0.3f, 1, 0.6f}, Case{1.0f, 2, 1.0f}}) {
        ZrHeightMap map;
        ASSERT_TRUE(map.SetGrid(0.0f, 0.0f, c.radius));
        EXPECT_EQ(map.GetCellCount(), c.cells) << c.radius;
        EXPECT_FLOAT_EQ(map.GetCellSize(), c.cell) << c.radius;
    }
    EnPointer<ZrHeightMap> map(new ZrHeightMap);
    ASSERT_TRUE(map->SetGrid(0.0f, 0.0f, 1.0f));
    FillRamp(*map);
    EXPECT_FLOAT_EQ(map->GetPosition(0.0f, 0.0f).m_fZ, 11.0f);  // grid point (1, 1)
    EXPECT_FLOAT_EQ(map->GetPosition(0.5f, 0.0f).m_fZ, 11.5f);  // between columns
    EXPECT_FLOAT_EQ(map->GetPosition(-9.0f, -9.0f).m_fZ, 0.0f); // clamped to (0, 0)
    EXPECT_FLOAT_EQ(map->GetPosition(9.0f, 0.0f).m_fZ, 12.0f);  // clamped to column 2

    // Its points read back from a file of either byte order: this grid, and one of 625 points, which the load reads
    // in parts of 256.
    EnPointer<ZrHeightMap> large(new ZrHeightMap);
    ASSERT_TRUE(large->SetGrid(3.0f, -2.0f, 12.0f));
    ASSERT_EQ(large->GetPointCount(), 625u);
    FillRamp(*large);
    for (const auto& [grid, little] : {std::pair{map, true}, std::pair{map, false}, std::pair{large, true},
                                       std::pair{large, false}}) {
        SCOPED_TRACE(grid->GetPointCount());
        EnPointer<EnNode> holder(new EnNode);
        grid->SetName("ZrHeightMap");
        holder->AddExtraData("ZrHeightMap", grid);
        EnStream saver;
        saver.SetSaveLittleEndian(little);
        saver.AddTopObject(holder);
        u8* bytes = nullptr;
        u32 size = 0;
        ASSERT_TRUE(saver.SaveToMemory(bytes, size));
        const std::vector<u8> file(bytes, bytes + size);
        EnMemFree(bytes);
        EnStream loader;
        ASSERT_TRUE(EnLoadObjects(loader, file)) << loader.GetLastErrorMessage();
        EnNode* loaded = EnDynamicCast<EnNode>(loader.GetObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(grid->IsEqual(loaded->GetExtraData("ZrHeightMap"))) << (little ? "little" : "big") << " endian";
        loader.Reset();
        // Cut inside its points, the file does not load.
        EXPECT_NE(EnLoadError(std::vector<u8>(file.begin(), file.end() - 40)), 0u);
        holder->RemoveExtraData("ZrHeightMap");
    }
    EnPointer<EnObject> copy(map->Clone());
    EXPECT_TRUE(map->IsEqual(copy));
}

TEST_F(HeightMapTest, AGroundIsSampledOnceAndNoBoundBuildsNothing)
{
    // A ground box under the grid, its top at z = -1, reaching x and y from -1 to 1.
    EnPointer<EnNode> root(new EnNode);
    EnBoxBV* box = new EnBoxBV;
    box->m_afExtent[0] = box->m_afExtent[1] = 1.0f;
    box->m_afExtent[2] = 0.5f;
    box->m_kCenter = EnPoint3(0.0f, 0.0f, -1.5f);
    (new EnCollisionData(root))->SetModelABV(box);
    // Nodes get their bound from their geometry; this one is given its own.
    root->SetWorldBound(EnBound(EnPoint3::ZERO, 2.0f));
    EnPointer<ZrHeightMap> map(new ZrHeightMap);
    ASSERT_TRUE(map->Build(root));
    EXPECT_EQ(root->GetExtraData("ZrHeightMap"), map);
    ASSERT_EQ(map->GetCellCount(), 4u);
    EXPECT_FLOAT_EQ(map->GetPoint(2, 2).m_fZ, -1.0f);  // the centre, over the box
    EXPECT_EQ(map->GetPoint(0, 0).m_fZ, ZrHeightMap::NO_GROUND); // the corner misses
    EXPECT_FLOAT_EQ(map->GetPosition(0.5f, -0.5f).m_fZ, -1.0f);

    EnPointer<EnNode> empty(new EnNode);
    ZrHeightMap lonely;
    const std::string text = "ZrHeightMap::Build error: the bound of  gives no grid (radius 0)\n";
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, text);
    EXPECT_FALSE(lonely.Build(empty));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, text), before + 1);
    EXPECT_EQ(lonely.GetPointCount(), 0u);
}
