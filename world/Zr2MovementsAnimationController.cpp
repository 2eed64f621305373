#include "world/Zr2MovementsAnimationController.h"

#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "world/ZrSequencePlayer.h"

namespace
{
constexpr u16 MOVEMENT_CONTROLLER_FLAGS = 6;
const ZrConstString16 MOVEMENT_ATTRIBUTE_MIN_FREQUENCY(u"min_animation_frequency");
const ZrConstString16 MOVEMENT_ATTRIBUTE_MAX_FREQUENCY(u"max_animation_frequency");
const ZrConstString16 MOVEMENT_NODE_FAST(u"fastSpeedSequence");
const ZrConstString16 MOVEMENT_NODE_SLOW(u"slowSpeedSequence");
const ZrConstString16 MOVEMENT_NODE_FAST_TO_SLOW(u"fastSlowTransitionSequence");
const ZrConstString16 MOVEMENT_NODE_SLOW_TO_FAST(u"slowFastTransitionSequence");
const ZrConstString16 MOVEMENT_ATTRIBUTE_SEQUENCE(u"sequence");
const ZrConstString16 MOVEMENT_ATTRIBUTE_SPEED(u"speed");

bool ReadMovementFloat(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, f32& out)
{
    return !node->HasAttribute(attribute) || stream.ReadFloatAttribute(node, attribute, out);
}

// The required child and its required "sequence"; the speed when asked.
bool ReadMovement(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& name, ZrLabel8& sequence, f32* speed)
{
    ZrXmlNode* child = node->FindChild(name);
    if (!child) {
        stream.ReportError(ZrString8("Cannot find the <%1> node").Arg(ZrToUtf8(name)));
        return false;
    }
    ZrString8 text;
    if (!stream.ReadStringAttribute(child, MOVEMENT_ATTRIBUTE_SEQUENCE, text))
        return false;
    sequence = ZrLabel8(text);
    return !speed || ReadMovementFloat(stream, child, MOVEMENT_ATTRIBUTE_SPEED, *speed);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAnimationControllerInstance, "ZrAnimationControllerInstance", ZrObject,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrAnimationControllerInstance, MOVEMENT_CONTROLLER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(Zr2MovementsAnimationController, "Zr2MovementsAnimationController",
                             ZrAnimationController, RTTI_MODULE_GAME, CLASS_INDEX_Zr2MovementsAnimationController,
                             MOVEMENT_CONTROLLER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(Zr2MovementsAnimationController::Descriptor, "Zr2MovementsAnimationController::Descriptor",
                             ZrDescriptor, RTTI_MODULE_GAME, CLASS_INDEX_Zr2MovementsAnimationController_Descriptor,
                             MOVEMENT_CONTROLLER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(Zr2MovementsAnimationControllerInstance, "Zr2MovementsAnimationControllerInstance",
                             ZrAnimationControllerInstance, RTTI_MODULE_GAME,
                             CLASS_INDEX_Zr2MovementsAnimationControllerInstance, MOVEMENT_CONTROLLER_FLAGS, nullptr)

void ZrAnimationControllerInstance::Update(ZrUpdateContext&) {}

bool Zr2MovementsAnimationController::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return node && ReadMovementFloat(stream, node, MOVEMENT_ATTRIBUTE_MIN_FREQUENCY, m_fMinFrequency) &&
           ReadMovementFloat(stream, node, MOVEMENT_ATTRIBUTE_MAX_FREQUENCY, m_fMaxFrequency) &&
           ReadMovement(stream, node, MOVEMENT_NODE_FAST, m_kFastSequence, &m_fFastSpeed) &&
           ReadMovement(stream, node, MOVEMENT_NODE_SLOW, m_kSlowSequence, &m_fSlowSpeed) &&
           ReadMovement(stream, node, MOVEMENT_NODE_FAST_TO_SLOW, m_kFastToSlow, nullptr) &&
           ReadMovement(stream, node, MOVEMENT_NODE_SLOW_TO_FAST, m_kSlowToFast, nullptr);
}

bool Zr2MovementsAnimationController::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrAnimationController::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        const Descriptor* own = static_cast<const Descriptor*>(descriptor);
        m_fMinFrequency = own->m_fMinFrequency, m_fMaxFrequency = own->m_fMaxFrequency;
        m_kFastSequence = own->m_kFastSequence, m_fFastSpeed = own->m_fFastSpeed;
        m_kSlowSequence = own->m_kSlowSequence, m_fSlowSpeed = own->m_fSlowSpeed;
        m_kSlowToFast = own->m_kSlowToFast, m_kFastToSlow = own->m_kFastToSlow;
    }
    return true;
}

void Zr2MovementsAnimationController::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

Zr2MovementsAnimationControllerInstance::Zr2MovementsAnimationControllerInstance(
    const Zr2MovementsAnimationController* controller, Zr2MovementsAnimatedObject* object)
    : m_pController(controller), m_pObject(object)
{
}

void Zr2MovementsAnimationControllerInstance::Update(ZrUpdateContext&)
{
    if (!m_pController || !m_pObject || !m_pObject->m_spPlayer)
        return;
    const Zr2MovementsAnimationController& c = *m_pController;
    ZrSequencePlayer& player = *m_pObject->m_spPlayer;
    const ZrEngineControllerSequence* active = player.GetActiveSequence();
    if (active && active->GetState() != ZrEngineControllerSequence::STATE_RUNNING)
        return;
    const f32 slowMin = c.m_fMinFrequency * c.m_fSlowSpeed, slowMax = c.m_fMaxFrequency * c.m_fSlowSpeed;
    const f32 fastMin = c.m_fMinFrequency * c.m_fFastSpeed, fastMax = c.m_fMaxFrequency * c.m_fFastSpeed;
    const f32 mid = (slowMax + fastMin) * 0.5f;
    auto rangeOf = [&](f32 x) { return x >= slowMin && x <= slowMax ? 1 : x >= fastMin && x <= fastMax ? 2 : 0; };
    const f32 cur = m_pObject->m_fCurrentSpeed;
    const int curRange = rangeOf(cur);
    f32 v = m_pObject->m_fRequestedSpeed;
    if (v < slowMin)
        v = slowMin;
    if (v > slowMax && v < fastMin)
        v = v < mid ? slowMax : fastMin;
    if (v > fastMax)
        v = fastMax;
    const int range = rangeOf(v);
    const f32 speed = range == 1 ? c.m_fSlowSpeed : c.m_fFastSpeed;
    // A movement of speed 0 plays at its own pace rather than at an undefined frequency.
    const f32 f = speed != 0.0f ? v / speed : 1.0f;
    const u32 current = player.GetCurrentLabel().m_uValue;
    auto write = [&](f32 value) { m_pObject->m_fCurrentSpeed = m_pObject->m_fRequestedSpeed = value; };

    if (current == c.m_kFastToSlow.m_uValue || current == c.m_kSlowToFast.m_uValue) {
        const ZrLabel8 next = current == c.m_kFastToSlow.m_uValue ? c.m_kSlowSequence : c.m_kFastSequence;
        if (!player.HasPendingTransition() || player.GetTargetLabel().m_uValue != next.m_uValue)
            player.SetTargetSequence(next, f);
        return;
    }
    if (current == 0) {
        const bool slow = v < mid;
        if (slow)
            v = v < slowMin ? slowMin : v > slowMax ? slowMax : v;
        else
            v = v < fastMin ? fastMin : v > fastMax ? fastMax : v;
        player.SetTargetSequence(slow ? c.m_kSlowSequence : c.m_kFastSequence, f);
        write(v);
        return;
    }
    if ((current == c.m_kSlowSequence.m_uValue && curRange == 1 && range == 1) ||
        (current == c.m_kFastSequence.m_uValue && curRange == 2 && range == 2)) {
        if (active && active->GetFrequency() != ZrSequencePlayer::KEEP_FREQUENCY && f != active->GetFrequency())
            player.SetFrequency(f);
        write(v);
        return;
    }
    if (curRange == range)
        return;
    if (range == 1)
        player.SetTargetSequence(c.m_kFastToSlow, ZrSequencePlayer::KEEP_FREQUENCY);
    else if (range == 2)
        player.SetTargetSequence(c.m_kSlowToFast, ZrSequencePlayer::KEEP_FREQUENCY);
    write(v);
}
