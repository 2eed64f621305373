// ZrCollisionManager: the level component that keeps the camera from looking through solid things: every update it
// fades out the objects tagged "Collidable" with the parameter "Fade" whose bounding sphere, enlarged by the camera's
// radius, holds the camera, and fades them back in once the camera has left. Buildings the player may look into, or
// that are busy, are left as they are.
#pragma once

#include "scene/ZrComponent.h"

class ZrEntity;
class ZrLevel;

class ZrCollisionManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrCollisionManager();
    ~ZrCollisionManager() override;

    void Update(ZrUpdateContext& context) override;
    // The update's work, for the level's active camera.
    void Step();

    static f32 GetCameraRadius();
    static f32 GetFadeOutDuration();
    static f32 GetFadeInDuration();

private:
    // A building kept out of the fades: openable, in a level without building activities, or with an activity
    // available.
    bool IsBuildingSpared(ZrLevel* level, ZrEntity* entity) const;
};
