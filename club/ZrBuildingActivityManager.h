// ZrBuildingActivityManager: which activities each club building offers (a bar, a casino table, a party room, each
// feeding one vice), which one runs in each building today (the BuildingActivity rows), and the start of a change
// of activity: the activity's scene instance leaves the level and comes back enabled through three tasks (load on a
// worker, attach and resolve the agents' world effect on the main thread). A change the user asks for runs as a zoom
// flow: the camera flies to the building, the building closes, the activity changes, and the camera flies back.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "scene/ZrComponent.h"

#include <map>
#include <vector>

class ZrBuildingEntity;
class ZrBuildingZoomCameraController;
class ZrCamera;
class ZrGameInputStateScope;
class ZrSceneInstance;
class ZrTask;
class ZrTaskContext;
class ZrTaskWorkflow;

class ZrBuildingActivityManager : public ZrLevelComponent
{
public:
    struct Activity
    {
        ZrString16 m_strName;
        bool m_bAvailable = false;
        bool m_bActive = false;
        u32 m_uVice = 0;
        ZrString16 m_strDescriptionSetting;
    };
    // Ordered by label, so that initialising walks the buildings in one order.
    using Activities = std::map<u32, Activity>;

    ZrBuildingActivityManager();
    ~ZrBuildingActivityManager() override;
    ZrBuildingActivityManager(const ZrBuildingActivityManager&) = delete;
    ZrBuildingActivityManager& operator=(const ZrBuildingActivityManager&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // "Vice_Food" ... "Vice_Ego" (exact case) give their vice code; any other text 0.
    static u32 GetViceCode(const ZrStringBase16& text);
    // The label of the activity's name followed by "Activated" (or "Deactivated").
    static ZrLabel8 MakeWorldEffectLabel(const ZrStringBase16& activity, bool activated);

    // Reads the file named by ZR_GAME_BUILDING_ACTIVITY_DEFINITIONS_PATH; puts the zoom camera on the level's active
    // camera.
    bool OnTargetAttach() override;
    // Ends every pending load and forgets it; the zoom camera leaves the camera unless the level is being torn down.
    bool OnTargetDetach(bool bulk) override;
    // The zoom flow.
    void Update(ZrUpdateContext& context) override;
    bool LoadDefinitions(const ZrPath& path);

    // The activity whose row for the building is dated today; the empty label when there is none.
    ZrLabel8 GetCurrentActivity(ZrLabel8 building) const;
    // The script method: the label by reference.
    void ScriptGetCurrentActivity(ZrLabel8 building, ZrLabel8& activity) const;
    // Marks activities available (the all-activities setting) and sets each building's current or first active one.
    void Initialise(ZrTaskContext* context);
    // Refused (one line) while the building's previous change still loads; writes the building's row for today,
    // tells the game director ("BuildingActivityActivated") and keeps the context as the building's pending load.
    bool SetActivity(ZrLabel8 building, ZrLabel8 activity, ZrTaskContext* context);
    // Deletes the building's row when it has a current activity and tells the game director.
    void DeactivateActivity(ZrLabel8 building);

    // The user's change: refused (one line) while the building's previous change still loads; otherwise the camera
    // flies to the building, which is asked to close, input and the club-grounds interface are switched off, and the
    // zoom flow of Update carries the change out.
    bool RequestActivityChange(ZrLabel8 building, ZrLabel8 activity);
    // A user's change is under way, from the request to the camera's return.
    bool IsChangingActivity() const { return m_kChangingBuilding.m_uValue != 0; }
    ZrBuildingZoomCameraController* GetZoomCamera() const { return m_kZoomCamera.Get(); }

    const Activity* FindActivity(ZrLabel8 building, ZrLabel8 activity) const;
    // Marks the activity of the building available (an upgrade unlocked it); false when the building has no such
    // activity.
    bool SetActivityAvailable(ZrLabel8 building, ZrLabel8 activity);
    bool HasBuilding(ZrLabel8 building) const { return m_kDefinitions.count(building.m_uValue) != 0; }
    bool IsAnyActivityAvailable(ZrLabel8 building) const;
    bool IsActivityAvailable(ZrLabel8 building, ZrLabel8 activity) const;
    bool IsViceAvailable(u32 vice) const;
    // The labels of every available activity of the vice over all buildings; true when there is one.
    bool GetAvailableActivities(u32 vice, std::vector<ZrLabel8>& out) const;
    u32 GetBuildingCount() const { return static_cast<u32>(m_kDefinitions.size()); }
    // The task context of the last change started; null when none.
    ZrTaskContext* GetTaskContext() const { return m_kTaskContext.Get(); }
    u32 GetPendingLoadCount() const { return static_cast<u32>(m_kPendingLoads.size()); }
    // The three tasks of the building's pending load (null when it has none or they could not be made).
    ZrTask* GetLoadTask(ZrLabel8 building, u32 index) const;

private:
    class Loader : public ZrXmlDefinitionsLoader
    {
    public:
        explicit Loader(ZrBuildingActivityManager* manager) : m_pManager(manager) {}
        bool ParseNode(ZrXmlNode* node) override;

    private:
        ZrBuildingActivityManager* m_pManager;
    };

    class ActivityLoad;
    struct PendingLoad
    {
        ZrRefPtr<ZrTaskContext> m_kContext;
        ZrRefPtr<ActivityLoad> m_kLoad;
        bool IsFinished() const;
    };

    // The level's active camera, with the zoom camera on it.
    ZrCamera* GetCamera() const;
    ZrBuildingEntity* FindBuildingEntity(ZrLabel8 building) const;
    // Posts the open or close request of the building with the source "ActivityChange".
    void PostBuildingRequest(bool open, ZrBuildingEntity* building) const;
    // Hides or shows the club grounds' HUD and the club-grounds interface.
    void ShowGameHud(bool show);
    void ShowClubGroundsInterface(bool show);
    // The zoom flow's two halves: the change once the building is closed, and the camera's return once it loaded.
    void UpdateRequestedChange();
    void UpdateZoomOut();
    // Disables the enabled scene instance named like the activity; false when there is none.
    bool DisableActivityScene(ZrLabel8 activity, bool logged);
    // "Building", "Activity" and the activity's world effect, with the task context when one is given.
    void SendToGameDirector(const char* message, ZrLabel8 building, ZrLabel8 activity, ZrTaskContext* context);

    std::map<u32, Activities> m_kDefinitions;
    std::map<u32, PendingLoad> m_kPendingLoads;
    ZrRefPtr<ZrTaskContext> m_kTaskContext;
    ZrRefPtr<ZrBuildingZoomCameraController> m_kZoomCamera;
    bool m_bHudHidden = false;
    ZrGameInputStateScope* m_pInputScope = nullptr;
    ZrLabel8 m_kRequestedActivity = ZrLabel8::FromValue(0);
    // The building of the user's change, from the request to the camera's return.
    ZrLabel8 m_kChangingBuilding = ZrLabel8::FromValue(0);
    Loader m_kLoader;
};
