// ZrEffect: a scene object that affects others (lights and the like): it attaches itself to scene objects, which then
// call its node operations; kinds of effect override AttachToNode and DetachFromNode.
#pragma once

#include "scene/ZrSceneObject.h"

class ZrEffect : public ZrSceneObject
{
public:
    // The names of the objects to affect, as authored ("affected" children with an "id").
    class Descriptor : public ZrSceneObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        // An index at or past the count is refused: the getter answers an empty name, the setter changes nothing.
        ZrString8 Prop_GetAffected(u32 index) const;
        void Prop_SetAffected(const ZrString8& name, u32 index);
        u32 Prop_GetNumAffected() const { return u32(m_aAffected.size()); }
        void Prop_SetNumAffected(u32 count) { m_aAffected.resize(count); }

        std::vector<ZrString8, ZrScriptStlAllocator<ZrString8>> m_aAffected;
    };

    ZrEffect();
    ~ZrEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The scene object's initialisation; then everything is detached and the affected names are linked once the
    // scene resolves them: an entity gives its scene object, a scene object itself, a scene-graph node its node.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;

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
