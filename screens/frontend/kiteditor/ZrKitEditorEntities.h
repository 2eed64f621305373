// ZrKitEditorEntities: the kit editor's three entities in the main menu's kit scene: the footballer that wears the
// kit being designed (idle animations at random pauses, an undress animation on request, turning under the keys,
// the mouse drag or towards a requested view), the club logo that spins while browsed and brakes to rest at a fixed
// angle, and the transition effect that plays its keyframe animation and tells half-way and the end, so that what it
// covers is swapped (the players presentation uses it too).
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "match/ZrPlayerEntity.h"

#include <utility>
#include <vector>

class ZrEngineControllerManager;
class ZrEngineControllerSequence;
class ZrEngineSequenceData;
class ZrKitEditorLogoEntityComponent;
class ZrKitEditorPlayerEntityComponent;

class ZrKitEditorPlayerEntity : public ZrPlayerEntity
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

    // Seeds the entity's own generator from the main menu's, reads the idle animations and makes the kit
    // component.
    ZrKitEditorPlayerEntity();
    ~ZrKitEditorPlayerEntity() override;

    // The base attachment, then the kit component as the last component unless it is attached here already.
    bool AttachToLevel() override;
    // The idle animations, the undress request and the turning, only while the player is asked to be shown.
    void OnUpdate(ZrUpdateContext& context) override;

    // Asks for a view: back, side, or any other kind the front (the angle held before the first view request).
    // The current kind does nothing.
    void RotateTo(u32 kind);
    // Starts the pause before the next idle animation: MIN + (r mod 10000) x (MAX - MIN) / 10000 seconds, r from
    // the entity's generator; answers the pause.
    f32 StartIdlePause();
    // One turning step of dt seconds: keys, view turns, drag; turns the model's root.
    void Turn(f32 dt);
    // Set for dressing mode 0 by the kit component, cleared for the others.
    void SetUndressRequested(bool requested)
    {
        m_uFlags = requested ? (m_uFlags | FLAG_UNDRESS_REQUESTED) : (m_uFlags & ~FLAG_UNDRESS_REQUESTED);
    }

    ZrKitEditorPlayerEntityComponent* GetKitEditorComponent() const { return m_kComponent.Get(); }
    // The label pairs of ZR_KIT_EDITOR_ANIMATIONS ("first:second", or a line alone with the empty label).
    const std::vector<std::pair<ZrLabel8, ZrLabel8>>& GetIdleAnimations() const { return m_kIdleAnimations; }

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

private:
    void PlayAnimation(ZrLabel8 first, ZrLabel8 second);

    ZrRefPtr<ZrKitEditorPlayerEntityComponent> m_kComponent;
    std::vector<std::pair<ZrLabel8, ZrLabel8>> m_kIdleAnimations;
};

class ZrKitEditorLogoEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Values of m_uFlags: spinning up, braking; none coasts towards a stop.
    static constexpr u32 FLAG_SPIN = 1;
    static constexpr u32 FLAG_BRAKING = 2;

    ZrKitEditorLogoEntity();
    ~ZrKitEditorLogoEntity() override;

    // Each runs the base, then makes and attaches the logo component when there is none; on success the logo turns
    // to its stopping angle.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    bool AttachToLevel() override;
    // The base, then the logo component goes.
    bool DetachFromLevel(bool value) override;
    // Spins, brakes or coasts, only while the logo is asked to be shown.
    void OnUpdate(ZrUpdateContext& context) override;
    // One spinning step of dt seconds.
    void Spin(f32 dt);

    ZrKitEditorLogoEntityComponent* GetLogoComponent() const { return m_kComponent.Get(); }

    f32 m_fAngle = 0.0f;
    f32 m_fSpeed;
    // Bit 0 is cleared when the main menu attaches the kit scene.
    u32 m_uFlags = FLAG_SPIN;

private:
    bool AddLogoComponent();

    ZrRefPtr<ZrKitEditorLogoEntityComponent> m_kComponent;
};

class ZrKitEditorTransitionEffectEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrKitEditorTransitionEffectEntity();
    ~ZrKitEditorTransitionEffectEntity() override;

    // The keyframe file of the effect's animation (ZR_KIT_EDITOR_TRANSITION_ANIMATION_KF).
    static ZrPath GetAnimationPath();
    // The base, then the animation; a file that cannot be read is logged and leaves the entity without one.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // Stops and drops the animation, then the base.
    bool DetachFromLevel(bool value) override;
    // While the animation plays: its time runs; half-way (twice its time past its length) tells the swap, its end
    // the finish, both in one step when the step crosses both.
    void OnUpdate(ZrUpdateContext& context) override;
    // Starts the animation unless it plays already, and shows the entity's model (the screen-filling sheet) until
    // the animation ends or stops. Without an animation (no keyframe file could be read) the swap, then the finish,
    // are told at once and nothing is shown: what waits for them is never left covered.
    void Play();
    bool IsPlaying() const { return m_kActiveSequence.Get() != nullptr; }
    // The sequence read from the keyframe file (read when first asked); null without one.
    ZrEngineSequenceData* GetSequenceData();
    u32 GetStartCount() const { return m_uStartCount; }

    // Told when the old model may be swapped for the new one, and when the effect has ended.
    ZrDelegateList m_kEffectSwap;
    ZrDelegateList m_kEffectFinished;

private:
    bool LoadAnimation();
    void StopAnimation();

    ZrRefPtr<ZrEngineSequenceData> m_kSequenceData;
    ZrRefPtr<ZrEngineControllerSequence> m_kActiveSequence;
    // The entity's own manager when it has no model to animate (a least-form manager over no node).
    ZrRefPtr<ZrEngineControllerManager> m_kOwnManager;
    bool m_bHalfWay = false;
    bool m_bLoadTried = false;
    u32 m_uStartCount = 0;
};
