// ZrDynamicEffect: the scene object of a light or texture effect, whose scene-graph root is the engine effect; it
// keeps the engine effect's affected nodes in step with its own, switches the effect and its shadow generator with
// its active flag and its visibility, and owns that generator. Subclasses make the engine effect.
#pragma once

#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrEffect.h"

#include <unordered_set>

class EnDynamicEffect;
class ZrErrorContext;
class ZrRttiGenericClass;
class ZrShadowGenerator;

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
        Descriptor();
        ~Descriptor() override;
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The required "type" text and the optional "active" flag, read before a subclass's own content.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        Type Prop_GetTypeName() const { return m_eType; }
        void Prop_SetTypeName(Type type) { m_eType = type; }
        bool Prop_GetActive() const { return m_bActive; }
        void Prop_SetActive(bool active);
        ZrShadowGenerator* Prop_GetShadowGenerator() const { return m_kShadowGenerator.Get(); }
        // A different generator deactivates the old one and activates the new one.
        void Prop_SetShadowGenerator(ZrShadowGenerator* generator);
        // The generator's class, or null.
        const ZrRttiGenericClass* Prop_GetClassShadowGenerator() const;
        // A different class of kind ZrShadowGenerator makes a new generator of it; null drops the generator.
        void Prop_SetClassShadowGenerator(const ZrRttiGenericClass* type);

        Type m_eType = TYPE_DIRECTIONAL;
        bool m_bActive = true;
        ZrString16 m_strActiveRaw; // the text read, written back unchanged
        ZrRefPtr<ZrShadowGenerator> m_kShadowGenerator;
    };

    // The XML text of a type, or null outside the five types.
    static const ZrConstString16* GetTypeText(u32 type);

    ZrDynamicEffect();
    ~ZrDynamicEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The effect's initialisation, then the descriptor's shadow generator and active flag.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // A light detaches everything it affects before it goes.
    void OnShutdown() override;
    // The shadow generator joins the level with the effect, and leaves it (and the effect) when the effect leaves.
    bool OnAttach(ZrLevel* level) override;
    bool OnDetach(ZrLevel* level, bool bulk) override;
    // With a shadow generator, the object's node enters (leaves) its unaffected lists as its shadow flags say.
    bool AttachAffectedObject(ZrSceneObject* object) override;
    bool DetachAffectedObject(ZrSceneObject* object) override;
    void DetachAllAffected() override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Wraps the engine effect of CreateEngineEffect in a new scene graph; none when it gives none.
    void CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, ZrSceneObject::Descriptor* descriptor,
                          ZrTaskContext* taskContext, ZrLinkProvider* provider) override;
    void SetVisibility(bool visible, u8 mask) override;
    // A node already in the set is logged and refused; while active, an engine node joins the engine effect.
    bool AttachAffectedNode(ZrSceneGraphNode* node) override;
    bool DetachAffectedNode(ZrSceneGraphNode* node) override;

    // The base reports "The effect type is not valid for this a class of type "%1"" into the context and gives none.
    virtual EnDynamicEffect* CreateEngineEffect(Descriptor* descriptor, ZrTaskContext* taskContext,
                                                ZrErrorContext* context);

    // The engine object of the scene graph's root, null before the graph exists.
    EnDynamicEffect* GetEngineEffect() const;
    bool IsActive() const { return m_bActive; }
    // Nothing when unchanged; otherwise the engine effect follows.
    void SetActive(bool active);
    // Both read under the effects lock (workers attach).
    u32 GetAffectedNodeCount() const;
    bool IsAffectedNode(ZrSceneGraphNode* node) const;
    // Detaches the current generator and attaches the new one (held); a failure writes its text into the context.
    bool SetShadowGenerator(ZrShadowGenerator* generator, ZrErrorContext* context = nullptr);
    ZrShadowGenerator* GetShadowGenerator() const { return m_kShadowGenerator.Get(); }
    // Switches the engine effect on when active and visible to cameras, off otherwise, and with it its node list
    // and its shadow generator.
    void UpdateLightState();

private:
    // Not held: the nodes' owners detach them before they go.
    std::unordered_set<ZrSceneGraphNode*> m_kAffectedNodes;
    bool m_bActive = true;
    ZrRefPtr<ZrShadowGenerator> m_kShadowGenerator;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrDynamicEffect::Type);
