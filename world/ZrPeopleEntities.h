// ZrPeopleEntities: the club world's people that dialogues and set-ups tell apart by class: journalists, the club
// president, supporters, the newspaper boy and the generic woman, each a person. Their meshes, set-ups and
// behaviours come with the club-world agents; the president is a person who stands in the grounds' level document
// and takes a talk when the manager clicks him; a supporter is a person with his own AI and a nonplayer's data.
#pragma once

#include "ai/ZrAiAgentEntity.h"
#include "world/ZrPersonEntity.h"

// Named "Journalist", in "Press" besides a person's; films with his own animation and AI and has a nonplayer's
// data.
class ZrJournalistEntity : public ZrPersonEntity
{
public:
    // The issue icon kind of the question mark.
    static constexpr i32 QUESTION_MARK_ICON_KIND = 4;

    ZrJournalistEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrJournalistEntity* DynamicCast(ZrObject* object);

    // Script method: the question mark over him through the level's player icons (the exclamation mark's slot),
    // hidden at once; nothing without the icons.
    void SetQuestionMark(bool show);

protected:
    ZrRefPtr<ZrPersonAnimationComponent> CreateAnimationComponent() override;
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    ZrRefPtr<ZrEntityComponent> CreateDataComponent() override;
};

class ZrPresidentEntity : public ZrPersonEntity
{
public:
    // Named "President", in the groups "UserSquad", "Management" and "President" besides a person's.
    ZrPresidentEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrPresidentEntity* DynamicCast(ZrObject* object);

    // A president read from a level document gets his components here, as the entity factory's post-creation
    // would give them.
    bool AttachToLevel() override;

protected:
    // Until the agents' planner lands, the president accepts every talk the manager starts.
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    // His nonplayer data: the squad's president row, bound by the squad's staff setter.
    ZrRefPtr<ZrEntityComponent> CreateDataComponent() override;
};

class ZrNonplayerDataComponent;

class ZrSupporterEntity : public ZrPersonEntity
{
public:
    // Named "Supporter", in "Supporters" besides a person's.
    ZrSupporterEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrSupporterEntity* DynamicCast(ZrObject* object);

    // His data component; null before his components are made.
    ZrNonplayerDataComponent* GetNonplayerDataComponent() const;

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    ZrRefPtr<ZrEntityComponent> CreateDataComponent() override;
};

// A person named "NewspaperBoy", of the gender "Kids", in "People" as every person.
class ZrNewspaperBoyEntity : public ZrPersonEntity
{
public:
    ZrNewspaperBoyEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

// A person of the gender "Women" on high heels.
class ZrBasicFemaleEntity : public ZrPersonEntity
{
public:
    ZrBasicFemaleEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
