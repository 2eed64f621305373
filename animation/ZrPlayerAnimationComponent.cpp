// ZrPlayerAnimationComponent: the component's reflection, its look-up in an entity and the player's frequency
// factors.
#include "animation/ZrPlayerAnimationComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerAnimationComponent, "ZrPlayerAnimationComponent", ZrPersonAnimationComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerAnimationComponent, 6, nullptr)

ZrPlayerAnimationComponent::ZrPlayerAnimationComponent() = default;

ZrPlayerAnimationComponent::~ZrPlayerAnimationComponent() = default;

ZrPlayerAnimationComponent* ZrPlayerAnimationComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerAnimationComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

ZrPlayerAnimationComponent::FactorsQuery ZrPlayerAnimationComponent::s_pfnFactorsQuery = nullptr;

f32 ZrPlayerAnimationComponent::GetFsmParameter(ZrLabel8 label) const
{
    if (label == ZrLabel8("Strength"))
        return m_kFactors.m_fStrength;
    if (label == ZrLabel8("NaturalFitness"))
        return m_kFactors.m_fNaturalFitness;
    if (label == ZrLabel8("AerialAbility"))
        return m_kFactors.m_fAerialAbility;
    if (label == ZrLabel8("Dribbling"))
        return m_kFactors.m_fDribbling;
    if (label == ZrLabel8("Handling"))
        return m_kFactors.m_fHandling;
    return ZrPersonAnimationComponent::GetFsmParameter(label);
}

bool ZrPlayerAnimationComponent::SetFactorsFromPlayer()
{
    FrequencyFactors player;
    if (!s_pfnFactorsQuery || !s_pfnFactorsQuery(GetOwner(), player))
        return false;
    const auto within = [](f32 value, const char* limitKey) {
        f32 limit = 0.3f;
        if (ZrSettings::Find(limitKey))
            ZrSettings::GetFloat(limitKey, 1, &limit);
        return std::clamp(value, -limit, limit);
    };
    m_kFactors.m_fHandling = within(player.m_fHandling, "ZR_ANIMATION_HANDLING_FREQUENCY_LIMIT");
    m_kFactors.m_fDribbling = within(player.m_fDribbling, "ZR_ANIMATION_DRIBBLING_FREQUENCY_LIMIT");
    m_kFactors.m_fNaturalFitness = within(player.m_fNaturalFitness, "ZR_ANIMATION_INTEGRITY_FREQUENCY_LIMIT");
    m_kFactors.m_fAerialAbility = within(player.m_fAerialAbility, "ZR_ANIMATION_AERIALABILITY_FREQUENCY_LIMIT");
    m_kFactors.m_fStrength = within(player.m_fStrength, "ZR_ANIMATION_STRENGTH_FREQUENCY_LIMIT");
    SetAnimationSpeedFrequency(within(player.m_fSpeed, "ZR_ANIMATION_SPEED_FREQUENCY_LIMIT"));
    return true;
}

void ZrPlayerAnimationComponent::SetStrengthFactor(f32 factor)
{
    f32 limit = 0.3f;
    if (ZrSettings::Find("ZR_ANIMATION_STRENGTH_FREQUENCY_LIMIT"))
        ZrSettings::GetFloat("ZR_ANIMATION_STRENGTH_FREQUENCY_LIMIT", 1, &limit);
    m_kFactors.m_fStrength = std::clamp(factor, -limit, limit);
}

void ZrPlayerAnimationComponent::ClearFactors()
{
    m_kFactors = FrequencyFactors();
    SetAnimationSpeedFrequency(0.0f);
}
