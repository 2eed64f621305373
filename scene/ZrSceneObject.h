// ZrSceneObject: the renderable part of an entity and the base of everything in a level's 3D world: one scene graph
// whose root node is its transform, the effects that affect it with their listeners, and its owning entity.
// ZrEntityAttachment keeps one entity's node at a fixed offset from another entity's node.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrRefPtr.h"
#include "rtti/ZrScriptSymbolTable.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrSceneGraph.h"

#include <vector>

class ZrEffect;
class ZrEntity;
class ZrLevel;
class ZrLinkProvider;
class ZrPickResults;
class ZrTaskContext;
class ZrUpdateContext;

class ZrSceneObject : public ZrObject
{
public:
    enum : u32
    {
        FLAG_ANIMATED = 0x1,
        FLAG_SHADOW_CASTER = 0x2,
        FLAG_SHADOW_RECEIVER = 0x4,
        FLAG_FAST_UPDATE = 0x8,
    };

    // Told when an effect starts or stops affecting an object.
    class EffectAttachmentListener
    {
    public:
        virtual ~EffectAttachmentListener() = default;
        virtual void OnEffectAttached(ZrEffect* effect, ZrSceneObject* object) = 0;
        virtual void OnEffectDetached(ZrEffect* effect, ZrSceneObject* object) = 0;
    };

    class Descriptor : public ZrDescriptor
    {
    public:
        enum : u32
        {
            VALID_TRANSLATION = 0x1,
            VALID_ROTATION = 0x2,
            VALID_SCALE = 0x4,
            VALID_ANIMATED = 0x1,
            VALID_SHADOW_CASTER = 0x2,
            VALID_SHADOW_RECEIVER = 0x4,
            VALID_FAST_UPDATE = 0x8,
            VALID_VISIBLE = 0x10,
        };

        Descriptor();
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        // The "scene_graph" child: none gives a null graph; a child that yields no object fails.
        virtual bool LoadSceneGraph(ZrGameStream& stream);
        virtual bool SaveSceneGraph(ZrGameStream& stream);

        ZrSceneGraph* Prop_GetSceneGraph() const { return m_kSceneGraph.Get(); }
        void Prop_SetSceneGraph(ZrSceneGraph* graph) { m_kSceneGraph = graph; }
        ZrVec3 Prop_GetTranslation() const { return m_kTransform.m_vTranslation; }
        ZrMat3 Prop_GetRotation() const { return m_kTransform.m_mRotation; }
        f32 Prop_GetScale() const { return m_kTransform.m_fScale; }
        bool Prop_GetAnimated() const { return m_bAnimated; }
        bool Prop_GetShadowCaster() const { return m_bShadowCaster; }
        bool Prop_GetShadowReceiver() const { return m_bShadowReceiver; }
        bool Prop_GetFastSceneGraphUpdate() const { return m_bFastUpdate; }
        void Prop_SetTranslation(const ZrVec3& v);
        void Prop_SetRotation(const ZrMat3& m);
        void Prop_SetScale(f32 scale);
        void Prop_SetAnimated(bool on);
        void Prop_SetShadowCaster(bool on);
        void Prop_SetShadowReceiver(bool on);
        void Prop_EnableFastSceneGraphUpdate(bool on);
        bool Prop_GetValidTranslation() const { return (m_uTransformValidity & VALID_TRANSLATION) != 0; }
        bool Prop_GetValidRotation() const { return (m_uTransformValidity & VALID_ROTATION) != 0; }
        bool Prop_GetValidScale() const { return (m_uTransformValidity & VALID_SCALE) != 0; }
        bool Prop_GetValidAnimated() const { return (m_uValueValidity & VALID_ANIMATED) != 0; }
        bool Prop_GetValidShadowCaster() const { return (m_uValueValidity & VALID_SHADOW_CASTER) != 0; }
        bool Prop_GetValidShadowReceiver() const { return (m_uValueValidity & VALID_SHADOW_RECEIVER) != 0; }
        bool Prop_GetValidFastSceneGraphUpdate() const { return (m_uValueValidity & VALID_FAST_UPDATE) != 0; }
        void Prop_SetValidTranslation(bool on) { SetBit(m_uTransformValidity, VALID_TRANSLATION, on); }
        void Prop_SetValidRotation(bool on) { SetBit(m_uTransformValidity, VALID_ROTATION, on); }
        void Prop_SetValidScale(bool on) { SetBit(m_uTransformValidity, VALID_SCALE, on); }
        void Prop_SetValidAnimated(bool on) { SetBit(m_uValueValidity, VALID_ANIMATED, on); }
        void Prop_SetValidShadowCaster(bool on) { SetBit(m_uValueValidity, VALID_SHADOW_CASTER, on); }
        void Prop_SetValidShadowReceiver(bool on) { SetBit(m_uValueValidity, VALID_SHADOW_RECEIVER, on); }
        void Prop_SetValidFastSceneGraphUpdate(bool on) { SetBit(m_uValueValidity, VALID_FAST_UPDATE, on); }
        void SetVisible(bool visible);

        ZrRefPtr<ZrSceneGraph> m_kSceneGraph;
        ZrTransform m_kTransform;
        u32 m_uTransformValidity = 0;
        u32 m_uValueValidity = 0;
        bool m_bAnimated = false;
        bool m_bShadowCaster = false;
        ZrString16 m_strShadowCasterRaw;
        bool m_bShadowReceiver = true;
        ZrString16 m_strShadowReceiverRaw;
        bool m_bFastUpdate = true;
        bool m_bVisible = true;

    private:
        static void SetBit(u32& word, u32 bit, bool on) { word = on ? (word | bit) : (word & ~bit); }
    };

    ZrSceneObject();
    ~ZrSceneObject() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Shares the descriptor's scene graph (initialising it first when the scene has not yet) or creates one, places
    // the root at the descriptor's transform (origin, identity, 1 when not given) and takes the flags.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Destruction detaches every effect first.
    void OnShutdown() override;

    // Inline: a step of a static tree is this and the graph's check, nothing more.
    virtual void Update(ZrUpdateContext& context)
    {
        ZrSceneGraph* graph = m_kSceneGraph.Get();
        if (!graph)
            return;
        if (IsAnimated())
            graph->RequestUpdate(ZrSceneGraph::UPDATE_CONTROLLERS);
        if (!IsFastUpdate())
            graph->RequestUpdate(ZrSceneGraph::UPDATE_ENGINE);
        graph->Update(context);
    }
    // Sets or clears the mask on every node of the scene graph.
    virtual void SetVisibility(bool visible, u8 mask);
    // The level takes the engine root; the object registers with the level's gameplay interpreter.
    virtual bool OnAttach(ZrLevel* level);
    virtual bool OnDetach(ZrLevel* level, bool bulk);
    virtual bool AttachEffect(ZrEffect* effect);
    virtual bool DetachEffect(ZrEffect* effect, bool unused);
    // The base makes an empty scene graph.
    virtual void CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, Descriptor* descriptor, ZrTaskContext* taskContext,
                                  ZrLinkProvider* provider);
    // For subclasses that build their graph themselves (a model makes its own at construction).
    // Every change of the graph changes the layout stamp (what reads through a root's engine transform checks it).
    void SetSceneGraph(ZrSceneGraph* graph);

    void SetVisible(bool visible) { SetVisibility(visible, 0x80); }
    void SetEntity(ZrEntity* entity) { m_pEntity = entity; }
    ZrEntity* GetEntity() const { return m_pEntity; }
    ZrSceneGraph* GetSceneGraph() const { return m_kSceneGraph.Get(); }
    ZrSceneGraphNode* GetSceneGraphRoot() const { return m_kSceneGraph ? m_kSceneGraph->GetRootNode() : nullptr; }
    ZrSceneGraphNode* GetSceneGraphNode(const ZrString8& name) const;
    u32 GetFlags() const { return m_uFlags; }
    // An owner that initialises the object ahead of the scene makes the scene's own call do nothing.
    bool IsInitializedFrom(const ZrDescriptor* descriptor) const { return descriptor && m_pInitDescriptor == descriptor; }
    bool IsAnimated() const { return (m_uFlags & FLAG_ANIMATED) != 0; }
    void SetAnimated(bool on) { m_uFlags = on ? (m_uFlags | FLAG_ANIMATED) : (m_uFlags & ~FLAG_ANIMATED); }
    bool IsShadowCaster() const { return (m_uFlags & FLAG_SHADOW_CASTER) != 0; }
    bool IsShadowReceiver() const { return (m_uFlags & FLAG_SHADOW_RECEIVER) != 0; }
    bool IsFastUpdate() const { return (m_uFlags & FLAG_FAST_UPDATE) != 0; }
    void SetShadowCaster(bool on) { SetFlag(FLAG_SHADOW_CASTER, on); }
    void SetShadowReceiver(bool on) { SetFlag(FLAG_SHADOW_RECEIVER, on); }

    void RegisterEffectAttachmentListener(EffectAttachmentListener* listener);
    bool UnregisterEffectAttachmentListener(EffectAttachmentListener* listener);
    u32 GetEffectCount() const { return u32(m_kEffects.size()); }
    ZrEffect* GetEffect(u32 index) const { return index < m_kEffects.size() ? m_kEffects[index] : nullptr; }
    bool HasEffect(const ZrEffect* effect) const;

    // Casts the ray through the scene graph's collision object; true without a scene graph.
    bool Pick(const ZrVec3& origin, const ZrVec3& direction, ZrPickResults& results);

    ZrTransform Prop_GetTransform() const;
    ZrVec3 Prop_GetTranslation() const;
    ZrMat3 Prop_GetRotation() const;
    f32 Prop_GetScale() const;
    bool Prop_GetVisible() const;
    void Prop_SetTransform(const ZrTransform& transform);
    void Prop_SetTranslation(const ZrVec3& translation);
    void Prop_SetRotation(const ZrMat3& rotation);
    void Prop_SetScale(f32 scale);

    // The object when it is a scene object, else null.
    static ZrSceneObject* DynamicCast(ZrObject* object);

private:
    template <class T>
    using Vector = std::vector<T, ZrScriptStlAllocator<T>>;

    void SetFlag(u32 flag, bool on) { m_uFlags = on ? (m_uFlags | flag) : (m_uFlags & ~flag); }

    // The flags and the graph sit together: every object's step reads both and nothing else of the object.
    u32 m_uFlags = FLAG_SHADOW_CASTER | FLAG_SHADOW_RECEIVER | FLAG_FAST_UPDATE;
    ZrRefPtr<ZrSceneGraph> m_kSceneGraph;
    Vector<ZrEffect*> m_kEffects;
    Vector<EffectAttachmentListener*> m_kListeners;
    ZrEntity* m_pEntity = nullptr;
    const ZrDescriptor* m_pInitDescriptor = nullptr;
};

// One entity's node kept at a fixed offset from another entity's node.
class ZrEntityAttachment
{
public:
    // Takes the current offset of the child in the parent's frame, and updates the child after its parent.
    ZrEntityAttachment(ZrEntity* parent, ZrSceneGraphNode* parentNode, ZrEntity* child, ZrSceneGraphNode* childNode);
    ~ZrEntityAttachment();
    ZrEntityAttachment(const ZrEntityAttachment&) = delete;
    ZrEntityAttachment& operator=(const ZrEntityAttachment&) = delete;

    // Re-applies the offset when enabled.
    void Update();
    const ZrTransform& GetOffset() const { return m_kOffset; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    ZrEntity* GetParent() const { return m_pParent; }
    ZrEntity* GetChild() const { return m_kChild.Get(); }
    ZrSceneGraphNode* GetParentNode() const { return m_pParentNode; }
    ZrSceneGraphNode* GetChildNode() const { return m_pChildNode; }

private:
    ZrEntity* m_pParent;
    ZrRefPtr<ZrEntity> m_kChild;
    ZrSceneGraphNode* m_pParentNode;
    ZrSceneGraphNode* m_pChildNode;
    ZrTransform m_kOffset;
    bool m_bEnabled = true;
};
