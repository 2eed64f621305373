// ZrMatchPlayerStatisticalManager: the batches over the action log and the counting of each kind.
#include "match/ZrMatchPlayerStatisticalManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchInvestigator.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrTeamComponent.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchPlayerStatisticalManager, "ZrMatchPlayerStatisticalManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchPlayerStatisticalManager, 6, nullptr)

namespace
{
// The interceptor is searched among this many ball actions of the passer's own team.
constexpr u32 INTERCEPTION_SEARCH_LIMIT = 11;

// The log's own test wants a player on both sides; where counting stopped may be an event of the officials, which
// has none, and every later batch would then count nothing. Two player-less records of one kind, time and place
// are the same here.
bool IsSameAction(const ZrMatchAction& a, const ZrMatchAction& b)
{
    return a.m_kPlayer.Get() == b.m_kPlayer.Get() && a.m_uKind == b.m_uKind && a.m_fTime == b.m_fTime &&
           a.m_kPosition.NearlyEqual(b.m_kPosition);
}

// Stored erased; Increment casts it back to a StatisticFunction before calling it.
ZrDelegate StatisticDelegate(void* object, ZrMatchPlayerStatisticalManager::StatisticFunction function)
{
    auto erased = reinterpret_cast<ZrDelegate::AnyFunction>(function);
    return ZrDelegate(object, reinterpret_cast<ZrDelegate::Function0>(erased));
}

struct StatisticCall
{
    ZrPlayerMatchStatistics* m_pRecord;
    u32 m_uKey;
    u32 m_uCount;
};
} // namespace

u32* ZrPlayerMatchStatistics::FindCounter(u32 key)
{
    for (auto& counter : m_kCounters) {
        if (counter.first == key)
            return &counter.second;
    }
    return nullptr;
}

u32 ZrPlayerMatchStatistics::GetCount(const char* statistic) const
{
    const u32 key = ZrLabel8(statistic).m_uValue;
    for (const auto& counter : m_kCounters) {
        if (counter.first == key)
            return counter.second;
    }
    return 0;
}

ZrMatchPlayerStatisticalManager::ZrMatchPlayerStatisticalManager()
{
    SetName(ZrString8("MatchPlayerStatisticalManager"));
}

ZrMatchPlayerStatisticalManager::~ZrMatchPlayerStatisticalManager() = default;

ZrMatchPlayerStatisticalManager* ZrMatchPlayerStatisticalManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchPlayerStatisticalManager*>(level->GetComponentByRtti(GetStaticRtti()))
                 : nullptr;
}

bool ZrMatchPlayerStatisticalManager::OnTargetAttach()
{
    m_kActions.Take(GetLevel());
    m_kActivity = ZrMatchActivity::FindInLevel(GetLevel());
    m_kTable = ZrPlayerRatingTable::Instance();
    BuildRecords();
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchPlayerStatisticalManager::OnTargetDetach(bool bulk)
{
    m_kActions.Drop();
    m_kActivity = nullptr;
    m_kTable = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchPlayerStatisticalManager::BuildRecords()
{
    m_akFirstTeam.clear();
    m_akSecondTeam.clear();
    if (!m_kActivity)
        return;
    for (u32 side = 0; side < 2; ++side) {
        std::vector<ZrPlayerMatchStatistics>& records = GetTeamStatistics(side == 0);
        for (const ZrRefPtr<ZrPlayerEntity>& player : m_kActivity->GetTeam(side).m_kPlayers) {
            if (!player || player->GetLine() > ZrPlayerEntity::LINE_BENCH)
                continue;
            ZrPlayerMatchStatistics record;
            record.m_kPlayer = player;
            record.m_fStartTime = player->GetLine() == ZrPlayerEntity::LINE_BENCH ? ZrPlayerMatchStatistics::NEVER
                                                                                   : 0.0f;
            record.m_kTable = m_kTable;
            if (m_kTable) {
                for (const ZrPlayerRatingTable::Entry& entry : m_kTable->GetEntries())
                    record.m_kCounters.emplace_back(entry.m_kStatistic.m_uValue, 0u);
            }
            records.push_back(record);
        }
    }
}

ZrPlayerMatchStatistics* ZrMatchPlayerStatisticalManager::FindPlayerStatistics(const ZrPlayerEntity* player)
{
    if (!player)
        return nullptr;
    for (ZrPlayerMatchStatistics& record : GetTeamStatistics(player->GetTeam() == 0)) {
        if (record.m_kPlayer.Get() == player)
            return &record;
    }
    return nullptr;
}

void ZrMatchPlayerStatisticalManager::SubscribeStatisticChanged(void* object, StatisticFunction function)
{
    m_kStatisticChanged.Add(StatisticDelegate(object, function));
}

void ZrMatchPlayerStatisticalManager::UnsubscribeStatisticChanged(void* object, StatisticFunction function)
{
    m_kStatisticChanged.Remove(StatisticDelegate(object, function));
}

void ZrMatchPlayerStatisticalManager::SubscribeUpdated(void* object, UpdatedFunction function)
{
    m_kUpdated.Add(ZrDelegate{object, function});
}

void ZrMatchPlayerStatisticalManager::UnsubscribeUpdated(void* object, UpdatedFunction function)
{
    m_kUpdated.Remove(ZrDelegate{object, function});
}

void ZrMatchPlayerStatisticalManager::OnMatchActionDelegate(void* object, void*, void* action)
{
    static_cast<ZrMatchPlayerStatisticalManager*>(object)->OnMatchAction(*static_cast<ZrMatchAction*>(action));
}

bool ZrMatchPlayerStatisticalManager::StartsBatch(u32 kind, bool shootout)
{
    if (ZrMatchInvestigator::IsEndOfPlayKind(kind) || ZrMatchInvestigator::IsMatchEventKind(kind))
        return true;
    return kind == 44 || (kind == 45 && shootout);
}

void ZrMatchPlayerStatisticalManager::OnMatchAction(const ZrMatchAction& action)
{
    if (action.m_uKind == 44)
        m_bShootout = true;
    if (!StartsBatch(action.m_uKind, m_bShootout))
        return;
    ZrMatchActionManager* log = ZrMatchActionManager::FindInLevel(GetLevel());
    if (!log || log->GetActions().empty())
        return;
    // The oldest record only marks where counting starts.
    if (!m_bStarted) {
        m_kPosition = log->GetActions().front();
        m_bStarted = true;
    }
    const u32 size = u32(log->GetActions().size());
    u32 at = size;
    while (at > 0 && !IsSameAction(log->GetActions()[at - 1], m_kPosition))
        --at;
    if (at == 0)
        return;
    for (u32 index = size; index > at; --index)
        Count(index - 1);
    m_kPosition = log->GetActions()[size - 1];
    m_kUpdated.Invoke0();
}

void ZrMatchPlayerStatisticalManager::Count(u32 index)
{
    const ZrMatchAction action = ZrMatchActionManager::FindInLevel(GetLevel())->GetActions()[index];
    const u32 kind = action.m_uKind;
    if (kind >= 54)
        return;
    ZrPlayerEntity* player = action.m_kPlayer.Get();
    ZrPlayerMatchStatistics* record = FindPlayerStatistics(player);
    const bool successful = action.m_bSuccessful;
    const ZrVec3 at(action.m_kPosition.m_fX, action.m_kPosition.m_fY, 0.0f);
    const ZrVec3 end(action.m_kEndPosition.m_fX, action.m_kEndPosition.m_fY, 0.0f);
    if (kind <= 2) {
        const bool inBox = IsInZone(player, at, 0);
        if (successful)
            Increment(inBox ? "ShotOnTargetFromInBox" : "ShotOnTargetFromOutBox", record);
        else
            Increment(inBox ? "ShotOffTargetFromInBox" : "ShotOffTargetFromOutBox", record);
    } else if (kind <= 5) {
        Increment(successful ? "PassSuccessful" : "PassUnsuccessful", record);
        if (successful) {
            if (IsForwardMove(player, at, end, 10.0f))
                Increment("PassSuccessfulForward", record);
            if (IsInZone(player, end, 0))
                Increment("PassSuccessfulInAttackingBox", record);
        } else {
            if (GetDepthPercentage(player, end) < 36.0f)
                Increment("PassUnsuccessfulInDefensiveArea", record);
            CountInterception(index, "PassInterception");
        }
    } else if (kind <= 8) {
        Increment(successful ? "CrossSuccessful" : "CrossUnsuccessful", record);
        if (!successful)
            CountInterception(index, "CrossInterception");
    } else if (kind == 9 || kind == 10) {
        Increment("Clearance", record);
    } else if (kind == 12 || kind == 13 || kind == 14 || kind == 21) {
        const bool won = successful && kind != 14;
        Increment(won ? "TackleSuccessful" : "TackleUnsuccessful", record);
        if (IsInZone(player, at, 7))
            Increment(won ? "TackleSuccessfulInDefensiveBox" : "TackleUnsuccessfulInDefensiveBox", record);
    } else if (kind == 15) {
        Increment("KeeperCatch", record);
    } else if (kind == 16) {
        Increment("KeeperSaveConnect", record);
    } else if (kind == 27) {
        if (successful)
            return;
        if (!m_bShootout) {
            Increment("PenaltyMissed", record);
        } else {
            Increment("PenaltyShootoutPenaltyMissed", record);
            Increment("PenaltyShootoutPenaltySaved", FindOpposingGoalkeeper(player));
        }
    } else if (kind == 34) {
        Increment("Foul", record);
        if (IsInZone(player, at, 7))
            Increment("FoulInBox", record);
    } else if (kind == ZrMatchAction::KIND_GOAL) {
        if (!m_bShootout)
            CountGoal(index);
    } else if (kind == 37) {
        Increment("YellowCard", record);
    } else if (kind == 38) {
        Increment("RedCard", record);
        if (record)
            record->m_fEndTime = action.m_fTime;
    } else if (kind == 39) {
        if (record)
            record->m_fStartTime = action.m_fTime;
    } else if (kind == 40 || kind == 49 || kind == 51 || kind == 53) {
        if (record)
            record->m_fEndTime = action.m_fTime;
    }
}

ZrTeamComponent* ZrMatchPlayerStatisticalManager::TeamOf(const ZrPlayerEntity* player) const
{
    return player && m_kActivity ? m_kActivity->GetTeamComponent(player->GetTeam()) : nullptr;
}

bool ZrMatchPlayerStatisticalManager::IsInZone(const ZrPlayerEntity* player, const ZrVec3& point, u32 zone) const
{
    // The stadium pitch's zones as the acting player's team sees them: 0 the box it attacks, 7 its own.
    const ZrTeamComponent* team = TeamOf(player);
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!team || !pitches || !pitches->FindPitch(ZrPitchNames::g_kLabelBigPitch))
        return false;
    return pitches->GetPitchZone(ZrPitchNames::g_kLabelBigPitch, team->GetSideFlag(), point) == zone;
}

bool ZrMatchPlayerStatisticalManager::IsForwardMove(const ZrPlayerEntity* player, const ZrVec3& start,
                                                    const ZrVec3& end, f32 margin) const
{
    // The team's reference coordinate along the length: the goal line it attacks.
    const ZrTeamComponent* team = TeamOf(player);
    if (!team)
        return false;
    const f32 reference = team->GetAttackedGoal().m_fX;
    return std::fabs(end.m_fX - reference) + margin < std::fabs(start.m_fX - reference);
}

f32 ZrMatchPlayerStatisticalManager::GetDepthPercentage(const ZrPlayerEntity* player, const ZrVec3& point) const
{
    // From the team's own goal line (0) to the one it attacks (100); 50 when the ends are not known.
    const ZrTeamComponent* team = TeamOf(player);
    if (!team)
        return 50.0f;
    const f32 own = team->GetOwnGoal().m_fX;
    const f32 length = std::fabs(team->GetAttackedGoal().m_fX - own);
    if (!(length > 0.0f))
        return 50.0f;
    return 100.0f * std::fabs(point.m_fX - own) / length;
}

void ZrMatchPlayerStatisticalManager::CountGoal(u32 index)
{
    // A subscriber may log more actions while this counts: the log is read afresh at every step.
    const ZrMatchActionManager* log = ZrMatchActionManager::FindInLevel(GetLevel());
    const ZrMatchAction goal = log->GetActions()[index];
    ZrPlayerEntity* scorer = goal.m_kPlayer.Get();
    if (!scorer)
        return;
    // An own goal counts for the other team.
    const u32 credited = goal.m_bSuccessful ? scorer->GetTeam() : scorer->GetTeam() ^ 1;
    if (ZrPlayerMatchStatistics* record = FindPlayerStatistics(scorer)) {
        Increment(goal.m_bSuccessful ? "ScoredGoal" : "ScoredOwnGoal", record);
        // Three slots, each excluding the player of the slot before; a slot closed empty excludes nobody.
        static const char* const SLOTS[] = {"Assist", "TouchBeforeAssist", "TwoTouchBeforeAssist"};
        u32 slot = 0;
        const ZrPlayerEntity* excluded = scorer;
        for (u32 at = index; at > 1 && slot < 3; --at) {
            const ZrMatchAction action = log->GetActions()[at - 1];
            if (!ZrMatchInvestigator::IsPlayerBallActionKind(action.m_uKind))
                continue;
            const ZrPlayerEntity* player = action.m_kPlayer.Get();
            if (!player || player->GetTeam() != credited) {
                ++slot;
                excluded = nullptr;
            } else if (player != excluded) {
                Increment(SLOTS[slot], player);
                ++slot;
                excluded = player;
            }
        }
    }
    const f32 time = goal.m_fTime;
    for (u32 side = 0; side < 2; ++side) {
        const bool benefits = side == credited;
        for (ZrPlayerMatchStatistics& record : GetTeamStatistics(side == 0)) {
            if (record.m_fStartTime <= time && time <= record.m_fEndTime)
                Increment(benefits ? "GoalsScored" : "GoalsConceeded", &record);
        }
    }
}

void ZrMatchPlayerStatisticalManager::CountInterception(u32 index, const char* statistic)
{
    // A subscriber may log more actions while this counts: the log is read afresh at every step.
    const ZrMatchActionManager* log = ZrMatchActionManager::FindInLevel(GetLevel());
    const ZrPlayerEntity* passer = log->GetActions()[index].m_kPlayer.Get();
    if (!passer)
        return;
    u32 own = 0;
    for (u32 at = index + 1; at < log->GetActions().size(); ++at) {
        const ZrMatchAction action = log->GetActions()[at];
        const ZrPlayerEntity* player = action.m_kPlayer.Get();
        if (!player || !ZrMatchInvestigator::IsPlayerBallActionKind(action.m_uKind))
            continue;
        if (player->GetTeam() != passer->GetTeam()) {
            Increment(statistic, player);
            return;
        }
        if (++own >= INTERCEPTION_SEARCH_LIMIT)
            return;
    }
}

ZrPlayerEntity* ZrMatchPlayerStatisticalManager::FindOpposingGoalkeeper(const ZrPlayerEntity* player) const
{
    if (!player || !m_kActivity)
        return nullptr;
    for (const ZrRefPtr<ZrPlayerEntity>& other : m_kActivity->GetTeam(player->GetTeam() ^ 1).m_kPlayers) {
        if (other && other->GetLine() == 0)
            return other.Get();
    }
    return nullptr;
}

void ZrMatchPlayerStatisticalManager::Increment(const char* statistic, const ZrPlayerEntity* player)
{
    Increment(statistic, FindPlayerStatistics(player));
}

void ZrMatchPlayerStatisticalManager::Increment(const char* statistic, ZrPlayerMatchStatistics* record)
{
    if (!record)
        return;
    const u32 key = ZrLabel8(statistic).m_uValue;
    u32* counter = record->FindCounter(key);
    if (!counter)
        return;
    StatisticCall call{record, key, ++*counter};
    m_kStatisticChanged.InvokeEach(
        [](const ZrDelegate& d, void* context) {
            const StatisticCall* c = static_cast<const StatisticCall*>(context);
            const auto function = reinterpret_cast<StatisticFunction>(d.m_pFunction);
            function(d.m_pObject, c->m_pRecord, c->m_uKey, c->m_uCount);
        },
        &call);
}
