// ZrOfficialEntities: the match officials (referee, assistant referee, fourth official), persons the entity factory
// makes around their skinned models. Least form: each is named and grouped as the match expects; their own AI and
// task components, and the flag and board they hold, come with the match officials' AI.
#pragma once

#include "world/ZrPersonEntity.h"

class ZrRefereeEntity : public ZrPersonEntity
{
public:
    // Named "Referee".
    ZrRefereeEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrRefereeEntity* DynamicCast(ZrObject* object);
};

class ZrAssistantRefereeEntity : public ZrPersonEntity
{
public:
    // Named "AssistantReferee".
    ZrAssistantRefereeEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrAssistantRefereeEntity* DynamicCast(ZrObject* object);
};

class Zr4thOfficialEntity : public ZrPersonEntity
{
public:
    // Named "4thOfficial".
    Zr4thOfficialEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static Zr4thOfficialEntity* DynamicCast(ZrObject* object);
};
