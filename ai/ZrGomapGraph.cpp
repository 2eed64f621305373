// ZrGomapGraph: the plan graph's build and pruning, the process-wide graph cache and update budget, and the plan
// evaluation that scores a graph for one planner.
#include "ai/ZrGomapGraph.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapBehaviour.h"
#include "ai/ZrGomapPrerequisite.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>
#include <utility>

namespace
{
ZR_SETTING_BOOL(s_bGraphOptimisation, "ZR_GAMEPLAY_INITIAL_GOMAP_GRAPH_OPTIMISATION_ENABLED",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(s_bGraphLooseLeaves, "ZR_GAMEPLAY_INITIAL_GOMAP_GRAPH_LOOSE_LEAVES_REMOVAL_ENABLED",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_UINT(s_uMaxUpdatesPerFrame, "ZR_GAMEPLAY_GOMAP_MAX_UPDATES_PER_FRAME", ZrSettings::CATEGORY_TUNABLE, 1);
// Registered with the others; nothing reads it.
[[maybe_unused]] ZR_SETTING_BOOL(s_bCollectPerformance, "ZR_GAMEPLAY_GOMAP_COLLECT_PERFORMANCE_INFORMATION",
                ZrSettings::CATEGORY_TUNABLE, false);

constexpr f32 AI_EPSILON = 1.1920929e-7f;

ZrGomapGraph::HashFunction s_pHashFunction = nullptr;

// The first effect of the label among the action's effects, scopes in order; null when none.
const ZrGomapStatusEffect* FindActionEffect(const ZrGomapAction& action, ZrLabel8 label,
                                            ZrGomapStatusEffect& storage)
{
    for (const ZrGomapStatusEffects& effects : action.GetSpec()->m_akEffects) {
        if (effects.GetEffect(label, storage))
            return &storage;
    }
    return nullptr;
}

// The true effects outside the ACTION scope, as the merge key sees a status.
std::vector<ZrGomapStatusEffect> WithoutAction(const ZrGomapStatusEffects& status)
{
    std::vector<ZrGomapStatusEffect> effects = status.GetEffects();
    effects.erase(std::remove_if(effects.begin(), effects.end(),
                                 [](const ZrGomapStatusEffect& effect) {
                                     return !effect.m_bValue || effect.m_eScope == STATUS_EFFECT_SCOPE_ACTION;
                                 }),
                  effects.end());
    return effects;
}

bool SameWithoutAction(const ZrGomapStatusEffects& a, const ZrGomapStatusEffects& b)
{
    const std::vector<ZrGomapStatusEffect> x = WithoutAction(a);
    const std::vector<ZrGomapStatusEffect> y = WithoutAction(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].m_kLabel != y[i].m_kLabel)
            return false;
    }
    return true;
}

void EraseFirst(std::vector<ZrGomapGraphNode*>& nodes, const ZrGomapGraphNode* node)
{
    const auto found = std::find(nodes.begin(), nodes.end(), node);
    if (found != nodes.end())
        nodes.erase(found);
}

bool Contains(const std::vector<ZrGomapGraphNode*>& nodes, const ZrGomapGraphNode* node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

struct LinkHash
{
    size_t operator()(const std::pair<ZrGomapGraphNode*, ZrGomapGraphNode*>& link) const
    {
        return std::hash<const void*>()(link.first) * 31u ^ std::hash<const void*>()(link.second);
    }
};

f64 Now()
{
    return std::chrono::duration<f64>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

//-----------------------------------------------------------------------------
// Graph
//-----------------------------------------------------------------------------
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomapGraph, "ZrGomapGraph", ZrRefObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrGomapGraph,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

void ZrGomapGraph::SetHashFunction(HashFunction function)
{
    s_pHashFunction = function;
}

u32 ZrGomapGraph::Hash(const ZrGomapStatusEffects& status, bool withoutActionScope)
{
    if (s_pHashFunction)
        return s_pHashFunction(status, withoutActionScope);
    return withoutActionScope ? status.GetStatusHashWithoutActionScope() : status.GetStatusHash();
}

ZrGomapGraph::ZrGomapGraph()
{
    m_pRoot = NewNode();
}

ZrGomapGraph::~ZrGomapGraph() = default;

ZrGomapGraphNode* ZrGomapGraph::NewNode()
{
    m_kNodes.push_back(std::make_unique<ZrGomapGraphNode>());
    return m_kNodes.back().get();
}

ZrGomapGraphNode* ZrGomapGraph::AddNode(ZrGomapGraphNode* parent, u8 action)
{
    ZrGomapGraphNode* node = NewNode();
    node->m_uAction = action;
    node->m_kStatus = parent->m_kStatus;
    node->m_kParents.push_back(parent);
    parent->m_kChildren.push_back(node);
    return node;
}

void ZrGomapGraph::Reset()
{
    // The nodes are owned here: dropping the root's links and the nodes is the recursive reset.
    std::unique_ptr<ZrGomapGraphNode> root;
    for (std::unique_ptr<ZrGomapGraphNode>& node : m_kNodes) {
        if (node.get() == m_pRoot)
            root = std::move(node);
    }
    m_kNodes.clear();
    root->m_kChildren.clear();
    root->m_kParents.clear();
    m_kNodes.push_back(std::move(root));
    m_uNodeCount = 0;
    m_uMergeCount = 0;
    m_kMergeIndex.clear();
}

void ZrGomapGraph::Build(ZrGomapBehaviour& behaviour, const ZrGomapStatusEffects& status, bool optimise,
                         bool looseLeaves)
{
    const f64 start = Now();
    m_kBehaviour = behaviour.GetLabel();
    m_kStatus = status;
    Reset();
    m_pRoot->m_kStatus = status;
    m_pBuilding = &behaviour;
    Expand(m_pRoot);
    m_kGoals.clear();
    m_fUselessSeconds = 0.0;
    if (m_uNodeCount <= MAX_NODES && m_uMergeCount <= MAX_MERGES) {
        if (optimise)
            Prune(looseLeaves);
        for (const ZrGomapGraphNode* node : CollectNodes()) {
            const ZrGomapAction* action = behaviour.GetAction(node->m_uAction);
            if (!action)
                continue;
            for (ZrLabel8 goal : action->GetSpec()->m_kGoals) {
                if (std::find(m_kGoals.begin(), m_kGoals.end(), goal) == m_kGoals.end())
                    m_kGoals.push_back(goal);
            }
        }
    } else {
        Reset();
    }
    m_kMergeIndex.clear();
    m_kMergeIndex.shrink_to_fit();
    m_pBuilding = nullptr;
    m_fBuildSeconds = Now() - start;
}

bool ZrGomapGraph::IsApplicable(const ZrGomapAction& action, ZrGomapGraphNode* node)
{
    const ZrGomapConditions& conditions = action.GetSpec()->m_kConditions;
    const std::vector<ZrGomapPrerequisite>& absolute = conditions.m_akPrerequisites[PREREQUISITE_TYPE_ABSOLUTE];
    return ZrEvaluatePrerequisites(absolute, m_kStatus) &&
           ZrEvaluatePrerequisites(conditions.m_akPrerequisites[PREREQUISITE_TYPE_RELATIVE], node->m_kStatus) &&
           ZrEvaluatePrerequisites(absolute, node->m_kStatus) &&
           ZrTestFilters(conditions.m_uIgnoredScopes, conditions.m_kFilters, node->m_kStatus);
}

bool ZrGomapGraph::OnFirstParentChain(const ZrGomapGraphNode* node, const ZrGomapGraphNode* wanted)
{
    for (const ZrGomapGraphNode* at = node; at; at = at->m_kParents.empty() ? nullptr : at->m_kParents.front()) {
        if (at == wanted)
            return true;
    }
    return false;
}

bool ZrGomapGraph::ChildOfParentOrAncestor(const ZrGomapGraphNode* node, const ZrGomapGraphNode* child)
{
    // For every parent P of the node: the child is a child of P or of some ancestor of P.
    for (const ZrGomapGraphNode* parent : node->m_kParents) {
        bool found = false;
        std::vector<const ZrGomapGraphNode*> open{parent};
        std::unordered_set<const ZrGomapGraphNode*> seen{parent};
        while (!open.empty() && !found) {
            const ZrGomapGraphNode* at = open.back();
            open.pop_back();
            if (Contains(at->m_kChildren, child)) {
                found = true;
                break;
            }
            for (const ZrGomapGraphNode* up : at->m_kParents) {
                if (seen.insert(up).second)
                    open.push_back(up);
            }
        }
        if (!found)
            return false;
    }
    return true;
}

void ZrGomapGraph::Expand(ZrGomapGraphNode* node)
{
    for (ZrGomapAction& action : m_pBuilding->GetActions()) {
        if (m_uNodeCount > MAX_NODES || m_uMergeCount > MAX_MERGES)
            return;
        if (!IsApplicable(action, node))
            continue;
        bool onChain = false;
        for (const ZrGomapGraphNode* at = node; at && !onChain;
             at = at->m_kParents.empty() ? nullptr : at->m_kParents.front())
            onChain = at->m_uAction == action.GetIndex();
        if (onChain)
            continue;
        ZrGomapGraphNode* child = GetOrCreateChild(node, action);
        if (!child)
            continue;
        bool stop = !action.GetSpec()->m_kGoals.empty();
        if (!stop && action.GetSpec()->m_akEffects[STATUS_EFFECT_SCOPE_ACTION].IsEmpty()) {
            for (const ZrGomapGraphNode* at = node; at && !stop;
                 at = at->m_kParents.empty() ? nullptr : at->m_kParents.front())
                stop = ZrGomapStatusEffects::CompareEffects(child->m_kStatus, at->m_kStatus) == 0;
        }
        if (!stop)
            Expand(child);
    }
}

ZrGomapGraphNode* ZrGomapGraph::GetOrCreateChild(ZrGomapGraphNode* node, ZrGomapAction& action)
{
    const u32 hash = Hash(node->m_kStatus, true);
    const u8 index = action.GetIndex();
    ZrGomapGraphNode* q = nullptr;
    for (const MergeRecord& record : m_kMergeIndex) {
        // A hash match counts only when the statuses it stands for are equal.
        if (record.m_uHash == hash && record.m_uAction == index &&
            SameWithoutAction(record.m_kParentStatus, node->m_kStatus)) {
            q = record.m_pNode;
            break;
        }
    }
    if (!q) {
        ZrGomapGraphNode* child = NewNode();
        child->m_kParents.push_back(node);
        child->m_uAction = index;
        child->m_kStatus = node->m_kStatus;
        child->m_kStatus.RemoveActionScopeEffects();
        for (const ZrGomapStatusEffects& effects : action.GetSpec()->m_akEffects)
            child->m_kStatus.MergeEffects(effects);
        m_kMergeIndex.push_back(MergeRecord{hash, index, node->m_kStatus, child});
        node->m_kChildren.push_back(child);
        ++m_uNodeCount;
        return child;
    }
    if (!node->m_kParents.empty() && OnFirstParentChain(node->m_kParents.front(), q))
        return nullptr;
    if (node != m_pRoot && ChildOfParentOrAncestor(node, q))
        return nullptr;
    node->m_kChildren.push_back(q);
    q->m_kParents.push_back(node);
    ++m_uMergeCount;
    return nullptr;
}

std::vector<ZrGomapGraphNode*> ZrGomapGraph::CollectNodes() const
{
    std::vector<ZrGomapGraphNode*> nodes{m_pRoot};
    std::unordered_set<const ZrGomapGraphNode*> seen{m_pRoot};
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (ZrGomapGraphNode* child : nodes[i]->m_kChildren) {
            if (seen.insert(child).second)
                nodes.push_back(child);
        }
    }
    return nodes;
}

u32 ZrGomapGraph::MemoryFootprint() const
{
    size_t bytes = m_kStatus.GetFootprint() + 4 * m_kGoals.size() + 4;
    for (const ZrGomapGraphNode* node : CollectNodes())
        bytes += node->m_kStatus.GetFootprint() + 4 * node->m_kParents.size() + 4 * node->m_kChildren.size() + 4;
    for (const MergeRecord& record : m_kMergeIndex)
        bytes += record.m_pNode->m_kStatus.GetFootprint() + 4;
    return u32(bytes);
}

//--- link removal ------------------------------------------------------------
void ZrGomapGraph::RemoveLink(ZrGomapGraphNode* parent, ZrGomapGraphNode* child)
{
    EraseFirst(parent->m_kChildren, child);
    EraseFirst(child->m_kParents, parent);
    if (parent->m_kChildren.empty())
        RemoveDeadEnd(parent);
    if (child->m_kParents.empty())
        RemoveDangling(child);
}

void ZrGomapGraph::RemoveDeadEnd(ZrGomapGraphNode* node)
{
    while (!node->m_kParents.empty()) {
        ZrGomapGraphNode* parent = node->m_kParents.front();
        node->m_kParents.erase(node->m_kParents.begin());
        EraseFirst(parent->m_kChildren, node);
        if (parent != m_pRoot && parent->m_kChildren.empty())
            RemoveDeadEnd(parent);
    }
}

void ZrGomapGraph::RemoveDangling(ZrGomapGraphNode* node)
{
    if (!node->m_kParents.empty()) {
        ZR_LOG_ERROR("The node is not dangling\n");
        return;
    }
    while (!node->m_kChildren.empty())
        RemoveLink(node, node->m_kChildren.back());
}

//--- pruning -----------------------------------------------------------------
bool ZrGomapGraph::ServesGoal(u8 action) const
{
    const ZrGomapAction* found = m_pBuilding->GetAction(action);
    return found && !found->GetSpec()->m_kGoals.empty();
}

void ZrGomapGraph::Prune(bool looseLeaves)
{
    while (RemoveRedundantLinks()) {
    }
    while (RemoveDetours()) {
    }
    if (looseLeaves)
        RemoveLooseLeaves();
    const f64 start = Now();
    RemoveUselessRoutes();
    m_fUselessSeconds = Now() - start;
    if (looseLeaves)
        RemoveLooseLeaves();
}

bool ZrGomapGraph::RemoveRedundantLinks()
{
    std::vector<std::pair<ZrGomapGraphNode*, ZrGomapGraphNode*>> links;
    std::vector<ZrGomapGraphNode*> open{m_pRoot};
    std::unordered_set<const ZrGomapGraphNode*> seen{m_pRoot};
    while (!open.empty()) {
        ZrGomapGraphNode* parent = open.back();
        open.pop_back();
        for (ZrGomapGraphNode* child : parent->m_kChildren) {
            if (parent != m_pRoot && ChildOfParentOrAncestor(parent, child)) {
                links.emplace_back(parent, child);
                continue;
            }
            if (seen.insert(child).second)
                open.push_back(child);
        }
    }
    for (const auto& [parent, child] : links) {
        if (Contains(parent->m_kChildren, child))
            RemoveLink(parent, child);
    }
    return !links.empty();
}

bool ZrGomapGraph::FindDetour(const std::vector<ZrGomapGraphNode*>& route, u32& found) const
{
    const u32 s = u32(route.size());
    if (s < 3 || !ServesGoal(route.back()->m_uAction))
        return false;
    for (u32 k = 2; k < s; ++k) {
        for (u32 x = k; x-- > 0;) {
            const ZrGomapGraphNode* at = route[x];
            u32 index = k;
            bool followed = false;
            bool stuck = false;
            while (!followed && !stuck) {
                const ZrGomapGraphNode* next = nullptr;
                for (const ZrGomapGraphNode* child : at->m_kChildren) {
                    if (child->m_uAction != route[index]->m_uAction)
                        continue;
                    if (child == route[index] && index == k)
                        continue;
                    next = child;
                    break;
                }
                if (!next) {
                    stuck = true;
                } else if (next == route[index]) {
                    followed = true;
                } else if (++index == s) {
                    followed = true;
                } else {
                    at = next;
                }
            }
            if (followed) {
                found = k;
                return true;
            }
        }
    }
    return false;
}

void ZrGomapGraph::DetourWalk(std::vector<ZrGomapGraphNode*>& route,
                              std::vector<std::pair<ZrGomapGraphNode*, ZrGomapGraphNode*>>& links)
{
    u32 k = 0;
    if (FindDetour(route, k)) {
        if (k + 1 < route.size())
            links.emplace_back(route[k], route[k + 1]);
        else
            links.emplace_back(route[k - 1], route[k]);
        return;
    }
    ZrGomapGraphNode* node = route.back();
    if (node->m_uVisited & 1)
        return;
    node->m_uVisited |= 1;
    for (ZrGomapGraphNode* child : node->m_kChildren) {
        route.push_back(child);
        DetourWalk(route, links);
        route.pop_back();
    }
}

bool ZrGomapGraph::RemoveDetours()
{
    std::vector<std::pair<ZrGomapGraphNode*, ZrGomapGraphNode*>> links;
    std::vector<ZrGomapGraphNode*> route{m_pRoot};
    DetourWalk(route, links);
    for (const auto& [parent, child] : links) {
        if (Contains(parent->m_kChildren, child))
            RemoveLink(parent, child);
    }
    return !links.empty();
}

void ZrGomapGraph::RemoveLooseLeaves()
{
    std::vector<ZrGomapGraphNode*> leaves;
    for (ZrGomapGraphNode* node : CollectNodes()) {
        if (node != m_pRoot && node->m_kChildren.empty() && !ServesGoal(node->m_uAction))
            leaves.push_back(node);
    }
    for (ZrGomapGraphNode* leaf : leaves)
        RemoveDeadEnd(leaf);
}

bool ZrGomapGraph::IsActionUseful(const std::vector<ZrGomapGraphNode*>& route, size_t i,
                                  const ZrGomapAction* excluded) const
{
    const ZrGomapAction& action = *m_pBuilding->GetAction(route[i]->m_uAction);
    const ZrGomapStatusEffects& previous = route[i - 1]->m_kStatus;
    for (const ZrGomapStatusEffects& effects : action.GetSpec()->m_akEffects) {
        for (const ZrGomapStatusEffect& effect : effects.GetEffects()) {
            ZrGomapStatusEffect storage;
            if (excluded) {
                const ZrGomapStatusEffect* other = FindActionEffect(*excluded, effect.m_kLabel, storage);
                if (other && other->m_bValue != effect.m_bValue)
                    continue;
            }
            bool matters = false;
            for (size_t j = i + 1; j < route.size(); ++j) {
                const ZrGomapAction& later = *m_pBuilding->GetAction(route[j]->m_uAction);
                const ZrGomapConditions& conditions = later.GetSpec()->m_kConditions;
                bool mentioned = false;
                for (u32 type : {u32(PREREQUISITE_TYPE_RELATIVE), u32(PREREQUISITE_TYPE_ABSOLUTE)}) {
                    for (const ZrGomapPrerequisite& prerequisite : conditions.m_akPrerequisites[type])
                        mentioned = mentioned || ZrPrerequisiteMentions(prerequisite, effect.m_kLabel, effect.m_bValue);
                }
                if (mentioned) {
                    const ZrGomapStatusEffect* own = FindActionEffect(later, effect.m_kLabel, storage);
                    if (!later.GetSpec()->m_kGoals.empty() || !own || own->m_bValue == effect.m_bValue)
                        matters = true;
                    else
                        matters = IsActionUseful(route, j, &action);
                    break;
                }
                ZrGomapStatusEffect held;
                if (previous.GetEffect(effect.m_kLabel, held) && held.m_bFilter && held.m_bValue != effect.m_bValue &&
                    !ZrFilterMatches(held, conditions.m_kFilters)) {
                    matters = true;
                    break;
                }
            }
            if (matters)
                return true;
        }
    }
    return false;
}

bool ZrGomapGraph::IsRouteValid(const std::vector<ZrGomapGraphNode*>& route) const
{
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        if (!IsActionUseful(route, i, nullptr))
            return false;
    }
    return true;
}

void ZrGomapGraph::RemoveUselessRoutes()
{
    using Link = std::pair<ZrGomapGraphNode*, ZrGomapGraphNode*>;
    std::unordered_map<Link, i32, LinkHash> counts;
    std::vector<Link> order;
    std::vector<ZrGomapGraphNode*> route{m_pRoot};
    // Every route, depth first, each child in order.
    std::vector<size_t> next{0};
    while (!route.empty()) {
        ZrGomapGraphNode* node = route.back();
        if (node->m_kChildren.empty()) {
            for (size_t i = 1; i < route.size(); ++i) {
                const Link link(route[i - 1], route[i]);
                const auto [at, added] = counts.emplace(link, 0);
                if (added)
                    order.push_back(link);
                ++at->second;
            }
            if (node != m_pRoot && !IsRouteValid(route)) {
                for (size_t i = 1; i < route.size(); ++i)
                    --counts[Link(route[i - 1], route[i])];
            }
            route.pop_back();
            next.pop_back();
        } else if (next.back() < node->m_kChildren.size()) {
            route.push_back(node->m_kChildren[next.back()++]);
            next.push_back(0);
        } else {
            route.pop_back();
            next.pop_back();
        }
    }
    for (const Link& link : order) {
        if (counts[link] == 0 && Contains(link.first->m_kChildren, link.second))
            RemoveLink(link.first, link.second);
    }
}

//-----------------------------------------------------------------------------
// Graph cache and update budget
//-----------------------------------------------------------------------------
namespace
{
ZrGomapGraphManager* s_pGraphManager = nullptr;
ZrGomapUpdateBudget* s_pUpdateBudget = nullptr;
} // namespace

void ZrGomapGraphManager::Create()
{
    if (!s_pGraphManager)
        s_pGraphManager = new ZrGomapGraphManager();
}

void ZrGomapGraphManager::Destroy()
{
    delete s_pGraphManager;
    s_pGraphManager = nullptr;
}

ZrGomapGraphManager* ZrGomapGraphManager::Get()
{
    return s_pGraphManager;
}

ZrRefPtr<ZrGomapGraph> ZrGomapGraphManager::GetGraph(ZrGomapBehaviour& behaviour, const ZrGomapStatusEffects& status)
{
    if (s_pGraphManager)
        return s_pGraphManager->FindOrBuild(behaviour, status);
    ZrRefPtr<ZrGomapGraph> graph(new ZrGomapGraph());
    graph->Build(behaviour, status, s_bGraphOptimisation, s_bGraphLooseLeaves);
    return graph;
}

ZrRefPtr<ZrGomapGraph> ZrGomapGraphManager::FindOrBuild(ZrGomapBehaviour& behaviour,
                                                        const ZrGomapStatusEffects& status)
{
    const u32 label = behaviour.GetLabel().m_uValue;
    const u32 hash = ZrGomapGraph::Hash(status, false);
    std::vector<ZrRefPtr<ZrGomapGraph>>& bucket = m_kGraphs[label][hash];
    if (m_bCacheEnabled) {
        for (const ZrRefPtr<ZrGomapGraph>& graph : bucket) {
            if (ZrGomapStatusEffects::CompareEffects(graph->GetStatus(), status) != 0)
                continue;
            for (UsageRecord& record : m_kUsage)
                if (record.m_pGraph == graph.Get()) {
                    ++record.m_uRequests;
                    break;
                }
            return graph;
        }
    }
    ZrRefPtr<ZrGomapGraph> graph(new ZrGomapGraph());
    graph->Build(behaviour, status, s_bGraphOptimisation, s_bGraphLooseLeaves);
    if (m_bCacheEnabled) {
        bucket.push_back(graph);
        if (label != ZrLabel8().m_uValue || hash != 0)
            m_kUsage.push_back(UsageRecord{1, label, hash, graph.Get()});
    }
    return graph;
}

bool ZrGomapGraphManager::IsCached(const UsageRecord& record) const
{
    const auto byLabel = m_kGraphs.find(record.m_uLabel);
    if (byLabel == m_kGraphs.end())
        return false;
    const auto byHash = byLabel->second.find(record.m_uHash);
    if (byHash == byLabel->second.end())
        return false;
    for (const ZrRefPtr<ZrGomapGraph>& graph : byHash->second)
        if (graph.Get() == record.m_pGraph)
            return true;
    return false;
}

void ZrGomapGraphManager::Trim(u32 maxBytes)
{
    u64 total = 0;
    for (const auto& [label, byHash] : m_kGraphs)
        for (const auto& [hash, graphs] : byHash)
            for (const ZrRefPtr<ZrGomapGraph>& graph : graphs)
                total += graph->MemoryFootprint();
    m_kUsage.erase(std::remove_if(m_kUsage.begin(), m_kUsage.end(),
                                  [this](const UsageRecord& record) { return !IsCached(record); }),
                   m_kUsage.end());
    // Stable, so that equal counts keep their order and a trim never depends on addresses.
    std::stable_sort(m_kUsage.begin(), m_kUsage.end(),
                     [](const UsageRecord& a, const UsageRecord& b) { return a.m_uRequests < b.m_uRequests; });
    // From the back: the most requested graphs go first.
    while (total > maxBytes && !m_kUsage.empty()) {
        const UsageRecord record = m_kUsage.back();
        m_kUsage.pop_back();
        std::vector<ZrRefPtr<ZrGomapGraph>>& graphs = m_kGraphs[record.m_uLabel][record.m_uHash];
        for (auto it = graphs.begin(); it != graphs.end(); ++it)
            if (it->Get() == record.m_pGraph) {
                total -= std::min<u64>(total, (*it)->MemoryFootprint());
                graphs.erase(it);
                break;
            }
    }
}

u32 ZrGomapGraphManager::GetRequestCount(const ZrGomapGraph* graph) const
{
    for (const UsageRecord& record : m_kUsage)
        if (record.m_pGraph == graph)
            return record.m_uRequests;
    return 0;
}

u32 ZrGomapGraphManager::GetGraphCount() const
{
    size_t count = 0;
    for (const auto& [label, byHash] : m_kGraphs) {
        for (const auto& [hash, graphs] : byHash)
            count += graphs.size();
    }
    return u32(count);
}

void ZrGomapUpdateBudget::Create()
{
    if (!s_pUpdateBudget)
        s_pUpdateBudget = new ZrGomapUpdateBudget();
}

void ZrGomapUpdateBudget::Destroy()
{
    delete s_pUpdateBudget;
    s_pUpdateBudget = nullptr;
}

ZrGomapUpdateBudget* ZrGomapUpdateBudget::Get()
{
    return s_pUpdateBudget;
}

bool ZrGomapUpdateBudget::CanUpdate(const ZrGomap* gomap, f32 time)
{
    if (time != m_fTime) {
        m_uCount = 0;
        m_fTime = time;
    }
    if (m_uCount < s_uMaxUpdatesPerFrame)
        return true;
    if (!gomap)
        return false;
    // Late: longer since its last update than its flexibility, the planner's maximum delay; a NaN refuses.
    return gomap->GetFlexibility() < time - gomap->GetLastUpdateTime();
}

//-----------------------------------------------------------------------------
// Plan evaluation
//-----------------------------------------------------------------------------
ZrGomapNodeData& ZrGomapPlanEvaluation::GetData(const ZrGomapGraphNode* node)
{
    const auto [at, added] = m_kData.try_emplace(node);
    if (added) {
        at->second.m_pNode = node;
        at->second.m_pAction = m_pBehaviour->GetAction(node->m_uAction);
    }
    return at->second;
}

ZrGomapNodeData* ZrGomapPlanEvaluation::FindData(const ZrGomapGraphNode* node)
{
    const auto found = m_kData.find(node);
    return found == m_kData.end() ? nullptr : &found->second;
}

void ZrGomapPlanEvaluation::Aggregate(const ZrGomapGraphNode* node, u32 stamp, ZrGomap* gomap, f32& a, f32& b)
{
    a = 0.0f;
    b = 0.0f;
    bool first = true;
    for (const ZrGomapGraphNode* child : node->m_kChildren) {
        ZrGomapNodeData& data = GetData(child);
        if (data.m_uStamp != stamp) {
            data.m_uStamp = stamp;
            EvaluateNode(data, gomap);
        }
        if (first || data.m_fPathDesirability - a >= AI_EPSILON) {
            a = data.m_fPathDesirability;
            b = data.m_fPathValue;
            first = false;
        } else if (!(a - data.m_fPathDesirability >= AI_EPSILON) && data.m_fPathValue > b) {
            b = data.m_fPathValue;
        }
    }
}

void ZrGomapPlanEvaluation::EvaluateNode(ZrGomapNodeData& data, ZrGomap* gomap)
{
    f32 a = 0.0f;
    f32 b = 0.0f;
    Aggregate(data.m_pNode, data.m_uStamp, gomap, a, b);
    f32 goals = 0.0f;
    f32 value = 0.0f;
    if (data.m_pAction) {
        for (ZrLabel8 label : data.m_pAction->GetSpec()->m_kGoals) {
            if (const ZrGomapGoal* goal = m_pBehaviour->FindGoal(label))
                goals += goal->GetDesirability();
        }
        value = data.m_pAction->GetValue(gomap);
    }
    data.m_fPathDesirability = goals + a;
    data.m_fPathValue = value + b;
}

void ZrGomapPlanEvaluation::Evaluate(ZrGomap* gomap)
{
    ZrGomapNodeData& root = GetData(m_kGraph->GetRoot());
    ++root.m_uStamp;
    Aggregate(root.m_pNode, root.m_uStamp, gomap, root.m_fPathDesirability, root.m_fPathValue);
}

const ZrGomapGraphNode* ZrGomapPlanEvaluation::ChooseNextNode(const ZrGomapGraphNode* node)
{
    ZrRandUint seed(static_cast<i32>(g_kRandomizerGameplay.Draw() ^ 123459876u));
    const ZrGomapNodeData* best = nullptr;
    u32 bestKey = 0;
    for (const ZrGomapGraphNode* child : node->m_kChildren) {
        const ZrGomapNodeData* data = FindData(child);
        if (!data) {
            ZR_LOG_ERROR("Node Dynamic Data not found\n");
            continue;
        }
        const bool lowerDesirability =
            best && data->m_fPathDesirability - best->m_fPathDesirability >= AI_EPSILON;
        const bool sameDesirability =
            best && !lowerDesirability && !(best->m_fPathDesirability - data->m_fPathDesirability >= AI_EPSILON);
        const bool lowerValue = sameDesirability && data->m_fPathValue - best->m_fPathValue >= AI_EPSILON;
        const bool sameValue =
            sameDesirability && !lowerValue && !(best->m_fPathValue - data->m_fPathValue >= AI_EPSILON);
        if (!best || lowerDesirability || lowerValue) {
            best = data;
            bestKey = seed.Next();
        } else if (sameValue) {
            const u32 key = seed.Next();
            if (key > bestKey) {
                best = data;
                bestKey = key;
            }
        }
    }
    return best ? best->m_pNode : nullptr;
}
