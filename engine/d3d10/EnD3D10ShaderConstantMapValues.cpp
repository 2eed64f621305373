// EnD3D10ShaderConstantMap: the value of an entry before a draw: predefined matrices and vectors from the camera
// and the geometry, extra-data attributes, globals, literals, light and texture-effect properties, and operators on
// two other entries.
//
// Sections: helpers; predefined values; attributes and globals; object values; operators; the dispatch.
#include "engine/d3d10/EnD3D10ShaderConstantMap.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowLookups.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnShadowRenderClick.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnBound.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnTransform.h"
#include "engine/material/shader/EnGlobalConstantEntry.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningKernels.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "platform/d3d9/ZrD3DX.h"

#include <cmath>
#include <cstring>

namespace
{
//-----------------------------------------------------------------------------
// Helpers
//-----------------------------------------------------------------------------

using Matrix = D3DXMATRIX;
constexpr f32 DIRECTIONAL_DISTANCE = 1048576.0f;

Matrix Identity()
{
    Matrix k{};
    k._11 = k._22 = k._33 = k._44 = 1.0f;
    return k;
}

Matrix FromRows(const f32 (&aaf)[4][4])
{
    Matrix k;
    std::memcpy(&k._11, aaf, 64);
    return k;
}

// The row-vector form of an engine transform (p' = R p s + t).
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
    return D3DXMatrixInverse(&k, nullptr, &a) ? k : Identity();
}

Matrix Transpose(const Matrix& a)
{
    Matrix k;
    D3DXMatrixTranspose(&k, &a);
    return k;
}

void PutFloats(std::vector<u32>& kOut, const f32* pf, u32 uCount)
{
    const size_t uAt = kOut.size();
    kOut.resize(uAt + uCount);
    std::memcpy(kOut.data() + uAt, pf, size_t(uCount) * 4);
}

void Put4(std::vector<u32>& kOut, f32 a, f32 b, f32 c, f32 d)
{
    const f32 af[4] = {a, b, c, d};
    PutFloats(kOut, af, 4);
}

void PutMatrix(std::vector<u32>& kOut, const Matrix& m)
{
    PutFloats(kOut, &m._11, 16);
}

template <class T>
T* PropertyOf(const EnD3D10GeometryContext& k, u32 uType)
{
    EnProperty* pk = k.m_pkProperties ? k.m_pkProperties->GetProperty(uType) : nullptr;
    return pk ? EnDynamicCast<T>(pk) : nullptr;
}

EnTexturingProperty::Map* MapOf(const EnD3D10GeometryContext& k, u32 uSlot, bool bDecal, bool bShader, u32 uNumber)
{
    auto* pkTexturing = PropertyOf<EnTexturingProperty>(k, EnProperty::TEXTURING);
    if (!pkTexturing)
        return nullptr;
    if (bShader)
        return pkTexturing->GetShaderMap(uNumber);
    if (bDecal)
        return pkTexturing->GetMap(EnTexturingProperty::DECAL_BASE + uNumber);
    return pkTexturing->GetMap(uSlot);
}

// The texture transform ids 37-68 and 88-95: the map they read and whether theirs is a transpose form.
bool TextureTransformId(u32 uId, u32& uSlot, bool& bDecal, bool& bShader, bool& bTransposeForm)
{
    bDecal = bShader = false;
    u32 uVariant = 0;
    if (uId >= 37 && uId <= 60)
        uSlot = (uId - 37) / 4, uVariant = (uId - 37) % 4;
    else if (uId >= 61 && uId <= 64)
        bDecal = true, uVariant = uId - 61;
    else if (uId >= 65 && uId <= 68)
        bShader = true, uVariant = uId - 65;
    else if (uId >= 88 && uId <= 95)
        uSlot = uId < 92 ? EnTexturingProperty::NORMAL_INDEX : EnTexturingProperty::PARALLAX_INDEX,
        uVariant = (uId - 88) % 4;
    else
        return false;
    bTransposeForm = uVariant >= 2;
    return true;
}

// Rows (m00, m10, 0, 0), (m01, m11, 0, 0), (0, 0, 0, 0), (m02, m12, 0, 0); the identity without a transform.
Matrix TextureTransform(EnTexturingProperty::Map* pkMap)
{
    if (!pkMap || !pkMap->m_pkTransform)
        return Identity();
    const EnMatrix3& m = pkMap->m_pkTransform->GetMatrix();
    Matrix r{};
    r._11 = m.m_afEntry[0][0], r._12 = m.m_afEntry[1][0];
    r._21 = m.m_afEntry[0][1], r._22 = m.m_afEntry[1][1];
    r._41 = m.m_afEntry[0][2], r._42 = m.m_afEntry[1][2];
    return r;
}

const EnExtraData* ExtraDataOf(const EnD3D10GeometryContext& k, const EnFixedString& kName)
{
    return k.m_pkMesh && !kName.IsNull() ? k.m_pkMesh->GetExtraData(kName) : nullptr;
}

// An operand or result: up to 16 floats with its kind.
struct Operand
{
    enum EKind : u32
    {
        NONE,
        UINT,
        SCALAR,
        VECTOR,
        MATRIX,
    };
    EKind m_eKind = NONE;
    u32 m_uInteger = 0;
    f32 m_af[16] = {};
};
} // namespace

//-----------------------------------------------------------------------------
// Predefined values
//-----------------------------------------------------------------------------

bool EnD3D10ShaderConstantMap::EvaluatePredefined(const EnShaderConstantMapEntry& kEntry,
                                                  const EnD3D10GeometryContext& k, std::vector<u32>& kOut) const
{
    const u32 uId = kEntry.GetId();
    if (uId >= 1 && uId <= 24) {
        const Matrix W = k.m_pkWorld ? FromTransform(*k.m_pkWorld) : Identity();
        const Matrix V = FromRows(k.m_aafView), P = FromRows(k.m_aafProjection);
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
        if ((uId > 12) != kEntry.GetTranspose())
            m = Transpose(m);
        PutMatrix(kOut, m);
        return true;
    }
    u32 uSlot = 0;
    bool bDecal = false, bShader = false, bTransposeForm = false;
    if (TextureTransformId(uId, uSlot, bDecal, bShader, bTransposeForm)) {
        Matrix m = TextureTransform(MapOf(k, uSlot, bDecal, bShader, kEntry.GetExtra() & 0xFFFF));
        if (bTransposeForm != kEntry.GetTranspose())
            m = Transpose(m);
        PutMatrix(kOut, m);
        return true;
    }
    switch (uId) {
    case ID_SKIN_BONE_MATRIX3: {
        auto* pkSkin = k.m_pkMesh ? static_cast<EnSkinningMeshModifier*>(
                                        k.m_pkMesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI))
                                  : nullptr;
        if (!pkSkin || !pkSkin->GetBoneMatrices())
            return false;
        const u32 uMatrices = pkSkin->GetBoneMatrixCount();
        u32 uLimit = (kEntry.GetExtra() >> 16) ? (kEntry.GetExtra() >> 16) : 1;
        // The partition's palette names its bones; without one the bones are taken in order.
        EnDataStreamElementLock kPalette(k.m_pkMesh, EnFixedString("BONE_PALETTE"), 0, EnDataStreamElement::F_UINT16_1,
                                         EnDataStream::LOCK_READ);
        u32 uStride = 0;
        const u8* puPalette = kPalette.DataIsLocked() ? kPalette.ElementAt(k.m_uSubmesh, uStride) : nullptr;
        const u32 uBones = puPalette ? kPalette.GetCount(k.m_uSubmesh) : uMatrices;
        if (uBones < uLimit)
            uLimit = uBones;
        for (u32 i = 0; i < uLimit; ++i) {
            u32 uBone = i;
            if (puPalette) {
                u16 u = 0;
                std::memcpy(&u, puPalette + size_t(i) * uStride, 2);
                uBone = u;
            }
            if (uBone < uMatrices)
                PutFloats(kOut, &pkSkin->GetBoneMatrices()[uBone].m_afRow[0][0], 12);
            else
                Put4(kOut, 1, 0, 0, 0), Put4(kOut, 0, 1, 0, 0), Put4(kOut, 0, 0, 1, 0);
        }
        return uLimit != 0;
    }
    case 73: case 74: case 75: case 76: case 77: {
        const auto* pkMaterial = PropertyOf<EnMaterialProperty>(k, EnProperty::MATERIAL);
        if (!pkMaterial)
            return false;
        const f32 a = pkMaterial->GetAlpha();
        const EnColor& c = uId == 73 ? pkMaterial->GetDiffuseColor()
                           : uId == 74 ? pkMaterial->GetAmbientColor()
                           : uId == 75 ? pkMaterial->GetSpecularColor() : pkMaterial->GetEmittance();
        if (uId == 77) {
            const f32 f = pkMaterial->GetShineness();
            Put4(kOut, f, f, f, f);
        } else {
            Put4(kOut, c.m_fR, c.m_fG, c.m_fB, a);
        }
        return true;
    }
    case 78: PutFloats(kOut, k.m_aafCameraToWorld[3], 4); return true;
    case 79: PutFloats(kOut, k.m_aafCameraToWorld[2], 4); return true;
    case 80: case 81:
        if (!kEntry.GetData() || kEntry.GetDataSize() < 16)
            return false;
        PutFloats(kOut, static_cast<const f32*>(kEntry.GetData()), 4);
        return true;
    case 82: case 83: case 84: case 85: case 86: {
        const auto* pkTime = EnDynamicCast<EnFloatExtraData>(
            const_cast<EnExtraData*>(ExtraDataOf(k, EnFixedString("EDL_UpdateTime"))));
        if (!pkTime)
            return false;
        const f32 t = pkTime->GetValue();
        if (uId == 86) {
            Put4(kOut, t, std::sin(t), std::cos(t), std::tan(t));
        } else {
            const f32 v = uId == 82 ? t : uId == 83 ? std::sin(t) : uId == 84 ? std::cos(t) : std::tan(t);
            Put4(kOut, v, v, v, v);
        }
        return true;
    }
    case 87: {
        f32 af[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (const EnDynamicEffectState::ListItem* pk = k.m_pkEffects ? k.m_pkEffects->GetLightList() : nullptr; pk;
             pk = pk->m_pkNext) {
            const auto* pkAmbient = pk->m_pkEffect ? EnDynamicCast<EnAmbientLight>(pk->m_pkEffect) : nullptr;
            if (!pkAmbient || !pkAmbient->GetSwitch())
                continue;
            af[0] += pkAmbient->GetAmbientColor().m_fR * pkAmbient->GetDimmer();
            af[1] += pkAmbient->GetAmbientColor().m_fG * pkAmbient->GetDimmer();
            af[2] += pkAmbient->GetAmbientColor().m_fB * pkAmbient->GetDimmer();
        }
        PutFloats(kOut, af, 4);
        return true;
    }
    case 100: case 101: case 102: {
        const auto* pkFog = PropertyOf<EnFogProperty>(k, EnProperty::FOG);
        if (!pkFog)
            return false;
        const f32 d = (k.m_fFar - k.m_fNear) * pkFog->GetDepth();
        if (uId == 100) {
            const f32 f = d != 0.0f ? 1.0f / d : 0.0f;
            Put4(kOut, f, f, f, f);
        } else if (uId == 101) {
            const f32 m = k.m_fMaxFog < 0.00001f ? 0.00001f : k.m_fMaxFog;
            Put4(kOut, k.m_fFar - d, k.m_fFar + (1.0f / m - 1.0f) * d, 0.0f, 0.0f);
        } else {
            const EnColor& c = pkFog->GetFogColor();
            Put4(kOut, c.m_fR, c.m_fG, c.m_fB, 1.0f);
        }
        return true;
    }
    case 103: case 104: {
        auto* pkMap = MapOf(k, EnTexturingProperty::BUMP_INDEX, false, false, 0);
        auto* pkBump = pkMap && pkMap->GetKind() == EnTexturingProperty::Map::BUMP
                           ? static_cast<EnTexturingProperty::BumpMap*>(pkMap)
                           : nullptr;
        if (uId == 103)
            pkBump ? Put4(kOut, pkBump->m_fBumpMat00, pkBump->m_fBumpMat01, pkBump->m_fBumpMat10,
                          pkBump->m_fBumpMat11)
                   : Put4(kOut, 1.0f, 1.0f, 1.0f, 1.0f);
        else
            pkBump ? Put4(kOut, pkBump->m_fLumaScale, pkBump->m_fLumaOffset, 0.0f, 0.0f)
                   : Put4(kOut, 0.0f, 1.0f, 0.0f, 0.0f);
        return true;
    }
    case 105: {
        auto* pkMap = MapOf(k, EnTexturingProperty::PARALLAX_INDEX, false, false, 0);
        const f32 f = pkMap && pkMap->GetKind() == EnTexturingProperty::Map::PARALLAX
                          ? static_cast<EnTexturingProperty::ParallaxMap*>(pkMap)->m_fOffset
                          : 0.0f;
        PutFloats(kOut, &f, 1);
        return true;
    }
    case 106: case 107: case 108: case 109: case 110: case 111: case 112: case 113: case 114: case 115: {
        static const u32 SLOTS[8] = {0, 1, 2, 3, 4, 5, EnTexturingProperty::NORMAL_INDEX,
                                     EnTexturingProperty::PARALLAX_INDEX};
        auto* pkMap = MapOf(k, uId < 114 ? SLOTS[uId - 106] : 0, uId == 114, uId == 115, kEntry.GetExtra() & 0xFFFF);
        EnObject* pkObject = pkMap ? pkMap->GetTexture() : nullptr;
        auto* pkTexture = pkObject ? EnDynamicCast<EnTexture>(pkObject) : nullptr;
        const f32 af[2] = {pkTexture ? f32(pkTexture->GetWidth()) : 0.0f,
                           pkTexture ? f32(pkTexture->GetHeight()) : 0.0f};
        PutFloats(kOut, af, 2);
        return true;
    }
    case 116: {
        // (less, equal, greater) of the alpha test function.
        static const f32 TABLE[8][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0},
                                        {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1}};
        const auto* pkAlpha = PropertyOf<EnAlphaProperty>(k, EnProperty::ALPHA);
        const u32 u = pkAlpha ? pkAlpha->GetTestMode() & 7 : 0;
        PutFloats(kOut, TABLE[u], 3);
        return true;
    }
    case 117: {
        const auto* pkAlpha = PropertyOf<EnAlphaProperty>(k, EnProperty::ALPHA);
        const f32 f = pkAlpha ? f32(pkAlpha->GetTestRef()) / 255.0f : 0.0f;
        PutFloats(kOut, &f, 1);
        return true;
    }
    default: // the skinned, bone and light-space forms and the rest have no value here
        return false;
    }
}

//-----------------------------------------------------------------------------
// Attributes and globals
//-----------------------------------------------------------------------------

namespace
{
// The words of a data block, by the entry's type: one for bool (its first byte), uint and float.
bool WordsOfData(u32 uType, const void* pv, u32 uSize, std::vector<u32>& kOut)
{
    if (!pv || !uSize)
        return false;
    if (uType == EnD3D10ShaderConstantMap::VALUE_STRING || uType == EnD3D10ShaderConstantMap::VALUE_TEXTURE)
        return false;
    if (uType == EnD3D10ShaderConstantMap::VALUE_BOOL) {
        kOut.push_back(*static_cast<const u8*>(pv));
        return true;
    }
    u32 uWords = uSize / 4;
    if (uType == EnD3D10ShaderConstantMap::VALUE_UNSIGNED_INT || uType == EnD3D10ShaderConstantMap::VALUE_FLOAT)
        uWords = 1;
    if (!uWords)
        return false;
    const size_t uAt = kOut.size();
    kOut.resize(uAt + uWords);
    std::memcpy(kOut.data() + uAt, pv, size_t(uWords) * 4);
    return true;
}
} // namespace

bool EnD3D10ShaderConstantMap::EvaluateAttribute(const EnShaderConstantMapEntry& kEntry,
                                                 const EnD3D10GeometryContext& k, std::vector<u32>& kOut) const
{
    const u32 uType = kEntry.GetValueType();
    const EnExtraData* pkExtra = ExtraDataOf(k, kEntry.GetKey());
    auto* pk = const_cast<EnExtraData*>(pkExtra);
    if (!pk)
        return WordsOfData(uType, kEntry.GetData(), kEntry.GetDataSize(), kOut);
    if (uType == VALUE_STRING || uType == VALUE_TEXTURE)
        return false;
    if (const auto* pkColor = EnDynamicCast<EnColorExtraData>(pk)) {
        const EnColorA& c = pkColor->GetValue();
        Put4(kOut, c.m_fR, c.m_fG, c.m_fB, c.m_fA);
        return true;
    }
    // A bool is one word, non-zero for true (the kit layers' switches).
    if (const auto* pkBool = EnDynamicCast<EnBooleanExtraData>(pk)) {
        kOut.push_back(pkBool->GetValue() ? 1u : 0u);
        return true;
    }
    if (const auto* pkFloat = EnDynamicCast<EnFloatExtraData>(pk)) {
        const f32 f = pkFloat->GetValue();
        PutFloats(kOut, &f, 1);
        return true;
    }
    if (const auto* pkInteger = EnDynamicCast<EnIntegerExtraData>(pk)) {
        kOut.push_back(u32(pkInteger->GetValue()));
        return true;
    }
    if (const auto* pkVector = EnDynamicCast<EnVectorExtraData>(pk)) {
        PutFloats(kOut, pkVector->GetValue(), 4);
        return true;
    }
    if (const auto* pkFloats = EnDynamicCast<EnFloatsExtraData>(pk)) {
        if (!pkFloats->GetSize())
            return false;
        PutFloats(kOut, pkFloats->GetArray(), pkFloats->GetSize());
        return true;
    }
    if (const auto* pkIntegers = EnDynamicCast<EnIntegersExtraData>(pk)) {
        if (!pkIntegers->GetSize())
            return false;
        for (u32 i = 0; i < pkIntegers->GetSize(); ++i)
            kOut.push_back(u32(pkIntegers->GetArray()[i]));
        return true;
    }
    return WordsOfData(uType, kEntry.GetData(), kEntry.GetDataSize(), kOut);
}

//-----------------------------------------------------------------------------
// Object values
//-----------------------------------------------------------------------------

namespace
{
// The light's shadow values: the matrix and size of the map it owns for this mesh, the rest from its generator. A
// matrix comes as rows applied to the column (p, 1): a column-major entry (marked transpose) holds those rows as its
// columns, so that the programs' mul(p, M) applies it; a row-major one takes it transposed. False without a
// generator or a map.
bool ShadowValue(u32 uId, f32* af, u32 uBytes, EnDynamicEffect* pkEffect, const EnD3D10GeometryContext& k,
                 bool bTransposeFlag)
{
    if (uId != 25 && (uId < 27 || uId > 36))
        return false;
    EnShadowGenerator* pkGenerator = EnShadowGenerator::GetFromEffect(pkEffect);
    if (!pkGenerator)
        return false;
    auto deliver = [&](f32* pf) {
        Matrix m;
        std::memcpy(&m._11, pf, 64);
        if (!bTransposeFlag)
            m = Transpose(m);
        std::memcpy(pf, &m._11, 64);
    };
    if (uId == 25 || uId == 27) {
        EnShadowMap* pkMap = pkGenerator->GetOwnedShadowMap(k.m_pkMesh, EnShadowGenerator::ANY_FACE);
        if (!pkMap || !pkMap->GetTexture())
            return false;
        if (uId == 27) {
            af[0] = f32(pkMap->GetTexture()->GetWidth());
            af[1] = f32(pkMap->GetTexture()->GetHeight());
            return true;
        }
        // A cube map has no single matrix: its six faces are read by direction.
        const EnCamera* pkCamera = EnShadowMapViewCamera(pkMap);
        if (!pkCamera || uBytes < 64)
            return false;
        std::memcpy(af, pkCamera->GetWorldToCameraMatrix(), 64);
        deliver(af);
        return true;
    }
    if (!pkGenerator->GetShaderConstant(af, uBytes, uId, k.m_pkProperties))
        return false;
    if (uId == 32 || uId == 33)
        for (u32 uOffset = 0; uOffset + 64 <= uBytes; uOffset += 64)
            deliver(af + uOffset / 4);
    return true;
}
} // namespace


bool EnD3D10ShaderConstantMap::EvaluateObject(const EnShaderConstantMapEntry& kEntry, const EnD3D10GeometryContext& k,
                                              std::vector<u32>& kOut) const
{
    const u32 uId = kEntry.GetId();
    const ObjectMappingInfo* pkInfo = GetObjectMappingInfo(uId);
    if (!pkInfo || uId == 26)
        return false;
    const u32 uElements = kEntry.GetObjectElementCount();
    EnDynamicEffect* pkEffect =
        GetDynamicEffectForObject(k.m_pkEffects, kEntry.GetObjectType(), kEntry.GetExtra() & 0xFFFF);
    const u32 uType = pkEffect ? pkEffect->GetEffectType() : 0;
    const bool bLight = pkEffect && uType <= EnDynamicEffect::MAX_LIGHT_TYPE;
    const auto* pkLight = bLight ? static_cast<const EnLight*>(pkEffect) : nullptr;
    const bool bPoint = uType == 2 || uType == 5, bDirectional = uType == 3 || uType == 6,
               bSpot = uType == 4 || uType == 7;
    const Matrix kToModel = Inverse(k.m_pkWorld ? FromTransform(*k.m_pkWorld) : Identity());

    auto position = [&](f32* pf) {
        if (bDirectional) {
            const EnPoint3& d = static_cast<const EnDirectionalLight*>(pkEffect)->GetWorldDirection();
            pf[0] = -d.m_fX * DIRECTIONAL_DISTANCE, pf[1] = -d.m_fY * DIRECTIONAL_DISTANCE,
            pf[2] = -d.m_fZ * DIRECTIONAL_DISTANCE, pf[3] = 1.0f;
        } else {
            const EnPoint3& t = pkEffect->GetWorldTranslate();
            pf[0] = t.m_fX, pf[1] = t.m_fY, pf[2] = t.m_fZ, pf[3] = 1.0f;
        }
    };
    auto direction = [&](f32* pf) {
        EnPoint3 d(1.0f, 0.0f, 0.0f);
        if (bPoint) {
            const EnPoint3 c = k.m_pkWorldBound ? k.m_pkWorldBound->m_kCenter : EnPoint3();
            const EnPoint3& t = pkEffect->GetWorldTranslate();
            d = EnPoint3(c.m_fX - t.m_fX, c.m_fY - t.m_fY, c.m_fZ - t.m_fZ);
            const f32 fLength = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
            if (fLength > 0.0f)
                d = EnPoint3(d.m_fX / fLength, d.m_fY / fLength, d.m_fZ / fLength);
        } else if (bDirectional) {
            d = static_cast<const EnDirectionalLight*>(pkEffect)->GetWorldDirection();
        } else if (bSpot) {
            d = static_cast<const EnSpotLight*>(pkEffect)->GetWorldDirection();
        }
        pf[0] = d.m_fX, pf[1] = d.m_fY, pf[2] = d.m_fZ, pf[3] = 1.0f;
    };
    auto toModel = [&](f32* pf, bool bDirection) {
        const D3DXVECTOR4 v{pf[0], pf[1], pf[2], bDirection ? 0.0f : 1.0f};
        D3DXVECTOR4 o;
        D3DXVec4Transform(&o, &v, &kToModel);
        pf[0] = o.x, pf[1] = o.y, pf[2] = o.z, pf[3] = 1.0f;
    };

    f32 af[16] = {};
    u32 uWords = 4;
    switch (uId) {
    case 1:
        af[0] = pkLight ? pkLight->GetDimmer() : 0.0f;
        uWords = 1;
        break;
    case 2: case 3: case 4: case 5: case 6: case 7:
        af[3] = 1.0f;
        if (pkLight) {
            const u32 uWhich = (uId - 2) % 3;
            const EnColor& c = uWhich == 0 ? pkLight->GetAmbientColor()
                               : uWhich == 1 ? pkLight->GetDiffuseColor() : pkLight->GetSpecularColor();
            const f32 s = uId >= 5 ? pkLight->GetDimmer() : 1.0f;
            af[0] = c.m_fR * s, af[1] = c.m_fG * s, af[2] = c.m_fB * s;
        }
        break;
    case 8: case 9:
        af[3] = 1.0f;
        if (pkLight) {
            position(af);
            if (uId == 9)
                toModel(af, false);
        }
        break;
    case 10: case 11:
        af[0] = 1.0f, af[3] = 1.0f;
        if (pkEffect) {
            direction(af);
            if (uId == 11)
                toModel(af, true);
        }
        break;
    case 12: case 13: {
        Matrix m = Identity();
        if (pkLight) {
            m = FromTransform(pkEffect->GetWorldTransform());
            if (bDirectional) {
                f32 p[4];
                position(p);
                m._41 = p[0], m._42 = p[1], m._43 = p[2];
            }
            if (uId == 13)
                m = Multiply(m, kToModel);
        }
        // In the form of the predefined world matrix (as Direct3D 9 gives both), so that a program applies the
        // light's transform as it applies the mesh's: a column-major entry takes it transposed.
        if (kEntry.GetTranspose())
            m = Transpose(m);
        std::memcpy(af, &m._11, 64);
        uWords = 16;
        break;
    }
    case 14:
        if (bSpot) {
            const auto* pkSpot = static_cast<const EnSpotLight*>(pkEffect);
            const f32 r = 3.1415927f / 180.0f;
            af[0] = std::cos(pkSpot->GetSpotAngle() * r), af[1] = std::cos(pkSpot->GetInnerSpotAngle() * r),
            af[2] = pkSpot->GetSpotExponent();
        } else {
            af[0] = -1.0f;
        }
        break;
    case 15:
        if (bPoint || bSpot) {
            const auto* pkPoint = static_cast<const EnPointLight*>(pkEffect);
            af[0] = pkPoint->GetConstantAttenuation(), af[1] = pkPoint->GetLinearAttenuation(),
            af[2] = pkPoint->GetQuadraticAttenuation();
        } else {
            af[0] = 1.0f;
        }
        break;
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24: {
        const auto* pkTexture = pkEffect && uType == EnTextureEffect::EFFECT_TYPE
                                    ? EnDynamicCast<EnTextureEffect>(pkEffect)
                                    : nullptr;
        const bool bModel = uId == 17 || uId == 19 || uId == 21 || uId == 24;
        const u32 uRegisters = pkInfo->m_uRegisterCount ? pkInfo->m_uRegisterCount : 1;
        uWords = uRegisters * 4;
        if (!pkTexture) {
            if (uRegisters >= 3)
                af[0] = af[5] = af[10] = 1.0f, af[15] = uRegisters == 4 ? 1.0f : 0.0f;
            else if (uId == 18 || uId == 19)
                af[3] = 1.0f;
            break;
        }
        const EnMatrix3& m = bModel ? pkTexture->GetModelProjectionMatrix() : pkTexture->GetWorldProjectionMatrix();
        const EnPoint3& t =
            bModel ? pkTexture->GetModelProjectionTranslation() : pkTexture->GetWorldProjectionTranslation();
        if (uId == 16 || uId == 17) {
            for (u32 r = 0; r < 3; ++r)
                for (u32 c = 0; c < 3; ++c)
                    af[r * 4 + c] = m.m_afEntry[r][c];
        } else if (uId == 18 || uId == 19) {
            af[0] = t.m_fX, af[1] = t.m_fY, af[2] = t.m_fZ, af[3] = 1.0f;
        } else if (uId == 20 || uId == 21) {
            if (pkTexture->GetClippingPlaneEnable()) {
                const EnPlane& p = bModel ? pkTexture->GetModelClippingPlane() : pkTexture->GetWorldClippingPlane();
                af[0] = p.m_kNormal.m_fX, af[1] = p.m_kNormal.m_fY, af[2] = p.m_kNormal.m_fZ, af[3] = -p.m_fConstant;
            }
        } else if (uId == 22) {
            const u32 u = pkTexture->GetTextureCoordGen();
            af[0] = u <= 1 ? 2.0f : u <= 3 ? 3.0f : u == 4 ? 1.0f : 0.0f;
            uWords = 1;
        } else {
            // The projection as row vectors: rows 0-2 the matrix's columns, row 3 the translation.
            for (u32 r = 0; r < 3; ++r)
                for (u32 c = 0; c < 3; ++c)
                    af[r * 4 + c] = m.m_afEntry[c][r];
            af[12] = t.m_fX, af[13] = t.m_fY, af[14] = t.m_fZ, af[15] = 1.0f;
            // As the world matrix: a column-major entry (the generated programs' float4x4) takes it transposed,
            // so that their mul(p, M) projects as on Direct3D 9.
            if (kEntry.GetTranspose()) {
                Matrix m;
                std::memcpy(&m._11, af, 64);
                m = Transpose(m);
                std::memcpy(af, &m._11, 64);
            }
        }
        break;
    }
    default: {
        const u32 uRegisters = pkInfo->m_uRegisterCount ? pkInfo->m_uRegisterCount : 1;
        uWords = uRegisters * 4;
        std::vector<f32> kShadow(size_t(uElements ? uElements : 1) * uWords, 0.0f);
        if (ShadowValue(uId, kShadow.data(), u32(kShadow.size() * 4), pkEffect, k, kEntry.GetTranspose())) {
            // The split arrays fill every element; any other value repeats its first.
            const bool bArray = uId == 31 || uId == 32 || uId == 36;
            for (u32 e = 0; e < uElements; ++e)
                PutFloats(kOut, kShadow.data() + (bArray ? size_t(e) * uWords : 0), uWords);
            return true;
        }
        // Shadow values without their generator: the listed defaults.
        if (uRegisters >= 3)
            af[0] = af[5] = af[10] = 1.0f, af[15] = uRegisters == 4 ? 1.0f : 0.0f;
        else if (uId == 18 || uId == 19)
            af[3] = 1.0f;
        else if (uId == 36)
            af[0] = af[1] = 1.0f;
        break;
    }
    }
    for (u32 e = 0; e < uElements; ++e)
        PutFloats(kOut, af, uWords);
    return true;
}

//-----------------------------------------------------------------------------
// Operators
//-----------------------------------------------------------------------------

bool EnD3D10ShaderConstantMap::EvaluateOperator(const EnShaderConstantMapEntry& kEntry,
                                                const EnD3D10GeometryContext& k, std::vector<u32>& kOut) const
{
    const u32 uExtra = kEntry.GetExtra();
    auto operand = [&](u32 uIndex, Operand& o) {
        const EnShaderConstantMapEntry* pk = GetEntryAtIndex(uIndex);
        if (!pk)
            return false;
        const u32 uKind = pk->GetMappingKind();
        if (uKind != CATEGORY_CONSTANT && uKind != CATEGORY_PREDEFINED && uKind != CATEGORY_ATTRIBUTE &&
            uKind != CATEGORY_GLOBAL)
            return false;
        std::vector<u32> kWords;
        if (!EvaluateEntry(*pk, k, kWords) || kWords.empty())
            return false;
        switch (pk->GetValueType()) {
        case VALUE_UNSIGNED_INT: o.m_eKind = Operand::UINT, o.m_uInteger = kWords[0]; return true;
        case VALUE_FLOAT: o.m_eKind = Operand::SCALAR; break;
        case VALUE_POINT4: case VALUE_COLOR: o.m_eKind = Operand::VECTOR; break;
        case VALUE_MATRIX4: o.m_eKind = Operand::MATRIX; break;
        default: return false;
        }
        const size_t uWords = kWords.size() < 16 ? kWords.size() : 16;
        std::memcpy(o.m_af, kWords.data(), uWords * 4);
        return true;
    };
    Operand a, b;
    if (!operand(uExtra & 0xFFF, a) || !operand((uExtra >> 12) & 0xFFF, b))
        return false;
    const u32 uOperator = uExtra >> 28;
    auto scalarOf = [](const Operand& o) { return o.m_eKind == Operand::UINT ? f32(o.m_uInteger) : o.m_af[0]; };
    const bool bScalarA = a.m_eKind == Operand::UINT || a.m_eKind == Operand::SCALAR;
    const bool bScalarB = b.m_eKind == Operand::UINT || b.m_eKind == Operand::SCALAR;
    Operand r;
    if (uOperator == 1) {
        if (bScalarA && bScalarB) {
            r.m_eKind = Operand::SCALAR, r.m_af[0] = scalarOf(a) * scalarOf(b);
        } else if ((bScalarA && b.m_eKind == Operand::VECTOR) || (a.m_eKind == Operand::VECTOR && bScalarB)) {
            const Operand& v = bScalarA ? b : a;
            const f32 s = bScalarA ? scalarOf(a) : scalarOf(b);
            r.m_eKind = Operand::VECTOR;
            for (u32 i = 0; i < 4; ++i)
                r.m_af[i] = v.m_af[i] * s;
        } else if (a.m_eKind == Operand::VECTOR && b.m_eKind == Operand::VECTOR) {
            r.m_eKind = Operand::VECTOR;
            for (u32 i = 0; i < 4; ++i)
                r.m_af[i] = a.m_af[i] * b.m_af[i];
        } else if ((a.m_eKind == Operand::MATRIX && bScalarB) || (bScalarA && b.m_eKind == Operand::MATRIX)) {
            const Operand& m = bScalarA ? b : a;
            const f32 s = bScalarA ? scalarOf(a) : scalarOf(b);
            r.m_eKind = Operand::MATRIX;
            for (u32 i = 0; i < 16; ++i)
                r.m_af[i] = m.m_af[i] * s;
        } else if ((a.m_eKind == Operand::VECTOR && b.m_eKind == Operand::MATRIX) ||
                   (a.m_eKind == Operand::MATRIX && b.m_eKind == Operand::VECTOR)) {
            const Operand& v = a.m_eKind == Operand::VECTOR ? a : b;
            const Operand& m = a.m_eKind == Operand::MATRIX ? a : b;
            D3DXVECTOR4 kIn{v.m_af[0], v.m_af[1], v.m_af[2], v.m_af[3]}, kResult;
            Matrix kM;
            std::memcpy(&kM._11, m.m_af, 64);
            D3DXVec4Transform(&kResult, &kIn, &kM);
            r.m_eKind = Operand::VECTOR;
            r.m_af[0] = kResult.x, r.m_af[1] = kResult.y, r.m_af[2] = kResult.z, r.m_af[3] = kResult.w;
        } else if (a.m_eKind == Operand::MATRIX && b.m_eKind == Operand::MATRIX) {
            Matrix kA, kB;
            std::memcpy(&kA._11, a.m_af, 64);
            std::memcpy(&kB._11, b.m_af, 64);
            const Matrix m = Multiply(kA, kB);
            r.m_eKind = Operand::MATRIX;
            std::memcpy(r.m_af, &m._11, 64);
        }
    } else if (uOperator == 2) {
        if (bScalarB && (a.m_eKind == Operand::VECTOR || a.m_eKind == Operand::MATRIX || bScalarA)) {
            const f32 fInverse = 1.0f / scalarOf(b);
            r.m_eKind = bScalarA ? Operand::SCALAR : a.m_eKind;
            const u32 uCount = a.m_eKind == Operand::MATRIX ? 16 : a.m_eKind == Operand::VECTOR ? 4 : 1;
            for (u32 i = 0; i < uCount; ++i)
                r.m_af[i] = (bScalarA ? scalarOf(a) : a.m_af[i]) * fInverse;
        } else if (a.m_eKind == Operand::VECTOR && b.m_eKind == Operand::VECTOR) {
            r.m_eKind = Operand::VECTOR;
            for (u32 i = 0; i < 4; ++i)
                r.m_af[i] = a.m_af[i] / b.m_af[i];
        }
    } else if (uOperator == 3 || uOperator == 4) {
        const f32 fSign = uOperator == 3 ? 1.0f : -1.0f;
        if (a.m_eKind == Operand::UINT && b.m_eKind == Operand::UINT) {
            r.m_eKind = Operand::UINT;
            r.m_uInteger = uOperator == 3 ? a.m_uInteger + b.m_uInteger : a.m_uInteger - b.m_uInteger;
        } else if (bScalarA && bScalarB) {
            r.m_eKind = Operand::SCALAR, r.m_af[0] = scalarOf(a) + fSign * scalarOf(b);
        } else if (bScalarA && b.m_eKind == Operand::VECTOR) {
            r.m_eKind = Operand::VECTOR;
            for (u32 i = 0; i < 4; ++i)
                r.m_af[i] = scalarOf(a) + fSign * b.m_af[i];
        } else if (a.m_eKind == Operand::VECTOR && bScalarB) {
            r.m_eKind = Operand::VECTOR;
            for (u32 i = 0; i < 4; ++i)
                r.m_af[i] = a.m_af[i] + fSign * scalarOf(b);
        } else if (a.m_eKind == Operand::VECTOR && b.m_eKind == Operand::VECTOR) {
            r.m_eKind = Operand::VECTOR;
            for (u32 i = 0; i < 4; ++i)
                r.m_af[i] = a.m_af[i] + fSign * b.m_af[i];
        }
    }
    switch (r.m_eKind) {
    case Operand::NONE: return false;
    case Operand::UINT: kOut.push_back(r.m_uInteger); return true;
    case Operand::SCALAR: PutFloats(kOut, r.m_af, 1); return true;
    case Operand::VECTOR: PutFloats(kOut, r.m_af, 4); return true;
    case Operand::MATRIX: {
        Matrix m;
        std::memcpy(&m._11, r.m_af, 64);
        if (uExtra & (1u << 24))
            m = Inverse(m);
        if (((uExtra & (1u << 25)) != 0) != kEntry.GetTranspose())
            m = Transpose(m);
        PutMatrix(kOut, m);
        return true;
    }
    }
    return false;
}

//-----------------------------------------------------------------------------
// The dispatch
//-----------------------------------------------------------------------------

bool EnD3D10ShaderConstantMap::EvaluateEntry(const EnShaderConstantMapEntry& kEntry,
                                             const EnD3D10GeometryContext& kContext, std::vector<u32>& kOut) const
{
    switch (kEntry.GetMappingKind()) {
    case CATEGORY_CONSTANT:
        return WordsOfData(kEntry.GetValueType(), kEntry.GetData(), kEntry.GetDataSize(), kOut);
    case CATEGORY_PREDEFINED: return EvaluatePredefined(kEntry, kContext, kOut);
    case CATEGORY_ATTRIBUTE: return EvaluateAttribute(kEntry, kContext, kOut);
    case CATEGORY_GLOBAL: {
        const EnGlobalConstantEntry* pkGlobal = EnShaderFactory::GetGlobalConstantEntry(kEntry.GetKey());
        if (pkGlobal && pkGlobal->GetData())
            return WordsOfData(kEntry.GetValueType(), pkGlobal->GetData(), pkGlobal->GetDataSize(), kOut);
        return WordsOfData(kEntry.GetValueType(), kEntry.GetData(), kEntry.GetDataSize(), kOut);
    }
    case CATEGORY_OPERATOR: return EvaluateOperator(kEntry, kContext, kOut);
    case CATEGORY_OBJECT: return EvaluateObject(kEntry, kContext, kOut);
    default: return false;
    }
}

void EnD3D10GeometryContext::TakeCamera(const EnD3D10Renderer& kRenderer)
{
    std::memcpy(m_aafView, kRenderer.GetViewMatrix(), 64);
    std::memcpy(m_aafProjection, kRenderer.GetProjectionMatrix(), 64);
    // The camera's world matrix is the view's inverse.
    const Matrix kCamera = Inverse(FromRows(m_aafView));
    std::memcpy(m_aafCameraToWorld, &kCamera._11, 64);
    m_fNear = kRenderer.GetFrustum().m_fNear;
    m_fFar = kRenderer.GetFrustum().m_fFar;
    m_fMaxFog = kRenderer.GetMaxFogValue();
}
