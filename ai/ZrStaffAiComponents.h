// ZrStaffAiComponents: the AI classes of the club's staff (coach, physiotherapist, DJ) and of supporters. Least forms: a person's AI
// under each class's own name, so that the staff entities make and find them; the agents' planner grows them.
#pragma once

#include "ai/ZrPersonAiComponent.h"

// The coach and the physiotherapist wear the kit footballer, whose skeleton is turned to face the entity's forward
// (+x): their gaits' root motion carries them the way their AI steers.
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

// The disc jockey always sits at his post: seated in "sit_wheel_chair" on attaching and after every reset.
class ZrDjAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // False, without seating him, when the person's attach fails.
    bool OnTargetAttach() override;
    void Reset() override;

private:
    void SitAtPost();
};

class ZrSupporterAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
