// ZrMatchSlowMotionManager: the slow-motion bar and switching slow motion on and off.
#include "match/ZrMatchSlowMotionManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrSettings.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchReplayManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchSlowMotionManager, "ZrMatchSlowMotionManager", ZrComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchSlowMotionManager, 6, nullptr)

ZR_SETTING_FLOAT(g_fMatchSlowMotionBarMaximum, "ZR_MATCH_SLOW_MOTION_BAR_PERCENTAGE_MAXIMUM",
                 ZrSettings::CATEGORY_TUNABLE, 100.0f);
ZR_SETTING_FLOAT(g_fMatchCommandsCooldown, "ZR_MATCH_COMMANDS_COOLDOWN_SEC", ZrSettings::CATEGORY_TUNABLE, 10.0f);

namespace
{
// Match states in which play runs normally.
constexpr u32 FIRST_ALLOWED_STATE = 4;
constexpr u32 LAST_ALLOWED_STATE = 33;
} // namespace

ZrMatchSlowMotionManager::ZrMatchSlowMotionManager() : m_fBar(g_fMatchSlowMotionBarMaximum)
{
    SetName(ZrString8("MatchSlowMotionManager"));
}

ZrMatchSlowMotionManager::~ZrMatchSlowMotionManager() = default;

f32 ZrMatchSlowMotionManager::GetBarMaximum()
{
    return g_fMatchSlowMotionBarMaximum;
}

bool ZrMatchSlowMotionManager::OnTargetAttach()
{
    m_kActivity = ZrMatchActivity::FindInLevel(m_pLevel);
    return ZrComponent::OnTargetAttach();
}

bool ZrMatchSlowMotionManager::OnTargetDetach(bool bulk)
{
    m_kActivity = nullptr;
    return ZrComponent::OnTargetDetach(bulk);
}

ZrMatchActivity* ZrMatchSlowMotionManager::FindActivity()
{
    if (!m_kActivity && GetOwner())
        m_kActivity = ZrMatchActivity::FindInLevel(m_pLevel);
    return m_kActivity.Get();
}

void ZrMatchSlowMotionManager::Update(ZrUpdateContext& context)
{
    if (!FindActivity())
        return;
    // A replay stands for the replay time lines leaving their live mode.
    const ZrMatchReplayManager* replays = ZrMatchReplayManager::FindInLevel(m_pLevel);
    const u32 state = m_kActivity->GetMatchState();
    m_bAllowed = state >= FIRST_ALLOWED_STATE && state <= LAST_ALLOWED_STATE && !(replays && replays->IsReplaying());
    if (!m_bAllowed || m_bActive || m_fBar == g_fMatchSlowMotionBarMaximum)
        return;
    if (g_fMatchCommandsCooldown <= 0.0f) {
        m_fBar = g_fMatchSlowMotionBarMaximum;
        return;
    }
    m_fBar = std::min(g_fMatchSlowMotionBarMaximum,
                      m_fBar + g_fMatchSlowMotionBarMaximum / g_fMatchCommandsCooldown * context.GetUpdateTimeDelta());
}

void ZrMatchSlowMotionManager::SetOwnerLogicPause(bool pause)
{
    ZrComponentsTarget* owner = GetOwner();
    if (owner && ZrRttiClass::IsKindOf(owner->GetRtti(), ZrScreen::GetStaticRtti()))
        static_cast<ZrScreen*>(owner)->SetLogicPause(pause);
}

void ZrMatchSlowMotionManager::StartSlowMotion()
{
    if (m_bActive)
        return;
    m_bActive = true;
    if (FindActivity())
        SetOwnerLogicPause(true);
}

void ZrMatchSlowMotionManager::StopSlowMotion()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    if (m_kActivity)
        SetOwnerLogicPause(false);
}
