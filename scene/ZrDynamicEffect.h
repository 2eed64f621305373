// ZrDynamicEffect: the scene object of a light or texture effect, whose scene-graph root is the engine effect; it
// keeps the engine effect's affected nodes in step with its own and switches the effect with its active flag and
// its visibility. Subclasses make the engine effect.
#pragma once

#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrEffect.h"

class EnDynamicEffect;
class ZrErrorContext;

class ZrDynamicEffect : public ZrEffect
{
public:
    // The engine's effect type codes.
    enum Type : u32
    {
        TYPE_AMBIENT = 0,
        TYPE_POINT = 2,
        TYPE_DIRECTIONAL = 3,
        TYPE_SPOT = 4,
        TYPE_TEXTURE_EFFECT = 8,
    };

    class Descriptor : public ZrEffect::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The required "type" text and the optional "active" flag, read before a subclass's own content.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        Type Prop_GetTypeName() const { return m_eType; }
        void Prop_SetTypeName(Type type) { m_eType = type; }
        bool Prop_GetActive() const { return m_bActive; }
        void Prop_SetActive(bool active);

        Type m_eType = TYPE_DIRECTIONAL;
        bool m_bActive = true;
        ZrString16 m_strActiveRaw; // the text read, written back unchanged
    };

    // The XML text of a type, or null outside the five types.
    static const ZrConstString16* GetTypeText(u32 type);

    ZrDynamicEffect();
    ~ZrDynamicEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The scene object's initialisation, then the descriptor's active flag.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Wraps the engine effect of CreateEngineEffect in a new scene graph; none when it gives none.
    void CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, ZrSceneObject::Descriptor* descriptor,
                          ZrTaskContext* taskContext, ZrLinkProvider* provider) override;
    void SetVisibility(bool visible, u8 mask) override;
    // A node already in the set is logged and refused; while active, an engine node joins the engine effect.
    bool AttachToNode(ZrSceneGraphNode* node) override;
    bool DetachFromNode(ZrSceneGraphNode* node) override;

    // The base reports "The effect type is not valid for this a class of type "%1"" into the context and gives none.
    virtual EnDynamicEffect* CreateEngineEffect(Descriptor* descriptor, ZrTaskContext* taskContext,
                                                ZrErrorContext* context);

    // The engine object of the scene graph's root, null before the graph exists.
    EnDynamicEffect* GetEngineEffect() const;
    bool IsActive() const { return m_bActive; }
    // Nothing when unchanged; otherwise the engine effect follows.
    void SetActive(bool active);
    u32 GetAffectedNodeCount() const { return u32(m_kAffectedNodes.size()); }
    // The light's shadow generator (the rendering layer's ZrShadowGenerator), null for none; held while set.
    void SetShadowGenerator(ZrObject* generator) { m_kShadowGenerator = generator; }
    ZrObject* GetShadowGenerator() const { return m_kShadowGenerator.Get(); }

private:
    // Switches the engine effect on when active and visible to cameras, off otherwise, and with it its node list.
    void UpdateLightState();

    std::vector<ZrSceneGraphNode*, ZrScriptStlAllocator<ZrSceneGraphNode*>> m_kAffectedNodes;
    bool m_bActive = true;
    ZrRefPtr<ZrObject> m_kShadowGenerator;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrDynamicEffect::Type);
