// ZrPlayerEntity and ZrBallEntity: a player and the ball of a 3D match, as the match's teams hold them. Least form
// until the match's agents run: the player's role, team side, match state, the sixteen match skills the debug keys
// write, the dribbling-directions debug flag and a count of his animation refreshes; the ball is only its entity.
#pragma once

#include "app/ZrEntity.h"

class ZrPlayerEntity : public ZrEntity
{
public:
    static constexpr u32 SKILL_COUNT = 16;
    // Match states 0 to 3 are on the pitch.
    static constexpr u32 LAST_ON_PITCH_STATE = 3;
    // A substitute waiting on the bench.
    static constexpr u32 BENCH_STATE = 4;
    static constexpr u32 LINE_ATTACKER = 3;
    static constexpr u32 LINE_BENCH = 4;
    static constexpr u32 LINE_OFF = 5;
    static constexpr u32 LINE_UNSET = 0xFFFFFFFFu;

    ZrPlayerEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The object when its class is ZrPlayerEntity or derived from it, else null.
    static ZrPlayerEntity* DynamicCast(ZrObject* object);
    static bool IsPlayerOnPitch(const ZrPlayerEntity* player);

    // The formation role (ZrFormationData roles); the role tests read its line.
    void SetRole(u32 role) { m_uRole = role; }
    u32 GetRole() const { return m_uRole; }
    bool IsGoalkeeper() const;
    bool IsDefence() const;
    bool IsMidfield() const;
    bool IsAttack() const;
    // 1 for the away side.
    void SetTeam(u32 team) { m_uTeam = team; }
    u32 GetTeam() const { return m_uTeam; }
    // The Players record he plays for.
    void SetPlayerRecord(u32 record) { m_uPlayerRecord = record; }
    u32 GetPlayerRecord() const { return m_uPlayerRecord; }
    void SetMatchState(u32 state) { m_uMatchState = state; }
    u32 GetMatchState() const { return m_uMatchState; }
    // The line his team's position gives him: 0 goalkeeper to 3 attacker, 4 the bench, 5 off the pitch. Until it is
    // set, it follows his match state and the line of his role.
    void SetLine(u32 line) { m_uLine = line; }
    u32 GetLine() const;

    f32 (&GetMatchSkills())[SKILL_COUNT] { return m_afMatchSkills; }
    bool IsDribblingDirectionsShown() const { return m_bDribblingDirections; }
    void SetDribblingDirectionsShown(bool shown) { m_bDribblingDirections = shown; }
    // The animation takes the changed skills.
    void RefreshAnimation() { ++m_uAnimationRefreshes; }
    u32 GetAnimationRefreshes() const { return m_uAnimationRefreshes; }

private:
    u32 m_uRole = 0;
    u32 m_uTeam = 0;
    u32 m_uPlayerRecord = 0;
    u32 m_uMatchState = 0;
    u32 m_uLine = LINE_UNSET;
    f32 m_afMatchSkills[SKILL_COUNT];
    bool m_bDribblingDirections = false;
    u32 m_uAnimationRefreshes = 0;
};

class ZrBallEntity : public ZrEntity
{
public:
    ZrBallEntity() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
