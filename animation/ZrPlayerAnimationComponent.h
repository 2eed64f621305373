// ZrPlayerAnimationComponent: a footballer's animation: the person animation, with his pending action and the five
// frequency factors his skills give his animations. The object label, the falling, saving and not-stoppable
// predicates and the action states' speeds are the person animation's own; the setters of the predicates override
// them for tests only.
#pragma once

#include "platform/ZrTypes.h"
#include "animation/ZrPersonAnimationComponent.h"

class ZrPlayerAnimationComponent : public ZrPersonAnimationComponent
{
public:
    // A player's own animation frequencies, each already within its skill's limit.
    struct FrequencyFactors
    {
        f32 m_fHandling = 0.0f;
        f32 m_fDribbling = 0.0f;
        f32 m_fNaturalFitness = 0.0f;
        f32 m_fAerialAbility = 0.0f;
        f32 m_fStrength = 0.0f;
        f32 m_fSpeed = 0.0f;
    };
    // Fills the owner's factors; false when the owner is no player. The game sets it at start (the players are
    // above this layer); tests set their own.
    using FactorsQuery = bool (*)(const ZrComponentsTarget* owner, FrequencyFactors& out);
    static void SetFactorsQuery(FactorsQuery query) { s_pfnFactorsQuery = query; }
    static FactorsQuery GetFactorsQuery() { return s_pfnFactorsQuery; }

    ZrPlayerAnimationComponent();
    ~ZrPlayerAnimationComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // "Strength", "NaturalFitness", "AerialAbility", "Dribbling" and "Handling" answer their factor; any other label
    // the person animation's.
    f32 GetFsmParameter(ZrLabel8 label) const override;
    // Each factor, and the person's speed factor, from the owning player, clamped to its
    // ZR_ANIMATION_*_FREQUENCY_LIMIT; false, changing nothing, when the owner is no player or no query is set.
    bool SetFactorsFromPlayer();
    // The five factors and the speed factor become 0.
    void ClearFactors();
    // The strength factor alone, clamped to ZR_ANIMATION_STRENGTH_FREQUENCY_LIMIT (a coach helping a player lifts at
    // the player's pace).
    void SetStrengthFactor(f32 factor);
    const FrequencyFactors& GetFactors() const { return m_kFactors; }

    // Null without one.
    static ZrPlayerAnimationComponent* FindIn(const ZrComponentsTarget* entity);

    // The current record's fall flag, unless a test overrides it.
    bool IsFalling() const
    {
        return m_iFallingOverride >= 0 ? m_iFallingOverride != 0 : ZrPersonAnimationComponent::IsFalling();
    }
    // A goalkeeper's save is playing (the ball's catch sound asks).
    bool IsSavingBall() const
    {
        return m_iSavingOverride >= 0 ? m_iSavingOverride != 0 : ZrPersonAnimationComponent::IsSavingBall();
    }
    // The state playing cannot be interrupted (nobody asks him to take the ball then).
    bool IsStateNotStoppable() const
    {
        return m_iNotStoppableOverride >= 0 ? m_iNotStoppableOverride != 0
                                            : ZrPersonAnimationComponent::IsStateNotStoppable();
    }
    // Test-only overrides of the three predicates.
    void SetSavingBall(bool saving) { m_iSavingOverride = saving ? 1 : 0; }
    void SetFalling(bool falling) { m_iFallingOverride = falling ? 1 : 0; }
    void SetStateNotStoppable(bool notStoppable) { m_iNotStoppableOverride = notStoppable ? 1 : 0; }
    // The animation database's speed of the action state without the ball ("running": metres a second); 0 without
    // the database or the state.
    using ZrPersonAnimationComponent::GetActionStateSpeed;
    f32 GetActionStateSpeed(ZrLabel8 state) const { return GetActionStateSpeed(state, false); }
    // Drops the action waiting to play.
    void ResetPendingAction() { m_kPendingAction = ZrLabel8(); }
    ZrLabel8 GetPendingAction() const { return m_kPendingAction; }
    void SetPendingAction(ZrLabel8 action) { m_kPendingAction = action; }

private:
    static FactorsQuery s_pfnFactorsQuery;

    // The speed factor is the person animation's own.
    FrequencyFactors m_kFactors;
    ZrLabel8 m_kPendingAction;
    i8 m_iFallingOverride = -1, m_iSavingOverride = -1, m_iNotStoppableOverride = -1;
};
