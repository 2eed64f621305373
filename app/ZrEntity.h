// ZrEntity: the object of the game world: a components target that lives in an activity, which updates it while it
// runs, with a scene object whose root node carries its transform, an optional animation controller manager,
// attachments that tie other entities to its nodes, and a link group for its members.
#pragma once

#include "app/ZrComponentsTarget.h"
#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "scene/ZrTransform.h"

#include <vector>

class ZrActivity;
class ZrEngineControllerManager;
class ZrEntityAttachment;
class ZrLinkGroup;
class ZrReplayTimeLineInterfaceAnimation;
class ZrReplayTimeLineInterfaceTransform;
class ZrSceneGraph;
class ZrSceneGraphNode;
class ZrSceneObject;
class ZrUpdateContext;

class ZrEntity : public ZrComponentsTarget
{
public:
    class Descriptor : public ZrComponentsTarget::Descriptor
    {
    public:
        enum : u32
        {
            VALID_TRANSLATION = 0x1,
            VALID_ROTATION = 0x2,
            VALID_SCALE = 0x4,
        };
        // An "attachment" child: the level object named by "id" joins this entity's node.
        struct Attachment
        {
            ZrString8 m_strId;
            ZrString8 m_strChildNode;
            ZrString8 m_strParentNode;
        };

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The transform children, the "attachment" children and the "scene_object" child.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        // The class a "scene_object" element without "class" makes; null requires the attribute.
        virtual const ZrRttiGenericClass* GetDefaultSceneObjectClass() const;

        bool Prop_GetValidTranslation() const { return (m_uValid & VALID_TRANSLATION) != 0; }
        bool Prop_GetValidRotation() const { return (m_uValid & VALID_ROTATION) != 0; }
        bool Prop_GetValidScale() const { return (m_uValid & VALID_SCALE) != 0; }
        ZrVec3 Prop_GetTranslation() const { return m_kTransform.m_vTranslation; }
        ZrMat3 Prop_GetRotation() const { return m_kTransform.m_mRotation; }
        f32 Prop_GetScale() const { return m_kTransform.m_fScale; }
        void Prop_SetTranslation(const ZrVec3& translation);
        void Prop_SetRotation(const ZrMat3& rotation);
        void Prop_SetScale(f32 scale);
        ZrSceneObject* Prop_GetSceneObject() const { return m_kSceneObject.Get(); }
        void Prop_SetSceneObject(ZrSceneObject* object);

        ZrTransform m_kTransform;
        u32 m_uValid = 0;
        ZrRefPtr<ZrSceneObject> m_kSceneObject;
        bool m_bSceneObjectRead = false;
        std::vector<Attachment, ZrScriptStlAllocator<Attachment>> m_kAttachments;
    };

    ZrEntity();
    ~ZrEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The scene object, then rotation, translation and scale when the descriptor gives them.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // The descriptor's attachments (named level objects), then the components.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Before the last reference goes: attachments removed, every component detached in bulk.
    void OnShutdown() override;

    //-----------------------------------------------------------------------------
    // transform: the local values of the scene graph's root node
    //-----------------------------------------------------------------------------
    virtual void SetVisible(bool visible);
    bool IsVisible() const;
    // Components are told first; attachments are removed with one warning; the level swaps the registration.
    // Null is refused (logged).
    virtual bool SetSceneObject(ZrSceneObject* object);
    virtual ZrVec3 GetTranslation() const;
    virtual ZrMat3 GetRotation() const;
    virtual f32 GetScale() const;
    virtual void SetTranslation(const ZrVec3& translation);
    // At the position of the level object of that name (none: nothing moves).
    virtual void SetTranslationOnPlaceholder(const ZrString8& name);
    virtual void SetTranslationOnPlaceholderObject(ZrObject* object);
    // The node's world transform becomes the local transform.
    virtual void SetTransformOnDummyNode(ZrSceneGraphNode* node);
    // The node's world transform moved by a distance between the two (drawn from the engine's generator) along the
    // direction turned by the node's rotation.
    virtual void SetTransformNearDummyNodeInDirection(ZrSceneGraphNode* node, f32 first, f32 second,
                                                      const ZrVec3& direction);
    virtual void SetTransformNearDummyNode(ZrSceneGraphNode* node, f32 first, f32 second, f32 angle);
    // The local transform of the entity's or scene object's root node; other objects are ignored.
    virtual void SetTransformOnPlaceholderObject(ZrObject* object);
    virtual void SetRotation(const ZrMat3& rotation);
    virtual void SetScale(f32 scale);
    virtual ZrVec3 GetTranslationOffset() const;
    // The level calls it before it adds the entity to an activity and ignores the result.
    virtual bool PrepareLevelAttach();
    // Registers with the level's gameplay interpreter and its scene object with the level, then activates every
    // component; false when the level refuses the scene object.
    virtual bool AttachToLevel();
    // Deactivates every component with the value, unregisters the scene object and the attachments, then the
    // entity from the interpreter.
    virtual bool DetachFromLevel(bool value);
    virtual void OnAttachmentAdded(ZrEntityAttachment* attachment);
    virtual void OnAttachmentRemoved(ZrEntityAttachment* attachment);
    // Empty here; kinds of entity add their per-step work.
    virtual void OnUpdate(ZrUpdateContext& context);
    // After the entity factory made the entity: nothing to add here; kinds of entity make their components.
    virtual bool PostCreate() { return true; }

    ZrTransform GetTransform() const;
    void SetTransform(const ZrTransform& transform);
    // The root node of the scene object's graph takes the translation itself, past any override of SetTranslation;
    // nothing without a scene object.
    void SetTranslation3(f32 x, f32 y, f32 z);
    f32 GetX() const { return GetTranslation().m_fX; }
    f32 GetY() const { return GetTranslation().m_fY; }
    f32 GetZ() const { return GetTranslation().m_fZ; }
    // Columns of the rotation.
    ZrVec3 GetForward() const;
    ZrVec3 GetLeft() const;
    ZrVec3 GetUp() const;
    void FillTranslation(ZrVec3& out) const { out = GetTranslation(); }
    void FillForward(ZrVec3& out) const { out = GetForward(); }
    ZrBoundingSphere GetBoundingSphere() const;
    void SetRotationAngle(f32 angle, f32 x, f32 y, f32 z);
    void AddRotationAngle(f32 angle, f32 x, f32 y, f32 z);

    //-----------------------------------------------------------------------------
    // attachments: each record is listed by both entities it joins
    //-----------------------------------------------------------------------------
    // Missing nodes are the root nodes; a child that is this entity is refused with a warning.
    bool AttachEntityNodeToNode(ZrEntity* child, ZrSceneGraphNode* parentNode, ZrSceneGraphNode* childNode);
    bool AttachEntity(ZrEntity* child) { return AttachEntityNodeToNode(child, nullptr, nullptr); }
    bool AttachEntityToNode(ZrEntity* child, ZrSceneGraphNode* parentNode)
    {
        return AttachEntityNodeToNode(child, parentNode, nullptr);
    }
    bool AttachEntityNodeToNodeByName(ZrEntity* child, const ZrString8& parentNode, const ZrString8& childNode);
    bool AttachEntityToNodeByName(ZrEntity* child, const ZrString8& parentNode)
    {
        return AttachEntityNodeToNodeByName(child, parentNode, ZrString8());
    }
    bool DetachEntityFromNode(ZrEntity* child, ZrSceneGraphNode* childNode);
    bool DetachEntity(ZrEntity* child) { return DetachEntityFromNode(child, nullptr); }
    bool DetachEntityFromNodeByName(ZrEntity* child, const ZrString8& childNode);
    void DetachChildEntities();
    void DetachFromParentEntities();
    void DetachAllEntities();
    bool IsParent() const;
    bool IsChild() const;
    bool IsParentOf(const ZrEntity* entity) const;
    bool IsChildOf(const ZrEntity* entity) const;
    u32 GetAttachmentCount() const { return u32(m_kAttachments.size()); }
    ZrEntityAttachment* GetAttachment(u32 index) const { return m_kAttachments[index]; }

    // The activity's per-step call: the components' pass, OnUpdate, the scene object's update, the attachments.
    void Update(ZrUpdateContext& context);
    // Called by the activity that takes (gives up) the entity.
    bool AttachToActivity(ZrActivity* activity);
    bool DetachFromActivity(bool value);

    ZrActivity* GetActivity() const { return m_pActivity; }
    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool running) { m_bRunning = running; }
    bool IsReplayUpdateEnabled() const { return m_bReplayUpdate; }
    void SetReplayUpdateEnabled(bool enabled) { m_bReplayUpdate = enabled; }
    ZrLinkGroup* GetLinkGroup() const { return m_kLinkGroup.Get(); }
    ZrSceneObject* GetSceneObject() const { return m_kSceneObject.Get(); }
    ZrSceneGraph* GetSceneGraph() const;
    ZrSceneGraphNode* GetSceneGraphRoot() const;
    ZrSceneGraphNode* GetSceneGraphNode(const ZrString8& name) const;

    // The object when it is an entity, else null.
    static ZrEntity* DynamicCast(ZrObject* object);

    //-----------------------------------------------------------------------------
    // animation controller manager, over the scene object's root node
    //-----------------------------------------------------------------------------
    // The held manager when its cumulative flag matches; otherwise a new one (the old one goes). A cumulative one
    // that cannot be (no accumulation root) logs a warning and is not cumulative. Null (logged) without a scene object.
    ZrEngineControllerManager* CreateControllerManager(bool cumulative);
    void ReleaseControllerManager();
    // Every entity component hears of the switch (a refusal detaches it), then the manager is held.
    void SetControllerManager(ZrEngineControllerManager* manager);
    ZrEngineControllerManager* GetControllerManager() const { return m_kControllerManager.Get(); }

    // The replay's transform interface, set and cleared by the interface itself; the update records through it.
    ZrReplayTimeLineInterfaceTransform* GetReplayTransformInterface() const { return m_pReplayTransform; }
    void SetReplayTransformInterface(ZrReplayTimeLineInterfaceTransform* replay) { m_pReplayTransform = replay; }
    ZrReplayTimeLineInterfaceAnimation* GetReplayAnimationInterface() const { return m_pReplayAnimation; }
    void SetReplayAnimationInterface(ZrReplayTimeLineInterfaceAnimation* replay) { m_pReplayAnimation = replay; }

private:
    // Hooks on the parent, then the child; the record leaves both arrays and is destroyed.
    static void RemoveAttachment(ZrEntityAttachment* attachment);
    bool AttachNamedObject(const Descriptor::Attachment& entry, const ZrTransform& reference,
                           ZrSceneGraphNode* parentNode, ZrObject* object, ZrErrorContext* context);
    void RemoveFromArray(ZrEntityAttachment* attachment);
    // Takes the first accumulating handler off the root node's chain, when there is one.
    void RemoveAccumHandler();

    ZrActivity* m_pActivity = nullptr;
    ZrRefPtr<ZrSceneObject> m_kSceneObject;
    ZrRefPtr<ZrEngineControllerManager> m_kControllerManager;
    ZrReplayTimeLineInterfaceTransform* m_pReplayTransform = nullptr; // not counted
    ZrReplayTimeLineInterfaceAnimation* m_pReplayAnimation = nullptr; // not counted
    std::vector<ZrEntityAttachment*, ZrScriptStlAllocator<ZrEntityAttachment*>> m_kAttachments;
    ZrRefPtr<ZrLinkGroup> m_kLinkGroup;
    bool m_bRunning = true;
    bool m_bReplayUpdate = true;
};
