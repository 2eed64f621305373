// ZrPunishmentDrillSergeantComponent: the punished players stand to attention on the location's marked spots while
// a drill sergeant paces between the two ends of his path, stops in front of a drawn soldier, shouts at him a drawn
// number of times and then does push-ups with him. The scene is driven by the ends of the walks and animations;
// spots keep the location's order so that every draw picks the same soldier in every run.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

extern ZrConstString16 g_kPunishmentDrillSergeantModelPath;
extern f32 g_fPunishmentDrillSergeantEndPathDistance;
extern u32 g_uPunishmentDrillSergeantMinWalkRound;
extern u32 g_uPunishmentDrillSergeantMaxWalkRound;
extern u32 g_uPunishmentDrillSergeantMinShoutRound;
extern u32 g_uPunishmentDrillSergeantMaxShoutRound;
extern f32 g_fPunishmentDrillSergeantShoutDistance;
extern u32 g_uPunishmentDrillSergeantMaxPlayers;

class ZrPunishmentDrillSergeantComponent : public ZrTrainingExerciseComponent
{
public:
    enum ESergeantState : u32
    {
        SERGEANT_IDLE = 0,
        SERGEANT_TO_FAR_END = 1,
        SERGEANT_TO_NEAR_END = 2,
        SERGEANT_SHOUTING = 3,
        SERGEANT_PUSH_UPS = 4,
    };
    struct Spot
    {
        ZrEntity* m_pObject = nullptr;
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
    };

    ZrPunishmentDrillSergeantComponent();
    ~ZrPunishmentDrillSergeantComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Rounds while there are players; without players a busy sergeant goes back to the near end.
    void Update(ZrUpdateContext& context) override;
    // The path's ends across the direction, the sergeant at the near end and the free spots.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused for a player already in it and when no spot is free; he walks to the first free spot.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    // MIN + (next draw mod (MAX - MIN)); a range without room (MAX not above MIN) still takes its draw and gives MIN.
    u32 DrawCount(u32 min, u32 max);

    u32 GetState() const { return m_uState; }
    u32 GetCount() const { return m_uCount; }
    ZrPlayerBaseEntity* GetShoutedSoldier() const { return m_pShouted; }
    const std::vector<Spot>& GetSpots() const { return m_kSpots; }
    const ZrVec3& GetNearEnd() const { return m_vNearEnd; }
    const ZrVec3& GetFarEnd() const { return m_vFarEnd; }

private:
    void SendSergeantToNearEnd();
    void StartWalk();
    void SendPlayersToSpots();
    void SergeantWalkTo(const ZrVec3& point, const ZrVec3& facing);
    void PlayOn(ZrEntity* person, ZrLabel8 animation) const;
    Spot* FindSpotOf(const ZrPlayerBaseEntity* player);

    std::vector<Spot> m_kSpots;
    u32 m_uState = SERGEANT_IDLE;
    u32 m_uCount = 0;
    ZrPlayerBaseEntity* m_pShouted = nullptr;
    ZrVec3 m_vNearEnd{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vFarEnd{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{0.0f, 0.0f, 0.0f};
};
