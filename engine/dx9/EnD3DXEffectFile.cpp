// EnD3DXEffectFile: parsing into parameters and techniques, binding handles, release and re-creation; the
// technique sets' implementation choice and shader descriptions; the techniques' validation and shaders.
//
// Sections: technique; technique set; file.
#include "engine/dx9/EnD3DXEffectFile.h"

#include "engine/dx9/EnD3DXEffectShader.h"
#include "engine/dx9/EnD3DXEffectShaderLib.h"
#include "engine/dx9/EnD3DXEffectStateManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnShaderAttributeDesc.h"

//-----------------------------------------------------------------------------
// technique
//-----------------------------------------------------------------------------

EnD3DXEffectTechnique::EnD3DXEffectTechnique() : m_spRequirements(new EnShaderInfo) {}

EnD3DXEffectTechnique::~EnD3DXEffectTechnique()
{
    EnD3DXEffectShaderLib::Trace("Killing EnD3DXEffectTechnique %d\n", int(m_uImplementation));
    m_kParameters.clear();
    if (m_spShader)
        m_spShader->DetachTechnique();
    m_spShader = nullptr;
}

void EnD3DXEffectTechnique::Initialize(const EnD3DXEffectParser::TechniqueDesc& kDesc)
{
    m_kName = kDesc.m_kTechniqueName;
    m_uImplementation = kDesc.m_uImplementation;
    m_bUsesEngineRenderState = kDesc.m_bUsesEngineRenderState;
    m_bUsesEngineLightState = kDesc.m_bUsesEngineLightState;
    m_bBlendIndicesAsD3DColor = kDesc.m_bBlendIndicesAsD3DColor;
    m_bSoftwareVPRequired = kDesc.m_bSoftwareVPRequired;
    m_bSoftwareVPFallback = kDesc.m_bSoftwareVPFallback;
    m_spRequirements = new EnShaderInfo;
    m_spRequirements->SetName(kDesc.m_kShaderName.c_str());
    m_spRequirements->SetDescription(kDesc.m_kDescription.c_str());
    m_spRequirements->AddToRange(EFFECT_RANGE_VERTEX, kDesc.m_uVertexShaderVersion);
    m_spRequirements->AddToRange(EFFECT_RANGE_PIXEL, kDesc.m_uPixelShaderVersion);
    m_spRequirements->AddToRange(EFFECT_RANGE_USER, kDesc.m_uUserVersion);
    m_spRequirements->SetFlags(EnShaderInfo::FLAG_BIT1 | EnShaderInfo::FLAG_BIT3);
    m_spRequirements->SetValue1(kDesc.m_uBonesPerPartition);
    m_spRequirements->SetValue2(kDesc.m_uNBTMethod);
    m_spRequirements->SetShortValue(u16(kDesc.m_uNBTSourceUV));
    m_spRequirements->SetByte(0, kDesc.m_bSoftwareVPRequired ? 1 : 0);
    m_spRequirements->SetByte(1, kDesc.m_bSoftwareVPFallback ? 1 : 0);
    m_kAdapterTable.CopyFrom(kDesc.m_kAdapterTable);
}

const char* EnD3DXEffectTechnique::GetShaderName() const
{
    const char* pc = m_spRequirements ? m_spRequirements->GetName() : nullptr;
    return pc ? pc : "";
}

const char* EnD3DXEffectTechnique::GetEffectName() const
{
    return m_kName.empty() ? GetShaderName() : m_kName.c_str();
}

void EnD3DXEffectTechnique::UpdateHandles(ID3DXEffect* pkEffect)
{
    if (!pkEffect)
        return;
    const D3DXHANDLE h = pkEffect->GetTechniqueByName(GetEffectName());
    if (h == m_hHandle && h)
        return;
    m_hHandle = h;
    D3DXTECHNIQUE_DESC kDesc{};
    if (!h || FAILED(pkEffect->GetTechniqueDesc(h, &kDesc)))
        return;
    m_uPassCount = kDesc.Passes;
    // Fewer passes keep the larger arrays.
    if (kDesc.Passes > m_kVertex.size()) {
        m_kVertex.assign(kDesc.Passes, 0);
        m_kPixel.assign(kDesc.Passes, 0);
    }
    for (u32 i = 0; i < m_kVertex.size(); ++i) {
        D3DXPASS_DESC kPass{};
        const D3DXHANDLE hPass = i < kDesc.Passes ? pkEffect->GetPass(h, i) : nullptr;
        const bool bOk = hPass && SUCCEEDED(pkEffect->GetPassDesc(hPass, &kPass));
        m_kVertex[i] = bOk && kPass.pVertexShaderFunction ? 1 : 0;
        m_kPixel[i] = bOk && kPass.pPixelShaderFunction ? 1 : 0;
    }
}

EnD3DXEffectShader* EnD3DXEffectTechnique::GetShader(EnDX9Renderer* pkRenderer)
{
    if (m_spShader)
        return m_spShader;
    if (!m_hHandle || !m_pkFile)
        return nullptr;
    ID3DXEffect* pkEffect = nullptr;
    if (!m_pkFile->IsCreatedOnDevice() || !m_pkFile->GetEffect() ||
        FAILED(m_pkFile->GetEffect()->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&pkEffect))))
        return nullptr;
    // The first used bone-matrix parameter of at least the partition's bones decides the skinning form.
    const u32 uBones = m_spRequirements->GetValue1();
    u32 uRows = 4;
    bool bWorldSpace = false;
    if (uBones) {
        for (EnD3DXEffectParameter* pk : m_kParameters) {
            const u32 uMap = pk->GetPredefinedMapping();
            if (uMap < EnD3DXEffectParameter::BONE_FIRST || uMap > EnD3DXEffectParameter::BONE_LAST ||
                pk->GetElementCount() < uBones || !pkEffect->IsParameterUsed(pk->GetHandle(), m_hHandle))
                continue;
            uRows = uMap == 33 || uMap == 35 ? 3 : 4;
            bWorldSpace = uMap == 33 || uMap == 34;
            break;
        }
    }
    if (FAILED(pkEffect->ValidateTechnique(m_hHandle))) {
        pkEffect->Release();
        return nullptr;
    }
    pkEffect->SetStateManager(EnD3DXEffectStateManager::GetInstance(pkRenderer));
    pkEffect->Release();
    EnD3DXEffectShader* pkShader = new EnD3DXEffectShader(this);
    m_spShader = pkShader;
    pkShader->SetName(EnFixedString(GetShaderName()));
    pkShader->SetImplementation(m_uImplementation);
    pkShader->SetRenderStateFlag(m_bUsesEngineRenderState ? 1 : 0);
    pkShader->SetUsesFixedFunctionLights(m_bUsesEngineLightState);
    pkShader->SetConvertBlendIndices(m_bBlendIndicesAsD3DColor);
    if (uBones)
        pkShader->SetBoneMatrices(uRows, bWorldSpace);
    return pkShader;
}

bool EnD3DXEffectTechnique::ReleaseShader()
{
    const bool bHad = m_spShader != nullptr;
    if (m_spShader)
        m_spShader->DetachTechnique();
    m_spShader = nullptr;
    return bHad;
}

void EnD3DXEffectTechnique::ReleaseHandle()
{
    m_hHandle = nullptr;
    if (m_spShader)
        m_spShader->HandleDeviceLost();
}

void EnD3DXEffectTechnique::AddParameter(EnD3DXEffectParameter* pkParameter)
{
    if (pkParameter)
        m_kParameters.push_back(pkParameter);
}

//-----------------------------------------------------------------------------
// technique set
//-----------------------------------------------------------------------------

EnD3DXEffectTechniqueSet::~EnD3DXEffectTechniqueSet()
{
    EnD3DXEffectShaderLib::Trace("Killing EnD3DXEffectTechniqueSet %s\n", m_kName.c_str());
    m_kTechniques.clear();
    m_spDesc = nullptr;
}

void EnD3DXEffectTechniqueSet::AddTechnique(EnD3DXEffectTechnique* pkTechnique)
{
    if (!pkTechnique)
        return;
    const u32 uIndex = pkTechnique->GetImplementation() & 0xFFFF;
    if (uIndex >= m_kTechniques.size())
        m_kTechniques.resize(uIndex + 1);
    if (m_kTechniques[uIndex] && m_pkBest == m_kTechniques[uIndex])
        m_pkBest = nullptr;
    m_kTechniques[uIndex] = pkTechnique;
}

u32 EnD3DXEffectTechniqueSet::GetCount() const
{
    u32 n = 0;
    for (const auto& sp : m_kTechniques)
        n += sp ? 1 : 0;
    return n;
}

EnD3DXEffectShader* EnD3DXEffectTechniqueSet::GetShader(EnDX9Renderer* pkRenderer, u32 uImplementation)
{
    if (uImplementation < m_kTechniques.size() && m_kTechniques[uImplementation])
        return m_kTechniques[uImplementation]->GetShader(pkRenderer);
    return GetBestShader(pkRenderer);
}

EnD3DXEffectShader* EnD3DXEffectTechniqueSet::GetBestShader(EnDX9Renderer* pkRenderer)
{
    if (m_pkBest)
        return m_pkBest->GetShader(pkRenderer);
    for (const auto& sp : m_kTechniques) {
        EnD3DXEffectShader* pkShader = sp ? sp->GetShader(pkRenderer) : nullptr;
        if (!pkShader)
            continue;
        m_pkBest = sp;
        pkShader->SetBestImplementation(true);
        return pkShader;
    }
    return nullptr;
}

EnShaderTechniquesInfo* EnD3DXEffectTechniqueSet::GetShaderDesc(EnD3DXEffectAttributeTable& kTable)
{
    if (m_spDesc)
        return m_spDesc;
    m_spDesc = new EnShaderTechniquesInfo;
    m_spDesc->SetName(m_kName.c_str());
    if (!m_kTechniques.empty() && m_kTechniques[0] && m_kTechniques[0]->GetRequirements())
        m_spDesc->SetDescription(m_kTechniques[0]->GetRequirements()->GetDescription());
    m_spDesc->SetTechniqueCount(GetCount());
    for (u32 i = 0; i < kTable.GetCount(); ++i) {
        auto* pkCopy = new EnShaderAttributeDesc;
        pkCopy->CopyFrom(*kTable.GetAt(i));
        m_spDesc->AddAttribute(pkCopy);
    }
    for (u32 i = 0; i < m_kTechniques.size(); ++i) {
        EnShaderInfo* pkRequirements = m_kTechniques[i] ? m_kTechniques[i]->GetRequirements() : nullptr;
        if (!pkRequirements)
            continue;
        for (u32 r = EFFECT_RANGE_PIXEL; r <= EFFECT_RANGE_USER; ++r) {
            if (pkRequirements->GetMinimum(r) <= pkRequirements->GetMaximum(r)) {
                m_spDesc->AddToRange(r, pkRequirements->GetMinimum(r));
                m_spDesc->AddToRange(r, pkRequirements->GetMaximum(r));
            }
        }
        m_spDesc->SetFlags(pkRequirements->GetFlags());
        m_spDesc->SetValue1(pkRequirements->GetValue1());
        m_spDesc->SetValue2(pkRequirements->GetValue2());
        m_spDesc->SetByte(0, pkRequirements->GetByte(0));
        m_spDesc->SetByte(1, pkRequirements->GetByte(1));
        // A copy per index: the description owns its technique records.
        auto* pkCopy = new EnShaderInfo;
        pkCopy->SetName(pkRequirements->GetName());
        pkCopy->SetDescription(pkRequirements->GetDescription());
        for (u32 r = EFFECT_RANGE_PIXEL; r <= EFFECT_RANGE_USER; ++r)
            if (pkRequirements->GetMinimum(r) <= pkRequirements->GetMaximum(r)) {
                pkCopy->AddToRange(r, pkRequirements->GetMinimum(r));
                pkCopy->AddToRange(r, pkRequirements->GetMaximum(r));
            }
        pkCopy->SetFlags(pkRequirements->GetFlags());
        pkCopy->SetValue1(pkRequirements->GetValue1());
        pkCopy->SetValue2(pkRequirements->GetValue2());
        m_spDesc->SetTechniqueInfo(i, pkCopy);
    }
    return m_spDesc;
}

void EnD3DXEffectTechniqueSet::ReleaseShaders()
{
    for (const auto& sp : m_kTechniques)
        if (sp)
            sp->ReleaseHandle();
}

//-----------------------------------------------------------------------------
// file
//-----------------------------------------------------------------------------

EnD3DXEffectFile::EnD3DXEffectFile() = default;

EnD3DXEffectFile::~EnD3DXEffectFile()
{
    EnD3DXEffectShaderLib::Trace("Killing EnD3DXEffectFile %s\n", m_kPath.c_str());
    if (EnD3DXEffectFactory* pkFactory = EnD3DXEffectFactory::GetInstance(false))
        pkFactory->RemoveEffectFile(m_kPath.c_str());
    ReleaseEffect();
    // Techniques outlive the file while a shader description or a shader holds them: they forget it first.
    for (SetItem& k : m_kSets)
        for (u32 i = 0; i < k.m_spSet->GetSize(); ++i)
            if (EnD3DXEffectTechnique* pk = k.m_spSet->GetTechnique(i)) {
                pk->ReleaseShader();
                pk->SetFile(nullptr);
            }
    m_kSets.clear();
    for (auto& pk : m_kParameters)
        pk->Release();
    m_kParameters.clear();
}

bool EnD3DXEffectFile::SetEffect(ID3DXBaseEffect* pkEffect, IDirect3DDevice9* pkDevice)
{
    if (pkEffect == m_pkEffect)
        return false;
    if (m_pkEffect)
        m_pkEffect->Release();
    m_bCreatedOnDevice = false;
    m_pkEffect = pkEffect;
    if (!Parse())
        return false;
    if (!pkDevice || !pkEffect)
        return true;
    m_bCreatedOnDevice = true;
    return BindToEffect();
}

bool EnD3DXEffectFile::Parse()
{
    if (!m_pkEffect || m_bParsed)
        return true;
    D3DXEFFECT_DESC kDesc{};
    if (FAILED(m_pkEffect->GetDesc(&kDesc)))
        return false;
    EnD3DXEffectParser kParser;
    kParser.ResetCounters();
    for (u32 i = 0; i < kDesc.Parameters; ++i) {
        const EnD3DXEffectParser::ParameterDesc* pkDesc =
            kParser.ParseParameter(m_pkEffect, m_pkEffect->GetParameter(nullptr, i));
        if (!pkDesc)
            continue;
        auto pkParameter = std::make_unique<EnD3DXEffectParameter>();
        if (!pkParameter->Initialize(*pkDesc, m_kAttributes))
            continue;
        pkParameter->SetHandle(m_pkEffect);
        m_kParameters.push_back(std::move(pkParameter));
    }
    auto pkTechniqueDesc = std::make_unique<EnD3DXEffectParser::TechniqueDesc>();
    for (u32 i = 0; i < kDesc.Techniques; ++i) {
        kParser.ParseTechnique(*pkTechniqueDesc, m_pkEffect, m_pkEffect->GetTechnique(i));
        EnPointer<EnD3DXEffectTechnique> spTechnique = new EnD3DXEffectTechnique;
        spTechnique->Initialize(*pkTechniqueDesc);
        spTechnique->SetFile(this);
        AddTechnique(spTechnique);
    }
    // Parameters no technique uses are not kept.
    for (size_t i = m_kParameters.size(); i-- > 0;)
        if (!m_kParameters[i]->IsUsed()) {
            m_kParameters[i]->Release();
            m_kParameters.erase(m_kParameters.begin() + std::ptrdiff_t(i));
        }
    m_bParsed = true;
    return true;
}

void EnD3DXEffectFile::AddTechnique(EnD3DXEffectTechnique* pkTechnique)
{
    if (!pkTechnique)
        return;
    ID3DXEffect* pkEffect = nullptr;
    if (m_pkEffect)
        m_pkEffect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&pkEffect));
    const D3DXHANDLE hTechnique = pkEffect ? pkEffect->GetTechniqueByName(pkTechnique->GetEffectName()) : nullptr;
    for (auto& pk : m_kParameters) {
        // A compiled-only effect cannot tell: every parameter counts as used.
        const bool bUsed = !pkEffect || pkEffect->IsParameterUsed(
                                            pkEffect->GetParameterByName(nullptr, pk->GetName().GetString()),
                                            hTechnique) != 0;
        if (!bUsed)
            continue;
        pk->SetUsed(true);
        pkTechnique->AddParameter(pk.get());
        if (pk->UsesTime())
            pkTechnique->SetUsesTime();
    }
    if (pkEffect)
        pkEffect->Release();
    const char* pcName = pkTechnique->GetShaderName();
    EnD3DXEffectTechniqueSet* pkSet = GetTechniqueSet(pcName);
    if (!pkSet) {
        pkSet = new EnD3DXEffectTechniqueSet;
        pkSet->SetName(pcName);
        m_kSets.push_back({pcName, pkSet});
    }
    pkSet->AddTechnique(pkTechnique);
}

bool EnD3DXEffectFile::BindToEffect()
{
    if (!m_pkEffect || !m_bCreatedOnDevice)
        return false;
    ID3DXEffect* pkEffect = nullptr;
    if (FAILED(m_pkEffect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&pkEffect))) || !pkEffect)
        return false;
    for (auto& pk : m_kParameters)
        pk->SetHandle(pkEffect);
    for (SetItem& k : m_kSets)
        for (u32 i = 0; i < k.m_spSet->GetSize(); ++i)
            if (EnD3DXEffectTechnique* pkTechnique = k.m_spSet->GetTechnique(i))
                pkTechnique->UpdateHandles(pkEffect);
    pkEffect->Release();
    return true;
}

void EnD3DXEffectFile::ReleaseEffect()
{
    if (!m_pkEffect)
        return;
    // Cleared first: each shader's loss handling asks this file to release again.
    ID3DXBaseEffect* pkHeld = m_pkEffect;
    const bool bOnDevice = m_bCreatedOnDevice;
    m_pkEffect = nullptr;
    m_bCreatedOnDevice = false;
    if (bOnDevice) {
        ID3DXEffect* pkEffect = nullptr;
        if (SUCCEEDED(pkHeld->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&pkEffect))) && pkEffect) {
            pkEffect->SetStateManager(nullptr);
            pkEffect->Release();
        }
    }
    for (SetItem& k : m_kSets)
        k.m_spSet->ReleaseShaders();
    pkHeld->Release();
    for (auto& pk : m_kParameters)
        pk->ReleaseTexture();
}

bool EnD3DXEffectFile::Recreate(EnDX9Renderer* pkRenderer)
{
    if (!EnD3DXEffectFactory::GetInstance(true))
        return false;
    EnD3DXEffectFactory::SetRenderer(pkRenderer);
    EnD3DXEffectFactory::GetOrLoadEffectFile(m_kPath.c_str());
    return BindToEffect();
}

EnD3DXEffectTechniqueSet* EnD3DXEffectFile::GetTechniqueSet(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (const SetItem& k : m_kSets)
        if (k.m_kName == pcName)
            return k.m_spSet;
    return nullptr;
}

EnD3DXEffectTechnique* EnD3DXEffectFile::GetFirstTechnique()
{
    m_uSetCursor = 0;
    m_uIndexCursor = 0;
    return GetNextTechnique();
}

EnD3DXEffectTechnique* EnD3DXEffectFile::GetNextTechnique()
{
    while (m_uSetCursor < m_kSets.size()) {
        EnD3DXEffectTechniqueSet* pkSet = m_kSets[m_uSetCursor].m_spSet;
        while (m_uIndexCursor < pkSet->GetSize())
            if (EnD3DXEffectTechnique* pk = pkSet->GetTechnique(u32(m_uIndexCursor++)))
                return pk;
        ++m_uSetCursor;
        m_uIndexCursor = 0;
    }
    return nullptr;
}

EnShaderTechniquesInfo* EnD3DXEffectFile::GetFirstShaderDesc()
{
    m_uDescCursor = 0;
    return GetNextShaderDesc();
}

EnShaderTechniquesInfo* EnD3DXEffectFile::GetNextShaderDesc()
{
    if (m_uDescCursor >= m_kSets.size())
        return nullptr;
    return m_kSets[m_uDescCursor++].m_spSet->GetShaderDesc(m_kAttributes);
}
