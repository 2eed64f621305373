// ZrBuildingsContextComponent: the club-grounds level's one place where every part of the game asks for buildings to
// open or close. It counts, per building, the sources that asked to open it and those that asked to close it (closing
// wins), focuses one building at a time (the camera flies to it and the building is asked to open), and keeps the
// buildings it holds open on the camera's behalf, which others may take from it for a while; a click on an openable
// building focuses it, and hovering one while people are carried may focus it after a delay. Buildings the camera
// comes near open (source "Collision") and close again once it is farther off; the camera's collision object is its
// owner's to make. Buildings that leave the level leave every list here.
#pragma once

#include "core/ZrRefPtr.h"
#include "scene/ZrCollisionGroup.h"
#include "scene/ZrComponent.h"

#include <map>
#include <set>
#include <vector>

class ZrActivity;
class ZrBuildingEntity;
class ZrBuildingZoomCameraController;
class ZrCamera;
class ZrEventMessage;
class ZrGroundOrbitCameraController;
class ZrInputEventsManager;
class ZrSceneObject;
class ZrVec3;

// Hovering an openable building while people are carried focuses it after the delay.
extern bool g_bBuildingsContextOpenByHovering;

class ZrBuildingsContextComponent : public ZrLevelComponent
{
public:
    ZrBuildingsContextComponent();
    ~ZrBuildingsContextComponent() override;
    ZrBuildingsContextComponent(const ZrBuildingsContextComponent&) = delete;
    ZrBuildingsContextComponent& operator=(const ZrBuildingsContextComponent&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrBuildingsContextComponent* FindInLevel(const ZrComponentsTarget* level);

    // Creates the zoom controller on the level's active camera and listens to the open and close requests.
    bool OnTargetAttach() override;
    // Undoes the attach; the zoom controller leaves the camera unless the level is being torn down.
    bool OnTargetDetach(bool bulk) override;
    // The highlight step, the focus step (the focus follows the camera's controllers), then the proximity step.
    void Update(ZrUpdateContext& context) override;

    //--- requests (what the two request events do)
    void OnOpenRequest(ZrBuildingEntity* building, u32 source);
    void OnCloseRequest(ZrBuildingEntity* building, u32 source);
    bool HasOpenRequest(const ZrBuildingEntity* building, u32 source) const;
    bool HasCloseRequest(const ZrBuildingEntity* building, u32 source) const;

    // Interactable buildings; those of the building activities only while an activity is available and none is being
    // changed.
    bool IsOpenable(const ZrBuildingEntity* building) const;
    // The camera flies to the building and it is asked to open (source "Context"); true.
    bool Focus(ZrObject* building);
    void Unfocus();
    ZrBuildingEntity* GetFocusedBuilding() const { return m_kFocused.Get(); }
    // The cursor picker's click: an openable building other than the focused one is focused.
    void OnObjectClicked(ZrObject* object);
    // The cursor picker's hover of a building (exactly that class): the mouse-over and mouse-out events at once, and
    // the delayed focus while people are carried when the setting allows it.
    void OnCursorEnter(ZrObject* object);
    void OnCursorLeave(ZrObject* object);
    ZrBuildingEntity* GetHoveredBuilding() const { return m_kHovered.Get(); }
    bool IsHighlightPending() const { return m_bHighlightPending; }
    f32 GetHighlightTimer() const { return m_fHighlightTimer; }
    // A building leaving the level: no longer hovered, focused, held or requested.
    void OnBuildingDetached(ZrBuildingEntity* building);

    //--- the buildings held open on the camera's behalf
    // Closes the held buildings the camera left (beyond the wider sphere), then opens the openable ones it is near.
    void ProximityStep(f32 delta);
    // The buildings near the camera, the wider sphere with hysteresis; none while a building is focused or the camera
    // has no collision object.
    std::vector<ZrBuildingEntity*> QueryNearBuildings(bool hysteresis, f32 delta);
    // Takes the building from the held ones; true when it was held.
    bool ReleaseBuilding(ZrBuildingEntity* building);
    // Holds the building again (once).
    void RestoreBuilding(ZrBuildingEntity* building);
    bool IsHeld(const ZrBuildingEntity* building) const;

    ZrBuildingZoomCameraController* GetZoomController() const { return m_kZoom.Get(); }

private:
    using Sources = std::set<u32>;
    // Ordered by building id so that walks never depend on addresses.
    struct Requests
    {
        ZrRefPtr<ZrBuildingEntity> m_kBuilding;
        Sources m_kSources;
    };
    using RequestMap = std::map<u32, Requests>;

    static void OnOpenRequestEvent(void* object, const ZrEventMessage& message);
    static void OnCloseRequestEvent(void* object, const ZrEventMessage& message);
    static void OnClickNotification(void* user, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnEnterNotification(void* user, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnLeaveNotification(void* user, ZrObject* object, const ZrVec3& point, bool flag);
    static void OnActivityAttached(void* self, void* activity, void* level);
    static void OnActivityDetached(void* self, void* activity, void* level);
    static void OnEntityAttached(void* self, void* entity, void* activity);
    static void OnEntityDetaching(void* self, void* entity, void* activity);
    void OnBuildingAttached(ZrBuildingEntity* building);
    void Subscribe(bool on);
    void FollowActivities(bool on);
    void FollowActivity(ZrActivity* activity, bool on);
    // The drag and drop lives above this layer: found and asked by name.
    bool IsDraggingPeople() const;
    void HighlightStep(f32 delta);
    void LeaveCollisionGroup();
    void FocusStep();
    ZrCamera* GetCamera() const;
    ZrGroundOrbitCameraController* FindGroundOrbit() const;
    // The orbit camera follows the building and flies to its focal target.
    void StartOrbitFocus(ZrGroundOrbitCameraController* orbit, ZrBuildingEntity* building);
    static bool HasSource(const RequestMap& map, const ZrBuildingEntity* building, u32 source);
    // Posts the request for the building with the source; a refused post logs one line.
    static void PostRequest(bool open, ZrBuildingEntity* building, u32 source);

    RequestMap m_kOpenRequests;
    RequestMap m_kCloseRequests;
    ZrRefPtr<ZrBuildingZoomCameraController> m_kZoom;
    std::vector<ZrRefPtr<ZrBuildingEntity>> m_kHeld;
    ZrRefPtr<ZrBuildingEntity> m_kFocused;
    ZrRefPtr<ZrBuildingEntity> m_kHovered;
    bool m_bHighlightPending = false;
    f32 m_fHighlightTimer = 0.0f;
    bool m_bSubscribed = false;
    // The input manager whose click and hover lists hold this component, while they do.
    ZrInputEventsManager* m_pClickInput = nullptr;
    // The level and activities whose notifications this component follows.
    ZrLevel* m_pFollowedLevel = nullptr;
    std::vector<ZrActivity*> m_kFollowedActivities;
    // The camera collides with the building models of the level.
    ZrCollisionGroup m_kCollisionGroup;
    ZrRefPtr<ZrSceneObject> m_kCameraCollider;
    std::vector<ZrRefPtr<ZrSceneObject>> m_kCollidees;
};
