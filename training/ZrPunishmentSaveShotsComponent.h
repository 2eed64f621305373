// ZrPunishmentSaveShotsComponent: the punishment in which the punished players take turns in goal while a ball
// machine behind the exercise throws objects at them. The objects come from an XML list, each with a weight for how
// often it is thrown and the reactions the keeper may show to it (a save, clearing it, dodging it, parrying it).
// After more than ZR_PUNISHMENT_SAVE_SHOTS_SHOTS_TO_CHANGE_KEEPER shots the keeper changes; the others wait in a
// queue beside the goal. Its rounds are the base's.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <cfloat>
#include <vector>

class ZrBallEntity;
class ZrEntity;
class ZrPlayerBaseEntity;
class ZrUpdateContext;
class ZrXmlNode;

class ZrPunishmentSaveShotsComponent : public ZrTrainingExerciseComponent
{
public:
    // The shot kinds; the first four double as the bits of an object's action mask.
    enum EShotKind : u32
    {
        SHOT_SAVE = 1,
        SHOT_CLEAN = 2,
        SHOT_DODGE = 4,
        SHOT_PARRY = 8,
        SHOT_BURST = 16,
    };
    // The objects file is outside input: at most this many objects, each weight finite and at most MAX_WEIGHT.
    static constexpr u32 MAX_OBJECTS = 32;
    static constexpr f32 MAX_WEIGHT = 1.0e6f;

    struct ObjectToThrow
    {
        ZrLabel8 m_kName;
        ZrRefPtr<ZrBallEntity> m_spEntity;
        f32 m_fProbability = 0.0f;
        u8 m_uActionMask = 0;
        ZrPath m_kPath;
    };

    // Reads the objects of ZR_PUNISHMENT_SAVE_SHOTS_PATH.
    ZrPunishmentSaveShotsComponent();
    ~ZrPunishmentSaveShotsComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    //--- the objects file
    // Clears the list, then reads the "object" children of the "config" root from the last to the first; reading
    // stops at an object missing an attribute or holding a bad one, keeping those read. False (one line each) for a
    // file that cannot be read, a wrong root or a bad object; "ZrPunishmentSaveShotsComponent, xml file not found!"
    // follows at error level.
    bool LoadObjects(const ZrPath& path);
    bool LoadObjectsFrom(const ZrXmlNode* root);
    // Bits 1 "save", 2 "clean", 4 "dodge", 8 "parry" for each word the text holds.
    static u8 ParseActionMask(const ZrStringBase16& text);
    const std::vector<ObjectToThrow>& GetObjects() const { return m_aObjectsToThrow; }
    f32 GetTotalProbability() const { return m_fTotalProbability; }

    //--- the draws
    // The first object whose running sum of weights exceeds p; when p reaches the total (a draw of 1.0), the last
    // object of positive weight; -1 when the total is not above 0.
    static i32 PickObject(const std::vector<ObjectToThrow>& objects, f32 total, f32 p);
    // An object drawn from the component's generator (a float in (0, 1] times the total); -1 for none.
    i32 DrawObject();
    // One of the mask's kinds in the order 1, 2, 4, 8, picked by the next draw modulo their count; save for none.
    u32 DrawShotKind(u8 mask);

    //--- geometry (G the goal point, D the goal direction, up (0, 0, 1))
    // Where a shot of the kind aims: above G by the kind's height; a save shot 0 to 0.9 m higher and 0 to 2.9 m
    // aside, on the side of the third draw's parity.
    ZrVec3 ComputeShotTarget(u32 kind);
    // Where an object knocked away at the ground point goes: 2 m along D and 0.5 - 0.1 (r mod 10) m along up x D.
    ZrVec3 ComputeKnockAwayTarget(const ZrVec3& ground);
    // Object i of n in the row through the spawn point, b apart along S = D x up, centred on it.
    ZrVec3 ComputeRowPlace(u32 i, u32 n) const;

    //--- the exercise
    // Nothing while paused or without a person; else the rounds, then the collision check while a shot flies, or the
    // next throw once the keeper has been ready for ZR_PUNISHMENT_SAVE_SHOTS_TIME_OFFSET seconds.
    void Update(ZrUpdateContext& context) override;
    void SetVisible(bool visible) override;
    // The pitch and goal of the spot, the ball machine ("BallMachine", its node "D_Ball_Spawn") and the objects laid
    // out in a row through its spawn point, hidden.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // The spawn point of the machine's node "D_Ball_Spawn" (unset without it) and the objects laid out through it;
    // null: no machine.
    void SetBallMachine(ZrEntity* machine);
    // Refused for null or a participant; he joins the queue.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    // Ends the keeper's turn: he goes to the back of the queue.
    void OnPause() override;
    // The objects leave their physics scene and the activity; then the base's.
    bool OnTargetDetach(bool bulk) override;

    //--- throws (the update's, callable by hand)
    // Nothing without the spawn point (one line, once) or without an object drawn.
    void ThrowSingle();
    void ThrowBurst();
    // Whether the current object was knocked away.
    bool CheckCollision();

    ZrPlayerBaseEntity* GetKeeper() const { return m_kKeeper.Get(); }
    std::vector<ZrPlayerBaseEntity*> GetQueue() const;
    u32 GetShotKind() const { return m_eShotKind; }
    u32 GetShotsTaken() const { return m_uShotsTaken; }
    const ZrVec3& GetShotTarget() const { return m_vShotTarget; }
    const ZrVec3& GetSpawnPoint() const { return m_vSpawnPoint; }
    bool HasSpawnPoint() const { return m_vSpawnPoint.m_fX != FLT_MAX; }
    ZrBallEntity* GetCurrentObject() const { return m_kCurrentObject; }
    f32 GetReadyTime() const { return m_fReadyTime; }
    // Shots thrown since the component was made (a burst counts once).
    u32 GetThrowCount() const { return m_uThrows; }

protected:
    // The object's entity from its description at the point, through the base's ball creation.
    virtual ZrRefPtr<ZrBallEntity> CreateObject(const ZrPath& path, const ZrVec3& position);

private:
    bool ReadObject(const ZrXmlNode* node);
    void LineUpQueue();
    void ChooseNextKeeper();
    void SendKeeperBack();
    void ChangeKeeper();
    void ResetObjects();
    // Makes the object current, the keeper's ball, at the spawn point and shown when the exercise is.
    void ReadyObject(ObjectToThrow& object);
    // The machine's sequence restarts for a throw, not for a knock-away.
    void Shoot(const ZrVec3& target, f32 power, bool thrown);
    bool CanThrow();
    void DropObject(ObjectToThrow& object);
    void RunKeeperAnimation(ZrLabel8 animation);
    void AfterReaction();
    ZrVec3 SideOfUp() const;
    bool IsKeeper(const ZrEntity* entity) const;

    std::vector<ObjectToThrow> m_aObjectsToThrow;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aQueue;
    ZrRefPtr<ZrPlayerBaseEntity> m_kKeeper;
    u32 m_eShotKind = SHOT_SAVE;
    ZrVec3 m_vShotTarget{FLT_MAX, FLT_MAX, FLT_MAX};
    ZrVec3 m_vSpawnPoint{FLT_MAX, FLT_MAX, FLT_MAX};
    ZrEntity* m_kBallMachine = nullptr;
    ZrBallEntity* m_kCurrentObject = nullptr;
    // Index into the objects of the one thrown last in a burst.
    u32 m_kBurstCursor = 0;
    ZrVec3 m_vObjectRestPosition{FLT_MAX, FLT_MAX, FLT_MAX};
    f32 m_fTotalProbability = 0.0f;
    f32 m_fReadyTime = 0.0f;
    u32 m_uShotsTaken = 0;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
    u32 m_uThrows = 0;
    bool m_bWarnedNoMachine = false;
};
