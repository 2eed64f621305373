// EnD3DShaderConstantMap: the predefined engine values (matrices, material, fog, time, texture maps) and the object
// values of one light or texture effect, their set-up, and the predefined operands of operator entries.
//
// Sections: sources; predefined set-up and values; operands; object set-up and values.
#include "engine/dx9/EnD3DShaderConstantMap.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowLookups.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnTransform.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "platform/d3d9/ZrD3DX.h"

#include <cmath>
#include <cstring>

namespace
{
//-----------------------------------------------------------------------------
// Sources
//-----------------------------------------------------------------------------

constexpr u32 ID_SKIN_BONE_MATRIX3 = 35;
// Not the Taylor coefficients (1/3! is 0.1666..., not 0.161616...), but the values shaders were tuned against;
// effects read the same ones.
constexpr f32 TAYLOR_SIN[4] = {1.0f, -0.161616161f, 0.00833330024f, -0.000198409994f};
constexpr f32 TAYLOR_COS[4] = {-0.5f, -0.0416666642f, -0.00138888892f, 0.0000248015876f};
constexpr f32 DIRECTIONAL_DISTANCE = 1048576.0f;

using Matrix = D3DXMATRIX;

Matrix Identity()
{
    Matrix k{};
    k._11 = k._22 = k._33 = k._44 = 1.0f;
    return k;
}

// Direct3D's row-vector layout of an engine transform (p' = R p s + t).
Matrix FromTransform(const EnTransform& k)
{
    Matrix m{};
    f32* pf = &m._11;
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            pf[i * 4 + j] = k.m_kRotate.m_afEntry[j][i] * k.m_fScale;
    m._41 = k.m_kTranslate.m_fX, m._42 = k.m_kTranslate.m_fY, m._43 = k.m_kTranslate.m_fZ, m._44 = 1.0f;
    return m;
}

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix k;
    D3DXMatrixMultiply(&k, &a, &b);
    return k;
}

Matrix Inverse(const Matrix& a)
{
    Matrix k;
    if (!D3DXMatrixInverse(&k, nullptr, &a))
        return Identity();
    return k;
}

Matrix Transpose(const Matrix& a)
{
    Matrix k;
    D3DXMatrixTranspose(&k, &a);
    return k;
}

template <class T>
T* PropertyOf(const EnD3DRenderCall* pkCall, u32 uType)
{
    if (!pkCall || !pkCall->m_pkProperties)
        return nullptr;
    EnProperty* pk = pkCall->m_pkProperties->GetProperty(uType);
    return pk ? EnDynamicCast<T>(pk) : nullptr;
}

// The map a texture-transform or size id reads: slot 0-7, or decal/shader n.
EnTexturingProperty::Map* MapOf(const EnD3DRenderCall* pkCall, u32 uSlot, bool bDecal, bool bShader, u32 uNumber)
{
    auto* pkTexturing = PropertyOf<EnTexturingProperty>(pkCall, EnProperty::TEXTURING);
    if (!pkTexturing)
        return nullptr;
    if (bShader)
        return pkTexturing->GetShaderMap(uNumber);
    if (bDecal)
        return pkTexturing->GetMap(EnTexturingProperty::DECAL_BASE + uNumber);
    return pkTexturing->GetMap(uSlot);
}

// The 4x4 of a map's 3x3 texture matrix; the identity without a transform.
Matrix TextureTransform(EnTexturingProperty::Map* pkMap)
{
    Matrix r = Identity();
    if (!pkMap || !pkMap->m_pkTransform)
        return r;
    const EnMatrix3& m = pkMap->m_pkTransform->GetMatrix();
    r = Matrix{};
    r._11 = m.m_afEntry[0][0], r._21 = m.m_afEntry[0][1];
    r._12 = m.m_afEntry[1][0], r._22 = m.m_afEntry[1][1];
    r._41 = m.m_afEntry[0][2], r._42 = m.m_afEntry[1][2];
    return r;
}

Matrix Variant(const Matrix& m, u32 uVariant)
{
    switch (uVariant & 3) {
    case 0: return m;
    case 1: return Inverse(m);
    case 2: return Transpose(m);
    default: return Transpose(Inverse(m));
    }
}

// The texture-transform ids: the slot (or decal/shader) and the variant.
bool TextureTransformId(u32 uId, u32& uSlot, bool& bDecal, bool& bShader, u32& uVariant)
{
    bDecal = bShader = false;
    if (uId >= 37 && uId <= 60) {
        uSlot = (uId - 37) / 4, uVariant = (uId - 37) % 4;
        return true;
    }
    if (uId >= 61 && uId <= 64) {
        bDecal = true, uVariant = uId - 61;
        return true;
    }
    if (uId >= 65 && uId <= 68) {
        bShader = true, uVariant = uId - 65;
        return true;
    }
    if (uId >= 88 && uId <= 95) {
        uSlot = uId < 92 ? EnTexturingProperty::NORMAL_INDEX : EnTexturingProperty::PARALLAX_INDEX;
        uVariant = (uId - 88) % 4;
        return true;
    }
    return false;
}

void Fill4(f32* pf, f32 a, f32 b, f32 c, f32 d)
{
    pf[0] = a, pf[1] = b, pf[2] = c, pf[3] = d;
}

void ColorOf(f32* pf, const EnColor& k, f32 fAlpha)
{
    Fill4(pf, k.m_fR, k.m_fG, k.m_fB, fAlpha);
}

bool UpdateTime(const EnD3DRenderCall* pkCall, f32& t)
{
    if (!pkCall || !pkCall->m_pkMesh)
        return false;
    EnExtraData* pk = pkCall->m_pkMesh->GetExtraData(EnFixedString("EDL_UpdateTime"));
    const auto* pkFloat = pk ? EnDynamicCast<EnFloatExtraData>(pk) : nullptr;
    if (!pkFloat)
        return false;
    t = pkFloat->GetValue();
    return true;
}

void AmbientLight(const EnD3DRenderCall* pkCall, f32* pf)
{
    Fill4(pf, 0.0f, 0.0f, 0.0f, 1.0f);
    if (!pkCall || !pkCall->m_pkEffects)
        return;
    for (const EnDynamicEffectState::ListItem* pk = pkCall->m_pkEffects->GetLightList(); pk; pk = pk->m_pkNext) {
        EnDynamicEffect* pkEffect = pk->m_pkEffect;
        if (!pkEffect || !pkEffect->GetSwitch() || pkEffect->GetEffectType() != 0)
            continue;
        const auto* pkLight = static_cast<const EnLight*>(pkEffect);
        pf[0] += pkLight->GetAmbientColor().m_fR * pkLight->GetDimmer();
        pf[1] += pkLight->GetAmbientColor().m_fG * pkLight->GetDimmer();
        pf[2] += pkLight->GetAmbientColor().m_fB * pkLight->GetDimmer();
    }
}

// Alpha-test functions as three flags (less, equal, greater).
void AlphaTestFunction(const EnD3DRenderCall* pkCall, f32* pf)
{
    static const f32 TABLE[8][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0},
                                    {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}};
    Fill4(pf, 0.0f, 0.0f, 0.0f, 0.0f);
    if (const auto* pkAlpha = PropertyOf<EnAlphaProperty>(pkCall, EnProperty::ALPHA)) {
        const u32 u = pkAlpha->GetTestMode() & 7;
        Fill4(pf, TABLE[u][0], TABLE[u][1], TABLE[u][2], 0.0f);
    }
}
} // namespace

void EnD3DShaderConstantMap::GetMatrices(EnD3DRenderCall* pkCall, f32* pfWorld, f32* pfView, f32* pfProjection) const
{
    const Matrix kWorld = pkCall && pkCall->m_pkWorld ? FromTransform(*pkCall->m_pkWorld) : Identity();
    std::memcpy(pfWorld, &kWorld._11, 64);
    const Matrix kIdentity = Identity();
    std::memcpy(pfView, m_pkRenderer ? &m_pkRenderer->GetViewMatrix()._11 : &kIdentity._11, 64);
    std::memcpy(pfProjection, m_pkRenderer ? &m_pkRenderer->GetProjectionMatrix()._11 : &kIdentity._11, 64);
}

//-----------------------------------------------------------------------------
// Predefined set-up and values
//-----------------------------------------------------------------------------

u32 EnD3DShaderConstantMap::SetupPredefinedEntry(EnShaderConstantMapEntry* pkEntry)
{
    u32 uId = 0, uCount = 4;
    if (!LookUpPredefinedMapping(pkEntry->GetKey().GetString(), uId, uCount) || uId == 0)
        return RESULT_INVALID;
    if (uCount == 0)
        uCount = 4;
    pkEntry->SetId(uId);
    pkEntry->SetValueType(GetPredefinedMappingTypeById(uId, uCount));
    if (uId < 69) {
        if (uId == ID_SKIN_BONE_MATRIX3)
            pkEntry->SetRegisterCount(3 * (pkEntry->GetExtra() >> 16));
        else
            pkEntry->SetRegisterCount(uCount);
    }
    if (uId == 80)
        pkEntry->SetData(16, 16, TAYLOR_SIN, false);
    else if (uId == 81)
        pkEntry->SetData(16, 16, TAYLOR_COS, false);
    return RESULT_SUCCESS;
}

u32 EnD3DShaderConstantMap::SetPredefinedConstant(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                                  EnShaderConstantMapEntry* pkEntry)
{
    const u32 uId = pkEntry->GetId();
    if (uId == ID_SKIN_BONE_MATRIX3) {
        // Three registers a bone: each bone's skin-to-world transform, transposed to rows of the 3x4.
        EnMesh* pkMesh = pkCall ? pkCall->m_pkMesh : nullptr;
        auto* pkSkin = pkMesh ? static_cast<EnSkinningMeshModifier*>(
                                    pkMesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI))
                              : nullptr;
        if (!pkSkin || !pkSkin->GetBoneCount())
            return RESULT_PROGRAM_REFUSED;
        const u32 uBones = pkSkin->GetBoneCount();
        // The modifier's matrices, bind pose to world, completed at the mesh's render sync point: rows of the 3x4.
        std::vector<f32> kRows(size_t(uBones) * 12, 0.0f);
        const EnBoneMatrix kIdentity = EnBoneMatrix::Identity();
        for (u32 b = 0; b < uBones; ++b) {
            const EnBoneMatrix& kBone = b < pkSkin->GetBoneMatrixCount() ? pkSkin->GetBoneMatrices()[b] : kIdentity;
            std::memcpy(&kRows[size_t(b) * 12], kBone.m_afRow, 48);
        }
        return pkProgram && pkProgram->SetShaderConstantArray(pkEntry, kRows.data(), uBones, 3, nullptr)
                   ? RESULT_SUCCESS
                   : RESULT_PROGRAM_REFUSED;
    }

    f32 af[16] = {};
    u32 uRegisters = 1;
    Value kValue;
    if (uId >= 1 && uId <= 24) {
        if (!EvaluatePredefinedOperand(pkCall, uId, pkEntry->GetExtra(), kValue))
            return RESULT_SUCCESS;
        std::memcpy(af, kValue.m_afData, 64);
        uRegisters = 4;
        return Write(pkProgram, pkEntry, af, uRegisters);
    }
    u32 uSlot = 0, uVariant = 0;
    bool bDecal = false, bShader = false;
    if (TextureTransformId(uId, uSlot, bDecal, bShader, uVariant)) {
        const Matrix m = Variant(TextureTransform(MapOf(pkCall, uSlot, bDecal, bShader, pkEntry->GetExtra() & 0xFFFF)),
                                 uVariant);
        return Write(pkProgram, pkEntry, &m._11, 4);
    }
    switch (uId) {
    case 73: case 74: case 75: case 76: case 77: {
        const auto* pkMaterial = PropertyOf<EnMaterialProperty>(pkCall, EnProperty::MATERIAL);
        if (!pkMaterial)
            return RESULT_SUCCESS;
        const f32 fAlpha = pkMaterial->GetAlpha();
        if (uId == 73) ColorOf(af, pkMaterial->GetDiffuseColor(), fAlpha);
        if (uId == 74) ColorOf(af, pkMaterial->GetAmbientColor(), fAlpha);
        if (uId == 75) ColorOf(af, pkMaterial->GetSpecularColor(), fAlpha);
        if (uId == 76) ColorOf(af, pkMaterial->GetEmittance(), fAlpha);
        if (uId == 77) {
            const f32 f = pkMaterial->GetShineness();
            Fill4(af, f, f, f, f);
        }
        break;
    }
    case 78: case 79: case 82: case 83: case 84: case 85: case 86: case 87: case 100: case 116:
        if (!EvaluatePredefinedOperand(pkCall, uId, pkEntry->GetExtra(), kValue))
            return uId >= 82 && uId <= 86 ? RESULT_NOT_FOUND : RESULT_SUCCESS;
        std::memcpy(af, kValue.m_afData, 16);
        if (uId == 116)
            af[3] = 0.0f;
        break;
    case 80: case 81:
        if (!pkEntry->GetData())
            return RESULT_SUCCESS;
        std::memcpy(af, pkEntry->GetData(), 16);
        break;
    case 101: {
        const auto* pkFog = PropertyOf<EnFogProperty>(pkCall, EnProperty::FOG);
        if (!m_pkRenderState || !pkFog)
            return RESULT_SUCCESS;
        const f32 fStart = m_pkRenderState->GetCameraNear(), fEnd = m_pkRenderState->GetCameraFar();
        const f32 fRange = (fEnd - fStart) * pkFog->GetDepth();
        Fill4(af, fEnd - fRange, fEnd + m_pkRenderState->GetFogMaxComplement() * fRange, 0.0f, 0.0f);
        break;
    }
    case 102: {
        const auto* pkFog = PropertyOf<EnFogProperty>(pkCall, EnProperty::FOG);
        if (!pkFog)
            return RESULT_SUCCESS;
        ColorOf(af, pkFog->GetFogColor(), 0.0f);
        break;
    }
    case 103: case 104: {
        auto* pkMap = MapOf(pkCall, EnTexturingProperty::BUMP_INDEX, false, false, 0);
        auto* pkBump = pkMap && pkMap->GetKind() == EnTexturingProperty::Map::BUMP
                           ? static_cast<EnTexturingProperty::BumpMap*>(pkMap)
                           : nullptr;
        if (uId == 103)
            pkBump ? Fill4(af, pkBump->m_fBumpMat00, pkBump->m_fBumpMat01, pkBump->m_fBumpMat10, pkBump->m_fBumpMat11)
                   : Fill4(af, 1.0f, 1.0f, 1.0f, 1.0f);
        else
            pkBump ? Fill4(af, pkBump->m_fLumaOffset, pkBump->m_fLumaScale, 0.0f, 0.0f)
                   : Fill4(af, 0.0f, 1.0f, 0.0f, 0.0f);
        break;
    }
    case 105: {
        auto* pkMap = MapOf(pkCall, EnTexturingProperty::PARALLAX_INDEX, false, false, 0);
        if (pkMap && pkMap->GetKind() == EnTexturingProperty::Map::PARALLAX)
            af[0] = static_cast<EnTexturingProperty::ParallaxMap*>(pkMap)->m_fOffset;
        break;
    }
    case 106: case 107: case 108: case 109: case 110: case 111: case 112: case 113: case 114: case 115: {
        auto* pkMap = MapOf(pkCall, uId - 106, uId == 114, uId == 115, pkEntry->GetExtra() & 0xFFFF);
        EnObject* pkObject = pkMap ? pkMap->GetTexture() : nullptr;
        auto* pkTexture = pkObject ? EnDynamicCast<EnTexture>(pkObject) : nullptr;
        if (!pkTexture)
            return RESULT_SUCCESS;
        Fill4(af, f32(pkTexture->GetWidth()), f32(pkTexture->GetHeight()), 0.0f, 0.0f);
        break;
    }
    case 117: {
        const auto* pkAlpha = PropertyOf<EnAlphaProperty>(pkCall, EnProperty::ALPHA);
        if (!pkAlpha)
            return RESULT_SUCCESS;
        af[0] = f32(pkAlpha->GetTestRef()) / 255.0f;
        break;
    }
    default: // 25-34, 36, 69-72, 96-99, 118 and others write nothing
        return RESULT_SUCCESS;
    }
    return Write(pkProgram, pkEntry, af, uRegisters);
}

//-----------------------------------------------------------------------------
// Operands
//-----------------------------------------------------------------------------

bool EnD3DShaderConstantMap::EvaluatePredefinedOperand(EnD3DRenderCall* pkCall, u32 uId, u32 uExtra,
                                                       Value& kOut) const
{
    kOut = Value();
    f32* af = kOut.m_afData;
    if (uId >= 1 && uId <= 24) {
        Matrix W, V, P;
        GetMatrices(pkCall, &W._11, &V._11, &P._11);
        const u32 uBase = (uId - 1) % 12;
        Matrix m;
        switch (uBase / 2) {
        case 0: m = P; break;
        case 1: m = V; break;
        case 2: m = W; break;
        case 3: m = Multiply(W, V); break;
        case 4: m = Multiply(V, P); break;
        default: m = Multiply(Multiply(W, V), P); break;
        }
        if (uBase % 2)
            m = Inverse(m);
        if (uId > 12)
            m = Transpose(m);
        std::memcpy(af, &m._11, 64);
        kOut.m_uType = VALUE_MATRIX4;
        return true;
    }
    u32 uSlot = 0, uVariant = 0;
    bool bDecal = false, bShader = false;
    if (uId <= 68 && TextureTransformId(uId, uSlot, bDecal, bShader, uVariant)) {
        const Matrix m = Variant(TextureTransform(MapOf(pkCall, uSlot, bDecal, bShader, uExtra & 0xFFFF)), uVariant);
        std::memcpy(af, &m._11, 64);
        kOut.m_uType = VALUE_MATRIX4;
        return true;
    }
    switch (uId) {
    case 73: case 74: case 75: case 76: case 77: {
        const auto* pkMaterial = PropertyOf<EnMaterialProperty>(pkCall, EnProperty::MATERIAL);
        if (!pkMaterial)
            return false;
        const f32 fAlpha = pkMaterial->GetAlpha();
        if (uId == 73) ColorOf(af, pkMaterial->GetDiffuseColor(), fAlpha);
        if (uId == 74) ColorOf(af, pkMaterial->GetAmbientColor(), fAlpha);
        if (uId == 75) ColorOf(af, pkMaterial->GetSpecularColor(), fAlpha);
        if (uId == 76) ColorOf(af, pkMaterial->GetEmittance(), fAlpha);
        if (uId == 77)
            af[0] = pkMaterial->GetShineness();
        kOut.m_uType = uId == 77 ? VALUE_FLOAT : VALUE_COLOR;
        return true;
    }
    case 78: case 79: {
        if (!m_pkRenderer)
            return false;
        const D3DMATRIX& c = m_pkRenderer->GetInverseViewMatrix();
        if (uId == 78)
            Fill4(af, c._41, c._42, c._43, c._44);
        else
            Fill4(af, c._31, c._32, c._33, c._34);
        kOut.m_uType = VALUE_POINT4;
        return true;
    }
    case 82: case 83: case 84: case 85: case 86: {
        f32 t = 0.0f;
        if (!UpdateTime(pkCall, t))
            return false;
        const f32 v = uId == 82 ? t : uId == 83 ? std::sin(t) : uId == 84 ? std::cos(t) : std::tan(t);
        if (uId == 86)
            Fill4(af, t, std::sin(t), std::cos(t), std::tan(t));
        else
            Fill4(af, v, v, v, v);
        kOut.m_uType = VALUE_POINT4;
        return true;
    }
    case 87:
        AmbientLight(pkCall, af);
        kOut.m_uType = VALUE_POINT4;
        return true;
    case 100: case 101: case 102: {
        const auto* pkFog = PropertyOf<EnFogProperty>(pkCall, EnProperty::FOG);
        if (!m_pkRenderState || !pkFog)
            return false;
        const f32 fStart = m_pkRenderState->GetCameraNear(), fEnd = m_pkRenderState->GetCameraFar();
        if (uId == 100) {
            const f32 f = 1.0f / ((fEnd - fStart) * pkFog->GetDepth());
            Fill4(af, f, f, f, f);
        } else if (uId == 101) {
            Fill4(af, fStart, fEnd, 0.0f, 0.0f);
        } else {
            ColorOf(af, pkFog->GetFogColor(), 1.0f);
        }
        kOut.m_uType = VALUE_POINT4;
        return true;
    }
    case 116:
        AlphaTestFunction(pkCall, af);
        af[3] = 1.0f;
        kOut.m_uType = VALUE_POINT4;
        return true;
    case 117: {
        const auto* pkAlpha = PropertyOf<EnAlphaProperty>(pkCall, EnProperty::ALPHA);
        const f32 f = pkAlpha ? f32(pkAlpha->GetTestRef()) / 255.0f : 0.0f;
        Fill4(af, f, f, f, f);
        kOut.m_uType = VALUE_FLOAT;
        return true;
    }
    default:
        return false;
    }
}

//-----------------------------------------------------------------------------
// Object set-up and values
//-----------------------------------------------------------------------------

namespace
{
// The light's shadow values: the matrix and size of the map it owns for this mesh, the rest from its generator's
// getter. Matrices come as the camera's rows applied to (p, 1); shaders multiply row vectors, so each is transposed.
bool ShadowValue(u32 uId, f32* af, u32 uBytes, EnDynamicEffect* pkEffect, const EnD3DRenderCall* pkCall)
{
    EnShadowGenerator* pkGenerator = EnShadowGenerator::GetFromEffect(pkEffect);
    if (!pkGenerator)
        return false;
    if (uId == 25 || uId == 27) {
        EnShadowMap* pkMap =
            pkGenerator->GetOwnedShadowMap(pkCall ? pkCall->m_pkMesh : nullptr, EnShadowGenerator::ANY_FACE);
        if (!pkMap || !pkMap->GetTexture())
            return false;
        if (uId == 27) {
            af[0] = f32(pkMap->GetTexture()->GetWidth());
            af[1] = f32(pkMap->GetTexture()->GetHeight());
            return true;
        }
        // A cube map has no single matrix: its six faces are read by direction.
        const EnCamera* pkCamera = EnShadowMapViewCamera(pkMap);
        if (!pkCamera)
            return false;
        Matrix k;
        std::memcpy(&k._11, pkCamera->GetWorldToCameraMatrix(), 64);
        k = Transpose(k);
        std::memcpy(af, &k._11, 64);
        return true;
    }
    if (!pkGenerator->GetShaderConstant(af, uBytes, uId, pkCall ? pkCall->m_pkProperties : nullptr))
        return false;
    if (uId == 32 || uId == 33)
        for (u32 uOffset = 0; uOffset + 64 <= uBytes; uOffset += 64) {
            Matrix k;
            std::memcpy(&k._11, af + uOffset / 4, 64);
            k = Transpose(k);
            std::memcpy(af + uOffset / 4, &k._11, 64);
        }
    return true;
}
} // namespace

u32 EnD3DShaderConstantMap::SetupObjectEntry(EnShaderConstantMapEntry* pkEntry)
{
    u32 uId = 0;
    if (!LookUpObjectMapping(pkEntry->GetKey().GetString(), uId) || uId == 0)
        return RESULT_INVALID;
    const ObjectMappingInfo* pkInfo = GetObjectMappingInfo(uId);
    if (!pkInfo)
        return RESULT_INVALID;
    pkEntry->SetId(uId);
    pkEntry->SetValueType(pkInfo->m_uAttributeType);
    pkEntry->SetRegisterCount(pkInfo->m_uRegisterCount * pkEntry->GetObjectElementCount());
    return RESULT_SUCCESS;
}

u32 EnD3DShaderConstantMap::SetObjectConstant(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                              EnShaderConstantMapEntry* pkEntry, EnDynamicEffect* pkEffect)
{
    const u32 uId = pkEntry->GetId();
    const ObjectMappingInfo* pkInfo = GetObjectMappingInfo(uId);
    if (!pkInfo || pkInfo->m_uAttributeType == 0)
        return RESULT_NOT_FOUND;
    const u32 uElements = pkEntry->GetObjectElementCount();
    const u32 uPerElement = pkInfo->m_uRegisterCount;
    std::vector<f32> kBuffer(size_t(uElements) * uPerElement * 4, 0.0f);
    f32* af = kBuffer.data();

    const bool bLight = pkEffect && pkEffect->GetEffectType() <= EnDynamicEffect::MAX_LIGHT_TYPE;
    const auto* pkLight = bLight ? static_cast<const EnLight*>(pkEffect) : nullptr;
    const auto* pkTextureEffect = pkEffect && !bLight ? EnDynamicCast<EnTextureEffect>(pkEffect) : nullptr;
    const u32 uType = pkEffect ? pkEffect->GetEffectType() : 0;
    const bool bDirectional = uType == 3 || uType == 6;
    const bool bPoint = uType == 2 || uType == 5;
    const bool bSpot = uType == 4 || uType == 7;
    const Matrix kMeshWorld = pkCall && pkCall->m_pkWorld ? FromTransform(*pkCall->m_pkWorld) : Identity();
    const Matrix kToModel = Inverse(kMeshWorld);

    // The effect's world transform, a directional light's placed 2^20 units against its direction.
    auto worldPosition = [&](f32* pf) {
        if (bDirectional) {
            const EnPoint3& d = uType == 3 || uType == 6 ? static_cast<const EnDirectionalLight*>(pkEffect)->GetWorldDirection()
                                                         : EnPoint3();
            Fill4(pf, -d.m_fX * DIRECTIONAL_DISTANCE, -d.m_fY * DIRECTIONAL_DISTANCE, -d.m_fZ * DIRECTIONAL_DISTANCE,
                  1.0f);
        } else {
            const EnPoint3& t = pkEffect->GetWorldTranslate();
            Fill4(pf, t.m_fX, t.m_fY, t.m_fZ, 1.0f);
        }
    };
    auto worldDirection = [&](f32* pf) {
        EnPoint3 d;
        if (bPoint) {
            const EnPoint3 kCenter = pkCall && pkCall->m_pkWorldBound ? pkCall->m_pkWorldBound->m_kCenter : EnPoint3();
            const EnPoint3& t = pkEffect->GetWorldTranslate();
            d = EnPoint3(kCenter.m_fX - t.m_fX, kCenter.m_fY - t.m_fY, kCenter.m_fZ - t.m_fZ);
            const f32 fLength = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
            if (fLength > 0.0f)
                d = EnPoint3(d.m_fX / fLength, d.m_fY / fLength, d.m_fZ / fLength);
        } else if (bDirectional) {
            d = static_cast<const EnDirectionalLight*>(pkEffect)->GetWorldDirection();
        } else if (bSpot) {
            d = static_cast<const EnSpotLight*>(pkEffect)->GetWorldDirection();
        }
        Fill4(pf, d.m_fX, d.m_fY, d.m_fZ, 1.0f);
    };
    auto toModel = [&](f32* pf, bool bDirection) {
        const D3DXVECTOR4 v{pf[0], pf[1], pf[2], bDirection ? 0.0f : 1.0f};
        D3DXVECTOR4 o;
        D3DXVec4Transform(&o, &v, &kToModel);
        Fill4(pf, o.x, o.y, o.z, 1.0f);
    };
    auto effectMatrix = [&]() {
        Matrix m = FromTransform(pkEffect->GetWorldTransform());
        if (bDirectional) {
            f32 p[4];
            worldPosition(p);
            m._41 = p[0], m._42 = p[1], m._43 = p[2];
        }
        return m;
    };
    auto defaults = [&]() {
        for (u32 e = 0; e < uElements; ++e) {
            f32* pf = af + size_t(e) * uPerElement * 4;
            if ((uId >= 2 && uId <= 9) || (uId >= 18 && uId <= 19))
                Fill4(pf, 0.0f, 0.0f, 0.0f, 1.0f);
            else if (uId == 10 || uId == 11)
                Fill4(pf, 1.0f, 0.0f, 0.0f, 1.0f);
            else if (uId == 14)
                Fill4(pf, -1.0f, 0.0f, 0.0f, 0.0f);
            else if (uId == 15)
                Fill4(pf, 1.0f, 0.0f, 0.0f, 0.0f);
            else if (uId == 36)
                Fill4(pf, 1.0f, 1.0f, 0.0f, 0.0f);
        }
    };

    bool bFromEffect = pkEffect != nullptr;
    if (!pkEffect) {
        defaults();
    } else {
        switch (uId) {
        case 1:
            af[0] = pkLight ? pkLight->GetDimmer() : 0.0f;
            break;
        case 2: case 3: case 4: case 5: case 6: case 7: {
            if (!pkLight) {
                defaults();
                break;
            }
            const u32 uWhich = (uId - 2) % 3;
            const EnColor& k = uWhich == 0 ? pkLight->GetAmbientColor()
                               : uWhich == 1 ? pkLight->GetDiffuseColor() : pkLight->GetSpecularColor();
            const f32 fScale = uId >= 5 ? pkLight->GetDimmer() : 1.0f;
            Fill4(af, k.m_fR * fScale, k.m_fG * fScale, k.m_fB * fScale, 1.0f);
            break;
        }
        case 8: case 9:
            worldPosition(af);
            if (uId == 9)
                toModel(af, false);
            break;
        case 10: case 11:
            worldDirection(af);
            if (uId == 11)
                toModel(af, true);
            break;
        case 12: case 13: {
            Matrix m = effectMatrix();
            if (uId == 13)
                m = Multiply(m, kToModel);
            std::memcpy(af, &m._11, 64);
            break;
        }
        case 14:
            if (bSpot) {
                const auto* pkSpot = static_cast<const EnSpotLight*>(pkEffect);
                // The light fragment's (x, y, e): the inner cone's cosine, the outer's, the exponent; x above y
                // lights the cone's inside.
                Fill4(af, pkSpot->GetInnerCosine(), pkSpot->GetOuterCosine(), pkSpot->GetSpotExponent(), 0.0f);
            } else {
                Fill4(af, -1.0f, 0.0f, 0.0f, 0.0f);
            }
            break;
        case 15:
            if (bPoint || bSpot) {
                const auto* pkPoint = static_cast<const EnPointLight*>(pkEffect);
                Fill4(af, pkPoint->GetConstantAttenuation(), pkPoint->GetLinearAttenuation(),
                      pkPoint->GetQuadraticAttenuation(), 0.0f);
            } else {
                Fill4(af, 1.0f, 0.0f, 0.0f, 0.0f);
            }
            break;
        case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: {
            if (!pkTextureEffect) {
                defaults();
                bFromEffect = false;
                break;
            }
            const bool bModel = uId == 17 || uId == 19 || uId == 21 || uId == 24;
            const EnMatrix3& m = bModel ? pkTextureEffect->GetModelProjectionMatrix()
                                        : pkTextureEffect->GetWorldProjectionMatrix();
            const EnPoint3& t = bModel ? pkTextureEffect->GetModelProjectionTranslation()
                                       : pkTextureEffect->GetWorldProjectionTranslation();
            if (uId == 16 || uId == 17) {
                for (u32 r = 0; r < 3; ++r)
                    Fill4(af + r * 4, m.m_afEntry[r][0], m.m_afEntry[r][1], m.m_afEntry[r][2], 0.0f);
            } else if (uId == 18 || uId == 19) {
                Fill4(af, t.m_fX, t.m_fY, t.m_fZ, 1.0f);
            } else if (uId == 20 || uId == 21) {
                if (pkTextureEffect->GetClippingPlaneEnable()) {
                    const EnPlane& p = bModel ? pkTextureEffect->GetModelClippingPlane()
                                              : pkTextureEffect->GetWorldClippingPlane();
                    Fill4(af, p.m_kNormal.m_fX, p.m_kNormal.m_fY, p.m_kNormal.m_fZ, -p.m_fConstant);
                }
            } else if (uId == 22) {
                const u32 u = pkTextureEffect->GetTextureCoordGen();
                af[0] = u <= 1 ? 2.0f : u <= 3 ? 3.0f : u == 4 ? 1.0f : 0.0f;
            } else {
                // The projection as a 4x4 of row vectors: rows 0-2 the matrix's columns, row 3 the translation.
                Matrix k{};
                for (u32 r = 0; r < 3; ++r)
                    for (u32 c = 0; c < 3; ++c)
                        (&k._11)[r * 4 + c] = m.m_afEntry[c][r];
                k._41 = t.m_fX, k._42 = t.m_fY, k._43 = t.m_fZ, k._44 = 1.0f;
                std::memcpy(af, &k._11, 64);
            }
            break;
        }
        case 25: case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36:
            bFromEffect = ShadowValue(uId, af, uElements * uPerElement * 16, pkEffect, pkCall);
            if (!bFromEffect) {
                std::memset(af, 0, kBuffer.size() * sizeof(f32));
                defaults();
            }
            break;
        default:
            defaults();
            bFromEffect = false;
            break;
        }
    }
    // Every element past the first repeats it: one effect gives one value (the split arrays fill every element).
    const bool bArray = uId == 31 || uId == 32 || uId == 36;
    for (u32 e = 1; e < uElements && bFromEffect && !bArray; ++e)
        std::memcpy(af + size_t(e) * uPerElement * 4, af, uPerElement * 16);
    if (Write(pkProgram, pkEntry, af, uElements * uPerElement) != RESULT_SUCCESS)
        return RESULT_PROGRAM_REFUSED;
    return bFromEffect ? RESULT_SUCCESS : RESULT_NO_OBJECT;
}
