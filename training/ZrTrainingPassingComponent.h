// ZrTrainingPassingComponent: the passing exercise. On the light and medium levels its players pass in pairs side
// by side in rows: each joining player fills the first pair that lacks one and the pair is sent to its places; a
// pair starts when both players report ready, and from then on their rounds fall due. Each pair plays its own
// physical ball, made when the pair first starts in the physics scene of the exercise's pitch: the holder kicks it
// along the ground to his partner through his training tasks, and the partner meets it where it runs to and passes
// it back when his passing roll succeeds, or else when the passer calls for it. On the medium level one of the two
// runs: passes go into the space ahead of a standing partner (lofted) or to a running one (along the ground), each
// aim moved by the passer's kick error, and each pass moves the runner's place a pair's length. On the hard level (and
// super) the passers stand on an outer circle and pass across it to drawn targets while the inner circle's players
// go for the ball; an interceptor swaps circles with the kicker. While a pair waits for a partner,
// the pairs' first players move on one pair every ZR_TRAINING_PASSING_MIN_TIME_TO_SHIFT_PAIRS of the level clock.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrBallEntity;
class ZrEntity;
class ZrPlayerBaseEntity;
class ZrPlayerTrainingTasksComponent;
class ZrUpdateContext;

class ZrTrainingPassingComponent : public ZrTrainingExerciseComponent
{
public:
    // 0 ready at his place, 1 going to his place or playing, 2 the runner of a medium-level pair.
    struct Pair
    {
        ZrPlayerBaseEntity* m_pFirst = nullptr;
        u32 m_uFirstState = 1;
        ZrPlayerBaseEntity* m_pSecond = nullptr;
        u32 m_uSecondState = 1;
        bool m_bStarted = false;
        ZrVec3 m_kSpot{0.0f, 0.0f, 0.0f};
        // The pair's own ball (null until the pair first starts), who holds it or is to receive it, and whether
        // the holder is to pass it at the next update.
        ZrRefPtr<ZrBallEntity> m_spBall;
        ZrPlayerBaseEntity* m_pHolder = nullptr;
        ZrPlayerBaseEntity* m_pReceiver = nullptr;
        bool m_bPassDue = false;
        bool m_bMeeting = false;
        // Received with the partner too near for a pass: the pair is placed again after this update.
        bool m_bReplace = false;
        // The receiver of the pass in flight passes it straight back (his passing roll succeeded).
        bool m_bPassBack = false;
        ZrVec3 m_kMeetPoint{0.0f, 0.0f, 0.0f};
        f32 m_fSinceKick = 0.0f;
        // The ball's clock when it was laid down: its first kick waits until the ball has run an update since.
        f32 m_fLaidClock = 0.0f;
        // Where the last medium-level pass was aimed, after the kick error.
        ZrVec3 m_kLastAim{0.0f, 0.0f, 0.0f};
    };

    // A player of the hard level's circles: 0 ready at his place, 1 going to it or playing.
    struct CirclePlayer
    {
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        u32 m_uState = 1;
    };

    ZrTrainingPassingComponent();
    ~ZrTrainingPassingComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Within this ground distance of a ball below RECEIVE_HEIGHT a receiver takes it.
    static constexpr f32 RECEIVE_REACH = 1.0f;
    static constexpr f32 RECEIVE_HEIGHT = 1.5f;
    // Below this speed a ball that has not reached its receiver is met where it lies.
    static constexpr f32 MEET_SPEED = 1.5f;

    // Nothing while paused or without players; else the rounds due, then each started pair's ball: passed when a
    // pass is due, taken by its receiver within reach, met by him when it slows before him, and a ball out of the
    // exercise's box resets its pair.
    void Update(ZrUpdateContext& context) override;
    // The ball spot and the unit direction; the pitch is the spot's.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Every player passes: he fills the first pair lacking one (a new pair when all are full) and the pair is
    // placed; no round falls due until his pair starts. False for null or a participant.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    // His pair is reset and his slot emptied; the players of pairs left incomplete join anew.
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // "EventPlayerReady": his state becomes 0 and his pair starts when both are ready (their round timers start,
    // the pair's ball is made once at the first player's feet and he holds it and passes first); a player whose
    // pair cannot start stretches as the base's "EventPlayerReadyInQueue". "PassingEventBallReceived": his partner
    // is to have it back at the next update. "PassingEventCallPass": a partner who kept the ball and runs on with it
    // (his AI continuing with his speed and direction) passes it to the caller at the next update.
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    void RestartExercise() override;
    void OnPause() override;
    // The exercise's balls leave their physics scene and the activity, and its players' AIs let them go; then the
    // base's.
    bool OnTargetDetach(bool bulk) override;

    const ZrVec3& GetStartPosition() const { return m_kStartPosition; }
    const ZrVec3& GetStartDirection() const { return m_kStartDirection; }
    const std::vector<Pair>& GetPairs() const { return m_kPairs; }
    // The place of the first player of pair k (the second stands ZR_TRAINING_PASSING_PAIR_PLAYERS_DIST along D).
    ZrVec3 GetPairPlace(u32 k) const;

    // The hard level's circles: the outer passers and the inner interceptors, in joining order.
    const std::vector<CirclePlayer>& GetOuterCircle() const { return m_kOuter; }
    const std::vector<CirclePlayer>& GetInnerCircle() const { return m_kInner; }
    ZrBallEntity* GetCircleBall() const { return m_spCircleBall.Get(); }
    // The outer radius for the inner circle's size: half with one interceptor, three quarters with two.
    f32 GetOuterRadius() const;
    // The outer player to pass to: a Park-Miller draw over the outer circle from the given value, moved on to the
    // next outer player when it hits the passer; null with fewer than two outer players.
    ZrPlayerBaseEntity* DrawPassTarget(const ZrPlayerBaseEntity* passer, u32 value) const;
    u32 GetInterceptionCount() const { return m_uInterceptions; }
    // Pass targets' own passing rolls, and receptions played on to the target chosen while the ball came.
    u32 GetTargetRollCount() const { return m_uTargetRolls; }
    u32 GetPlayedOnCount() const { return m_uPlayedOn; }
    // The player the ball in flight goes to, or the holder's target; null while none is.
    ZrPlayerBaseEntity* GetPassTarget() const { return m_pTarget; }
    // The next target chosen for the player the ball goes to; null while none is.
    ZrPlayerBaseEntity* GetNextTarget() const { return m_pNextTarget; }

    // Passes kicked and receptions by the exercise's pairs and circles since it was made.
    u32 GetPassCount() const { return m_uPasses; }
    u32 GetReceptionCount() const { return m_uReceptions; }
    // Places moved by medium-level passes (a runner going or coming back).
    u32 GetShiftCount() const { return m_uShifts; }
    // Receivers who kept the ball and ran on with it, and passes their partners called for and were given.
    u32 GetRunOnCount() const { return m_uRunOns; }
    u32 GetCalledPassCount() const { return m_uCalledPasses; }

private:
    void JoinPair(ZrPlayerBaseEntity* player);
    void UpdatePairShift();
    // The hard level (and super, run as hard).
    bool IsCircleLevel() const;
    void JoinCircle(ZrPlayerBaseEntity* player);
    void PlaceCircles();
    void ResetCircle();
    bool OnCircleReady(ZrPlayerBaseEntity* player);
    void UpdateCircle(f32 delta);
    void PassInCircle();
    void ReceiveInCircle(ZrPlayerBaseEntity* receiver);
    void Intercept(ZrPlayerBaseEntity* interceptor);
    // Paused; a player holding a critical failure gets the exercise's failure, else it restarts.
    void FailCircle();
    CirclePlayer* FindInCircle(const ZrPlayerBaseEntity* player, bool* outer);
    ZrPlayerBaseEntity* NearestInner(const ZrVec3& from, const ZrVec3& to) const;
    // Made in the activity, in the scene of the exercise's pitch; false with the ball's own log line.
    bool MakeBall(Pair& pair);
    void UpdateBall(Pair& pair);
    void Pass(Pair& pair);
    void PassMedium(Pair& pair, ZrPlayerTrainingTasksComponent& tasks);
    static u32& StateOf(Pair& pair, const ZrPlayerBaseEntity* player);
    void Receive(Pair& pair, ZrPlayerBaseEntity* receiver, bool counted);
    void RunOnWithBall(Pair& pair, ZrPlayerBaseEntity* receiver);
    bool OnReceivedEvent(ZrEntity* entity);
    bool OnCallPass(ZrEntity* entity);
    void PlacePair(u32 k);
    void ResetPair(Pair& pair);
    Pair* FindPair(const ZrPlayerBaseEntity* player, bool* first);

    ZrVec3 m_kStartPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kStartDirection{0.0f, 0.0f, 0.0f};
    std::vector<Pair> m_kPairs;
    // Balls of pairs that broke up, for the next pair that starts.
    std::vector<ZrRefPtr<ZrBallEntity>> m_kSpareBalls;
    u32 m_uPasses = 0;
    u32 m_uReceptions = 0;
    u32 m_uShifts = 0;
    u32 m_uRunOns = 0;
    u32 m_uCalledPasses = 0;
    // The level clock of the last pair shift; unset below the players a shift needs.
    f32 m_fPairShiftTime = -3.4028235e38f;
    std::vector<CirclePlayer> m_kOuter;
    std::vector<CirclePlayer> m_kInner;
    ZrRefPtr<ZrBallEntity> m_spCircleBall;
    bool m_bCircleStarted = false;
    ZrPlayerBaseEntity* m_pCircleHolder = nullptr;
    // The pass target and where he stood when chosen.
    ZrPlayerBaseEntity* m_pTarget = nullptr;
    ZrVec3 m_kTargetAt{0.0f, 0.0f, 0.0f};
    ZrPlayerBaseEntity* m_pLastKicker = nullptr;
    // Chosen after the target's passing roll succeeded, with where he stood then.
    ZrPlayerBaseEntity* m_pNextTarget = nullptr;
    ZrVec3 m_kNextTargetAt{0.0f, 0.0f, 0.0f};
    u32 m_uTargetRolls = 0;
    u32 m_uPlayedOn = 0;
    bool m_bCirclePassDue = false;
    bool m_bCircleMeeting = false;
    ZrVec3 m_kCircleMeetPoint{0.0f, 0.0f, 0.0f};
    f32 m_fCircleSinceKick = 0.0f;
    f32 m_fCircleLaidClock = 0.0f;
    u32 m_uInterceptions = 0;
};
