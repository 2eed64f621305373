// ZrMatchPlayerRatingsManager: the scores the statistics add and the ratings computed from them.
#include "match/ZrMatchPlayerRatingsManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerStatisticalManager.h"
#include "match/ZrPlayerRatingTable.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchPlayerRatingsManager, "ZrMatchPlayerRatingsManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchPlayerRatingsManager, 6, nullptr)

ZR_SETTING_FLOAT(g_fPlayerRatingInitialScore, "ZR_GAME_PLAYER_RATING_MATCH_INITIAL_SCORE",
                 ZrSettings::CATEGORY_TUNABLE, 6.0f);
ZR_SETTING_UINT(g_uPlayerRatingMinimumMinutes,
                "ZR_GAME_PLAYER_RATING_MATCH_MINIMUM_MATCH_TIME_IN_MINUTES_FOR_CALCULATION",
                ZrSettings::CATEGORY_TUNABLE, 30);
ZR_SETTING_BOOL(g_bPlayerRatingClamping, "ZR_GAME_PLAYER_RATING_CLAMPING_BETWEEN_1_AND_10",
                ZrSettings::CATEGORY_TUNABLE, true);

namespace
{
bool IsOnPlayingLine(const ZrPlayerEntity* player)
{
    return player && player->GetLine() <= ZrPlayerEntity::LINE_ATTACKER;
}
} // namespace

ZrMatchPlayerRatingsManager::ZrMatchPlayerRatingsManager()
{
    SetName(ZrString8("MatchPlayerRatingsManager"));
}

ZrMatchPlayerRatingsManager::~ZrMatchPlayerRatingsManager()
{
    Unsubscribe();
}

ZrMatchPlayerRatingsManager* ZrMatchPlayerRatingsManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchPlayerRatingsManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMatchPlayerRatingsManager::OnTargetAttach()
{
    Unsubscribe();
    m_kStatistics = ZrMatchPlayerStatisticalManager::FindInLevel(GetLevel());
    if (m_kStatistics) {
        m_kStatistics->SubscribeStatisticChanged(this, &OnStatisticChangedDelegate);
        m_kStatistics->SubscribeUpdated(this, &OnUpdatedDelegate);
    }
    m_kActivity = ZrMatchActivity::FindInLevel(GetLevel());
    m_akFirstTeam.clear();
    m_akSecondTeam.clear();
    if (m_kActivity) {
        for (u32 side = 0; side < 2; ++side) {
            for (const ZrRefPtr<ZrPlayerEntity>& player : m_kActivity->GetTeam(side).m_kPlayers) {
                if (player && player->GetLine() <= ZrPlayerEntity::LINE_BENCH)
                    (side == 0 ? m_akFirstTeam : m_akSecondTeam).push_back(ZrPlayerMatchRating{player, 6.0f, 0.0f});
            }
        }
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchPlayerRatingsManager::OnTargetDetach(bool bulk)
{
    Unsubscribe();
    m_akFirstTeam.clear();
    m_akSecondTeam.clear();
    m_kActivity = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchPlayerRatingsManager::Unsubscribe()
{
    if (m_kStatistics) {
        m_kStatistics->UnsubscribeStatisticChanged(this, &OnStatisticChangedDelegate);
        m_kStatistics->UnsubscribeUpdated(this, &OnUpdatedDelegate);
    }
    m_kStatistics = nullptr;
}

void ZrMatchPlayerRatingsManager::OnStatisticChangedDelegate(void* object, ZrPlayerMatchStatistics* record, u32 key,
                                                             u32 count)
{
    static_cast<ZrMatchPlayerRatingsManager*>(object)->OnStatisticChanged(record, key, count);
}

void ZrMatchPlayerRatingsManager::OnUpdatedDelegate(void* object)
{
    static_cast<ZrMatchPlayerRatingsManager*>(object)->UpdateRatings();
}

ZrPlayerMatchRating* ZrMatchPlayerRatingsManager::FindRating(const ZrPlayerEntity* player)
{
    if (!player)
        return nullptr;
    for (ZrPlayerMatchRating& rating : player->GetTeam() == 0 ? m_akFirstTeam : m_akSecondTeam) {
        if (rating.m_kPlayer.Get() == player)
            return &rating;
    }
    return nullptr;
}

f32 ZrMatchPlayerRatingsManager::GetPlayerRating(const ZrPlayerEntity* player) const
{
    const ZrPlayerMatchRating* rating = const_cast<ZrMatchPlayerRatingsManager*>(this)->FindRating(player);
    return rating ? rating->m_fRating : 0.0f;
}

void ZrMatchPlayerRatingsManager::AddScore(ZrPlayerEntity* player, const void* entry, u32 count)
{
    if (!IsOnPlayingLine(player) || !m_kStatistics)
        return;
    const ZrPlayerMatchStatistics* statistics = m_kStatistics->FindPlayerStatistics(player);
    // A player who never came on gains nothing.
    if (statistics && statistics->m_fStartTime == ZrPlayerMatchStatistics::NEVER)
        return;
    f32 delta = 0.0f;
    ZrPlayerRatingTable::FindRating(*static_cast<const ZrPlayerRatingTable::Entry*>(entry),
                                    ZrPlayerRatingTable::GetLineName(player->GetLine()), count, &delta);
    if (ZrPlayerMatchRating* rating = FindRating(player))
        rating->m_fScore += delta;
}

void ZrMatchPlayerRatingsManager::OnStatisticChanged(ZrPlayerMatchStatistics* record, u32 key, u32 count)
{
    const ZrPlayerRatingTable* table = m_kStatistics ? m_kStatistics->GetRatingTable() : nullptr;
    const ZrPlayerRatingTable::Entry* entry = table ? table->FindEntry(key) : nullptr;
    if (!entry || !record || !record->m_kPlayer)
        return;
    if (entry->m_eScope != ZrPlayerRatingTable::SCOPE_TEAM) {
        AddScore(record->m_kPlayer.Get(), entry, count);
        return;
    }
    for (ZrPlayerMatchStatistics& mate : m_kStatistics->GetTeamStatistics(record->m_kPlayer->GetTeam() == 0))
        AddScore(mate.m_kPlayer.Get(), entry, count);
}

void ZrMatchPlayerRatingsManager::UpdateRatings()
{
    UpdateTeam(0);
    UpdateTeam(1);
}

void ZrMatchPlayerRatingsManager::UpdateTeam(u32 side)
{
    if (!m_kStatistics || !m_kActivity)
        return;
    const ZrPlayerRatingTable* table = m_kStatistics->GetRatingTable();
    static const u32 CONCEDED = ZrLabel8("GoalsConceeded").m_uValue;
    const ZrPlayerRatingTable::Entry* conceded = table ? table->FindEntry(CONCEDED) : nullptr;
    const bool cleanSheet = m_kActivity->GetTeam(side ^ 1).m_uScore == 0;
    const f32 clock = f32(m_kActivity->GetMatchTime());
    for (ZrPlayerMatchRating& rating : side == 0 ? m_akFirstTeam : m_akSecondTeam) {
        const ZrPlayerEntity* player = rating.m_kPlayer.Get();
        if (!IsOnPlayingLine(player))
            continue;
        const ZrPlayerMatchStatistics* statistics = m_kStatistics->FindPlayerStatistics(player);
        if (!statistics || statistics->m_fStartTime == ZrPlayerMatchStatistics::NEVER)
            continue;
        u32 minutes = u32(std::max(0.0f, clock - statistics->m_fStartTime) / 60.0f);
        if (minutes == 0)
            minutes = 1;
        if (minutes <= g_uPlayerRatingMinimumMinutes)
            minutes = g_uPlayerRatingMinimumMinutes;
        const f32 factor = 90.0f / f32(minutes);
        f32 clean = 0.0f;
        f32 bonus = 0.0f;
        if (cleanSheet && conceded &&
            ZrPlayerRatingTable::FindRating(*conceded, ZrPlayerRatingTable::GetLineName(player->GetLine()), 0, &bonus))
            clean = bonus * (1.0f / factor);
        f32 value = clean + (factor * rating.m_fScore + g_fPlayerRatingInitialScore);
        if (g_bPlayerRatingClamping)
            value = std::clamp(value, 1.0f, 10.0f);
        rating.m_fRating = value;
    }
}
