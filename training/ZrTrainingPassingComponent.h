// ZrTrainingPassingComponent: the passing exercise. On the light and medium levels its players pass in pairs side
// by side in rows: each joining player fills the first pair that lacks one and the pair is sent to its places; a
// pair starts when both players report ready, and from then on their rounds fall due. The passes themselves, the
// pair shift and the hard level's circles come with the passing drills of the training tasks.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrEntity;
class ZrPlayerBaseEntity;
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
    };

    ZrTrainingPassingComponent();
    ~ZrTrainingPassingComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Nothing while paused or without players; else the rounds due.
    void Update(ZrUpdateContext& context) override;
    // The ball spot and the unit direction; the pitch is the spot's.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Every player passes: he fills the first pair lacking one (a new pair when all are full) and the pair is
    // placed; no round falls due until his pair starts. False for null or a participant.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    // His pair is reset and his slot emptied; the players of pairs left incomplete join anew.
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // "EventPlayerReady": his state becomes 0 and his pair starts when both are ready (their round timers start);
    // a player whose pair cannot start stretches as the base's "EventPlayerReadyInQueue".
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    void RestartExercise() override;
    void OnPause() override;

    const ZrVec3& GetStartPosition() const { return m_kStartPosition; }
    const ZrVec3& GetStartDirection() const { return m_kStartDirection; }
    const std::vector<Pair>& GetPairs() const { return m_kPairs; }
    // The place of the first player of pair k (the second stands ZR_TRAINING_PASSING_PAIR_PLAYERS_DIST along D).
    ZrVec3 GetPairPlace(u32 k) const;

private:
    void JoinPair(ZrPlayerBaseEntity* player);
    void PlacePair(u32 k);
    void ResetPair(Pair& pair);
    Pair* FindPair(const ZrPlayerBaseEntity* player, bool* first);

    ZrVec3 m_kStartPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kStartDirection{0.0f, 0.0f, 0.0f};
    std::vector<Pair> m_kPairs;
};
