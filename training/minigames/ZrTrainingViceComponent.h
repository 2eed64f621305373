// ZrTrainingViceComponent: the addiction cure. A psychologist and the players sit on the circle's chairs and take
// turns speaking while the vices manager lowers the treated vice of each seated player; the points it falls are
// counted into the club's statistic, and a player whose vice reached zero leaves through his planner. Chairs and
// players are kept in the location's and the joining order, so that "the first free chair" and the speaker's draw
// are the same in every run.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <utility>
#include <vector>

extern ZrConstString16 g_kAddictionExercisesPsychologistModelPath;
extern ZrConstString8 g_kAddictionExercisesPsychologistsModelListName;

class ZrTrainingViceComponent : public ZrTrainingExerciseComponent
{
public:
    struct Seat
    {
        ZrEntity* m_pChair = nullptr;
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        bool m_bPsychologist = false;
    };

    ZrTrainingViceComponent();
    ~ZrTrainingViceComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The vice bookkeeping of every player when the type treats a vice; no rounds.
    void Update(ZrUpdateContext& context) override;
    // The psychologist, the treated vice and the chairs; he sits on the first chair.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused for a player already in it and when no chair is free; he walks to a free chair and sits.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // A player seated starts the circle and his therapy; a speech's end starts the next talking round.
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    // One talking round: the psychologist speaks, or a drawn seated player does (the psychologist when nobody is
    // left to draw from, or when the drawn one is not seated yet).
    void Talk(bool psychologistSpeaks);

    u32 GetTreatedVice() const { return m_uTreatedVice; }
    bool IsCircleStarted() const { return m_bCircleStarted; }
    const std::vector<Seat>& GetSeats() const { return m_kSeats; }
    // The seat of the player; null for none.
    const Seat* FindSeat(const ZrPlayerBaseEntity* player) const;

private:
    Seat* FindSeatOf(const ZrPlayerBaseEntity* player);
    f32 CurrentVice(ZrPlayerBaseEntity* player) const;
    f32* StoredVice(const ZrPlayerBaseEntity* player);
    void PlayOn(ZrEntity* person, ZrLabel8 animation, bool flag) const;

    std::vector<Seat> m_kSeats;
    std::vector<std::pair<ZrPlayerBaseEntity*, f32>> m_kViceValues;
    std::vector<ZrPlayerBaseEntity*> m_kSeated;
    bool m_bCircleStarted = false;
    u32 m_uTreatedVice = 0;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{0.0f, 0.0f, 0.0f};
};
