// ZrPlayerEntity: a footballer of the club world, the training pitch and the match (the ball, ZrBallEntity, is
// included for the callers that take both from here). The
// player is a person through the player base and carries the match machinery as components (position, marking,
// match tasks, training tasks, support runs, pass calculation), made and attached by the agent's post-creation, his
// AI a player AI, a link to the physics scene his actors are in, his match kit and his visual modes. Until the
// match's agents run he also keeps his team side, match state, the sixteen match skills the debug keys write, the
// dribbling-directions debug flag and a count of his animation refreshes (his role and line are his position
// component's); the ball keeps its owner and motion.
#pragma once

#include "app/ZrEntity.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"

class ZrPassCalculation;
class ZrPhysicsScene;
class ZrPlayerAiComponent;
class ZrPlayerAnimationComponent;
class ZrPlayerMarkingComponent;
class ZrPlayerPositionComponent;
class ZrPlayerSupportRunsComponent;
class ZrPlayerTasksComponent;
class ZrPlayerTrainingTasksComponent;

class ZrPlayerEntity : public ZrPlayerBaseEntity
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
    // No line (callers without a player).
    static constexpr u32 LINE_UNSET = 0xFFFFFFFFu;

    // The player modes: 0 none, 1 training, 2 match.
    static constexpr u32 MODE_NONE = 0;
    static constexpr u32 MODE_TRAINING = 1;
    static constexpr u32 MODE_MATCH = 2;

    ZrPlayerEntity();
    ~ZrPlayerEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The object when its class is ZrPlayerEntity or derived from it, else null.
    static ZrPlayerEntity* DynamicCast(ZrObject* object);
    static bool IsPlayerOnPitch(const ZrPlayerEntity* player);

    //--- the player components (each none without one: callers test)
    static ZrPlayerAiComponent* GetPlayerAiComponent(const ZrPlayerEntity* player);
    static ZrPlayerAnimationComponent* GetPlayerAnimationComponent(const ZrPlayerEntity* player);
    static bool HasPlayerComponents(const ZrPlayerEntity* player);
    ZrPlayerPositionComponent* GetPositionComponent() const { return m_kPosition.Get(); }
    ZrPlayerMarkingComponent* GetMarkingComponent() const { return m_kMarking.Get(); }
    ZrPlayerTasksComponent* GetTasksComponent() const { return m_kTasks.Get(); }
    ZrPlayerTrainingTasksComponent* GetTrainingTasksComponent() const { return m_kTrainingTasks.Get(); }
    ZrPlayerSupportRunsComponent* GetSupportRunsComponent() const { return m_kSupportRuns.Get(); }
    ZrPassCalculation* GetPassCalculation() const { return m_kPassCalculation.Get(); }

    //--- match queries
    // The AI's node position, each coordinate rounded to a multiple of 0.01 (ceil(v / 0.01 - 0.5) * 0.01).
    static ZrVec3 GetRoundedPosition(const ZrPlayerEntity* player);
    // False only with both player components while sliding, falling or stumbling.
    static bool IsFreeToAct(const ZrPlayerEntity* player);
    // The goalkeeper's or the outfield kit of his team's entry in the match manager; 0 without a team or a match
    // manager.
    static u32 GetMatchKit(const ZrPlayerEntity* player, bool goalkeeperKit);

    //--- the physics scene his actors are in
    // False with "%s is already attached to %s\n" while linked to a scene: the first link stays.
    static bool AttachToPhysicsScene(ZrPlayerEntity* player, ZrPhysicsScene* scene);
    // False when no scene is linked.
    static bool DetachFromPhysicsScene(ZrPlayerEntity* player);
    static void SetPhysicsCollisions(ZrPlayerEntity* player, bool enabled);
    static bool ArePhysicsCollisionsEnabled(const ZrPlayerEntity* player) { return player->m_bPhysicsCollisions; }
    // His collision shapes on or off (the contact skin 0.4 when switched on), the flag kept.
    void SetCollisionBodyActive(bool active);
    bool IsCollisionBodyActive() const { return m_bCollisionBodyActive; }
    ZrPhysicsScene* GetPhysicsScene() const { return m_kPhysicsScene.Get(); }

    // "MatchOtherRole" is first registered from the training dresses in his match kit; then the agent switches to
    // the mode, keeping the previous one, with his place set again after the switch.
    static void ChangeVisualMode(ZrPlayerEntity* player, ZrLabel8 mode);

    // Mode 2 chooses the default match task, mode 1 and 0 return the tasks to "null task" (0 also the training tasks
    // to "no training"); then the mode is stored.
    void SetMode(u32 mode) override;
    // Teleported and set there, then each component reset: position, marking, tasks, training tasks, support runs,
    // pass calculation.
    virtual void ResetAtPosition(f32 x, f32 y, f32 z);
    // The person's attach, then mode 0.
    bool AttachToLevel() override;
    // The match tasks drop their match, then the person's detach.
    bool DetachFromLevel(bool value) override;

    // The position role, a ZrMatchTypes::PlayerPosition (0 goalkeeper to 14, ROLE_NONE none) as the line-up entry's
    // kind gives it, not a formation role code; the role tests read its line.
    static constexpr u32 ROLE_NONE = 15;
    // The line of a position role: 0 goalkeeper, 1 wing-back to sweeper, 2 winger to central midfield, 3 forwards,
    // LINE_BENCH for none.
    static u32 GetLineOfPositionRole(u32 role);
    // Held by the position component as its position kind (made here when the player has none yet).
    void SetRole(u32 role);
    u32 GetRole() const;
    bool IsGoalkeeper() const;
    bool IsDefence() const;
    bool IsMidfield() const;
    bool IsAttack() const;
    // 1 for the away side.
    void SetTeam(u32 team) { m_uTeam = team; }
    u32 GetTeam() const { return m_uTeam; }
    // The number on his shirt, as the fourth official's board shows it; 0 until the match gives it.
    void SetShirtNumber(i32 number) { m_iShirtNumber = number; }
    i32 GetShirtNumber() const { return m_iShirtNumber; }
    // The Players record he plays for.
    void SetPlayerRecord(u32 record) { m_uPlayerRecord = record; }
    u32 GetPlayerRecord() const { return m_uPlayerRecord; }
    void SetMatchState(u32 state) { m_uMatchState = state; }
    u32 GetMatchState() const { return m_uMatchState; }
    // The line his team's position gives him: 0 goalkeeper to 3 attacker, 4 the bench, 5 off the pitch, held by the
    // position component (made here when the player has none yet). Until it is placed, it follows his match state
    // and the line of his position role.
    void SetLine(u32 line);
    u32 GetLine() const;
    // Whether his last touch held the ball legally (a deflection or a handball does not); the action log's assist
    // walk stops at an opponent's touch that did.
    bool HeldBallLegally() const { return m_bHeldBallLegally; }
    void SetHeldBallLegally(bool held) { m_bHeldBallLegally = held; }

    f32 (&GetMatchSkills())[SKILL_COUNT] { return m_afMatchSkills; }
    bool IsDribblingDirectionsShown() const { return m_bDribblingDirections; }
    void SetDribblingDirectionsShown(bool shown) { m_bDribblingDirections = shown; }
    // The animation takes the changed skills.
    void RefreshAnimation() { ++m_uAnimationRefreshes; }
    u32 GetAnimationRefreshes() const { return m_uAnimationRefreshes; }

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    // The person's components, then the six missing ones: position, marking, tasks, training tasks, support runs,
    // pass calculation.
    void CreateComponents() override;
    // The person's attachment, then the six appended: support runs, position, marking, pass calculation, training
    // tasks, tasks. Each is tried after a failure.
    bool AttachComponents() override;
    virtual void CreatePositionComponent();
    // The position component, made when missing (the role and line live there).
    ZrPlayerPositionComponent* PositionHolder();
    virtual void CreateMarkingComponent();
    virtual void CreateTasksComponent();
    virtual void CreateTrainingTasksComponent();
    virtual void CreateSupportRunsComponent();
    virtual void CreatePassCalculation();

private:
    ZrRefPtr<ZrPlayerPositionComponent> m_kPosition;
    ZrRefPtr<ZrPlayerMarkingComponent> m_kMarking;
    ZrRefPtr<ZrPlayerTasksComponent> m_kTasks;
    ZrRefPtr<ZrPlayerTrainingTasksComponent> m_kTrainingTasks;
    ZrRefPtr<ZrPlayerSupportRunsComponent> m_kSupportRuns;
    ZrRefPtr<ZrPassCalculation> m_kPassCalculation;
    ZrRefPtr<ZrPhysicsScene> m_kPhysicsScene;
    bool m_bPhysicsCollisions = false;
    bool m_bCollisionBodyActive = true;

    u32 m_uTeam = 0;
    u32 m_uPlayerRecord = 0;
    i32 m_iShirtNumber = 0;
    u32 m_uMatchState = 0;
    bool m_bHeldBallLegally = true;
    f32 m_afMatchSkills[SKILL_COUNT];
    bool m_bDribblingDirections = false;
    u32 m_uAnimationRefreshes = 0;
};

// The ball has its own header; callers of this one keep it.
#include "match/ZrBallEntity.h"

