// ZrLevelScreen: the screen that owns one level and presents it: the level's creation and release, the entities
// the camera may follow and the one it follows, and the hooks by which the game screens start, save and restore a
// game. The level camera's perspective, its controllers and the navigation mesh anchor join with the cameras.
#pragma once

#include "app/ZrEntity.h"
#include "rtti/ZrEventId.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"

#include <vector>

class ZrCamera;
class ZrCameraController;
class ZrEventMessage;
class ZrRttiGenericClass;

// Posted with the entity as its data when the entity can no longer be followed.
extern ZrEventId g_kEventEngineEntityCannotBeFollowed;

class ZrLevelScreen : public ZrScreen
{
public:
    ZrLevelScreen();
    ~ZrLevelScreen() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null before the screen loads its level and after it unloads.
    ZrLevel* GetLevel() const { return m_kLevel.Get(); }

    // Creates the level; the state stays LOADING until the derived screen marks it LOADED.
    bool Load(ZrTaskContext* context) override;
    // Releases the followables, unloads and releases the level, then the screen's own unload.
    bool Unload(bool all) override;
    // The pending followed entity, then the level's step; the sound listener and the world-space movies follow the
    // level's active camera.
    void Update(ZrUpdateContext& context) override;
    // The level joins the renderer and its shadow generators the shadow manager.
    bool Initialize() override;
    // The level prepares its render views: effects changed since the last frame reach the nodes below them.
    void PreRender() override;

    //-----------------------------------------------------------------------------
    // Hooks of the game screens
    //-----------------------------------------------------------------------------

    virtual bool IsNewGame() { return true; }
    virtual bool StartNewGame() { return true; }
    // The screen's own files of a save folder.
    virtual bool LoadGame(const ZrPath& folder);
    virtual bool SaveGame(const ZrPath& folder);
    virtual void RegisterCameraControllers() {}

    //-----------------------------------------------------------------------------
    // Followed entities
    //-----------------------------------------------------------------------------

    // Appends the entity unless listed; sort orders the whole list by name (bytes, a prefix first).
    void AddFollowableEntity(ZrEntity* entity, bool sort);
    // False when it was not listed; the followed entity removed stops being followed.
    bool RemoveFollowableEntity(ZrEntity* entity);
    // Follows the entity (listing it when missing), or with null stops following and keeps the last one.
    void SetFollowedEntity(ZrEntity* entity);
    ZrEntity* GetFollowedEntity() const { return m_bFollowing ? m_pkFollowedEntity : nullptr; }
    // The next followable after the followed one (step +1 or -1, wrapping), skipping those whose exact class is not
    // required or is excluded; null for an empty list, and a warning when every one was refused.
    ZrEntity* FollowNextEntity(i32 step, const ZrRttiGenericClass* required, const ZrRttiGenericClass* excluded);
    // The entity to follow at the next update.
    void SetPendingFollowedEntity(ZrEntity* entity) { m_pkPendingFollowedEntity = entity; }
    bool IsFollowable(const ZrEntity* entity) const;
    u32 GetFollowableCount() const { return u32(m_akFollowables.size()); }
    ZrEntity* GetFollowable(u32 index) const;

    //-----------------------------------------------------------------------------
    // The level camera
    //-----------------------------------------------------------------------------

    // The level camera's perspective from the settings, then RegisterCameraControllers.
    bool Activate() override;
    // The level's active camera; null without a level or a camera.
    ZrCamera* GetActiveCamera() const;
    // The active camera's active controller; null without a camera.
    ZrCameraController* GetActiveCameraController() const;
    // The controller joins (priority 0) or leaves the active camera; false for null or without a camera (logged).
    bool AddCameraController(ZrCameraController* controller);
    bool RemoveCameraController(ZrCameraController* controller);
    // The camera's next controller becomes active and is returned; null (logged) without a camera.
    ZrCameraController* ActivateNextCameraController();
    // true: the ground-orbit controller takes over, nothing followed; false: the follow controllers follow again.
    void SetFreeCamera(bool free);
    // The navigation mesh of the file, placed at the level object of that name; false (logged) when the object is
    // missing or the mesh cannot be read.
    bool InitializeNavmesh(const ZrString8& anchor, const ZrPath& navmesh);
    // The perspective of a vertical field of view (radians), an aspect ratio and the near and far distances.
    static void SetCameraPerspective(ZrCamera* camera, f32 fovY, f32 aspect, f32 nearDistance, f32 farDistance);
    // The renderer's aspect ratio; 0 without a renderer.
    static f32 GetRendererAspectRatio();
    // The frustum's width over its height.
    static f32 GetCameraAspectRatio(const ZrCamera* camera);

protected:
    ZrRefPtr<ZrLevel> m_kLevel;

private:
    static void OnEntityCannotBeFollowed(void* object, const ZrEventMessage& message);
    // The active camera, or null after the error line.
    ZrCamera* GetActiveCameraOrLog(const char* line) const;
    void ReleaseFollowables();

    std::vector<ZrRefPtr<ZrEntity>> m_akFollowables;
    ZrEntity* m_pkFollowedEntity = nullptr;
    ZrEntity* m_pkPendingFollowedEntity = nullptr;
    bool m_bFollowing = false;
};
