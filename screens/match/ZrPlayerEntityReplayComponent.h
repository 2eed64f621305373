// ZrPlayerEntityReplayComponent: a match player's replay time line component. While a replay plays he is shown and
// his collision shapes are off (restored as they were at its end); a state-machine line gets its own interface.
#pragma once

#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"

class ZrEntity;
class ZrMatchActivity;
class ZrReplayTimeLineManagerComponent;

// The time line of one player's state machine; it records and plays back as its base does.
class ZrReplayTimeLineInterfaceFSM : public ZrReplayTimeLineInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrReplayTimeLineInterfaceFSM(ZrReplayTimeLineManagerComponent* manager, ZrEntity* owner)
        : ZrReplayTimeLineInterface(manager, owner)
    {
    }

    u32 m_uValue = 0;
    ZrLabel8 m_kState;
    ZrLabel8 m_kPreviousState;
};

class ZrReplayTimeLineEventFSM : public ZrReplayTimeLineEvent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrPlayerEntityReplayComponent : public ZrReplayTimeLineComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Only a match player: anything else is refused with one error line.
    bool OnTargetAttach() override;
    void OnReplayBegin() override;
    void OnReplayEnd() override;
    // A state-machine line (type 2) gets the player's own interface; any other type the base's.
    bool CreateInterface(ZrReplayTimeLineManagerComponent* manager, const ZrString8& name) override;

    bool GetSavedPhysicsState() const { return m_bSavedPhysicsState; }

    // Gives every player of both teams who has none an animation and a transform line (no thresholds: a replay
    // shows him exactly where he was each step); a line starts once its player is in the activity. Answers how
    // many players were given lines.
    static u32 AttachToMatchPlayers(ZrMatchActivity* activity);
    // Gives the match's referee, assistants and fourth official who have none their replay lines (the referee
    // keeps his orientation exactly, the others within 5 degrees). Answers how many were given lines.
    static u32 AttachToMatchOfficials(ZrMatchActivity* activity);

private:
    bool m_bSavedPhysicsState = true;
    // Each of the player's time lines reports the same replay to his first replay component: only the first
    // begin saves, only the first end restores.
    bool m_bInReplay = false;
};
