// The property controllers: their targets, the values they read and write, the flip index rule, the texture
// transform's map look-up and ID texts, and their stream records.
#include "engine/animation/EnPropertyControllers.h"

#include "engine/animation/EnBlendInterpolator.h"
#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnEvaluator.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstdio>

namespace
{
f32 PropertyClamp01(f32 f)
{
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}

EnColor PropertyColorOf(const EnPoint3& k)
{
    return EnColor(PropertyClamp01(k.m_fX), PropertyClamp01(k.m_fY), PropertyClamp01(k.m_fZ));
}

EnPoint3 PropertyPointOf(const EnColor& k)
{
    return EnPoint3(k.m_fR, k.m_fG, k.m_fB);
}

bool PropertyTargetIs(const EnRTTI& kRecord, EnObjectNET* pkTarget)
{
    return pkTarget && EnObject::IsKindOf(&kRecord, pkTarget) != nullptr;
}
} // namespace

#define EN_IMPLEMENT_PROPERTY_CONTROLLER(className, targetRecord)                                                  \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                            \
    bool className::IsRequiredTargetType(EnObjectNET* pkTarget) const                                              \
    {                                                                                                              \
        return PropertyTargetIs(EnClassRecords::targetRecord, pkTarget);                                           \
    }

//-----------------------------------------------------------------------------
// visibility, alpha and dimmer
//-----------------------------------------------------------------------------
EN_IMPLEMENT_PROPERTY_CONTROLLER(EnVisController, EnAVObject)

EnObject* EnVisController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnVisController;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnVisController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnBoolInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnVisController"));
}

bool EnVisController::GetTargetValue() const
{
    auto* pk = EnDynamicCast<EnAVObject>(m_pkTarget);
    return pk && !pk->GetAppCulled();
}

bool EnVisController::UpdateValue(f32, bool bValue, u16)
{
    if (auto* pk = EnDynamicCast<EnAVObject>(m_pkTarget))
        pk->SetAppCulled(!bValue);
    return true;
}

void EnVisController::Update(f32 fTime)
{
    if (!ShouldUpdate(fTime))
        return;
    bool b = false;
    if (m_spInterpolator->Update(m_fLastScaledTime, m_pkTarget, b))
        UpdateValue(m_fLastScaledTime, b, 0);
}

EN_IMPLEMENT_PROPERTY_CONTROLLER(EnAlphaController, EnMaterialProperty)

EnObject* EnAlphaController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnAlphaController;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnAlphaController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnFloatInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnAlphaController"));
}

f32 EnAlphaController::GetTargetValue() const
{
    auto* pk = EnDynamicCast<EnMaterialProperty>(m_pkTarget);
    return pk ? pk->GetAlpha() : 1.0f;
}

bool EnAlphaController::UpdateValue(f32, f32 fValue, u16)
{
    if (auto* pk = EnDynamicCast<EnMaterialProperty>(m_pkTarget))
        pk->SetAlpha(fValue);
    return true;
}

void EnAlphaController::Update(f32 fTime)
{
    UpdateFromInterpolator(fTime);
}

EN_IMPLEMENT_PROPERTY_CONTROLLER(EnLightDimmerController, EnLight)

EnObject* EnLightDimmerController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnLightDimmerController;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnLightDimmerController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnFloatInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnLightDimmerController"));
}

f32 EnLightDimmerController::GetTargetValue() const
{
    auto* pk = EnDynamicCast<EnLight>(m_pkTarget);
    return pk ? pk->GetDimmer() : 1.0f;
}

bool EnLightDimmerController::UpdateValue(f32, f32 fValue, u16)
{
    if (auto* pk = EnDynamicCast<EnLight>(m_pkTarget))
        pk->SetDimmer(fValue);
    return true;
}

void EnLightDimmerController::Update(f32 fTime)
{
    UpdateFromInterpolator(fTime);
}

//-----------------------------------------------------------------------------
// material and light colours
//-----------------------------------------------------------------------------
EN_IMPLEMENT_PROPERTY_CONTROLLER(EnMaterialColorController, EnMaterialProperty)

EnObject* EnMaterialColorController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnMaterialColorController;
    CopyMembers(pk, kProcess);
    pk->m_uTargetColor = m_uTargetColor;
    return pk;
}

const char* EnMaterialColorController::GetCtlrID()
{
    static const char* const IDS[4] = {"AMB", "DIFF", "SPEC", "SELF_ILLUM"};
    const u16 u = m_uTargetColor & 7;
    return u < 4 ? IDS[u] : nullptr;
}

EnPoint3 EnMaterialColorController::GetTargetValue() const
{
    auto* pk = EnDynamicCast<EnMaterialProperty>(m_pkTarget);
    if (!pk)
        return EnPoint3(0.0f, 0.0f, 0.0f);
    switch (m_uTargetColor & 7) {
    case AMBIENT:
        return PropertyPointOf(pk->GetAmbientColor());
    case DIFFUSE:
        return PropertyPointOf(pk->GetDiffuseColor());
    case SPECULAR:
        return PropertyPointOf(pk->GetSpecularColor());
    case SELF_ILLUM:
        return PropertyPointOf(pk->GetEmittance());
    default:
        return EnPoint3(0.0f, 0.0f, 0.0f);
    }
}

bool EnMaterialColorController::UpdateValue(f32, const EnPoint3& kValue, u16)
{
    auto* pk = EnDynamicCast<EnMaterialProperty>(m_pkTarget);
    if (!pk)
        return true;
    const EnColor k = PropertyColorOf(kValue);
    switch (m_uTargetColor & 7) {
    case AMBIENT:
        pk->SetAmbientColor(k);
        break;
    case DIFFUSE:
        pk->SetDiffuseColor(k);
        break;
    case SPECULAR:
        pk->SetSpecularColor(k);
        break;
    case SELF_ILLUM:
        pk->SetEmittance(k);
        break;
    default:
        break;
    }
    return true;
}

void EnMaterialColorController::Update(f32 fTime)
{
    UpdateFromInterpolator(fTime);
}

void EnMaterialColorController::StreamLoad(EnStream& kStream)
{
    EnPoint3InterpController::StreamLoad(kStream);
    kStream.Read(m_uTargetColor);
}

void EnMaterialColorController::StreamLink(EnStream& kStream)
{
    EnPoint3InterpController::StreamLink(kStream);
}

bool EnMaterialColorController::RegisterStreamables(EnStream& kStream)
{
    return EnPoint3InterpController::RegisterStreamables(kStream);
}

void EnMaterialColorController::StreamSave(EnStream& kStream)
{
    EnPoint3InterpController::StreamSave(kStream);
    kStream.Write(m_uTargetColor);
}

bool EnMaterialColorController::IsEqual(EnObject* pkOther)
{
    return EnPoint3InterpController::IsEqual(pkOther) &&
           (static_cast<EnMaterialColorController*>(pkOther)->m_uTargetColor & 7) == (m_uTargetColor & 7);
}

void EnMaterialColorController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPoint3InterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMaterialColorController"));
}

EN_IMPLEMENT_PROPERTY_CONTROLLER(EnLightColorController, EnLight)

EnObject* EnLightColorController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnLightColorController;
    CopyMembers(pk, kProcess);
    pk->m_uTargetColor = m_uTargetColor;
    return pk;
}

const char* EnLightColorController::GetCtlrID()
{
    return (m_uTargetColor & 1) ? "Ambient" : "Diffuse";
}

EnPoint3 EnLightColorController::GetTargetValue() const
{
    auto* pk = EnDynamicCast<EnLight>(m_pkTarget);
    if (!pk)
        return EnPoint3(0.0f, 0.0f, 0.0f);
    return PropertyPointOf((m_uTargetColor & 1) ? pk->GetAmbientColor() : pk->GetDiffuseColor());
}

bool EnLightColorController::UpdateValue(f32, const EnPoint3& kValue, u16)
{
    auto* pk = EnDynamicCast<EnLight>(m_pkTarget);
    if (!pk)
        return true;
    const EnColor k = PropertyColorOf(kValue);
    const EnColor kBlack(0.0f, 0.0f, 0.0f);
    const bool bAmbient = (m_uTargetColor & 1) != 0;
    pk->SetAmbientColor(bAmbient ? k : kBlack);
    pk->SetDiffuseColor(bAmbient ? kBlack : k);
    pk->SetSpecularColor(bAmbient ? kBlack : k);
    return true;
}

void EnLightColorController::Update(f32 fTime)
{
    UpdateFromInterpolator(fTime);
}

void EnLightColorController::StreamLoad(EnStream& kStream)
{
    EnPoint3InterpController::StreamLoad(kStream);
    kStream.Read(m_uTargetColor);
}

void EnLightColorController::StreamLink(EnStream& kStream)
{
    EnPoint3InterpController::StreamLink(kStream);
}

bool EnLightColorController::RegisterStreamables(EnStream& kStream)
{
    return EnPoint3InterpController::RegisterStreamables(kStream);
}

void EnLightColorController::StreamSave(EnStream& kStream)
{
    EnPoint3InterpController::StreamSave(kStream);
    kStream.Write(m_uTargetColor);
}

bool EnLightColorController::IsEqual(EnObject* pkOther)
{
    return EnPoint3InterpController::IsEqual(pkOther) &&
           (static_cast<EnLightColorController*>(pkOther)->m_uTargetColor & 1) == (m_uTargetColor & 1);
}

void EnLightColorController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnPoint3InterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnLightColorController"));
}

//-----------------------------------------------------------------------------
// flip
//-----------------------------------------------------------------------------
EN_IMPLEMENT_PROPERTY_CONTROLLER(EnFlipController, EnTexturingProperty)

EnObject* EnFlipController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnFlipController;
    CopyMembers(pk, kProcess);
    pk->m_uAffectedMap = m_uAffectedMap;
    pk->m_kTextures = m_kTextures;
    return pk;
}

const char* EnFlipController::GetCtlrID()
{
    if (!m_acCtlrID[0])
        std::snprintf(m_acCtlrID, sizeof(m_acCtlrID), "%d", i32(m_uAffectedMap));
    return m_acCtlrID;
}

bool EnFlipController::UpdateValue(f32, f32 fValue, u16)
{
    if (m_kTextures.empty())
        return true;
    // Truncation toward zero of a value far outside the 64-bit range is undefined: such values pick the last.
    const f32 fIndex = fValue + 0.01f;
    u32 uIndex = fIndex > -9.2e18 && fIndex < 9.2e18 ? u32(u64(i64(fIndex))) : u32(m_kTextures.size());
    if (uIndex >= m_kTextures.size())
        uIndex = u32(m_kTextures.size() - 1);
    m_uCurrentIndex = uIndex;
    auto* pkProperty = EnDynamicCast<EnTexturingProperty>(m_pkTarget);
    if (!pkProperty)
        return true;
    EnObject* pkTexture = m_kTextures[uIndex];
    if (m_uAffectedMap < pkProperty->GetMapArrayCount() && pkProperty->GetMap(m_uAffectedMap)) {
        pkProperty->GetMap(m_uAffectedMap)->SetTexture(pkTexture);
    } else if (m_uAffectedMap >= SHADER_MAP_BASE && m_uAffectedMap - SHADER_MAP_BASE < pkProperty->GetShaderMapCount()) {
        if (EnTexturingProperty::ShaderMap* pkMap = pkProperty->GetShaderMap(m_uAffectedMap - SHADER_MAP_BASE))
            pkMap->SetTexture(pkTexture);
    }
    return true;
}

bool EnFlipController::UpdateValueFromEvaluator(f32 fTime, EnControllerSequence* pkSequence, EnEvaluator* pkEvaluator,
                                                EnEvaluatorSPData** ppkRecords, u16)
{
    if (pkSequence)
        m_fLastScaledTime = pkSequence->GetLastScaledTime();
    if (!pkEvaluator)
        return true;
    f32 f = 0.0f;
    const bool bValue = pkEvaluator->IsChannelPosed(0)
                            ? pkEvaluator->GetChannelPosedValue(0, &f)
                            : ppkRecords && ppkRecords[0] && pkEvaluator->UpdateChannel(fTime, 0, ppkRecords[0], &f);
    if (bValue)
        UpdateValue(fTime, f, 0);
    return true;
}

EnBlendInterpolator* EnFlipController::CreateBlendInterpolator(u16 uIndex, bool bManagerControlled,
                                                               f32 fWeightThreshold, u8 uArraySize) const
{
    EnBlendInterpolator* pk =
        EnFloatInterpController::CreateBlendInterpolator(uIndex, bManagerControlled, fWeightThreshold, uArraySize);
    if (pk)
        pk->SetOnlyUseHighestWeight(true);
    return pk;
}

void EnFlipController::Update(f32 fTime)
{
    UpdateFromInterpolator(fTime);
}

void EnFlipController::StreamLoad(EnStream& kStream)
{
    EnFloatInterpController::StreamLoad(kStream);
    kStream.Read(m_uAffectedMap);
    u32 uCount = 0;
    kStream.Read(uCount);
    m_uLoadedTextures = 0;
    if (!kStream.CheckCount16(uCount, "flip controller textures") || !kStream.CheckRoom(u64(uCount) * 4, "flip textures"))
        return;
    for (u32 i = 0; i < uCount; ++i)
        kStream.ReadLinkID();
    m_uLoadedTextures = uCount;
}

void EnFlipController::StreamLink(EnStream& kStream)
{
    EnFloatInterpController::StreamLink(kStream);
    // Links resolve by position: the texture links are always consumed, so later objects' links stay in place
    // even when this controller has no target (the textures are then dropped).
    m_kTextures.clear();
    const bool bTarget = m_pkTarget != nullptr;
    for (u32 i = 0; i < m_uLoadedTextures; ++i) {
        EnObject* pk = kStream.ResolveLinkID();
        if (bTarget)
            m_kTextures.emplace_back(pk && EnObject::IsKindOf(&EnClassRecords::EnTexture, pk) ? pk : nullptr);
    }
    m_uLoadedTextures = 0;
}

bool EnFlipController::RegisterStreamables(EnStream& kStream)
{
    if (!EnFloatInterpController::RegisterStreamables(kStream))
        return false;
    for (const EnPointer<EnObject>& sp : m_kTextures)
        if (sp)
            sp->RegisterStreamables(kStream);
    return true;
}

void EnFlipController::StreamSave(EnStream& kStream)
{
    EnFloatInterpController::StreamSave(kStream);
    kStream.Write(m_uAffectedMap);
    kStream.Write(u32(m_kTextures.size()));
    for (const EnPointer<EnObject>& sp : m_kTextures)
        kStream.SaveLinkID(sp);
}

bool EnFlipController::IsEqual(EnObject* pkOther)
{
    return EnFloatInterpController::IsEqual(pkOther) &&
           static_cast<EnFlipController*>(pkOther)->m_uAffectedMap == m_uAffectedMap;
}

void EnFlipController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnFloatInterpController::GetViewerStrings(pkStrings);
}

//-----------------------------------------------------------------------------
// texture transform
//-----------------------------------------------------------------------------
EN_IMPLEMENT_PROPERTY_CONTROLLER(EnTextureTransformController, EnTexturingProperty)

EnObject* EnTextureTransformController::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnTextureTransformController;
    CopyMembers(pk, kProcess);
    pk->m_bShaderMap = m_bShaderMap;
    pk->m_uMapIndex = m_uMapIndex;
    pk->m_uOperation = m_uOperation;
    return pk;
}

const char* EnTextureTransformController::GetCtlrID()
{
    static const char* const FORMATS[5] = {"%d-%d-TT_TRANSLATE_U", "%d-%d-TT_TRANSLATE_V", "%d-%d-TT_ROTATE",
                                           "%d-%d-TT_SCALE_U", "%d-%d-TT_SCALE_V"};
    if (m_uOperation > TT_SCALE_V)
        return nullptr;
    if (!m_acCtlrID[0])
        std::snprintf(m_acCtlrID, sizeof(m_acCtlrID), FORMATS[m_uOperation], m_bShaderMap ? 1 : 0, i32(m_uMapIndex));
    return m_acCtlrID;
}

EnTexturingProperty::Map* EnTextureTransformController::FindMap() const
{
    auto* pk = EnDynamicCast<EnTexturingProperty>(m_pkTarget);
    if (!pk)
        return nullptr;
    if (m_bShaderMap)
        return m_uMapIndex < pk->GetShaderMapCount() ? pk->GetShaderMap(m_uMapIndex) : nullptr;
    return m_uMapIndex < pk->GetMapArrayCount() ? pk->GetMap(m_uMapIndex) : nullptr;
}

f32 EnTextureTransformController::GetTargetValue() const
{
    EnTexturingProperty::Map* pkMap = FindMap();
    const EnTexturingProperty::TextureTransform* pk = pkMap ? pkMap->m_pkTransform : nullptr;
    if (!pk)
        return 0.0f;
    switch (m_uOperation) {
    case TT_TRANSLATE_U:
        return pk->m_afTranslate[0];
    case TT_TRANSLATE_V:
        return pk->m_afTranslate[1];
    case TT_ROTATE:
        return pk->m_fRotate;
    case TT_SCALE_U:
        return pk->m_afScale[0];
    case TT_SCALE_V:
        return pk->m_afScale[1];
    default:
        return 0.0f;
    }
}

bool EnTextureTransformController::UpdateValue(f32, f32 fValue, u16)
{
    EnTexturingProperty::Map* pkMap = FindMap();
    if (!pkMap)
        return true;
    if (!pkMap->m_pkTransform)
        pkMap->m_pkTransform = new EnTexturingProperty::TextureTransform; // translation 0, scale 1, centre 0.5
    EnTexturingProperty::TextureTransform& k = *pkMap->m_pkTransform;
    // The matrix is rebuilt only when a part changes.
    const auto Set = [&k](f32& fPart, f32 f) {
        if (fPart != f) {
            fPart = f;
            k.m_bMatrixOutdated = true;
        }
    };
    switch (m_uOperation) {
    case TT_TRANSLATE_U:
        Set(k.m_afTranslate[0], fValue);
        break;
    case TT_TRANSLATE_V:
        Set(k.m_afTranslate[1], fValue);
        break;
    case TT_ROTATE:
        Set(k.m_fRotate, fValue);
        break;
    case TT_SCALE_U:
        k.SetScale(fValue, k.m_afScale[1]);
        break;
    case TT_SCALE_V:
        k.SetScale(k.m_afScale[0], fValue);
        break;
    default:
        break;
    }
    return true;
}

void EnTextureTransformController::Update(f32 fTime)
{
    UpdateFromInterpolator(fTime);
}

void EnTextureTransformController::StreamLoad(EnStream& kStream)
{
    EnFloatInterpController::StreamLoad(kStream);
    u8 uShader = 0;
    kStream.Read(uShader);
    m_bShaderMap = uShader != 0;
    kStream.Read(m_uMapIndex);
    kStream.Read(m_uOperation);
    // Two map slots came before index 6 in 20.2.0.5.
    if (kStream.GetFileVersion() < EnStreamVersion(20, 2, 0, 5) && m_uMapIndex > 5)
        m_uMapIndex += 2;
}

void EnTextureTransformController::StreamLink(EnStream& kStream)
{
    EnFloatInterpController::StreamLink(kStream);
}

bool EnTextureTransformController::RegisterStreamables(EnStream& kStream)
{
    return EnFloatInterpController::RegisterStreamables(kStream);
}

void EnTextureTransformController::StreamSave(EnStream& kStream)
{
    EnFloatInterpController::StreamSave(kStream);
    kStream.Write(u8(m_bShaderMap ? 1 : 0));
    kStream.Write(m_uMapIndex);
    kStream.Write(m_uOperation);
}

bool EnTextureTransformController::IsEqual(EnObject* pkOther)
{
    if (!EnFloatInterpController::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTextureTransformController*>(pkOther);
    return pk->m_bShaderMap == m_bShaderMap && pk->m_uMapIndex == m_uMapIndex && pk->m_uOperation == m_uOperation;
}

void EnTextureTransformController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnFloatInterpController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTextureTransformController"));
}

#undef EN_IMPLEMENT_PROPERTY_CONTROLLER
