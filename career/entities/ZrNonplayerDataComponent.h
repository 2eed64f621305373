// ZrNonplayerDataComponent: the data component of a non-player person entity (staff, journalists and the like): it
// binds the entity to its Nonplayers row, at once or, from the person's row, when the data is first asked for.
//
// The person row stands in for the person entity's own until the person data base lands; it sits behind one setter.
#pragma once

#include "data/ZrNonplayerData.h"
#include "data/ZrPersonData.h"
#include "data/ZrUserPersonData.h"
#include "scene/ZrComponent.h"

class ZrNonplayerDataComponent : public ZrEntityComponent
{
public:
    enum EBindingState : u32
    {
        BINDING_NONE = 0,
        BINDING_BOUND = 2,
        BINDING_FROM_PERSON = 3,
    };
    // Handed to the person AI's StopCurrentState on activation, as the person data base gives it.
    static constexpr u32 STOP_STATE_VALUE = 0;

    ZrNonplayerDataComponent() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Binds the Nonplayers row (state 2) with its user-person and person rows.
    void SetNonplayerData(const ZrNonplayerData& nonplayer);
    // The person to bind from when the data is first asked for (state 3).
    void SetPerson(const ZrPersonData& person);
    bool IsNonplayerDataSet() const { return m_eBindingState == BINDING_BOUND; }
    // Bound: true. From a person: binds his Nonplayers row when he has one (true), else false.
    bool HasData();
    // The bound Nonplayers row; a null row when unbound.
    ZrNonplayerData GetNonplayerData() const { return m_kNonplayer; }
    const ZrPersonData& GetPerson() const { return m_kPerson; }
    u32 GetBindingState() const { return m_eBindingState; }

    // Refreshes the Nonplayers value and stops the person AI's current state.
    bool OnActivate() override;

private:
    u32 m_eBindingState = BINDING_NONE;
    ZrUserPersonData m_kUserPerson;
    ZrNonplayerData m_kNonplayer;
    ZrPersonData m_kPerson;
};
