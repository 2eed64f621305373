// ZrStaffAiComponents: the AI classes of the club's staff (coach, physiotherapist, DJ) and of supporters. Least forms: a person's AI
// under each class's own name, so that the staff entities make and find them; the agents' planner grows them.
#pragma once

#include "ai/ZrPersonAiComponent.h"

// The coach and the physiotherapist wear the kit footballer, whose skeleton faces -y of the entity: its gaits' root
// motion would carry them a quarter turn off the way their AI steers (+x) and round in circles. Until their figure
// is turned to face the entity's forward (as the president's is), their AI steps them along, as the squad players'.
class ZrCoachAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool WalksByRootMotion() const override { return false; }
};

class ZrPhysioDocAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool WalksByRootMotion() const override { return false; }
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
