// ZrPhysicsObject: the base of everything a physics scene holds (actors, cloths): its scene link and the three
// operations with which the scene creates, links and releases the object's SDK data.
#pragma once

#include "app/ZrObject.h"
#include "platform/ZrTypes.h"

class ZrPhysicsScene;

class ZrPhysicsObject : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The SDK's force modes, passed to it unchanged.
    enum ForceMode : u32
    {
        FM_FORCE = 0,
        FM_IMPULSE = 1,
        FM_VELOCITY_CHANGE = 2,
        FM_SMOOTH_IMPULSE = 3,
        FM_SMOOTH_VELOCITY_CHANGE = 4,
        FM_ACCELERATION = 5,
    };

    // The scene the object is attached to, or null (not counted: the scene holds the object).
    ZrPhysicsScene* GetPhysicsScene() const { return m_pPhysicsScene; }

    // Each answers true on success; called by the scene only.
    virtual bool InitializePhysicsData() = 0;
    virtual bool LinkPhysicsData() = 0;
    virtual bool ReleasePhysicsData() = 0;

protected:
    ZrPhysicsObject() = default;

private:
    friend class ZrPhysicsScene;
    ZrPhysicsScene* m_pPhysicsScene = nullptr;
};
