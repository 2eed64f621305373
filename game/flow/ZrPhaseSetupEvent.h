// ZrPhaseSetupEvent: the set-up event of a phase director's calendar day ("Commands"): the agent set-up event's
// commands plus the calendar's own: the day jump, hiding an interface or its movies, removing a world icon and the
// return to the main menu.
#pragma once

#include "ai/ZrAiAgentSetupEvent.h"
#include "core/ZrLabel.h"

class ZrPhaseSetupEvent : public ZrAiAgentSetupEvent
{
public:
    void RegisterCommands(ZrSetupEventParser& parser) const override;
};

// "JumpToDay": the phase director target moves to the named calendar day at the end of the current one.
class ZrJumpToDayCommand : public ZrSetupEventCommand
{
public:
    bool Execute(ZrObject* target, ZrObject* context) override;

    ZrLabel8 m_kTargetDay;
};

// "DisableGui": hides the open interface of that label, or only its movies of the label given.
class ZrDisableGuiCommand : public ZrSetupEventCommand
{
public:
    bool Execute(ZrObject* target, ZrObject* context) override;

    ZrLabel8 m_kInterface;
    ZrLabel8 m_kMovie;
};

// "DisableWorldIcon": the club grounds' GUI manager of the phase director's level removes that world icon.
class ZrDisableWorldIconCommand : public ZrSetupEventCommand
{
public:
    bool Execute(ZrObject* target, ZrObject* context) override;

    u32 m_uWorldIconId = 0;
};

// "EndGame": asks for the return to the main menu.
class ZrEndGameCommand : public ZrSetupEventCommand
{
public:
    bool Execute(ZrObject* target, ZrObject* context) override;
};
