// ZrMeshBoundaryComponent: the level component that answers where the cursor meets the walkable ground when no ground
// object does. Least form: the ground plane z = 0 under the normalised mouse; the walkable meshes' boundaries come
// with the navigation meshes.
#pragma once

#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

class ZrCamera;

class ZrMeshBoundaryComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMeshBoundaryComponent();
    ~ZrMeshBoundaryComponent() override;

    // The point of the ground under the cursor seen through the camera; false without a cursor, or when the ray
    // runs parallel to the ground or away from it.
    bool GetCursorPoint(const ZrCamera* camera, ZrVec3& point) const;
    // The same for a cursor in 0..1 of the window (y from the top).
    static bool GroundPointAt(const ZrCamera* camera, f32 x, f32 y, ZrVec3& point);
    // The first such component of the level; null when it has none.
    static ZrMeshBoundaryComponent* FindInLevel(const ZrComponentsTarget* level);

protected:
    // The cursor in 0..1 of the window; false without an input manager.
    virtual bool ReadCursor(f32& x, f32& y) const;
};
