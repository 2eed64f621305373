// ZrSoundComponentEmitterCellInternalPath: the point of an area's cells (the box volumes of a scene object's
// collision object) nearest to the listener, from which a sound filling the area plays.
#pragma once

#include "core/ZrVec3.h"
#include "rtti/ZrRefObject.h"

class ZrSceneObject;

class ZrSoundComponentEmitterCellInternalPath : public ZrRefObject
{
public:
    // Not held: the sound component that makes the path holds the scene object's level.
    explicit ZrSoundComponentEmitterCellInternalPath(ZrSceneObject* sceneObject) : m_pSceneObject(sceneObject) {}

    // The point of the boxes nearest to the listener by horizontal distance (heights ignored, the first of equals);
    // zero without a scene object, a collision object or boxes.
    ZrVec3 GetPosition(const ZrVec3& listener) const;
    ZrSceneObject* GetSceneObject() const { return m_pSceneObject; }

private:
    ZrSceneObject* m_pSceneObject = nullptr;
};
