// ZrStaffAiComponents: the AI classes of the club's staff (coach, physiotherapist, DJ) and of supporters. Least forms: a person's AI
// under each class's own name, so that the staff entities make and find them; the agents' planner grows them.
#pragma once

#include "ai/ZrPersonAiComponent.h"

class ZrCoachAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrPhysioDocAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrDjAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrSupporterAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
