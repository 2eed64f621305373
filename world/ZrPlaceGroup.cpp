// ZrPlaceGroup: the registration of a place's group with the level's group registry.
#include "world/ZrPlaceGroup.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "game/flow/ZrLevelGroup.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlaceGroup, "ZrPlaceGroup", ZrObjectGroup, RTTI_MODULE_GAME, CLASS_INDEX_ZrPlaceGroup,
                             6, nullptr)

ZrLevelGroup* ZrPlaceGroup::FindLevelGroup() const
{
    const ZrEntity* entity = ZrRttiKindCast<ZrEntity>(GetOwner());
    const ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    return level ? ZrRttiKindCast<ZrLevelGroup>(level->GetComponentByRtti(ZrLevelGroup::GetStaticRtti())) : nullptr;
}

bool ZrPlaceGroup::Register()
{
    ZrLevelGroup* registry = FindLevelGroup();
    if (!registry)
        return false;
    auto* owner = static_cast<ZrObject*>(GetOwner());
    // Attached in a level and then activated there: the second call finds it registered and answers as the first.
    const auto& groups = registry->GetBindings()->GetBinding(owner)->m_kGroups;
    for (const ZrRefPtr<ZrObject>& group : groups)
        if (group.Get() == this)
            return true;
    return registry->AddGroup(owner, this);
}

bool ZrPlaceGroup::Unregister()
{
    ZrLevelGroup* registry = FindLevelGroup();
    if (!registry)
        return false;
    auto* owner = static_cast<ZrObject*>(GetOwner());
    const auto& groups = registry->GetBindings()->GetBinding(owner)->m_kGroups;
    const bool present = std::any_of(groups.begin(), groups.end(),
                                     [this](const ZrRefPtr<ZrObject>& group) { return group.Get() == this; });
    return present && registry->RemoveGroup(owner, this);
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
