// ZrTrainingMiniGameHand: taking and giving back a player, and the frame's input turned into the defuser's turn and
// jump or the shooter's chosen silhouette.
#include "screens/training/ZrTrainingMiniGameHand.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLogger.h"
#include "engine/gfx/EnGFxInputHandler.h"
#include "gui/ZrGuiCursorInterface.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrRttiClass.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/minigames/ZrMiniGameReport.h"
#include "training/minigames/ZrPunishmentShotSilhouetteComponent.h"
#include "training/minigames/ZrTrainingDefuseBombComponent.h"

#include <cmath>
#include <vector>

namespace
{
ZrInputTriggerName s_kMiniGameLeft("MINIGAME_LEFT");
ZrInputTriggerName s_kMiniGameRight("MINIGAME_RIGHT");
ZrInputTriggerName s_kMiniGameAction("MINIGAME_ACTION");
ZrInputTriggerName s_kMiniGameTake("MINIGAME_TAKE");
ZrInputTriggerName s_kMiniGameLeave("MINIGAME_LEAVE");
// The hand's own channel, and the ones whose triggers share its keys (Escape, Enter, the arrows, the pointer's
// buttons, the pad's directions, A and B).
const char* const g_pHandChannel = "INTERFACE_OBJECT_CONTEXT";
const char* const g_apHandSharedChannels[] = {"INTERFACE", "CAMERA", "DRAG_AND_DROP"};
// A stick or key counts as a press past half its travel.
const f32 g_fHandPressed = 0.5f;
// The camera frames an exercise standing within this distance (m) of the ground point it looks at.
const f32 g_fHandFramingRadius = 25.0f;
// A click picks the silhouette nearest the pointer's ground point within this distance (m).
const f32 g_fHandSilhouettePick = 1.5f;

// A turn trigger's strength: its largest binding value above 0. The trigger's own value would take a released
// key's -1 over a stick's or a pad button's equal 1.
f32 HandTurnOf(const ZrInputTriggerName& name)
{
    const ZrInputTrigger* trigger = name.Get();
    if (!trigger || !(trigger->GetChannelMask() & ZrInputChannel::GetGlobalMask()))
        return 0.0f;
    f32 best = 0.0f;
    for (u32 i = 0; i < trigger->GetBindingCount(); ++i) {
        const f32 value = trigger->GetBinding(i)->GetValue();
        if (value > best)
            best = value;
    }
    return best > 1.0f ? 1.0f : best;
}

// The keys and pad buttons of a trigger's button bindings, added to the lists.
void HandButtonsOf(const ZrInputTriggerName& name, std::vector<u32>& keys, std::vector<u32>& padButtons)
{
    const ZrInputTrigger* trigger = name.Get();
    for (u32 i = 0; trigger && i < trigger->GetBindingCount(); ++i) {
        const ZrInputBinding* binding = trigger->GetBinding(i);
        if (binding->GetKind() == ZrInputBinding::KIND_KEYBOARD_BUTTON)
            keys.push_back(binding->m_uCode);
        else if (binding->GetKind() == ZrInputBinding::KIND_GAME_PAD_BUTTON)
            padButtons.push_back(binding->m_uCode);
    }
}

// The 2D interfaces' keyboard handler: its presses are read past the triggers' channels.
EnGFxInputHandler* HandWidgetKeys()
{
    ZrGuiManager* gui = ZrGuiManager::Get();
    ZrGuiOverlayInputRouter* router = gui ? gui->GetOverlayInputRouter() : nullptr;
    return router ? router->GetHandler() : nullptr;
}

f32 HandTurnPart(f32 value)
{
    if (!std::isfinite(value) || value <= 0.0f)
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}
} // namespace

ZrTrainingMiniGameHand::ZrTrainingMiniGameHand() = default;

ZrTrainingMiniGameHand::~ZrTrainingMiniGameHand()
{
    Leave();
    ClaimSharedKeys(false);
}

void ZrTrainingMiniGameHand::ClaimSharedKeys(bool claim)
{
    ZrInputManager* manager = ZrInputManager::Instance();
    const ZrInputChannel* own = manager ? manager->FindChannelByName(ZrString8(g_pHandChannel)) : nullptr;
    // Under a pop-up the hand's channel is off: the pop-up's channels are its own.
    const bool ownOn = !own || own->IsEnabled();
    if (claim && ownOn) {
        if (!m_bClaimed)
            m_uClaimedBits = 0;
        // Each update: a pop-up's closing gives every channel back, the claimed ones too.
        for (const char* name : g_apHandSharedChannels)
            if (ZrInputChannel* channel = manager ? manager->FindChannelByName(ZrString8(name)) : nullptr)
                if (channel->IsEnabled()) {
                    m_uClaimedBits |= channel->GetBit();
                    channel->SetEnabled(false);
                }
        m_bClaimed = true;
        WithholdWidgetKeys(false);
        return;
    }
    if ((!claim || !ownOn) && m_bClaimed) {
        if (ownOn && manager)
            for (const char* name : g_apHandSharedChannels)
                if (ZrInputChannel* channel = manager->FindChannelByName(ZrString8(name)))
                    if (channel->GetBit() & m_uClaimedBits)
                        channel->SetEnabled(true);
        m_uClaimedBits = 0;
        m_bClaimed = false;
    }
    WithholdWidgetKeys(false);
}

bool ZrTrainingMiniGameHand::IsPlayable(const ZrTrainingExerciseComponent* exercise)
{
    auto* object = const_cast<ZrTrainingExerciseComponent*>(exercise);
    return ZrRttiKindCast<ZrTrainingDefuseBombComponent>(object) ||
           ZrRttiKindCast<ZrPunishmentShotSilhouetteComponent>(object);
}

ZrTrainingMiniGameHand::Input ZrTrainingMiniGameHand::ReadTriggers()
{
    Input input;
    input.m_fLeft = HandTurnOf(s_kMiniGameLeft);
    input.m_fRight = HandTurnOf(s_kMiniGameRight);
    input.m_bAction = s_kMiniGameAction.GetBoolValue();
    input.m_bTake = s_kMiniGameTake.GetBoolValue();
    input.m_bLeave = s_kMiniGameLeave.GetBoolValue();
    return input;
}

bool ZrTrainingMiniGameHand::GroundUnderPointer(const ZrCamera& camera, f32 x, f32 y, ZrVec3& point)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    ZrVec3 origin, direction;
    camera.WindowPointToRay(x, y, origin, direction);
    if (!(direction.m_fZ < -1e-6f) || !std::isfinite(origin.m_fZ))
        return false;
    const f32 t = -origin.m_fZ / direction.m_fZ;
    if (t <= 0.0f)
        return false;
    point = ZrVec3(origin.m_fX + direction.m_fX * t, origin.m_fY + direction.m_fY * t, 0.0f);
    return true;
}

ZrTrainingExerciseComponent* ZrTrainingMiniGameHand::FindFramed(
    const std::vector<const ZrTrainingExercise*>& exercises, const ZrVec3& eye, const ZrVec3& forward)
{
    ZrVec3 ground(eye.m_fX, eye.m_fY, 0.0f);
    if (forward.m_fZ < -1e-4f && std::isfinite(eye.m_fZ)) {
        const f32 t = -eye.m_fZ / forward.m_fZ;
        ground = ZrVec3(eye.m_fX + forward.m_fX * t, eye.m_fY + forward.m_fY * t, 0.0f);
    }
    ZrTrainingExerciseComponent* framed = nullptr;
    f32 best = 0.0f;
    for (const ZrTrainingExercise* exercise : exercises) {
        auto* component =
            exercise ? ZrRttiKindCast<ZrTrainingExerciseComponent>(exercise->GetComponent()) : nullptr;
        const ZrEntity* entity = exercise ? exercise->GetTrainingExerciseEntity() : nullptr;
        if (!IsPlayable(component) || !entity)
            continue;
        const ZrVec3 at = entity->GetTranslation();
        const f32 x = at.m_fX - ground.m_fX;
        const f32 y = at.m_fY - ground.m_fY;
        if (x * x + y * y > g_fHandFramingRadius * g_fHandFramingRadius)
            continue;
        if (!framed || x * x + y * y < best) {
            framed = component;
            best = x * x + y * y;
        }
    }
    return framed;
}

void ZrTrainingMiniGameHand::SetFramed(ZrTrainingExerciseComponent* exercise)
{
    m_kFramed = exercise;
}

bool ZrTrainingMiniGameHand::Take()
{
    ZrTrainingExerciseComponent* exercise = m_kFramed.Get();
    if (!IsPlayable(exercise)) {
        ZR_LOG_WARNING("No playable training exercise is framed to take a player from\n");
        return false;
    }
    ZrPlayerBaseEntity* player = nullptr;
    if (auto* defuse = ZrRttiKindCast<ZrTrainingDefuseBombComponent>(exercise)) {
        for (const ZrTrainingDefuseBombComponent::Bomb& bomb : defuse->GetBombs())
            if (bomb.m_pPlayer) {
                player = bomb.m_pPlayer;
                break;
            }
    } else if (auto* range = ZrRttiKindCast<ZrPunishmentShotSilhouetteComponent>(exercise)) {
        player = range->GetShooter();
        if (!player && !range->GetQueue().empty())
            player = range->GetQueue().front();
    }
    if (!player) {
        ZR_LOG_WARNING("The framed training exercise has no player to take\n");
        return false;
    }
    Leave();
    bool held = false;
    if (auto* defuse = ZrRttiKindCast<ZrTrainingDefuseBombComponent>(exercise))
        held = defuse->SetHeld(player, true);
    else if (auto* range = ZrRttiKindCast<ZrPunishmentShotSilhouetteComponent>(exercise))
        held = range->SetHeld(player, true);
    if (!held)
        return false;
    m_kExercise = exercise;
    m_pPlayer = player;
    ZrMiniGameReport::Say(exercise->GetLevelClock(), "the hand takes player %u in exercise %08x",
                          ZrMiniGameReport::PlayerId(player), unsigned(exercise->GetExerciseLabel().m_uValue));
    m_bPointerSeen = false;
    m_bAiming = false;
    m_bLeftWasOn = false;
    m_bRightWasOn = false;
    return true;
}

void ZrTrainingMiniGameHand::Leave()
{
    ZrTrainingExerciseComponent* exercise = m_kExercise.Get();
    if (exercise && m_pPlayer)
        ZrMiniGameReport::Say(exercise->GetLevelClock(), "the hand gives back player %u in exercise %08x",
                              ZrMiniGameReport::PlayerId(m_pPlayer), unsigned(exercise->GetExerciseLabel().m_uValue));
    if (exercise && m_pPlayer && exercise->IsParticipant(m_pPlayer)) {
        if (auto* defuse = ZrRttiKindCast<ZrTrainingDefuseBombComponent>(exercise))
            defuse->SetHeld(m_pPlayer, false);
        else if (auto* range = ZrRttiKindCast<ZrPunishmentShotSilhouetteComponent>(exercise))
            range->SetHeld(m_pPlayer, false);
    }
    m_kExercise = nullptr;
    m_pPlayer = nullptr;
}

void ZrTrainingMiniGameHand::Update(const Input& input)
{
    UpdateHeld(input);
    // Claimed at once on taking, so the readers after the hand in this frame miss the take press; kept one update
    // past the giving back, so none of this frame's or the next one's readers sees the leave press.
    const bool held = m_pPlayer != nullptr;
    const bool took = held && !m_bHeldLastUpdate;
    ClaimSharedKeys(held || m_bHeldLastUpdate);
    m_bHeldLastUpdate = held;
    if (took)
        WithholdWidgetKeys(true);
}

void ZrTrainingMiniGameHand::WithholdWidgetKeys(bool took)
{
    EnGFxInputHandler* handler = HandWidgetKeys();
    if (!handler || (!m_bClaimed && !m_bWithholding))
        return;
    std::vector<u32> keys, padButtons;
    // A focused 2D widget gets the keys the hand does not use: Enter presses it while a player is held, but not on
    // the update whose Enter took him.
    if (m_bClaimed) {
        for (const ZrInputTriggerName* name : {&s_kMiniGameLeft, &s_kMiniGameRight, &s_kMiniGameAction, &s_kMiniGameLeave})
            HandButtonsOf(*name, keys, padButtons);
        if (took)
            HandButtonsOf(s_kMiniGameTake, keys, padButtons);
    }
    handler->SetWithheld(keys, padButtons);
    m_bWithholding = !keys.empty() || !padButtons.empty();
}

void ZrTrainingMiniGameHand::UpdateHeld(const Input& input)
{
    // A player who left the exercise is the exercise's no more, nor the hand's.
    if (m_pPlayer && !m_kExercise->IsParticipant(m_pPlayer))
        Leave();
    if (input.m_bLeave) {
        Leave();
        return;
    }
    // The take keys serve the menus and buildings too: without a playable exercise framed they are not the hand's.
    if (input.m_bTake && !m_pPlayer && IsPlayable(m_kFramed.Get())) {
        Take();
        return;
    }
    if (!m_pPlayer)
        return;
    if (ZrRttiKindCast<ZrTrainingDefuseBombComponent>(m_kExercise.Get()))
        UpdateDefuser(input);
    else
        UpdateShooter(input);
}

void ZrTrainingMiniGameHand::UpdateDefuser(const Input& input)
{
    auto* defuse = ZrRttiKindCast<ZrTrainingDefuseBombComponent>(m_kExercise.Get());
    const f32 turn = HandTurnPart(input.m_fRight) - HandTurnPart(input.m_fLeft);
    const bool pointerMoved =
        input.m_bPointer && (!m_bPointerSeen || std::fabs(input.m_vPointer.m_fX - m_vLastPointer.m_fX) > 1e-3f ||
                             std::fabs(input.m_vPointer.m_fY - m_vLastPointer.m_fY) > 1e-3f);
    if (input.m_bPointer) {
        m_bPointerSeen = true;
        m_vLastPointer = input.m_vPointer;
    }
    // The keys or the stick turn him; a moving pointer aims him at its ground point; else the last choice holds.
    if (turn != 0.0f) {
        defuse->SetHandTurn(m_pPlayer, turn);
        m_bAiming = false;
    } else if (pointerMoved) {
        m_bAiming = defuse->SetHandAim(m_pPlayer, input.m_vPointer);
    } else if (!m_bAiming) {
        defuse->SetHandTurn(m_pPlayer, 0.0f);
    }
    if (input.m_bAction)
        defuse->AskHandJump(m_pPlayer);
}

void ZrTrainingMiniGameHand::UpdateShooter(const Input& input)
{
    auto* range = ZrRttiKindCast<ZrPunishmentShotSilhouetteComponent>(m_kExercise.Get());
    const i32 count = i32(range->GetTargets().size());
    const bool leftOn = HandTurnPart(input.m_fLeft) > g_fHandPressed;
    const bool rightOn = HandTurnPart(input.m_fRight) > g_fHandPressed;
    const i32 step = (rightOn && !m_bRightWasOn ? 1 : 0) - (leftOn && !m_bLeftWasOn ? 1 : 0);
    m_bLeftWasOn = leftOn;
    m_bRightWasOn = rightOn;
    if (count == 0)
        return;
    if (step != 0) {
        // The first step goes from the silhouette now rising to its neighbour.
        i32 from = range->GetHandTarget();
        if (from == ZrPunishmentShotSilhouetteComponent::NO_TARGET)
            from = range->GetCurrentTarget() >= 0 ? range->GetCurrentTarget() : (step > 0 ? -1 : 0);
        range->SetHandTarget(((from + step) % count + count) % count);
    }
    if (input.m_bAction && input.m_bPointer) {
        i32 nearest = ZrPunishmentShotSilhouetteComponent::NO_TARGET;
        f32 best = g_fHandSilhouettePick * g_fHandSilhouettePick;
        for (i32 i = 0; i < count; ++i) {
            const ZrVec3& at = range->GetTargets()[u32(i)].m_vPosition;
            const f32 x = at.m_fX - input.m_vPointer.m_fX;
            const f32 y = at.m_fY - input.m_vPointer.m_fY;
            if (x * x + y * y <= best) {
                best = x * x + y * y;
                nearest = i;
            }
        }
        if (nearest != ZrPunishmentShotSilhouetteComponent::NO_TARGET)
            range->SetHandTarget(nearest);
    }
}
