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
    // The pending followed entity, then the level's step.
    void Update(ZrUpdateContext& context) override;

    //-------------------------------------------------------------------------
    // Hooks of the game screens
    //-------------------------------------------------------------------------

    virtual bool IsNewGame() { return true; }
    virtual bool StartNewGame() { return true; }
    // The screen's own files of a save folder.
    virtual bool LoadGame(const ZrPath& folder);
    virtual bool SaveGame(const ZrPath& folder);
    virtual void RegisterCameraControllers() {}

    //-------------------------------------------------------------------------
    // Followed entities
    //-------------------------------------------------------------------------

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

protected:
    ZrRefPtr<ZrLevel> m_kLevel;

private:
    static void OnEntityCannotBeFollowed(void* object, const ZrEventMessage& message);
    void ReleaseFollowables();

    std::vector<ZrRefPtr<ZrEntity>> m_akFollowables;
    ZrEntity* m_pkFollowedEntity = nullptr;
    ZrEntity* m_pkPendingFollowedEntity = nullptr;
    bool m_bFollowing = false;
};
