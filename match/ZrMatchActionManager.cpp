// ZrMatchActionManager: the match's action log and its subscribers.
#include "match/ZrMatchActionManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "match/ZrMatchInvestigator.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchActionManager, "ZrMatchActionManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchActionManager, 6, nullptr)

ZrMatchAction::ZrMatchAction(ZrPlayerEntity* player, f32 time, u32 kind, const ZrVec2& position, bool successful)
    : m_fTime(time), m_kPlayer(player), m_strPlayerName(PlayerNameOf(player)), m_strTeamName(TeamNameOf(player)),
      m_uKind(kind), m_kPosition(position), m_bSuccessful(successful)
{
}

ZrString16 ZrMatchAction::PlayerNameOf(const ZrPlayerEntity* player)
{
    if (!player)
        return ZrString16();
    // The row his data component carries (the factory's players), else the line-up's record.
    const ZrPlayerDataComponent* data = player->GetDataComponent();
    const u32 record = data && !data->GetPlayerData().IsNull() ? data->GetPlayerData().GetRecord()
                                                               : player->GetPlayerRecord();
    return record ? ZrPlayerData(record).GetDisplayName() : ZrString16();
}

ZrString16 ZrMatchAction::TeamNameOf(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    const ZrTeamComponent* team = tasks ? tasks->GetTeam() : nullptr;
    return team && !team->GetSquad().IsNull() ? team->GetSquad().GetName() : ZrString16();
}

ZrMatchActionManager::ZrMatchActionManager()
{
    SetName(ZrString8("MatchActionManager"));
}

ZrMatchActionManager::~ZrMatchActionManager() = default;

ZrMatchActionManager* ZrMatchActionManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchActionManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

namespace
{
using Kinds = ZrMatchInvestigator;

bool IsBall(u32 kind)
{
    return Kinds::IsPlayerBallActionKind(kind);
}

bool Within(const ZrVec2& a, const ZrVec2& b, f32 distance)
{
    const f32 x = a.m_fX - b.m_fX;
    const f32 y = a.m_fY - b.m_fY;
    return x * x + y * y <= distance * distance;
}

// How far back the parsers look.
constexpr u32 WALK = 10;
} // namespace

bool ZrMatchActionManager::IsSamePlayer(const ZrMatchAction& a, const ZrMatchAction& b)
{
    return a.m_kPlayer && a.m_kPlayer.Get() == b.m_kPlayer.Get();
}

bool ZrMatchActionManager::IsSameTeam(const ZrMatchAction& a, const ZrMatchAction& b)
{
    return a.m_kPlayer && b.m_kPlayer && a.m_kPlayer->GetTeam() == b.m_kPlayer->GetTeam();
}

bool ZrMatchActionManager::IsSameAction(const ZrMatchAction& a, const ZrMatchAction& b)
{
    return IsSamePlayer(a, b) && a.m_uKind == b.m_uKind && a.m_fTime == b.m_fTime &&
           a.m_kPosition.NearlyEqual(b.m_kPosition);
}

bool ZrMatchActionManager::AddAction(const ZrMatchAction& action)
{
    ZrMatchAction added = action;
    m_uLastParse = m_akActions.empty() ? u32(PARSE_STORED) : Gate(added);
    if (m_uLastParse == PARSE_STORED && !m_akActions.empty())
        m_uLastParse = Parse(added);
    if (m_uLastParse == PARSE_UNKNOWN)
        ZR_LOG_ERROR("%s", "No parser because of unknown Match Action type");
    if (m_uLastParse == PARSE_STORED)
        m_akActions.push_back(added);
    if (m_uLastParse != PARSE_STORED && m_uLastParse != PARSE_MERGED)
        return false;
    // A subscriber may log further actions: it gets its own copy, which the log's growth cannot move.
    ZrMatchAction told = added;
    m_kActionAdded.Invoke2Pointers(this, &told);
    return true;
}

u32 ZrMatchActionManager::Gate(const ZrMatchAction& action) const
{
    const u32 kind = action.m_uKind;
    if (!Kinds::IsRestartKind(kind) && !Kinds::IsEndOfPlayKind(kind) && IsBall(kind) && (kind < 12 || kind > 14)) {
        // Play stopped and not restarted among the five newest: no ball action but a tackle counts.
        const size_t count = m_akActions.size();
        for (size_t i = 0; i < 5 && i < count; ++i) {
            const u32 seen = m_akActions[count - 1 - i].m_uKind;
            if (Kinds::IsRestartKind(seen))
                break;
            if (Kinds::IsEndOfPlayKind(seen))
                return PARSE_REFUSED;
        }
    }
    return kind > ZrMatchAction::KIND_LAST ? u32(PARSE_UNKNOWN) : u32(PARSE_STORED);
}

bool ZrMatchActionManager::FollowedSuccess(const ZrMatchAction& q, const ZrMatchAction& n)
{
    if (IsSameTeam(q, n)) {
        if (!IsSamePlayer(q, n))
            return true;
        if (n.m_uKind == ZrMatchAction::KIND_PENALTY)
            return q.m_uKind == 9 || q.m_uKind == 10;
        return !(q.m_uKind == 27 && n.m_uKind == 31);
    }
    return n.m_uKind == 34;
}

void ZrMatchActionManager::Close(const ZrMatchAction& n)
{
    ZrMatchAction& p = m_akActions.back();
    if (IsBall(p.m_uKind) && !Kinds::IsStillOpenKind(p.m_uKind))
        p.m_kEndPosition = n.m_kPosition;
    const bool followsWithBall = IsBall(n.m_uKind) || (n.m_uKind >= 34 && n.m_uKind <= 36);
    // A tackle, or a foul after any action: the tackle's outcome is who touched the ball next.
    if ((p.m_uKind == 12 || p.m_uKind == 13 || n.m_uKind == 34) && followsWithBall && IsBall(p.m_uKind)) {
        p.m_kEndPosition = n.m_kPosition;
        p.m_bSuccessful = FollowedSuccess(p, n);
        return;
    }
    // A goalkeeper's catch or save: it ends where the ball goes next and holds unless a goal follows.
    const size_t count = m_akActions.size();
    const bool keeperFollowed = IsBall(n.m_uKind) || n.m_uKind == ZrMatchAction::KIND_PENALTY ||
                                n.m_uKind == ZrMatchAction::KIND_GOAL;
    for (size_t i = 0; i < 4 && i < count && keeperFollowed; ++i) {
        ZrMatchAction& q = m_akActions[count - 1 - i];
        if (q.m_uKind == ZrMatchAction::KIND_TACKLE_SLIDE_ATTEMPT || !IsBall(q.m_uKind))
            continue;
        if (q.m_uKind == 15 || q.m_uKind == 16) {
            q.m_kEndPosition = n.m_kPosition;
            q.m_bSuccessful = n.m_uKind != ZrMatchAction::KIND_GOAL;
            return;
        }
        break;
    }
    for (size_t i = 0; i < WALK && i < count; ++i) {
        ZrMatchAction& q = m_akActions[count - 1 - i];
        if (!IsBall(q.m_uKind) || Kinds::IsStillOpenKind(q.m_uKind))
            continue;
        q.m_kEndPosition = n.m_kPosition;
        q.m_bSuccessful = FollowedSuccess(q, n);
        // A pass the passer plays on himself was carried.
        if (q.m_uKind >= 3 && q.m_uKind <= 5 && IsBall(n.m_uKind) && n.m_uKind != 31 && n.m_uKind != 32 &&
            IsSamePlayer(q, n))
            q.m_uKind = 20;
        return;
    }
}

bool ZrMatchActionManager::FoulCheckDrops(const ZrMatchAction& n) const
{
    const size_t count = m_akActions.size();
    for (size_t i = 0; i < 2 && i < count; ++i) {
        const ZrMatchAction& foul = m_akActions[count - 1 - i];
        if (foul.m_uKind != 34)
            continue;
        if (!IsSamePlayer(foul, n) || !foul.m_kPosition.NearlyEqual(n.m_kPosition))
            return false;
        const size_t at = count - 1 - i;
        if (at == 0)
            return false;
        const ZrMatchAction& before = m_akActions[at - 1];
        return before.m_uKind == 13 && IsSamePlayer(before, n) && Within(before.m_kPosition, n.m_kPosition, 2.0f);
    }
    return false;
}

u32 ZrMatchActionManager::Parse(ZrMatchAction& n)
{
    ZrMatchAction& p = m_akActions.back();
    const bool samePlayer = IsSamePlayer(p, n);
    const bool samePlace = p.m_kPosition.NearlyEqual(n.m_kPosition);
    switch (n.m_uKind) {
    case 0: case 1: case 4: case 6: case 9: case 10: case 15: case 17:
        Close(n);
        return PARSE_STORED;
    case 2:
        if ((p.m_uKind == 0 || p.m_uKind == 2) && samePlayer && samePlace) {
            p = n;
            return PARSE_MERGED;
        }
        return p.m_uKind == 2 && samePlace ? u32(PARSE_REFUSED) : u32(PARSE_STORED);
    case 3:
        if (p.m_uKind == 28 && samePlayer)
            return PARSE_REFUSED;
        Close(n);
        return PARSE_STORED;
    case 11:
        if (Within(p.m_kPosition, n.m_kPosition, 5.0f))
            return PARSE_REFUSED;
        Close(n);
        return PARSE_STORED;
    case 12:
    case 13:
        if (FoulCheckDrops(n))
            return PARSE_REFUSED;
        if (p.m_uKind == (n.m_uKind == 12 ? 12u : 14u) && samePlayer && samePlace) {
            p = n;
            return PARSE_MERGED;
        }
        Close(n);
        return PARSE_STORED;
    case 14:
        return p.m_uKind == 13 && samePlayer && samePlace ? u32(PARSE_REFUSED) : u32(PARSE_STORED);
    case 16:
        if (p.m_uKind == 15) {
            p = n;
            return PARSE_MERGED;
        }
        Close(n);
        return PARSE_STORED;
    case 18:
    case 19:
        if (p.m_uKind == 3 && samePlayer && samePlace) {
            p = n;
            return PARSE_REFUSED;
        }
        return PARSE_STORED;
    case 20:
        if ((p.m_uKind == 15 || p.m_uKind == 16) && samePlayer && n.m_fTime - p.m_fTime < 2.0f &&
            Within(p.m_kPosition, n.m_kPosition, 2.0f))
            return PARSE_REFUSED;
        if (p.m_uKind == 20 && samePlayer && Within(p.m_kPosition, n.m_kPosition, 2.0f))
            return PARSE_REFUSED;
        Close(n);
        return PARSE_STORED;
    case 28:
        if (p.m_uKind == 20 && samePlace) {
            p = n;
            return PARSE_MERGED;
        }
        return PARSE_STORED;
    case 30:
        return p.m_uKind == 30 ? u32(PARSE_REFUSED) : u32(PARSE_STORED);
    case 31:
        if (p.m_uKind == 31 && samePlayer && std::fabs(p.m_kPosition.m_fX - n.m_kPosition.m_fX) <= 0.5f &&
            std::fabs(p.m_kPosition.m_fY - n.m_kPosition.m_fY) <= 0.5f)
            return PARSE_REFUSED;
        Close(n);
        return PARSE_STORED;
    case 34: {
        if (p.m_uKind == 34 && samePlayer && samePlace)
            return PARSE_REFUSED;
        ZrMatchAction* tackle = nullptr;
        for (size_t i = m_akActions.size(); i-- > 0;) {
            ZrMatchAction& q = m_akActions[i];
            if (!IsBall(q.m_uKind))
                continue;
            if (!tackle && q.m_uKind == 12 && IsSameTeam(q, n)) {
                q.m_bSuccessful = false;
                tackle = &q;
                continue;
            }
            if (q.m_kPlayer && !IsSameTeam(q, n)) {
                q.m_kEndPosition = n.m_kPosition;
                q.m_bSuccessful = FollowedSuccess(q, n);
                break;
            }
        }
        return PARSE_STORED;
    }
    case ZrMatchAction::KIND_PENALTY:
        for (size_t i = m_akActions.size(); i-- > 0;) {
            ZrMatchAction& q = m_akActions[i];
            if (Kinds::IsEndOfPlayKind(q.m_uKind))
                break;
            if (!IsBall(q.m_uKind))
                continue;
            n.m_kPlayer = q.m_kPlayer;
            n.m_strPlayerName = q.m_strPlayerName;
            n.m_strTeamName = q.m_strTeamName;
            q.m_kEndPosition = n.m_kPosition;
            q.m_bSuccessful = FollowedSuccess(q, n);
            break;
        }
        return PARSE_STORED;
    case ZrMatchAction::KIND_GOAL: {
        u32 seen = 0;
        for (size_t i = m_akActions.size(); i-- > 0 && seen < 11;) {
            ZrMatchAction& q = m_akActions[i];
            if (!IsBall(q.m_uKind))
                continue;
            ++seen;
            if (seen == 1 && IsSameTeam(q, n) && q.m_uKind >= 3 && q.m_uKind <= 5) {
                // The pass that went in counts as a shot.
                q.m_uKind -= 3;
                continue;
            }
            if (IsSameTeam(q, n) && (q.m_uKind <= 2 || q.m_uKind == 27)) {
                q.m_kEndPosition = n.m_kPosition;
                q.m_bSuccessful = n.m_bSuccessful;
                break;
            }
        }
        return PARSE_STORED;
    }
    case 44:
        m_bShootOut = true;
        return PARSE_STORED;
    default:
        return PARSE_STORED;
    }
}

bool ZrMatchActionManager::FindBackward(u32 from, u32 kind, u32 maximumSteps, ZrMatchAction& out) const
{
    const u32 start = from < m_akActions.size() ? from : u32(m_akActions.size());
    for (u32 i = start, steps = 0; i-- > 0 && steps < maximumSteps; ++steps) {
        if (m_akActions[i].m_uKind == kind) {
            out = m_akActions[i];
            return true;
        }
    }
    return false;
}

bool ZrMatchActionManager::FindLastPenaltyKick(u32 from, ZrMatchAction& out) const
{
    return FindBackward(from, 27, ~0u, out);
}

bool ZrMatchActionManager::FindSameAction(u32 from, const ZrMatchAction& action, u32& at) const
{
    const u32 start = from < m_akActions.size() ? from : u32(m_akActions.size());
    for (u32 i = start, steps = 0; i-- > 0 && steps < WALK; ++steps) {
        if (IsSameAction(m_akActions[i], action)) {
            at = i + 1;
            return true;
        }
    }
    return false;
}

bool ZrMatchActionManager::FindOpponentBallAction(u32 index, u32& at) const
{
    if (index >= m_akActions.size())
        return false;
    const ZrMatchAction& given = m_akActions[index];
    u32 own = 0;
    for (u32 i = index + 1; i < m_akActions.size(); ++i) {
        const ZrMatchAction& q = m_akActions[i];
        if (!IsBall(q.m_uKind))
            continue;
        if (q.m_kPlayer && given.m_kPlayer && !IsSameTeam(q, given)) {
            at = i + 1;
            return true;
        }
        if (++own >= 11)
            return false;
    }
    return false;
}

bool ZrMatchActionManager::FindActionBeforeTackle(u32 index, ZrMatchAction& out) const
{
    if (index >= m_akActions.size() || m_akActions[index].m_uKind < 12 || m_akActions[index].m_uKind > 14) {
        ZR_LOG_ERROR("%s", "An action which is NOT a TACKLE_SLIDE_ATTEMPT or TACKLE_SLIDE has been used to find the "
                           "action before the tackle");
        return false;
    }
    const ZrMatchAction& tackle = m_akActions[index];
    for (u32 i = index, steps = 0; i-- > 0 && steps < WALK; ++steps) {
        const ZrMatchAction& q = m_akActions[i];
        if (!IsBall(q.m_uKind) || Kinds::IsStillOpenKind(q.m_uKind))
            continue;
        if (!(IsSamePlayer(q, tackle) && IsSameTeam(q, tackle))) {
            out = q;
            return true;
        }
    }
    return false;
}

bool ZrMatchActionManager::GetAssist(u32 index, ZrMatchAction& out) const
{
    if (index >= m_akActions.size() || m_akActions[index].m_uKind != ZrMatchAction::KIND_GOAL) {
        ZR_LOG_ERROR("%s", "A action which is NOT a GOAL has been used to get an assist. ");
        return false;
    }
    const ZrMatchAction& goal = m_akActions[index];
    if (!goal.m_kPlayer)
        return false;
    for (u32 i = index; i-- > 0;) {
        const ZrMatchAction& q = m_akActions[i];
        if (Kinds::IsRestartKind(q.m_uKind) && IsSamePlayer(q, goal))
            return false;
        if (!IsBall(q.m_uKind) || !q.m_kPlayer)
            continue;
        if (!IsSameTeam(q, goal)) {
            if (q.m_kPlayer->HeldBallLegally())
                return false;
            continue;
        }
        if (!IsSamePlayer(q, goal)) {
            out = q;
            return true;
        }
    }
    return false;
}

bool ZrMatchActionManager::FindFoulBehindPenalty(u32 index, ZrMatchAction& out) const
{
    out = ZrMatchAction();
    if (index >= m_akActions.size() || m_akActions[index].m_uKind != ZrMatchAction::KIND_PENALTY) {
        ZR_LOG_ERROR("%s", "A action which is NOT a PENALTY has been used to find the foul that caused the penalty ");
        return false;
    }
    // Settled: the first ball action reached is answered whatever its kind, so the crowd's report can tell an easy
    // shot missed by its own test of the kind and place.
    for (u32 i = index, steps = 0; i-- > 0 && steps < WALK; ++steps) {
        const ZrMatchAction& q = m_akActions[i];
        if (!IsBall(q.m_uKind) || q.m_uKind == 31 || q.m_uKind == 32)
            continue;
        out = q;
        return true;
    }
    return false;
}

bool ZrMatchActionManager::IsGoalFromKind(u32 index, u32 kind) const
{
    if (index >= m_akActions.size())
        return false;
    const ZrMatchAction& goal = m_akActions[index];
    for (u32 i = index; i-- > 0;) {
        const ZrMatchAction& q = m_akActions[i];
        if (q.m_uKind == ZrMatchAction::KIND_GOAL)
            return false;
        if (!IsBall(q.m_uKind))
            continue;
        if (!IsSamePlayer(q, goal)) {
            // A keeper's touch between the kick and the goal leaves the chain unbroken.
            const bool keeper = q.m_kPlayer && q.m_kPlayer->GetLine() == 0 && Kinds::IsGoalkeeperBallKind(q.m_uKind);
            if (Kinds::IsSetPieceKind(q.m_uKind) || !keeper)
                return false;
            continue;
        }
        if (q.m_uKind == kind)
            return true;
    }
    return false;
}

bool ZrMatchActionManager::IsGoalFromPenalty(u32 index) const
{
    if (index >= m_akActions.size() || m_akActions[index].m_uKind != ZrMatchAction::KIND_GOAL)
        ZR_LOG_ERROR("%s", "An action which is NOT a GOAL has been used to find a penalty. ");
    return IsGoalFromKind(index, 27);
}

bool ZrMatchActionManager::IsGoalFromFreeKick(u32 index) const
{
    if (index >= m_akActions.size() || m_akActions[index].m_uKind != ZrMatchAction::KIND_GOAL)
        ZR_LOG_ERROR("%s", "An action which is NOT a GOAL has been used to find a free kick. ");
    return IsGoalFromKind(index, 2);
}

ZrMatchAction ZrMatchActionManager::GetLastAction() const
{
    return m_akActions.empty() ? ZrMatchAction() : m_akActions.back();
}

bool ZrMatchActionSubscription::Take(const ZrComponentsTarget* level)
{
    Drop();
    m_kActions = ZrMatchActionManager::FindInLevel(level);
    if (m_kActions)
        m_kActions->Subscribe(m_pObject, m_pFunction);
    return IsTaken();
}

void ZrMatchActionSubscription::Drop()
{
    if (m_kActions)
        m_kActions->Unsubscribe(m_pObject, m_pFunction);
    m_kActions = nullptr;
}
