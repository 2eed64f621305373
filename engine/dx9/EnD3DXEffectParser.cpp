// EnD3DXEffectParser: effect parameters and techniques to descriptions, by their annotations and semantics.
#include "engine/dx9/EnD3DXEffectParser.h"

#include "engine/main/EnFile.h"
#include "engine/material/EnSemanticAdapterTableParser.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
bool Same(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

std::string Lower(const char* pc)
{
    std::string k;
    for (; pc && *pc; ++pc)
        k += char(std::tolower(static_cast<unsigned char>(*pc)));
    return k;
}

const char* StringOf(ID3DXBaseEffect* pkEffect, D3DXHANDLE h, const D3DXPARAMETER_DESC& kDesc)
{
    LPCSTR pc = nullptr;
    if (kDesc.Type != D3DXPT_STRING || FAILED(pkEffect->GetString(h, &pc)))
        return nullptr;
    return pc;
}

bool BoolOf(ID3DXBaseEffect* pkEffect, D3DXHANDLE h, bool bDefault)
{
    BOOL b = 0;
    return SUCCEEDED(pkEffect->GetBool(h, &b)) ? b != 0 : bDefault;
}

// Calls f(handle, description) for each readable annotation of the object.
template <class F>
void ForEachAnnotation(ID3DXBaseEffect* pkEffect, D3DXHANDLE hObject, u32 uCount, F f)
{
    for (u32 i = 0; i < uCount; ++i) {
        const D3DXHANDLE h = pkEffect->GetAnnotation(hObject, i);
        D3DXPARAMETER_DESC kDesc{};
        if (h && SUCCEEDED(pkEffect->GetParameterDesc(h, &kDesc)) && kDesc.Name)
            f(h, kDesc);
    }
}

// The rows every reader shares: description texts and "hidden"; true when the annotation was one of them.
template <class Desc>
bool CommonAnnotation(ID3DXBaseEffect* pkEffect, D3DXHANDLE h, const D3DXPARAMETER_DESC& a, Desc& kOut)
{
    if (Same(a.Name, "desc") || Same(a.Name, "description") || Same(a.Name, "uihelp")) {
        if (const char* pc = StringOf(pkEffect, h, a))
            kOut.m_kDescription = pc;
        return true;
    }
    if (Same(a.Name, "hidden")) {
        kOut.m_bHidden = BoolOf(pkEffect, h, kOut.m_bHidden);
        return true;
    }
    return false;
}

bool IsColourWidget(const char* pc)
{
    return Same(pc, "color") || Same(pc, "colorswatch");
}

const char* const OBJECT_TYPE_NAMES[] = {"",
                                         "GeneralLight",
                                         "PointLight",
                                         "DirectionalLight",
                                         "SpotLight",
                                         "ShadowPointLight",
                                         "ShadowDirectionalLight",
                                         "ShadowSpotLight",
                                         "EnvironmentMap",
                                         "ProjectedShadowMap",
                                         "ProjectedLightMap",
                                         "FogMap"};

bool HasAutomaticIndex(u32 uType)
{
    return uType != 0 && uType != 8 && uType != 11;
}
} // namespace

void EnD3DXEffectParser::ResetCounters()
{
    m_uNextShaderMap = 0;
    for (u32& u : m_auNextObjectIndex)
        u = 0;
}

u32 EnD3DXEffectParser::ObjectTypeFromName(const char* pcName, u32& uIndex, bool bExplicit)
{
    u32 uType = 0;
    for (u32 i = 1; i < std::size(OBJECT_TYPE_NAMES); ++i)
        if (Same(pcName, OBJECT_TYPE_NAMES[i]))
            uType = i;
    if (uType == 0)
        return 0;
    if (!bExplicit)
        uIndex = HasAutomaticIndex(uType) ? m_auNextObjectIndex[uType]++ : 0;
    return uType;
}

const EnD3DXEffectParser::PredefinedDesc* EnD3DXEffectParser::LookUpPredefined(const char* pcSemantic,
                                                                              u32 uElements)
{
    if (!pcSemantic || !*pcSemantic)
        return nullptr;
    u32 uId = 0, uNumber = 0;
    bool bFound = EnShaderConstantMap::LookUpPredefinedMapping(pcSemantic, uId, uNumber);
    if (!bFound) {
        // "WorldViewProjI", "invworldviewproj" and "worldit" spell inverses and transposes of the table's names.
        std::string k = Lower(pcSemantic);
        bool bInverse = false, bTranspose = false;
        auto EndsWith = [&k](const char* pc) {
            const size_t n = std::strlen(pc);
            return k.size() >= n && k.compare(k.size() - n, n, pc) == 0;
        };
        if (k.size() > 2 && EndsWith("it")) {
            k.resize(k.size() - 2);
            bInverse = bTranspose = true;
        } else if (k.size() > 5 && EndsWith("trans")) {
            k.resize(k.size() - 5);
            bTranspose = true;
        } else if (k.size() > 9 && EndsWith("transpose")) {
            k.resize(k.size() - 9);
            bTranspose = true;
        }
        if (k.size() > 3 && k.compare(0, 3, "inv") == 0) {
            k.erase(0, 3);
            bInverse = true;
        } else if (k.size() > 1 && EndsWith("i")) {
            k.resize(k.size() - 1);
            bInverse = true;
        } else if (k.size() > 7 && EndsWith("inverse")) {
            k.resize(k.size() - 7);
            bInverse = true;
        }
        const std::string kName = std::string(bInverse ? "Inv" : "") + k + (bTranspose ? "Transpose" : "");
        bFound = EnShaderConstantMap::LookUpPredefinedMapping(kName.c_str(), uId, uNumber);
    }
    if (!bFound)
        return nullptr;
    m_kPredefined = PredefinedDesc();
    m_kPredefined.m_kSemantic = pcSemantic;
    m_kPredefined.m_uMapping = uId;
    m_kPredefined.m_uElementCount = uId >= 33 && uId <= 36 ? uElements : 1;
    return &m_kPredefined;
}

void EnD3DXEffectParser::MapTextureSemantic(const char* pcSemantic, TextureDesc& kDesc)
{
    if (Same(pcSemantic, "DiffuseMap"))
        kDesc.m_kMapName = "base";
    else if (Same(pcSemantic, "BumpMap"))
        kDesc.m_kMapName = "bump";
    else if (Same(pcSemantic, "NormalMap"))
        kDesc.m_kMapName = "normal";
    else if (Same(pcSemantic, "LightMap"))
        kDesc.m_kMapName = "dark";
    else if (pcSemantic && *pcSemantic)
        EnShaderFactory::ReportError(1, true, "EnD3DXEffectParser Warning: Unsupported texture semantic \"%s\" used.\n",
                                     pcSemantic);
    if (!kDesc.m_kFileName.empty() || !kDesc.m_kFunctionName.empty() || kDesc.m_uObjectType != 0)
        return;
    if (kDesc.m_kMapName.empty())
        kDesc.m_kMapName = "shader";
    if (kDesc.m_kMapName == "shader" && kDesc.m_iMapIndex < 0)
        kDesc.m_iMapIndex = i32(m_uNextShaderMap++);
}

const EnD3DXEffectParser::ParameterDesc* EnD3DXEffectParser::ParseTexture(ID3DXBaseEffect* pkEffect,
                                                                         D3DXHANDLE hParameter,
                                                                         const D3DXPARAMETER_DESC& kDesc)
{
    m_kTexture = TextureDesc();
    TextureDesc& t = m_kTexture;
    t.m_kName = kDesc.Name ? kDesc.Name : "";
    std::string kType, kObject, kVarType, kDefinedMapping;
    bool bTypeSeen = false, bTexcoord = false, bMapChannel = false, bExplicit = false;
    u32 uObjectIndex = 0;
    ForEachAnnotation(pkEffect, hParameter, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& a) {
        INT i = 0;
        const char* pc = StringOf(pkEffect, h, a);
        if (CommonAnnotation(pkEffect, h, a, t)) {
        } else if (Same(a.Name, "uiwidget")) {
            if (Same(pc, "none"))
                t.m_bHidden = true;
        } else if (Same(a.Name, "name")) {
            t.m_kFileName = pc ? pc : "";
        } else if (Same(a.Name, "function")) {
            t.m_kFunctionName = pc ? pc : "";
        } else if (Same(a.Name, "target")) {
            t.m_kTarget = pc ? pc : "";
        } else if (Same(a.Name, "width") || Same(a.Name, "height") || Same(a.Name, "depth")) {
            if (SUCCEEDED(pkEffect->GetInt(h, &i)))
                (Same(a.Name, "width") ? t.m_iWidth : Same(a.Name, "height") ? t.m_iHeight : t.m_iDepth) = i;
        } else if (Same(a.Name, "type")) {
            bTypeSeen = true;
            kType = pc ? pc : "";
        } else if (Same(a.Name, "NTM")) {
            t.m_kMapName = pc ? pc : "";
        } else if (Same(a.Name, "NTMIndex")) {
            if (SUCCEEDED(pkEffect->GetInt(h, &i)))
                t.m_iMapIndex = i;
        } else if (Same(a.Name, "UIName")) {
            const std::string k = pc ? pc : "";
            static const char* const MAPS[] = {"base", "detail", "dark", "bump", "gloss", "glow", "parallax", "normal"};
            bool bMap = false;
            for (const char* pcMap : MAPS)
                if (Same(k.c_str(), pcMap)) {
                    t.m_kMapName = pcMap;
                    bMap = true;
                }
            char* pcEnd = nullptr;
            if (bMap) {
            } else if (k.find("decal") != std::string::npos) {
                t.m_kMapName = "decal";
                const long l = k.size() > 5 ? std::strtol(k.c_str() + 5, &pcEnd, 10) : 0;
                if (pcEnd && pcEnd != k.c_str() + 5 && !*pcEnd)
                    t.m_iMapIndex = i32(l);
            } else if (k.find("shader") != std::string::npos) {
                t.m_kMapName = "shader";
                const long l = k.size() > 6 ? std::strtol(k.c_str() + 6, &pcEnd, 10) : 0;
                if (pcEnd && pcEnd != k.c_str() + 6 && !*pcEnd)
                    t.m_iMapIndex = i32(l);
            } else if (!k.empty()) {
                t.m_kMapName = "shader";
            }
        } else if (Same(a.Name, "Object")) {
            kObject = pc ? pc : "";
        } else if (Same(a.Name, "ObjectIndex") || Same(a.Name, "RefID") || Same(a.Name, "LightRef") ||
                   Same(a.Name, "ParentRef")) {
            if (SUCCEEDED(pkEffect->GetInt(h, &i))) {
                uObjectIndex = u32(i);
                bExplicit = true;
            }
        } else if (Same(a.Name, "format") || Same(a.Name, "UIObject")) {
            EnShaderFactory::ReportError(
                1, true, "EnD3DXEffectParser Warning: Attribute \"%s\" - unsupported texture annotation \"%s\" used.\n",
                t.m_kName.c_str(), a.Name);
        } else if (Same(a.Name, "Texcoord")) {
            bTexcoord = true;
        } else if (Same(a.Name, "MapChannel")) {
            bMapChannel = true;
        } else if (Same(a.Name, "VarType")) {
            kVarType = pc ? pc : "";
        } else if (Same(a.Name, "DefinedMapping")) {
            kDefinedMapping = pc ? pc : "";
        }
    });
    t.m_uTextureType = !bTypeSeen ? TEXTURE_2D : Same(kType.c_str(), "volume") ? TEXTURE_VOLUME
                                             : Same(kType.c_str(), "cube")   ? TEXTURE_CUBE
                                                                             : TEXTURE_UNKNOWN;
    if (bMapChannel && !bTexcoord)
        EnShaderFactory::ReportError(1, true,
                                     "EnD3DXEffectParser Warning: Attribute \"%s\" - texture annotation \"MapChannel\" "
                                     "used, but \"Texcoord\" annotation is missing!\n",
                                     t.m_kName.c_str());
    if (!kObject.empty()) {
        t.m_uObjectType = ObjectTypeFromName(kObject.c_str(), uObjectIndex, bExplicit);
        t.m_uObjectIndex = uObjectIndex;
        t.m_kMapName.clear();
    }
    if (!t.m_kFileName.empty()) {
        // A file the effect names must exist to be its texture's source.
        EnFile* pkFile = EnFile::Create(t.m_kFileName.c_str(), EnFile::READ_ONLY, 0x1000);
        if (!pkFile || !pkFile->IsGood())
            t.m_kFileName.clear();
        delete pkFile;
    }
    std::string kSemantic = kDesc.Semantic ? kDesc.Semantic : "";
    if (Same(kVarType.c_str(), "PREDEFINED") && !kDefinedMapping.empty())
        kSemantic = kDefinedMapping;
    MapTextureSemantic(kSemantic.c_str(), t);
    IDirect3DBaseTexture9* pkTexture = nullptr;
    if (SUCCEEDED(pkEffect->GetTexture(hParameter, &pkTexture)) && pkTexture) {
        t.m_pkDefaultTexture = pkTexture;
        pkTexture->Release(); // the effect keeps its own reference
    }
    return &t;
}

bool EnD3DXEffectParser::CheckObjectSemantic(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                                             const D3DXPARAMETER_DESC& kDesc, u32 uType, u32& uMapping)
{
    if (!EnShaderConstantMap::IsObjectMappingValidForType(uMapping, uType)) {
        EnShaderFactory::ReportError(1, false,
                                     "EnD3DXEffectParser Error: Semantic specified for incompatible object type on "
                                     "\"%s\" parameter\n",
                                     kDesc.Name ? kDesc.Name : "");
        return false;
    }
    static const struct
    {
        u32 m_uFrom;
        const char* m_pcAnnotation;
        const char* m_pcValue;
        u32 m_uTo;
    } VARIANTS[] = {{5, "Usage", "Undimmed", 2},     {6, "Usage", "Undimmed", 3},   {7, "Usage", "Undimmed", 4},
                    {8, "Space", "Model", 9},        {10, "Space", "Model", 11},    {12, "Space", "Model", 13},
                    {15, "Attenuation", "Spot", 14}, {16, "Space", "Model", 17},    {18, "Space", "Model", 19},
                    {20, "Space", "Model", 21},      {23, "Space", "Model", 24}};
    for (const auto& v : VARIANTS) {
        if (v.m_uFrom != uMapping)
            continue;
        const D3DXHANDLE h = pkEffect->GetAnnotationByName(hParameter, v.m_pcAnnotation);
        D3DXPARAMETER_DESC a{};
        if (h && SUCCEEDED(pkEffect->GetParameterDesc(h, &a)) && Same(StringOf(pkEffect, h, a), v.m_pcValue))
            uMapping = v.m_uTo;
        break;
    }
    return true;
}

const EnD3DXEffectParser::ParameterDesc* EnD3DXEffectParser::ParseObjectParameter(ID3DXBaseEffect* pkEffect,
                                                                                 D3DXHANDLE hParameter,
                                                                                 const D3DXPARAMETER_DESC& kDesc,
                                                                                 const char* pcSemantic)
{
    std::string kObject, kProperty = pcSemantic ? pcSemantic : "";
    u32 uIndex = 0;
    bool bExplicit = false, bObject = false;
    ForEachAnnotation(pkEffect, hParameter, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& a) {
        const char* pc = StringOf(pkEffect, h, a);
        INT i = 0;
        if (Same(a.Name, "Object") && !bObject && pc) {
            kObject = pc;
            bObject = true;
        } else if (Same(a.Name, "ObjectProperty") && pc && *pc) {
            kProperty = pc;
        } else if (!bExplicit && (Same(a.Name, "ObjectIndex") || Same(a.Name, "RefID") || Same(a.Name, "LightRef") ||
                                  Same(a.Name, "ParentRef")) &&
                   SUCCEEDED(pkEffect->GetInt(h, &i))) {
            uIndex = u32(i);
            bExplicit = true;
        }
    });
    if (!bObject || kProperty.empty())
        return nullptr;
    const u32 uType = ObjectTypeFromName(kObject.c_str(), uIndex, bExplicit);
    if (uType == 0)
        return nullptr;
    u32 uMapping = 0;
    if (!EnShaderConstantMap::LookUpObjectMapping(kProperty.c_str(), uMapping))
        return nullptr;
    if (!CheckObjectSemantic(pkEffect, hParameter, kDesc, uType, uMapping))
        return nullptr;
    m_kObject = ObjectDesc();
    m_kObject.m_uMapping = uMapping;
    m_kObject.m_uObjectType = uType;
    m_kObject.m_uObjectIndex = uIndex;
    return &m_kObject;
}

// An array's values: scalars straight, float4 rows straight, other vectors through the scratch area and packed to
// their columns back to back.
void EnD3DXEffectParser::ReadArrayValues(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter, u32 uClass, u32 uRows,
                                         u32 uColumns, u32 uElements, f32* pfOut, f32* pfScratch)
{
    bool bOk = true;
    if (uClass == D3DXPC_SCALAR) {
        bOk = SUCCEEDED(pkEffect->GetFloatArray(hParameter, pfOut, uElements));
    } else if (uClass == D3DXPC_VECTOR && uRows == 1 && uColumns == 4) {
        bOk = SUCCEEDED(pkEffect->GetVectorArray(hParameter, reinterpret_cast<D3DXVECTOR4*>(pfOut), uElements));
    } else if (uClass == D3DXPC_VECTOR) {
        bOk = SUCCEEDED(pkEffect->GetVectorArray(hParameter, reinterpret_cast<D3DXVECTOR4*>(pfScratch), uElements));
        if (bOk && uRows == 1 && uColumns >= 2 && uColumns <= 4)
            for (u32 e = 0; e < uElements; ++e)
                for (u32 c = 0; c < uColumns; ++c)
                    pfOut[e * uColumns + c] = pfScratch[e * 4 + c];
    }
    if (!bOk)
        std::memset(pfOut, 0, sizeof(f32) * ARRAY_FLOATS);
}

const EnD3DXEffectParser::ParameterDesc* EnD3DXEffectParser::ParseParameter(ID3DXBaseEffect* pkEffect,
                                                                           D3DXHANDLE hParameter)
{
    D3DXPARAMETER_DESC kDesc{};
    if (!pkEffect || !hParameter || FAILED(pkEffect->GetParameterDesc(hParameter, &kDesc)))
        return nullptr;
    const char* pcName = kDesc.Name ? kDesc.Name : "";
    ParameterDesc* pkResult = nullptr;
    if (kDesc.Type == D3DXPT_TEXTURE || kDesc.Type == D3DXPT_TEXTURE2D || kDesc.Type == D3DXPT_TEXTURE3D ||
        kDesc.Type == D3DXPT_TEXTURECUBE) {
        const ParameterDesc* pk = ParseTexture(pkEffect, hParameter, kDesc);
        if (m_kTexture.m_kName.empty())
            m_kTexture.m_kName = pcName;
        return pk;
    }
    if (kDesc.Type != D3DXPT_BOOL && kDesc.Type != D3DXPT_INT && kDesc.Type != D3DXPT_FLOAT)
        return nullptr;
    std::string kSemantic = kDesc.Semantic ? kDesc.Semantic : "";
    if (Same(kSemantic.c_str(), "StandardsGlobal"))
        return nullptr;

    bool bAttribute = false, bGlobal = false, bVarType = false;
    const D3DXHANDLE hVarType = pkEffect->GetAnnotationByName(hParameter, "VarType");
    D3DXPARAMETER_DESC kVarDesc{};
    const char* pcVarType = hVarType && SUCCEEDED(pkEffect->GetParameterDesc(hVarType, &kVarDesc))
                                ? StringOf(pkEffect, hVarType, kVarDesc)
                                : nullptr;
    if (pcVarType) {
        bVarType = true;
        bAttribute = Same(pcVarType, "ATTRIBUTE");
        bGlobal = Same(pcVarType, "GLOBAL");
        if (Same(pcVarType, "PREDEFINED")) {
            const D3DXHANDLE hMapping = pkEffect->GetAnnotationByName(hParameter, "DefinedMapping");
            D3DXPARAMETER_DESC kMappingDesc{};
            const char* pc = hMapping && SUCCEEDED(pkEffect->GetParameterDesc(hMapping, &kMappingDesc))
                                 ? StringOf(pkEffect, hMapping, kMappingDesc)
                                 : nullptr;
            if (pc && *pc)
                kSemantic = pc;
        }
    }
    if (!bVarType) {
        bAttribute = kSemantic == "ATTRIBUTE";
        bGlobal = kSemantic == "GLOBAL";
    }

    if (!bAttribute && !bGlobal) {
        if (const ParameterDesc* pk = ParseObjectParameter(pkEffect, hParameter, kDesc, kSemantic.c_str())) {
            m_kObject.m_kName = pcName;
            return pk;
        }
        if (!kSemantic.empty()) {
            if (LookUpPredefined(kSemantic.c_str(), kDesc.Elements)) {
                INT i = 0;
                const D3DXHANDLE hIndex = pkEffect->GetAnnotationByName(hParameter, "NTMIndex");
                if (hIndex && SUCCEEDED(pkEffect->GetInt(hIndex, &i)))
                    m_kPredefined.m_uNTMIndex = u32(i);
                m_kPredefined.m_kName = pcName;
                return &m_kPredefined;
            }
        }
    }

    u32 uClass = kDesc.Class;
    if (uClass == D3DXPC_VECTOR && kDesc.Columns == 1)
        uClass = D3DXPC_SCALAR;
    if ((uClass == D3DXPC_MATRIX_ROWS || uClass == D3DXPC_MATRIX_COLUMNS) && kDesc.Elements == 1)
        uClass = D3DXPC_SCALAR;
    const bool bMatrix = uClass == D3DXPC_MATRIX_ROWS || uClass == D3DXPC_MATRIX_COLUMNS;

    if (kDesc.Type == D3DXPT_FLOAT && kDesc.Elements > 1 && (uClass == D3DXPC_SCALAR || uClass == D3DXPC_VECTOR)) {
        if (kDesc.Elements > MAX_ARRAY_ELEMENTS)
            return nullptr;
        m_kArray = ArrayDesc();
        ArrayDesc& a = m_kArray;
        a.m_uRows = kDesc.Rows;
        a.m_uColumns = kDesc.Columns;
        a.m_uElements = kDesc.Elements;
        const bool bColourShape = kDesc.Columns == 4 || kDesc.Rows == 1;
        ForEachAnnotation(pkEffect, hParameter, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& n) {
            const char* pc = StringOf(pkEffect, h, n);
            if (CommonAnnotation(pkEffect, h, n, a)) {
            } else if (Same(n.Name, "uiwidget")) {
                if (IsColourWidget(pc) && bColourShape)
                    a.m_bColor = true;
                else if (Same(pc, "none"))
                    a.m_bHidden = true;
            } else if (Same(n.Name, "color")) {
                if (bColourShape)
                    a.m_bColor = BoolOf(pkEffect, h, a.m_bColor);
            } else if (Same(n.Name, "uitype")) {
                if (IsColourWidget(pc) && bColourShape)
                    a.m_bColor = true;
            } else if (Same(n.Name, "min") || Same(n.Name, "uimin") || Same(n.Name, "max") || Same(n.Name, "uimax")) {
                if (n.Rows != kDesc.Rows || n.Columns != kDesc.Columns || n.Elements != kDesc.Elements ||
                    (n.Class != D3DXPC_SCALAR && n.Class != D3DXPC_VECTOR))
                    return;
                f32* pfBound = Same(n.Name, "min") || Same(n.Name, "uimin") ? a.m_afMinimum : a.m_afMaximum;
                ReadArrayValues(pkEffect, h, n.Class, n.Rows, n.Columns, n.Elements, pfBound, a.m_afScratch);
            }
        });
        ReadArrayValues(pkEffect, hParameter, uClass, kDesc.Rows, kDesc.Columns, kDesc.Elements, a.m_afValues,
                        a.m_afScratch);
        pkResult = &a;
    } else if (bMatrix) {
        if (kDesc.Type != D3DXPT_FLOAT)
            return nullptr;
        m_kMatrix = MatrixDesc();
        MatrixDesc& m = m_kMatrix;
        m.m_uRows = kDesc.Rows;
        m.m_uColumns = kDesc.Columns;
        ForEachAnnotation(pkEffect, hParameter, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& n) {
            if (!CommonAnnotation(pkEffect, h, n, m) && Same(n.Name, "uiwidget") && Same(StringOf(pkEffect, h, n), "none"))
                m.m_bHidden = true;
        });
        D3DXMATRIX kValue;
        const HRESULT hr = uClass == D3DXPC_MATRIX_COLUMNS ? pkEffect->GetMatrix(hParameter, &kValue)
                                                           : pkEffect->GetMatrixTranspose(hParameter, &kValue);
        if (FAILED(hr)) {
            std::memset(&kValue, 0, sizeof(kValue));
            kValue.m[0][0] = kValue.m[1][1] = kValue.m[2][2] = kValue.m[3][3] = 1.0f;
        }
        std::memcpy(m.m_afValue, &kValue, sizeof(m.m_afValue));
        pkResult = &m;
    } else if (uClass == D3DXPC_VECTOR) {
        if (kDesc.Type != D3DXPT_FLOAT || kDesc.Columns > 4)
            return nullptr;
        m_kVector = VectorDesc();
        VectorDesc& v = m_kVector;
        v.m_uRows = kDesc.Rows;
        v.m_uColumns = kDesc.Columns;
        ForEachAnnotation(pkEffect, hParameter, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& n) {
            const char* pc = StringOf(pkEffect, h, n);
            if (CommonAnnotation(pkEffect, h, n, v)) {
            } else if (Same(n.Name, "uiwidget")) {
                if (IsColourWidget(pc))
                    v.m_bColor = true;
                else if (Same(pc, "none"))
                    v.m_bHidden = true;
            } else if (Same(n.Name, "color")) {
                v.m_bColor = BoolOf(pkEffect, h, v.m_bColor);
            } else if (Same(n.Name, "uitype")) {
                if (IsColourWidget(pc))
                    v.m_bColor = true;
            } else if (Same(n.Name, "min") || Same(n.Name, "uimin") || Same(n.Name, "max") || Same(n.Name, "uimax")) {
                D3DXVECTOR4 k{};
                if (SUCCEEDED(pkEffect->GetVector(h, &k)))
                    std::memcpy(Same(n.Name, "min") || Same(n.Name, "uimin") ? v.m_afMinimum : v.m_afMaximum, &k,
                                sizeof(k));
            }
        });
        D3DXVECTOR4 kValue{};
        if (SUCCEEDED(pkEffect->GetVector(hParameter, &kValue)))
            std::memcpy(v.m_afValue, &kValue, sizeof(kValue));
        pkResult = &v;
    } else if (uClass == D3DXPC_SCALAR && kDesc.Type == D3DXPT_FLOAT) {
        m_kFloat = FloatDesc();
        FloatDesc& f = m_kFloat;
        ForEachAnnotation(pkEffect, hParameter, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& n) {
            float x = 0;
            if (CommonAnnotation(pkEffect, h, n, f)) {
            } else if (Same(n.Name, "uiwidget")) {
                if (Same(StringOf(pkEffect, h, n), "none"))
                    f.m_bHidden = true;
            } else if ((Same(n.Name, "min") || Same(n.Name, "uimin")) && SUCCEEDED(pkEffect->GetFloat(h, &x))) {
                f.m_fMinimum = x;
            } else if ((Same(n.Name, "max") || Same(n.Name, "uimax")) && SUCCEEDED(pkEffect->GetFloat(h, &x))) {
                f.m_fMaximum = x;
            }
        });
        if (FAILED(pkEffect->GetFloat(hParameter, &f.m_fValue)))
            f.m_fValue = 0.0f;
        pkResult = &f;
    } else if (uClass == D3DXPC_SCALAR && kDesc.Type == D3DXPT_BOOL) {
        m_kBool = BoolDesc();
        BoolDesc& b = m_kBool;
        ForEachAnnotation(pkEffect, hParameter, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& n) {
            if (!CommonAnnotation(pkEffect, h, n, b) && Same(n.Name, "uiwidget") && Same(StringOf(pkEffect, h, n), "none"))
                b.m_bHidden = true;
        });
        b.m_bValue = BoolOf(pkEffect, hParameter, false);
        pkResult = &b;
    } else if (uClass == D3DXPC_SCALAR && kDesc.Type == D3DXPT_INT) {
        m_kUnsigned = UnsignedDesc();
        UnsignedDesc& u = m_kUnsigned;
        ForEachAnnotation(pkEffect, hParameter, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& n) {
            INT i = 0;
            if (CommonAnnotation(pkEffect, h, n, u)) {
            } else if (Same(n.Name, "uiwidget")) {
                if (Same(StringOf(pkEffect, h, n), "none"))
                    u.m_bHidden = true;
            } else if ((Same(n.Name, "min") || Same(n.Name, "uimin")) && SUCCEEDED(pkEffect->GetInt(h, &i))) {
                u.m_uMinimum = u32(i);
            } else if ((Same(n.Name, "max") || Same(n.Name, "uimax")) && SUCCEEDED(pkEffect->GetInt(h, &i))) {
                u.m_uMaximum = u32(i);
            }
        });
        INT i = 0;
        u.m_uValue = SUCCEEDED(pkEffect->GetInt(hParameter, &i)) ? u32(i) : 0;
        pkResult = &u;
    } else {
        return nullptr;
    }
    pkResult->m_bGlobal = bGlobal;
    if (pkResult->m_kName.empty())
        pkResult->m_kName = pcName;
    return pkResult;
}

void EnD3DXEffectParser::TechniqueDesc::Clear()
{
    m_kShaderName.clear();
    m_kTechniqueName.clear();
    m_kDescription.clear();
    m_uImplementation = m_uPixelShaderVersion = m_uVertexShaderVersion = m_uUserVersion = 0;
    m_uBonesPerPartition = 0;
    m_uNBTMethod = NBT_NONE;
    m_uNBTSourceUV = 0xFFFF;
    m_bUsesEngineRenderState = m_bUsesEngineLightState = m_bBlendIndicesAsD3DColor = false;
    m_bSoftwareVPRequired = m_bSoftwareVPFallback = false;
    m_kAdapterTable.ResetTable(4);
}

void EnD3DXEffectParser::ParseTechnique(TechniqueDesc& kOut, ID3DXBaseEffect* pkEffect, D3DXHANDLE hTechnique)
{
    kOut.Clear();
    D3DXTECHNIQUE_DESC kDesc{};
    if (!pkEffect || FAILED(pkEffect->GetTechniqueDesc(hTechnique, &kDesc)))
        return;
    kOut.m_kTechniqueName = kDesc.Name ? kDesc.Name : "";
    std::string kNBT;
    bool bNBTSeen = false;
    ForEachAnnotation(pkEffect, hTechnique, kDesc.Annotations, [&](D3DXHANDLE h, const D3DXPARAMETER_DESC& a) {
        const char* pc = StringOf(pkEffect, h, a);
        INT i = 0;
        if (Same(a.Name, "desc") || Same(a.Name, "description") || Same(a.Name, "uihelp")) {
            if (pc)
                kOut.m_kDescription = pc;
        } else if (Same(a.Name, "shadername")) {
            if (pc)
                kOut.m_kShaderName = pc;
        } else if (Same(a.Name, "implementation")) {
            if (SUCCEEDED(pkEffect->GetInt(h, &i)))
                kOut.m_uImplementation = u32(i);
        } else if (Same(a.Name, "userversion")) {
            if (SUCCEEDED(pkEffect->GetInt(h, &i)))
                kOut.m_uUserVersion = u32(i);
        } else if (Same(a.Name, "bonesperpartition")) {
            if (SUCCEEDED(pkEffect->GetInt(h, &i)))
                kOut.m_uBonesPerPartition = u32(i);
        } else if (Same(a.Name, "nbtmethod")) {
            bNBTSeen = pc != nullptr;
            kNBT = pc ? pc : "";
        } else if (Same(a.Name, "nbtsourceuv")) {
            if (a.Type == D3DXPT_STRING) {
                if (Same(pc, "nbtuvdefault"))
                    kOut.m_uNBTSourceUV = 0xFFFF;
            } else if (SUCCEEDED(pkEffect->GetInt(h, &i))) {
                kOut.m_uNBTSourceUV = u32(i);
            }
        } else if (Same(a.Name, "usesnirenderstate")) {
            kOut.m_bUsesEngineRenderState = BoolOf(pkEffect, h, false);
        } else if (Same(a.Name, "usesnilightstate")) {
            kOut.m_bUsesEngineLightState = BoolOf(pkEffect, h, false);
        } else if (Same(a.Name, "blendindicesasd3dcolor")) {
            kOut.m_bBlendIndicesAsD3DColor = BoolOf(pkEffect, h, false);
        } else if (Same(a.Name, "softwarevprequired")) {
            kOut.m_bSoftwareVPRequired = BoolOf(pkEffect, h, false);
        } else if (Same(a.Name, "softwarevpfallback")) {
            kOut.m_bSoftwareVPFallback = BoolOf(pkEffect, h, false);
        } else if (Same(a.Name, "semanticadaptertable")) {
            if (pc && !EnParseSemanticAdapterTable(pc, &kOut.m_kAdapterTable))
                EnShaderFactory::ReportError(1, true,
                                             "EnD3DXEffectParser Warning: Invalid SemanticAdapterTable annotation "
                                             "specified on the\"%s\" technique",
                                             kOut.m_kTechniqueName.c_str());
        }
    });
    if (bNBTSeen) {
        if (Same(kNBT.c_str(), "EDL")) {
            kOut.m_uNBTMethod = NBT_EDL;
        } else if (Same(kNBT.c_str(), "MAX")) {
            kOut.m_uNBTMethod = NBT_EDL;
            EnShaderFactory::ReportError(1, true,
                                         "EnD3DXEffectParser Warning: deprecated \"MAX\" value assigned to the "
                                         "\"NBTMethod\" annotation specified on \"%s\" technique",
                                         kOut.m_kTechniqueName.c_str());
        } else if (Same(kNBT.c_str(), "ATI")) {
            kOut.m_uNBTMethod = NBT_ATI;
        }
    }
    if (kOut.m_kShaderName.empty())
        kOut.m_kShaderName = kOut.m_kTechniqueName;
    for (u32 p = 0; p < kDesc.Passes; ++p) {
        D3DXPASS_DESC kPass{};
        if (FAILED(pkEffect->GetPassDesc(pkEffect->GetPass(hTechnique, p), &kPass)))
            continue;
        const u32 uVertex = kPass.pVertexShaderFunction ? D3DXGetShaderVersion(kPass.pVertexShaderFunction) : 0;
        const u32 uPixel = kPass.pPixelShaderFunction ? D3DXGetShaderVersion(kPass.pPixelShaderFunction) : 0;
        kOut.m_uVertexShaderVersion = std::max(kOut.m_uVertexShaderVersion, uVertex);
        kOut.m_uPixelShaderVersion = std::max(kOut.m_uPixelShaderVersion, uPixel);
    }
}
