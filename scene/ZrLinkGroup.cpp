// ZrLinkGroup: members under the global recursive lock, handlers told outside it, link requests for the descriptor's
// names, the handler dispatch by element class, and the classes' reflection.
#include "scene/ZrLinkGroup.h"

#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneNames.h"

#include <new>

namespace
{
ZrRecursiveLock* s_pLock = nullptr;

// Handlers always run outside the lock, so a handler may add or remove members of any group.
class MemberLock
{
public:
    MemberLock()
    {
        if (s_pLock)
            s_pLock->Enter();
    }
    ~MemberLock()
    {
        if (s_pLock)
            s_pLock->Leave();
    }
    MemberLock(const MemberLock&) = delete;
    MemberLock& operator=(const MemberLock&) = delete;
};

bool IsObject(ZrRttiVirtualObject* element)
{
    return ZrRttiClass::IsKindOf(element->GetRtti(), ZrObject::GetStaticRtti());
}

// The element callback a group files with its link requests: a resolved name joins (key 0) or leaves (key 1).
class MemberHandler : public ZrAbstractHandler
{
public:
    explicit MemberHandler(bool add) : m_bAdd(add) {}
    bool Handle(uintptr_t requester, uintptr_t element) override
    {
        ZrObject* group = reinterpret_cast<ZrObject*>(requester);
        ZrRttiVirtualObject* member = reinterpret_cast<ZrRttiVirtualObject*>(element);
        if (!group || !member || !ZrRttiClass::IsKindOf(group->GetRtti(), ZrLinkGroup::GetStaticRtti()))
            return false;
        ZrLinkGroup* target = static_cast<ZrLinkGroup*>(static_cast<ZrComponent*>(group));
        return m_bAdd ? target->AddElement(member) : target->RemoveElement(member);
    }

private:
    bool m_bAdd;
};

// The member handlers hold no state of their own, so every group files one shared list (made with the lock); a
// group made before that start, or after its stop, files a list of its own.
ZrCallbackList* s_pMemberHandlers = nullptr;

ZrCallbackList* MakeMemberHandlers()
{
    ZrCallbackList* handlers = new ZrCallbackList();
    handlers->PushBack(new MemberHandler(true), LINK_KIND_LINK);
    handlers->PushBack(new MemberHandler(false), LINK_KIND_UNLINK);
    return handlers;
}

void BuildLinkGroupDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrLinkGroup::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetNumElement>(type, "Prop_GetNumElement");
    ZrRttiRegisterMethod<D, &D::Prop_SetNumElement>(type, "Prop_SetNumElement");
    ZrRttiRegisterMethod<D, &D::Prop_GetElement>(type, "Prop_GetElement");
    ZrRttiRegisterMethod<D, &D::Prop_SetElement>(type, "Prop_SetElement");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLinkGroup, "ZrLinkGroup", ZrComponent, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrLinkGroup, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLinkGroup::Descriptor, "ZrLinkGroup::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrLinkGroup_Descriptor, 6, BuildLinkGroupDescriptor)

//-----------------------------------------------------------------------------
// ZrLinkHandler
//-----------------------------------------------------------------------------

bool ZrLinkHandler::Apply(ZrCallbackList* handler, ZrObject* requester, ZrRttiVirtualObject* element, u32 kind,
                          u32 flags)
{
    if (!handler || !element)
        return false;
    ZrRttiVirtualClass* type = element->GetRtti();
    bool applied = false;
    if ((flags & LINK_FLAG_SCENE_INSTANCE) && ZrRttiClass::IsKindOf(type, ZrSceneInstance::GetStaticRtti())) {
        ZrSceneInstance* instance = static_cast<ZrSceneInstance*>(static_cast<ZrObject*>(element));
        applied = ApplyToGroup(kind, handler, requester, flags & ~LINK_FLAG_LINK_GROUP, instance->GetLinkGroup());
    } else if ((flags & LINK_FLAG_LINK_GROUP) && ZrRttiClass::IsKindOf(type, ZrLinkGroup::GetStaticRtti())) {
        ZrLinkGroup* group = static_cast<ZrLinkGroup*>(static_cast<ZrComponent*>(static_cast<ZrObject*>(element)));
        applied = ApplyToGroup(kind, handler, requester, flags, group);
    } else {
        applied = handler->Dispatch(reinterpret_cast<uintptr_t>(requester), reinterpret_cast<uintptr_t>(element),
                                    static_cast<i32>(kind));
    }
    if ((flags & LINK_FLAG_ENTITY) && ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti())) {
        ZrEntity* entity = static_cast<ZrEntity*>(static_cast<ZrObject*>(element));
        applied = ApplyToGroup(kind, handler, requester, flags, entity->GetLinkGroup()) && applied;
    }
    return applied;
}

bool ZrLinkHandler::ApplyToGroup(u32 kind, ZrCallbackList* handler, ZrObject* requester, u32 flags,
                                 ZrLinkGroup* group)
{
    if (!group)
        return false;
    if (kind == LINK_KIND_LINK)
        return group->GetImpl()->AddLinkHandler(handler, requester, flags);
    if (kind == LINK_KIND_UNLINK)
        return group->GetImpl()->RemoveLinkHandler(handler);
    return false;
}

//-----------------------------------------------------------------------------
// ZrLinkGroup::Impl
//-----------------------------------------------------------------------------

ZrLinkGroup::Impl::~Impl()
{
    for (const Subscription& subscription : m_kHandlers)
        ZrRefObject::Release(subscription.m_pHandler);
    for (ZrObjectWeakRef* handle : m_kObjectMembers)
        ZrObjectWeakRef::Release(handle);
}

bool ZrLinkGroup::Impl::AddElement(ZrRttiVirtualObject* element)
{
    const bool isObject = IsObject(element);
    {
        MemberLock lock;
        if (isObject) {
            ZrObjectWeakRef* handle = static_cast<ZrObject*>(element)->GetWeakReference();
            ZrObjectWeakRef::AddRef(handle);
            m_kObjectMembers.push_back(handle);
        } else {
            m_kPlainMembers.push_back(element);
        }
    }
    return TellHandlers(element, LINK_KIND_LINK);
}

bool ZrLinkGroup::Impl::RemoveElement(ZrRttiVirtualObject* element)
{
    const bool isObject = IsObject(element);
    bool found = false;
    {
        MemberLock lock;
        if (isObject) {
            ZrObjectWeakRef* handle = static_cast<ZrObject*>(element)->GetWeakReference();
            for (auto at = m_kObjectMembers.begin(); at != m_kObjectMembers.end(); ++at) {
                if (*at == handle) {
                    ZrObjectWeakRef::Release(*at);
                    m_kObjectMembers.erase(at);
                    found = true;
                    break;
                }
            }
        } else {
            for (auto at = m_kPlainMembers.begin(); at != m_kPlainMembers.end(); ++at) {
                if (*at == element) {
                    m_kPlainMembers.erase(at);
                    found = true;
                    break;
                }
            }
        }
    }
    if (!found) {
        ZrString8 name;
        if (isObject)
            name = static_cast<ZrObject*>(element)->GetName();
        else
            name = ZrString8("0x%1%2").Arg(static_cast<u32>(reinterpret_cast<uintptr_t>(element) >> 32), 8, 16, '0')
                       .Arg(static_cast<u32>(reinterpret_cast<uintptr_t>(element)), 8, 16, '0');
        ZR_LOG_ERROR("ZrLinkGroup::Impl::RemoveElement - \"%s\" is not in group \"%s\"\n", name.CStr(),
                     m_pOwner->GetName().CStr());
    }
    // Handlers hear of the departure even when the element was not a member.
    return TellHandlers(element, LINK_KIND_UNLINK);
}

bool ZrLinkGroup::Impl::TellHandlers(ZrRttiVirtualObject* element, u32 kind)
{
    if (m_kHandlers.empty())
        return true;
    // A copy: a handler may subscribe or unsubscribe others while it is told.
    const Vector<Subscription> handlers = m_kHandlers;
    bool answer = true;
    for (const Subscription& subscription : handlers)
        answer = ZrLinkHandler::Apply(subscription.m_pHandler, subscription.m_pRequester, element, kind,
                                      subscription.m_uFlags) &&
                 answer;
    return answer;
}

ZrLinkGroup::Vector<ZrRttiVirtualObject*> ZrLinkGroup::Impl::GetMembers() const
{
    Vector<ZrRttiVirtualObject*> members;
    MemberLock lock;
    for (ZrObjectWeakRef* handle : m_kObjectMembers) {
        if (ZrObject* object = handle->Get())
            members.push_back(object);
    }
    for (ZrRttiVirtualObject* element : m_kPlainMembers)
        members.push_back(element);
    return members;
}

bool ZrLinkGroup::Impl::Replay(const Subscription& subscription, u32 kind)
{
    Vector<ZrObjectWeakRef*> objects;
    Vector<ZrRttiVirtualObject*> plain;
    {
        MemberLock lock;
        for (ZrObjectWeakRef* handle : m_kObjectMembers) {
            ZrObjectWeakRef::AddRef(handle);
            objects.push_back(handle);
        }
        plain.assign(m_kPlainMembers.begin(), m_kPlainMembers.end());
    }
    bool answer = true;
    for (ZrObjectWeakRef* handle : objects) {
        if (ZrObject* object = handle->Get())
            answer = ZrLinkHandler::Apply(subscription.m_pHandler, subscription.m_pRequester, object, kind,
                                          subscription.m_uFlags) &&
                     answer;
        ZrObjectWeakRef::Release(handle);
    }
    for (ZrRttiVirtualObject* element : plain)
        answer = ZrLinkHandler::Apply(subscription.m_pHandler, subscription.m_pRequester, element, kind,
                                      subscription.m_uFlags) &&
                 answer;
    return answer;
}

bool ZrLinkGroup::Impl::AddLinkHandler(ZrCallbackList* handler, ZrObject* requester, u32 flags)
{
    ZrRefObject::AddRef(handler);
    m_kHandlers.push_back({handler, requester, flags});
    return Replay(m_kHandlers.back(), LINK_KIND_LINK);
}

bool ZrLinkGroup::Impl::RemoveLinkHandler(ZrCallbackList* handler)
{
    auto find = [this, handler]() {
        for (u32 i = 0; i < m_kHandlers.size(); ++i) {
            if (m_kHandlers[i].m_pHandler == handler)
                return i;
        }
        return static_cast<u32>(m_kHandlers.size());
    };
    u32 at = find();
    if (at == m_kHandlers.size())
        return false;
    const Subscription subscription = m_kHandlers[at];
    const bool answer = Replay(subscription, LINK_KIND_UNLINK);
    at = find();
    if (at == m_kHandlers.size()) {
        ZR_LOG_ERROR("ZrLinkGroup::Impl::RemoveLinkHandler - link handler is not in group \"%s\"\n",
                     m_pOwner->GetName().CStr());
        return answer;
    }
    m_kHandlers.erase(m_kHandlers.begin() + at);
    ZrRefObject::Release(handler);
    return answer;
}

//-----------------------------------------------------------------------------
// ZrLinkGroup
//-----------------------------------------------------------------------------

void ZrLinkGroup::Startup()
{
    if (s_pLock)
        return;
    void* block = ZrAllocator::AllocNoFail(sizeof(ZrRecursiveLock), alignof(ZrRecursiveLock));
    s_pLock = new (block) ZrRecursiveLock();
    s_pMemberHandlers = MakeMemberHandlers();
    ZrRefObject::AddRef(s_pMemberHandlers);
}

void ZrLinkGroup::Shutdown()
{
    if (!s_pLock)
        return;
    // Links made meanwhile hold the list counted.
    ZrRefObject::Release(s_pMemberHandlers);
    s_pMemberHandlers = nullptr;
    s_pLock->~ZrRecursiveLock();
    ZrAllocator::Free(s_pLock);
    s_pLock = nullptr;
}

ZrLinkGroup::ZrLinkGroup() : m_kImpl(this) {}

ZrLinkGroup::~ZrLinkGroup() = default;

bool ZrLinkGroup::AddElement(ZrRttiVirtualObject* element)
{
    return element ? m_kImpl.AddElement(element) : false;
}

bool ZrLinkGroup::RemoveElement(ZrRttiVirtualObject* element)
{
    return element ? m_kImpl.RemoveElement(element) : false;
}

bool ZrLinkGroup::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrComponent::StreamInit(descriptor, context))
        return false;
    if (!ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (!provider || own->m_kElementNames.empty())
        return true;
    ZrRefPtr<ZrCallbackList> handler(s_pMemberHandlers ? s_pMemberHandlers : MakeMemberHandlers());
    provider->RequestLink(this, handler.Get(), own->m_kElementNames, 0);
    return true;
}

void ZrLinkGroup::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

//-----------------------------------------------------------------------------
// ZrLinkGroup::Descriptor
//-----------------------------------------------------------------------------

bool ZrLinkGroup::Descriptor::StreamLoad(ZrGameStream& stream)
{
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    bool paramsRead = false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (ZrSameText(child->GetName(), ZrSceneNames::NAME_ELEMENT)) {
            ZrString8 name;
            if (!stream.ReadStringAttribute(child, ZrSceneNames::NAME_NAME, name))
                return false;
            m_kElementNames.push_back(static_cast<ZrString8&&>(name));
        } else if (!paramsRead && ZrSameText(child->GetName(), ZrSceneNames::NAME_PARAMS)) {
            // Only the first "params" child is the base's, as the base reads it.
            paramsRead = true;
            if (!StreamLoadParams(stream, child)) {
                ZR_LOG_ERROR("ZrLinkGroup::Descriptor: the parent's load failed\n");
                return false;
            }
        } else if (!StreamLoadChild(stream, child)) {
            return false;
        }
    }
    return true;
}

bool ZrLinkGroup::Descriptor::StreamLoadChild(ZrGameStream&, ZrXmlNode*)
{
    return true;
}

bool ZrLinkGroup::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const ZrString8& name : m_kElementNames) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ZrSceneNames::NAME_ELEMENT);
        ZrGameStream::WriteStringAttribute(child.Get(), ZrSceneNames::NAME_NAME, name);
    }
    return true;
}

void ZrLinkGroup::Descriptor::Prop_SetNumElement(u32 count)
{
    if (count > MAX_ELEMENT_INDEX) {
        ZR_LOG_ERROR("ZrLinkGroup::Descriptor::Prop_SetNumElement - count %u is out of range\n", count);
        return;
    }
    m_kElementNames.resize(count);
}

ZrString8 ZrLinkGroup::Descriptor::Prop_GetElement(u32 index) const
{
    return index < m_kElementNames.size() ? m_kElementNames[index] : ZrString8();
}

void ZrLinkGroup::Descriptor::Prop_SetElement(const ZrString8& name, u32 index)
{
    if (name.IsEmpty()) {
        if (index < m_kElementNames.size())
            m_kElementNames.erase(m_kElementNames.begin() + index);
        return;
    }
    // A script index is outside input: a huge one would grow the list without end.
    if (index >= MAX_ELEMENT_INDEX) {
        ZR_LOG_ERROR("ZrLinkGroup::Descriptor::Prop_SetElement - index %u is out of range\n", index);
        return;
    }
    if (index >= m_kElementNames.size())
        m_kElementNames.resize(index + 1);
    m_kElementNames[index] = name;
}
