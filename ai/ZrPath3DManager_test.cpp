// ZrPath3DManager tests: loading and placing the graph file, the searches through the manager, avoiding held
// nodes, the running track, nearest queries and drop points, the walkable surface, and every query without a path
// finder; what scripts reach of it.
#include "ai/ZrPath3DManager.h"

#include "core/ZrRefPtr.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrPathGraphFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The program form of a file written into the test's temporary folder (backslashes).
ZrPath WriteTemporaryGraph(const std::string& name, const std::string& bytes)
{
    const std::string file = ::testing::TempDir() + name;
    FILE* out = std::fopen(file.c_str(), "wb");
    EXPECT_TRUE(out);
    if (out) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    std::u16string text;
    for (char c : file)
        text.push_back(c == '/' ? u'\\' : char16_t(c));
    return ZrPath(ZrString16(text.c_str()));
}

ZrPath WithoutBinSuffix(const ZrPath& path)
{
    std::u16string text(path.ToString16().CStr());
    return ZrPath(ZrString16(text.substr(0, text.size() - 4).c_str()));
}

class Path3DManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrPath3DManager::Destroy();
        ASSERT_TRUE(ZrPath3DManager::Create());
        m_pManager = ZrPath3DManager::Get();
    }
    void TearDown() override { ZrPath3DManager::Destroy(); }

    std::vector<u32> Route(const ZrVec3& from, const ZrVec3& to, i32 mode = 0, i32 agent = -1)
    {
        std::vector<ZrPathNode::Point> path;
        bool done = false;
        EXPECT_TRUE(m_pManager->FindPath(path, false, from, to, mode, agent, false, ZrVec3(0, 0, 0), &done));
        EXPECT_TRUE(done);
        std::vector<u32> nodes;
        for (const ZrPathNode::Point& point : path)
            nodes.push_back(point.m_uNavmeshIndex);
        return nodes;
    }

    ZrPath3DManager* m_pManager = nullptr;
};

TEST_F(Path3DManagerTest, TheGraphFileLoadsPlacedAtTheAnchorAndACutFileLoadsNothing)
{
    const std::string bytes = ZrPathGraphBytes(ZrFixtureGymGrid());
    const ZrPath file = WriteTemporaryGraph("Grid.bin", bytes);
    // A quarter turn about z and a move: (2, 0, 0) lands at (10, 22, 1).
    const ZrMat3 rotation(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    const ZrVec3 translation(10.0f, 20.0f, 1.0f);
    ASSERT_TRUE(m_pManager->Load(rotation, translation, WithoutBinSuffix(file)));
    ASSERT_TRUE(m_pManager->IsInitialised());
    const ZrPathGraph& graph = *m_pManager->GetPathGraph();
    EXPECT_EQ(graph.GetCount(), 6u);
    const ZrVec3 placed = graph.GetPosition(1);
    EXPECT_NEAR(placed.m_fX, 10.0f, 1e-5f);
    EXPECT_NEAR(placed.m_fY, 22.0f, 1e-5f);
    EXPECT_NEAR(placed.m_fZ, 1.0f, 1e-5f);
    EXPECT_EQ(m_pManager->GetClosestNode(ZrVec3(10.1f, 21.9f, 1.0f)), 1u);

    // A cut copy: false, one line, no path finder left.
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    const ZrPath cut = WriteTemporaryGraph("Cut.bin", bytes.substr(0, bytes.size() - 5));
    EXPECT_FALSE(m_pManager->Load(ZrMat3::IDENTITY, ZrVec3(0, 0, 0), WithoutBinSuffix(cut)));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "ZrPathGraph Stream seems corrupted (file: "), 1u);
    EXPECT_FALSE(m_pManager->IsInitialised());
    EXPECT_FALSE(m_pManager->Load(ZrMat3::IDENTITY, ZrVec3(0, 0, 0), ZrPath(u"NoSuchFolder\\Mesh")));
}

TEST_F(Path3DManagerTest, TheGraphFileReadsAsItsBytesDoAndADamagedFileIsNamedInItsLine)
{
    const std::string bytes = ZrPathGraphBytes(ZrFixtureGymGrid());
    // Bytes past the last record are never read.
    ZrPathGraph graph;
    ASSERT_TRUE(graph.LoadFromStream(WriteTemporaryGraph("Longer.bin", bytes + std::string(7, '\x5a'))));
    EXPECT_EQ(ZrPathGraphBytes(graph), bytes);
    const struct
    {
        const char* m_pName;
        std::string m_kBytes;
    } rows[] = {
        {"CutInTheHeader.bin", bytes.substr(0, 1)},
        {"CutInTheNodes.bin", bytes.substr(0, 20)},
        {"CutInTheLinks.bin", bytes.substr(0, bytes.size() - 1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pName);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrPathGraph cut;
        EXPECT_FALSE(cut.LoadFromStream(WriteTemporaryGraph(row.m_pName, row.m_kBytes)));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "ZrPathGraph Stream seems corrupted (file: "), 1u);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, row.m_pName), 1u);
        EXPECT_EQ(cut.GetCapacity(), 0u);
    }
}

TEST_F(Path3DManagerTest, WithoutAPathFinderEveryQueryAnswersNone)
{
    std::vector<ZrPathNode::Point> path{ZrPathNode::Point(ZrVec3(1, 1, 1))};
    bool done = false;
    const ZrVec3 p(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(m_pManager->FindPath(path, false, p, p, 0, -1, false, p, &done));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(m_pManager->FindPathAvoiding(p, p, 0, -1, {0, 1}, false, p, path, &done));
    EXPECT_EQ(m_pManager->GetClosestNode(p), ZrPath3DManager::NO_NODE);
    EXPECT_FALSE(m_pManager->GetClosestDropPoint(p, 0x2).IsNode());
    EXPECT_FALSE(m_pManager->GetClosestDropPointExact(p, 0x2, -1).IsNode());
    EXPECT_FALSE(m_pManager->IsOnWalkableSurface(p));
    EXPECT_FALSE(m_pManager->HasAnyFlag(0, 0xFFFFFFFF));
    EXPECT_EQ(m_pManager->GetNodeOwner(0), -1);
    EXPECT_EQ(m_pManager->GetNodeStatus(0), 0u);
    EXPECT_EQ(m_pManager->AddNodeUser(0), 0u);
    std::vector<u32> near{5};
    m_pManager->GetNodesWithinRadius(near, p, 10.0f);
    EXPECT_TRUE(near.empty());
    m_pManager->SetNodeFlag(0, 0x10, true);
    m_pManager->MarkNodesSkipped({0}, true, false);
    EXPECT_EQ(m_pManager->GetPathGraph(), nullptr);
}

TEST_F(Path3DManagerTest, AvoidingMarksAndReleasesOnlyTheFirstTwentyNodesThatAreFreeOrTheAgents)
{
    // A line of 30 person nodes; nodes 0 to 24 claimed by agent 5 but node 10 by agent 6.
    std::vector<ZrPathGraphFixtureNode> nodes;
    std::vector<std::pair<u16, u16>> pairs;
    for (u16 i = 0; i < 30; ++i) {
        nodes.push_back({f32(i), 0.0f, 0x2});
        if (i)
            pairs.push_back({u16(i - 1), i});
    }
    ZrPathGraph graph = ZrMakeFixtureGraph(nodes, ZrBothWays(pairs));
    std::vector<u16> held;
    for (u16 i = 0; i < 25; ++i) {
        graph.SetNodeFlag(i, ZrPathGraph::FLAG_CURRENTLY_USED | ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK, true);
        graph.SetNodeOwner(i, i == 10 ? 6 : 5);
        held.push_back(u16(24 - i)); // 24 down to 0: the first twenty are 24 .. 5
    }
    m_pManager->LoadGraph(std::move(graph), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    std::vector<ZrPathNode::Point> path;
    bool done = false;
    // From node 29 towards node 0: the skipped nodes 24 .. 5 cut the line during the search.
    EXPECT_TRUE(m_pManager->FindPathAvoiding(ZrVec3(29, 0, 0), ZrVec3(0, 0, 0), 0, 5, held, false, ZrVec3(0, 0, 0),
                                             path, &done));
    EXPECT_TRUE(done);
    EXPECT_TRUE(path.empty());
    for (u16 i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const bool released = i >= 5 && i != 10;
        EXPECT_EQ(m_pManager->GetNodeStatus(i), released ? 0x2u : 0x2003u);
        EXPECT_EQ(m_pManager->GetNodeOwner(i), released ? -1 : (i == 10 ? 6 : 5));
    }
    // Now that they are released the way is open.
    EXPECT_EQ(Route(ZrVec3(29, 0, 0), ZrVec3(0, 0, 0)).size(), 29u);
}

TEST_F(Path3DManagerTest, TheRunningTrackModeSearchesAndKeepsToTheTrack)
{
    // A square: 0 (0,0) and 2 (2,0) track nodes joined by 1 (1,0) off the track and by 3 (1,1), 4 (1,2) on it.
    const u32 track = ZrPathGraph::FLAG_IS_RUNNING_TRACK | 0x2;
    m_pManager->LoadGraph(ZrMakeFixtureGraph({{0, 0, track}, {1, 0, 0x2}, {2, 0, track}, {0.5f, 1, track}, {1.5f, 1, track}},
                                             ZrBothWays({{0, 1}, {1, 2}, {0, 3}, {3, 4}, {4, 2}})),
                          ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    EXPECT_EQ(Route(ZrVec3(0, 0, 0), ZrVec3(2, 0, 0)), (std::vector<u32>{0, 1}));
    EXPECT_EQ(Route(ZrVec3(0, 0, 0), ZrVec3(2, 0, 0), 2), (std::vector<u32>{0, 3, 4}));
    // Start and goal are running-track nodes even from off the track.
    EXPECT_EQ(Route(ZrVec3(1, 0, 0), ZrVec3(2.1f, 0, 0), 2), (std::vector<u32>{0, 3, 4}));
    // Once the track runs over node 1 too, mode 2 takes it.
    m_pManager->GetPathGraph()->SetNodeFlag(1, ZrPathGraph::FLAG_IS_RUNNING_TRACK, true);
    EXPECT_EQ(Route(ZrVec3(0, 0, 0), ZrVec3(2, 0, 0), 2), (std::vector<u32>{0, 1}));
}

TEST_F(Path3DManagerTest, NearestQueriesIgnoreRoomsAndDropPointsNeverShowTheHighBits)
{
    // 0 in the pub, 1 outdoors nearer the query, 2 in the gym with the three high bits set.
    m_pManager->LoadGraph(ZrMakeFixtureGraph({{0, 0, 0x2 | ZrPathGraph::FLAG_IS_PUB}, {0.5f, 0, 0x2},
                                              {3, 0, 0xE0000002u | ZrPathGraph::FLAG_IS_GYM | 0x800}},
                                             {}),
                          ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    EXPECT_EQ(m_pManager->GetClosestWalkablePoint(ZrVec3(0.3f, 0, 0)).m_uNode, 1u);
    EXPECT_EQ(m_pManager->GetClosestNode(ZrVec3(0.1f, 0, 0)), 0u);
    const ZrDropPoint gym = m_pManager->GetClosestVehicleHome(ZrVec3(0, 0, 0));
    EXPECT_EQ(gym.m_uNode, 2u);
    EXPECT_EQ(u32(gym.m_iStatus), 0x2u | ZrPathGraph::FLAG_IS_GYM | 0x800);
    EXPECT_TRUE(gym.IsGym());
    EXPECT_FALSE(gym.IsPub());
    EXPECT_FLOAT_EQ(gym.GetPoint().m_fX, 3.0f);
    EXPECT_EQ(m_pManager->GetNodeStatus(2), 0x2u | ZrPathGraph::FLAG_IS_GYM | 0x800);
    EXPECT_TRUE(m_pManager->HasAnyFlag(2, 0x80000000u));
    EXPECT_EQ(m_pManager->GetClosestDropArea(ZrVec3(3, 0, 0)).m_uNode, 2u);

    // A default drop point: every kind of place, no node.
    const ZrDropPoint none;
    EXPECT_EQ(none.m_uNode, 0xFFFFu);
    for (bool is : {none.IsDisco(), none.IsFanClub(), none.IsGym(), none.IsLockerRoom(), none.IsMainOffice(),
                    none.IsParking(), none.IsPhysio(), none.IsCasino(), none.IsPitch(), none.IsPressRoom(),
                    none.IsPub(), none.IsPsycho(), none.IsSmallPitch(), none.IsRadio(), none.IsRestaurant()})
        EXPECT_TRUE(is);
}

TEST_F(Path3DManagerTest, TheWalkableSurfaceIsTheInsideOfLinkedTriangles)
{
    // Triangle 0 (0,0), 1 (2,0), 2 (0,2) linked 0 -> 1 -> 2 -> 0; node 3 (10,10) linked to nothing.
    m_pManager->LoadGraph(ZrMakeFixtureGraph({{0, 0, 0x2}, {2, 0, 0x2}, {0, 2, 0x2}, {10, 10, 0x2}},
                                             {{0, 1, 1.0f}, {1, 2, 1.0f}, {2, 0, 1.0f}}),
                          ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    EXPECT_TRUE(m_pManager->IsOnWalkableSurface(ZrVec3(0.5f, 0.5f, 3.0f)));
    EXPECT_FALSE(m_pManager->IsOnWalkableSurface(ZrVec3(1.0f, 1.0f, 0.0f))); // on the edge 1-2
    EXPECT_FALSE(m_pManager->IsOnWalkableSurface(ZrVec3(1.0f, 0.0f, 0.0f))); // on the edge 0-1
    EXPECT_FALSE(m_pManager->IsOnWalkableSurface(ZrVec3(9.0f, 9.0f, 0.0f)));
    // All three corners skipped: no surface.
    m_pManager->MarkNodesSkipped({0, 1, 2}, true, false);
    EXPECT_FALSE(m_pManager->IsOnWalkableSurface(ZrVec3(0.5f, 0.5f, 0.0f)));
    std::vector<u32> near;
    m_pManager->GetNodesWithinRadius(near, ZrVec3(0, 0, 0), 2.5f);
    EXPECT_EQ(near.size(), 3u);
}
} // namespace

TEST(Path3DManagerScriptTest, ScriptsReachTheInstanceAndItsGraph)
{
    ZrStartObjectModelForTests();
    ZrPath3DManager::Destroy();
    const ZrRttiGenericClass* type = ZrPath3DManager::GetStaticRtti();
    ASSERT_NE(type, nullptr);
    const i32 instance = ZrRttiClass::FindMethodIndex(type->m_uStaticFunctionCount, type->m_pStaticFunctions, "Instance");
    const i32 graph = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "GetPathGraph");
    ASSERT_GE(instance, 0);
    ASSERT_GE(graph, 0);
    const auto callInstance = [&] {
        ZrRttiArg result;
        type->m_pStaticFunctions[instance].m_pThunk(&result, nullptr, nullptr);
        return result.GetPointer();
    };
    EXPECT_EQ(callInstance(), nullptr);
    ASSERT_TRUE(ZrPath3DManager::Create());
    EXPECT_EQ(callInstance(), ZrPath3DManager::Get());
    ZrPath3DManager::Get()->LoadGraph(ZrFixtureTwoNodes(), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    ZrRttiArg result;
    type->m_pMethods[graph].m_pThunk(&result, ZrPath3DManager::Get(), nullptr);
    EXPECT_EQ(result.GetPointer(), ZrPath3DManager::Get()->GetPathGraph());
    ZrPath3DManager::Destroy();
}

TEST(Path3DManagerScriptTest, ScriptsAskTheNearestDropPointAndItsKindOfPlace)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    ZrPath3DManager::Destroy();
    ASSERT_TRUE(ZrPath3DManager::Create());
    // Each check that holds sets its bit, so a failure names itself.
    const std::string script =
        "function ask(x, y)\n"
        "  local manager = ZrPath3DManager!Instance()\n"
        "  local point = manager:GetClosestPoint(ZrVec3(x, y, 0), ZrPathGraph!FLAG_IS_GYM)\n"
        "  local at = point:GetPoint()\n"
        "  local r = 0\n"
        "  if point:IsGym() then r = r + 1 end\n"
        "  if not point:IsPub() then r = r + 2 end\n"
        "  if at:GetX() == 0 and at:GetY() == 2 then r = r + 4 end\n"
        "  return r\n"
        "end\n"
        "function made()\n"
        "  local none = ZrDropPoint()\n"
        "  local pub = ZrDropPoint(ZrPathGraph!FLAG_IS_PUB + ZrPathGraph!FLAG_WALKABLE_BY_PERSON, 1, 2, 3, 7)\n"
        "  local r = 0\n"
        "  if none:IsDisco() and none:IsRestaurant() and none:IsGym() then r = r + 1 end\n"
        "  if none:GetPoint():IsZero() then r = r + 2 end\n"
        "  if pub:IsPub() and not pub:IsGym() and not pub:IsDisco() then r = r + 4 end\n"
        "  if pub:GetPoint():GetZ() == 3 then r = r + 8 end\n"
        "  if ZrPathGraph!FLAG_ALL == -1 and ZrPathGraph!FLAG_IS_CASINO == 65536 then r = r + 16 end\n"
        "  return r\n"
        "end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("path_manager"));
    ASSERT_TRUE(object->LoadFromMemory(script.c_str(), u32(script.size()), "path_manager.lua"));
    const auto ask = [&](f32 x, f32 y) {
        ZrRttiArg args[2];
        args[0].Set(ZrRttiType<f32>::Get(), x);
        args[1].Set(ZrRttiType<f32>::Get(), y);
        ZrRttiArg result;
        EXPECT_TRUE(object->CallFunction("ask", args, 2, ZrRttiType<i32>::Get(), &result));
        return ZrRttiArg::GetIntegerValue(&result);
    };
    // Without a graph the answer is the default drop point: every kind of place, at the origin.
    EXPECT_EQ(ask(4.0f, 2.0f), 1);
    // The gym is the grid's first column: the nearest gym node to (4, 2.2) is (0, 2), whatever lies nearer.
    ZrPath3DManager::Get()->LoadGraph(ZrFixtureGymGrid(), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    EXPECT_EQ(ask(4.0f, 2.2f), 7);
    ZrRttiArg result;
    ASSERT_TRUE(object->CallFunction("made", nullptr, 0, ZrRttiType<i32>::Get(), &result));
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&result), 31);
    ZrPath3DManager::Destroy();
}

TEST(Path3DManagerScriptTest, ThePathFinderIsMadeThroughItsDescriptorAndTheManagerOnlyByCreate)
{
    ZrStartObjectModelForTests();
    // A path finder made through its descriptor is empty and, once placed, searches its graph.
    ZrRttiGenericClass* finderType = ZrPathfinder3D::GetStaticRtti();
    ASSERT_NE(finderType, nullptr);
    EXPECT_TRUE(ZrRttiClass::IsKindOf(finderType, ZrRttiObject::GetStaticRtti()));
    void* made = nullptr;
    ASSERT_TRUE(finderType->Create(&made));
    ZrPathfinder3D* finder = static_cast<ZrPathfinder3D*>(made);
    EXPECT_EQ(finder->GetGraph().GetCapacity(), 0u);
    std::vector<ZrPathNode::Point> path;
    bool done = false;
    EXPECT_FALSE(
        finder->FindPath(path, ZrVec3(0, 0, 0), ZrVec3(1, 0, 0), 0, -1, false, -1, false, ZrVec3(0, 0, 0), &done));
    EXPECT_TRUE(path.empty());
    finder->Place(ZrFixtureTwoNodes(), ZrMat3::IDENTITY, ZrVec3(0, 0, 0));
    EXPECT_EQ(finder->FindNodeFor(ZrVec3(0.9f, 0, 0), 0, -1), 1u);
    // Its search is an A*, a counted path-finding algorithm; its tree is made and destroyed through its descriptor.
    ASSERT_NE(finder->GetAlgorithm(), nullptr);
    EXPECT_EQ(finder->GetAlgorithm()->GetRtti(), ZrAstarAlgorithm::GetStaticRtti());
    EXPECT_TRUE(
        ZrRttiClass::IsKindOf(ZrAstarAlgorithm::GetStaticRtti(), ZrPathfindingAlgorithmInterface::GetStaticRtti()));
    EXPECT_TRUE(ZrRttiClass::IsKindOf(ZrPathfindingAlgorithmInterface::GetStaticRtti(), ZrRefObject::GetStaticRtti()));
    void* tree = nullptr;
    ASSERT_TRUE(ZrKDTree::GetStaticRtti()->Create(&tree));
    EXPECT_TRUE(static_cast<ZrKDTree*>(tree)->IsEmpty());
    EXPECT_TRUE(ZrKDTree::GetStaticRtti()->Delete(tree));
    void* copy = made;
    EXPECT_FALSE(finderType->CreateCopy(&copy, made));
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(finderType->Delete(made));

    // The one manager is Create's: its descriptor makes none.
    ZrPath3DManager::Destroy();
    ZrRttiGenericClass* managerType = ZrPath3DManager::GetStaticRtti();
    EXPECT_TRUE(ZrRttiClass::IsKindOf(managerType, ZrRttiObject::GetStaticRtti()));
    void* manager = nullptr;
    EXPECT_FALSE(managerType->Create(&manager));
    EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(ZrPath3DManager::Get(), nullptr);
}
