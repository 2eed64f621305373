// ZrTrainingExercise: one exercise placed on the club grounds: its id, type and level, where it stands (location
// category and slots), the root entity of its loaded scene, its exercise component and the roles players take in it,
// one per role hot spot of the scene.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "training/ZrTrainingExerciseRole.h"

#include <map>
#include <vector>

class ZrComponent;
class ZrEntity;
class ZrLevel;

class ZrTrainingExercise : public ZrRefObject
{
public:
    static constexpr u32 NO_SLOT = 255;

    // Takes one reference on the scene object and one on the component; builds the roles from the root entity's
    // children whose names contain "TrainingExerciseHotSpot" (the role is the value of their first "Role=" tag).
    ZrTrainingExercise(ZrRefObject* scene, u32 type, u32 id, u32 level, ZrEntity* root, ZrComponent* component);
    ~ZrTrainingExercise() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrComponent* GetComponent() const { return m_kComponent.Get(); }
    u32 GetTrainingExerciseId() const { return m_uId; }
    u32 GetExerciseType() const { return m_uType; }
    u32 GetExerciseLevel() const { return m_uLevel; }
    u32 GetLocationCategory() const { return m_uLocationCategory; }
    ZrEntity* GetTrainingExerciseEntity() const { return m_pEntity; }
    // The first slot occupied, NO_SLOT when none.
    u32 GetLocationSlot() const { return m_kSlots.empty() ? NO_SLOT : m_kSlots.front(); }

    // Null when no hot spot has the role.
    const ZrTrainingExerciseRole* FindRole(ZrLabel8 role) const;
    // The first role, in label order, whose hot spot is the entity; null when none.
    const ZrTrainingExerciseRole* FindRoleOfHotSpot(const ZrEntity* hotSpot) const;
    u32 GetRoleCount() const { return u32(m_kRoles.size()); }
    // By the label's value.
    const std::map<u32, ZrTrainingExerciseRole>& GetRoles() const { return m_kRoles; }

    void AddLocationSlot(u8 slot) { m_kSlots.push_back(slot); }
    const std::vector<u8>& GetLocationSlots() const { return m_kSlots; }
    // The manager places the exercise in a category and clears its slots when it takes it away.
    void SetLocationCategory(u32 category) { m_uLocationCategory = category; }
    void ClearLocationSlots() { m_kSlots.clear(); }
    // Detaches the scene module from the level (when the scene is one and a level is given) and drops the
    // exercise's reference on it.
    void ReleaseScene(ZrLevel* level);
    ZrRefObject* GetScene() const { return m_kScene.Get(); }

private:
    void BuildRoles();

    u32 m_uId = 0;
    u32 m_uType;
    u32 m_uLevel;
    // Keyed by the label's value, so that map order does not depend on addresses.
    std::map<u32, ZrTrainingExerciseRole> m_kRoles;
    ZrEntity* m_pEntity = nullptr;
    ZrRefPtr<ZrRefObject> m_kScene;
    ZrRefPtr<ZrComponent> m_kComponent;
    u32 m_uLocationCategory;
    std::vector<u8> m_kSlots;
};
