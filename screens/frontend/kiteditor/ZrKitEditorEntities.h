// ZrKitEditorEntities: the kit editor's three entities in the main menu's kit scene: the footballer that wears the
// kit being designed, the club logo being designed, and the transition effect that swaps one model for another (the
// players presentation uses it too). Least form: the entities with the members the game reads; their models,
// dressing and effect come with the front-end menus.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrDelegateList.h"
#include "core/ZrRandomizer.h"

class ZrKitEditorPlayerEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Values of m_uFlags.
    static constexpr u32 FLAG_TURNING_TO_VIEW = 1;
    static constexpr u32 FLAG_BRAKING_TO_VIEW = 2;
    static constexpr u32 FLAG_UNDRESS_REQUESTED = 4;
    static constexpr u32 FLAG_TURNING_NEGATIVE = 8;

    // View kinds of RotateTo; any other value is the front view.
    static constexpr u32 VIEW_BACK = 1;
    static constexpr u32 VIEW_SIDE = 2;

    // Seeds the entity's own generator from the main menu's.
    ZrKitEditorPlayerEntity();

    // Asks for a view: back, side, or any other kind the front (the angle held before the first view request).
    // The current kind does nothing.
    void RotateTo(u32 kind);
    // Starts the pause before the next idle animation: MIN + (r mod 10000) x (MAX - MIN) / 10000 seconds, r from
    // the entity's generator; answers the pause.
    f32 StartIdlePause();

    ZrRandUint m_kRandom;
    // Seconds until the next idle animation.
    f32 m_fPauseTimer = 0.0f;
    // Radians, and radians per second.
    f32 m_fAngle = 0.0f;
    f32 m_fSpeed = 0.0f;
    // The view asked for; 0 also once the user took over.
    u32 m_uViewKind = 0;
    // The angle before the first view request, and the angle turned to.
    f32 m_fFreeAngle = 0.0f;
    f32 m_fTargetAngle = 0.0f;
    // FLAG_ bits; the main menu clears FLAG_TURNING_TO_VIEW when it attaches the kit scene.
    u32 m_uFlags = 0;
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
