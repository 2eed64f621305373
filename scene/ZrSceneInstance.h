// ZrSceneInstance: places the content of another scene file into a level: loads it as a module (a sub-scene), whose
// elements join the instance's link group while it is enabled, each root node moved by a virtual-node transform
// handler that composes the instance's transform onto it.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrVec3.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrScene.h"
#include "scene/ZrTransformHandler.h"

#include <unordered_map>

class ZrLinkGroup;
class ZrSceneGraphNode;

// Told when an instance's module becomes active and when it leaves.
class ZrSceneInstanceListener
{
public:
    virtual ~ZrSceneInstanceListener() = default;
    virtual void OnModuleActivated(ZrLinkProvider::Module* module) = 0;
    virtual void OnModuleLeaving(ZrLinkProvider::Module* module) = 0;
};

class ZrSceneInstance : public ZrObject
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        Descriptor();
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "scene_path" (required), "enabled", and the "translation", "rotation" and "scale" children.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        bool Prop_GetEnabled() const { return m_bEnabled; }
        void Prop_SetEnabled(bool enabled) { m_bEnabled = enabled; }
        ZrPath Prop_GetPath() const { return m_kScenePath; }
        void Prop_SetPath(const ZrPath& path);
        ZrVec3 Prop_GetTranslation() const { return m_kTranslation; }
        void Prop_SetTranslation(const ZrVec3& translation) { m_kTranslation = translation; }
        ZrMat3 Prop_GetRotation() const { return m_kRotation; }
        void Prop_SetRotation(const ZrMat3& rotation) { m_kRotation = rotation; }
        float Prop_GetScale() const { return m_fScale; }
        void Prop_SetScale(float scale) { m_fScale = scale; }

        ZrPath m_kScenePath;
        ZrString16 m_strScenePathRaw;
        ZrString16 m_strEnabledRaw;
        ZrVec3 m_kTranslation;
        ZrMat3 m_kRotation;
        float m_fScale = 1.0f;
        bool m_bEnabled = true;
    };

    ZrSceneInstance();
    ~ZrSceneInstance() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Takes the transform and scene path, then enables the instance when the descriptor says so.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Loads the scene path as the active module through the provider (a new scene over the instance's task
    // context without one); true at once when a module is active.
    bool Enable(ZrLinkProvider* provider = nullptr);
    bool Disable();
    ZrLinkProvider::Module* GetActiveModule() const { return m_kActiveModule.Get(); }
    ZrLinkGroup* GetLinkGroup() const { return m_kLinkGroup.Get(); }
    const ZrPath& GetScenePath() const { return m_kScenePath; }

    // A listener added while a module is active is told of it at once.
    void AddListener(ZrSceneInstanceListener* listener);
    void RemoveListener(ZrSceneInstanceListener* listener, bool tell);

    // The composed transform: a nested instance reports and accepts the one its enclosing instances give it. Each
    // setter moves every element of the active module at once.
    ZrVec3 Prop_GetTranslation() const { return m_kLocal.m_vTranslation; }
    void Prop_SetTranslation(const ZrVec3& translation);
    ZrMat3 Prop_GetRotation() const { return m_kLocal.m_mRotation; }
    void Prop_SetRotation(const ZrMat3& rotation);
    float Prop_GetScale() const { return m_kLocal.m_fScale; }
    void Prop_SetScale(float scale);
    const ZrTransform& GetLocalTransform() const { return m_kLocal; }

    // The root node an element of a module is placed by: an entity's or scene object's scene-graph root, a scene
    // graph's root; null for anything else.
    static ZrSceneGraphNode* GetElementRootNode(ZrObject* element);
    // A virtual-node handler at the front of the element's root node (relative pose kept), or its removal.
    void AddLocalTransform(ZrObject* element);
    void RemoveLocalTransform(ZrObject* element);
    // The element's root node (or nested instance) shows transform x its relative pose; report logs an element
    // without a virtual-node handler.
    static void MultiplyLocalTransform(const ZrTransform& transform, ZrObject* element, bool report);
    // The object when it is a scene instance, else null.
    static ZrSceneInstance* DynamicCast(ZrObject* object);

    // The module change itself: the old module loses its owner, listeners and link group; the new one gains them.
    // Refuses an old module without an owner and a new one owned elsewhere, changing nothing.
    static bool SetModule(ZrSceneInstance* instance, ZrLinkProvider::Module* module);

private:
    ZrRefPtr<ZrLinkProvider::Module> m_kActiveModule;
    ZrRefPtr<ZrLinkGroup> m_kLinkGroup;
    ZrLinkProvider::Vector<ZrSceneInstanceListener*> m_kListeners;
    ZrRefPtr<ZrTaskContext> m_kSceneContext;
    ZrPath m_kScenePath;
    void ApplyToModule();

    // The instance's own virtual node: local = parent x relative.
    ZrTransform m_kLocal;
    ZrTransform m_kParent;
    ZrTransform m_kRelative;
    std::unordered_map<ZrSceneGraphNode*, ZrRefPtr<ZrVirtualNodeTransformHandler>, std::hash<ZrSceneGraphNode*>,
                       std::equal_to<ZrSceneGraphNode*>,
                       ZrScriptStlAllocator<std::pair<ZrSceneGraphNode* const, ZrRefPtr<ZrVirtualNodeTransformHandler>>>>
        m_kHandlers;
};
