// ZrPersonEntity: a human of the club world and of the stadium (staff, supporters, officials, and the chickens that
// borrow the same machinery): an AI agent whose gender is also one of its groups, with a walk style, high heels for
// women, and its AI and animation components, made and attached when the entity factory post-creates it. Least form:
// the data component, the extra component, the exclamation mark and the outdoor meshes come with the person data and
// the player icons.
#pragma once

#include "ai/ZrAiAgentEntity.h"
#include "core/ZrRefPtr.h"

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

    // The agent's post-creation: the missing components made, then attached; true only when every one attached.
    bool PostCreate() override;

protected:
    // Kinds of person replace what they run.
    virtual ZrRefPtr<ZrPersonAiComponent> CreateAiComponent();
    virtual ZrRefPtr<ZrPersonAnimationComponent> CreateAnimationComponent();
    virtual void CreateComponents();
    virtual bool AttachComponents();

private:
    ZrRefPtr<ZrPersonAiComponent> m_kAiComponent;
    ZrRefPtr<ZrPersonAnimationComponent> m_kAnimationComponent;
    ZrLabel8 m_kGender;
    ZrLabel8 m_kWalkStyle;
    bool m_bHighHeel = false;
};
