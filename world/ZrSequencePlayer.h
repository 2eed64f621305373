// ZrSequencePlayer: plays the sequences of a level's ZrNewSequenceManager on one engine controller manager and moves
// from sequence to sequence through the manager's transitions, each started inside its timing window so that the
// entered sequence reaches its "outTag" key when the left one reaches its "inTag" key. A cyclic sequence loops
// through its transition to itself.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "world/ZrNewSequenceManager.h"

class ZrEngineControllerManager;
class ZrEngineControllerSequence;

class ZrSequencePlayer : public ZrRefObject
{
public:
    // Frequency markers: keep the active sequence's, or take the target entry's.
    static constexpr f32 KEEP_FREQUENCY = 3.4028235e38f;
    static constexpr f32 ENTRY_FREQUENCY = -3.4028235e38f;
    static constexpr f32 BLEND_SECONDS = 0.0333f;
    // Played when a sequence ends with no transition to take.
    static constexpr const char* FALLBACK_SEQUENCE = "footing";

    // The sequence manager is the level's and outlives the player.
    ZrSequencePlayer(ZrEngineControllerManager* controllers, ZrNewSequenceManager* sequences);
    ~ZrSequencePlayer() override;

    // False for a label without entry or loaded data, or when the engine refuses it.
    bool Play(ZrLabel8 label, f32 weight, bool stopOthers);
    // With no active sequence, plays it at once; else the best transition from the current sequence becomes
    // pending with the frequency; false (nothing changed) without one.
    bool SetTargetSequence(ZrLabel8 label, f32 frequency);
    // Blends into a fresh activation of the current data at the same time with the new frequency.
    void SetFrequency(f32 frequency);
    void Update();

    ZrLabel8 GetCurrentLabel() const { return m_kCurrent; }
    // The pending transition's target; the null label without one.
    ZrLabel8 GetTargetLabel() const;
    bool HasPendingTransition() const { return m_pPending != nullptr; }
    ZrEngineControllerSequence* GetActiveSequence() const { return m_spActive.Get(); }
    ZrEngineControllerManager* GetControllers() const { return m_spControllers.Get(); }

private:
    using Transition = ZrNewSequenceManager::Transition;
    // The time of the transition's "inTag" key in the active data; the data's length without such a key.
    f32 InTagTime(const Transition& transition) const;
    // The best transition from the label to the target at time t (null when none).
    const Transition* ChooseTransition(ZrLabel8 from, ZrLabel8 to, f32 t, bool cyclic) const;
    // Starts the transition: false when the engine refused.
    bool Start(const Transition& transition, f32 t, f32 c, f32 blend, f32 offset, bool loop);
    void FindLoop();
    f32 ActiveTime() const;

    ZrRefPtr<ZrEngineControllerManager> m_spControllers;
    ZrNewSequenceManager* m_pSequences; // not owned: the level's
    ZrLabel8 m_kCurrent;
    ZrRefPtr<ZrEngineControllerSequence> m_spActive;
    f32 m_fLastTime = 3.4028235e38f;
    // Transitions live in the manager's table, whose records never move.
    const Transition* m_pPending = nullptr;
    f32 m_fFrequency = ENTRY_FREQUENCY;
    const Transition* m_pLoop = nullptr;
};
