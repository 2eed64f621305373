// ZrAudioDirector: the audio director's name, planner labels, prepared players and recorded fades.
#include "media/ZrAudioDirector.h"

#include "app/ZrComponentsTarget.h"
#include "career/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "media/ZrDesignerEventManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>

namespace
{
constexpr u16 AUDIO_DIRECTOR_FLAGS = 6;
const ZrLabel8 LABEL_BEHAVIOUR("AudioDirectorBehaviour");
const ZrLabel8 LABEL_NORMAL_SCHEDULE("AudioDirectorNormalSchedule");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioDirector, "ZrAudioDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAudioDirector, AUDIO_DIRECTOR_FLAGS, nullptr)

ZrAudioDirector::ZrAudioDirector() : ZrDirector("AudioDirector") {}

ZrAudioDirector::~ZrAudioDirector() = default;

ZrAudioDirector* ZrAudioDirector::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrAudioDirector*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrAudioDirector::OnTargetAttach()
{
    if (!ZrDirector::OnTargetAttach())
        return false;
    SetGomapBehaviour(LABEL_BEHAVIOUR);
    SetGomapSchedule(LABEL_NORMAL_SCHEDULE);
    return true;
}

void ZrAudioDirector::PreparePlayer(ZrLabel8 player)
{
    if (!IsPlayerPrepared(player))
        m_kPrepared.push_back(player);
}

bool ZrAudioDirector::IsPlayerPrepared(ZrLabel8 player) const
{
    return std::find(m_kPrepared.begin(), m_kPrepared.end(), player) != m_kPrepared.end();
}

void ZrAudioDirector::ClosePlayer(ZrLabel8 player)
{
    const auto found = std::find(m_kPrepared.begin(), m_kPrepared.end(), player);
    if (found == m_kPrepared.end()) {
        ZR_LOG_ERROR("%s", "The player you are trying to close has not been prepared !!\n");
        return;
    }
    m_kPrepared.erase(found);
}

void ZrAudioDirector::FadeOutPlayer(ZrLabel8 player, u32 milliseconds)
{
    if (!IsPlayerPrepared(player))
        return;
    m_kFadeOuts.push_back(FadeOut{player, milliseconds});
    // The sounds themselves belong to the audio manager's player of that name.
    if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get()) {
        if (ZrDesignerEventManager::Player* sounds = audio->FindPlayerByLabel(player))
            sounds->FadeOut(milliseconds);
    }
}
