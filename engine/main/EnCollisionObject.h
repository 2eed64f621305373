// EnCollisionObject: the abstract link between a spatial object and its collision description; the spatial object
// holds it (counted), it points back (not counted). The collision library supplies the concrete data.
#pragma once

#include "engine/main/EnObject.h"

class EnAVObject;

class EnCollisionObject : public EnObject
{
    EN_DECLARE_RTTI(EnCollisionObject)
    EN_DECLARE_STREAM

public:
    // Both sides agree afterwards: the object is given this collision object unless it already holds it.
    explicit EnCollisionObject(EnAVObject* pkSceneObject = nullptr);

    virtual void SetSceneObject(EnAVObject* pkSceneObject);
    EnAVObject* GetSceneObject() const { return m_pkSceneObject; }
    // The scene object goes (or never held this): the pointer is cleared, nothing else is touched.
    void ForgetSceneObject() { m_pkSceneObject = nullptr; }
    // Rebuilds the world-space collision data from the scene object.
    virtual void RecreateWorldData() = 0;
    // Moves the world-space collision data with the scene object.
    virtual void UpdateWorldData() = 0;

    // The title once more and the scene object: the viewer lines of every collision object end with them.
    void ExtraHook(void* pvStrings) override;

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);

    EnAVObject* m_pkSceneObject = nullptr; // not counted
};
