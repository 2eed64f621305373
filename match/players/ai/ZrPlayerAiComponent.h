// ZrPlayerAiComponent: a footballer's AI in the club world and in the match. Least form: made, reset and attached in
// place of the person's AI, with the ball he plays with and the label of his current animation state; the match
// player AI grows it.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrPersonAiComponent.h"

class ZrEntity;

class ZrPlayerAiComponent : public ZrPersonAiComponent
{
public:
    ZrPlayerAiComponent();
    ~ZrPlayerAiComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerAiComponent* FindIn(const ZrComponentsTarget* entity);

    ZrEntity* GetBall() const { return m_pBall; }
    void SetBall(ZrEntity* ball) { m_pBall = ball; }
    // "STUMBLE", "STUMBLEBACKWARD" and the like; the null label while none plays.
    ZrLabel8 GetCurrentAnimationState() const { return m_kAnimationState; }
    void SetCurrentAnimationState(ZrLabel8 state) { m_kAnimationState = state; }
    virtual void Reset();
    // Whether the current AI state is one of the receive states or one of the kick states.
    bool IsInReceiveState() const;
    bool IsInKickState() const;

private:
    // Not counted: the ball belongs to the match.
    ZrEntity* m_pBall = nullptr;
    ZrLabel8 m_kAnimationState;
};
