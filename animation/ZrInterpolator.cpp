// ZrInterpolator and its parts: the point protocol's blends, the bracket search on a line, binding, completing
// points from their neighbours, the per-frame update and the authoring data.
#include "animation/ZrInterpolator.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"

#include <algorithm>

namespace
{
const ZrConstString16 ATTRIBUTE_POINT_TYPE(u"point_type");
const ZrConstString16 ATTRIBUTE_KEY_FRAME(u"key_frame");
const ZrConstString16 NODE_TARGET(u"target");

// Links the named key frame to the target that asked for it.
class KeyFrameHandler : public ZrAbstractHandler
{
public:
    explicit KeyFrameHandler(bool link) : m_bLink(link) {}
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        ZrObject* owner = reinterpret_cast<ZrObject*>(requester);
        ZrRttiVirtualObject* object = reinterpret_cast<ZrRttiVirtualObject*>(target);
        if (!owner || !object || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrInterpolationTarget::GetStaticRtti()))
            return false;
        ZrInterpolationTarget* self = static_cast<ZrInterpolationTarget*>(owner);
        if (!m_bLink) {
            self->SetKeyFrame(nullptr);
            return true;
        }
        if (!ZrRttiClass::IsKindOf(object->GetRtti(), ZrKeyFrame::GetStaticRtti()))
            return false;
        self->SetKeyFrame(static_cast<ZrKeyFrame*>(static_cast<ZrObject*>(object)));
        return true;
    }

private:
    bool m_bLink;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterpolationPoint, "ZrInterpolationPoint", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrInterpolationPoint, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterpolationTarget, "ZrInterpolationTarget", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrInterpolationTarget, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterpolationTarget::Descriptor, "ZrInterpolationTarget::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInterpolationTarget_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterpolator, "ZrInterpolator", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInterpolator,
                             6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterpolator::Descriptor, "ZrInterpolator::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInterpolator_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterpolatorComponent, "ZrInterpolatorComponent", ZrComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrInterpolatorComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInterpolatorComponent::Descriptor, "ZrInterpolatorComponent::Descriptor",
                             ZrDescriptor, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInterpolatorComponent_Descriptor, 6,
                             nullptr)

//-----------------------------------------------------------------------------
// ZrInterpolationPoint
//-----------------------------------------------------------------------------

ZrInterpolationPoint::ZrInterpolationPoint(u32 attributeCount) : m_kWeights(attributeCount, 0.0f) {}

ZrInterpolationPoint::~ZrInterpolationPoint() = default;

bool ZrInterpolationPoint::Load(ZrGameStream&)
{
    return true;
}

bool ZrInterpolationPoint::Save(ZrGameStream&)
{
    return true;
}

void ZrInterpolationPoint::AddChangeFlags(const ZrInterpolationPoint&, u32 bits)
{
    m_uMask |= bits;
}

void ZrInterpolationPoint::Capture(ZrObject*) {}
void ZrInterpolationPoint::Apply(ZrObject*) {}
void ZrInterpolationPoint::BeginBlend() {}
void ZrInterpolationPoint::Accumulate(const ZrInterpolationPoint&, const f32*, u32) {}
void ZrInterpolationPoint::AfterAccumulate(const ZrInterpolationPoint&) {}
void ZrInterpolationPoint::EndBlend() {}
void ZrInterpolationPoint::FinishPair(const ZrInterpolationPoint&, const ZrInterpolationPoint&, f32) {}

void ZrInterpolationPoint::Interpolate(const ZrInterpolationPoint& p, const ZrInterpolationPoint& q, f32 t)
{
    BeginBlend();
    m_uMask = p.m_uMask | q.m_uMask;
    m_fSharedWeight = 1.0f - t;
    Accumulate(p, &m_fSharedWeight, 1);
    m_fSharedWeight = t;
    Accumulate(q, &m_fSharedWeight, 1);
    FinishPair(p, q, t);
}

void ZrInterpolationPoint::Average(const std::vector<ZrInterpolationPoint*>& points)
{
    std::fill(m_kWeights.begin(), m_kWeights.end(), 0.0f);
    m_uMask = 0;
    const u32 count = u32(m_kWeights.size());
    for (const ZrInterpolationPoint* point : points) {
        m_uMask |= point->m_uMask;
        for (u32 i = 0; i < count && i < 32; ++i)
            if (point->m_uMask & (1u << i))
                m_kWeights[i] += 1.0f;
    }
    // An attribute nobody defines keeps weight 0 rather than 1/0.
    for (f32& weight : m_kWeights)
        weight = weight > 0.0f ? 1.0f / weight : 0.0f;
    BeginBlend();
    for (const ZrInterpolationPoint* point : points) {
        Accumulate(*point, m_kWeights.data(), count);
        AfterAccumulate(*point);
    }
    EndBlend();
}

//-----------------------------------------------------------------------------
// ZrInterpolationTarget
//-----------------------------------------------------------------------------

bool ZrInterpolationTarget::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString16 name;
    if (!node || !stream.ReadRequiredAttribute(node, ATTRIBUTE_KEY_FRAME, name))
        return false;
    m_kKeyFrameNames.push_back(ZrToUtf8(name));
    return !m_kPoint || m_kPoint->Load(stream);
}

bool ZrInterpolationTarget::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    if (m_kKeyFrameNames.empty()) {
        stream.ReportError(ZrString8("No key frame name specified"));
        return false;
    }
    if (m_kKeyFrameNames.size() > 1) {
        stream.ReportError(ZrString8("More than one key frame name specified"));
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrGameStream::WriteStringAttribute(node, ATTRIBUTE_KEY_FRAME, m_kKeyFrameNames[0]);
    return !m_kPoint || m_kPoint->Save(stream);
}

ZrInterpolationTarget::ZrInterpolationTarget() = default;
ZrInterpolationTarget::~ZrInterpolationTarget() = default;

bool ZrInterpolationTarget::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    m_kPoint = own->m_kPoint;
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (!provider || own->m_kKeyFrameNames.empty())
        return true;
    ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
    handler->PushBack(new KeyFrameHandler(true), LINK_KIND_LINK);
    handler->PushBack(new KeyFrameHandler(false), LINK_KIND_UNLINK);
    ZrLinkProvider::Vector<ZrString8> names(own->m_kKeyFrameNames.begin(), own->m_kKeyFrameNames.end());
    provider->RequestLink(this, handler.Get(), names, 0);
    return true;
}

void ZrInterpolationTarget::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

//-----------------------------------------------------------------------------
// ZrInterpolator: authoring data
//-----------------------------------------------------------------------------

bool ZrInterpolator::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString16 typeName;
    if (!node || !stream.ReadRequiredAttribute(node, ATTRIBUTE_POINT_TYPE, typeName))
        return false;
    const ZrString8 className = ZrToUtf8(typeName);
    ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(className.CStr()));
    if (!type) {
        stream.ReportError(ZrString8("Cannot find a RTTI type named \"%1\"").Arg(className));
        return false;
    }
    if (!ZrRttiClass::IsKindOf(type, ZrInterpolationPoint::GetStaticRtti())) {
        stream.ReportError(
            ZrString8("The RTTI type named \"%1\" does not inherit from ZrInterpolationPoint").Arg(className));
        return false;
    }
    m_pPointClass = type;
    m_kTargets.clear();
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (!ZrSameText(child->GetName(), NODE_TARGET))
            continue;
        if (m_kTargets.size() >= MAX_TARGETS) {
            stream.ReportError(ZrString8("More than %1 interpolation targets").Arg(MAX_TARGETS));
            return false;
        }
        ZrRefPtr<ZrInterpolationPoint> point = CreatePoint(type);
        if (!point) {
            stream.ReportError(ZrString8("Cannot create an instance of %1").Arg(className));
            return false;
        }
        ZrRefPtr<ZrInterpolationTarget> target(new ZrInterpolationTarget());
        ZrRefPtr<ZrDescriptor> created;
        target->CreateDescriptor(created);
        ZrInterpolationTarget::Descriptor* own = static_cast<ZrInterpolationTarget::Descriptor*>(created.Get());
        own->m_kPoint = point;
        if (ZrScene* scene = stream.GetScene())
            scene->AddInstance(target.Get(), own);
        stream.PushLoadNode(child);
        const bool loaded = own->StreamLoad(stream);
        stream.PopLoadNode();
        if (!loaded)
            return false;
        m_kTargets.push_back(target);
    }
    return true;
}

bool ZrInterpolator::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node || !m_pPointClass)
        return false;
    ZrGameStream::WriteStringAttribute(node, ATTRIBUTE_POINT_TYPE, ZrString8(m_pPointClass->GetTypeName()));
    for (const ZrRefPtr<ZrInterpolationTarget>& target : m_kTargets) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NODE_TARGET);
        stream.PushSaveNode(child.Get());
        const bool saved = stream.SaveDescriptor(target.Get());
        stream.PopSaveNode();
        if (!saved)
            return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// ZrInterpolator
//-----------------------------------------------------------------------------

ZrInterpolator::ZrInterpolator() = default;

ZrInterpolator::~ZrInterpolator() = default;

bool ZrInterpolator::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    SetPointClass(own->m_pPointClass);
    m_kTargets = own->m_kTargets;
    return true;
}

void ZrInterpolator::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrInterpolator::SetPointClass(const ZrRttiGenericClass* pointClass)
{
    m_pPointClass = pointClass;
    m_kCurrentPoint = CreatePoint();
}

ZrRefPtr<ZrInterpolationPoint> ZrInterpolator::CreatePoint() const
{
    return CreatePoint(m_pPointClass);
}

ZrRefPtr<ZrInterpolationPoint> ZrInterpolator::CreatePoint(const ZrRttiGenericClass* pointClass)
{
    void* instance = nullptr;
    if (!pointClass || !ZrRttiClass::IsKindOf(pointClass, ZrInterpolationPoint::GetStaticRtti()) ||
        !pointClass->Create(&instance) || !instance)
        return ZrRefPtr<ZrInterpolationPoint>();
    return ZrRefPtr<ZrInterpolationPoint>(static_cast<ZrInterpolationPoint*>(
        ZrRttiClass::Convert(instance, pointClass, ZrInterpolationPoint::GetStaticRtti())));
}

bool ZrInterpolator::FindBracket(const std::vector<ZrRefPtr<ZrInterpolationTarget>>& targets, f32 x, u32 mask,
                                 bool cyclic, Bracket& out)
{
    if (targets.empty())
        return false;
    ZrInterpolationTarget* lower = nullptr;
    ZrInterpolationTarget* upper = nullptr;
    f32 lowerValue = 0.0f;
    f32 upperValue = 0.0f;
    for (const ZrRefPtr<ZrInterpolationTarget>& target : targets) {
        const ZrInterpolationPoint* point = target->GetPoint();
        if (!point || !point->HasAttribute(mask))
            continue;
        const f32 v = target->GetKeyFrameValue();
        if (v < x && (!lower || v > lowerValue)) {
            lower = target.Get();
            lowerValue = v;
        }
        if (v >= x && (!upper || v < upperValue)) {
            upper = target.Get();
            upperValue = v;
        }
    }
    if (cyclic) {
        if (!lower) {
            lower = targets.back().Get();
            lowerValue = lower->GetKeyFrameValue() - 1.0f;
        }
        if (!upper) {
            upper = targets.front().Get();
            upperValue = upper->GetKeyFrameValue() + 1.0f;
        }
    } else if (!lower && upper && upperValue == x) {
        // A value at a plain line's smallest mark is that mark (a weather line at 0 on every dry day); without this
        // it found no bracket, logged at every update and applied nothing.
        lower = upper;
        lowerValue = upperValue;
    } else if (!lower || !upper) {
        return false;
    }
    out.m_pLower = lower;
    out.m_pUpper = upper;
    const f32 span = upperValue - lowerValue;
    // Two marks at one value: the upper one holds.
    out.m_fT = span != 0.0f ? (x - lowerValue) / span : 1.0f;
    return true;
}

void ZrInterpolator::SetTarget(ZrObject* object)
{
    if (object == m_pTarget)
        return;
    if (m_pTarget)
        Unbind();
    m_pTarget = object;
    if (m_pTarget)
        BuildGroups();
}

void ZrInterpolator::Unbind()
{
    if (m_kCapturedPoint && m_pTarget)
        m_kCapturedPoint->Apply(m_pTarget);
    m_kGroups.clear();
    m_kGroupResults.clear();
    m_kCapturedPoint = nullptr;
}

void ZrInterpolator::BuildGroups()
{
    m_kCapturedPoint = CreatePoint();
    if (m_kCapturedPoint)
        m_kCapturedPoint->Capture(m_pTarget);
    // Unbinding restores only what the targets drive and the capture could read.
    u32 driven = 0;
    for (const ZrRefPtr<ZrInterpolationTarget>& target : m_kTargets)
        if (target->GetPoint())
            driven |= target->GetPoint()->GetMask();
    if (m_kCapturedPoint)
        m_kCapturedPoint->SetMask(m_kCapturedPoint->GetMask() & driven);
    m_kGroups.clear();
    for (const ZrRefPtr<ZrInterpolationTarget>& target : m_kTargets) {
        ZrKeyFrame* keyFrame = target->GetKeyFrame();
        ZrKeyFrameLine* line = keyFrame ? keyFrame->GetLine() : nullptr;
        if (!line || !target->GetPoint())
            continue;
        auto found = std::find_if(m_kGroups.begin(), m_kGroups.end(),
                                  [line](const Group& group) { return group.m_pLine == line; });
        if (found == m_kGroups.end()) {
            Group group;
            group.m_pLine = line;
            group.m_kResult = CreatePoint();
            group.m_bCyclic = line->IsCyclic();
            if (!group.m_kResult)
                continue;
            m_kGroups.push_back(std::move(group));
            found = m_kGroups.end() - 1;
        }
        found->m_kTargets.push_back(target);
    }
    m_kGroupResults.clear();
    for (Group& group : m_kGroups) {
        FillMissingAttributes(group);
        m_kGroupResults.push_back(group.m_kResult.Get());
    }
}

void ZrInterpolator::FillMissingAttributes(Group& group)
{
    std::stable_sort(group.m_kTargets.begin(), group.m_kTargets.end(),
                     [](const ZrRefPtr<ZrInterpolationTarget>& a, const ZrRefPtr<ZrInterpolationTarget>& b) {
                         return a->GetKeyFrameValue() < b->GetKeyFrameValue();
                     });
    group.m_uMask = 0;
    for (const ZrRefPtr<ZrInterpolationTarget>& target : group.m_kTargets)
        group.m_uMask |= target->GetPoint()->GetMask();
    for (const ZrRefPtr<ZrInterpolationTarget>& target : group.m_kTargets) {
        ZrInterpolationPoint* point = target->GetPoint();
        for (u32 bit = 0; bit < 32; ++bit) {
            const u32 b = 1u << bit;
            if (!(group.m_uMask & b) || (point->GetMask() & b))
                continue;
            Bracket bracket;
            if (!FindBracket(group.m_kTargets, target->GetKeyFrameValue(), b, group.m_bCyclic, bracket)) {
                ZR_LOG_ERROR("%s", "Could not find interpolation targets for missing attribute\n");
                continue;
            }
            ZrRefPtr<ZrInterpolationPoint> blend = CreatePoint();
            if (!blend)
                continue;
            blend->Interpolate(*bracket.m_pLower->GetPoint(), *bracket.m_pUpper->GetPoint(), bracket.m_fT);
            point->AddChangeFlags(*blend, b);
        }
    }
}

void ZrInterpolator::Update(ZrUpdateContext& context)
{
    if (!m_pTarget || !m_kCurrentPoint)
        return;
    for (Group& group : m_kGroups) {
        const f32 x = group.m_pLine->GetValue(context);
        Bracket bracket;
        if (!FindBracket(group.m_kTargets, x, group.m_uMask, group.m_bCyclic, bracket)) {
            ZR_LOG_ERROR("%s", "ZrInterpolator::Update error - could not find nearest interpolation targets\n");
            return;
        }
        group.m_kResult->Interpolate(*bracket.m_pLower->GetPoint(), *bracket.m_pUpper->GetPoint(), bracket.m_fT);
    }
    if (m_kGroupResults.empty())
        return;
    m_kCurrentPoint->Average(m_kGroupResults);
    m_kCurrentPoint->Apply(m_pTarget);
}

//-----------------------------------------------------------------------------
// Embedded interpolators
//-----------------------------------------------------------------------------

ZrRefPtr<ZrInterpolator> ZrLoadEmbeddedInterpolator(ZrGameStream& stream)
{
    ZrRefPtr<ZrInterpolator> interpolator(new ZrInterpolator());
    ZrRefPtr<ZrDescriptor> descriptor;
    interpolator->CreateDescriptor(descriptor);
    if (ZrScene* scene = stream.GetScene())
        scene->AddInstance(interpolator.Get(), descriptor.Get());
    if (!descriptor->StreamLoad(stream)) {
        if (ZrScene* scene = stream.GetScene())
            scene->RemoveInstance(interpolator.Get());
        return ZrRefPtr<ZrInterpolator>();
    }
    return interpolator;
}

bool ZrSaveEmbeddedInterpolator(ZrGameStream& stream, ZrInterpolator* interpolator)
{
    return interpolator && stream.SaveDescriptor(interpolator);
}

//-----------------------------------------------------------------------------
// ZrInterpolatorComponent
//-----------------------------------------------------------------------------

bool ZrInterpolatorComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    m_kInterpolator = ZrLoadEmbeddedInterpolator(stream);
    return m_kInterpolator != nullptr;
}

bool ZrInterpolatorComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    if (!m_kInterpolator) {
        stream.ReportError(ZrString8("ZrInterpolatorComponent has NULL interpolator pointer\n"));
        return false;
    }
    return ZrSaveEmbeddedInterpolator(stream, m_kInterpolator.Get());
}

bool ZrInterpolatorComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_kInterpolator = static_cast<Descriptor*>(descriptor)->m_kInterpolator;
    return true;
}

void ZrInterpolatorComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrInterpolatorComponent::Update(ZrUpdateContext& context)
{
    if (!m_kInterpolator)
        return;
    if (!m_bBound) {
        m_kInterpolator->SetTarget(GetOwner());
        m_bBound = true;
    }
    m_kInterpolator->Update(context);
}

bool ZrInterpolatorComponent::OnTargetAttach()
{
    if (m_bBound && m_kInterpolator)
        m_kInterpolator->SetTarget(GetOwner());
    return ZrComponent::OnTargetAttach();
}

bool ZrInterpolatorComponent::OnTargetDetach(bool bulk)
{
    m_bBound = false;
    return ZrComponent::OnTargetDetach(bulk);
}
