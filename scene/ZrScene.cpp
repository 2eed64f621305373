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

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLinkProvider::Module, "ZrLinkProvider::Module", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrLinkProvider_Module, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScene::SceneModule, "ZrScene::SceneModule", ZrLinkProvider::Module, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrScene_SceneModule, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScene, "ZrScene", ZrRefObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrScene, 6, nullptr)

//-----------------------------------------------------------------------------
// ZrLinkProvider
//-----------------------------------------------------------------------------

size_t ZrLinkProvider::NameHash::operator()(const ZrString8& name) const
{
    return ZrLabel8::HashNameN(name.CStr(), name.Length());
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
    auto found = m_kRequestIndex.find(requester);
    u32 index = 0;
    if (found == m_kRequestIndex.end()) {
        index = static_cast<u32>(m_kRequests.size());
        m_kRequests.push_back({ZrRefPtr<ZrObject>(requester), {}});
        m_kRequestIndex.emplace(requester, index);
    } else {
        index = found->second;
    }
    m_kRequests[index].m_kRequests.push_back({ZrRefPtr<ZrCallbackList>(handler), names, flags});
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
    m_kInstanceDescriptors.push_back(descriptor);
    m_kDescriptors[instance] = ZrRefPtr<ZrDescriptor>(descriptor);
}

bool ZrScene::RemoveInstance(ZrObject* instance)
{
    auto& instances = m_kStore->m_kInstances;
    auto found = std::find_if(instances.begin(), instances.end(),
                              [instance](const ZrRefPtr<ZrObject>& entry) { return entry.Get() == instance; });
    if (found == instances.end())
        return false;
    auto named = m_kNames.find(instance->GetName());
    if (named != m_kNames.end()) {
        named->second.Remove(instance);
        if (named->second.GetCount() == 0)
            m_kNames.erase(named);
    }
    m_kDescriptors.erase(instance);
    m_kInstanceDescriptors.erase(m_kInstanceDescriptors.begin() + (found - instances.begin()));
    instances.erase(found);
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
    m_kDescriptors.clear();
    m_kNames.clear();
    m_kRequests.clear();
    m_kRequestIndex.clear();
}

bool ZrScene::Build()
{
    auto& instances = m_kStore->m_kInstances;
    m_kNames.reserve(m_kNames.size() + instances.size());
    for (u32 i = 0; i < instances.size(); ++i) {
        ZrRefPtr<ZrObject> instance = instances[i];
        if (!instance->StreamInit(m_kInstanceDescriptors[i], this)) {
            ReportError(ZrString8("An instance of %1 (%2) failed its initialization\n\t%3")
                            .Arg(instance->GetRtti()->GetTypeName())
                            .Arg(instance->GetName())
                            .Arg(m_strErrorText));
            return false;
        }
        if (!instance->GetName().IsEmpty())
            m_kNames[instance->GetName()].Add(instance.Get());
    }
    if (!ResolveLinks())
        return false;
    for (u32 i = 0; i < instances.size(); ++i) {
        ZrRefPtr<ZrObject> instance = instances[i];
        if (!instance->Initialize(m_kInstanceDescriptors[i], this)) {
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
    // By index, not by reference: a link handler may file new requests, which grow the lists it walks.
    for (u32 r = 0; r < m_kRequests.size(); ++r) {
        ZrRefPtr<ZrObject> requester = m_kRequests[r].m_kRequester;
        for (u32 q = 0; q < m_kRequests[r].m_kRequests.size(); ++q) {
            const ZrRefPtr<ZrCallbackList> handler = m_kRequests[r].m_kRequests[q].m_kHandler;
            const u32 flags = m_kRequests[r].m_kRequests[q].m_uFlags;
            for (u32 n = 0; n < m_kRequests[r].m_kRequests[q].m_kNames.size(); ++n) {
                const ZrString8& name = m_kRequests[r].m_kRequests[q].m_kNames[n];
                auto found = m_kNames.find(name);
                const u32 count = found == m_kNames.end() ? 0 : found->second.GetCount();
                if (count == 0) {
                    ReportError(ZrString8("Cannot find an object called \"%1\" when linking %2")
                                    .Arg(name)
                                    .Arg(requester->GetDebugName()));
                    return false;
                }
                if (count > 1) {
                    ReportError(ZrString8("Name collision: found %1 objects called \"%2\" when linking %3")
                                    .Arg(count)
                                    .Arg(name)
                                    .Arg(requester->GetDebugName()));
                    return false;
                }
                ZrObject* target = found->second.m_pFirst;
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
    m_kRequestIndex.clear();
    return true;
}

ZrDescriptor* ZrScene::GetDescriptor(ZrObject* instance) const
{
    auto found = m_kDescriptors.find(instance);
    return found == m_kDescriptors.end() ? nullptr : found->second.Get();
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
    auto found = m_kNames.find(name);
    return found == m_kNames.end() ? 0 : found->second.GetCount();
}

ZrObject* ZrScene::FindObjectByName(const ZrString8& name) const
{
    auto found = m_kNames.find(name);
    return found == m_kNames.end() ? nullptr : found->second.m_pFirst;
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
