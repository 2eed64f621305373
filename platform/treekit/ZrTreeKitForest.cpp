// ZrTreeKitForest: instances, views with their frustum planes, cull results and forests culled cell by cell with
// levels of detail; results depend only on the forest and the view, never on timing or call order.
#include "platform/treekit/ZrTreeKit.h"

#include <algorithm>
#include <cmath>

namespace ZrTreeKit
{
namespace
{
constexpr float TWO_PI = 6.2831855f;
} // namespace

//-----------------------------------------------------------------------------
// instances
//-----------------------------------------------------------------------------

void CInstance::SetRotation(float radians)
{
    if (!std::isfinite(radians)) {
        m_uRotation = 0;
        return;
    }
    float turns = radians / TWO_PI;
    turns -= std::floor(turns);
    int value = static_cast<int>(turns * 255.0f);
    m_uRotation = static_cast<u8>(std::min(std::max(value, 0), 255));
}

float CInstance::GetRotationAngle() const { return m_uRotation / 255.0f * TWO_PI; }

//-----------------------------------------------------------------------------
// views
//-----------------------------------------------------------------------------

Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = s;
        }
    return r;
}

CView::CView() = default;

bool CView::Set(const Vec3& cameraPos, const Mat4& projection, const Mat4& view, float nearDistance,
                float farDistance)
{
    bool changed = !m_bSet || !(cameraPos == m_vCameraPos) || nearDistance != m_fNear || farDistance != m_fFar;
    for (int i = 0; i < 16 && !changed; ++i)
        changed = projection.m[i] != m_kProjection.m[i] || view.m[i] != m_kView.m[i];
    m_bSet = true;
    m_vCameraPos = cameraPos;
    m_vLodRefPos = cameraPos;
    m_kProjection = projection;
    m_kView = view;
    m_fNear = nearDistance;
    m_fFar = farDistance;
    m_kComposite = Multiply(view, projection);
    // Row vectors: clip = p × M, so each plane is a sum of M's columns; clip z lies in [0, w].
    const float* m = m_kComposite.m;
    auto column = [m](int j, int k) { return m[k * 4 + j]; };
    const int sign[6][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 0}, {2, -1}};
    for (int p = 0; p < 6; ++p) {
        int j = sign[p][0];
        float s = static_cast<float>(sign[p][1]);
        float* plane = m_aafPlanes[p];
        for (int k = 0; k < 4; ++k)
            plane[k] = p == 4 ? column(2, k) : column(3, k) + s * column(j, k);
        float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (length > 0)
            for (int k = 0; k < 4; ++k)
                plane[k] /= length;
    }
    return changed;
}

bool CView::SphereIsVisible(const Vec3& c, float radius) const
{
    for (const auto& plane : m_aafPlanes)
        if (plane[0] * c.x + plane[1] * c.y + plane[2] * c.z + plane[3] < -radius)
            return false;
    return true;
}

//-----------------------------------------------------------------------------
// cull results
//-----------------------------------------------------------------------------

void CVisibleInstances::Reserve(const CCore* const* trees, size_t treeCount, size_t cells, size_t maxInstances,
                                bool horizontalBillboards)
{
    (void)cells;
    (void)horizontalBillboards;
    (void)trees;
    if (m_aTrees.size() < treeCount)
        m_aTrees.resize(treeCount);
    for (size_t i = 0; i < treeCount; ++i)
        m_aTrees[i].m_aInstances.reserve(maxInstances);
}

void CVisibleInstances::Clear()
{
    for (SVisibleTree& tree : m_aTrees) {
        tree.m_pTree = nullptr;
        tree.m_aInstances.clear();
    }
    m_uTreeCount = 0;
    m_uVisibleCells = 0;
}

SVisibleTree& CVisibleInstances::Slot(size_t i)
{
    if (m_aTrees.size() <= i)
        m_aTrees.resize(i + 1);
    return m_aTrees[i];
}

const SVisibleTree* CVisibleInstances::FindTree(const CCore* tree) const
{
    for (size_t i = 0; i < m_uTreeCount; ++i)
        if (m_aTrees[i].m_pTree == tree)
            return &m_aTrees[i];
    return nullptr;
}

size_t CVisibleInstances::GetInstanceCount() const
{
    size_t count = 0;
    for (size_t i = 0; i < m_uTreeCount; ++i)
        count += m_aTrees[i].m_aInstances.size();
    return count;
}

//-----------------------------------------------------------------------------
// forests
//-----------------------------------------------------------------------------

CForest::~CForest() = default;

bool CForest::RegisterTree(const CCore* tree)
{
    if (!tree)
        return false;
    for (const CCore* t : m_aTrees)
        if (t == tree)
            return false;
    m_aTrees.push_back(tree);
    m_aInstances.resize(m_aTrees.size());
    return true;
}

void CForest::SetCullCellSize(float size)
{
    if (!std::isfinite(size) || size <= 0) {
        ReportError("SetCullCellSize: %g is no cell size", double(size));
        return;
    }
    if (size != m_fCellSize) {
        m_fCellSize = size;
        BuildCells();
    }
}

bool CForest::PopulateAtOnce(const CCore* const* trees, const CArray<CInstance>* arrays, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        size_t index = m_aTrees.size();
        for (size_t t = 0; t < m_aTrees.size(); ++t)
            if (m_aTrees[t] == trees[i])
                index = t;
        if (index == m_aTrees.size()) {
            ReportError("PopulateAtOnce: a tree that was never registered");
            return false;
        }
    }
    for (auto& instances : m_aInstances)
        instances.clear();
    for (size_t i = 0; i < count; ++i)
        for (size_t t = 0; t < m_aTrees.size(); ++t)
            if (m_aTrees[t] == trees[i])
                for (const CInstance& instance : arrays[i])
                    m_aInstances[t].push_back(instance);
    BuildCells();
    m_bUpdate = true;
    return true;
}

size_t CForest::GetInstanceCount(const CCore* tree) const
{
    const CArray<CInstance>* instances = GetInstances(tree);
    return instances ? instances->size() : 0;
}

const CArray<CInstance>* CForest::GetInstances(const CCore* tree) const
{
    for (size_t t = 0; t < m_aTrees.size(); ++t)
        if (m_aTrees[t] == tree)
            return &m_aInstances[t];
    return nullptr;
}

void CForest::SetHint(int hint, int value)
{
    if (hint >= 0 && hint < 4)
        m_aiHints[hint] = value;
}

void CForest::BuildCells()
{
    m_aCells.clear();
    // Cells are found by key in a sorted array; population is rare, culling every frame.
    auto cellOf = [this](float v) {
        double c = std::floor(double(v) / double(m_fCellSize));
        return static_cast<i32>(std::min(std::max(c, -1.0e9), 1.0e9));
    };
    CArray<SCellEntry> entries;
    CArray<u64> keys;
    for (size_t t = 0; t < m_aTrees.size(); ++t)
        for (size_t i = 0; i < m_aInstances[t].size(); ++i) {
            const CInstance& instance = m_aInstances[t][i];
            Vec3 centre;
            float radius;
            m_aTrees[t]->GetBoundingSphere(instance.GetScale(), centre, radius);
            const Vec3& p = instance.GetPos();
            SCellEntry entry{u32(t), u32(i), {p.x + centre.x, p.y + centre.y, p.z + centre.z}, radius};
            entries.push_back(entry);
            u64 key = u64(u32(cellOf(p.y) + 0x40000000)) << 32 | u32(cellOf(p.x) + 0x40000000);
            keys.push_back(key);
        }
    CArray<u32> order;
    for (u32 i = 0; i < entries.size(); ++i)
        order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&keys](u32 a, u32 b) { return keys[a] < keys[b]; });
    for (size_t n = 0; n < order.size(); ++n) {
        u32 i = order[n];
        if (m_aCells.empty() || keys[order[n - 1]] != keys[i]) {
            SCell cell;
            cell.m_iY = i32(keys[i] >> 32) - 0x40000000;
            cell.m_iX = i32(keys[i] & 0xFFFFFFFFu) - 0x40000000;
            m_aCells.push_back(std::move(cell));
        }
        m_aCells[m_aCells.size() - 1].m_aEntries.push_back(entries[i]);
    }
    // Each cell's sphere holds its instances' spheres.
    for (SCell& cell : m_aCells) {
        Vec3 lo = cell.m_aEntries[0].m_vCentre, hi = lo;
        for (const SCellEntry& e : cell.m_aEntries) {
            lo = {std::min(lo.x, e.m_vCentre.x), std::min(lo.y, e.m_vCentre.y), std::min(lo.z, e.m_vCentre.z)};
            hi = {std::max(hi.x, e.m_vCentre.x), std::max(hi.y, e.m_vCentre.y), std::max(hi.z, e.m_vCentre.z)};
        }
        cell.m_vCentre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
        float radius = 0;
        for (const SCellEntry& e : cell.m_aEntries) {
            float dx = e.m_vCentre.x - cell.m_vCentre.x, dy = e.m_vCentre.y - cell.m_vCentre.y,
                  dz = e.m_vCentre.z - cell.m_vCentre.z;
            radius = std::max(radius, std::sqrt(dx * dx + dy * dy + dz * dz) + e.m_fRadius);
        }
        cell.m_fRadius = radius * 1.0001f + 1e-4f;
    }
}

void CForest::CullAndComputeLOD(const CView& view, CVisibleInstances& result, bool final) const
{
    (void)final;
    result.Clear();
    const size_t trees = m_aTrees.size();
    for (size_t t = 0; t < trees; ++t)
        result.Slot(t).m_pTree = m_aTrees[t];
    const Vec3& ref = view.GetLodRefPos();
    for (const SCell& cell : m_aCells) {
        if (!view.SphereIsVisible(cell.m_vCentre, cell.m_fRadius))
            continue;
        ++result.m_uVisibleCells;
        for (const SCellEntry& e : cell.m_aEntries) {
            if (!view.SphereIsVisible(e.m_vCentre, e.m_fRadius))
                continue;
            const CInstance& instance = m_aInstances[e.m_uTree][e.m_uInstance];
            const Vec3& p = instance.GetPos();
            float dx = p.x - ref.x, dy = p.y - ref.y, dz = p.z - ref.z;
            float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            ELod lod = m_aTrees[e.m_uTree]->ComputeLod(distance);
            if (lod == LOD_NONE)
                continue;
            SVisibleInstance visible;
            visible.m_kInstance = instance;
            visible.m_uIndex = e.m_uInstance;
            visible.m_eLod = lod;
            visible.m_fDistance = distance;
            result.m_aTrees[e.m_uTree].m_aInstances.push_back(visible);
        }
    }
    // Trees without visible instances leave the list; the order stays the registration order.
    size_t kept = 0;
    for (size_t t = 0; t < trees; ++t) {
        if (result.m_aTrees[t].m_aInstances.empty())
            continue;
        if (kept != t) {
            std::swap(result.m_aTrees[kept].m_pTree, result.m_aTrees[t].m_pTree);
            result.m_aTrees[kept].m_aInstances.Swap(result.m_aTrees[t].m_aInstances);
        }
        ++kept;
    }
    result.m_uTreeCount = kept;
}
} // namespace ZrTreeKit
