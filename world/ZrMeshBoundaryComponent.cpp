// ZrMeshBoundaryComponent: outline extraction (edge keys in order, shared pairs removed) and the nearest outline point
// to the cursor on screen, with the ground plane for a level that has no meshes.
#include "world/ZrMeshBoundaryComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/mesh/EnDataStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeshBoundaryComponent, "ZrMeshBoundaryComponent", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMeshBoundaryComponent, 6, nullptr)

namespace
{
// Below this plan-view cross product the ray and the segment are taken as parallel.
constexpr f32 PARALLEL_LIMIT = 1.1920929e-7f; // 2^-23
// A point closer to the eye plane than this in clip w is behind the camera.
constexpr f32 BEHIND_LIMIT = 0.00001f;
constexpr u32 MAX_GRAPH_DEPTH = 512;
// The parity table is used while it has at most this many bits, or this many per edge key: clearing and reading it
// then costs no more than the keys themselves.
constexpr u64 EDGE_BITS_FLOOR = 1u << 14;
constexpr u32 EDGE_BITS_PER_KEY = 64;

u32 EdgeKey(u16 a, u16 b)
{
    return a < b ? (u32(a) << 16) | b : (u32(b) << 16) | a;
}

EnPoint3 ToWorld(const EnTransform& world, const f32* v)
{
    return world.m_kTranslate + (world.m_kRotate * EnPoint3(v[0], v[1], v[2])) * world.m_fScale;
}

// The point projected into the viewport with y downwards; false behind the camera.
bool Project(const EnCamera* camera, const EnPoint3& p, f32& x, f32& y)
{
    const f32* m = camera->GetWorldToCameraMatrix();
    auto Row = [&](u32 i) { return m[i * 4] * p.m_fX + m[i * 4 + 1] * p.m_fY + m[i * 4 + 2] * p.m_fZ + m[i * 4 + 3]; };
    const f32 w = Row(3);
    if (w <= BEHIND_LIMIT)
        return false;
    const EnRect& port = camera->GetViewPort();
    x = (port.m_fRight - port.m_fLeft) / 2.0f * (Row(0) / w) + (port.m_fLeft + port.m_fRight) / 2.0f;
    y = (port.m_fTop - port.m_fBottom) / 2.0f * (Row(1) / w) + (port.m_fBottom + port.m_fTop) / 2.0f;
    y = 1.0f - y;
    return true;
}

f32 PlanCross(f32 ax, f32 ay, f32 bx, f32 by)
{
    return ax * by - ay * bx;
}
} // namespace

ZrMeshBoundaryComponent::ZrMeshBoundaryComponent()
{
    SetName(ZrString8("MeshBoundaryComponent"));
}

ZrMeshBoundaryComponent::~ZrMeshBoundaryComponent() = default;

ZrMeshBoundaryComponent* ZrMeshBoundaryComponent::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMeshBoundaryComponent*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMeshBoundaryComponent::OnTargetAttach()
{
    ZrLevelComponent::OnTargetAttach();
    ExtractOwnerOutlines();
    return true;
}

bool ZrMeshBoundaryComponent::OnActivate()
{
    // A level's stream attaches the components before its models make their meshes: the outline waits for the
    // owner to enter the world.
    if (m_kRecords.empty())
        ExtractOwnerOutlines();
    return ZrLevelComponent::OnActivate();
}

void ZrMeshBoundaryComponent::ExtractOwnerOutlines()
{
    const ZrEntity* entity = ZrEntity::DynamicCast(GetOwner());
    const ZrSceneObject* object = entity ? entity->GetSceneObject() : nullptr;
    const ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    if (root)
        ExtractOutlines(root->GetEngineObject());
}

void ZrMeshBoundaryComponent::ExtractOutlines(EnAVObject* root)
{
    m_kRecords.clear();
    // Once per walk, not static: the engine's string table ends before the program's statics do.
    const EnFixedString indexName("INDEX");
    const EnFixedString positionName("POSITION");
    std::vector<std::pair<EnAVObject*, u32>> stack;
    if (root)
        stack.emplace_back(root, 0u);
    while (!stack.empty()) {
        auto [object, depth] = stack.back();
        stack.pop_back();
        if (EnNode* node = EnDynamicCast<EnNode>(object)) {
            // Pushed in order, so the last child (and its subtree) is visited first.
            if (depth < MAX_GRAPH_DEPTH)
                for (u32 i = 0; i < node->GetArrayCount(); ++i)
                    if (EnAVObject* child = node->GetAt(i))
                        stack.emplace_back(child, depth + 1);
        } else if (EnMesh* mesh = EnDynamicCast<EnMesh>(object)) {
            ExtractMesh(mesh, indexName, positionName);
        }
    }
}

void ZrMeshBoundaryComponent::ExtractMesh(EnMesh* mesh, const EnFixedString& indexName,
                                          const EnFixedString& positionName)
{
    EnDataStreamRef* indexRef = nullptr;
    EnDataStreamElement indexElement;
    if (!mesh->FindStreamRefAndElementBySemantic(indexName, 0, 0, indexRef, indexElement) || !indexRef) {
        ZR_LOG_ERROR("%s", "ZrMeshBoundaryComponent error: the mesh does not have an INDEX stream\n");
        return;
    }
    if (indexElement.m_uFormat != EnDataStreamElement::F_UINT16_1) {
        ZR_LOG_ERROR("%s", "ZrMeshBoundaryComponent error: unsupported INDEX format.The only format currently "
                           "supported is F_UINT16_1\n");
        return;
    }
    const u32 primitive = mesh->GetPrimitiveType();
    if (primitive != EnMesh::PRIMITIVE_TRIANGLES && primitive != EnMesh::PRIMITIVE_TRISTRIPS) {
        ZR_LOG_ERROR("%s", "ZrMeshBoundaryComponent error: unsupported INDEX element type.The only types currently "
                           "supported are PRIMITIVE_TRIANGLES andPRIMITIVE_TRISTRIPS\n");
        return;
    }
    EnDataStreamElementLock positions(mesh, positionName, 0, EnDataStreamElement::F_FLOAT32_3, EnDataStream::LOCK_READ);
    if (!positions.DataIsLocked()) {
        ZR_LOG_ERROR("%s", "ZrMeshBoundaryComponent error: could not lock the POSITION stream\n");
        return;
    }
    std::unique_ptr<MeshRecord> record(new MeshRecord());
    record->m_spMesh = mesh;
    bool outOfRange = false;
    std::vector<Segment>& found = m_kSegments;
    found.clear();
    for (u32 submesh = 0; submesh < mesh->GetSubmeshCount(); ++submesh) {
        const EnDataStream::Region* region = indexRef->GetRegionForSubmesh(submesh);
        if (!region || region->m_uCount == 0) {
            ZR_LOG_WARNING("%s", "ZrMeshBoundaryComponent warning: empty INDEX stream\n");
            continue;
        }
        const u32 count = region->m_uCount;
        const u32 triangles = primitive == EnMesh::PRIMITIVE_TRIANGLES ? count / 3 : (count >= 3 ? count - 2 : 0);
        const u32 used = primitive == EnMesh::PRIMITIVE_TRIANGLES ? triangles * 3 : (triangles ? count : 0);
        // The sub-mesh's indices copied out side by side, so that the passes below read them without a stride and
        // the index stream is held only for the copy.
        std::vector<u16>& local = m_kIndices;
        local.resize(used);
        {
            EnDataStreamElementLock indices(mesh, indexName, 0, EnDataStreamElement::F_UINT16_1,
                                            EnDataStream::LOCK_READ);
            u32 stride = 0;
            const u8* data = indices.DataIsLocked() ? indices.ElementAt(submesh, stride) : nullptr;
            if (!data) {
                ZR_LOG_ERROR("%s", "ZrMeshBoundaryComponent error: could not lock the INDEX stream\n");
                return;
            }
            if (stride == sizeof(u16) && used > 0)
                std::memcpy(local.data(), data, size_t(used) * sizeof(u16));
            else if (stride != sizeof(u16))
                for (u32 i = 0; i < used; ++i)
                    std::memcpy(&local[i], data + size_t(i) * stride, sizeof(u16));
        }
        const u16* at = local.data();
        // Four running maxima: one would wait on the previous comparison at every index.
        u32 top0 = 0, top1 = 0, top2 = 0, top3 = 0;
        u32 i = 0;
        for (; i + 4 <= used; i += 4) {
            top0 = std::max<u32>(top0, at[i]);
            top1 = std::max<u32>(top1, at[i + 1]);
            top2 = std::max<u32>(top2, at[i + 2]);
            top3 = std::max<u32>(top3, at[i + 3]);
        }
        for (; i < used; ++i)
            top0 = std::max<u32>(top0, at[i]);
        const u32 top = std::max(std::max(top0, top1), std::max(top2, top3));
        u32 stride = 0;
        const u8* points = positions.ElementAt(submesh, stride);
        const u32 vertices = positions.GetCount(submesh);
        // Every index names a position: the segments are then read without a test each.
        const bool inRange = points && top < vertices;
        auto Emit = [&](u32 a, u32 b) {
            if (!inRange && (!points || a >= vertices || b >= vertices)) {
                outOfRange = true;
                return;
            }
            Segment& segment = found.emplace_back();
            std::memcpy(&segment.m_afPoints[0], points + size_t(a) * stride, 3 * sizeof(f32));
            std::memcpy(&segment.m_afPoints[3], points + size_t(b) * stride, 3 * sizeof(f32));
        };
        const u64 side = u64(top) + 1;
        // An edge is on the outline when its count is odd (pairs go two at a time). Over few vertices one parity bit
        // per pair of indices, read in key order, gives the sorted scan's segments without the sort.
        if (side * side <= std::max<u64>(EDGE_BITS_FLOOR, u64(EDGE_BITS_PER_KEY) * 3 * triangles)) {
            std::vector<u64>& bits = m_kEdgeBits;
            bits.assign(size_t((side * side + 63) / 64), 0);
            u64* words = bits.data();
            auto Toggle = [&](u32 a, u32 b) {
                const u64 bit = a < b ? u64(a) * side + b : u64(b) * side + a;
                words[bit >> 6] ^= u64(1) << (bit & 63);
            };
            auto Triangle = [&](u32 i0, u32 i1, u32 i2) {
                Toggle(i1, i0);
                Toggle(i2, i1);
                Toggle(i0, i2);
            };
            if (primitive == EnMesh::PRIMITIVE_TRIANGLES) {
                for (u32 t = 0; t < triangles; ++t)
                    Triangle(at[3 * t], at[3 * t + 1], at[3 * t + 2]);
            } else {
                for (u32 t = 0; t < triangles; ++t)
                    Triangle(at[t], at[t + 1], at[t + 2]);
            }
            // The bits come in ascending order: the row (smaller index) only moves forwards, without a division.
            u64 row = 0, rowStart = 0;
            for (size_t w = 0; w < bits.size(); ++w)
                for (u64 word = words[w]; word; word &= word - 1) {
                    const u64 bit = u64(w) * 64 + u64(std::countr_zero(word));
                    while (bit >= rowStart + side) {
                        ++row;
                        rowStart += side;
                    }
                    Emit(u32(row), u32(bit - rowStart));
                }
        } else {
            std::vector<u32>& keys = m_kKeys;
            keys.resize(size_t(triangles) * 3);
            u32* out = keys.data();
            auto Triangle = [&](u16 i0, u16 i1, u16 i2) {
                out[0] = EdgeKey(i1, i0);
                out[1] = EdgeKey(i2, i1);
                out[2] = EdgeKey(i0, i2);
                out += 3;
            };
            if (primitive == EnMesh::PRIMITIVE_TRIANGLES) {
                for (u32 t = 0; t < triangles; ++t)
                    Triangle(at[3 * t], at[3 * t + 1], at[3 * t + 2]);
            } else {
                for (u32 t = 0; t < triangles; ++t)
                    Triangle(at[t], at[t + 1], at[t + 2]);
            }
            std::sort(keys.begin(), keys.end());
            for (size_t k = 0; k < keys.size();) {
                if (k + 1 < keys.size() && keys[k] == keys[k + 1]) {
                    k += 2;
                    continue;
                }
                Emit(keys[k] >> 16, keys[k] & 0xFFFF);
                ++k;
            }
        }
    }
    // The segments gathered in the scratch, then one allocation of the record's exact size.
    record->m_kSegments.assign(found.begin(), found.end());
    if (outOfRange)
        ZR_LOG_WARNING("%s", "ZrMeshBoundaryComponent warning: an index beyond the POSITION stream was skipped\n");
    m_kRecords.push_back(std::move(record));
}

bool ZrMeshBoundaryComponent::FindClosestBoundaryPoint(f32 x, f32 y, ZrCamera* camera, ZrVec3& point) const
{
    f32 distance2 = 0.0f;
    return FindClosestBoundaryPoint(x, y, camera, point, distance2);
}

bool ZrMeshBoundaryComponent::FindClosestBoundaryPoint(f32 x, f32 y, ZrCamera* camera, ZrVec3& point,
                                                       f32& screenDistance2) const
{
    if (!camera || m_kRecords.empty())
        return false;
    // Brings the engine camera's world data up to date (a pending move of its node).
    f32 ignoredX = 0.0f, ignoredY = 0.0f;
    camera->WorldPointToScreenPoint(camera->GetTranslation(), ignoredX, ignoredY);
    const EnCamera* engine = camera->GetEnCamera();
    if (!engine)
        return false;
    const EnFrustum& frustum = engine->GetViewFrustum();
    const EnRect& port = engine->GetViewPort();
    // The frame's width over its height: the frustum's shape is the viewport's, which spans that share of them.
    const f32 high = (frustum.m_fTop - frustum.m_fBottom) * (port.m_fRight - port.m_fLeft);
    const f32 wide = (frustum.m_fRight - frustum.m_fLeft) * (port.m_fTop - port.m_fBottom);
    const f32 aspect = high != 0.0f && std::isfinite(wide / high) && wide / high > 0.0f ? wide / high : 1.0f;
    bool found = false;
    f32 best = FLT_MAX;
    for (const std::unique_ptr<MeshRecord>& record : m_kRecords) {
        const EnTransform& world = record->m_spMesh->GetWorldTransform();
        f32 recordBest = FLT_MAX;
        EnPoint3 a3, b3;
        f32 bestT = 0.0f, cx = 0.0f, cy = 0.0f;
        bool any = false;
        for (const Segment& segment : record->m_kSegments) {
            const EnPoint3 wa = ToWorld(world, &segment.m_afPoints[0]);
            const EnPoint3 wb = ToWorld(world, &segment.m_afPoints[3]);
            f32 ax, ay, bx, by;
            if (!Project(engine, wa, ax, ay) || !Project(engine, wb, bx, by))
                continue;
            // Distances as the screen shows them: a unit of x is the frame's width, of y its height.
            const f32 dx = (bx - ax) * aspect, dy = by - ay;
            const f32 length2 = dx * dx + dy * dy;
            f32 t = length2 > 0.0f ? ((x - ax) * aspect * dx + (y - ay) * dy) / length2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const f32 px = (ax - x) * aspect + t * dx, py = ay + t * dy - y;
            const f32 d2 = px * px + py * py;
            if (d2 < recordBest) {
                recordBest = d2;
                a3 = wa;
                b3 = wb;
                bestT = t;
                cx = ax + t * (bx - ax);
                cy = ay + t * dy;
                any = true;
            }
        }
        if (!any || recordBest >= best)
            continue;
        ZrVec3 origin, direction;
        camera->WindowPointToRay(cx, cy, origin, direction);
        const EnPoint3 ab = b3 - a3;
        const f32 denominator = PlanCross(direction.m_fX, direction.m_fY, ab.m_fX, ab.m_fY);
        f32 s = bestT;
        // A ray parallel to the segment in plan view meets it nowhere: the segment point under the cursor stands.
        if (std::fabs(denominator) >= PARALLEL_LIMIT) {
            const f32 quotient = PlanCross(direction.m_fX, direction.m_fY, origin.m_fX - a3.m_fX,
                                           origin.m_fY - a3.m_fY) /
                                 denominator;
            if (std::isfinite(quotient))
                s = quotient;
        }
        const EnPoint3 candidate = a3 + ab * s;
        best = recordBest;
        point = ZrVec3(candidate.m_fX, candidate.m_fY, candidate.m_fZ);
        found = true;
    }
    if (found)
        screenDistance2 = best;
    return found;
}

bool ZrMeshBoundaryComponent::FindClosestInLevel(const ZrLevel* level, ZrCamera* camera, f32 x, f32 y,
                                                 ZrVec3& point)
{
    if (!level || !camera)
        return false;
    bool found = false;
    f32 best = FLT_MAX;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i) {
        const ZrSceneObject* object = level->GetSceneObject(i);
        const ZrEntity* entity = object ? object->GetEntity() : nullptr;
        const ZrMeshBoundaryComponent* boundary = entity ? FindInLevel(entity) : nullptr;
        ZrVec3 candidate;
        f32 distance2 = 0.0f;
        if (boundary && boundary->FindClosestBoundaryPoint(x, y, camera, candidate, distance2) && distance2 < best) {
            best = distance2;
            point = candidate;
            found = true;
        }
    }
    return found;
}

bool ZrMeshBoundaryComponent::IsPointedAt(const ZrCamera* camera, f32 x, f32 y) const
{
    const ZrEntity* entity = ZrEntity::DynamicCast(GetOwner());
    const ZrSceneObject* object = entity ? entity->GetSceneObject() : nullptr;
    const ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    if (!camera || !root || m_kRecords.empty())
        return false;
    const ZrBoundingSphere sphere = root->GetWorldBoundingSphere();
    ZrVec3 origin, direction;
    camera->WindowPointToRay(x, y, origin, direction);
    // The footprint, not the sphere: seen from above at a slant, a sphere's silhouette reaches far beyond a flat
    // target over the ground behind it.
    if (direction.m_fZ == 0.0f)
        return false;
    const f32 t = (sphere.m_vCenter.m_fZ - origin.m_fZ) / direction.m_fZ;
    if (!(t > 0.0f))
        return false;
    const f32 dx = origin.m_fX + direction.m_fX * t - sphere.m_vCenter.m_fX;
    const f32 dy = origin.m_fY + direction.m_fY * t - sphere.m_vCenter.m_fY;
    return dx * dx + dy * dy <= sphere.m_fRadius * sphere.m_fRadius;
}

bool ZrMeshBoundaryComponent::FindMeshHit(const ZrCamera* camera, f32 x, f32 y, ZrVec3& point, f32& distance) const
{
    if (!camera)
        return false;
    ZrVec3 origin, direction;
    camera->WindowPointToRay(x, y, origin, direction);
    const EnPoint3 from(origin.m_fX, origin.m_fY, origin.m_fZ);
    const EnPoint3 way(direction.m_fX, direction.m_fY, direction.m_fZ);
    bool found = false;
    for (const std::unique_ptr<MeshRecord>& record : m_kRecords) {
        ZrPickHit hit;
        if (!ZrCollisionUtils::FindRayMeshIntersects(from, way, *record->m_spMesh, 0, false, hit))
            continue;
        if (!found || hit.m_fDistance < distance) {
            distance = hit.m_fDistance;
            point = hit.m_kPoint;
            found = true;
        }
    }
    return found;
}

bool ZrMeshBoundaryComponent::FindDropPointInLevel(const ZrLevel* level, ZrCamera* camera, f32 x, f32 y,
                                                   ZrVec3& point)
{
    if (!level || !camera)
        return false;
    bool hit = false, snapped = false;
    f32 nearestHit = FLT_MAX, nearestOutline = FLT_MAX;
    ZrVec3 hitPoint, outlinePoint;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i) {
        const ZrSceneObject* object = level->GetSceneObject(i);
        const ZrEntity* entity = object ? object->GetEntity() : nullptr;
        const ZrMeshBoundaryComponent* boundary = entity ? FindInLevel(entity) : nullptr;
        if (!boundary || !boundary->IsPointedAt(camera, x, y))
            continue;
        ZrVec3 candidate;
        f32 distance = 0.0f;
        if (boundary->FindMeshHit(camera, x, y, candidate, distance)) {
            if (distance < nearestHit) {
                nearestHit = distance;
                hitPoint = candidate;
                hit = true;
            }
        } else if (boundary->FindClosestBoundaryPoint(x, y, camera, candidate, distance) &&
                   distance < nearestOutline) {
            nearestOutline = distance;
            outlinePoint = candidate;
            snapped = true;
        }
    }
    if (hit)
        point = hitPoint;
    else if (snapped)
        point = outlinePoint;
    return hit || snapped;
}

bool ZrMeshBoundaryComponent::ReadCursor(f32& x, f32& y) const
{
    const ZrInputManager* input = ZrInputManager::Instance();
    return input && input->GetScreenSpaceCursorPos(&x, &y);
}

bool ZrMeshBoundaryComponent::GroundPointAt(const ZrCamera* camera, f32 x, f32 y, ZrVec3& point)
{
    if (!camera)
        return false;
    ZrVec3 origin, direction;
    camera->WindowPointToRay(x, y, origin, direction);
    if (direction.m_fZ == 0.0f)
        return false;
    const f32 t = -origin.m_fZ / direction.m_fZ;
    if (t <= 0.0f)
        return false;
    point = ZrVec3(origin.m_fX + direction.m_fX * t, origin.m_fY + direction.m_fY * t, 0.0f);
    return true;
}

bool ZrMeshBoundaryComponent::GetCursorPoint(const ZrCamera* camera, ZrVec3& point) const
{
    f32 x = 0.0f, y = 0.0f;
    if (!ReadCursor(x, y))
        return false;
    if (!m_kRecords.empty())
        return FindClosestBoundaryPoint(x, y, const_cast<ZrCamera*>(camera), point);
    return GroundPointAt(camera, x, y, point);
}
