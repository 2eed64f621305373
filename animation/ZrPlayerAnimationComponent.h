// ZrPlayerAnimationComponent: a footballer's animation. Least form: the label of his animation object ("ball" while
// he plays the ball), whether he is falling or saving and his pending action; the person animation grows it.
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
    // Drops the action waiting to play.
    void ResetPendingAction() { m_kPendingAction = ZrLabel8(); }
    ZrLabel8 GetPendingAction() const { return m_kPendingAction; }
    void SetPendingAction(ZrLabel8 action) { m_kPendingAction = action; }

private:
    ZrLabel8 m_kObjectLabel;
    ZrLabel8 m_kPendingAction;
    bool m_bFalling = false;
    bool m_bSavingBall = false;
};
