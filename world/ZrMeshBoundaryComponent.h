// ZrMeshBoundaryComponent: on a drop target of the club grounds' drag and drop, the outline of its owner's meshes
// (the triangle edges of only one triangle), extracted once at attach, so that a drop whose pick ray misses the
// target snaps to the outline point nearest the cursor on screen. The pointer is over a target while the ray through
// it meets the level plane of the owner's world bounding sphere's centre within its radius (the target's footprint);
// elsewhere the target answers nothing. Attached to a level (no
// meshes), it answers the ground plane z = 0 under the cursor instead.
#pragma once

#include "core/ZrVec3.h"
#include "engine/mesh/EnMesh.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <memory>
#include <vector>

class EnAVObject;
class EnFixedString;
class ZrCamera;
class ZrLevel;

class ZrMeshBoundaryComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Two points in the mesh's model space: first x, y, z, second x, y, z.
    struct Segment
    {
        f32 m_afPoints[6] = {};
    };
    struct MeshRecord
    {
        EnPointer<EnMesh> m_spMesh;
        std::vector<Segment> m_kSegments;
    };
    using MeshRecords = std::vector<std::unique_ptr<MeshRecord>>;

    ZrMeshBoundaryComponent();
    ~ZrMeshBoundaryComponent() override;

    // On an entity, extracts the outlines of the meshes under its scene graph's root; always true.
    bool OnTargetAttach() override;
    // Extracts them when the owner enters the world without outlines yet (its meshes came after the attach).
    bool OnActivate() override;
    // The outlines of every mesh under the engine node, children from the last to the first; replaces the records.
    void ExtractOutlines(EnAVObject* root);
    const MeshRecords& GetMeshRecords() const { return m_kRecords; }

    // The outline point nearest to the cursor on screen (x, y in the camera's viewport units, y downwards), taken
    // where the camera's ray through that screen point meets the segment in plan view; false when no segment lies
    // wholly in front of the camera.
    bool FindClosestBoundaryPoint(f32 x, f32 y, ZrCamera* camera, ZrVec3& point) const;
    // The same with the squared screen distance of the winner.
    bool FindClosestBoundaryPoint(f32 x, f32 y, ZrCamera* camera, ZrVec3& point, f32& screenDistance2) const;

    // With outlines, the nearest outline point to the cursor; without, the ground plane under it. False without a
    // cursor, or when neither answers.
    bool GetCursorPoint(const ZrCamera* camera, ZrVec3& point) const;
    // The point of the ground plane under a cursor in 0..1 of the window (y from the top).
    static bool GroundPointAt(const ZrCamera* camera, f32 x, f32 y, ZrVec3& point);
    // The first such component of the level itself; null when it has none.
    static ZrMeshBoundaryComponent* FindInLevel(const ZrComponentsTarget* level);
    // Among the boundaries on the level's entities, the outline point nearest the cursor on screen; false when
    // none answers.
    static bool FindClosestInLevel(const ZrLevel* level, ZrCamera* camera, f32 x, f32 y, ZrVec3& point);
    // Whether the camera's ray through the cursor meets the level plane through the centre of the owner's world
    // bounding sphere within its radius.
    bool IsPointedAt(const ZrCamera* camera, f32 x, f32 y) const;
    // Where that ray meets the owner's meshes, nearest the camera, and how far along the ray; false when it misses.
    bool FindMeshHit(const ZrCamera* camera, f32 x, f32 y, ZrVec3& point, f32& distance) const;
    // The drop point among the level's targets the pointer is over: the nearest point of their meshes the ray meets,
    // else the outline point of theirs nearest the cursor on screen. False when the pointer is over no target.
    static bool FindDropPointInLevel(const ZrLevel* level, ZrCamera* camera, f32 x, f32 y, ZrVec3& point);

protected:
    // The cursor in 0..1 of the window; false without an input manager.
    virtual bool ReadCursor(f32& x, f32& y) const;

private:
    void ExtractOwnerOutlines();
    void ExtractMesh(EnMesh* mesh, const EnFixedString& indexName, const EnFixedString& positionName);

    MeshRecords m_kRecords;
    // Scratch of the extraction, kept between meshes: a sub-mesh's indices, the edge keys, their parity bits and the
    // segments found.
    std::vector<u16> m_kIndices;
    std::vector<u32> m_kKeys;
    std::vector<u64> m_kEdgeBits;
    std::vector<Segment> m_kSegments;
};
