// ZrGomapComponent: the two planners of an agent and their start.
#include "ai/ZrGomapComponent.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapStatusEffects.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"

#include <utility>
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 GOMAP_COMPONENT_FLAGS = 6;

void BuildGomapComponent(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGomapComponent, &ZrGomapComponent::GetMainGomap>(type, "GetMainGomap");
    ZrRttiRegisterMethod<ZrGomapComponent, &ZrGomapComponent::GetIdleGomap>(type, "GetIdleGomap");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomapComponent, "ZrGomapComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGomapComponent, GOMAP_COMPONENT_FLAGS, BuildGomapComponent)

// The idle gomap's first name is kept as registered.
ZrGomapComponent::ZrGomapComponent()
    : m_kMain(ZrGomapFactory::MakeGomap("EntityGomap")), m_kIdle(ZrGomapFactory::MakeGomap("EndityIdleGomap"))
{
    SetName(ZrString8("GomapComponent"));
    // No per-frame work until the planner runtime gives the gomaps their update.
    SetHasUpdateWork(false);
}

ZrGomapComponent::~ZrGomapComponent() = default;

ZrGomapComponent* ZrGomapComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? static_cast<ZrGomapComponent*>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

ZrGomap* ZrGomapComponent::FindMainGomap(const ZrComponentsTarget* entity)
{
    ZrGomapComponent* component = FindIn(entity);
    return component ? component->GetMainGomap() : nullptr;
}

bool ZrGomapComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    const ZrComponentsTarget* owner = GetOwner();
    const ZrString8 name = owner ? owner->GetName() : ZrString8();
    for (auto [gomap, suffix] : {std::pair{m_kMain.Get(), "_MainGomap"}, std::pair{m_kIdle.Get(), "_IdleGomap"}}) {
        if (!gomap)
            continue;
        gomap->SetName(name + suffix);
        gomap->Start(owner, 0.0f, ZrLabel8());
    }
    return true;
}

void ZrGomapComponent::Reset()
{
    for (ZrGomap* gomap : {m_kMain.Get(), m_kIdle.Get()}) {
        if (gomap)
            gomap->Restart();
    }
}

void ZrGomapComponent::Poke()
{
    for (ZrGomap* gomap : {m_kMain.Get(), m_kIdle.Get()}) {
        if (gomap)
            gomap->Poke();
    }
}
