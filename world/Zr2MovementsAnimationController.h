// Zr2MovementsAnimationController: the animation controller that plays a slow and a fast movement sequence and
// switches between them, through their transition sequences, and scales their frequency by a requested speed.
// ZrAnimationControllerInstance is the reflected base of a controller's per-object state; the two-movements
// instance animates one object holding a sequence player and a pair of speed values.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "scene/ZrDescriptor.h"
#include "world/ZrNewSequenceManager.h"

class ZrSequencePlayer;
class ZrUpdateContext;

class ZrAnimationControllerInstance : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Once per update of the animated object; nothing in the base.
    virtual void Update(ZrUpdateContext& context);
};

class Zr2MovementsAnimationController : public ZrAnimationController
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The optional float attributes "min_animation_frequency" and "max_animation_frequency" and the required
        // children "fastSpeedSequence", "slowSpeedSequence" ("sequence", and "speed" 0 when absent),
        // "fastSlowTransitionSequence" and "slowFastTransitionSequence" ("sequence").
        bool StreamLoad(ZrGameStream& stream) override;

        // A descriptor whose element lacks them keeps the construction value.
        f32 m_fMinFrequency = 1.0f;
        f32 m_fMaxFrequency = 1.0f;
        ZrLabel8 m_kFastSequence;
        f32 m_fFastSpeed = 0.0f;
        ZrLabel8 m_kSlowSequence;
        f32 m_fSlowSpeed = 0.0f;
        ZrLabel8 m_kSlowToFast;
        ZrLabel8 m_kFastToSlow;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    f32 m_fMinFrequency = 1.0f;
    f32 m_fMaxFrequency = 1.0f;
    ZrLabel8 m_kFastSequence;
    f32 m_fFastSpeed = 0.0f;
    ZrLabel8 m_kSlowSequence;
    f32 m_fSlowSpeed = 0.0f;
    ZrLabel8 m_kSlowToFast;
    ZrLabel8 m_kFastToSlow;
};

// What a two-movements instance animates: its sequence player and its speed, as it is (current) and as the code
// that moves the object asks it (requested).
struct Zr2MovementsAnimatedObject
{
    ZrRefPtr<ZrSequencePlayer> m_spPlayer;
    f32 m_fCurrentSpeed = 0.0f;
    f32 m_fRequestedSpeed = 0.0f;
};

class Zr2MovementsAnimationControllerInstance : public ZrAnimationControllerInstance
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    Zr2MovementsAnimationControllerInstance() = default;
    // Neither is owned: the controller lives in the sequence manager, the object with its entity.
    Zr2MovementsAnimationControllerInstance(const Zr2MovementsAnimationController* controller,
                                            Zr2MovementsAnimatedObject* object);

    // Picks, switches and scales the movement by the requested speed.
    void Update(ZrUpdateContext& context) override;

    const Zr2MovementsAnimationController* m_pController = nullptr;
    Zr2MovementsAnimatedObject* m_pObject = nullptr;
};
