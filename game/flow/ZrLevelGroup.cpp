// ZrLevelGroup: the bindings per owner, their error lines and the sets told of groups.
#include "game/flow/ZrLevelGroup.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevelGroup, "ZrLevelGroup", ZrLinkGroup, RTTI_MODULE_GAME, CLASS_INDEX_ZrLevelGroup, 6,
                             nullptr)

namespace
{
template <class T, class U>
auto FindIn(std::vector<T>& list, U* item)
{
    return std::find_if(list.begin(), list.end(), [item](const T& entry) { return &*entry == item; });
}
} // namespace

//-----------------------------------------------------------------------------
// Binding
//-----------------------------------------------------------------------------

bool ZrLevelGroup::Impl::Binding::AddGroup(ZrObject* group, ZrLinkGroup* owner)
{
    if (!group)
        return false;
    if (FindIn(m_kGroups, group) != m_kGroups.end()) {
        ZR_LOG_ERROR("ZrLevelGroup::Impl::Binding::AddGroup error: group \"%s\" is already in the set\n",
                     group->GetName().CStr());
        return false;
    }
    const bool first = m_kGroups.empty();
    m_kGroups.emplace_back(group);
    ZrLinkGroup* link = ZrRttiClass::IsKindOf(group->GetRtti(), ZrLinkGroup::GetStaticRtti())
                            ? static_cast<ZrLinkGroup*>(static_cast<ZrComponent*>(group))
                            : nullptr;
    for (ZrRttiVirtualObject* element : m_kElements) {
        if (first && owner)
            owner->RemoveElement(element);
        if (link)
            link->AddElement(element);
    }
    return true;
}

bool ZrLevelGroup::Impl::Binding::RemoveGroup(ZrObject* group, ZrLinkGroup* owner)
{
    const auto found = group ? FindIn(m_kGroups, group) : m_kGroups.end();
    if (found == m_kGroups.end()) {
        ZR_LOG_ERROR("ZrLevelGroup::Impl::Binding::RemoveGroup error: group \"%s\" is not in the set\n",
                     group ? group->GetName().CStr() : "");
        return false;
    }
    ZrRefPtr<ZrObject> kept = *found;
    m_kGroups.erase(found);
    ZrLinkGroup* link = ZrRttiClass::IsKindOf(group->GetRtti(), ZrLinkGroup::GetStaticRtti())
                            ? static_cast<ZrLinkGroup*>(static_cast<ZrComponent*>(group))
                            : nullptr;
    for (ZrRttiVirtualObject* element : m_kElements) {
        if (link)
            link->RemoveElement(element);
        if (m_kGroups.empty() && owner)
            owner->AddElement(element);
    }
    return true;
}

bool ZrLevelGroup::Impl::Binding::AddSet(Set* set)
{
    if (std::find(m_kSets.begin(), m_kSets.end(), set) != m_kSets.end()) {
        ZR_LOG_ERROR("ZrLevelGroup::Impl::Binding::AddSet error: set 0x%08x is already in the list\n",
                     u32(reinterpret_cast<uintptr_t>(set)));
        return false;
    }
    m_kSets.push_back(set);
    return true;
}

bool ZrLevelGroup::Impl::Binding::RemoveSet(Set* set)
{
    const auto found = std::find(m_kSets.begin(), m_kSets.end(), set);
    if (found == m_kSets.end()) {
        ZR_LOG_ERROR("ZrLevelGroup::Impl::Binding::RemoveSet error: set 0x%08x is not in the list\n",
                     u32(reinterpret_cast<uintptr_t>(set)));
        return false;
    }
    m_kSets.erase(found);
    return true;
}

//-----------------------------------------------------------------------------
// Impl
//-----------------------------------------------------------------------------

// The level group itself holds the objects of a binding without groups; it is no counted member of its own
// bindings, which it outlives.
ZrLevelGroup::Impl::Impl(ZrLevelGroup* owner) : m_pOwner(owner) {}

ZrLevelGroup::Impl::~Impl()
{
    for (auto& [key, binding] : m_kBindings) {
        for (Set* set : binding->m_kSets)
            set->OnDetach();
    }
}

ZrLevelGroup::Impl::Binding* ZrLevelGroup::Impl::GetBinding(ZrObject* key)
{
    for (auto& [known, binding] : m_kBindings) {
        if (known == key)
            return binding.Get();
    }
    m_kBindings.emplace_back(key, ZrRefPtr<Binding>(new Binding()));
    return m_kBindings.back().second.Get();
}

bool ZrLevelGroup::Impl::AddGroup(ZrObject* key, ZrObject* group)
{
    Binding* binding = GetBinding(key);
    if (!binding->AddGroup(group, m_pOwner))
        return false;
    for (Set* set : std::vector<Set*>(binding->m_kSets))
        set->OnGroupAdded(key, group);
    return true;
}

bool ZrLevelGroup::Impl::RemoveGroup(ZrObject* key, ZrObject* group)
{
    Binding* binding = GetBinding(key);
    ZrRefPtr<ZrObject> kept(group);
    if (!binding->RemoveGroup(group, m_pOwner))
        return false;
    for (Set* set : std::vector<Set*>(binding->m_kSets))
        set->OnGroupRemoved(key, group);
    return true;
}

bool ZrLevelGroup::Impl::AddSet(ZrObject* key, Set* set, ZrObject* subject)
{
    Binding* binding = GetBinding(key);
    if (!set || !binding->AddSet(set))
        return false;
    for (const ZrRefPtr<ZrObject>& group : std::vector<ZrRefPtr<ZrObject>>(binding->m_kGroups))
        set->OnGroupAdded(subject, group.Get());
    return true;
}

bool ZrLevelGroup::Impl::RemoveSet(ZrObject* key, Set* set, ZrObject* subject, bool unbind)
{
    Binding* binding = GetBinding(key);
    if (!set || (unbind && !binding->RemoveSet(set)))
        return false;
    for (const ZrRefPtr<ZrObject>& group : std::vector<ZrRefPtr<ZrObject>>(binding->m_kGroups))
        set->OnGroupRemoved(subject, group.Get());
    return true;
}

//-----------------------------------------------------------------------------
// ZrLevelGroup
//-----------------------------------------------------------------------------

ZrLevelGroup::ZrLevelGroup() : m_pImplementation(new Impl(this)) {}

ZrLevelGroup::~ZrLevelGroup()
{
    delete m_pImplementation;
}
