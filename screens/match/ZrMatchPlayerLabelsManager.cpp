// ZrMatchPlayerLabelsManager: the labels over the match's players and their enable counter.
#include "screens/match/ZrMatchPlayerLabelsManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "match/ZrMatchActivity.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchPlayerLabelsManager, "ZrMatchPlayerLabelsManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchPlayerLabelsManager, 6, nullptr)

ZR_SETTING_FLOAT(g_fMatchPlayerLabelsMaxBallDistance, "ZR_GAME_MATCH_PLAYER_LABELS_MAX_BALL_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 9.0f);
ZR_SETTING_UINT(g_uMatchPlayerLabelsPerTeam, "ZR_GAME_MATCH_PLAYER_LABELS_PER_TEAM_NUMBER",
                ZrSettings::CATEGORY_TUNABLE, 1);
ZR_SETTING_BOOL(g_bMatchPlayerLabelsUseDistance, "ZR_GAME_MATCH_PLAYER_LABELS_USE_DISTANCE",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bMatchGuiShowPlayerNames, "ZR_GUI_FOR_MATCH_GUI_SHOW_PLAYER_NAMES", ZrSettings::CATEGORY_TUNABLE,
                true);

ZrMatchPlayerLabelsManager::ZrMatchPlayerLabelsManager()
{
    SetName(ZrString8("MatchPlayerLabelsManager"));
}

ZrMatchPlayerLabelsManager::~ZrMatchPlayerLabelsManager() = default;

bool ZrMatchPlayerLabelsManager::OnTargetAttach()
{
    m_kActivity = ZrMatchActivity::FindInLevel(GetLevel());
    if (!m_kActivity) {
        ZR_LOG_ERROR("%s", "Cannot find the match activity in the match manager");
        return false;
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchPlayerLabelsManager::OnTargetDetach(bool bulk)
{
    m_kLabels = nullptr;
    m_akLabelled[0].clear();
    m_akLabelled[1].clear();
    m_kActivity = nullptr;
    m_kSelected = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchPlayerLabelsManager::SetLabelsInterface(ZrGuiInterfacePlayerIcons* labels)
{
    m_kLabels = labels;
}

bool ZrMatchPlayerLabelsManager::IsLabelled(const ZrPlayerEntity* player) const
{
    for (const std::vector<ZrRefPtr<ZrPlayerEntity>>& side : m_akLabelled) {
        for (const ZrRefPtr<ZrPlayerEntity>& p : side) {
            if (p.Get() == player)
                return true;
        }
    }
    return false;
}

// Only a labelled player's line is switched now; one without a label gets it with his label.
void ZrMatchPlayerLabelsManager::SetSelectedPlayer(ZrPlayerEntity* player)
{
    if (player == m_kSelected.Get())
        return;
    ZrRefPtr<ZrPlayerEntity> old = m_kSelected;
    m_kSelected = player;
    if (!m_kLabels)
        return;
    if (old && IsLabelled(old.Get()))
        m_kLabels->SetMatchPlayerNameSelected(old.Get(), false);
    if (player && IsLabelled(player))
        m_kLabels->SetMatchPlayerNameSelected(player, true);
}

void ZrMatchPlayerLabelsManager::Disable()
{
    --m_iEnableCount;
    if (IsEnabled())
        return;
    RemoveLabels(0);
    RemoveLabels(1);
}

void ZrMatchPlayerLabelsManager::RemoveLabels(u32 side)
{
    for (const ZrRefPtr<ZrPlayerEntity>& player : m_akLabelled[side]) {
        if (m_kLabels)
            TakeLabel(player.Get());
    }
    m_akLabelled[side].clear();
}

// The interface keeps who carries a label, and draws it as the match name movie over his head.
void ZrMatchPlayerLabelsManager::GiveLabel(ZrPlayerEntity* player)
{
    m_kLabels->ShowNameLabel(player);
    if (m_kLabels->ShowMatchPlayerName(player) && player == m_kSelected.Get())
        m_kLabels->SetMatchPlayerNameSelected(player, true);
}

// A fading label may be shown again: it must not keep the selected line.
void ZrMatchPlayerLabelsManager::TakeLabel(ZrPlayerEntity* player)
{
    if (player == m_kSelected.Get())
        m_kLabels->SetMatchPlayerNameSelected(player, false);
    m_kLabels->RemoveNameLabel(player);
    m_kLabels->RemoveIcon(player, ZrGuiInterfacePlayerIcons::SLOT_MATCH_NAME, true);
}

void ZrMatchPlayerLabelsManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    if (!m_bDisplayed || !IsEnabled() || !g_bMatchGuiShowPlayerNames || !m_kActivity)
        return;
    UpdateTeamLabels(0);
    UpdateTeamLabels(1);
}

void ZrMatchPlayerLabelsManager::UpdateTeamLabels(u32 side)
{
    const ZrBallEntity* ball = m_kActivity->GetBall();
    const ZrVec3 at = ball ? ball->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    const f32 limit = g_fMatchPlayerLabelsMaxBallDistance * g_fMatchPlayerLabelsMaxBallDistance;
    auto distance = [&at](const ZrPlayerEntity* player) {
        const ZrVec3 p = player->GetTranslation();
        const f32 dx = p.m_fX - at.m_fX, dy = p.m_fY - at.m_fY, dz = p.m_fZ - at.m_fZ;
        return dx * dx + dy * dy + dz * dz;
    };
    std::vector<ZrPlayerEntity*> sorted;
    for (const ZrRefPtr<ZrPlayerEntity>& player : m_kActivity->GetTeam(side).m_kPlayers) {
        if (player)
            sorted.push_back(player.Get());
    }
    std::sort(sorted.begin(), sorted.end(),
              [&distance](const ZrPlayerEntity* a, const ZrPlayerEntity* b) { return distance(a) < distance(b); });
    std::vector<ZrRefPtr<ZrPlayerEntity>> chosen;
    for (ZrPlayerEntity* player : sorted) {
        if (chosen.size() >= g_uMatchPlayerLabelsPerTeam)
            break;
        if (!ZrPlayerEntity::IsPlayerOnPitch(player))
            continue;
        if (g_bMatchPlayerLabelsUseDistance && !(distance(player) < limit))
            continue;
        chosen.push_back(player);
    }
    auto contains = [](const std::vector<ZrRefPtr<ZrPlayerEntity>>& list, const ZrPlayerEntity* player) {
        for (const ZrRefPtr<ZrPlayerEntity>& p : list) {
            if (p.Get() == player)
                return true;
        }
        return false;
    };
    if (m_kLabels) {
        for (const ZrRefPtr<ZrPlayerEntity>& old : m_akLabelled[side]) {
            if (!contains(chosen, old.Get()))
                TakeLabel(old.Get());
        }
        for (const ZrRefPtr<ZrPlayerEntity>& player : chosen) {
            if (!contains(m_akLabelled[side], player.Get()))
                GiveLabel(player.Get());
        }
    }
    m_akLabelled[side] = std::move(chosen);
}
