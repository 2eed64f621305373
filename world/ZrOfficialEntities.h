// ZrOfficialEntities: the match officials (referee, assistant referee, fourth official), persons the entity factory
// makes around their skinned models. Each is named as the match expects and, when post-created, runs his match AI
// and his task component; the assistant referee and the fourth official hold an object through their AI (his flag,
// the substitution board).
#pragma once

#include "core/ZrRefPtr.h"
#include "world/ZrPersonEntity.h"

class ZrAssistantRefereeAiComponent;
class Zr4thOfficialAiComponent;
class ZrRefereeAiComponent;

class ZrRefereeEntity : public ZrPersonEntity
{
public:
    // Named "Referee".
    ZrRefereeEntity();
    ~ZrRefereeEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrRefereeEntity* DynamicCast(ZrObject* object);

    // His AI when it is the referee's AI class, else null.
    ZrRefereeAiComponent* GetRefereeAiComponent() const;
    ZrEntityComponent* GetTaskComponent() const { return m_kTaskComponent.Get(); }

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    // The referee task component.
    virtual ZrRefPtr<ZrEntityComponent> CreateTaskComponent();
    void CreateComponents() override;
    bool AttachComponents() override;

private:
    ZrRefPtr<ZrEntityComponent> m_kTaskComponent;
};

class ZrAssistantRefereeEntity : public ZrPersonEntity
{
public:
    // Named "AssistantReferee".
    ZrAssistantRefereeEntity();
    ~ZrAssistantRefereeEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static ZrAssistantRefereeEntity* DynamicCast(ZrObject* object);

    // His AI when it is the assistant referees' AI class, else null.
    ZrAssistantRefereeAiComponent* GetAssistantRefereeAiComponent() const;
    ZrEntityComponent* GetTaskComponent() const { return m_kTaskComponent.Get(); }
    // His flag: with an object and none held, his AI takes it (in his hand when his model has one) and he holds it;
    // with none, his AI drops the held one and he forgets it. False, changing nothing, when his AI refuses (none,
    // an object held already, nothing to drop).
    bool SetHeldObject(ZrEntity* object);
    ZrEntity* GetHeldObject() const { return m_kHeldObject.Get(); }
    // Carried by the object from where he stands (AttachOfficial), or with none let go from it.
    bool AttachToObject(ZrEntity* object);

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    // The assistant referee task component.
    virtual ZrRefPtr<ZrEntityComponent> CreateTaskComponent();
    void CreateComponents() override;
    bool AttachComponents() override;

private:
    ZrRefPtr<ZrEntityComponent> m_kTaskComponent;
    ZrRefPtr<ZrEntity> m_kHeldObject;
};

class Zr4thOfficialEntity : public ZrPersonEntity
{
public:
    // Named "4thOfficial".
    Zr4thOfficialEntity();
    ~Zr4thOfficialEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static Zr4thOfficialEntity* DynamicCast(ZrObject* object);

    // His AI when it is the fourth official's AI class, else null.
    Zr4thOfficialAiComponent* Get4thOfficialAiComponent() const;
    ZrEntityComponent* GetTaskComponent() const { return m_kTaskComponent.Get(); }
    // The substitution board, taken and dropped through his AI as the assistant's flag.
    bool SetHeldObject(ZrEntity* object);
    ZrEntity* GetHeldObject() const { return m_kHeldObject.Get(); }
    // Carried by the object from where he stands (AttachOfficial), or with none let go from it.
    bool AttachToObject(ZrEntity* object);

protected:
    ZrRefPtr<ZrPersonAiComponent> CreateAiComponent() override;
    // The fourth official's task component.
    virtual ZrRefPtr<ZrEntityComponent> CreateTaskComponent();
    void CreateComponents() override;
    bool AttachComponents() override;

private:
    ZrRefPtr<ZrEntityComponent> m_kTaskComponent;
    ZrRefPtr<ZrEntity> m_kHeldObject;
};
