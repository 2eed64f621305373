// ZrKitEditorEntities: the kit editor's three entities in the main menu's kit scene: the footballer that wears the
// kit being designed, the club logo being designed, and the transition effect that swaps one model for another (the
// players presentation uses it too). Least form: the entities with the members the game reads; their models,
// dressing and effect come with the front-end menus.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrDelegateList.h"

class ZrKitEditorPlayerEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Bit 0 is cleared when the main menu attaches the kit scene.
    u32 m_uFlags = 1;
};

class ZrKitEditorLogoEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Bit 0 is cleared when the main menu attaches the kit scene.
    u32 m_uFlags = 1;
};

class ZrKitEditorTransitionEffectEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Starts the effect over the current model: the swap, then the end, are told at once while no effect is drawn.
    void StartEffect();
    u32 GetStartCount() const { return m_uStartCount; }

    // Told when the old model may be swapped for the new one, and when the effect has ended.
    ZrDelegateList m_kEffectSwap;
    ZrDelegateList m_kEffectFinished;

private:
    u32 m_uStartCount = 0;
    bool m_bEnabled = true;
};
