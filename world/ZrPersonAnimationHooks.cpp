// ZrPersonAnimationHooks: the owner's description from the agent and person entities, and the sound tags through
// the owner's sound component's designer-event players (else his AI's sound definitions).
#include "world/ZrPersonAnimationHooks.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrComponentsTarget.h"
#include "core/ZrString.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "media/audio/ZrSoundComponent.h"
#include "rtti/ZrRttiClass.h"
#include "world/ZrPersonEntity.h"

#include <cstring>

void ZrInstallPersonAnimationHooks()
{
    ZrPersonAnimationComponent::SetOwnerQuery(&ZrDescribePersonAnimationOwner);
    ZrPersonAnimationComponent::SetGenderQuery(&ZrDescribePersonAnimationGender);
    ZrPersonAnimationComponent::SetSoundHandler(&ZrHandlePersonAnimationSound);
    ZrPersonAnimationComponent::SetEndHandler(&ZrHandlePersonAnimationEnd);
    ZrPersonAnimationComponent::SetTagActionHandler(&ZrHandlePersonAnimationAction);
}

bool ZrHandlePersonAnimationEnd(ZrComponentsTarget* owner, ZrPersonAnimationComponent& animation, bool naturalEnd)
{
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(owner);
    return ai && ai->OnXmlAnimationEnd(animation, naturalEnd);
}

void ZrHandlePersonAnimationAction(ZrComponentsTarget* owner, ZrPersonAnimationComponent&,
                                   const ZrIds::TagEntry& action)
{
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(owner))
        ai->OnAnimationEvent(action);
}

bool ZrDescribePersonAnimationOwner(const ZrComponentsTarget* owner, ZrPersonAnimationOwner& out)
{
    auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(const_cast<ZrComponentsTarget*>(owner));
    if (!agent)
        return false;
    out.m_bAgent = true;
    out.m_kVisualMode = agent->GetCurrentVisualMode();
    out.m_kEntityLabel = agent->GetLabel();
    out.m_kGroups = agent->GetGroupLabels();
    if (const auto* person = ZrRttiKindCast<ZrPersonEntity>(agent)) {
        out.m_bPerson = true;
        out.m_kGender = person->GetGenderType();
        out.m_kWalkStyle = person->GetWalkStyle();
        out.m_bHighHeel = person->HasHighHeel();
    }
    // Asked at the animation's activation: the AI may have been attached before the animation.
    if (const ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(agent))
        out.m_bRootMotion = ai->WalksByRootMotion();
    return true;
}

bool ZrDescribePersonAnimationGender(const ZrComponentsTarget* owner, ZrLabel8& gender)
{
    // As the description: an agent that is a person.
    auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(const_cast<ZrComponentsTarget*>(owner));
    const auto* person = agent ? ZrRttiKindCast<ZrPersonEntity>(agent) : nullptr;
    if (!person)
        return false;
    gender = person->GetGenderType();
    return true;
}

bool ZrHandlePersonAnimationSound(ZrComponentsTarget* owner, u32 sound, const char* name)
{
    auto* component =
        owner ? static_cast<ZrSoundComponent*>(owner->GetComponentByRtti(ZrSoundComponent::GetStaticRtti())) : nullptr;
    if (component && !component->IsReady())
        return false;
    // Without a sound component, the sound definitions his AI bound to him.
    const ZrPersonAiComponent* ai = component ? nullptr : ZrPersonAiComponent::FindIn(owner);
    ZrDesignerEventComplexPlayerConfigurator* players =
        component ? component->GetComplexPlayer() : ai ? ai->GetSoundObject() : nullptr;
    if (!component && !players)
        return false;
    const bool all = sound == ZrPersonAnimationComponent::SOUND_STOP_ALL ||
                     (sound == ZrPersonAnimationComponent::SOUND_END && name && std::strcmp(name, "sound_all") == 0);
    if (all) {
        if (!players)
            return false;
        players->StopAll();
        return true;
    }
    ZrDesignerEventSimplePlayer* player = nullptr;
    if (name)
        player = component ? component->GetPlayer(ZrString8(name)) : players->GetPlayer(ZrString8(name));
    if (!player)
        return false;
    if (sound == ZrPersonAnimationComponent::SOUND_START) {
        if (!player->IsPlaying())
            player->Play();
    } else {
        player->Stop();
    }
    return true;
}
