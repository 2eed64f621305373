// EnD3DXEffectParameter: initialisation (attributes and globals), the per-draw value sources, the attribute table
// and the engine-value reader over the Direct3D 9 constant maps.
//
// Sections: helpers; attribute table; engine values; initialisation; per-draw values.
#include "engine/dx9/EnD3DXEffectParameter.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DShaderConstantMap.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9TextureDataManager.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnShaderAttributeDesc.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "platform/d3d9/ZrD3DX.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

// Named, not anonymous: a unity build puts this file beside others with helpers of the same names.
namespace EnD3DXEffectParameterDetail
{
//-----------------------------------------------------------------------------
// helpers
//-----------------------------------------------------------------------------

using Parser = EnD3DXEffectParser;

// The bone palette's scratch: grown to the largest palette seen.
std::vector<D3DXMATRIX> g_kBoneMatrices;
// Expanded arrays: one register per element.
f32 g_afVectorScratch[Parser::ARRAY_FLOATS];

constexpr u32 ID_BONE_PALETTE = 35;
constexpr u32 SEMANTIC_BONE_PALETTE = 18;

// A range is passed only when no component's minimum is above its maximum and one is below.
bool ValidRange(const f32* pfMin, const f32* pfMax, u32 uCount)
{
    bool bBelow = false;
    for (u32 i = 0; i < uCount; ++i) {
        if (pfMin[i] > pfMax[i])
            return false;
        bBelow = bBelow || pfMin[i] < pfMax[i];
    }
    return bBelow;
}

D3DXMATRIX EffectIdentity()
{
    D3DXMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DXMATRIX EffectMultiply(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

// A 4x4 from fewer than 16 values of a C x R matrix parameter.
D3DXMATRIX BuildMatrix(const f32* pf, u32 uCount, u32 uColumns, u32 uRows)
{
    f32 e[12] = {};
    for (u32 i = 0; i < 12 && i < uCount; ++i)
        e[i] = pf[i];
    D3DXMATRIX m{};
    f32* o = &m._11;
    if (uColumns == 3) {
        for (u32 r = 0; r < 3; ++r)
            o[r * 4 + 0] = e[r * 3], o[r * 4 + 1] = e[r * 3 + 1], o[r * 4 + 2] = e[r * 3 + 2];
        if (uRows != 3)
            o[12] = e[9], o[13] = e[10], o[14] = e[11];
    } else {
        for (u32 i = 0; i < 12; ++i)
            o[i] = e[i];
    }
    o[15] = 1.0f;
    return m;
}

u32 MapCodeOf(const std::string& kMap, i32 iIndex)
{
    static const struct
    {
        const char* m_pcName;
        u32 m_uCode;
    } MAPS[] = {{"base", EnD3DXEffectParameter::MAP_BASE},     {"dark", EnD3DXEffectParameter::MAP_DARK},
                {"detail", EnD3DXEffectParameter::MAP_DETAIL}, {"gloss", EnD3DXEffectParameter::MAP_GLOSS},
                {"glow", EnD3DXEffectParameter::MAP_GLOW},     {"bump", EnD3DXEffectParameter::MAP_BUMP},
                {"normal", EnD3DXEffectParameter::MAP_NORMAL}, {"parallax", EnD3DXEffectParameter::MAP_PARALLAX}};
    for (const auto& m : MAPS)
        if (strcasecmp(kMap.c_str(), m.m_pcName) == 0)
            return m.m_uCode;
    const u32 uIndex = iIndex > 0 ? u32(iIndex) & 0xFFFF : 0;
    if (strcasecmp(kMap.c_str(), "decal") == 0)
        return EnD3DXEffectParameter::MAP_DECAL | uIndex;
    return EnD3DXEffectParameter::MAP_SHADER | uIndex;
}

const f32* RangeOr(bool bValid, const f32* pf)
{
    return bValid ? pf : nullptr;
}

// Process-wide drawing objects: the current Direct3D 9 renderer.
EnDX9Renderer* RendererOf(EnD3DXEffectValues* pkValues)
{
    return pkValues ? pkValues->GetRenderer() : EnDX9Renderer::GetDX9Renderer();
}

// Keeps the registers the constant map writes, so values are read back rather than recomputed.
class CaptureProgram final : public EnD3DShaderProgram
{
public:
    explicit CaptureProgram(EnDX9Renderer* pkRenderer) : EnD3DShaderProgram(EnGPUProgram::PROGRAM_PIXEL, pkRenderer) {}
    bool SetShaderConstant(EnShaderConstantMapEntry*, const void* pvData, u32 uCount) override
    {
        if (!pvData)
            return false;
        const u32 uFloats = std::min<u32>(uCount ? uCount * 4 : 4, 16);
        std::memcpy(m_afData, pvData, uFloats * 4);
        m_bWritten = true;
        return true;
    }
    void Begin()
    {
        std::memset(m_afData, 0, sizeof(m_afData));
        m_bWritten = false;
    }
    f32 m_afData[16] = {};
    bool m_bWritten = false;
};
} // namespace EnD3DXEffectParameterDetail

using namespace EnD3DXEffectParameterDetail;

//-----------------------------------------------------------------------------
// attribute table
//-----------------------------------------------------------------------------

EnD3DXEffectAttributeTable::~EnD3DXEffectAttributeTable()
{
    for (EnShaderAttributeDesc* pk : m_kAttributes)
        pk->DecRefCount();
}

EnShaderAttributeDesc* EnD3DXEffectAttributeTable::FindAttribute(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (EnShaderAttributeDesc* pk : m_kAttributes)
        if (pk->GetName() && strcasecmp(pk->GetName(), pcName) == 0)
            return pk;
    return nullptr;
}

EnShaderAttributeDesc* EnD3DXEffectAttributeTable::CreateAttribute(const char* pcName, u32 uType, bool bHidden) const
{
    auto* pk = new EnShaderAttributeDesc;
    pk->SetName(pcName);
    pk->SetType(uType);
    pk->SetSecondaryFlag(bHidden);
    return pk;
}

bool EnD3DXEffectAttributeTable::AddAttribute(EnShaderAttributeDesc* pkAttribute)
{
    if (!pkAttribute)
        return false;
    pkAttribute->IncRefCount();
    m_kAttributes.push_back(pkAttribute);
    return true;
}

EnShaderAttributeDesc* EnD3DXEffectAttributeTable::GetFirstAttribute()
{
    m_uCursor = 0;
    return GetNextAttribute();
}

EnShaderAttributeDesc* EnD3DXEffectAttributeTable::GetNextAttribute()
{
    return m_uCursor < m_kAttributes.size() ? m_kAttributes[m_uCursor++] : nullptr;
}

bool EnD3DXEffectAttributeTable::AddBool(const char* pcName, bool bHidden, bool bValue)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_BOOL, bHidden);
    pk->SetValue_Bool(bValue);
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddUnsigned(const char* pcName, bool bHidden, u32 uValue, u32 uMin, u32 uMax)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_UNSIGNED_INT, bHidden);
    pk->SetValue_UnsignedInt(uValue);
    if (uMax != 0)
        pk->SetRanged(pk->SetRange_UnsignedInt(uMin, uMax));
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddFloat(const char* pcName, bool bHidden, f32 fValue, f32 fMin, f32 fMax)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_FLOAT, bHidden);
    pk->SetValue_Float(fValue);
    if (fMax != 0.0f)
        pk->SetRanged(pk->SetRange_Float(fMin, fMax));
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddPoint(const char* pcName, u32 uComponents, bool bHidden, const f32* pfValue,
                                          const f32* pfMin, const f32* pfMax)
{
    if (FindAttribute(pcName) || uComponents < 2 || uComponents > 4)
        return false;
    const u32 uType = EnShaderAttributeDesc::TYPE_POINT2 + (uComponents - 2);
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, uType, bHidden);
    if (uComponents == 2)
        pk->SetValue_Point2(pfValue);
    else if (uComponents == 3)
        pk->SetValue_Point3(pfValue);
    else
        pk->SetValue_Point4(pfValue);
    if (pfMin && pfMax) {
        const bool bRanged = uComponents == 2   ? pk->SetRange_Point2(pfMin, pfMax)
                             : uComponents == 3 ? pk->SetRange_Point3(pfMin, pfMax)
                                                : pk->SetRange_Point4(pfMin, pfMax);
        pk->SetRanged(bRanged);
    }
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddMatrix3(const char* pcName, bool bHidden, const f32* pfValue16)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_MATRIX3, bHidden);
    f32 af[9];
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            af[r * 3 + c] = pfValue16[r * 4 + c];
    pk->SetValue_Matrix3(af);
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddMatrix4(const char* pcName, bool bHidden, const f32* pfValue16)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_MATRIX4, bHidden);
    pk->SetValue_Matrix4(pfValue16);
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddColor(const char* pcName, bool bHidden, const f32* pfRgb, const f32* pfMin,
                                          const f32* pfMax)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_COLOR, bHidden);
    pk->SetValue_Color(pfRgb[0], pfRgb[1], pfRgb[2]);
    if (pfMin && pfMax)
        pk->SetRanged(pk->SetRange_Color(pfMin, pfMax));
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddColorA(const char* pcName, bool bHidden, const f32* pfRgba, const f32* pfMin,
                                           const f32* pfMax)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_COLOR, bHidden);
    pk->SetValue_ColorA(pfRgba[0], pfRgba[1], pfRgba[2], pfRgba[3]);
    if (pfMin && pfMax)
        pk->SetRanged(pk->SetRange_ColorA(pfMin, pfMax));
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddTexture(const char* pcName, bool bHidden, u32 uMapIndex, const char* pcFileName,
                                            const char* pcMapName)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_TEXTURE, bHidden);
    pk->SetValue_Texture(uMapIndex, pcFileName);
    if (pcMapName && *pcMapName)
        pk->SetDescription(pcMapName);
    return AddAttribute(pk);
}

bool EnD3DXEffectAttributeTable::AddArray(const char* pcName, bool bHidden, const f32* pfValues, u32 uCount,
                                          u32 uStride, u32 uElementType, const f32* pfMin, const f32* pfMax)
{
    if (FindAttribute(pcName))
        return false;
    EnShaderAttributeDesc* pk = CreateAttribute(pcName, EnShaderAttributeDesc::TYPE_ARRAY, bHidden);
    pk->SetValue_Array(pfValues, uElementType, uStride, uCount);
    if (pfMin && pfMax)
        pk->SetRanged(pk->SetRange_Array(uStride, uCount, pfMin, pfMax));
    return AddAttribute(pk);
}

//-----------------------------------------------------------------------------
// engine values
//-----------------------------------------------------------------------------

EnD3DXEffectValues::EnD3DXEffectValues(EnDX9Renderer* pkRenderer)
    : m_pkRenderer(pkRenderer), m_pkMap(new EnD3DShaderConstantMap(EnGPUProgram::PROGRAM_PIXEL)),
      m_pkCapture(new CaptureProgram(pkRenderer))
{
    m_pkMap->IncRefCount();
    m_pkCapture->IncRefCount();
}

EnD3DXEffectValues::~EnD3DXEffectValues()
{
    for (EnShaderConstantMapEntry* pk : m_kPredefined)
        if (pk)
            pk->DecRefCount();
    for (EnShaderConstantMapEntry* pk : m_kObject)
        if (pk)
            pk->DecRefCount();
    m_pkCapture->DecRefCount();
    m_pkMap->DecRefCount();
}

bool EnD3DXEffectValues::Predefined(EnD3DRenderCall* pkCall, u32 uId, u32 uMapIndex, f32* pfOut16)
{
    if (uId == 0 || uId > 200)
        return false;
    if (m_kPredefined.size() <= uId)
        m_kPredefined.resize(uId + 1, nullptr);
    EnShaderConstantMapEntry*& pkEntry = m_kPredefined[uId];
    if (!pkEntry) {
        EnFixedString kName;
        if (!EnShaderConstantMap::LookUpPredefinedMappingName(uId, kName))
            return false;
        pkEntry = new EnShaderConstantMapEntry;
        pkEntry->IncRefCount();
        pkEntry->SetKey(kName);
        if (m_pkMap->SetupPredefinedEntry(pkEntry) != EnD3DShaderConstantMap::RESULT_SUCCESS) {
            pkEntry->DecRefCount();
            pkEntry = nullptr;
            return false;
        }
    }
    pkEntry->SetExtra(uMapIndex & 0xFFFF);
    auto* pkCapture = static_cast<CaptureProgram*>(m_pkCapture);
    pkCapture->Begin();
    m_pkMap->SetPredefinedConstant(pkCall, pkCapture, pkEntry);
    std::memcpy(pfOut16, pkCapture->m_afData, 64);
    return pkCapture->m_bWritten;
}

u32 EnD3DXEffectValues::Object(EnD3DRenderCall* pkCall, u32 uId, EnDynamicEffect* pkEffect, f32* pfOut16)
{
    if (uId == 0 || uId >= EnShaderConstantMap::OBJECT_MAPPING_ID_COUNT)
        return EnD3DShaderConstantMap::RESULT_NOT_FOUND;
    if (m_kObject.size() <= uId)
        m_kObject.resize(uId + 1, nullptr);
    EnShaderConstantMapEntry*& pkEntry = m_kObject[uId];
    if (!pkEntry) {
        EnFixedString kName;
        if (!EnShaderConstantMap::LookUpObjectMappingName(uId, kName))
            return EnD3DShaderConstantMap::RESULT_NOT_FOUND;
        pkEntry = new EnShaderConstantMapEntry;
        pkEntry->IncRefCount();
        pkEntry->SetKey(kName);
        if (m_pkMap->SetupObjectEntry(pkEntry) != EnD3DShaderConstantMap::RESULT_SUCCESS) {
            pkEntry->DecRefCount();
            pkEntry = nullptr;
            return EnD3DShaderConstantMap::RESULT_NOT_FOUND;
        }
    }
    auto* pkCapture = static_cast<CaptureProgram*>(m_pkCapture);
    pkCapture->Begin();
    const u32 uResult = m_pkMap->SetObjectConstant(pkCall, pkCapture, pkEntry, pkEffect);
    std::memcpy(pfOut16, pkCapture->m_afData, 64);
    return uResult;
}

//-----------------------------------------------------------------------------
// initialisation
//-----------------------------------------------------------------------------

EnD3DXEffectParameter::~EnD3DXEffectParameter()
{
    Release();
}

bool EnD3DXEffectParameter::Initialize(const Parser::ParameterDesc& kDesc, EnD3DXEffectAttributeTable& kTable)
{
    m_uKind = kDesc.m_uKind;
    m_bGlobal = kDesc.m_bGlobal;
    m_kName = EnFixedString(kDesc.m_kName.c_str());
    const char* pcName = kDesc.m_kName.c_str();
    auto Register = [&](u32 uType, u32 uBytes, const void* pvDefault) {
        return EnShaderFactory::RegisterGlobalConstant(m_kName, uType, uBytes, pvDefault);
    };
    switch (m_uKind) {
    case Parser::KIND_MATRIX: {
        const auto& d = static_cast<const Parser::MatrixDesc&>(kDesc);
        m_uColumns = d.m_uColumns, m_uRows = d.m_uRows;
        m_uElements = d.m_uRows * d.m_uColumns;
        const bool b3x3 = d.m_uRows == 3 && d.m_uColumns == 3;
        if (m_bGlobal)
            return b3x3 ? Register(EnShaderAttributeDesc::TYPE_MATRIX3, 48, d.m_afValue)
                        : Register(EnShaderAttributeDesc::TYPE_MATRIX4, 64, d.m_afValue);
        b3x3 ? kTable.AddMatrix3(pcName, d.m_bHidden, d.m_afValue) : kTable.AddMatrix4(pcName, d.m_bHidden, d.m_afValue);
        return true;
    }
    case Parser::KIND_VECTOR: {
        const auto& d = static_cast<const Parser::VectorDesc&>(kDesc);
        m_uColumns = d.m_uColumns, m_uRows = d.m_uRows;
        m_uElements = d.m_uColumns;
        m_bColor = d.m_bColor;
        const bool bRange = ValidRange(d.m_afMinimum, d.m_afMaximum, std::min(4u, d.m_uColumns));
        const f32* pfMin = RangeOr(bRange, d.m_afMinimum);
        const f32* pfMax = RangeOr(bRange, d.m_afMaximum);
        if (d.m_bColor) {
            if (m_bGlobal)
                return Register(EnShaderAttributeDesc::TYPE_COLOR, 4 * d.m_uColumns, d.m_afValue);
            if (d.m_uColumns == 3)
                kTable.AddColor(pcName, d.m_bHidden, d.m_afValue, pfMin, pfMax);
            else if (d.m_uColumns == 4)
                kTable.AddColorA(pcName, d.m_bHidden, d.m_afValue, pfMin, pfMax);
            return true;
        }
        const u32 uComponents = d.m_uRows == 1 && (d.m_uColumns == 2 || d.m_uColumns == 3) ? d.m_uColumns : 4;
        if (m_bGlobal)
            return Register(EnShaderAttributeDesc::TYPE_POINT2 + (uComponents - 2), 4 * uComponents, d.m_afValue);
        kTable.AddPoint(pcName, uComponents, d.m_bHidden, d.m_afValue, pfMin, pfMax);
        return true;
    }
    case Parser::KIND_FLOAT: {
        const auto& d = static_cast<const Parser::FloatDesc&>(kDesc);
        if (m_bGlobal)
            return Register(EnShaderAttributeDesc::TYPE_FLOAT, 4, &d.m_fValue);
        const bool bRange = d.m_fMinimum < d.m_fMaximum;
        kTable.AddFloat(pcName, d.m_bHidden, d.m_fValue, bRange ? d.m_fMinimum : 0.0f, bRange ? d.m_fMaximum : 0.0f);
        return true;
    }
    case Parser::KIND_BOOL: {
        const auto& d = static_cast<const Parser::BoolDesc&>(kDesc);
        const u8 uValue = d.m_bValue ? 1 : 0;
        if (m_bGlobal)
            return Register(EnShaderAttributeDesc::TYPE_BOOL, 1, &uValue);
        kTable.AddBool(pcName, d.m_bHidden, d.m_bValue);
        return true;
    }
    case Parser::KIND_UNSIGNED: {
        const auto& d = static_cast<const Parser::UnsignedDesc&>(kDesc);
        if (m_bGlobal)
            return Register(EnShaderAttributeDesc::TYPE_UNSIGNED_INT, 4, &d.m_uValue);
        const bool bRange = d.m_uMinimum < d.m_uMaximum;
        kTable.AddUnsigned(pcName, d.m_bHidden, d.m_uValue, bRange ? d.m_uMinimum : 0, bRange ? d.m_uMaximum : 0);
        return true;
    }
    case Parser::KIND_ARRAY: {
        const auto& d = static_cast<const Parser::ArrayDesc&>(kDesc);
        m_uColumns = d.m_uColumns, m_uRows = d.m_uRows;
        m_uElements = d.m_uElements;
        m_bColor = d.m_bColor;
        u32 uType = 7, uStride = 16;
        if (d.m_uRows == 1 && d.m_uColumns == 1)
            uType = 4, uStride = 4;
        else if (d.m_uRows == 1 && d.m_uColumns == 2)
            uType = 5, uStride = 8;
        else if (d.m_uRows == 1 && d.m_uColumns == 3)
            uType = 6, uStride = 12;
        else if (d.m_uRows == 1 && d.m_uColumns == 4 && d.m_bColor)
            uType = 10;
        if (m_bGlobal)
            return Register(EnShaderAttributeDesc::TYPE_ARRAY, uStride * d.m_uElements, d.m_afValues);
        const u32 uFloats = std::min(Parser::ARRAY_FLOATS, uStride / 4 * d.m_uElements);
        const bool bRange = ValidRange(d.m_afMinimum, d.m_afMaximum, uFloats);
        kTable.AddArray(pcName, d.m_bHidden, d.m_afValues, d.m_uElements, uStride, uType,
                        RangeOr(bRange, d.m_afMinimum), RangeOr(bRange, d.m_afMaximum));
        return true;
    }
    case Parser::KIND_TEXTURE: {
        const auto& d = static_cast<const Parser::TextureDesc&>(kDesc);
        m_uElements = 1;
        if (m_bGlobal && !EnShaderFactory::RegisterGlobalConstant(m_kName, EnShaderAttributeDesc::TYPE_TEXTURE, 4,
                                                                  nullptr))
            return false;
        m_uObjectType = d.m_uObjectType;
        m_uIndex = d.m_uObjectIndex;
        m_uTextureType = d.m_uTextureType;
        if (m_uObjectType)
            return true;
        if (!d.m_kMapName.empty()) {
            m_uMapCode = MapCodeOf(d.m_kMapName, d.m_iMapIndex);
            const bool bNamed = (m_uMapCode & (MAP_DECAL | MAP_SHADER)) == 0;
            m_uIndex = d.m_iMapIndex > 0 ? u32(d.m_iMapIndex) : 0;
            kTable.AddTexture(pcName, bNamed ? true : d.m_bHidden, m_uIndex,
                              d.m_kFileName.empty() ? nullptr : d.m_kFileName.c_str(), d.m_kMapName.c_str());
            return true;
        }
        if (!d.m_kFileName.empty()) {
            m_kTextureName = d.m_kFileName;
            return true;
        }
        if (!d.m_kFunctionName.empty()) {
            m_kTextureName = d.m_kFunctionName;
            m_kTarget = d.m_kTarget.empty() ? "tx_1_0" : d.m_kTarget;
            return true;
        }
        return false;
    }
    case Parser::KIND_PREDEFINED: {
        const auto& d = static_cast<const Parser::PredefinedDesc&>(kDesc);
        m_uElements = d.m_uElementCount;
        m_uPredefined = d.m_uMapping;
        m_uIndex = d.m_uNTMIndex;
        return true;
    }
    case Parser::KIND_OBJECT: {
        const auto& d = static_cast<const Parser::ObjectDesc&>(kDesc);
        m_uElements = 1;
        m_uObjectMapping = d.m_uMapping;
        m_uObjectType = d.m_uObjectType;
        m_uIndex = d.m_uObjectIndex;
        return true;
    }
    default:
        return false;
    }
}

void EnD3DXEffectParameter::SetHandle(ID3DXBaseEffect* pkEffect)
{
    m_hHandle = pkEffect ? pkEffect->GetParameterByName(nullptr, m_kName.GetString()) : nullptr;
}

void EnD3DXEffectParameter::ReleaseTexture()
{
    if (m_pkTexture)
        m_pkTexture->Release();
    m_pkTexture = nullptr;
}

void EnD3DXEffectParameter::Release()
{
    ReleaseTexture();
    if (m_bGlobal && !m_kName.IsNull())
        EnShaderFactory::ReleaseGlobalConstant(m_kName);
    m_bGlobal = false;
    m_kTextureName.clear();
    m_kTarget.clear();
    m_kName = EnFixedString();
}

void EnD3DXEffectParameter::FreeScratch()
{
    std::vector<D3DXMATRIX>().swap(g_kBoneMatrices);
}

//-----------------------------------------------------------------------------
// per-draw values
//-----------------------------------------------------------------------------

u32 EnD3DXEffectParameter::SetValue(EnD3DRenderCall* pkCall, ID3DXEffect* pkEffect, bool bPassHasVertexShader,
                                    EnD3DXEffectValues* pkValues)
{
    if (!pkEffect)
        return RESULT_NOTHING;
    if (m_uPredefined)
        return SetPredefined(pkCall, pkEffect, bPassHasVertexShader, pkValues);
    if (m_uObjectMapping)
        return SetObjectValue(pkCall, pkEffect, pkValues);
    if (m_uObjectType || m_uMapCode) {
        EnTexture* pkTexture = FindTexture(pkCall);
        EnDX9Renderer* pkRenderer = RendererOf(pkValues);
        EnDX9TextureDataManager* pkManager = pkRenderer ? pkRenderer->GetTextureDataManager() : nullptr;
        bool bChanged = false, bMipmapped = true, bNotPowerOfTwo = false;
        IDirect3DBaseTexture9* pkD3D =
            pkTexture && pkManager ? pkManager->PrepareTexture(pkTexture, bChanged, bMipmapped, bNotPowerOfTwo)
                                   : nullptr;
        if (!pkD3D)
            return RESULT_NOTHING;
        pkEffect->SetTexture(m_hHandle, pkD3D);
        return RESULT_SET;
    }
    if (m_uKind == 0)
        return RESULT_NOTHING;
    if (m_uKind == Parser::KIND_TEXTURE) {
        if (!m_pkTexture)
            CreateFileTexture();
        if (!m_pkTexture)
            return RESULT_NOTHING;
        pkEffect->SetTexture(m_hHandle, m_pkTexture);
        return RESULT_SET;
    }
    EnMesh* pkMesh = pkCall ? pkCall->m_pkMesh : nullptr;
    if (!pkMesh)
        return RESULT_NOTHING;
    if (m_bGlobal) {
        u32 uBytes = 0;
        u8* pkData = nullptr;
        if (!EnShaderFactory::RetrieveGlobalConstant(m_kName, uBytes, pkData) || !pkData)
            return RESULT_NOTHING;
        switch (m_uKind) {
        case Parser::KIND_FLOAT:
            if (uBytes != 4)
                return RESULT_NOTHING;
            pkEffect->SetFloat(m_hHandle, *reinterpret_cast<const f32*>(pkData));
            return RESULT_SET;
        case Parser::KIND_BOOL:
            if (uBytes != 1)
                return RESULT_NOTHING;
            pkEffect->SetBool(m_hHandle, pkData[0] != 0);
            return RESULT_SET;
        case Parser::KIND_UNSIGNED:
            if (uBytes != 4)
                return RESULT_NOTHING;
            pkEffect->SetInt(m_hHandle, *reinterpret_cast<const i32*>(pkData));
            return RESULT_SET;
        default:
            return SetFromData(pkEffect, reinterpret_cast<const f32*>(pkData), uBytes / 4, false);
        }
    }
    EnExtraData* pkExtra = pkMesh->GetExtraData(m_kName);
    if (!pkExtra)
        return RESULT_NOTHING;
    switch (m_uKind) {
    case Parser::KIND_FLOAT:
        if (auto* pk = EnDynamicCast<EnFloatExtraData>(pkExtra)) {
            pkEffect->SetFloat(m_hHandle, pk->GetValue());
            return RESULT_SET;
        }
        return RESULT_NOTHING;
    case Parser::KIND_BOOL:
        if (auto* pk = EnDynamicCast<EnBooleanExtraData>(pkExtra)) {
            pkEffect->SetBool(m_hHandle, pk->GetValue());
            return RESULT_SET;
        }
        return RESULT_NOTHING;
    case Parser::KIND_UNSIGNED:
        if (auto* pk = EnDynamicCast<EnIntegerExtraData>(pkExtra)) {
            pkEffect->SetInt(m_hHandle, pk->GetValue());
            return RESULT_SET;
        }
        return RESULT_NOTHING;
    case Parser::KIND_VECTOR: {
        if (auto* pk = EnDynamicCast<EnColorExtraData>(pkExtra)) {
            const EnColorA& c = pk->GetValue();
            const D3DXVECTOR4 v{c.m_fR, c.m_fG, c.m_fB, m_uColumns == 3 ? 1.0f : c.m_fA};
            pkEffect->SetVector(m_hHandle, &v);
            return RESULT_SET;
        }
        if (auto* pk = EnDynamicCast<EnFloatsExtraData>(pkExtra))
            return SetFromData(pkEffect, pk->GetArray(), pk->GetSize(), false);
        const D3DXVECTOR4 v{0.0f, 0.0f, 0.0f, 0.0f};
        pkEffect->SetVector(m_hHandle, &v);
        return RESULT_SET;
    }
    case Parser::KIND_MATRIX:
    case Parser::KIND_ARRAY:
        if (auto* pk = EnDynamicCast<EnFloatsExtraData>(pkExtra))
            return SetFromData(pkEffect, pk->GetArray(), pk->GetSize(), false);
        return RESULT_NOTHING;
    default:
        return RESULT_NOTHING;
    }
}

// Matrices, vectors and arrays from a float buffer (a global's data or a floats extra data).
u32 EnD3DXEffectParameter::SetFromData(ID3DXEffect* pkEffect, const f32* pfData, u32 uFloats, bool)
{
    if (!pfData)
        return RESULT_NOTHING;
    switch (m_uKind) {
    case Parser::KIND_MATRIX: {
        D3DXMATRIX m;
        if (uFloats >= 16)
            std::memcpy(&m._11, pfData, 64);
        else
            m = BuildMatrix(pfData, uFloats, m_uColumns, m_uRows);
        pkEffect->SetMatrix(m_hHandle, &m);
        return RESULT_SET;
    }
    case Parser::KIND_VECTOR: {
        D3DXVECTOR4 v{0.0f, 0.0f, 0.0f, 1.0f};
        if (uFloats == 2)
            v = {pfData[0], pfData[1], 0.0f, 1.0f};
        else if (uFloats == 3)
            v = {pfData[0], pfData[1], pfData[2], 1.0f};
        else
            v = {uFloats > 0 ? pfData[0] : 0.0f, uFloats > 1 ? pfData[1] : 0.0f, uFloats > 2 ? pfData[2] : 0.0f,
                 uFloats > 3 ? pfData[3] : 0.0f};
        pkEffect->SetVector(m_hHandle, &v);
        return RESULT_SET;
    }
    case Parser::KIND_ARRAY: {
        D3DXPARAMETER_DESC kDesc{};
        if (FAILED(pkEffect->GetParameterDesc(m_hHandle, &kDesc)) || kDesc.Type != D3DXPT_FLOAT)
            return RESULT_NOTHING;
        if (kDesc.Class == D3DXPC_SCALAR) {
            pkEffect->SetFloatArray(m_hHandle, pfData, uFloats);
            return RESULT_SET;
        }
        if (kDesc.Class != D3DXPC_VECTOR)
            return RESULT_NOTHING;
        if (kDesc.Rows == 1 && kDesc.Columns == 4) {
            pkEffect->SetVectorArray(m_hHandle, reinterpret_cast<const D3DXVECTOR4*>(pfData), uFloats / 4);
            return RESULT_SET;
        }
        if (kDesc.Rows != 1 || (kDesc.Columns != 2 && kDesc.Columns != 3))
            return RESULT_NOTHING;
        const u32 uElements = std::min({std::max(1u, kDesc.Elements), uFloats / kDesc.Columns, Parser::ARRAY_FLOATS / 4});
        for (u32 e = 0; e < uElements; ++e)
            for (u32 c = 0; c < 4; ++c)
                g_afVectorScratch[e * 4 + c] = c < kDesc.Columns ? pfData[e * kDesc.Columns + c] : 0.0f;
        pkEffect->SetVectorArray(m_hHandle, reinterpret_cast<const D3DXVECTOR4*>(g_afVectorScratch),
                                 uElements * kDesc.Rows);
        return RESULT_SET;
    }
    default:
        return RESULT_NOTHING;
    }
}

u32 EnD3DXEffectParameter::SetPredefined(EnD3DRenderCall* pkCall, ID3DXEffect* pkEffect, bool bPassHasVertexShader,
                                         EnD3DXEffectValues* pkValues)
{
    const u32 uId = m_uPredefined;
    EnDX9Renderer* pkRenderer = RendererOf(pkValues);
    if (uId >= 1 && uId <= 24) {
        if (!pkRenderer)
            return RESULT_UNSUPPORTED;
        D3DXMATRIX W, V, P;
        std::memcpy(&W._11, &pkRenderer->GetWorldMatrix()._11, 64);
        std::memcpy(&V._11, &pkRenderer->GetViewMatrix()._11, 64);
        std::memcpy(&P._11, &pkRenderer->GetProjectionMatrix()._11, 64);
        const u32 uBase = (uId - 1) % 12;
        D3DXMATRIX m;
        switch (uBase / 2) {
        case 0: m = P; break;
        case 1: m = V; break;
        case 2: m = W; break;
        case 3: m = EffectMultiply(W, V); break;
        case 4: m = EffectMultiply(V, P); break;
        default: m = EffectMultiply(EffectMultiply(W, V), P); break;
        }
        if (uBase % 2) {
            D3DXMATRIX inverse;
            m = D3DXMatrixInverse(&inverse, nullptr, &m) ? inverse : EffectIdentity();
        }
        uId > 12 ? pkEffect->SetMatrixTranspose(m_hHandle, &m) : pkEffect->SetMatrix(m_hHandle, &m);
        return RESULT_SET;
    }
    if (uId == ID_BONE_PALETTE)
        return SetBonePalette(pkCall, pkEffect);
    if ((uId >= 25 && uId <= 36) || (uId >= 96 && uId <= 99))
        return RESULT_UNSUPPORTED;
    if (uId >= 69 && uId <= 72)
        return RESULT_SET;
    if (uId == 118) {
        EnMesh* pkMesh = pkCall ? pkCall->m_pkMesh : nullptr;
        pkEffect->SetFloat(m_hHandle, pkMesh ? f32(pkMesh->ComputePrimitiveCount(pkCall->m_uIndexCount)) : 0.0f);
        return RESULT_SET;
    }
    if (uId == 116) {
        EnProperty* pk = pkCall && pkCall->m_pkProperties ? pkCall->m_pkProperties->GetProperty(EnProperty::ALPHA)
                                                          : nullptr;
        auto* pkAlpha = pk ? EnDynamicCast<EnAlphaProperty>(pk) : nullptr;
        pkEffect->SetInt(m_hHandle, pkAlpha ? i32(pkAlpha->GetTestMode()) : 0);
        return RESULT_SET;
    }
    if (!pkValues)
        return RESULT_UNSUPPORTED;
    f32 af[16];
    const bool bWritten = pkValues->Predefined(pkCall, uId, m_uIndex, af);
    const bool bTextureMatrix = (uId >= 37 && uId <= 68) || (uId >= 88 && uId <= 95);
    if (bTextureMatrix) {
        D3DXMATRIX m = EffectIdentity();
        if (bWritten)
            std::memcpy(&m._11, af, 64);
        if (!bPassHasVertexShader) {
            // Fixed-function coordinates have two components: the translation moves to the third row.
            m._31 = m._41, m._32 = m._42;
            m._41 = m._42 = 0.0f;
        }
        pkEffect->SetMatrix(m_hHandle, &m);
        return RESULT_SET;
    }
    switch (uId) {
    case 73: case 74: case 75: case 76: case 78: case 79: case 80: case 81: case 86: case 87: case 100: case 101:
    case 102: case 103: case 104: {
        if (!bWritten)
            return uId == 86 ? RESULT_UNSUPPORTED : RESULT_SET;
        D3DXVECTOR4 v{af[0], af[1], af[2], af[3]};
        if (uId == 102)
            v.w = 1.0f;
        pkEffect->SetVector(m_hHandle, &v);
        return RESULT_SET;
    }
    case 77: case 82: case 83: case 84: case 85: case 105: case 117:
        if (!bWritten)
            return uId >= 82 && uId <= 85 ? RESULT_UNSUPPORTED : RESULT_SET;
        pkEffect->SetFloat(m_hHandle, af[0]);
        return RESULT_SET;
    case 106: case 107: case 108: case 109: case 110: case 111: case 112: case 113: case 114: case 115: {
        if (!pkCall || !pkCall->m_pkProperties || !pkCall->m_pkProperties->GetProperty(EnProperty::TEXTURING))
            return RESULT_SET;
        const D3DXVECTOR4 v = bWritten ? D3DXVECTOR4{af[0], af[1], 0.0f, 0.0f} : D3DXVECTOR4{0.0f, 0.0f, 0.0f, 0.0f};
        pkEffect->SetVector(m_hHandle, &v);
        return RESULT_SET;
    }
    default:
        return RESULT_UNSUPPORTED;
    }
}

u32 EnD3DXEffectParameter::SetBonePalette(EnD3DRenderCall* pkCall, ID3DXEffect* pkEffect)
{
    EnMesh* pkMesh = pkCall ? pkCall->m_pkMesh : nullptr;
    auto* pkSkin = pkMesh ? static_cast<EnSkinningMeshModifier*>(
                                pkMesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI))
                          : nullptr;
    if (!pkSkin)
        return RESULT_SET;
    EnDataStreamElementLock kPalette(pkMesh, EnRenderObject::GetCommonSemanticName(SEMANTIC_BONE_PALETTE), 0,
                                     EnDataStreamElement::F_UINT16_1, EnDataStream::LOCK_READ);
    if (!kPalette.GetDataStreamRef() || !kPalette.DataIsLocked())
        return RESULT_SET;
    if (g_kBoneMatrices.size() < m_uElements)
        g_kBoneMatrices.resize(m_uElements);
    const u32 uBones = std::min(kPalette.GetCount(pkCall->m_uSubmesh), m_uElements);
    u32 uStride = 0;
    const u8* puIndices = kPalette.ElementAt(pkCall->m_uSubmesh, uStride);
    for (u32 i = 0; i < uBones && puIndices; ++i) {
        const u16 uBone = *reinterpret_cast<const u16*>(puIndices + size_t(i) * uStride);
        // The modifier's matrix of the bone, completed at the mesh's render sync point.
        const EnBoneMatrix kBone = uBone < pkSkin->GetBoneMatrixCount() ? pkSkin->GetBoneMatrices()[uBone]
                                                                          : EnBoneMatrix::Identity();
        // Rows 0-2 the 3x4 bone matrix (column vectors), row 3 (0, 0, 0, 1); uploaded transposed.
        D3DXMATRIX& m = g_kBoneMatrices[i];
        m = D3DXMATRIX{};
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 4; ++c)
                (&m._11)[r * 4 + c] = kBone.m_afRow[r][c];
        m._44 = 1.0f;
    }
    pkEffect->SetMatrixTransposeArray(m_hHandle, g_kBoneMatrices.data(), uBones);
    return RESULT_SET;
}

u32 EnD3DXEffectParameter::SetObjectValue(EnD3DRenderCall* pkCall, ID3DXEffect* pkEffect,
                                          EnD3DXEffectValues* pkValues)
{
    const EnShaderConstantMap::ObjectMappingInfo* pkInfo = EnShaderConstantMap::GetObjectMappingInfo(
        std::min(m_uObjectMapping, EnShaderConstantMap::OBJECT_MAPPING_ID_COUNT - 1));
    if (!pkInfo || pkInfo->m_uAttributeType == 0)
        return RESULT_NOTHING;
    EnDynamicEffect* pkObject = EnShaderConstantMap::GetDynamicEffectForObject(
        pkCall ? pkCall->m_pkEffects : nullptr, m_uObjectType, m_uIndex);
    if (!pkObject)
        return RESULT_NO_OBJECT;
    if (!pkValues)
        return RESULT_UNSUPPORTED;
    f32 af[16];
    if (pkValues->Object(pkCall, m_uObjectMapping, pkObject, af) != EnD3DShaderConstantMap::RESULT_SUCCESS)
        return RESULT_NO_OBJECT;
    switch (pkInfo->m_uAttributeType) {
    case EnShaderAttributeDesc::TYPE_FLOAT:
        pkEffect->SetFloat(m_hHandle, af[0]);
        return RESULT_SET;
    case EnShaderAttributeDesc::TYPE_POINT2:
    case EnShaderAttributeDesc::TYPE_POINT4: {
        const D3DXVECTOR4 v{af[0], af[1], af[2], af[3]};
        pkEffect->SetVector(m_hHandle, &v);
        return RESULT_SET;
    }
    case EnShaderAttributeDesc::TYPE_MATRIX4:
    case EnShaderAttributeDesc::TYPE_PROJECTION: {
        D3DXMATRIX m;
        std::memcpy(&m._11, af, 64);
        pkEffect->SetMatrix(m_hHandle, &m);
        return RESULT_SET;
    }
    default:
        return RESULT_UNSUPPORTED;
    }
}

EnTexture* EnD3DXEffectParameter::FindTexture(EnD3DRenderCall* pkCall) const
{
    const EnDynamicEffectState* pkState = pkCall ? pkCall->m_pkEffects : nullptr;
    if (m_uObjectType && pkState) {
        EnObject* pkTexture = nullptr;
        if (m_uObjectType >= 2 && m_uObjectType <= 7) {
            EnDynamicEffect* pkLight = EnShaderConstantMap::GetDynamicEffectForObject(pkState, m_uObjectType, m_uIndex);
            EnShadowGenerator* pkGenerator = pkLight ? EnShadowGenerator::GetFromEffect(pkLight) : nullptr;
            EnShadowMap* pkMap = pkGenerator ? pkGenerator->GetShadowMap(0) : nullptr;
            pkTexture = pkMap ? pkMap->GetTexture() : nullptr;
        } else if (m_uObjectType >= 8 && m_uObjectType <= 11) {
            EnDynamicEffect* pkEffect = nullptr;
            if (m_uObjectType == 8)
                pkEffect = pkState->GetEnvironmentMap();
            else if (m_uObjectType == 11)
                pkEffect = pkState->GetFogMap();
            else {
                u32 n = m_uIndex;
                for (const EnDynamicEffectState::ListItem* pk = m_uObjectType == 9 ? pkState->GetProjectedShadowList()
                                                                                   : pkState->GetProjectedLightList();
                     pk && !pkEffect; pk = pk->m_pkNext)
                    if (n-- == 0)
                        pkEffect = pk->m_pkEffect;
            }
            auto* pkTextureEffect = pkEffect ? EnDynamicCast<EnTextureEffect>(pkEffect) : nullptr;
            pkTexture = pkTextureEffect ? pkTextureEffect->GetEffectTexture() : nullptr;
        }
        if (auto* pk = pkTexture ? EnDynamicCast<EnTexture>(pkTexture) : nullptr)
            return pk;
    }
    if (!m_uMapCode || !pkCall || !pkCall->m_pkProperties)
        return nullptr;
    EnProperty* pkProperty = pkCall->m_pkProperties->GetProperty(EnProperty::TEXTURING);
    auto* pkTexturing = pkProperty ? EnDynamicCast<EnTexturingProperty>(pkProperty) : nullptr;
    if (!pkTexturing)
        return nullptr;
    const u32 n = m_uMapCode & 0xFFFF;
    EnTexturingProperty::Map* pkMap = nullptr;
    if (m_uMapCode & MAP_DECAL) {
        const u32 uDecals = pkTexturing->GetMapArrayCount() > 8 ? pkTexturing->GetMapArrayCount() - 8 : 0;
        pkMap = n < uDecals ? pkTexturing->GetMap(EnTexturingProperty::DECAL_BASE + n) : nullptr;
    } else if (m_uMapCode & MAP_SHADER) {
        pkMap = n < pkTexturing->GetShaderMapCount() ? pkTexturing->GetShaderMap(n) : nullptr;
    } else {
        const u32 uSlot = ((m_uMapCode >> 20) & 0xF) - 2;
        pkMap = uSlot < 8 ? pkTexturing->GetMap(uSlot) : nullptr;
    }
    EnObject* pkObject = pkMap ? pkMap->GetTexture() : nullptr;
    return pkObject ? EnDynamicCast<EnTexture>(pkObject) : nullptr;
}

bool EnD3DXEffectParameter::CreateFileTexture()
{
    if (m_pkTexture || !m_kTarget.empty() || m_kTextureName.empty())
        return m_pkTexture != nullptr;
    EnDX9Renderer* pkRenderer = EnDX9Renderer::GetDX9Renderer();
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (!pkDevice)
        return false;
    const char* pc = m_kTextureName.c_str();
    HRESULT hr = E_FAIL;
    if (m_uTextureType == Parser::TEXTURE_2D) {
        IDirect3DTexture9* pk = nullptr;
        hr = D3DXCreateTextureFromFileExA(pkDevice, pc, 0, 0, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                          D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pk);
        m_pkTexture = SUCCEEDED(hr) ? pk : nullptr;
    } else if (m_uTextureType == Parser::TEXTURE_VOLUME) {
        IDirect3DVolumeTexture9* pk = nullptr;
        hr = D3DXCreateVolumeTextureFromFileExA(pkDevice, pc, 0, 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pk);
        m_pkTexture = SUCCEEDED(hr) ? pk : nullptr;
    } else if (m_uTextureType == Parser::TEXTURE_CUBE) {
        IDirect3DCubeTexture9* pk = nullptr;
        hr = D3DXCreateCubeTextureFromFileExA(pkDevice, pc, 0, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                              D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pk);
        m_pkTexture = SUCCEEDED(hr) ? pk : nullptr;
    }
    return m_pkTexture != nullptr;
}
