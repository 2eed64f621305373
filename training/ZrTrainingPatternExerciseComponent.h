// ZrTrainingPatternExerciseComponent: the base of the lane drills. Every "TrainingExerciseStartPosition" object of
// the exercise's location is a lane; a joining player queues at the lane with the fewest players behind its start,
// and the front player runs to the lane's end when he stands ready and the lane is free, then queues again. The
// drills decide the lane's length, the runner's animation and his move through three hooks. Rounds are the base's
// and start when a player first stands ready at his lane. Queues keep the order players joined in.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrTrainingPatternExerciseComponent : public ZrTrainingExerciseComponent
{
public:
    struct Lane
    {
        ZrPlayerBaseEntity* m_pRunner = nullptr;
        ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
        ZrVec3 m_vEnd{0.0f, 0.0f, 0.0f};
        std::vector<ZrPlayerBaseEntity*> m_kQueue;
        // The queued players standing at their places (they reported ready since the queue last moved up).
        std::vector<ZrPlayerBaseEntity*> m_kStanding;
    };

    ZrTrainingPatternExerciseComponent();
    ~ZrTrainingPatternExerciseComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The rounds while it has players.
    void Update(ZrUpdateContext& context) override;
    // Keeps the start and the normalised direction D; one lane per start object of the location: its start moves
    // back along the given direction by the lane offset and aside along D x up by the side offset, and its end lies
    // the course length ahead along D.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // The drill's course length at the exercise's level and its lanes' offsets; 0 here.
    virtual f32 GetCourseLength() const { return 0.0f; }
    virtual f32 GetLaneOffset() const { return 0.0f; }
    virtual f32 GetLaneSideOffset() const { return 0.0f; }
    // The easy count at the light level, the mid count at the medium one, the hard count at any other.
    f32 CountForLevel(f32 easy, f32 mid, f32 hard) const;
    // Refused for a player already in it and when there is no lane.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // "EventPlayerReady" of a lane's front player starts his run when the lane is free, of its runner ends the run
    // (and starts the front player's when he stands at the start); other queued players stretch. Animation ends of its players are taken; anything else is the base's.
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    //--- the drills' hooks
    virtual void OnRunStart(ZrPlayerBaseEntity*) {}
    // Sends the runner to the end; the base walks him there through his training tasks.
    virtual void RunToEnd(ZrPlayerBaseEntity* runner, const ZrVec3& end);
    virtual void OnRunEnd(ZrPlayerBaseEntity*) {}

    const std::vector<Lane>& GetLanes() const { return m_kLanes; }
    const ZrVec3& GetStart() const { return m_vStart; }
    const ZrVec3& GetDirection() const { return m_vDirection; }
    // The lane the player runs or queues in; null for none.
    const Lane* FindLane(const ZrPlayerBaseEntity* player) const;
    bool IsRunning(const ZrPlayerBaseEntity* player) const;

protected:
    std::vector<Lane>& Lanes() { return m_kLanes; }
    // The runner turns toward the exercise's direction by a quarter turn at most (when asked) and plays the
    // animation.
    void StartRunAnimation(ZrPlayerBaseEntity* runner, ZrLabel8 animation, bool turn);

private:
    Lane* FindLaneOf(const ZrPlayerBaseEntity* player);
    void LayOutQueue(Lane& lane);
    void StartRun(Lane& lane);

    std::vector<Lane> m_kLanes;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{0.0f, 0.0f, 0.0f};
};
