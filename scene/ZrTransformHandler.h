// ZrTransformHandler: what sits between a scene-graph node and its engine object's local transform: the interface,
// the chaining default handler that writes the engine object when it is last, and the virtual-node handler that
// composes a movable parent offset onto the node (scene instances place their content with it).
#pragma once

#include "render/common/ZrLocalTransformMultiplier.h"

#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrTransform.h"

class ZrSceneGraphNode;

class ZrTransformHandler : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    virtual void GetLocalTransform(ZrTransform& out) = 0;
    virtual void GetLocalTranslation(ZrVec3& out) = 0;
    virtual void GetLocalRotation(ZrMat3& out) = 0;
    virtual f32 GetLocalScale() = 0;
    virtual void SetLocalTransform(const ZrTransform& transform) = 0;
    virtual void SetLocalTranslation(const ZrVec3& translation) = 0;
    virtual void SetLocalRotation(const ZrMat3& rotation) = 0;
    virtual void SetLocalScale(f32 scale) = 0;
    virtual bool AttachNode(ZrSceneGraphNode*) { return true; }
    virtual bool DetachNode(ZrSceneGraphNode*) { return true; }
    virtual void Refresh() {}

    // The node routes its transform through its first handler only while that handler is enabled.
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled);

private:
    bool m_bEnabled = true;
};

class ZrDefaultTransformHandler : public ZrTransformHandler
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // With a next handler the call is forwarded; otherwise the attached node's engine object is read or written
    // (a written scale is stored as its absolute value, and the scene graph gets its transform request).
    void GetLocalTransform(ZrTransform& out) override;
    void GetLocalTranslation(ZrVec3& out) override;
    void GetLocalRotation(ZrMat3& out) override;
    f32 GetLocalScale() override;
    void SetLocalTransform(const ZrTransform& transform) override;
    void SetLocalTranslation(const ZrVec3& translation) override;
    void SetLocalRotation(const ZrMat3& rotation) override;
    void SetLocalScale(f32 scale) override;
    bool AttachNode(ZrSceneGraphNode* node) override;
    bool DetachNode(ZrSceneGraphNode* node) override;

    // Appends at the end of the chain of default handlers; false behind a handler of another kind.
    virtual bool AppendHandler(ZrTransformHandler* handler);
    // Unlinks the handler when it is the direct next, else forwards; the handlers after it stay chained to it.
    virtual bool RemoveHandler(ZrTransformHandler* handler);

    ZrTransformHandler* GetNextHandler() const { return m_kNext.Get(); }
    ZrSceneGraphNode* GetNode() const { return m_pNode; }
    // The node is being destroyed: a handler others still hold (a physics actor's) must not keep its address.
    void ForgetNode(const ZrSceneGraphNode* node)
    {
        if (m_pNode == node)
            m_pNode = nullptr;
    }

    // The handler when it is a default handler (or a subclass), else null.
    static ZrDefaultTransformHandler* Cast(ZrTransformHandler* handler);

private:
    ZrSceneGraphNode* m_pNode = nullptr;
    ZrRefPtr<ZrTransformHandler> m_kNext;
};

// The node's transform is always offset x virtual local: writes through the node keep the offset and change the
// virtual local, and moving the offset moves the node with it.
class ZrVirtualNodeTransformHandler : public ZrDefaultTransformHandler
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetLocalTransform(const ZrTransform& transform) override;
    void SetLocalTranslation(const ZrVec3& translation) override;
    void SetLocalRotation(const ZrMat3& rotation) override;
    void SetLocalScale(f32 scale) override;
    bool AttachNode(ZrSceneGraphNode* node) override;
    bool DetachNode(ZrSceneGraphNode* node) override;
    void Refresh() override;
    bool AppendHandler(ZrTransformHandler* handler) override;
    bool RemoveHandler(ZrTransformHandler* handler) override;

    ZrVirtualNodeTransformHandler();
    ZrVirtualNodeTransformHandler(const ZrVirtualNodeTransformHandler&) = delete;
    ZrVirtualNodeTransformHandler& operator=(const ZrVirtualNodeTransformHandler&) = delete;

    // Stores the offset (the multiplier) and its inverse; nothing is applied.
    void SetOffset(const ZrTransform& offset) { m_kMultiplier.SetMultiplier(offset); }
    // Writes offset x virtual local below the handler.
    void Apply() { m_kMultiplier.Apply(); }
    const ZrTransform& GetOffset() const { return m_kMultiplier.GetMultiplier(); }
    const ZrTransform& GetVirtualLocal() const { return m_kMultiplier.GetBase(); }
    // Reads the chain below and keeps it relative to the offset.
    void RecomputeVirtualLocal() { m_kMultiplier.Capture(); }

    static ZrVirtualNodeTransformHandler* Cast(ZrTransformHandler* handler);

private:
    // Takes the base from the handler's own transform below, then applies.
    void TakeBaseAndApply();

    ZrHandlerTransformMultiplier m_kMultiplier;
};
