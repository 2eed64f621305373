// ZrPathGraph tests: the graph file read back from the writer's bytes, corrupt and hostile files, the marks, and what
// scripts see of the graph, its points and drop points.
#include "ai/ZrPathGraph.h"

#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPathGraphFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
const char* const GRAPH_CORRUPTED = "ZrPathGraph Stream seems corrupted (file: ";

bool LoadGraphBytes(ZrPathGraph& graph, const std::string& bytes)
{
    ZrLogger::Create();
    ZrMemStream stream(bytes.data(), bytes.size());
    return graph.LoadFromStream(stream);
}

// Overwrites the bytes at offset with the value's.
template <typename T> std::string PatchedGraphBytes(std::string bytes, size_t offset, T value)
{
    std::memcpy(&bytes[offset], &value, sizeof(T));
    return bytes;
}
} // namespace

TEST(PathGraphTest, TheTwoNodeFileLoadsItsNodesLinksAndStatus)
{
    const std::string bytes = ZrPathGraphBytes(ZrFixtureTwoNodes());
    ASSERT_EQ(bytes.size(), 62u);
    ZrPathGraph graph;
    ASSERT_TRUE(LoadGraphBytes(graph, bytes));
    EXPECT_EQ(graph.GetCount(), 2u);
    EXPECT_EQ(graph.GetCapacity(), 2u);
    for (u16 i = 0; i < 2; ++i) {
        const ZrPathNode& node = graph.GetNode(i);
        EXPECT_EQ(node.m_uIndex, i);
        ASSERT_EQ(node.GetNeighbourCount(), 1u);
        EXPECT_EQ(node.m_kNeighbours[0], u16(1 - i));
        EXPECT_FLOAT_EQ(node.m_kCosts[0], 1.0f);
        EXPECT_EQ(graph.GetNodeStatus(i), 0x2u);
        EXPECT_EQ(graph.GetNodeOwner(i), ZrPathGraph::NO_OWNER);
        EXPECT_EQ(graph.GetNodeUsers(i), 0u);
    }
    EXPECT_FLOAT_EQ(graph.GetPosition(1).m_fX, 1.0f);
    // The writer's bytes of what was read are the file's.
    EXPECT_EQ(ZrPathGraphBytes(graph), bytes);
}

TEST(PathGraphTest, AnEmptyFileGivesAnEmptyGraphAndARepeatedIndexReplacesItsSlot)
{
    ZrPathGraph graph;
    ASSERT_TRUE(LoadGraphBytes(graph, std::string(2, '\0')));
    EXPECT_EQ(graph.GetCount(), 0u);
    EXPECT_EQ(graph.GetCapacity(), 0u);

    // The second node record says index 0 again, at x = 5.
    std::string bytes = ZrPathGraphBytes(ZrFixtureTwoNodes());
    bytes = PatchedGraphBytes<u16>(bytes, 2 + 15, 0);
    bytes = PatchedGraphBytes<f32>(bytes, 2 + 15 + 3, 5.0f);
    ASSERT_TRUE(LoadGraphBytes(graph, bytes));
    EXPECT_EQ(graph.GetCount(), 2u);
    EXPECT_FLOAT_EQ(graph.GetPosition(0).m_fX, 5.0f);
    EXPECT_EQ(graph.GetNode(0).GetNeighbourCount(), 1u);
    EXPECT_EQ(graph.GetNode(1).m_uIndex, ZrPathGraph::NO_NODE); // slot 1 was never given a node
}

TEST(PathGraphTest, ACutOrOutOfRangeFileLogsOnceAndAnswersFalse)
{
    const std::string good = ZrPathGraphBytes(ZrFixtureTwoNodes());
    const struct
    {
        const char* m_pName;
        std::string m_kBytes;
    } rows[] = {
        {"cut in the links", good.substr(0, 40)},
        {"cut in the header", good.substr(0, 1)},
        {"node index at the capacity", PatchedGraphBytes<u16>(good, 2, 2)},
        {"status record index at the capacity", PatchedGraphBytes<u16>(good, 32, 2)},
        {"link's node at the capacity", PatchedGraphBytes<u16>(good, 38, 2)},
        {"link's neighbour at the capacity", PatchedGraphBytes<u16>(good, 40, 0xFFFF)},
        {"link's slot past the node's slots", PatchedGraphBytes<u8>(good, 42, 1)},
        {"a position that is no number", PatchedGraphBytes<f32>(good, 2 + 3, std::nanf(""))},
        {"an infinite position", PatchedGraphBytes<f32>(good, 2 + 15 + 11, INFINITY)},
        {"a cost that is no number", PatchedGraphBytes<f32>(good, 43, std::nanf(""))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pName);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrPathGraph graph;
        EXPECT_FALSE(LoadGraphBytes(graph, row.m_kBytes));
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, GRAPH_CORRUPTED), 1u);
        // Nothing half-read is kept.
        EXPECT_EQ(graph.GetCapacity(), 0u);
    }
    // A file that does not open: false, no line.
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrPathGraph graph;
    EXPECT_FALSE(graph.LoadFromStream(ZrPath(u"NoSuchFolder/NoSuchGraph.bin")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, GRAPH_CORRUPTED), 0u);
}

TEST(PathGraphTest, MarksUsersAndSkipProtection)
{
    ZrLogger::Create();
    ZrPathGraph graph = ZrFixtureTwoNodes();
    ASSERT_TRUE(graph.SetNodeFlag(0, 0x30, true));
    EXPECT_TRUE(graph.MarkNode(0, 0x8));
    EXPECT_EQ(graph.GetNodeStatus(0), 0x8u); // replaced, not ORed
    EXPECT_EQ(graph.RemoveNodeUser(0), 0u);
    EXPECT_EQ(graph.GetNodeUsers(0), 0u);
    EXPECT_EQ(graph.AddNodeUser(0), 1u);
    EXPECT_EQ(graph.AddNodeUser(0), 2u);
    EXPECT_EQ(graph.RemoveNodeUser(0), 1u);
    // A protected node keeps its skip bit, set or clear, whatever is asked.
    for (const u32 status : {0x10000002u, 0x10000012u}) {
        graph.MarkNode(1, i32(status));
        graph.SetSkipProtected(1, true);
        EXPECT_EQ(graph.GetNodeStatus(1), status);
        graph.SetSkipProtected(1, false);
        EXPECT_EQ(graph.GetNodeStatus(1), status);
    }
    graph.MarkNode(1, 0x2);
    graph.SetSkipProtected(1, true);
    EXPECT_EQ(graph.GetNodeStatus(1), 0x12u);
    // Arguments outside the graph or the node's slots are refused with a line each.
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(graph.MarkNode(2, 0x2));
    EXPECT_FALSE(graph.SetNeighbours(2, 0, 0, 1.0f));
    EXPECT_FALSE(graph.SetNeighbours(0, 2, 0, 1.0f));
    EXPECT_FALSE(graph.SetNeighbours(0, 1, 1, 1.0f));
    EXPECT_FALSE(graph.CreateAndAddNode(2, 0, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "ZrPathGraph: "), 5u);
    EXPECT_TRUE(graph.SetNeighbours(0, 0, 0, 2.0f));
    EXPECT_EQ(graph.GetNode(0).m_kNeighbours[0], 0u);
}

TEST(PathGraphTest, ScriptsFillAGraphThroughItsFourMethods)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    const std::string script = "function fill(g)\n"
                               "  g:SetSize(2)\n"
                               "  g:CreateAndAddNode(0, 1, 0, 0, 0)\n"
                               "  g:CreateAndAddNode(1, 1, 2, 0, 0)\n"
                               "  g:SetNeighbours(0, 1, 0, 2.5)\n"
                               "  g:SetNeighbours(1, 0, 0, 2.5)\n"
                               "  g:MarkNode(0, 2)\n"
                               "  g:MarkNode(1, 2)\n"
                               "  return g:MarkNode(5, 2) == false and g:SetNeighbours(0, 1, 3, 1.0) == false\n"
                               "end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("path_graph"));
    ASSERT_TRUE(object->LoadFromMemory(script.c_str(), u32(script.size()), "path_graph.lua"));
    ZrPathGraph graph;
    ZrPathGraph* self = &graph;
    ZrRttiArg argument;
    ZrRttiArg::SetResult(ZrRttiType<ZrPathGraph*>::Get(), &argument, &self);
    ZrRttiArg result;
    ASSERT_TRUE(object->CallFunction("fill", &argument, 1, ZrRttiType<bool>::Get(), &result));
    EXPECT_TRUE(ZrRttiArg::GetIntegerValue(&result) != 0);
    EXPECT_EQ(ZrPathGraphBytes(graph),
              ZrPathGraphBytes(ZrMakeFixtureGraph({{0, 0, 0x2}, {2, 0, 0x2}}, ZrBothWays({{0, 1}}, 2.5f))));
}

TEST(PathGraphTest, ThePathPointDropPointAndStatusBitsAreReflected)
{
    ZrStartObjectModelForTests();
    // A path's point: its two fields, made and copied through its descriptor.
    ZrRttiGenericClass* point = ZrPathNode::Point::GetStaticRtti();
    ASSERT_EQ(point->m_uFieldCount, 2u);
    EXPECT_STREQ(point->m_pFields[0].m_pName, "m_uNavmeshIndex");
    EXPECT_EQ(point->m_pFields[0].m_pType, ZrRttiType<u32>::Get());
    EXPECT_STREQ(point->m_pFields[1].m_pName, "m_vPosition");
    EXPECT_EQ(point->m_pFields[1].m_pType, ZrVec3::GetStaticRtti());
    void* made = nullptr;
    ASSERT_TRUE(point->Create(&made));
    EXPECT_EQ(static_cast<ZrPathNode::Point*>(made)->m_uNavmeshIndex, 0xFFFFu);
    const ZrPathNode::Point source(4, ZrVec3(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(point->Assign(made, &source));
    void* copy = nullptr;
    ASSERT_TRUE(point->CreateCopy(&copy, made));
    EXPECT_EQ(static_cast<ZrPathNode::Point*>(copy)->m_uNavmeshIndex, 4u);
    EXPECT_FLOAT_EQ(static_cast<ZrPathNode::Point*>(copy)->m_vPosition.m_fY, 2.0f);
    point->Delete(made);
    point->Delete(copy);

    // A drop point: its Is tests in their order, then GetPoint; it knows its own class.
    ZrRttiGenericClass* drop = ZrDropPoint::GetStaticRtti();
    const char* const methods[] = {"IsDisco",  "IsFanClub",   "IsGym",  "IsLockerRoom", "IsMainOffice", "IsParking",
                                   "IsPhysio", "IsCasino",    "IsPitch", "IsPressRoom", "IsPub",        "IsPsycho",
                                   "IsSmallPitch", "IsRadio", "IsRestaurant", "GetPoint"};
    ASSERT_EQ(drop->m_uMethodCount, std::size(methods));
    for (u32 i = 0; i < std::size(methods); ++i)
        EXPECT_STREQ(drop->m_pMethods[i].m_pName, methods[i]);
    EXPECT_EQ(drop->m_uConstructorCount, 2u);
    const ZrDropPoint gym(ZrPathGraph::FLAG_IS_GYM, 1.0f, 2.0f, 3.0f, 5);
    EXPECT_EQ(gym.GetRtti(), drop);
    ZrRttiArg result;
    drop->m_pMethods[2].m_pThunk(&result, const_cast<ZrDropPoint*>(&gym), nullptr);
    EXPECT_TRUE(ZrRttiArg::GetIntegerValue(&result) != 0);

    // The status bits are the graph's constants, in their order, of the enumeration "ZrPathGraph::NodeStatus".
    ZrRttiGenericClass* graph = ZrPathGraph::GetStaticRtti();
    ASSERT_EQ(graph->m_uConstantCount, 26u);
    EXPECT_STREQ(graph->m_pConstants[0].m_pName, "FLAG_CURRENTLY_USED");
    EXPECT_STREQ(graph->m_pConstants[23].m_pName, "FLAG_IS_PSYCHO");
    EXPECT_STREQ(graph->m_pConstants[25].m_pName, "FLAG_ALL");
    u32 bits = 0;
    for (u32 i = 0; i < graph->m_uConstantCount; ++i) {
        EXPECT_EQ(graph->m_pConstants[i].m_pType, ZrRttiType<ZrPathGraph::ENodeStatus>::Get());
        if (i + 1 < graph->m_uConstantCount)
            bits |= *static_cast<const u32*>(graph->m_pConstants[i].m_pValue);
    }
    EXPECT_EQ(bits, 0x3FFFDFFu); // every enumerated bit but the junction's 0x200
    EXPECT_EQ(*static_cast<const u32*>(graph->m_pConstants[25].m_pValue), 0xFFFFFFFFu);
    EXPECT_STREQ(ZrRttiType<ZrPathGraph::ENodeStatus>::Get()->GetTypeName(), "ZrPathGraph::NodeStatus");
}

TEST(PathGraphTest, TheNodeAndTheGraphAreMadeCopiedAndDestroyedThroughTheirDescriptors)
{
    ZrStartObjectModelForTests();
    // A node knows its class; a default one has no slots and no index; a copy owns copies of both link arrays.
    ZrRttiGenericClass* node = ZrPathNode::GetStaticRtti();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(ZrRttiClass::IsKindOf(node, ZrRttiVirtualObject::GetStaticRtti()));
    void* made = nullptr;
    ASSERT_TRUE(node->Create(&made));
    ZrPathNode* fresh = static_cast<ZrPathNode*>(made);
    EXPECT_EQ(fresh->GetRtti(), node);
    EXPECT_EQ(fresh->m_uIndex, 0xFFFFu);
    EXPECT_EQ(fresh->GetNeighbourCount(), 0u);
    const ZrPathGraph graph = ZrFixtureTwoNodes();
    ASSERT_TRUE(node->Assign(made, &graph.GetNode(1)));
    void* copy = nullptr;
    ASSERT_TRUE(node->CreateCopy(&copy, made));
    ZrPathNode* copied = static_cast<ZrPathNode*>(copy);
    fresh->m_kCosts[0] = 9.0f;
    EXPECT_EQ(copied->m_uIndex, 1u);
    ASSERT_EQ(copied->GetNeighbourCount(), 1u);
    EXPECT_EQ(copied->m_kNeighbours[0], 0u);
    EXPECT_FLOAT_EQ(copied->m_kCosts[0], 1.0f);
    EXPECT_FLOAT_EQ(graph.GetNode(1).m_kCosts[0], 1.0f);
    EXPECT_TRUE(node->Delete(made));
    EXPECT_TRUE(node->Delete(copy));

    // A graph is made empty and destroyed through its descriptor, never copied through it; scripts fill it.
    ZrRttiGenericClass* type = ZrPathGraph::GetStaticRtti();
    EXPECT_TRUE(ZrRttiClass::IsKindOf(type, ZrRttiObject::GetStaticRtti()));
    void* empty = nullptr;
    ASSERT_TRUE(type->Create(&empty));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(static_cast<ZrPathGraph*>(empty)->GetCapacity(), 0u);
    static_cast<ZrPathGraph*>(empty)->SetSize(3);
    void* refused = empty;
    EXPECT_FALSE(type->CreateCopy(&refused, empty));
    EXPECT_EQ(refused, nullptr);
    EXPECT_FALSE(type->Assign(empty, &graph));
    EXPECT_EQ(static_cast<ZrPathGraph*>(empty)->GetCapacity(), 3u);
    EXPECT_TRUE(type->Delete(empty));
}
