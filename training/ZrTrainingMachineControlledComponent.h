// ZrTrainingMachineControlledComponent: the gym's machine exercises. Each machine of the exercise's scene takes one
// player at a time: he walks to it, gets on, works through the machine's character animation (its variant chosen by
// the exercise level) while the machine plays its own sequences, and hands it to the first of the queue when he is
// done, joining the queue's end; with nobody waiting he starts again. Its rounds are the base's; a round that
// injures marks the machine, so that the player leaving it plays its injury animation. A bench holding a helper's
// place takes one coach, who goes to help each player starting on it.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrEntity;
class ZrPlayerBaseEntity;
class ZrUpdateContext;

class ZrTrainingMachineControlledComponent : public ZrTrainingExerciseComponent
{
public:
    struct Machine
    {
        ZrEntity* m_pMachine = nullptr;
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        ZrLabel8 m_kCharacterAnimation;
        ZrLabel8 m_kGetOnAnimation;
        ZrLabel8 m_kGetOffAnimation;
        ZrLabel8 m_kObjectAnimation;
        ZrLabel8 m_kInjuryAnimation;
        bool m_bInjuredThisRound = false;
    };

    ZrTrainingMachineControlledComponent();
    ~ZrTrainingMachineControlledComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The base's attach, then every child of the scene whose name holds "Machine" becomes a free machine with the
    // five animation labels of its tags.
    bool OnTargetAttach() override;
    // The due rounds; an injury marks the machine of the injured player.
    void Update(ZrUpdateContext& context) override;
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused for a member; he takes a free machine, else joins the queue. No round falls due before he is on it.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    // His machine goes to the first of the queue (or stands free); he plays its injury or get-off animation.
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // Only for a player on a machine; any other is refused (false).
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    // A machine with the place of a helper ("D_Bip01_CoachGround", the bench press) wants a coach.
    bool IsCoachRequired() const override;
    // One coach at a time: a second is refused; none lets the held one go. Taken only where a machine has a helper's
    // place; he helps each player starting on such a machine while he helps nobody else.
    bool SetCoach(ZrPersonEntity* coach) override;
    // "light", "medium" or "hard" by the level; "light" for any other.
    static ZrLabel8 VariantOfLevel(u32 level);

    const std::vector<Machine>& GetMachines() const { return m_kMachines; }
    const std::vector<ZrPlayerBaseEntity*>& GetQueue() const { return m_aQueue; }
    // Null for a player on no machine.
    const Machine* FindMachine(const ZrPlayerBaseEntity* player) const;
    // Where the queue's first place is: 9 m behind the spot.
    ZrVec3 GetQueueStart() const;

private:
    Machine* FindMachineOf(const ZrPlayerBaseEntity* player);
    void LineUpQueue();
    void SendToMachine(Machine& machine, ZrPlayerBaseEntity* player);
    void StartOnMachine(Machine& machine, ZrPlayerBaseEntity* player);
    // The held coach goes to help the player at the machine when it has a helper's place and he is free.
    void CallCoachTo(Machine& machine, ZrPlayerBaseEntity* player);
    // A coach walking to or helping the player forgets him.
    void ReleaseCoachFrom(const ZrPlayerBaseEntity* player);
    // Hands the machine to the first of the queue; false (and the machine free) with nobody waiting.
    bool GiveToNext(Machine& machine);
    static void PlaySequence(ZrEntity* machine, ZrLabel8 sequence);

    std::vector<Machine> m_kMachines;
    std::vector<ZrPlayerBaseEntity*> m_aQueue;
    ZrVec3 m_vSpot{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vForward{1.0f, 0.0f, 0.0f};
    ZrVec3 m_vSide{0.0f, -1.0f, 0.0f};
};
