// ZrPath3DManager: the one path manager and the level's path finder.
#include "ai/ZrPath3DManager.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

namespace
{
// Declared with the manager; no operation reads it.
ZR_SETTING_FLOAT(s_fPath3DManagerMinDistance, "ZR_PATH3DMANAGER_MINDISTANCE", ZrSettings::CATEGORY_TUNABLE, 2.0f);

constexpr f32 PATH3D_EPS = 1.1920929e-7f;

// Strictly inside the triangle (a, b, c) in the horizontal plane; a degenerate triangle holds nothing.
bool InsideWalkableTriangle(const ZrVec3& a, const ZrVec3& b, const ZrVec3& c, const ZrVec3& p)
{
    const f32 e1x = b.m_fX - a.m_fX, e1y = b.m_fY - a.m_fY;
    const f32 e2x = c.m_fX - a.m_fX, e2y = c.m_fY - a.m_fY;
    const f32 wx = p.m_fX - a.m_fX, wy = p.m_fY - a.m_fY;
    const f32 e11 = e1x * e1x + e1y * e1y, e22 = e2x * e2x + e2y * e2y, e12 = e1x * e2x + e1y * e2y;
    const f32 g = e11 * e22 - e12 * e12;
    if (g > -PATH3D_EPS && g < PATH3D_EPS)
        return false;
    const f32 e1w = e1x * wx + e1y * wy, e2w = e2x * wx + e2y * wy;
    const f32 u = (e2w * e11 - e1w * e12) / g;
    const f32 v = (e1w * e22 - e12 * e2w) / g;
    return u > 0.0f && v > 0.0f && u + v < 1.0f;
}

ZrPath3DManager* Path3DManagerInstance()
{
    return ZrPath3DManager::Get();
}

void BuildPath3DManager(ZrRttiGenericClass* type)
{
    using C = ZrPath3DManager;
    ZrRttiRegisterStaticFunction<&Path3DManagerInstance>(type, "Instance");
    ZrRttiRegisterMethod<C, &C::GetPathGraph>(type, "GetPathGraph");
    // The scripts get the drop point as the answer rather than through an out argument.
    ZrRttiRegisterMethod<C, &C::GetClosestDropPoint>(type, "GetClosestPoint");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrPath3DManager, "ZrPath3DManager", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrPath3DManager,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildPath3DManager)
ZR_RTTI_DEFINE_CLASS(ZrPathfinder3D, "ZrPathfinder3D", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrPathfinder3D,
                     ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)

ZrPath3DManager* ZrPath3DManager::s_pInstance = nullptr;

bool ZrPathfinder3D::Load(const ZrPath& path, const ZrMat3& rotation, const ZrVec3& translation)
{
    ZrPath file(path);
    file.AppendText(u".bin");
    ZrPathGraph graph;
    const bool read = graph.LoadFromStream(file);
    Place(std::move(graph), rotation, translation);
    return read;
}

void ZrPathfinder3D::Place(ZrPathGraph graph, const ZrMat3& rotation, const ZrVec3& translation)
{
    m_kGraph = std::move(graph);
    const u32 capacity = m_kGraph.GetCapacity();
    m_kAlgorithm = ZrRefPtr<ZrPathfindingAlgorithmInterface>(new ZrAstarAlgorithm(capacity));
    std::vector<ZrKDTree::Element> elements;
    elements.reserve(capacity);
    for (u32 i = 0; i < capacity; ++i) {
        ZrVec3 p = rotation.Transform(m_kGraph.GetPosition(i));
        p = ZrVec3(p.m_fX + translation.m_fX, p.m_fY + translation.m_fY, p.m_fZ + translation.m_fZ);
        m_kGraph.SetPosition(i, p);
        elements.push_back({p, u16(i)});
    }
    m_kTree.Build(std::move(elements));
}

u16 ZrPathfinder3D::FindNodeFor(const ZrVec3& position, i32 searchMode, i32 agentId) const
{
    if (searchMode == ZrPathfindingAlgorithmInterface::SEARCH_VEHICLE)
        return m_kTree.FindNearest(position, m_kGraph, ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE, -1);
    return m_kTree.FindNearest(position, m_kGraph, ZrPathGraph::FLAG_WALKABLE_BY_PERSON, agentId);
}

bool ZrPathfinder3D::FindPath(std::vector<ZrPathNode::Point>& path, const ZrVec3& start, const ZrVec3& goal,
                              i32 searchMode, i32 filterMask, bool force, i32 agentId, bool headingFlag,
                              const ZrVec3& heading, bool* done)
{
    const u16 from = filterMask == -1 ? FindNodeFor(start, searchMode, agentId)
                                      : m_kTree.FindNearest(start, m_kGraph, u32(filterMask), agentId);
    const u16 to = filterMask == -1 ? FindNodeFor(goal, searchMode, agentId)
                                    : m_kTree.FindNearest(goal, m_kGraph, u32(filterMask), agentId);
    // A path finder made empty (through its descriptor) has no search until it is placed.
    if (from == ZrPathNode::NO_NODE || to == ZrPathNode::NO_NODE || !m_kAlgorithm)
        return false;
    if (m_pRecord)
        m_pRecord->push_back({from, to, searchMode, filterMask});
    return m_kAlgorithm->FindPath(m_kGraph, from, to, path, searchMode, filterMask, force, agentId, headingFlag,
                                  heading, done);
}

bool ZrPath3DManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrPath3DManager();
    return s_pInstance != nullptr;
}

void ZrPath3DManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrPath3DManager::Load(const ZrMat3& rotation, const ZrVec3& translation, const ZrPath& path)
{
    m_pFinder.reset();
    auto finder = std::make_unique<ZrPathfinder3D>();
    if (!finder->Load(path, rotation, translation))
        return false;
    m_pFinder = std::move(finder);
    m_kNavMeshPath = path;
    return true;
}

void ZrPath3DManager::LoadGraph(ZrPathGraph graph, const ZrMat3& rotation, const ZrVec3& translation)
{
    m_pFinder = std::make_unique<ZrPathfinder3D>();
    m_pFinder->Place(std::move(graph), rotation, translation);
}

bool ZrPath3DManager::FindPath(std::vector<ZrPathNode::Point>& path, bool force, const ZrVec3& start,
                               const ZrVec3& goal, i32 searchMode, i32 agentId, bool headingFlag,
                               const ZrVec3& heading, bool* done) const
{
    path.clear();
    if (!m_pFinder)
        return false;
    i32 filter = -1;
    if (searchMode == ZrPathfindingAlgorithmInterface::SEARCH_RUNNING_TRACK) {
        filter = i32(ZrPathGraph::FLAG_IS_RUNNING_TRACK);
        force = true;
    }
    return m_pFinder->FindPath(path, start, goal, searchMode, filter, force, agentId, headingFlag, heading, done);
}

bool ZrPath3DManager::FindPathAvoiding(const ZrVec3& start, const ZrVec3& goal, i32 searchMode, i32 agentId,
                                       const std::vector<u16>& nodes, bool headingFlag, const ZrVec3& heading,
                                       std::vector<ZrPathNode::Point>& path, bool* done) const
{
    path.clear();
    if (!m_pFinder)
        return false;
    ZrPathGraph& graph = m_pFinder->GetGraph();
    const size_t n = std::min<size_t>(nodes.size(), MAX_AVOIDED_NODES);
    auto mine = [&](u16 node) {
        const i32 owner = graph.GetNodeOwner(node);
        return graph.IsNode(node) && (owner == ZrPathGraph::NO_OWNER || owner == agentId);
    };
    for (size_t i = 0; i < n; ++i)
        if (mine(nodes[i]))
            graph.SetNodeFlag(nodes[i], ZrPathGraph::FLAG_SKIP_THIS_NODE, true);
    const bool result = FindPath(path, true, start, goal, searchMode, agentId, headingFlag, heading, done);
    for (size_t i = 0; i < n; ++i) {
        if (!mine(nodes[i]))
            continue;
        graph.SetNodeFlag(nodes[i], ZrPathGraph::FLAG_CURRENTLY_USED | ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK |
                                        ZrPathGraph::FLAG_SKIP_THIS_NODE,
                          false);
        graph.SetNodeOwner(nodes[i], ZrPathGraph::NO_OWNER);
    }
    return result;
}

void ZrPath3DManager::SetNodeFlag(u32 index, u32 bits, bool on) const
{
    if (ZrPathGraph* graph = GetPathGraph())
        graph->SetNodeFlag(index, bits, on);
}

bool ZrPath3DManager::HasAnyFlag(u32 index, u32 mask) const
{
    const ZrPathGraph* graph = GetPathGraph();
    return graph && (graph->GetNodeStatus(index) & mask) != 0;
}

i32 ZrPath3DManager::GetNodeOwner(u32 index) const
{
    const ZrPathGraph* graph = GetPathGraph();
    return graph ? graph->GetNodeOwner(index) : ZrPathGraph::NO_OWNER;
}

void ZrPath3DManager::SetNodeOwner(u32 index, i32 agentId) const
{
    if (ZrPathGraph* graph = GetPathGraph())
        graph->SetNodeOwner(index, agentId);
}

u16 ZrPath3DManager::AddNodeUser(u32 index) const
{
    ZrPathGraph* graph = GetPathGraph();
    return graph ? graph->AddNodeUser(index) : u16(0);
}

u16 ZrPath3DManager::RemoveNodeUser(u32 index) const
{
    ZrPathGraph* graph = GetPathGraph();
    return graph ? graph->RemoveNodeUser(index) : u16(0);
}

u32 ZrPath3DManager::GetNodeStatus(u32 index) const
{
    const ZrPathGraph* graph = GetPathGraph();
    return graph ? graph->GetNodeStatus(index) & ZrPathGraph::PUBLIC_MASK : 0u;
}

u16 ZrPath3DManager::GetClosestNode(const ZrVec3& position) const
{
    if (!m_pFinder)
        return NO_NODE;
    return m_pFinder->GetTree().FindNearest(position, m_pFinder->GetGraph(), ZrPathGraph::FLAG_ALL, -1);
}

ZrDropPoint ZrPath3DManager::MakeDropPoint(u16 node) const
{
    if (node == NO_NODE || !m_pFinder)
        return ZrDropPoint();
    const ZrPathGraph& graph = m_pFinder->GetGraph();
    const ZrVec3& p = graph.GetPosition(node);
    return ZrDropPoint(i32(graph.GetNodeStatus(node) & ZrPathGraph::PUBLIC_MASK), p.m_fX, p.m_fY, p.m_fZ, node);
}

ZrDropPoint ZrPath3DManager::GetClosestDropPoint(const ZrVec3& position, u32 mask) const
{
    if (!m_pFinder)
        return ZrDropPoint();
    return MakeDropPoint(m_pFinder->GetTree().FindNearest(position, m_pFinder->GetGraph(), mask, -1));
}

ZrDropPoint ZrPath3DManager::GetClosestDropPointExact(const ZrVec3& position, u32 mask, i32 ownerFilter) const
{
    if (!m_pFinder)
        return ZrDropPoint();
    return MakeDropPoint(m_pFinder->GetTree().FindNearestExact(position, m_pFinder->GetGraph(), mask, ownerFilter));
}

void ZrPath3DManager::MarkNodesSkipped(const std::vector<u32>& nodes, bool on, bool honourProtection) const
{
    ZrPathGraph* graph = GetPathGraph();
    if (!graph)
        return;
    for (u32 node : nodes) {
        if (honourProtection)
            graph->SetSkipProtected(node, on);
        else
            graph->SetNodeFlag(node, ZrPathGraph::FLAG_SKIP_THIS_NODE, on);
    }
}

void ZrPath3DManager::GetNodesWithinRadius(std::vector<u32>& out, const ZrVec3& position, f32 radius) const
{
    out.clear();
    if (m_pFinder)
        m_pFinder->GetTree().FindWithinRadius(position, m_pFinder->GetGraph(), radius * radius, out);
}

bool ZrPath3DManager::IsOnWalkableSurface(const ZrVec3& position) const
{
    if (!m_pFinder)
        return false;
    const ZrPathGraph& graph = m_pFinder->GetGraph();
    const u16 a = m_pFinder->FindNodeFor(position, ZrPathfindingAlgorithmInterface::SEARCH_PERSON, -1);
    if (a == NO_NODE)
        return false;
    const u32 capacity = graph.GetCapacity();
    auto skipped = [&](u16 k) { return (graph.GetNodeStatus(k) & ZrPathGraph::FLAG_SKIP_THIS_NODE) != 0; };
    for (u16 s : graph.GetNode(a).m_kNeighbours) {
        if (s >= capacity)
            continue;
        for (u16 p : graph.GetNode(s).m_kNeighbours) {
            if (p >= capacity || p == a)
                continue;
            const std::vector<u16>& back = graph.GetNode(p).m_kNeighbours;
            if (std::find(back.begin(), back.end(), a) == back.end())
                continue;
            if (skipped(s) && skipped(p) && skipped(a))
                continue;
            if (InsideWalkableTriangle(graph.GetPosition(a), graph.GetPosition(s), graph.GetPosition(p), position))
                return true;
        }
    }
    return false;
}
