// ZrPersonDataComponent: who a person of the club world is in the game database: a Persons row, known at once or by
// an identifier resolved when first needed. The identifier is the row's record handle.
#pragma once

#include "data/ZrPersonData.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrPersonDataComponent : public ZrEntityComponent
{
public:
    enum EState : u32
    {
        STATE_NONE = 0,
        STATE_ROW = 1,
        STATE_IDENTIFIER = 3,
    };

    ZrPersonDataComponent() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPersonDataComponent* FindIn(const ZrComponentsTarget* entity);

    // State 3: the row is looked up when Resolve runs.
    virtual void SetIdentifier(u32 identifier);
    // State 1.
    virtual void SetRow(const ZrPersonData& row);
    // In state 3 the identifier is looked up: found, state 1 and true; not found, state 0 and false. In any other
    // state, whether the row is known, without a look-up.
    virtual bool Resolve();
    virtual u32 GetIdentifier() const { return m_uIdentifier; }
    virtual ZrPersonData GetRow() const { return m_kRow; }
    EState GetState() const { return m_eState; }

private:
    EState m_eState = STATE_NONE;
    u32 m_uIdentifier = 0;
    ZrPersonData m_kRow;
};
