// ZrSceneGraphNode: the game's handle on one engine node of a scene graph: local and world transforms (through the
// node's transform handlers when it has them), world bound and the visibility byte kept in the engine flags.
// ZrNodeVisibility holds the process-wide camera and shadow masks and hands out visibility contexts.
#pragma once

#include "core/ZrRefPtr.h"
#include "engine/main/EnAVObject.h"
#include "scene/ZrTransform.h"
#include "scene/ZrTransformHandler.h"

#include <atomic>

class ZrSceneGraph;

class ZrSceneGraphNode : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrSceneGraphNode(ZrSceneGraph* sceneGraph, EnAVObject* object);
    ~ZrSceneGraphNode() override;
    ZrSceneGraphNode(const ZrSceneGraphNode&) = delete;
    ZrSceneGraphNode& operator=(const ZrSceneGraphNode&) = delete;

    ZrSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }
    EnAVObject* GetEngineObject() const { return m_spObject; }
    // The engine name, or the empty string.
    const char* GetName() const;

    // The visibility byte V: a set bit means visible for that purpose.
    u8 GetVisibility() const;
    bool IsVisible(u8 mask) const { return (mask & GetVisibility()) == mask; }
    // A node that was hidden from everything and becomes visible requests the transform update it may have missed.
    void SetVisible(bool visible, u8 mask);

    ZrTransform GetLocalTransform() const;
    ZrVec3 GetLocalTranslation() const;
    ZrMat3 GetLocalRotation() const;
    f32 GetLocalScale() const;
    void SetLocalTransform(const ZrTransform& transform);
    void SetLocalFromWorldTransform(const ZrTransform& world);
    void SetLocalTranslation(const ZrVec3& translation);
    void SetLocalRotation(const ZrMat3& rotation);
    void SetLocalScale(f32 scale);
    // World values are those of the last engine update, never the chain's.
    ZrBoundingSphere GetWorldBoundingSphere() const;
    ZrTransform GetWorldTransform() const;
    void FillWorldTransform(ZrTransform& out) const { out = GetWorldTransform(); }
    ZrVec3 GetWorldTranslation() const;
    ZrMat3 GetWorldRotation() const;
    f32 GetWorldScale() const;

    bool AddTransformHandler(ZrTransformHandler* handler, bool atFront);
    bool RemoveTransformHandler(ZrTransformHandler* handler);
    ZrTransformHandler* GetTransformHandler() const { return m_kTransformHandler.Get(); }
    bool IsEngineRoot() const { return m_spObject->GetParent() == nullptr; }
    // Whether the local transform is the handler chain's rather than the engine object's.
    bool IsChainActive() const { return m_kTransformHandler && m_kTransformHandler->IsEnabled(); }

    // Changes whenever a node wrapper is made or destroyed (a graph's root among them) or a node's handler chain may
    // change: whoever keeps a pointer into a root's engine transform checks it before reading through the pointer.
    static u64 GetLayoutStamp() { return s_uLayoutStamp.load(std::memory_order_relaxed); }
    static void ChangeLayoutStamp() { s_uLayoutStamp.fetch_add(1, std::memory_order_relaxed); }

    // Sets the owning graph's transform request.
    void RequestTransformUpdate();
    // Writes straight to the engine object (absolute scale) and requests the transform: the end of every chain.
    void WriteEngineTransform(const ZrTransform& transform);

    // Visibility byte <-> engine flags: bit 7 is the engine's hidden flag inverted, bits 0..6 are flags 0x0200..0x8000.
    static u8 VisibilityFromFlags(u16 flags);
    static u16 FlagsWithVisibility(u16 flags, u8 visibility);

private:
    // Scene graphs may be built on loader threads.
    static std::atomic<u64> s_uLayoutStamp;

    ZrSceneGraph* m_pSceneGraph;
    ZrRefPtr<ZrTransformHandler> m_kTransformHandler;
    EnPointer<EnAVObject> m_spObject;
};

class ZrNodeVisibility : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static bool IsVisibleToCamera(ZrSceneGraphNode* node);
    static bool IsVisibleToShadows(ZrSceneGraphNode* node);
    // The next free bit ORed into the chosen masks, or 0 when none is left. A bit in the interface mask also hides
    // the interface entities anchored to nodes hidden in it.
    static u8 AllocateVisibilityContext(bool forCamera, bool forShadows, bool forInterface = false);
    static u8 GetCameraMask();
    static u8 GetShadowMask();
    static u8 GetInterfaceMask();
    // Puts the masks back to their start values (for tests only).
    static void ResetForTests();
};
