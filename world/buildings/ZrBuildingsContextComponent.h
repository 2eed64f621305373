// ZrBuildingsContextComponent: the club-grounds level's one place where every part of the game asks for buildings to
// open or close. It counts, per building, the sources that asked to open it and those that asked to close it (closing
// wins), focuses one building at a time (the camera flies to it and the building is asked to open), and keeps the
// buildings it holds open on the camera's behalf, which others may take from it for a while; a click on an openable
// building focuses it. In its least form the camera proximity query, the cursor hover and the highlight are not run:
// they need the camera's collision object, the hover events and the drag and drop's state.
#pragma once

#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"

#include <map>
#include <set>
#include <vector>

class ZrBuildingEntity;
class ZrBuildingZoomCameraController;
class ZrCamera;
class ZrEventMessage;
class ZrGroundOrbitCameraController;
class ZrInputEventsManager;
class ZrVec3;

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
    // The focus step: the focus follows the camera's controllers.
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

    //--- the buildings held open on the camera's behalf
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
    void Subscribe(bool on);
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
    bool m_bSubscribed = false;
    // The input manager whose click list holds this component, while it does.
    ZrInputEventsManager* m_pClickInput = nullptr;
};
