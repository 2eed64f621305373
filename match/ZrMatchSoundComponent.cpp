// ZrMatchSoundComponent: the choice of the sound set by the kind of day and the sounds played by name.
#include "match/ZrMatchSoundComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "game/flow/ZrPhaseDirector.h"
#include "media/audio/ZrAudioDirector.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchSoundComponent, "ZrMatchSoundComponent", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchSoundComponent, 6, nullptr)

ZrMatchSoundComponent::ZrMatchSoundComponent()
{
    SetName(ZrString8("MatchSoundComponent"));
}

ZrMatchSoundComponent::~ZrMatchSoundComponent() = default;

ZrMatchSoundComponent* ZrMatchSoundComponent::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? ZrRttiKindCast<ZrMatchSoundComponent>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMatchSoundComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrLevel* level = GetLevel();
    ZrAudioDirector* audio = ZrAudioDirector::FindInLevel(level);
    const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(level);
    if (!audio || !phases)
        return true;
    const bool matchDay = phases->GetDayType() == ZrPhaseDirector::DAYTYPE_MATCH;
    m_kSoundSet = ZrLabel8(matchDay ? g_kGameMatchSoundPlayer : g_kGameMatchTrainingSoundPlayer);
    m_kSoundPlayers = audio->PreparePlayer(m_kSoundSet);
    return true;
}

bool ZrMatchSoundComponent::OnTargetDetach(bool bulk)
{
    m_kSoundPlayers = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

bool ZrMatchSoundComponent::PlaySound(const ZrStringBase8& event, ZrEntity* emitter, bool onlyWhenNotPlaying,
                                      f32 parameter)
{
    ZrDesignerEventSimplePlayer* player = m_kSoundPlayers ? m_kSoundPlayers->GetPlayer(event) : nullptr;
    if (!player || (onlyWhenNotPlaying && player->IsPlaying()))
        return false;
    if (emitter && emitter->GetSceneObject())
        player->Follow(emitter->GetSceneObject());
    player->Play();
    ZrDesignerEventInstance* instance = player->GetInstance();
    ZrSound::Event* handle = instance ? instance->GetHandle() : nullptr;
    ZrSound::EventParameter* first = nullptr;
    i32 count = 0;
    if (handle && handle->getNumParameters(&count) == 0 && count > 0 && handle->getParameterByIndex(0, &first) == 0 &&
        first)
        first->setValue(parameter);
    return true;
}
