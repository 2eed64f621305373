// ZrOfficialEntities: the match officials (referee, assistant referee, fourth official), persons the entity factory
// makes around their skinned models. Least form: each is named and grouped as the match expects; the assistant
// referee and the fourth official keep the object they hold (his flag, the substitution board); their own AI and
// task components come with the match officials' AI.
#pragma once

#include "core/ZrRefPtr.h"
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

    // His flag (counted); none at construction.
    void SetHeldObject(ZrEntity* object) { m_kHeldObject = object; }
    ZrEntity* GetHeldObject() const { return m_kHeldObject.Get(); }

private:
    ZrRefPtr<ZrEntity> m_kHeldObject;
};

class Zr4thOfficialEntity : public ZrPersonEntity
{
public:
    // Named "4thOfficial".
    Zr4thOfficialEntity();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static Zr4thOfficialEntity* DynamicCast(ZrObject* object);

    // The substitution board he holds (counted); none at construction.
    void SetHeldObject(ZrEntity* object) { m_kHeldObject = object; }
    ZrEntity* GetHeldObject() const { return m_kHeldObject.Get(); }

private:
    ZrRefPtr<ZrEntity> m_kHeldObject;
};
