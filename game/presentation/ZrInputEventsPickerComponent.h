// ZrInputEventsPickerComponent: the level component that finds, every frame, what lies under the mouse cursor: the
// pickable scene objects and entities hit by the cursor ray, nearest first, the point where the ray meets the ground
// and, while the user drags a rectangle, the entities inside it. It writes them into the input events manager, which
// routes clicks; it does not act on them itself.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrVec3.h"
#include "game/presentation/ZrEntityPicker.h"
#include "scene/ZrComponent.h"

#include <string>
#include <vector>

class ZrCamera;
class ZrPickResults;
class ZrSceneObject;

class ZrInputEventsPickerComponent : public ZrLevelComponent
{
public:
    // A side plane of the selection volume: n . x - d >= 0 inside.
    struct HalfSpace
    {
        ZrVec3 m_vNormal{0.0f, 0.0f, 0.0f};
        f32 m_fDistance = 0.0f;
    };

    class EntityPicker : public ZrEntityPicker
    {
    public:
        // An entity that belongs to an activity.
        bool CanPick(const ZrEntity* entity) const override;

        // Empties the selection, then takes the entities inside the rectangle from start to current on the ground,
        // unless its ground area is within the dead zone or its volume is degenerate.
        void SelectArea(const ZrVec3& current, ZrCamera* camera, const ZrVec3& start);
        bool BuildSelectionVolume(ZrCamera* camera, const ZrVec3& start, const ZrVec3& current);
        void ClearAreaSelection() { m_aAreaSelection.clear(); }
        const std::vector<ZrRefPtr<ZrEntity>>& GetAreaSelection() const { return m_aAreaSelection; }
        const HalfSpace* GetHalfSpaces() const { return m_akHalfSpaces; }
        // Counted for tests: how often a rectangle passed the dead zone.
        u32 GetVolumeBuilds() const { return m_uVolumeBuilds; }

    private:
        HalfSpace m_akHalfSpaces[4];
        std::vector<ZrRefPtr<ZrEntity>> m_aAreaSelection;
        u32 m_uVolumeBuilds = 0;
    };

    ZrInputEventsPickerComponent();
    ~ZrInputEventsPickerComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The cursor ray of the context's camera; nothing without a camera.
    void Update(ZrUpdateContext& context) override;

    // Steps of the update, open to tests: the picks of the ray, the hit lists and the ground point with the area
    // selection.
    void PickObjects(ZrCamera* camera, const ZrVec3& origin, const ZrVec3& direction, ZrPickResults& results);
    void WriteHits(const ZrPickResults& results);
    void UpdateGround(ZrCamera* camera, const ZrVec3& origin, const ZrVec3& direction);
    // The ray's point on the plane z = 0, or origin + direction x sky when the ray rises; false for a ray parallel
    // to the ground.
    static bool GetGroundPoint(const ZrVec3& origin, const ZrVec3& direction, f32 sky, ZrVec3& out);
    // The cursor in 0..1 of the window: the input manager's, or the one set here (headless runs and tests).
    void SetCursorOverride(f32 x, f32 y);
    const std::vector<ZrSceneObject*>& GetPickableObjects() const { return m_aPickableObjects; }

    // A scripted session's places (ZrInputScriptPlayer): while a picker is attached to a level, a place is pointed at
    // through that level's active camera, the latest attached level first. The entities of a name or path in the
    // level, in attach order: a name's last '*' matches any rest; "<parent>/<name>" a child the parent holds.
    static std::vector<ZrEntity*> FindPlaceEntities(const ZrLevel* level, const std::string& place);
    // The pixel of a window of that size where the level's active camera sees the first of those entities it shows
    // (hidden ones show nowhere), moved by the point (the point alone for an empty place); false without a camera, or
    // none on the window.
    static bool FindPlaceInLevel(const ZrLevel* level, const std::string& place, const f32 point[3], i32 width,
                                 i32 height, f32* x, f32* y);
    // The same in the input manager's window, the latest attached picker's level first.
    static bool FindPlacePoint(const std::string& place, const f32 point[3], f32* x, f32* y);
    EntityPicker& GetEntityPicker() { return m_kEntityPicker; }

private:
    static void OnObjectAttached(void* self, void* object, void* level);
    static void OnObjectDetached(void* self, void* object, void* level);
    static bool IsPickable(const ZrSceneObject* object);
    bool GetCursor(f32& x, f32& y) const;

    EntityPicker m_kEntityPicker;
    // Not counted: an object leaves the list when it leaves the level.
    std::vector<ZrSceneObject*> m_aPickableObjects;
    ZrLevel* m_pLevel = nullptr;
    bool m_bCursorOverride = false;
    f32 m_fCursorX = 0.5f;
    f32 m_fCursorY = 0.5f;
};
