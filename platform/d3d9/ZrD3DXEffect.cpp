// ZrD3DXEffect: D3DX's effect and effect-compiler objects over the effect reader: each pass's programs compile
// through D3DXCompileShader from the effect's plain HLSL, parameters bind to the registers of those programs'
// constant tables, and a pass sends its shaders, states, samplers and constants through the installed state
// manager (else the device).
#include "platform/d3d9/ZrD3DXEffect.h"

#include "platform/d3d9/ZrD3DXEffectParse.h"
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

// Named, not anonymous: a unity build puts this file beside others with their own Program and Pass.
namespace ZrD3DXEffectDetail
{
// A parameter or an annotation: its description and its value.
struct EffectValue
{
    std::string m_kName, m_kSemantic;
    u32 m_uClass = 0, m_uType = 3, m_uRows = 1, m_uColumns = 1, m_uElements = 0;
    std::vector<u32> m_kWords; // floats for float parameters, 32-bit integers for int and bool ones
    std::string m_kString;
    IDirect3DBaseTexture9* m_pTexture = nullptr;
    EffectValue* m_pSamplerTexture = nullptr; // a sampler's "Texture = <T>"
    std::vector<ZrD3DXEffectStateDecl> m_kSamplerStates;
    std::vector<std::unique_ptr<EffectValue>> m_kAnnotations;
    bool m_bDirty = true;
    u32 m_uVersion = 1; // counts changes, so registers packed from the value are packed again only after one

    void Touch()
    {
        m_bDirty = true;
        ++m_uVersion;
    }
    ~EffectValue()
    {
        if (m_pTexture)
            m_pTexture->Release();
    }
    bool IsNumeric() const { return m_uType >= 1 && m_uType <= 3; }
    bool IsTexture() const { return m_uType >= 5 && m_uType <= 9; }
    bool IsSampler() const { return m_uType >= 10 && m_uType <= 14; }
    u32 Count() const { return u32(m_kWords.size()); }
    // A float as an int: one beyond an int stops at its end and NaN is 0, where a plain cast is undefined.
    static i32 ToInt(float f)
    {
        if (!(f == f))
            return 0;
        if (f >= 2147483648.0f)
            return 2147483647;
        if (f < -2147483648.0f)
            return -2147483647 - 1;
        return i32(f);
    }
    // One value from a float, and the value as float or integer, by the parameter's type.
    u32 FromFloat(float f) const
    {
        if (m_uType == 3) {
            u32 u;
            std::memcpy(&u, &f, 4);
            return u;
        }
        return m_uType == 1 ? u32(f != 0.0f) : u32(ToInt(f));
    }
    u32 FromInt(i32 i) const { return m_uType == 3 ? FromFloat(float(i)) : m_uType == 1 ? u32(i != 0) : u32(i); }
    float AsFloat(u32 i) const
    {
        if (m_uType == 3) {
            float f;
            std::memcpy(&f, &m_kWords[i], 4);
            return f;
        }
        return float(i32(m_kWords[i]));
    }
    i32 AsInt(u32 i) const { return m_uType == 3 ? ToInt(AsFloat(i)) : i32(m_kWords[i]); }
};

void FillValue(EffectValue& v, const ZrD3DXEffectValueDecl& d)
{
    v.m_kName = d.m_kName;
    v.m_kSemantic = d.m_kSemantic;
    v.m_uClass = d.m_uClass;
    v.m_uType = d.m_uType;
    v.m_uRows = d.m_uRows;
    v.m_uColumns = d.m_uColumns;
    v.m_uElements = d.m_uElements;
    v.m_kString = d.m_kString;
    if (v.IsNumeric()) {
        v.m_kWords.assign(size_t(std::max(1u, d.m_uElements)) * d.m_uRows * d.m_uColumns, 0);
        for (size_t i = 0; i < v.m_kWords.size() && i < d.m_kNumbers.size(); ++i)
            v.m_kWords[i] = v.FromFloat(d.m_kNumbers[i]);
    }
}

struct Binding
{
    EffectValue* m_pValue = nullptr;
    u32 m_uSet = 2, m_uRegister = 0, m_uCount = 1, m_uClass = 0;
    // The registers last packed from the value (float or integer bits), and the value's version then.
    std::vector<u32> m_kPacked;
    u32 m_uPackedVersion = 0;
    // The value's version last sent through a manager with stamps, and the bank's stamp the send left (0: none).
    u32 m_uSentVersion = 0;
    u64 m_uSentStamp = 0;
};

struct Program
{
    bool m_bVertex = true;
    std::string m_kEntry, m_kProfile;
    std::vector<u32> m_kBlob;
    u32 m_uVersion = 0;
    std::vector<Binding> m_kBindings;
    IDirect3DVertexShader9* m_pVertexShader = nullptr;
    IDirect3DPixelShader9* m_pPixelShader = nullptr;

    void ReleaseShader()
    {
        if (m_pVertexShader)
            m_pVertexShader->Release();
        if (m_pPixelShader)
            m_pPixelShader->Release();
        m_pVertexShader = nullptr;
        m_pPixelShader = nullptr;
    }
    ~Program() { ReleaseShader(); }
};

struct Pass
{
    std::string m_kName;
    std::vector<std::unique_ptr<EffectValue>> m_kAnnotations;
    bool m_bVertexSet = false, m_bPixelSet = false;
    Program* m_pVertex = nullptr;
    Program* m_pPixel = nullptr;
    std::vector<ZrD3DXEffectStateDecl> m_kStates;
};

struct Technique
{
    std::string m_kName;
    std::vector<std::unique_ptr<EffectValue>> m_kAnnotations;
    std::vector<std::unique_ptr<Pass>> m_kPasses;
};

void AppendError(std::string& kErrors, u32 uLine, const std::string& kText)
{
    char ac[48];
    std::snprintf(ac, sizeof(ac), "effect(%u): error: ", uLine);
    kErrors += ac + kText + "\n";
}

HRESULT MakeTextBuffer(const std::string& kText, ID3DXBuffer** ppOut)
{
    if (!ppOut)
        return D3D_OK;
    *ppOut = nullptr;
    if (kText.empty())
        return D3D_OK;
    ID3DXBuffer* p = nullptr;
    const HRESULT hr = D3DXCreateBuffer(DWORD(kText.size() + 1), &p);
    if (FAILED(hr))
        return hr;
    std::memcpy(p->GetBufferPointer(), kText.c_str(), kText.size() + 1);
    *ppOut = p;
    return D3D_OK;
}

// Everything an effect and an effect compiler share: the text, the description, the compiled programs.
class EffectCore
{
public:
    ~EffectCore()
    {
        // Programs hold no references to the values; values hold textures.
        m_kPrograms.clear();
    }

    bool Build(const char* pcData, UINT uLength, const D3DXMACRO* pkDefines, ID3DXInclude* pkInclude, DWORD uFlags,
               std::string& kErrors)
    {
        m_kText.assign(pcData, uLength);
        // Included files may declare parameters: the reader sees the text with its includes in place.
        std::string kExpanded;
        if (!ExpandIncludes(m_kText, pkInclude, 0, kExpanded, kErrors))
            return false;
        ZrD3DXEffectDescription kDesc;
        if (!ZrD3DXParseEffect(kExpanded.data(), u32(kExpanded.size()), kDesc, kErrors))
            return false;
        for (const ZrD3DXEffectParameterDecl& d : kDesc.m_kParameters) {
            auto pkValue = std::make_unique<EffectValue>();
            FillValue(*pkValue, d);
            pkValue->m_kSamplerStates = d.m_kSamplerStates;
            AddAnnotations(pkValue->m_kAnnotations, d.m_kAnnotations, pkValue->m_kName.c_str());
            Register(pkValue.get());
            m_kParameters.push_back(std::move(pkValue));
        }
        for (size_t i = 0; i < kDesc.m_kParameters.size(); ++i) {
            const ZrD3DXEffectParameterDecl& d = kDesc.m_kParameters[i];
            if (d.m_kSamplerTexture.empty())
                continue;
            EffectValue* pkTexture = FindParameter(d.m_kSamplerTexture.c_str());
            if (!pkTexture || !pkTexture->IsTexture()) {
                AppendError(kErrors, d.m_uLine, "sampler \"" + d.m_kName + "\" names no texture \"" +
                                                    d.m_kSamplerTexture + "\"");
                return false;
            }
            m_kParameters[i]->m_pSamplerTexture = pkTexture;
        }
        const DWORD uShaderFlags = uFlags & ~DWORD(D3DXFX_NOT_CLONEABLE | D3DXFX_LARGEADDRESSAWARE);
        for (const ZrD3DXEffectTechniqueDecl& t : kDesc.m_kTechniques) {
            auto pkTechnique = std::make_unique<Technique>();
            pkTechnique->m_kName = t.m_kName;
            AddAnnotations(pkTechnique->m_kAnnotations, t.m_kAnnotations, pkTechnique->m_kName.c_str());
            for (const ZrD3DXEffectPassDecl& p : t.m_kPasses) {
                auto pkPass = std::make_unique<Pass>();
                pkPass->m_kName = p.m_kName;
                AddAnnotations(pkPass->m_kAnnotations, p.m_kAnnotations, pkPass->m_kName.c_str());
                pkPass->m_bVertexSet = p.m_bVertexSet;
                pkPass->m_bPixelSet = p.m_bPixelSet;
                pkPass->m_kStates = p.m_kRenderStates;
                if (!p.m_kVertexEntry.empty())
                    pkPass->m_pVertex = Compile(kDesc.m_kHlsl, true, p.m_kVertexEntry, p.m_kVertexProfile,
                                                pkDefines, pkInclude, uShaderFlags, p.m_uLine, kErrors);
                if (!p.m_kPixelEntry.empty())
                    pkPass->m_pPixel = Compile(kDesc.m_kHlsl, false, p.m_kPixelEntry, p.m_kPixelProfile,
                                               pkDefines, pkInclude, uShaderFlags, p.m_uLine, kErrors);
                if ((!p.m_kVertexEntry.empty() && !pkPass->m_pVertex) ||
                    (!p.m_kPixelEntry.empty() && !pkPass->m_pPixel))
                    return false;
                m_kPassHandles[pkPass->m_kName.c_str()] = pkPass.get();
                m_kAnnotated[pkPass->m_kName.c_str()] = &pkPass->m_kAnnotations;
                pkTechnique->m_kPasses.push_back(std::move(pkPass));
            }
            m_kTechniqueHandles[pkTechnique->m_kName.c_str()] = pkTechnique.get();
            m_kAnnotated[pkTechnique->m_kName.c_str()] = &pkTechnique->m_kAnnotations;
            m_kTechniques.push_back(std::move(pkTechnique));
        }
        return true;
    }

    EffectValue* FindValue(D3DXHANDLE h) const
    {
        if (!h)
            return nullptr;
        // The engine sets one parameter a draw by the same handle: the last one found answers without a look-up.
        if (h == m_hLastValue)
            return m_pLastValue;
        const auto it = m_kValueHandles.find(h);
        EffectValue* v = it != m_kValueHandles.end() ? it->second : FindParameter(h);
        if (it != m_kValueHandles.end()) {
            m_hLastValue = h;
            m_pLastValue = v;
        }
        return v;
    }
    EffectValue* FindParameter(const char* pcName) const
    {
        for (const auto& p : m_kParameters)
            if (p->m_kName == pcName)
                return p.get();
        return nullptr;
    }
    Technique* FindTechnique(D3DXHANDLE h) const
    {
        if (!h)
            return nullptr;
        const auto it = m_kTechniqueHandles.find(h);
        if (it != m_kTechniqueHandles.end())
            return it->second;
        for (const auto& t : m_kTechniques)
            if (t->m_kName == h)
                return t.get();
        return nullptr;
    }
    Pass* FindPass(D3DXHANDLE h) const
    {
        const auto it = h ? m_kPassHandles.find(h) : m_kPassHandles.end();
        return it != m_kPassHandles.end() ? it->second : nullptr;
    }
    std::vector<std::unique_ptr<EffectValue>>* FindAnnotated(D3DXHANDLE h) const
    {
        if (!h)
            return nullptr;
        const auto it = m_kAnnotated.find(h);
        if (it != m_kAnnotated.end())
            return it->second;
        if (EffectValue* v = FindParameter(h))
            return &v->m_kAnnotations;
        if (Technique* t = FindTechnique(h))
            return &t->m_kAnnotations;
        return nullptr;
    }

    std::string m_kText;
    std::vector<std::unique_ptr<EffectValue>> m_kParameters;
    std::vector<std::unique_ptr<Technique>> m_kTechniques;
    std::vector<std::unique_ptr<Program>> m_kPrograms;

private:
    // Replaces each '#include "name"' (or <name>) line by the file the handler serves, nested at most 16 deep;
    // the whole text stays within the reader's size bound.
    static bool ExpandIncludes(const std::string& kText, ID3DXInclude* pkInclude, u32 uDepth, std::string& kOut,
                               std::string& kErrors)
    {
        size_t uAt = 0;
        u32 uLine = 1;
        while (uAt < kText.size()) {
            size_t uEnd = kText.find('\n', uAt);
            if (uEnd == std::string::npos)
                uEnd = kText.size();
            const std::string kLine = kText.substr(uAt, uEnd - uAt);
            size_t i = kLine.find_first_not_of(" \t");
            std::string kName;
            bool bSystem = false;
            if (i != std::string::npos && kLine[i] == '#') {
                i = kLine.find_first_not_of(" \t", i + 1);
                if (i != std::string::npos && kLine.compare(i, 7, "include") == 0) {
                    i = kLine.find_first_not_of(" \t", i + 7);
                    const char cClose = i == std::string::npos ? 0 : kLine[i] == '"' ? '"' : kLine[i] == '<' ? '>' : 0;
                    const size_t uClose = cClose ? kLine.find(cClose, i + 1) : std::string::npos;
                    if (uClose == std::string::npos) {
                        AppendError(kErrors, uLine, "bad #include line");
                        return false;
                    }
                    bSystem = cClose == '>';
                    kName = kLine.substr(i + 1, uClose - i - 1);
                }
            }
            if (kName.empty()) {
                kOut.append(kLine);
            } else {
                const void* pvData = nullptr;
                UINT uBytes = 0;
                if (uDepth >= 16) {
                    AppendError(kErrors, uLine, "includes nested deeper than 16");
                    return false;
                }
                if (!pkInclude || FAILED(pkInclude->Open(bSystem ? D3DXINC_SYSTEM : D3DXINC_LOCAL, kName.c_str(),
                                                         nullptr, &pvData, &uBytes)) ||
                    (!pvData && uBytes)) {
                    AppendError(kErrors, uLine, "cannot open include \"" + kName + "\"");
                    return false;
                }
                const std::string kIncluded(static_cast<const char*>(pvData), uBytes);
                pkInclude->Close(pvData);
                if (!ExpandIncludes(kIncluded, pkInclude, uDepth + 1, kOut, kErrors))
                    return false;
            }
            if (uEnd < kText.size())
                kOut += '\n';
            if (kOut.size() > ZR_D3DX_EFFECT_MAX_TEXT) {
                AppendError(kErrors, uLine, "effect with its includes longer than 1 MiB");
                return false;
            }
            uAt = uEnd + 1;
            ++uLine;
        }
        return true;
    }

    void Register(EffectValue* pkValue)
    {
        m_kValueHandles[pkValue->m_kName.c_str()] = pkValue;
        m_hLastValue = nullptr;
    }

    void AddAnnotations(std::vector<std::unique_ptr<EffectValue>>& kList,
                        const std::vector<ZrD3DXEffectValueDecl>& kDecls, const char* pcOwner)
    {
        for (const ZrD3DXEffectValueDecl& d : kDecls) {
            auto pkValue = std::make_unique<EffectValue>();
            FillValue(*pkValue, d);
            Register(pkValue.get());
            kList.push_back(std::move(pkValue));
        }
        m_kAnnotated[pcOwner] = &kList;
    }

    Program* Compile(const std::string& kHlsl, bool bVertex, const std::string& kEntry, const std::string& kProfile,
                     const D3DXMACRO* pkDefines, ID3DXInclude* pkInclude, DWORD uFlags, u32 uLine,
                     std::string& kErrors)
    {
        for (const auto& p : m_kPrograms)
            if (p->m_bVertex == bVertex && p->m_kEntry == kEntry && p->m_kProfile == kProfile)
                return p.get();
        ID3DXBuffer* pkCode = nullptr;
        ID3DXBuffer* pkLog = nullptr;
        const HRESULT hr = D3DXCompileShader(kHlsl.c_str(), UINT(kHlsl.size()), pkDefines, pkInclude,
                                             kEntry.c_str(), kProfile.c_str(), uFlags, &pkCode, &pkLog, nullptr);
        if (pkLog) {
            const char* pc = static_cast<const char*>(pkLog->GetBufferPointer());
            if (FAILED(hr))
                kErrors += std::string(pc, strnlen(pc, pkLog->GetBufferSize()));
            pkLog->Release();
        }
        if (FAILED(hr) || !pkCode) {
            AppendError(kErrors, uLine, "compile " + kProfile + " " + kEntry + "() failed");
            if (pkCode)
                pkCode->Release();
            return nullptr;
        }
        auto pkProgram = std::make_unique<Program>();
        pkProgram->m_bVertex = bVertex;
        pkProgram->m_kEntry = kEntry;
        pkProgram->m_kProfile = kProfile;
        const u32* puWords = static_cast<const u32*>(pkCode->GetBufferPointer());
        pkProgram->m_kBlob.assign(puWords, puWords + pkCode->GetBufferSize() / 4);
        pkCode->Release();
        ZrD3DXShaderProgram kReflection;
        if (!ZrD3DXReadShaderBlob(pkProgram->m_kBlob.data(), u32(pkProgram->m_kBlob.size()), kReflection)) {
            AppendError(kErrors, uLine, "the program of " + kEntry + "() does not read back");
            return nullptr;
        }
        pkProgram->m_uVersion = pkProgram->m_kBlob.empty() ? 0 : pkProgram->m_kBlob[0];
        for (const ZrD3DXShaderConstant& c : kReflection.m_kConstants) {
            EffectValue* pkValue = FindParameter(c.m_kName.c_str());
            if (!pkValue)
                continue;
            const bool bSampler = c.m_uRegisterSet == D3DXRS_SAMPLER;
            if (bSampler != pkValue->IsSampler() || (!bSampler && !pkValue->IsNumeric()))
                continue;
            // The programs' packing decides a matrix's class.
            if (!bSampler && (c.m_uClass == D3DXPC_MATRIX_ROWS || c.m_uClass == D3DXPC_MATRIX_COLUMNS) &&
                (pkValue->m_uClass == D3DXPC_MATRIX_ROWS || pkValue->m_uClass == D3DXPC_MATRIX_COLUMNS))
                pkValue->m_uClass = c.m_uClass;
            pkProgram->m_kBindings.push_back(
                {pkValue, c.m_uRegisterSet, c.m_uRegisterIndex, c.m_uRegisterCount, pkValue->m_uClass, {}, 0});
        }
        m_kPrograms.push_back(std::move(pkProgram));
        return m_kPrograms.back().get();
    }

    std::unordered_map<const void*, EffectValue*> m_kValueHandles;
    mutable D3DXHANDLE m_hLastValue = nullptr;
    mutable EffectValue* m_pLastValue = nullptr;
    std::unordered_map<const void*, Technique*> m_kTechniqueHandles;
    std::unordered_map<const void*, Pass*> m_kPassHandles;
    std::unordered_map<const void*, std::vector<std::unique_ptr<EffectValue>>*> m_kAnnotated;
};

// ID3DXBaseEffect over the core, shared by the effect and the compiler.
template <class Interface>
class BaseEffect : public ZrD3DXObject<Interface>
{
public:
    HRESULT GetDesc(D3DXEFFECT_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        desc->Creator = "Btv effect compiler";
        desc->Parameters = UINT(m_kCore.m_kParameters.size());
        desc->Techniques = UINT(m_kCore.m_kTechniques.size());
        desc->Functions = 0;
        return D3D_OK;
    }
    HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) override
    {
        const EffectValue* v = m_kCore.FindValue(parameter);
        if (!v || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = v->m_kName.c_str();
        desc->Semantic = v->m_kSemantic.empty() ? nullptr : v->m_kSemantic.c_str();
        desc->Class = D3DXPARAMETER_CLASS(v->m_uClass);
        desc->Type = D3DXPARAMETER_TYPE(v->m_uType);
        desc->Rows = v->m_uRows;
        desc->Columns = v->m_uColumns;
        desc->Elements = v->m_uElements;
        desc->Annotations = UINT(v->m_kAnnotations.size());
        desc->StructMembers = 0;
        desc->Flags = 0;
        desc->Bytes = v->IsNumeric() ? v->Count() * 4 : v->m_uType == D3DXPT_STRING ? 0 : 4;
        return D3D_OK;
    }
    HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) override
    {
        const Technique* t = m_kCore.FindTechnique(technique);
        if (!t || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = t->m_kName.c_str();
        desc->Passes = UINT(t->m_kPasses.size());
        desc->Annotations = UINT(t->m_kAnnotations.size());
        return D3D_OK;
    }
    HRESULT GetPassDesc(D3DXHANDLE pass, D3DXPASS_DESC* desc) override
    {
        const Pass* p = m_kCore.FindPass(pass);
        if (!p || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = p->m_kName.c_str();
        desc->Annotations = UINT(p->m_kAnnotations.size());
        desc->pVertexShaderFunction = p->m_pVertex ? reinterpret_cast<const DWORD*>(p->m_pVertex->m_kBlob.data())
                                                   : nullptr;
        desc->pPixelShaderFunction = p->m_pPixel ? reinterpret_cast<const DWORD*>(p->m_pPixel->m_kBlob.data())
                                                 : nullptr;
        return D3D_OK;
    }
    D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) override
    {
        if (parent || index >= m_kCore.m_kParameters.size())
            return nullptr;
        return m_kCore.m_kParameters[index]->m_kName.c_str();
    }
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) override
    {
        if (parent || !name)
            return nullptr;
        const EffectValue* v = m_kCore.FindParameter(name);
        return v ? v->m_kName.c_str() : nullptr;
    }
    D3DXHANDLE GetTechnique(UINT index) override
    {
        return index < m_kCore.m_kTechniques.size() ? m_kCore.m_kTechniques[index]->m_kName.c_str() : nullptr;
    }
    D3DXHANDLE GetTechniqueByName(LPCSTR name) override
    {
        const Technique* t = name ? m_kCore.FindTechnique(name) : nullptr;
        return t ? t->m_kName.c_str() : nullptr;
    }
    D3DXHANDLE GetPass(D3DXHANDLE technique, UINT index) override
    {
        const Technique* t = m_kCore.FindTechnique(technique);
        return t && index < t->m_kPasses.size() ? t->m_kPasses[index]->m_kName.c_str() : nullptr;
    }
    D3DXHANDLE GetAnnotation(D3DXHANDLE object, UINT index) override
    {
        const auto* list = m_kCore.FindAnnotated(object);
        return list && index < list->size() ? (*list)[index]->m_kName.c_str() : nullptr;
    }
    D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, LPCSTR name) override
    {
        const auto* list = name ? m_kCore.FindAnnotated(object) : nullptr;
        if (list)
            for (const auto& a : *list)
                if (a->m_kName == name)
                    return a->m_kName.c_str();
        return nullptr;
    }

    HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) override
    {
        EffectValue* v = m_kCore.FindValue(parameter);
        if (!v || !data)
            return D3DERR_INVALIDCALL;
        if (v->IsTexture() || v->IsSampler()) {
            if (bytes < sizeof(void*))
                return D3DERR_INVALIDCALL;
            IDirect3DBaseTexture9* texture = nullptr;
            std::memcpy(&texture, data, sizeof(texture));
            return SetTexture(parameter, texture);
        }
        if (!v->IsNumeric())
            return D3DERR_INVALIDCALL;
        std::memcpy(v->m_kWords.data(), data, std::min<size_t>(bytes, v->m_kWords.size() * 4));
        v->Touch();
        return D3D_OK;
    }
    HRESULT SetBool(D3DXHANDLE parameter, BOOL value) override { return SetInt(parameter, value ? 1 : 0); }
    HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) override
    {
        INT i = 0;
        const HRESULT hr = GetInt(parameter, &i);
        if (SUCCEEDED(hr))
            *value = i != 0;
        return hr;
    }
    HRESULT SetInt(D3DXHANDLE parameter, INT value) override
    {
        EffectValue* v = Numeric(parameter);
        if (!v)
            return D3DERR_INVALIDCALL;
        v->m_kWords[0] = v->FromInt(value);
        v->Touch();
        return D3D_OK;
    }
    HRESULT GetInt(D3DXHANDLE parameter, INT* value) override
    {
        const EffectValue* v = Numeric(parameter);
        if (!v || !value)
            return D3DERR_INVALIDCALL;
        *value = v->AsInt(0);
        return D3D_OK;
    }
    HRESULT SetFloat(D3DXHANDLE parameter, float value) override { return SetFloatArray(parameter, &value, 1); }
    HRESULT GetFloat(D3DXHANDLE parameter, float* value) override { return GetFloatArray(parameter, value, 1); }
    HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) override
    {
        EffectValue* v = Numeric(parameter);
        if (!v || (!values && count))
            return D3DERR_INVALIDCALL;
        for (u32 i = 0; i < count && i < v->Count(); ++i)
            v->m_kWords[i] = v->FromFloat(values[i]);
        v->Touch();
        return D3D_OK;
    }
    HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) override
    {
        const EffectValue* v = Numeric(parameter);
        if (!v || (!values && count))
            return D3DERR_INVALIDCALL;
        for (u32 i = 0; i < count; ++i)
            values[i] = i < v->Count() ? v->AsFloat(i) : 0.0f;
        return D3D_OK;
    }
    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override
    {
        return SetVectorArray(parameter, vector, 1);
    }
    HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) override
    {
        return GetVectorArray(parameter, vector, 1);
    }
    // Element e of a vector (array) takes the first columns of vector e; anything else reads them back to back.
    HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) override
    {
        EffectValue* v = Numeric(parameter);
        if (!v || (!vectors && count))
            return D3DERR_INVALIDCALL;
        const u32 uWidth = v->m_uClass == D3DXPC_VECTOR || v->m_uClass == D3DXPC_SCALAR ? v->m_uColumns : 4;
        for (u32 e = 0; e < count; ++e)
            for (u32 c = 0; c < uWidth && c < 4; ++c) {
                const u32 i = e * uWidth + c;
                if (i < v->Count())
                    v->m_kWords[i] = v->FromFloat((&vectors[e].x)[c]);
            }
        v->Touch();
        return D3D_OK;
    }
    HRESULT GetVectorArray(D3DXHANDLE parameter, D3DXVECTOR4* vectors, UINT count) override
    {
        const EffectValue* v = Numeric(parameter);
        if (!v || (!vectors && count))
            return D3DERR_INVALIDCALL;
        const u32 uWidth = v->m_uClass == D3DXPC_VECTOR || v->m_uClass == D3DXPC_SCALAR ? v->m_uColumns : 4;
        for (u32 e = 0; e < count; ++e)
            for (u32 c = 0; c < 4; ++c) {
                const u32 i = e * uWidth + c;
                (&vectors[e].x)[c] = c < uWidth && i < v->Count() ? v->AsFloat(i) : 0.0f;
            }
        return D3D_OK;
    }
    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override
    {
        return SetMatrices(parameter, matrix, 1, false);
    }
    HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) override { return GetMatrixAs(parameter, matrix, false); }
    HRESULT SetMatrixTranspose(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override
    {
        return SetMatrices(parameter, matrix, 1, true);
    }
    HRESULT GetMatrixTranspose(D3DXHANDLE parameter, D3DXMATRIX* matrix) override
    {
        return GetMatrixAs(parameter, matrix, true);
    }
    HRESULT SetMatrixTransposeArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) override
    {
        return SetMatrices(parameter, matrices, count, true);
    }
    HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) override
    {
        EffectValue* v = m_kCore.FindValue(parameter);
        if (!v || !(v->IsTexture() || v->IsSampler()))
            return D3DERR_INVALIDCALL;
        if (texture)
            texture->AddRef();
        if (v->m_pTexture)
            v->m_pTexture->Release();
        v->m_pTexture = texture;
        v->Touch();
        return D3D_OK;
    }
    HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) override
    {
        const EffectValue* v = m_kCore.FindValue(parameter);
        if (!v || !texture || !(v->IsTexture() || v->IsSampler()))
            return D3DERR_INVALIDCALL;
        *texture = v->m_pTexture;
        if (*texture)
            (*texture)->AddRef();
        return D3D_OK;
    }
    HRESULT SetString(D3DXHANDLE parameter, LPCSTR value) override
    {
        EffectValue* v = m_kCore.FindValue(parameter);
        if (!v || !value || v->m_uType != D3DXPT_STRING)
            return D3DERR_INVALIDCALL;
        v->m_kString = value;
        return D3D_OK;
    }
    HRESULT GetString(D3DXHANDLE parameter, LPCSTR* value) override
    {
        const EffectValue* v = m_kCore.FindValue(parameter);
        if (!v || !value || v->m_uType != D3DXPT_STRING)
            return D3DERR_INVALIDCALL;
        *value = v->m_kString.c_str();
        return D3D_OK;
    }

    EffectCore m_kCore;

protected:
    EffectValue* Numeric(D3DXHANDLE parameter) const
    {
        EffectValue* v = m_kCore.FindValue(parameter);
        return v && v->IsNumeric() && !v->m_kWords.empty() ? v : nullptr;
    }
    HRESULT SetMatrices(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count, bool transpose)
    {
        EffectValue* v = Numeric(parameter);
        if (!v || (!matrices && count))
            return D3DERR_INVALIDCALL;
        const u32 uRows = v->m_uRows, uColumns = v->m_uColumns;
        for (u32 e = 0; e < count; ++e)
            for (u32 r = 0; r < uRows; ++r)
                for (u32 c = 0; c < uColumns; ++c) {
                    const u32 i = (e * uRows + r) * uColumns + c;
                    if (i < v->Count())
                        v->m_kWords[i] = v->FromFloat(transpose ? matrices[e].m[c][r] : matrices[e].m[r][c]);
                }
        v->Touch();
        return D3D_OK;
    }
    HRESULT GetMatrixAs(D3DXHANDLE parameter, D3DXMATRIX* matrix, bool transpose) const
    {
        const EffectValue* v = Numeric(parameter);
        if (!v || !matrix)
            return D3DERR_INVALIDCALL;
        std::memset(matrix, 0, sizeof(*matrix));
        for (u32 r = 0; r < v->m_uRows && r < 4; ++r)
            for (u32 c = 0; c < v->m_uColumns && c < 4; ++c) {
                const u32 i = r * v->m_uColumns + c;
                if (i < v->Count())
                    (transpose ? matrix->m[c][r] : matrix->m[r][c]) = v->AsFloat(i);
            }
        return D3D_OK;
    }
};

// What an effect without a state manager sends to: the device itself.
class DeviceStates final : public ID3DXEffectStateManager
{
public:
    explicit DeviceStates(IDirect3DDevice9*& device) : m_pDevice(device) {}
    HRESULT QueryInterface(REFIID, void** object) override
    {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    u32 AddRef() override { return 1; }
    u32 Release() override { return 1; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX* m) override { return m_pDevice->SetTransform(s, m); }
    HRESULT SetMaterial(const D3DMATERIAL9* m) override { return m_pDevice->SetMaterial(m); }
    HRESULT SetLight(DWORD i, const D3DLIGHT9* l) override { return m_pDevice->SetLight(i, l); }
    HRESULT LightEnable(DWORD i, BOOL e) override { return m_pDevice->LightEnable(i, e); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override { return m_pDevice->SetRenderState(s, v); }
    HRESULT SetTexture(DWORD s, IDirect3DBaseTexture9* t) override { return m_pDevice->SetTexture(s, t); }
    HRESULT SetTextureStageState(DWORD s, D3DTEXTURESTAGESTATETYPE t, DWORD v) override
    {
        return m_pDevice->SetTextureStageState(s, t, v);
    }
    HRESULT SetSamplerState(DWORD s, D3DSAMPLERSTATETYPE t, DWORD v) override
    {
        return m_pDevice->SetSamplerState(s, t, v);
    }
    HRESULT SetNPatchMode(float n) override { return m_pDevice->SetNPatchMode(n); }
    HRESULT SetFVF(DWORD f) override { return m_pDevice->SetFVF(f); }
    HRESULT SetVertexShader(IDirect3DVertexShader9* s) override { return m_pDevice->SetVertexShader(s); }
    HRESULT SetVertexShaderConstantF(UINT r, const float* p, UINT n) override
    {
        return m_pDevice->SetVertexShaderConstantF(r, p, n);
    }
    HRESULT SetVertexShaderConstantI(UINT r, const int* p, UINT n) override
    {
        return m_pDevice->SetVertexShaderConstantI(r, p, n);
    }
    HRESULT SetVertexShaderConstantB(UINT r, const BOOL* p, UINT n) override
    {
        return m_pDevice->SetVertexShaderConstantB(r, p, n);
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* s) override { return m_pDevice->SetPixelShader(s); }
    HRESULT SetPixelShaderConstantF(UINT r, const float* p, UINT n) override
    {
        return m_pDevice->SetPixelShaderConstantF(r, p, n);
    }
    HRESULT SetPixelShaderConstantI(UINT r, const int* p, UINT n) override
    {
        return m_pDevice->SetPixelShaderConstantI(r, p, n);
    }
    HRESULT SetPixelShaderConstantB(UINT r, const BOOL* p, UINT n) override
    {
        return m_pDevice->SetPixelShaderConstantB(r, p, n);
    }

private:
    IDirect3DDevice9*& m_pDevice;
};

class Effect final : public BaseEffect<ID3DXEffect>
{
public:
    bool Answers(REFIID riid) const override
    {
        return riid == IID_IUnknown || riid == IID_ID3DXBaseEffect || riid == IID_ID3DXEffect;
    }
    explicit Effect(IDirect3DDevice9* device) : m_pDevice(device) { m_pDevice->AddRef(); }
    ~Effect() override
    {
        m_kCore.m_kPrograms.clear();
        if (m_pManager)
            m_pManager->Release();
        m_pDevice->Release();
    }

    HRESULT CreateShaders()
    {
        for (const auto& p : m_kCore.m_kPrograms) {
            if (p->m_pVertexShader || p->m_pPixelShader)
                continue;
            const DWORD* code = reinterpret_cast<const DWORD*>(p->m_kBlob.data());
            const HRESULT hr = p->m_bVertex ? m_pDevice->CreateVertexShader(code, &p->m_pVertexShader)
                                            : m_pDevice->CreatePixelShader(code, &p->m_pPixelShader);
            if (FAILED(hr))
                return hr;
        }
        return D3D_OK;
    }

    BOOL IsParameterUsed(D3DXHANDLE parameter, D3DXHANDLE technique) override
    {
        const EffectValue* v = m_kCore.FindValue(parameter);
        const Technique* t = m_kCore.FindTechnique(technique);
        if (!v || !t)
            return 0;
        for (const auto& p : t->m_kPasses)
            for (const Program* program : {p->m_pVertex, p->m_pPixel})
                if (program)
                    for (const Binding& b : program->m_kBindings)
                        if (b.m_pValue == v || b.m_pValue->m_pSamplerTexture == v)
                            return 1;
        return 0;
    }
    HRESULT ValidateTechnique(D3DXHANDLE technique) override
    {
        const Technique* t = m_kCore.FindTechnique(technique);
        D3DCAPS9 caps{};
        if (!t || FAILED(m_pDevice->GetDeviceCaps(&caps)))
            return D3DERR_INVALIDCALL;
        for (const auto& p : t->m_kPasses) {
            if (p->m_pVertex && (p->m_pVertex->m_uVersion & 0xFFFF) > (caps.VertexShaderVersion & 0xFFFF))
                return E_FAIL;
            if (p->m_pPixel && (p->m_pPixel->m_uVersion & 0xFFFF) > (caps.PixelShaderVersion & 0xFFFF))
                return E_FAIL;
        }
        return D3D_OK;
    }
    HRESULT SetStateManager(ID3DXEffectStateManager* manager) override
    {
        if (manager)
            manager->AddRef();
        if (m_pManager)
            m_pManager->Release();
        m_pManager = manager;
        // The stamps' face lives as long as the manager, which the effect holds.
        m_pStamps = nullptr;
        void* pvStamps = nullptr;
        if (manager && SUCCEEDED(manager->QueryInterface(IID_ZrD3DXConstantStamps, &pvStamps)) && pvStamps) {
            m_pStamps = static_cast<ZrD3DXConstantStamps*>(pvStamps);
            manager->Release();
        }
        ForgetSends();
        return D3D_OK;
    }
    HRESULT SetTechnique(D3DXHANDLE technique) override
    {
        Technique* t = m_kCore.FindTechnique(technique);
        if (!t)
            return D3DERR_INVALIDCALL;
        m_pTechnique = t;
        return D3D_OK;
    }
    // Nothing is saved whatever the flags: the engine begins with D3DXFX_DONOTSAVESTATE and its kin.
    HRESULT Begin(UINT* passes, DWORD) override
    {
        if (!m_pTechnique && !m_kCore.m_kTechniques.empty())
            m_pTechnique = m_kCore.m_kTechniques[0].get();
        if (!m_pTechnique || m_bBegun)
            return D3DERR_INVALIDCALL;
        m_bBegun = true;
        if (passes)
            *passes = UINT(m_pTechnique->m_kPasses.size());
        return D3D_OK;
    }
    HRESULT BeginPass(UINT index) override
    {
        if (!m_bBegun || m_pPass || index >= m_pTechnique->m_kPasses.size() || m_bLost)
            return D3DERR_INVALIDCALL;
        m_pPass = m_pTechnique->m_kPasses[index].get();
        if (m_pPass->m_bVertexSet)
            Manager().SetVertexShader(m_pPass->m_pVertex ? m_pPass->m_pVertex->m_pVertexShader : nullptr);
        if (m_pPass->m_bPixelSet)
            Manager().SetPixelShader(m_pPass->m_pPixel ? m_pPass->m_pPixel->m_pPixelShader : nullptr);
        for (const ZrD3DXEffectStateDecl& s : m_pPass->m_kStates)
            Manager().SetRenderState(D3DRENDERSTATETYPE(s.m_uState), s.m_uValue);
        const HRESULT hr = Send(false);
        for (const auto& v : m_kCore.m_kParameters)
            v->m_bDirty = false;
        return hr;
    }
    HRESULT CommitChanges() override
    {
        if (!m_pPass)
            return D3D_OK;
        const HRESULT hr = Send(true);
        for (const auto& v : m_kCore.m_kParameters)
            v->m_bDirty = false;
        return hr;
    }
    HRESULT EndPass() override
    {
        if (!m_pPass)
            return D3DERR_INVALIDCALL;
        m_pPass = nullptr;
        return D3D_OK;
    }
    HRESULT End() override
    {
        if (!m_bBegun)
            return D3DERR_INVALIDCALL;
        m_bBegun = false;
        m_pPass = nullptr;
        return D3D_OK;
    }
    HRESULT OnLostDevice() override
    {
        ForgetSends();
        for (const auto& p : m_kCore.m_kPrograms)
            p->ReleaseShader();
        m_bLost = true;
        return D3D_OK;
    }
    HRESULT OnResetDevice() override
    {
        const HRESULT hr = CreateShaders();
        m_bLost = FAILED(hr);
        return hr;
    }

private:
    // The pass's programs' values at their registers; with bChangedOnly those set since the last send.
    HRESULT Send(bool bChangedOnly)
    {
        HRESULT hrFirst = D3D_OK;
        for (Program* program : {m_pPass->m_pVertex, m_pPass->m_pPixel}) {
            if (!program)
                continue;
            for (Binding& b : program->m_kBindings) {
                const EffectValue& v = *b.m_pValue;
                const HRESULT hr = b.m_uSet == D3DXRS_SAMPLER
                                       ? SendSampler(program->m_bVertex, b, bChangedOnly)
                                       : (!bChangedOnly || v.m_bDirty ? SendConstant(program->m_bVertex, b)
                                                                      : D3D_OK);
                if (FAILED(hr) && SUCCEEDED(hrFirst))
                    hrFirst = hr;
            }
        }
        return hrFirst;
    }

    HRESULT SendSampler(bool bVertex, const Binding& b, bool bChangedOnly)
    {
        const EffectValue& v = *b.m_pValue;
        const EffectValue* pkTexture = v.m_pSamplerTexture;
        if (bChangedOnly && !v.m_bDirty && !(pkTexture && pkTexture->m_bDirty))
            return D3D_OK;
        const DWORD uSampler = bVertex ? D3DVERTEXTEXTURESAMPLER0 + b.m_uRegister : b.m_uRegister;
        IDirect3DBaseTexture9* texture = pkTexture ? pkTexture->m_pTexture : v.m_pTexture;
        HRESULT hr = Manager().SetTexture(uSampler, texture);
        for (const ZrD3DXEffectStateDecl& s : v.m_kSamplerStates) {
            const D3DSAMPLERSTATETYPE eType = D3DSAMPLERSTATETYPE(s.m_uState);
            const HRESULT hrState = Manager().SetSamplerState(uSampler, eType, s.m_uValue);
            if (SUCCEEDED(hr))
                hr = hrState;
        }
        return hr;
    }

    // Registers of one element: a column-major matrix a register per column, a row-major one per row, else one.
    static u32 RegistersPerElement(const EffectValue& v, u32 uClass)
    {
        return uClass == D3DXPC_MATRIX_COLUMNS ? v.m_uColumns : uClass == D3DXPC_MATRIX_ROWS ? v.m_uRows : 1;
    }

    // Registers are packed from the value once per change and reused by every pass that sends them.
    static void Pack(Binding& b)
    {
        const EffectValue& v = *b.m_pValue;
        const u32 uPer = RegistersPerElement(v, b.m_uClass);
        const u32 uCount = std::min(b.m_uCount, uPer * std::max(1u, v.m_uElements));
        const u32 uSize = v.m_uRows * v.m_uColumns;
        const bool bBools = b.m_uSet == D3DXRS_BOOL, bInts = b.m_uSet == D3DXRS_INT4;
        b.m_kPacked.assign(size_t(uCount) * (bBools ? 1 : 4), 0);
        if (bBools) {
            for (u32 r = 0; r < uCount; ++r)
                b.m_kPacked[r] = v.AsInt((r / uPer) * uSize) != 0;
            b.m_uPackedVersion = v.m_uVersion;
            return;
        }
        // A register holds element e's column k (column-major), row k (row-major) or the whole vector, lane c at
        // e * size + k * kStride + c * cStride. Float registers of a float value take its words as they are.
        const bool bColumns = b.m_uClass == D3DXPC_MATRIX_COLUMNS, bRows = b.m_uClass == D3DXPC_MATRIX_ROWS;
        const u32 uLanes = std::min(4u, bColumns ? v.m_uRows : v.m_uColumns);
        const u32 uKStride = bColumns ? 1 : bRows ? v.m_uColumns : 0, uCStride = bColumns ? v.m_uColumns : 1;
        const bool bBits = !bInts && v.m_uType == 3;
        u32* puOut = b.m_kPacked.data();
        // Element by element and register by register within it: no division a register (a matrix is packed for
        // every draw whose world changed).
        u32 r = 0;
        for (u32 uElementBase = 0; r < uCount; uElementBase += uSize)
            for (u32 k = 0; k < uPer && r < uCount; ++k, ++r, puOut += 4) {
                const u32 uBase = uElementBase + k * uKStride;
                if (bBits) {
                    for (u32 c = 0; c < uLanes; ++c)
                        puOut[c] = v.m_kWords[uBase + c * uCStride];
                    continue;
                }
                for (u32 c = 0; c < uLanes; ++c) {
                    const u32 i = uBase + c * uCStride;
                    if (bInts) {
                        puOut[c] = u32(v.AsInt(i));
                    } else {
                        const float f = v.AsFloat(i);
                        std::memcpy(&puOut[c], &f, 4);
                    }
                }
            }
        b.m_uPackedVersion = v.m_uVersion;
    }

    void ForgetSends()
    {
        for (const auto& p : m_kCore.m_kPrograms)
            for (Binding& b : p->m_kBindings)
                b.m_uSentStamp = 0;
    }

    // A manager with stamps drops a send of what its bank still holds from this binding's last send: the same
    // value's version, and the bank's stamp as that send left it (no register of the bank changed since).
    HRESULT SendConstant(bool bVertex, Binding& b)
    {
        const u32 uBank = (bVertex ? 0u : 3u) + (b.m_uSet == D3DXRS_INT4 ? 1u : b.m_uSet == D3DXRS_BOOL ? 2u : 0u);
        if (m_pStamps && b.m_uSentStamp != 0 && b.m_uSentVersion == b.m_pValue->m_uVersion &&
            m_pStamps->GetConstantStamp(uBank) == b.m_uSentStamp)
            return D3D_OK;
        const HRESULT hr = SendConstantNow(bVertex, b);
        b.m_uSentStamp = SUCCEEDED(hr) && m_pStamps ? m_pStamps->GetConstantStamp(uBank) : 0;
        b.m_uSentVersion = b.m_pValue->m_uVersion;
        return hr;
    }

    HRESULT SendConstantNow(bool bVertex, Binding& b)
    {
        if (b.m_uPackedVersion != b.m_pValue->m_uVersion)
            Pack(b);
        const u32 uCount = u32(b.m_kPacked.size() / (b.m_uSet == D3DXRS_BOOL ? 1 : 4));
        if (uCount == 0)
            return D3D_OK;
        const u32* puData = b.m_kPacked.data();
        if (b.m_uSet == D3DXRS_BOOL)
            return bVertex ? Manager().SetVertexShaderConstantB(b.m_uRegister, reinterpret_cast<const BOOL*>(puData),
                                                                uCount)
                           : Manager().SetPixelShaderConstantB(b.m_uRegister, reinterpret_cast<const BOOL*>(puData),
                                                               uCount);
        if (b.m_uSet == D3DXRS_INT4)
            return bVertex ? Manager().SetVertexShaderConstantI(b.m_uRegister, reinterpret_cast<const int*>(puData),
                                                                uCount)
                           : Manager().SetPixelShaderConstantI(b.m_uRegister, reinterpret_cast<const int*>(puData),
                                                               uCount);
        return bVertex ? Manager().SetVertexShaderConstantF(b.m_uRegister, reinterpret_cast<const float*>(puData),
                                                            uCount)
                       : Manager().SetPixelShaderConstantF(b.m_uRegister, reinterpret_cast<const float*>(puData),
                                                           uCount);
    }

    ID3DXEffectStateManager& Manager() { return m_pManager ? *m_pManager : m_kDeviceStates; }

    IDirect3DDevice9* m_pDevice;
    ID3DXEffectStateManager* m_pManager = nullptr;
    ZrD3DXConstantStamps* m_pStamps = nullptr;
    DeviceStates m_kDeviceStates{m_pDevice};
    Technique* m_pTechnique = nullptr;
    Pass* m_pPass = nullptr;
    bool m_bBegun = false;
    bool m_bLost = false;
};

class EffectCompiler final : public BaseEffect<ID3DXEffectCompiler>
{
public:
    bool Answers(REFIID riid) const override
    {
        return riid == IID_IUnknown || riid == IID_ID3DXBaseEffect || riid == IID_ID3DXEffectCompiler;
    }
    // The project writes no compiled effects: the "compiled" form is the text, which D3DXCreateEffect reads.
    HRESULT CompileEffect(DWORD, ID3DXBuffer** effect, ID3DXBuffer** errors) override
    {
        if (errors)
            *errors = nullptr;
        if (!effect)
            return D3DERR_INVALIDCALL;
        *effect = nullptr;
        ID3DXBuffer* buffer = nullptr;
        const HRESULT hr = D3DXCreateBuffer(DWORD(m_kCore.m_kText.size()), &buffer);
        if (FAILED(hr))
            return hr;
        std::memcpy(buffer->GetBufferPointer(), m_kCore.m_kText.data(), m_kCore.m_kText.size());
        *effect = buffer;
        return D3D_OK;
    }
};
} // namespace ZrD3DXEffectDetail

HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT length, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, IUnknown*, ID3DXEffect** effect, ID3DXBuffer** errors)
{
    if (errors)
        *errors = nullptr;
    if (effect)
        *effect = nullptr;
    if (!device || !data || !effect)
        return D3DERR_INVALIDCALL;
    ZrD3DXEffectDetail::Effect* object = new (std::nothrow) ZrD3DXEffectDetail::Effect(device);
    if (!object)
        return E_OUTOFMEMORY;
    std::string log;
    if (!object->m_kCore.Build(static_cast<const char*>(data), length, defines, include, flags, log)) {
        object->Release();
        ZrD3DXEffectDetail::MakeTextBuffer(log, errors);
        return D3DXERR_INVALIDDATA;
    }
    const HRESULT hr = object->CreateShaders();
    if (FAILED(hr)) {
        object->Release();
        return hr;
    }
    *effect = object;
    return D3D_OK;
}

HRESULT D3DXCreateEffectCompiler(LPCSTR data, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                                 DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors)
{
    if (errors)
        *errors = nullptr;
    if (compiler)
        *compiler = nullptr;
    if (!data || !compiler)
        return D3DERR_INVALIDCALL;
    ZrD3DXEffectDetail::EffectCompiler* object = new (std::nothrow) ZrD3DXEffectDetail::EffectCompiler();
    if (!object)
        return E_OUTOFMEMORY;
    std::string log;
    if (!object->m_kCore.Build(data, length, defines, include, flags, log)) {
        object->Release();
        ZrD3DXEffectDetail::MakeTextBuffer(log, errors);
        return D3DXERR_INVALIDDATA;
    }
    *compiler = object;
    return D3D_OK;
}
