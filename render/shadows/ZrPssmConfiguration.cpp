// ZrPssmConfiguration: the "pssm" element read into and written from an engine configuration, and the instance
// that adopts it.
#include "render/shadows/ZrPssmConfiguration.h"

#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"

#include <cfloat>
#include <cstdio>
#include <vector>

namespace
{
using namespace ZrSceneNames;

void BuildPssmDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrPssmConfiguration::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetCustomFarDistance>(type, "Prop_GetCustomFarDistance");
    ZrRttiRegisterMethod<D, &D::Prop_SetCustomFarDistance>(type, "Prop_SetCustomFarDistance");
    ZrRttiRegisterMethod<D, &D::Prop_GetSliceCount>(type, "Prop_GetSliceCount");
    ZrRttiRegisterMethod<D, &D::Prop_SetSliceCount>(type, "Prop_SetSliceCount");
    ZrRttiRegisterMethod<D, &D::Prop_GetSliceLambda>(type, "Prop_GetSliceLambda");
    ZrRttiRegisterMethod<D, &D::Prop_SetSliceLambda>(type, "Prop_SetSliceLambda");
    ZrRttiRegisterMethod<D, &D::Prop_GetSliceTransitionSizeConstant>(type, "Prop_GetSliceTransitionSizeConstant");
    ZrRttiRegisterMethod<D, &D::Prop_SetSliceTransitionSizeConstant>(type, "Prop_SetSliceTransitionSizeConstant");
    ZrRttiRegisterMethod<D, &D::Prop_GetSliceTransitionSizeMultiplier>(type, "Prop_GetSliceTransitionSizeMultiplier");
    ZrRttiRegisterMethod<D, &D::Prop_SetSliceTransitionSizeMultiplier>(type, "Prop_SetSliceTransitionSizeMultiplier");
    ZrRttiRegisterMethod<D, &D::Prop_GetSliceTransitionNoiseScale>(type, "Prop_GetSliceTransitionNoiseScale");
    ZrRttiRegisterMethod<D, &D::Prop_SetSliceTransitionNoiseScale>(type, "Prop_SetSliceTransitionNoiseScale");
}

// An absent attribute keeps the default; a present one must lie in the range.
bool ReadOptionalRange(ZrGameStream& stream, ZrXmlNode* node, const ZrConstString16& attribute, f32& out,
                       f32 maximum)
{
    return !node || !node->HasAttribute(attribute) || stream.CheckAttributeRange(node, attribute, out, 0.0f, maximum);
}

struct SliceRecord
{
    u32 m_uIndex;
    f32 m_fMultiplier;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPssmConfiguration, "ZrPssmConfiguration", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrPssmConfiguration, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPssmConfiguration::Descriptor, "ZrPssmConfiguration::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrPssmConfiguration_Descriptor, 6, BuildPssmDescriptor)

//-----------------------------------------------------------------------------
// ZrPssmConfiguration::Descriptor
//-----------------------------------------------------------------------------

ZrPssmConfiguration::Descriptor::Descriptor() : m_spConfiguration(new ZrEnPSSMConfiguration)
{
    m_spConfiguration->SetSliceCount(1);
}

ZrPssmConfiguration::Descriptor::~Descriptor() = default;

f32 ZrPssmConfiguration::Descriptor::Prop_GetCustomFarDistance() const
{
    return m_spConfiguration->GetCustomFrustum().m_fFar;
}

void ZrPssmConfiguration::Descriptor::Prop_SetCustomFarDistance(f32 distance)
{
    EnFrustum frustum = m_spConfiguration->GetCustomFrustum();
    frustum.m_fFar = distance;
    m_spConfiguration->SetCustomFrustum(frustum);
    m_spConfiguration->SetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FAR, true);
    m_spConfiguration->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, true);
}

void ZrPssmConfiguration::Descriptor::Prop_SetSliceCount(u16 count)
{
    m_spConfiguration->SetSliceCount(u8(count > 255 ? 255 : count));
}

void ZrPssmConfiguration::Descriptor::Prop_SetSliceLambda(f32 lambda)
{
    m_spConfiguration->SetLambda(lambda);
    m_spConfiguration->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, true);
}

bool ZrPssmConfiguration::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrEnPSSMConfiguration* configuration = m_spConfiguration;

    if (ZrXmlNode* far = node->FindChild(NAME_CUSTOM_FAR_PLANE)) {
        f32 distance = 0.0f;
        if (!stream.CheckAttributeRange(far, NAME_DISTANCE, distance, 0.0f, FLT_MAX))
            return false;
        Prop_SetCustomFarDistance(distance);
    }

    ZrXmlNode* slices = nullptr;
    if (!node->GetRequiredChild(NAME_SLICES, &stream, &slices))
        return false;
    f32 lambda = 0.0f;
    if (!stream.CheckAttributeRange(slices, NAME_LAMBDA, lambda, 0.0f, 1.0f))
        return false;
    std::vector<SliceRecord> records;
    for (u32 i = 0; i < slices->GetChildCount(); ++i) {
        ZrXmlNode* slice = slices->GetChild(i);
        if (!stream.CheckNodeName(slice, NAME_SLICE))
            return false;
        SliceRecord record{0, 1.0f};
        if (!stream.ReadIntegerAttribute(slice, NAME_INDEX, record.m_uIndex))
            return false;
        if (slice->HasAttribute(NAME_DEPH_BIAS_MULTIPLIER) &&
            !stream.ReadFloatAttribute(slice, NAME_DEPH_BIAS_MULTIPLIER, record.m_fMultiplier))
            return false;
        for (const SliceRecord& seen : records)
            if (seen.m_uIndex == record.m_uIndex) {
                stream.ReportError(ZrString8("PSSM slice index \"%1\" defined more than once").Arg(record.m_uIndex));
                return false;
            }
        records.push_back(record);
    }
    if (records.empty()) {
        stream.ReportError(ZrString8("No PSSM slice defined"));
        return false;
    }
    // Distinct indices fill 0 to n - 1 only when none is missing, so an index past the count is caught here too.
    const u32 count = u32(records.size());
    for (u32 missing = count; missing-- > 0;) {
        bool found = false;
        for (const SliceRecord& record : records)
            found = found || record.m_uIndex == missing;
        if (!found) {
            stream.ReportError(ZrString8("PSSM slice index \"%1\" not defined").Arg(missing));
            return false;
        }
    }
    if (count > MAX_SLICES) {
        stream.ReportError(ZrString8("The value of the attribute \"%1\" is out of range").Arg(NAME_INDEX));
        return false;
    }
    configuration->SetSliceCount(u8(count));
    configuration->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, true);
    configuration->SetLambda(lambda);
    for (const SliceRecord& record : records)
        configuration->SetSliceBiasMultiplier(u8(record.m_uIndex), record.m_fMultiplier);

    ZrXmlNode* transition = node->FindChild(NAME_TRANSITION);
    f32 sizeConstant = DEFAULT_TRANSITION_SIZE_CONSTANT;
    f32 sizeMultiplier = DEFAULT_TRANSITION_SIZE_MULTIPLIER;
    f32 noiseScale = DEFAULT_TRANSITION_NOISE_SCALE;
    if (!ReadOptionalRange(stream, transition, NAME_SIZE_CONSTANT, sizeConstant, FLT_MAX) ||
        !ReadOptionalRange(stream, transition, NAME_SIZE_MULTIPLIER, sizeMultiplier, FLT_MAX) ||
        !ReadOptionalRange(stream, transition, NAME_NOISE_SCALE, noiseScale, 1.0f))
        return false;
    configuration->SetTransitionSizeConstant(sizeConstant);
    configuration->SetTransitionSizeMultiplier(sizeMultiplier);
    configuration->SetTransitionNoiseScale(noiseScale);
    return true;
}

bool ZrPssmConfiguration::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    const ZrEnPSSMConfiguration* configuration = m_spConfiguration;
    if (configuration->GetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FAR)) {
        ZrRefPtr<ZrXmlNode> far = node->AddChild(NAME_CUSTOM_FAR_PLANE);
        ZrGameStream::WriteFloatAttribute(far.Get(), NAME_DISTANCE, configuration->GetCustomFrustum().m_fFar);
    }
    ZrRefPtr<ZrXmlNode> slices = node->AddChild(NAME_SLICES);
    ZrGameStream::WriteFloatAttribute(slices.Get(), NAME_LAMBDA, configuration->GetLambda());
    for (u32 i = 0; i < configuration->GetSliceCount(); ++i) {
        ZrRefPtr<ZrXmlNode> slice = slices->AddChild(NAME_SLICE);
        char index[16];
        std::snprintf(index, sizeof index, "%u", i);
        slice->SetAttributeFromText(NAME_INDEX, index);
        const f32 multiplier = configuration->GetSliceBiasMultiplier(u8(i));
        if (multiplier != 1.0f)
            ZrGameStream::WriteFloatAttribute(slice.Get(), NAME_DEPH_BIAS_MULTIPLIER, multiplier);
    }
    const f32 sizeConstant = configuration->GetTransitionSizeConstant();
    const f32 sizeMultiplier = configuration->GetTransitionSizeMultiplier();
    const f32 noiseScale = configuration->GetTransitionNoiseScale();
    if (sizeConstant != DEFAULT_TRANSITION_SIZE_CONSTANT || sizeMultiplier != DEFAULT_TRANSITION_SIZE_MULTIPLIER ||
        noiseScale != DEFAULT_TRANSITION_NOISE_SCALE) {
        ZrRefPtr<ZrXmlNode> transition = node->AddChild(NAME_TRANSITION);
        if (sizeConstant != DEFAULT_TRANSITION_SIZE_CONSTANT)
            ZrGameStream::WriteFloatAttribute(transition.Get(), NAME_SIZE_CONSTANT, sizeConstant);
        if (sizeMultiplier != DEFAULT_TRANSITION_SIZE_MULTIPLIER)
            ZrGameStream::WriteFloatAttribute(transition.Get(), NAME_SIZE_MULTIPLIER, sizeMultiplier);
        if (noiseScale != DEFAULT_TRANSITION_NOISE_SCALE)
            ZrGameStream::WriteFloatAttribute(transition.Get(), NAME_NOISE_SCALE, noiseScale);
    }
    return true;
}

//-----------------------------------------------------------------------------
// ZrPssmConfiguration
//-----------------------------------------------------------------------------

ZrPssmConfiguration::ZrPssmConfiguration() : m_spConfiguration(new ZrEnPSSMConfiguration)
{
    m_spConfiguration->SetSliceCount(1);
    m_spConfiguration->SetSliceTransitions(true);
}

ZrPssmConfiguration::~ZrPssmConfiguration() = default;

void ZrPssmConfiguration::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrPssmConfiguration::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    m_spConfiguration = static_cast<Descriptor*>(descriptor)->m_spConfiguration;
    m_spConfiguration->SetSliceTransitions(true);
    return true;
}
