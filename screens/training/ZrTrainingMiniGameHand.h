// ZrTrainingMiniGameHand: the person's hand on a playable training exercise (the bomb defusing and the shot
// silhouettes). While such an exercise is framed, taking hands the person one of its players; from then the hand's
// turn, pointer and action replace exactly the choices the exercise makes for that player and nothing else, until
// leaving, the player's leaving the exercise or the hand's end gives him back to the exercise.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrCamera;
class ZrPlayerBaseEntity;
class ZrTrainingExercise;
class ZrTrainingExerciseComponent;

class ZrTrainingMiniGameHand
{
public:
    // One frame's input: the left and right turns (0 to 1), the action, take and leave presses, and the ground
    // point under the pointer where the pointer is over the ground.
    struct Input
    {
        f32 m_fLeft = 0.0f;
        f32 m_fRight = 0.0f;
        bool m_bAction = false;
        bool m_bTake = false;
        bool m_bLeave = false;
        bool m_bPointer = false;
        ZrVec3 m_vPointer{0.0f, 0.0f, 0.0f};
    };

    ZrTrainingMiniGameHand();
    ~ZrTrainingMiniGameHand();
    ZrTrainingMiniGameHand(const ZrTrainingMiniGameHand&) = delete;
    ZrTrainingMiniGameHand& operator=(const ZrTrainingMiniGameHand&) = delete;

    // Whether the person can play the exercise at all.
    static bool IsPlayable(const ZrTrainingExerciseComponent* exercise);
    // The frame's mini-game triggers (the pointer's ground point is the caller's to add).
    static Input ReadTriggers();
    // Where the camera's ray through the window point (0..1, from the top left) meets the ground z = 0 ahead of it;
    // false when it does not.
    static bool GroundUnderPointer(const ZrCamera& camera, f32 x, f32 y, ZrVec3& point);
    // The playable exercise the camera at the eye looking along the forward frames: the one whose entity stands
    // nearest the ground point the view meets (the point under the eye for a view that does not go down), within
    // 25 m of it; null when none is.
    static ZrTrainingExerciseComponent* FindFramed(const std::vector<const ZrTrainingExercise*>& exercises,
                                                   const ZrVec3& eye, const ZrVec3& forward);

    // The exercise the camera frames now; null for none. Taking reads it; a held player stays held.
    void SetFramed(ZrTrainingExerciseComponent* exercise);
    ZrTrainingExerciseComponent* GetFramed() const { return m_kFramed.Get(); }
    // Takes a player of the framed exercise: the defuser of its first taken bomb, the shooter or else the queue's
    // first. False (logged) when nothing playable is framed or it has no player to take.
    bool Take();
    // Gives the held player back to the exercise.
    void Leave();
    // Applies the frame's input: take and leave, then the held player's turn, aim and action.
    void Update(const Input& input);

    // While claimed the keys, buttons and pad shared with the menus, the buildings and the camera are the hand's
    // alone: their channels are off. The update claims them while a player is held and through the update after
    // he is given back (the giving-back press is the menus' no more), and lets them go while a pop-up holds the
    // input (the pop-up then owns the channels and gives them all back when it closes).
    void ClaimSharedKeys(bool claim);
    bool IsClaimingSharedKeys() const { return m_bClaimed; }

    ZrPlayerBaseEntity* GetPlayer() const { return m_pPlayer; }
    ZrTrainingExerciseComponent* GetExercise() const { return m_kExercise.Get(); }

private:
    void UpdateHeld(const Input& input);
    void UpdateDefuser(const Input& input);
    void UpdateShooter(const Input& input);
    // While the keys are claimed the 2D interfaces' focused widget does not get the hand's own keys and buttons
    // (the turns, the action, the leave, and the take on the update it took); given back with the claim.
    void WithholdWidgetKeys(bool took);

    ZrRefPtr<ZrTrainingExerciseComponent> m_kFramed;
    ZrRefPtr<ZrTrainingExerciseComponent> m_kExercise;
    ZrPlayerBaseEntity* m_pPlayer = nullptr;
    // The pointer's last ground point: a moved pointer aims, a still one leaves the keys' turn.
    bool m_bPointerSeen = false;
    ZrVec3 m_vLastPointer{0.0f, 0.0f, 0.0f};
    // The defuser turns towards the pointer's point until the keys turn him.
    bool m_bAiming = false;
    // The shared channels the claim switched off (bits), and whether it holds them.
    u32 m_uClaimedBits = 0;
    bool m_bClaimed = false;
    // The 2D interfaces' handler withholds keys for the hand.
    bool m_bWithholding = false;
    // The update after a give-back still claims the keys.
    bool m_bHeldLastUpdate = false;
    // The turns' last state: a silhouette steps once a press.
    bool m_bLeftWasOn = false;
    bool m_bRightWasOn = false;
};
