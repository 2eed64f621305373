// ZrPlaceGroup: the registration of a place's group with the level's group registry.
#include "world/ZrPlaceGroup.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrObject.h"
#include "game/flow/ZrLevelGroup.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlaceGroup, "ZrPlaceGroup", ZrObjectGroup, RTTI_MODULE_GAME, CLASS_INDEX_ZrPlaceGroup,
                             6, nullptr)

namespace
{
ZrLevelGroup* FindOwnersLevelGroup(ZrObject* owner)
{
    const ZrEntity* entity = owner ? ZrRttiKindCast<ZrEntity>(owner) : nullptr;
    const ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    return level ? ZrRttiKindCast<ZrLevelGroup>(level->GetComponentByRtti(ZrLevelGroup::GetStaticRtti())) : nullptr;
}

bool HoldsGroup(ZrLevelGroup* registry, ZrObject* owner, const ZrObject* group)
{
    const auto& groups = registry->GetBindings()->GetBinding(owner)->m_kGroups;
    return std::any_of(groups.begin(), groups.end(),
                       [group](const ZrRefPtr<ZrObject>& held) { return held.Get() == group; });
}
} // namespace

ZrLevelGroup* ZrPlaceGroup::FindLevelGroup() const
{
    return FindOwnersLevelGroup(static_cast<ZrObject*>(GetOwner()));
}

bool ZrPlaceGroup::AddToLevelGroup(ZrObject* owner, ZrObject* group)
{
    ZrLevelGroup* registry = FindOwnersLevelGroup(owner);
    if (!registry || !group)
        return false;
    registry->AddGroup(owner, group);
    return true;
}

bool ZrPlaceGroup::RemoveFromLevelGroup(ZrObject* owner, ZrObject* group)
{
    ZrLevelGroup* registry = FindOwnersLevelGroup(owner);
    if (!registry || !group)
        return false;
    registry->RemoveGroup(owner, group);
    return true;
}

bool ZrPlaceGroup::Register()
{
    auto* owner = static_cast<ZrObject*>(GetOwner());
    ZrLevelGroup* registry = FindOwnersLevelGroup(owner);
    if (!registry)
        return false;
    // Attached in a level and then activated there: the second call finds it registered and answers as the first.
    if (HoldsGroup(registry, owner, this))
        return true;
    return registry->AddGroup(owner, this);
}

bool ZrPlaceGroup::Unregister()
{
    auto* owner = static_cast<ZrObject*>(GetOwner());
    ZrLevelGroup* registry = FindOwnersLevelGroup(owner);
    return registry && HoldsGroup(registry, owner, this) && registry->RemoveGroup(owner, this);
}

bool ZrPlaceGroup::OnActivate()
{
    return ZrObjectGroup::OnActivate() && Register();
}

bool ZrPlaceGroup::OnDeactivate(bool bulk)
{
    return ZrObjectGroup::OnDeactivate(bulk) && Unregister();
}

bool ZrPlaceGroup::OnTargetAttach()
{
    if (!ZrObjectGroup::OnTargetAttach())
        return false;
    Register();
    return true;
}

bool ZrPlaceGroup::OnTargetDetach(bool bulk)
{
    if (!ZrObjectGroup::OnTargetDetach(bulk))
        return false;
    Unregister();
    return true;
}
