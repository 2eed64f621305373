// ZrReplayTimeLineComponent: the descriptor's attributes, the interface's making and registration, the thresholds
// and the replay transform handler.
#include "animation/ZrReplayTimeLineComponent.h"

#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineInterfaceAnimation.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "animation/ZrReplayTransformOptimizer.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineComponent, "ZrReplayTimeLineComponent", ZrEntityComponent,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTimeLineComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineComponent::Descriptor, "ZrReplayTimeLineComponent::Descriptor",
                             ZrDescriptor, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTimeLineComponent_Descriptor, 6,
                             nullptr)

namespace
{
constexpr ZrConstString16 NAME_REPLAY_TIME_LINE_TYPE{u"timeLineType"};
constexpr ZrConstString16 NAME_REPLAY_OPT_DIRECTION{u"optDirection"};
constexpr ZrConstString16 NAME_REPLAY_OPT_ORIENT{u"optOrient"};
constexpr ZrConstString16 NAME_REPLAY_OPT_DISTANCE{u"optDistance"};
} // namespace

bool ZrReplayTimeLineComponent::AttachOfficialLines(ZrEntity* official, f32 orientation)
{
    if (!official)
        return false;
    if (official->GetComponentByRtti(ZrReplayTimeLineComponent::GetStaticRtti()))
        return true;
    ZrRefPtr<ZrReplayTimeLineComponent> animation(new ZrReplayTimeLineComponent());
    animation->SetTimeLineType(TIME_LINE_ANIMATION);
    bool attached = official->AttachComponent(animation.Get());
    ZrRefPtr<ZrReplayTimeLineComponent> transform(new ZrReplayTimeLineComponent());
    transform->SetTimeLineType(TIME_LINE_TRANSFORM);
    transform->SetOptimizerSettings(THRESHOLD_DIRECTION | THRESHOLD_ORIENTATION | THRESHOLD_DISTANCE, 1.0f,
                                    orientation, 0.1f);
    attached = official->AttachComponent(transform.Get()) && attached;
    // An official already in his activity starts at once; one who joins later starts on activation.
    for (ZrReplayTimeLineComponent* line : {animation.Get(), transform.Get()}) {
        if (line->GetOwner() && !line->GetInterface())
            line->StartTimeLine();
    }
    return attached;
}

//-----------------------------------------------------------------------------
// ZrReplayTimeLineComponent::Descriptor
//-----------------------------------------------------------------------------

bool ZrReplayTimeLineComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    m_iTimeLineType = TIME_LINE_NONE;
    m_uFlags = 0;
    i32 type = TIME_LINE_NONE;
    // A missing or unreadable type leaves none; the thresholds count only when they read as floats.
    if (node->HasAttribute(NAME_REPLAY_TIME_LINE_TYPE) && stream.ReadSignedIntegerAttribute(node, NAME_REPLAY_TIME_LINE_TYPE, type))
        m_iTimeLineType = type;
    struct Threshold
    {
        const ZrConstString16* m_pName;
        u32 m_uBit;
        f32* m_pValue;
    };
    const Threshold thresholds[] = {{&NAME_REPLAY_OPT_DIRECTION, THRESHOLD_DIRECTION, &m_fDirection},
                                    {&NAME_REPLAY_OPT_ORIENT, THRESHOLD_ORIENTATION, &m_fOrientation},
                                    {&NAME_REPLAY_OPT_DISTANCE, THRESHOLD_DISTANCE, &m_fDistance}};
    for (const Threshold& threshold : thresholds) {
        f32 value = 0.0f;
        if (node->HasAttribute(*threshold.m_pName) && stream.ReadFloatAttribute(node, *threshold.m_pName, value)) {
            *threshold.m_pValue = value;
            m_uFlags |= threshold.m_uBit;
        }
    }
    return true;
}

bool ZrReplayTimeLineComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteStringAttribute(node, NAME_REPLAY_TIME_LINE_TYPE, ZrString8("%1").Arg(m_iTimeLineType));
    if (m_uFlags & THRESHOLD_DIRECTION)
        ZrGameStream::WriteFloatAttribute(node, NAME_REPLAY_OPT_DIRECTION, m_fDirection);
    if (m_uFlags & THRESHOLD_ORIENTATION)
        ZrGameStream::WriteFloatAttribute(node, NAME_REPLAY_OPT_ORIENT, m_fOrientation);
    if (m_uFlags & THRESHOLD_DISTANCE)
        ZrGameStream::WriteFloatAttribute(node, NAME_REPLAY_OPT_DISTANCE, m_fDistance);
    return true;
}

//-----------------------------------------------------------------------------
// ZrReplayTimeLineComponent
//-----------------------------------------------------------------------------

ZrReplayTimeLineComponent::~ZrReplayTimeLineComponent()
{
    DestroyInterface();
}

bool ZrReplayTimeLineComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntityComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        const Descriptor* own = static_cast<const Descriptor*>(descriptor);
        m_iTimeLineType = own->m_iTimeLineType;
        SetOptimizerSettings(own->m_uFlags, own->m_fDirection, own->m_fOrientation, own->m_fDistance);
    }
    return true;
}

void ZrReplayTimeLineComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    Descriptor* descriptor = new Descriptor();
    descriptor->m_iTimeLineType = m_iTimeLineType;
    descriptor->m_uFlags = m_kSettings.m_uFlags;
    descriptor->m_fDirection = m_kSettings.m_fDirection;
    descriptor->m_fOrientation = m_kSettings.m_fOrientation;
    descriptor->m_fDistance = m_kSettings.m_fDistance;
    out = descriptor;
}

void ZrReplayTimeLineComponent::SetOptimizerSettings(u32 flags, f32 direction, f32 orientation, f32 distance)
{
    m_kSettings.m_uFlags = flags;
    m_kSettings.m_fDirection = direction;
    m_kSettings.m_fOrientation = orientation;
    m_kSettings.m_fDistance = distance;
}

ZrEntity* ZrReplayTimeLineComponent::GetOwnerEntity() const
{
    return ZrEntity::DynamicCast(GetOwner());
}

ZrReplayTimeLineManagerComponent* ZrReplayTimeLineComponent::FindManager() const
{
    ZrEntity* owner = GetOwnerEntity();
    ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    if (!activity)
        return nullptr;
    return static_cast<ZrReplayTimeLineManagerComponent*>(ZrComponentsTarget::FindInComponentArray(
        activity->GetComponents(), ZrReplayTimeLineManagerComponent::GetStaticRtti()));
}

void ZrReplayTimeLineComponent::StartTimeLine()
{
    ZrEntity* owner = GetOwnerEntity();
    ZrReplayTimeLineManagerComponent* manager = FindManager();
    if (!owner || !manager)
        return;
    if (!CreateInterface(manager, owner->m_strName)) {
        m_bStartPending = true;
        return;
    }
    if (m_kSettings.m_uFlags != 0)
        SetThresholds(m_kSettings.m_uFlags, m_kSettings.m_fDirection, m_kSettings.m_fOrientation,
                      m_kSettings.m_fDistance);
    m_bStartPending = false;
}

bool ZrReplayTimeLineComponent::CreateInterface(ZrReplayTimeLineManagerComponent* manager, const ZrString8& name)
{
    DestroyInterface();
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return false;
    if (m_iTimeLineType == TIME_LINE_TRANSFORM) {
        m_kInterface = new ZrReplayTimeLineInterfaceTransform(manager, owner);
        m_kInterface->RegisterTimeLine(TIME_LINE_TRANSFORM, name);
    } else if (m_iTimeLineType == TIME_LINE_ANIMATION) {
        if (!owner->GetControllerManager())
            return false;
        m_kInterface = new ZrReplayTimeLineInterfaceAnimation(manager, owner);
        m_kInterface->RegisterTimeLine(TIME_LINE_ANIMATION, name);
    } else {
        return false;
    }
    m_bInterfaceCreated = true;
    return true;
}

void ZrReplayTimeLineComponent::DestroyInterface()
{
    if (!m_kInterface)
        return;
    m_kInterface->UnregisterTimeLine();
    m_kInterface = nullptr;
    m_bStartPending = false;
    m_bInterfaceCreated = false;
}

void ZrReplayTimeLineComponent::StopTimeLine()
{
    if (FindManager())
        DestroyInterface();
}

void ZrReplayTimeLineComponent::SetThresholds(u32 flags, f32 direction, f32 orientation, f32 distance)
{
    if (!m_kInterface)
        return;
    ZrReplayTransformOptimizer* optimizer = m_kInterface->GetOrCreateOptimizer();
    if (flags & THRESHOLD_DIRECTION)
        optimizer->SetThreshold(THRESHOLD_DIRECTION, direction);
    if (flags & THRESHOLD_ORIENTATION)
        optimizer->SetThreshold(THRESHOLD_ORIENTATION, orientation);
    if (flags & THRESHOLD_DISTANCE)
        optimizer->SetThreshold(THRESHOLD_DISTANCE, distance);
}

bool ZrReplayTimeLineComponent::OnActivate()
{
    StartTimeLine();
    return true;
}

bool ZrReplayTimeLineComponent::OnDeactivate(bool bulk)
{
    StopTimeLine();
    return ZrEntityComponent::OnDeactivate(bulk);
}

bool ZrReplayTimeLineComponent::OnControllerManagerChanged(ZrEngineControllerManager* manager)
{
    if (m_kInterface)
        m_kInterface->SetControllerManager(manager);
    return true;
}

void ZrReplayTimeLineComponent::Update(ZrUpdateContext&)
{
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return;
    if (m_bStartPending && !m_bInterfaceCreated)
        StartTimeLine();
    if (m_bHandlerInstalled)
        return;
    ZrSceneGraphNode* root = owner->GetSceneGraphRoot();
    if (!root)
        return;
    for (ZrTransformHandler* handler = root->GetTransformHandler(); handler;) {
        if (ZrReplayTransformHandler::Cast(handler)) {
            m_bHandlerInstalled = true;
            return;
        }
        ZrDefaultTransformHandler* chained = ZrDefaultTransformHandler::Cast(handler);
        handler = chained ? chained->GetNextHandler() : nullptr;
    }
    ZrRefPtr<ZrReplayTransformHandler> handler(new ZrReplayTransformHandler(owner));
    if (root->AddTransformHandler(handler.Get(), true))
        m_bHandlerInstalled = true;
}
