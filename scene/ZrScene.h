// ZrScene: the objects an object stream read, initialised from their descriptors and linked to each other by name in
// three passes; ZrLinkProvider is its base, which files link requests and hands out sub-scenes as modules.
#pragma once

#include "app/ZrErrorContext.h"
#include "app/ZrObject.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrScriptSymbolTable.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneHashMap.h"

#include <vector>

class ZrSceneInstance;

// The parameters a scene recorded from its own document, so that a save writes them back as they were written.
struct ZrSceneParamList
{
    struct Param
    {
        ZrString8 m_strName;
        ZrString16 m_strValue;
        ZrString16 m_strRaw; // the text before expansion; empty when it held no reference
        bool m_bIsValue;     // "value" rather than "default"
    };
    struct ExternalFile
    {
        ZrPath m_kPath;
        ZrString16 m_strRaw;
    };

    void Clear()
    {
        m_kParams.clear();
        m_kFiles.clear();
    }

    std::vector<Param, ZrScriptStlAllocator<Param>> m_kParams;
    std::vector<ExternalFile, ZrScriptStlAllocator<ExternalFile>> m_kFiles;
};

// Kinds of link-handler calls: an element joins (link) or leaves (unlink).
enum ELinkKind : u32
{
    LINK_KIND_LINK = 0,
    LINK_KIND_UNLINK = 1,
};

// Flags of a subscription: which special elements pass the handler on to their own link group.
enum ELinkFlags : u32
{
    LINK_FLAG_SCENE_INSTANCE = 0x1,
    LINK_FLAG_LINK_GROUP = 0x2,
    LINK_FLAG_ENTITY = 0x4,
};

class ZrLinkProvider : public ZrRefObject, public ZrErrorContext
{
public:
    template <class T>
    using Vector = std::vector<T, ZrScriptStlAllocator<T>>;

    // An established link: undone through its handler when the scene is cleared.
    struct Link
    {
        ZrRefPtr<ZrCallbackList> m_kHandler;
        ZrRefPtr<ZrObject> m_kRequester;
        ZrRefPtr<ZrObject> m_kTarget;
        u32 m_uFlags;
    };

    // The established links, the objects exposed as a module and the objects the stream created.
    class LinkStore : public ZrRefObject
    {
    public:
        Vector<Link> m_kLinks;
        Vector<ZrRefPtr<ZrObject>> m_kModuleElements;
        Vector<ZrRefPtr<ZrObject>> m_kInstances;
    };

    // A set of objects that a scene instance can make active: its owner is the instance that shows it.
    class Module : public ZrRefObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        virtual u32 GetElementCount() const = 0;
        virtual ZrObject* GetElement(u32 index) const = 0;
        virtual ZrDescriptor* FindDescriptor(ZrObject* object) const = 0;
        virtual void SetOwner(ZrObject* owner) { m_pOwner = owner; }
        ZrObject* GetOwner() const { return m_pOwner; }

    protected:
        ZrObject* m_pOwner = nullptr;
    };

    ZrLinkProvider(ZrTaskContext* context = nullptr);
    ~ZrLinkProvider() override;

    // Loads the data path as a new module when the reference is empty (which then holds it).
    virtual bool LoadModule(ZrRefPtr<Module>& module, ZrTaskContext* context, const ZrPath& path) = 0;
    virtual LinkStore* GetLinkStore() = 0;

    // Links every name to requester through handler once the scene resolves names; an empty list is dropped.
    void RequestLink(ZrObject* requester, ZrCallbackList* handler, const Vector<ZrString8>& names, u32 flags);
    u32 GetRequestCount() const { return static_cast<u32>(m_kRequests.size()); }

    ZrLinkProvider* GetLinkProvider() override { return this; }
    // Records without logging: the load that triggered the build reports the text once, with its context.
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
    void ClearError() { m_strErrorText.Clear(); }
    ZrTaskContext* GetTaskContext() const { return m_kTaskContext.Get(); }

protected:
    static constexpr u32 NO_REQUEST = ~0u;

    // One request of a requester: its names are a run of the provider's name list, and the next request of the
    // same requester follows m_uNext, so that filing requests allocates nothing per request.
    struct Request
    {
        ZrRefPtr<ZrCallbackList> m_kHandler;
        u32 m_uFirstName;
        u32 m_uNameCount;
        u32 m_uFlags;
        u32 m_uNext;
    };
    struct RequestList
    {
        ZrRefPtr<ZrObject> m_kRequester;
        u32 m_uFirst;
        u32 m_uLast;
    };

    // The objects registered under one name, in order: most names have one, which needs no list.
    struct NamedObjects
    {
        ZrObject* m_pFirst = nullptr;
        Vector<ZrObject*> m_kOthers;

        u32 GetCount() const { return m_pFirst ? 1 + static_cast<u32>(m_kOthers.size()) : 0; }
        void Add(ZrObject* object);
        // False when the object was not among them.
        bool Remove(ZrObject* object);
    };

    static u32 HashName(const ZrStringBase8& name);
    static u32 HashPointer(const void* pointer);
    NamedObjects* FindNamed(const ZrStringBase8& name) const { return FindNamed(name, HashName(name)); }
    NamedObjects* FindNamed(const ZrStringBase8& name, u32 hash) const;

    // Names map to every object registered under them; several objects may share one.
    ZrSceneHashMap<ZrString8, NamedObjects> m_kNames;
    // Request lists in the order their requesters first asked, so that links are made in a fixed order.
    Vector<RequestList> m_kRequests;
    Vector<Request> m_kRequestEntries;
    Vector<ZrString8> m_kRequestNames;
    // HashName of each requested name, taken while the name is at hand.
    Vector<u32> m_kRequestNameHashes;
    ZrSceneHashMap<const ZrObject*, u32> m_kRequestIndex;
    ZrRefPtr<ZrTaskContext> m_kTaskContext;
};

class ZrScene : public ZrLinkProvider
{
public:
    // A module over the elements of one scene, which it keeps alive.
    class SceneModule : public Module
    {
    public:
        SceneModule() = default;
        explicit SceneModule(ZrScene* scene) : m_kScene(scene) {}
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        u32 GetElementCount() const override;
        ZrObject* GetElement(u32 index) const override;
        ZrDescriptor* FindDescriptor(ZrObject* object) const override;
        // A scene instance that lets go takes its transform off every element; one that takes the module puts
        // its transform on them.
        void SetOwner(ZrObject* owner) override;
        ZrScene* GetScene() const { return m_kScene.Get(); }

    private:
        ZrRefPtr<ZrScene> m_kScene;
    };

    // Sub-scenes loaded inside sub-scenes stop at this depth.
    static constexpr u32 MAX_MODULE_DEPTH = 16;

    ZrScene(ZrTaskContext* context = nullptr);
    ~ZrScene() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool LoadModule(ZrRefPtr<Module>& module, ZrTaskContext* context, const ZrPath& path) override;
    LinkStore* GetLinkStore() override { return m_kStore.Get(); }

    // The top-level objects (the stream's and Save's list).
    virtual void AddModuleElement(ZrObject* object);
    virtual void RemoveModuleElement(ZrObject* object);
    // Appends: objects are initialised in creation order.
    virtual void AddInstance(ZrObject* instance, ZrDescriptor* descriptor);
    virtual bool RemoveInstance(ZrObject* instance);
    // Room for count more instances (and as many top-level objects) before anything grows.
    void Reserve(u32 count);
    // Undoes every established link in order, then empties the lists, the names and the descriptors.
    virtual void Clear();
    // Initialises every instance, resolves the link requests by name, finalises every instance.
    virtual bool Build();

    ZrDescriptor* GetDescriptor(ZrObject* instance) const;
    // Initialises an instance with its descriptor now, before the build reaches it, and the build then passes over
    // it: a material's texture bakes from objects the scene holds further on, and a bake already running reads
    // them. True and nothing done for an object without a descriptor here or one initialised already (ahead or
    // by the build): several materials may bake from one object.
    bool InitializeAhead(ZrObject* instance, ZrErrorContext* context);
    // The first instance, creation order, of the class or one derived from it.
    ZrObject* FindObjectOfType(const ZrRttiGenericClass* type) const;
    // The objects registered under the name (0 for an unnamed or unknown one), and the first of them.
    u32 CountObjectsNamed(const ZrString8& name) const;
    ZrObject* FindObjectByName(const ZrString8& name) const;

    const Vector<ZrRefPtr<ZrObject>>& GetModuleElements() const { return m_kStore->m_kModuleElements; }
    const Vector<ZrRefPtr<ZrObject>>& GetInstances() const { return m_kStore->m_kInstances; }
    const Vector<Link>& GetLinks() const { return m_kStore->m_kLinks; }
    ZrSceneParamList& GetParamList() { return m_kParamList; }
    ZrParameterTable& GetParameters() { return m_kParameters; }

private:
    bool ResolveLinks();
    // Starts reading what the build's first pass and the link resolution will look up for later instances and
    // names: with many objects the name and request tables outgrow the caches, and each look-up would wait.
    void PrefetchInstance(u32 index) const;
    void PrefetchRequestName(u32 index) const;
    // Brings the look-up of descriptors by object up to the instances added since it was last used.
    void IndexDescriptors() const;

    ZrRefPtr<LinkStore> m_kStore;
    // Beside the instances, so that the build passes need no look-up; it holds the references.
    Vector<ZrRefPtr<ZrDescriptor>> m_kInstanceDescriptors;
    std::vector<const ZrObject*> m_kInitializedAhead; // few: the build looks through them
    u32 m_uBuilt = 0; // instances the build has initialised
    // Filled only when a descriptor is looked up (a load that only builds never needs it); an object added twice
    // finds its latest descriptor. Like every other member, not for two threads at once.
    mutable ZrSceneHashMap<const ZrObject*, ZrDescriptor*> m_kDescriptors;
    mutable u32 m_uIndexedDescriptors = 0;
    ZrParameterTable m_kParameters;
    ZrSceneParamList m_kParamList;
};
