// ZrPersonEntity: a human of the club world and of the stadium (staff, supporters, officials, the players through
// the player base, and the chickens that borrow the same machinery): an AI agent whose gender is also one of its
// groups, with a walk style, high heels for women, an exclamation mark over the head drawn by the player icons, the
// outdoor rain-jacket meshes of its model, and its AI, animation and data components, made and attached when the
// entity factory post-creates it.
#pragma once

#include "ai/ZrAiAgentEntity.h"
#include "core/ZrRefPtr.h"

#include <vector>

class ZrEntityComponent;
class ZrGuiInterfacePlayerIcons;
class ZrMesh;
class ZrPersonAiComponent;
class ZrPersonAnimationComponent;
class ZrPersonDataComponent;

class ZrPersonEntity : public ZrAiAgentEntity
{
public:
    // The issue icon kind of the exclamation mark, and the icon slot hidden with it.
    static constexpr i32 EXCLAMATION_ICON_KIND = 3;
    static constexpr u32 EXCLAMATION_ICON_SLOT = 7;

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
    // On: "congaline". Off: back to "normal" only from "congaline"; any other style stays and the animation is not
    // told. A change restarts the animation's state so that the new walk shows.
    void SetIsCongaLine(bool on);

    // Null until the entity is post-created.
    ZrPersonAiComponent* GetAiComponent() const;
    ZrPersonAnimationComponent* GetAnimationComponent() const;
    // The person data component; null for kinds of person whose data is another component, and until post-created.
    ZrPersonDataComponent* GetDataComponent() const;
    // Whatever component the data slot holds.
    ZrEntityComponent* GetDataSlot() const { return m_kDataComponent.Get(); }
    ZrEntityComponent* GetExtraComponent() const { return m_kExtraComponent.Get(); }

    //--- the exclamation mark, through the player icons of the person's level (nothing without them)
    // The same value twice asks the icons once.
    virtual void SetExclamationMarkVisibility(bool visible);
    virtual bool IsExclamationMarkVisible() const { return m_bExclamationMarkVisible; }
    ZrGuiInterfacePlayerIcons* GetExclamationMarkInterface() const { return m_kExclamationMarkInterface.Get(); }
    void SetExclamationMarkInterface(ZrGuiInterfacePlayerIcons* icons);

    //--- the rain-jacket meshes "L0_RainJacket" to "L3_RainJacket" the model has, in LOD order
    const std::vector<ZrMesh*>& GetOutdoorMeshes() const { return m_aOutdoorMeshes; }
    void ChangeOutdoorMeshesVisibility(bool visible);
    // Empties the list and refills it from the scene object (empty when it is no model).
    void CollectOutdoorMeshes();

    // This person's data becomes the other's row (or its unresolved identifier); the planners take the other's
    // main gomap.
    virtual void CopyPersonFrom(ZrPersonEntity* other);
    // The agent placed at the position.
    void Teleport(f32 x, f32 y, f32 z);
    // Within plus or minus ZR_ANIMATION_SPEED_FREQUENCY_LIMIT; nothing without an animation component.
    void SetAnimationSpeedFrequency(f32 frequency);

    // The agent's post-creation: the missing components made, then attached, then the mode "Default" of the parts;
    // true only when every one attached.
    bool PostCreate() override;
    // While the AI's current state is locked.
    bool IsVisualModeChangeDeferred() const override;
    // The highlight component's colour, ZR_EMITTANCE_MAX_VALUE at full level; nothing without the component.
    void SetEmittanceGlow(f32 level) override;
    // The entity's attach, then the player icons of the level's GUI manager and the outdoor meshes.
    bool AttachToLevel() override;
    // The outdoor meshes forgotten, then the entity's detach.
    bool DetachFromLevel(bool value) override;

protected:
    // Kinds of person replace what they run.
    virtual ZrRefPtr<ZrPersonAiComponent> CreateAiComponent();
    virtual ZrRefPtr<ZrPersonAnimationComponent> CreateAnimationComponent();
    // A person data component for a plain person; kinds of person with data of their own make theirs.
    virtual ZrRefPtr<ZrEntityComponent> CreateDataComponent();
    // None for a plain person.
    virtual ZrRefPtr<ZrEntityComponent> CreateExtraComponent();
    virtual void CreateComponents();
    virtual bool AttachComponents();
    // An attached component, or one already attached here, counts as attached.
    bool AttachOnce(ZrComponent* component);

private:
    ZrRefPtr<ZrGuiInterfacePlayerIcons> m_kExclamationMarkInterface;
    ZrRefPtr<ZrEntityComponent> m_kDataComponent;
    ZrRefPtr<ZrEntityComponent> m_kExtraComponent;
    ZrLabel8 m_kGender;
    ZrLabel8 m_kWalkStyle;
    bool m_bHighHeel = false;
    bool m_bExclamationMarkVisible = false;
    // The model's own meshes: rebuilt on component creation and level attach, emptied on detach.
    std::vector<ZrMesh*> m_aOutdoorMeshes;
};
