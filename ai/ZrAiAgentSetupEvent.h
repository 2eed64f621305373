// ZrAiAgentSetupEvent: the set-up event of an agent set-up's "OnEvent" and of an interaction's actor: the commands
// of every event plus the agent commands (visual mode, behaviours, schedule, place, goal modifiers, gomap message,
// effect, group).
#pragma once

#include "ai/ZrSetupEvent.h"

class ZrAiAgentSetupEvent : public ZrSetupEvent
{
public:
    void RegisterCommands(ZrSetupEventParser& parser) const override;
};
