// ZrScene: link requests, the three build passes, unlinking, sub-scenes as modules and the classes' reflection.
#include "scene/ZrScene.h"

#include "app/ZrGameStream.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrLinkGroup.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneInstance.h"

#include <algorithm>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLinkProvider::Module, "ZrLinkProvider::Module", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrLinkProvider_Module, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScene::SceneModule, "ZrScene::SceneModule", ZrLinkProvider::Module, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrScene_SceneModule, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScene, "ZrScene", ZrRefObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrScene, 6, nullptr)

namespace
{
// How many instances or names ahead the build starts reading what it will look up.
constexpr u32 FETCH_AHEAD = 16;
} // namespace

//-----------------------------------------------------------------------------
// ZrLinkProvider
//-----------------------------------------------------------------------------

u32 ZrLinkProvider::HashName(const ZrStringBase8& name)
{
    return ZrLabel8::HashNameN(name.CStr(), name.Length());
}

u32 ZrLinkProvider::HashPointer(const void* pointer)
{
    return ZrSceneHashMap<const void*, u32>::Mix(reinterpret_cast<uintptr_t>(pointer));
}

ZrLinkProvider::NamedObjects* ZrLinkProvider::FindNamed(const ZrStringBase8& name, u32 hash) const
{
    return m_kNames.Find(hash, [&name](const ZrString8& key) {
        return key.Length() == name.Length() && std::memcmp(key.CStr(), name.CStr(), name.Length()) == 0;
    });
}

ZrLinkProvider::ZrLinkProvider(ZrTaskContext* context)
    : m_kTaskContext(context ? context : new ZrTaskContext())
{
}

ZrLinkProvider::~ZrLinkProvider() = default;

void ZrLinkProvider::NamedObjects::Add(ZrObject* object)
{
    if (!m_pFirst)
        m_pFirst = object;
    else
        m_kOthers.push_back(object);
}

bool ZrLinkProvider::NamedObjects::Remove(ZrObject* object)
{
    if (m_pFirst == object) {
        m_pFirst = m_kOthers.empty() ? nullptr : m_kOthers.front();
        if (!m_kOthers.empty())
            m_kOthers.erase(m_kOthers.begin());
        // Every registration of the object goes, as the list of all of them lost them all.
        Remove(object);
        return true;
    }
    const auto kept = std::remove(m_kOthers.begin(), m_kOthers.end(), object);
    const bool found = kept != m_kOthers.end();
    m_kOthers.erase(kept, m_kOthers.end());
    return found;
}

void ZrLinkProvider::RequestLink(ZrObject* requester, ZrCallbackList* handler, const Vector<ZrString8>& names,
                                 u32 flags)
{
    if (names.empty() || !requester || !handler)
        return;
    const u32 entry = static_cast<u32>(m_kRequestEntries.size());
    u32& index = m_kRequestIndex.FindOrInsert(
        HashPointer(requester), [requester](const ZrObject* key) { return key == requester; }, requester);
    if (index == 0) {
        m_kRequests.push_back({ZrRefPtr<ZrObject>(requester), entry, entry});
        index = static_cast<u32>(m_kRequests.size());
    } else {
        RequestList& list = m_kRequests[index - 1];
        m_kRequestEntries[list.m_uLast].m_uNext = entry;
        list.m_uLast = entry;
    }
    m_kRequestEntries.push_back({ZrRefPtr<ZrCallbackList>(handler), static_cast<u32>(m_kRequestNames.size()),
                                 static_cast<u32>(names.size()), flags, NO_REQUEST});
    m_kRequestNames.insert(m_kRequestNames.end(), names.begin(), names.end());
    for (const ZrString8& name : names)
        m_kRequestNameHashes.push_back(HashName(name));
}

//-----------------------------------------------------------------------------
// ZrScene::SceneModule
//-----------------------------------------------------------------------------

u32 ZrScene::SceneModule::GetElementCount() const
{
    return m_kScene ? static_cast<u32>(m_kScene->GetModuleElements().size()) : 0;
}

ZrObject* ZrScene::SceneModule::GetElement(u32 index) const
{
    return index < GetElementCount() ? m_kScene->GetModuleElements()[index].Get() : nullptr;
}

ZrDescriptor* ZrScene::SceneModule::FindDescriptor(ZrObject* object) const
{
    return m_kScene ? m_kScene->GetDescriptor(object) : nullptr;
}

//-----------------------------------------------------------------------------
// ZrScene
//-----------------------------------------------------------------------------

ZrScene::ZrScene(ZrTaskContext* context) : ZrLinkProvider(context), m_kStore(new LinkStore()) {}

ZrScene::~ZrScene()
{
    ZrScene::Clear();
}

bool ZrScene::LoadModule(ZrRefPtr<Module>& module, ZrTaskContext*, const ZrPath& path)
{
    if (!module)
        module = new SceneModule(new ZrScene(m_kTaskContext.Get()));
    if (!ZrRttiClass::IsKindOf(module->GetRtti(), SceneModule::GetStaticRtti())) {
        ReportError(ZrString8("Cannot load %1 into a module of class %2")
                        .Arg(ZrToUtf8(path.ToString16()))
                        .Arg(module->GetRtti()->GetTypeName()));
        return false;
    }
    // Each sub-scene has a stream of its own, so a scene that (indirectly) instances itself is stopped here.
    static thread_local u32 s_uDepth = 0;
    if (s_uDepth >= MAX_MODULE_DEPTH) {
        ReportError(ZrString8("Too many nested scenes (%1) at %2").Arg(MAX_MODULE_DEPTH).Arg(ZrToUtf8(path.ToString16())));
        return false;
    }
    ++s_uDepth;
    ZrGameStream stream(static_cast<SceneModule*>(module.Get())->GetScene());
    const bool loaded = stream.Load(path, false);
    --s_uDepth;
    if (!loaded) {
        ReportError(stream.GetLastErrorMessage());
        return false;
    }
    return true;
}

void ZrScene::AddModuleElement(ZrObject* object)
{
    m_kStore->m_kModuleElements.push_back(ZrRefPtr<ZrObject>(object));
}

void ZrScene::RemoveModuleElement(ZrObject* object)
{
    auto& elements = m_kStore->m_kModuleElements;
    auto found = std::find_if(elements.begin(), elements.end(),
                              [object](const ZrRefPtr<ZrObject>& element) { return element.Get() == object; });
    if (found != elements.end())
        elements.erase(found);
}

void ZrScene::AddInstance(ZrObject* instance, ZrDescriptor* descriptor)
{
    m_kStore->m_kInstances.push_back(ZrRefPtr<ZrObject>(instance));
    m_kInstanceDescriptors.push_back(ZrRefPtr<ZrDescriptor>(descriptor));
}

void ZrScene::Reserve(u32 count)
{
    m_kStore->m_kInstances.reserve(m_kStore->m_kInstances.size() + count);
    m_kStore->m_kModuleElements.reserve(m_kStore->m_kModuleElements.size() + count);
    m_kInstanceDescriptors.reserve(m_kInstanceDescriptors.size() + count);
    m_kRequestIndex.Reserve(m_kRequestIndex.Size() + count);
}

bool ZrScene::RemoveInstance(ZrObject* instance)
{
    auto& instances = m_kStore->m_kInstances;
    auto found = std::find_if(instances.begin(), instances.end(),
                              [instance](const ZrRefPtr<ZrObject>& entry) { return entry.Get() == instance; });
    if (found == instances.end())
        return false;
    IndexDescriptors();
    const ZrString8& name = instance->GetName();
    if (NamedObjects* named = FindNamed(name)) {
        named->Remove(instance);
        if (named->GetCount() == 0)
            m_kNames.Erase(HashName(name), [&name](const ZrString8& key) { return key == name; });
    }
    m_kDescriptors.Erase(HashPointer(instance), [instance](const ZrObject* key) { return key == instance; });
    m_kInstanceDescriptors.erase(m_kInstanceDescriptors.begin() + (found - instances.begin()));
    instances.erase(found);
    m_uIndexedDescriptors = static_cast<u32>(instances.size());
    return true;
}

void ZrScene::Clear()
{
    // Handlers are told in link order; the list is taken first so that a handler cannot see it change.
    Vector<Link> links;
    links.swap(m_kStore->m_kLinks);
    for (const Link& link : links)
        ZrLinkHandler::Apply(link.m_kHandler.Get(), link.m_kRequester.Get(), link.m_kTarget.Get(), LINK_KIND_UNLINK,
                             link.m_uFlags);
    links.clear();
    m_kStore->m_kModuleElements.clear();
    m_kStore->m_kInstances.clear();
    m_kInstanceDescriptors.clear();
    m_kInitializedAhead.clear();
    m_uBuilt = 0;
    m_kDescriptors.Clear();
    m_uIndexedDescriptors = 0;
    m_kNames.Clear();
    m_kRequests.clear();
    m_kRequestEntries.clear();
    m_kRequestNames.clear();
    m_kRequestNameHashes.clear();
    m_kRequestIndex.Clear();
}

bool ZrScene::Build()
{
    auto& instances = m_kStore->m_kInstances;
    m_kNames.Reserve(m_kNames.Size() + static_cast<u32>(instances.size()));
    for (u32 i = 0; i < instances.size(); ++i) {
        PrefetchInstance(i + FETCH_AHEAD);
        ZrRefPtr<ZrObject> instance = instances[i];
        m_uBuilt = i;
        const bool ahead = !m_kInitializedAhead.empty() &&
                           std::find(m_kInitializedAhead.begin(), m_kInitializedAhead.end(), instance.Get()) !=
                               m_kInitializedAhead.end();
        if (!ahead && !instance->StreamInit(m_kInstanceDescriptors[i].Get(), this)) {
            ReportError(ZrString8("An instance of %1 (%2) failed its initialization\n\t%3")
                            .Arg(instance->GetRtti()->GetTypeName())
                            .Arg(instance->GetName())
                            .Arg(m_strErrorText));
            m_kInitializedAhead.clear();
            m_uBuilt = 0;
            return false;
        }
        const ZrString8& name = instance->GetName();
        if (!name.IsEmpty())
            m_kNames.FindOrInsert(HashName(name), [&name](const ZrString8& key) { return key == name; }, name)
                .Add(instance.Get());
    }
    // A later build initialises every instance again, as it always did.
    m_kInitializedAhead.clear();
    m_uBuilt = 0;
    if (!ResolveLinks())
        return false;
    for (u32 i = 0; i < instances.size(); ++i) {
        ZrRefPtr<ZrObject> instance = instances[i];
        if (!instance->Initialize(m_kInstanceDescriptors[i].Get(), this)) {
            ReportError(ZrString8("An instance of %1 (%2) failed its finalization\n\t%3")
                            .Arg(instance->GetRtti()->GetTypeName())
                            .Arg(instance->GetName())
                            .Arg(m_strErrorText));
            return false;
        }
    }
    return true;
}

bool ZrScene::ResolveLinks()
{
    // Every name usually makes one link.
    m_kStore->m_kLinks.reserve(m_kStore->m_kLinks.size() + m_kRequestNames.size());
    // By index, not by reference: a link handler may file new requests, which grow the lists it walks.
    for (u32 r = 0; r < m_kRequests.size(); ++r) {
        ZrRefPtr<ZrObject> requester = m_kRequests[r].m_kRequester;
        for (u32 q = m_kRequests[r].m_uFirst; q != NO_REQUEST; q = m_kRequestEntries[q].m_uNext) {
            const ZrRefPtr<ZrCallbackList> handler = m_kRequestEntries[q].m_kHandler;
            const u32 flags = m_kRequestEntries[q].m_uFlags;
            const u32 first = m_kRequestEntries[q].m_uFirstName;
            const u32 count = m_kRequestEntries[q].m_uNameCount;
            for (u32 n = first; n < first + count; ++n) {
                PrefetchRequestName(n);
                const NamedObjects* found = FindNamed(m_kRequestNames[n], m_kRequestNameHashes[n]);
                const u32 matches = found ? found->GetCount() : 0;
                if (matches == 0) {
                    ReportError(ZrString8("Cannot find an object called \"%1\" when linking %2")
                                    .Arg(m_kRequestNames[n])
                                    .Arg(requester->GetDebugName()));
                    return false;
                }
                if (matches > 1) {
                    ReportError(ZrString8("Name collision: found %1 objects called \"%2\" when linking %3")
                                    .Arg(matches)
                                    .Arg(m_kRequestNames[n])
                                    .Arg(requester->GetDebugName()));
                    return false;
                }
                ZrObject* target = found->m_pFirst;
                if (!ZrLinkHandler::Apply(handler.Get(), requester.Get(), target, LINK_KIND_LINK, flags)) {
                    ReportError(ZrString8("Link resolution error: \"%1\" could not be linked to \"%2\"")
                                    .Arg(requester->GetDebugName())
                                    .Arg(target->GetDebugName()));
                    return false;
                }
                m_kStore->m_kLinks.push_back({handler, requester, ZrRefPtr<ZrObject>(target), flags});
            }
        }
    }
    m_kRequests.clear();
    m_kRequestEntries.clear();
    m_kRequestNames.clear();
    m_kRequestNameHashes.clear();
    m_kRequestIndex.Clear();
    return true;
}

void ZrScene::PrefetchInstance(u32 index) const
{
    const auto& instances = m_kStore->m_kInstances;
    if (index >= instances.size() || index >= m_kInstanceDescriptors.size())
        return;
    m_kRequestIndex.Prefetch(HashPointer(instances[index].Get()));
    // The name the instance usually takes from its descriptor (an instance without one fails its turn later).
    const ZrDescriptor* descriptor = m_kInstanceDescriptors[index].Get();
    if (descriptor && !descriptor->m_strName.IsEmpty())
        m_kNames.Prefetch(HashName(descriptor->m_strName));
}

void ZrScene::PrefetchRequestName(u32 index) const
{
    // Two steps: the slot of a name far ahead, then, once that slot has arrived, the key and the object it holds.
    const u32 far = index + 2 * FETCH_AHEAD;
    if (far < m_kRequestNameHashes.size())
        m_kNames.Prefetch(m_kRequestNameHashes[far]);
    const u32 near = index + FETCH_AHEAD;
    if (near >= m_kRequestNameHashes.size())
        return;
    const u32 hash = m_kRequestNameHashes[near];
    const auto* slot = m_kNames.GetHomeSlot(hash);
    if (slot && slot->m_bUsed && slot->m_uHash == hash) {
        __builtin_prefetch(slot->m_kKey.CStr());
        // The link handlers read the target's header and its weak reference.
        __builtin_prefetch(slot->m_kValue.m_pFirst);
        __builtin_prefetch(reinterpret_cast<const char*>(slot->m_kValue.m_pFirst) + 64);
    }
}

bool ZrScene::InitializeAhead(ZrObject* instance, ZrErrorContext* context)
{
    ZrDescriptor* descriptor = instance ? GetDescriptor(instance) : nullptr;
    if (!descriptor)
        return true;
    if (std::find(m_kInitializedAhead.begin(), m_kInitializedAhead.end(), instance) != m_kInitializedAhead.end())
        return true;
    const auto& instances = m_kStore->m_kInstances;
    const u32 built = static_cast<u32>(std::min<size_t>(m_uBuilt, instances.size()));
    for (u32 i = 0; i < built; ++i)
        if (instances[i].Get() == instance)
            return true;
    if (!instance->StreamInit(descriptor, context))
        return false;
    m_kInitializedAhead.push_back(instance);
    return true;
}

ZrDescriptor* ZrScene::GetDescriptor(ZrObject* instance) const
{
    IndexDescriptors();
    ZrDescriptor* const* found =
        m_kDescriptors.Find(HashPointer(instance), [instance](const ZrObject* key) { return key == instance; });
    return found ? *found : nullptr;
}

void ZrScene::IndexDescriptors() const
{
    const auto& instances = m_kStore->m_kInstances;
    const u32 count = static_cast<u32>(std::min(instances.size(), m_kInstanceDescriptors.size()));
    if (m_uIndexedDescriptors >= count)
        return;
    m_kDescriptors.Reserve(count);
    for (u32 i = m_uIndexedDescriptors; i < count; ++i) {
        const ZrObject* instance = instances[i].Get();
        m_kDescriptors.FindOrInsert(HashPointer(instance), [instance](const ZrObject* key) { return key == instance; },
                                    instance) = m_kInstanceDescriptors[i].Get();
    }
    m_uIndexedDescriptors = count;
}

ZrObject* ZrScene::FindObjectOfType(const ZrRttiGenericClass* type) const
{
    for (const ZrRefPtr<ZrObject>& instance : m_kStore->m_kInstances) {
        if (ZrRttiClass::IsKindOf(instance->GetRtti(), type))
            return instance.Get();
    }
    return nullptr;
}

u32 ZrScene::CountObjectsNamed(const ZrString8& name) const
{
    const NamedObjects* found = FindNamed(name);
    return found ? found->GetCount() : 0;
}

ZrObject* ZrScene::FindObjectByName(const ZrString8& name) const
{
    const NamedObjects* found = FindNamed(name);
    return found ? found->m_pFirst : nullptr;
}

void ZrScene::SceneModule::SetOwner(ZrObject* owner)
{
    ZrSceneInstance* previous = ZrSceneInstance::DynamicCast(GetOwner());
    ZrSceneInstance* next = ZrSceneInstance::DynamicCast(owner);
    const u32 count = GetElementCount();
    if (previous && previous != next) {
        for (u32 i = 0; i < count; ++i) {
            ZrSceneInstance::MultiplyLocalTransform(ZrTransform(), GetElement(i), true);
            previous->RemoveLocalTransform(GetElement(i));
        }
    }
    Module::SetOwner(owner);
    if (next && next != previous) {
        for (u32 i = 0; i < count; ++i) {
            next->AddLocalTransform(GetElement(i));
            ZrSceneInstance::MultiplyLocalTransform(next->GetLocalTransform(), GetElement(i), true);
        }
    }
}
