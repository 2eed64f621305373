// ZrPersonEntity: a human of the club world and of the stadium (staff, supporters, officials, and the chickens that
// borrow the same machinery): an AI agent whose gender is also one of its groups, with a walk style, high heels for
// women, and its AI, animation and data components, made and attached when the entity factory post-creates it. Least
// form: a plain person's data component (the person data one), the extra component, the exclamation mark and the
// outdoor meshes come with the person data and the player icons; kinds of person with data of their own make theirs.
#pragma once

#include "ai/ZrAiAgentEntity.h"
#include "core/ZrRefPtr.h"

class ZrEntityComponent;
class ZrPersonAiComponent;
class ZrPersonAnimationComponent;

class ZrPersonEntity : public ZrAiAgentEntity
{
public:
    // A new person is a man in the groups "People" and "Men", walking "normal".
    ZrPersonEntity();
    ~ZrPersonEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPersonEntity* DynamicCast(ZrObject* object);

    ZrLabel8 GetGenderType() const { return m_kGender; }
    // "Men", "Women" or "Kids": the new gender's group takes the old one's place; any other label changes nothing,
    // with one line ("No valid gender type passed").
    bool SetGenderType(ZrLabel8 gender);
    // Women only: false and no change for anyone else.
    bool SetHighHeel(bool on);
    bool HasHighHeel() const { return m_bHighHeel; }
    ZrLabel8 GetWalkStyle() const { return m_kWalkStyle; }
    // Stores the style without telling the animation.
    void SetWalkStyle(ZrLabel8 style) { m_kWalkStyle = style; }
    bool IsCongaLine() const;
    // On: "congaline". Off: back to "normal" only from "congaline"; any other style stays.
    void SetIsCongaLine(bool on);

    // Null until the entity is post-created.
    ZrPersonAiComponent* GetAiComponent() const { return m_kAiComponent.Get(); }
    ZrPersonAnimationComponent* GetAnimationComponent() const { return m_kAnimationComponent.Get(); }
    // Who the person is in the game's data; null for a plain person and until the entity is post-created.
    ZrEntityComponent* GetDataComponent() const { return m_kDataComponent.Get(); }

    // The agent's post-creation: the missing components made, then attached; true only when every one attached.
    bool PostCreate() override;

protected:
    // Kinds of person replace what they run.
    virtual ZrRefPtr<ZrPersonAiComponent> CreateAiComponent();
    virtual ZrRefPtr<ZrPersonAnimationComponent> CreateAnimationComponent();
    // None for a plain person: the person data component is not there yet.
    virtual ZrRefPtr<ZrEntityComponent> CreateDataComponent();
    virtual void CreateComponents();
    virtual bool AttachComponents();

private:
    ZrRefPtr<ZrPersonAiComponent> m_kAiComponent;
    ZrRefPtr<ZrPersonAnimationComponent> m_kAnimationComponent;
    ZrRefPtr<ZrEntityComponent> m_kDataComponent;
    ZrLabel8 m_kGender;
    ZrLabel8 m_kWalkStyle;
    bool m_bHighHeel = false;
};
