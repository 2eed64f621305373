// ZrPlayerAnimationComponent: a footballer's animation. Least form: the label of his animation object ("ball" while
// he plays the ball), whether he is falling or saving, whether his state may be interrupted, his pending action and
// the speeds of his action states; the person animation grows it.
#pragma once

#include "platform/ZrTypes.h"
#include "animation/ZrPersonAnimationComponent.h"

class ZrPlayerAnimationComponent : public ZrPersonAnimationComponent
{
public:
    ZrPlayerAnimationComponent();
    ~ZrPlayerAnimationComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerAnimationComponent* FindIn(const ZrComponentsTarget* entity);

    ZrLabel8 GetObjectLabel() const { return m_kObjectLabel; }
    void SetObjectLabel(ZrLabel8 label) { m_kObjectLabel = label; }
    bool IsFalling() const { return m_bFalling; }
    // A goalkeeper's save is playing (the ball's catch sound asks).
    bool IsSavingBall() const { return m_bSavingBall; }
    void SetSavingBall(bool saving) { m_bSavingBall = saving; }
    void SetFalling(bool falling) { m_bFalling = falling; }
    // The state playing cannot be interrupted (nobody asks him to take the ball then).
    bool IsStateNotStoppable() const { return m_bStateNotStoppable; }
    void SetStateNotStoppable(bool notStoppable) { m_bStateNotStoppable = notStoppable; }
    // The animation database's speed of the action state ("running": metres a second); 0 without the database or
    // the state.
    f32 GetActionStateSpeed(ZrLabel8 state) const;
    // Drops the action waiting to play.
    void ResetPendingAction() { m_kPendingAction = ZrLabel8(); }
    ZrLabel8 GetPendingAction() const { return m_kPendingAction; }
    void SetPendingAction(ZrLabel8 action) { m_kPendingAction = action; }

private:
    ZrLabel8 m_kObjectLabel;
    ZrLabel8 m_kPendingAction;
    bool m_bFalling = false;
    bool m_bSavingBall = false;
    bool m_bStateNotStoppable = false;
};
