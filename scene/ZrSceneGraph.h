// ZrSceneGraph: the renderable engine tree of a scene object: cloned from the named root of a scene file, wrapped
// node by node on demand, updated only for the pending requests, and the owner of the tree's collision object.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrPath.h"
#include "engine/main/EnNode.h"
#include "rtti/ZrScriptSymbolTable.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrSceneGraphNode.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ZrCollisionObject;
class ZrPickResults;
class ZrSceneObject;
class ZrUpdateContext;

class ZrSceneGraph : public ZrObject
{
public:
    // Pending-update bits, consumed and cleared by Update.
    enum : u32
    {
        UPDATE_TRANSFORMS = 0x01,
        UPDATE_CONTROLLERS = 0x02,
        UPDATE_EFFECTS = 0x04,
        UPDATE_PROPERTIES = 0x08,
        UPDATE_SELECTIVE = 0x10,
        UPDATE_ENGINE = 0x20,
        UPDATE_COLLISION = 0x40,
        UPDATE_RESCAN = 0x80,
        UPDATE_ALL_AFTER_LOAD = 0xCF,
    };

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "esf" and "root", both required.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        ZrPath Prop_GetEsfPath() const { return m_kEsfPath; }
        void Prop_SetEsfPath(const ZrPath& path);
        ZrString8 Prop_GetRootName() const { return m_strRootName; }
        void Prop_SetRootName(const ZrString8& name) { m_strRootName = name; }

        ZrPath m_kEsfPath;
        ZrString16 m_strEsfPathRaw;
        ZrString8 m_strRootName;
    };

    ZrSceneGraph();
    // Wraps the given engine object as the root (an empty node when null).
    explicit ZrSceneGraph(EnAVObject* root);
    ~ZrSceneGraph() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Loads the file through the scene-file manager and clones its root; a second call with the same descriptor
    // (the scene initialises a graph its owner initialised first) does nothing.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Whether StreamInit has run with that descriptor.
    bool IsInitializedFrom(const ZrDescriptor* descriptor) const { return descriptor && m_pInitDescriptor == descriptor; }

    ZrSceneGraphNode* GetRootNode() const { return m_pRoot; }
    // The cached wrapper, else a new one for the engine object of that name in the tree; null caches nothing.
    ZrSceneGraphNode* GetNode(const ZrString8& name);
    ZrSceneGraphNode* GetNodeByName(const char* name);
    u32 GetCachedNodeCount() const { return u32(m_kNodesByName.size()); }
    // Built (forced: an empty one at the least) when asked with create, else rebuilt when its request is served.
    ZrCollisionObject* GetCollisionObject(bool create);
    // Casts the ray through every element's world volumes: true when the walk ran to its end.
    bool Pick(const ZrVec3& origin, const ZrVec3& direction, ZrPickResults& results, ZrSceneObject* sceneObject);

    // Nothing pending, or the engine request alone (served only with other work): nothing to do, inline.
    void Update(ZrUpdateContext& context)
    {
        const u32 pending = m_uPendingUpdates;
        if (pending != 0 && pending != UPDATE_ENGINE)
            UpdatePending(context, pending);
    }
    u32 GetPendingUpdates() const { return m_uPendingUpdates; }
    void RequestUpdate(u32 bits) { m_uPendingUpdates |= bits; }
    void ClearUpdateRequests() { m_uPendingUpdates = 0; }
    // Forces controller updates (and with them transform updates) on every tree.
    static void SetForceControllerUpdates(bool force);

    // The graph-wide visibility byte; a change goes to every wrapped node and registered extra node.
    u8 GetVisibilityFlags() const { return m_uVisibilityFlags; }
    void SetVisibilityFlags(bool on, u8 mask);
    // Extra engine nodes of the level, which follow the graph's visibility.
    void RegisterExtraNode(EnAVObject* object);
    void UnregisterExtraNode(EnAVObject* object);
    bool IsAnimated() const { return m_bAnimated; }
    u32 GetAnimatedNodeCount() const { return u32(m_kAnimatedNodes.size()); }

private:
    void UpdatePending(ZrUpdateContext& context, u32 pending);
    void ReleaseTree();
    void SetRoot(EnAVObject* object);
    void ScanAnimatedNodes();
    void ScanAnimated(EnAVObject* object, u32 depth);
    // Rebuilds the collision object when its request was pending.
    void OnCollisionRequest(u32 pending);

    using NameKey = std::basic_string<char, std::char_traits<char>, ZrScriptStlAllocator<char>>;
    struct NameHash
    {
        size_t operator()(const NameKey& key) const noexcept { return std::hash<std::string_view>()(key); }
    };
    template <class K, class V, class H = std::hash<K>>
    using Map = std::unordered_map<K, V, H, std::equal_to<K>, ZrScriptStlAllocator<std::pair<const K, V>>>;

    ZrSceneGraphNode* m_pRoot = nullptr;
    // The root's wrapper lives inside the graph: every model's LOD choice reads it each frame, one load fewer.
    alignas(ZrSceneGraphNode) unsigned char m_acRootStorage[sizeof(ZrSceneGraphNode)];
    u32 m_uPendingUpdates = UPDATE_ALL_AFTER_LOAD;
    Map<NameKey, ZrSceneGraphNode*, NameHash> m_kNodesByName;
    Map<EnAVObject*, bool> m_kAnimatedNodes;
    bool m_bAnimated = false;
    std::vector<EnPointer<EnAVObject>, ZrScriptStlAllocator<EnPointer<EnAVObject>>> m_kExtraNodes;
    u8 m_uVisibilityFlags = 0xFF;
    const ZrDescriptor* m_pInitDescriptor = nullptr;
    ZrRefPtr<ZrCollisionObject> m_kCollisionObject;
};
