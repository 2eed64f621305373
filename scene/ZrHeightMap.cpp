// ZrHeightMap: grid sizing and sampling, the bilinear query, the stream form, clone and equality.
#include "scene/ZrHeightMap.h"

#include "core/ZrLogger.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <cmath>

namespace
{
constexpr char EXTRA_DATA_NAME[] = "ZrHeightMap";
// A grid this fine is a damaged file, not a ground.
constexpr u32 MAX_CELLS = 4096;
} // namespace

EnObject* ZrHeightMap::CreateObject(const char* const*, u32)
{
    return new ZrHeightMap;
}

void ZrHeightMap::RegisterCreator()
{
    EnStream::RegisterCreateFunction("ZrHeightMap", &ZrHeightMap::CreateObject);
}

void ZrHeightMap::UnregisterCreator()
{
    EnStream::UnregisterCreateFunction("ZrHeightMap");
}

bool ZrHeightMap::SetGrid(f32 centerX, f32 centerY, f32 radius)
{
    const f32 cells = std::ceil(2.0f * radius);
    if (!(radius > 0.0f) || !(cells <= f32(MAX_CELLS)))
        return false;
    m_fOriginX = centerX - radius;
    m_fOriginY = centerY - radius;
    m_fOriginZ = 0.0f;
    m_uCells = u32(cells);
    m_fCellSize = 2.0f * radius / f32(m_uCells);
    m_kPoints.assign(size_t(m_uCells + 1) * (m_uCells + 1), EnPoint3(NO_GROUND, NO_GROUND, NO_GROUND));
    return true;
}

bool ZrHeightMap::Build(EnAVObject* node)
{
    if (!node)
        return false;
    const EnBound& bound = node->GetWorldBound();
    if (!SetGrid(bound.m_kCenter.m_fX, bound.m_kCenter.m_fY, bound.m_fRadius)) {
        ZR_LOG_ERROR("ZrHeightMap::Build error: the bound of %s gives no grid (radius %g)\n",
                     node->GetName().GetString() ? node->GetName().GetString() : "", double(bound.m_fRadius));
        return false;
    }
    // The node's collision geometry answers each downward ray; the nearest hit is the ground.
    ZrRefPtr<ZrSceneGraph> view(new ZrSceneGraph(node));
    ZrRefPtr<ZrCollisionObject> collision = ZrCollisionObject::Create(view->GetRootNode(), false);
    const EnPoint3 down(0.0f, 0.0f, -1.0f);
    for (u32 row = 0; row <= m_uCells; ++row) {
        for (u32 column = 0; column <= m_uCells; ++column) {
            const EnPoint3 origin(m_fOriginX + f32(column) * m_fCellSize, m_fOriginY + f32(row) * m_fCellSize, 0.0f);
            f32 best = NO_GROUND;
            EnPoint3 hit(NO_GROUND, NO_GROUND, NO_GROUND);
            for (u32 e = 0; collision && e < collision->GetElementCount(); ++e) {
                for (const ZrRefPtr<ZrBoundingVolume>& volume :
                     ZrCollisionObject::GetVolumes(collision->GetElement(e), true)) {
                    EnPickHit record;
                    if (volume && ZrCollisionUtils::FindRayVolumeIntersection(*volume->GetEngineVolume(), origin,
                                                                               down, record) &&
                        record.m_fDistance < best) {
                        best = record.m_fDistance;
                        hit = record.m_kPoint;
                    }
                }
            }
            SetPoint(column, row, hit);
        }
    }
    // The view must not keep the node: the node keeps the map.
    if (EnExtraData* old = node->GetExtraData(EXTRA_DATA_NAME); old && old != this)
        node->RemoveExtraData(EXTRA_DATA_NAME);
    SetName(EXTRA_DATA_NAME);
    if (node->GetExtraData(EXTRA_DATA_NAME) != this)
        node->AddExtraData(EXTRA_DATA_NAME, this);
    return true;
}

EnPointer<ZrHeightMap> ZrHeightMap::GetForSceneObject(ZrSceneObject* object)
{
    ZrSceneGraph* graph = object ? object->GetSceneGraph() : nullptr;
    ZrCollisionObject* collision = graph ? graph->GetCollisionObject(true) : nullptr;
    EnAVObject* root = collision ? collision->GetNode() : nullptr;
    if (!root) {
        ZR_LOG_ERROR("ZrHeightMap::GetForSceneObject error: %s has no collision root\n",
                     object ? object->GetDebugName().CStr() : "null");
        return EnPointer<ZrHeightMap>();
    }
    if (EnExtraData* existing = root->GetExtraData(EXTRA_DATA_NAME))
        if (EnObject::IsKindOf(&ms_RTTI, existing))
            return EnPointer<ZrHeightMap>(static_cast<ZrHeightMap*>(existing));
    ZrUpdateContext context;
    object->Update(context);
    EnPointer<ZrHeightMap> map(new ZrHeightMap);
    if (!map->Build(root))
        return EnPointer<ZrHeightMap>();
    return map;
}

EnPoint3 ZrHeightMap::GetPosition(f32 x, f32 y) const
{
    if (m_kPoints.empty() || m_fCellSize <= 0.0f)
        return EnPoint3(NO_GROUND, NO_GROUND, NO_GROUND);
    const f32 last = f32(m_uCells);
    const f32 fx = std::fmin(std::fmax((x - m_fOriginX) / m_fCellSize, 0.0f), last);
    const f32 fy = std::fmin(std::fmax((y - m_fOriginY) / m_fCellSize, 0.0f), last);
    const u32 i0 = u32(std::floor(fx)), i1 = u32(std::ceil(fx));
    const u32 j0 = u32(std::floor(fy)), j1 = u32(std::ceil(fy));
    const f32 tx = fx - f32(i0), ty = fy - f32(j0);
    const EnPoint3 &a = GetPoint(i0, j0), &b = GetPoint(i1, j0), &c = GetPoint(i0, j1), &d = GetPoint(i1, j1);
    auto mix = [&](f32 pa, f32 pb, f32 pc, f32 pd) {
        return (1.0f - ty) * ((1.0f - tx) * pa + tx * pb) + ty * ((1.0f - tx) * pc + tx * pd);
    };
    return EnPoint3(mix(a.m_fX, b.m_fX, c.m_fX, d.m_fX), mix(a.m_fY, b.m_fY, c.m_fY, d.m_fY),
                    mix(a.m_fZ, b.m_fZ, c.m_fZ, d.m_fZ));
}

EnObject* ZrHeightMap::CreateClone(EnCloningProcess& kProcess)
{
    ZrHeightMap* pkClone = new ZrHeightMap;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void ZrHeightMap::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnExtraData::CopyMembers(pkClone, kProcess);
    ZrHeightMap* pk = static_cast<ZrHeightMap*>(pkClone);
    pk->m_fOriginX = m_fOriginX;
    pk->m_fOriginY = m_fOriginY;
    pk->m_fOriginZ = m_fOriginZ;
    pk->m_uCells = m_uCells;
    pk->m_fCellSize = m_fCellSize;
    pk->m_kPoints = m_kPoints;
}

void ZrHeightMap::ProcessClone(EnCloningProcess& kProcess)
{
    EnExtraData::ProcessClone(kProcess);
}

void ZrHeightMap::StreamLoad(EnStream& kStream)
{
    EnExtraData::StreamLoad(kStream);
    kStream.Read(m_fOriginX);
    kStream.Read(m_fOriginY);
    kStream.Read(m_fOriginZ);
    kStream.Read(m_uCells);
    kStream.Read(m_fCellSize);
    u32 uCount = 0;
    kStream.Read(uCount);
    m_kPoints.clear();
    // Each point holds 12 bytes: a count the data cannot hold fails before anything is allocated.
    if (uCount == 0 || kStream.HasFailed() || !kStream.CheckRoom(u64(uCount) * 12, "height map points"))
        return;
    // Read through a small buffer and appended, so that the grid is written once: made at its size first, every
    // point would be set to zero before its value comes.
    static_assert(sizeof(EnPoint3) == 3 * sizeof(f32), "a point is its three coordinates");
    m_kPoints.reserve(uCount);
    EnPoint3 akPart[256];
    for (u32 uDone = 0; uDone < uCount && !kStream.HasFailed();) {
        const u32 uPart = uCount - uDone < 256 ? uCount - uDone : 256;
        kStream.ReadArray(&akPart[0].m_fX, uPart * 3);
        m_kPoints.insert(m_kPoints.end(), akPart, akPart + uPart);
        uDone += uPart;
    }
    // A grid that does not match its points answers no ground rather than reading past them.
    if (m_kPoints.size() != size_t(m_uCells + 1) * (m_uCells + 1)) {
        m_uCells = 0;
        m_fCellSize = 0.0f;
        m_kPoints.clear();
    }
}

void ZrHeightMap::StreamLink(EnStream& kStream)
{
    EnExtraData::StreamLink(kStream);
}

bool ZrHeightMap::RegisterStreamables(EnStream& kStream)
{
    return EnExtraData::RegisterStreamables(kStream);
}

void ZrHeightMap::StreamSave(EnStream& kStream)
{
    EnExtraData::StreamSave(kStream);
    kStream.Write(m_fOriginX);
    kStream.Write(m_fOriginY);
    kStream.Write(m_fOriginZ);
    kStream.Write(m_uCells);
    kStream.Write(m_fCellSize);
    kStream.Write(u32(m_kPoints.size()));
    for (const EnPoint3& point : m_kPoints) {
        kStream.Write(point.m_fX);
        kStream.Write(point.m_fY);
        kStream.Write(point.m_fZ);
    }
}

bool ZrHeightMap::IsEqual(EnObject* pkOther)
{
    if (!EnExtraData::IsEqual(pkOther) || !EnObject::IsExactKindOf(&ms_RTTI, pkOther))
        return false;
    const ZrHeightMap* pk = static_cast<const ZrHeightMap*>(pkOther);
    return pk->m_fOriginX == m_fOriginX && pk->m_fOriginY == m_fOriginY && pk->m_fOriginZ == m_fOriginZ &&
           pk->m_uCells == m_uCells && pk->m_fCellSize == m_fCellSize && pk->m_kPoints == m_kPoints;
}

void ZrHeightMap::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnExtraData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("ZrHeightMap"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiN", m_uCells));
}
