// ZrPeopleEntities: the club world's people that dialogues tell apart by class: journalists, the club president
// and supporters, each an AI agent entity. Their meshes, set-ups and behaviours come with the club-world agents.
#pragma once

#include "ai/ZrAiAgentEntity.h"

class ZrJournalistEntity : public ZrAiAgentEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrJournalistEntity* DynamicCast(ZrObject* object);
};

class ZrPresidentEntity : public ZrAiAgentEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrPresidentEntity* DynamicCast(ZrObject* object);
};

class ZrSupporterEntity : public ZrAiAgentEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrSupporterEntity* DynamicCast(ZrObject* object);
};
