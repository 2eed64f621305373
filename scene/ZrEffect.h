// ZrEffect: a scene object that affects others (lights and the like): it attaches itself to scene objects, which then
// call its node operations; kinds of effect override AttachToNode and DetachFromNode.
#pragma once

#include "scene/ZrSceneObject.h"

class ZrEffect : public ZrSceneObject
{
public:
    ZrEffect();
    ~ZrEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Refused for itself and for an object it already affects.
    bool AttachToSceneObject(ZrSceneObject* object);
    // Refused for an object it does not affect.
    bool DetachFromSceneObject(ZrSceneObject* object);
    void DetachFromAll();
    u32 GetSceneObjectCount() const { return u32(m_kObjects.size()); }

    virtual bool AttachToNode(ZrSceneGraphNode*) { return true; }
    virtual bool DetachFromNode(ZrSceneGraphNode*) { return true; }

private:
    std::vector<ZrSceneObject*, ZrScriptStlAllocator<ZrSceneObject*>> m_kObjects;
};
