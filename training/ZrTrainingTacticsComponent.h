// ZrTrainingTacticsComponent: the tactical lessons of the lockers room. Each player takes a free chair of the room
// and sits; an assistant-manager coach made by the exercise stands at the level's "TacticsBoard" and, once he is
// there with somebody taking part, alternates calls for attention with the explanation the exercise type asks for.
// Rounds fall due only while the lesson runs; a player leaving gives his chair back.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <utility>
#include <vector>

class ZrEntity;
class ZrObject;
class ZrPersonEntity;
class ZrPlayerBaseEntity;
class ZrUpdateContext;

class ZrTrainingTacticsComponent : public ZrTrainingExerciseComponent
{
public:
    static const ZrLabel8 SAT_DOWN;        // "SITDOWNSTATICCHAIR"
    static const ZrLabel8 LISTENING;       // "TRAININGTACTICALLESSON"
    static const ZrLabel8 GET_ATTENTION;   // "GETATTENTION"
    static const ZrLabel8 EXPLAIN_TACTICS; // "EXPLAINTACTICS"
    static const ZrLabel8 EXPLAIN_MOTIVATION;
    static const ZrLabel8 EXPLAIN_CREATIVITY;
    static const ZrLabel8 EMPTY_ROOM; // "EmptyRoom"
    static constexpr u32 TACTICS_COACH = 4;
    // How near the place before his chair a player stands when he sits down.
    static constexpr f32 CHAIR_REACHED_METRES = 0.5f;

    ZrTrainingTacticsComponent();
    ~ZrTrainingTacticsComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Players who reached the place before their chairs sit down; the rounds, only with a coach, somebody taking part and the lesson running.
    void Update(ZrUpdateContext& context) override;
    // The coach's place is the board's plus ZR_TRAINING_TACTIC_COACH_DIST along the reversed direction, on the
    // ground; the coach is made there and sent to it.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // A second coach is refused; none given lets the present one go (he waits) and stops the lesson.
    bool SetCoach(ZrPersonEntity* coach) override;
    // Refused for a member; he takes a free chair of the room and goes to sit, or stands when none is free.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    // Only for a member; gives his chair back (false without the ownership manager).
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    // The explanation the exercise type asks for.
    static ZrLabel8 ExplanationOfType(u32 type);

    ZrEntity* GetTacticsBoard() const { return m_pBoard; }
    const ZrVec3& GetCoachPosition() const { return m_vCoachPosition; }
    bool IsCoachReady() const { return m_bCoachReady; }
    bool IsLessonRunning() const { return m_bLessonRunning; }
    // The chair the player took; null for one standing or not taking part.
    ZrObject* GetChairOf(const ZrPlayerBaseEntity* player) const;

private:
    void PlaceCoach();
    void SeatPlayer(ZrPlayerBaseEntity* player);
    void StartLesson();
    void SitWhoReachedTheirChairs();
    bool IsCoachEntity(const ZrEntity* entity) const;

    ZrEntity* m_pBoard = nullptr; // not counted: a level object outliving the lesson
    std::vector<std::pair<ZrPlayerBaseEntity*, ZrObject*>> m_aChairs;
    std::vector<ZrPlayerBaseEntity*> m_aWalkingToChair;
    ZrVec3 m_vSpot{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vForward{1.0f, 0.0f, 0.0f};
    ZrVec3 m_vSide{0.0f, -1.0f, 0.0f};
    ZrVec3 m_vCoachPosition{0.0f, 0.0f, 0.0f};
    bool m_bCoachReady = false;
    bool m_bLessonRunning = false;
};
