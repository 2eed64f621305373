// EnMaterialInstance: when to ask the material again, and the renumbering of the adapter table against a mesh.
#include "engine/material/EnMaterialInstance.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnRenderObject.h"
#include "engine/material/EnMaterialLibrary.h"
#include "engine/material/EnVSMBlurMaterial.h"
#include "engine/mesh/EnMesh.h"

#include <vector>

EnMaterialInstance::EnMaterialInstance(EnMaterial* pkMaterial, u32 uExtraData)
    : m_spMaterial(pkMaterial), m_uExtraData(uExtraData)
{
}

EnMaterialInstance::~EnMaterialInstance() { ClearCachedShader(); }

void EnMaterialInstance::ClearCachedShader()
{
    if (m_spShader && m_pvGeometryBinding)
        m_spShader->ReleaseGeometryBinding(m_pvGeometryBinding);
    m_pvGeometryBinding = nullptr;
    m_spShader = nullptr;
    m_kAdapterTable.ResetTable(0);
}

EnShader* EnMaterialInstance::GetCurrentShader(EnRenderObject* pkObject, EnPropertyState* pkState,
                                               EnDynamicEffectState* pkEffects)
{
    if (!m_spMaterial)
        return m_spShader;
    bool bAsk = false;
    if (m_uUpdateState == UPDATE_ON_FLAG)
        bAsk = pkObject && pkObject->GetMaterialNeedsUpdate();
    else if (m_uUpdateState == UPDATE_ALWAYS)
        bAsk = true;
    // The extra data travels as a signed integer in the pointer-sized word.
    void* pvExtra = reinterpret_cast<void*>(static_cast<intptr_t>(static_cast<i32>(m_uExtraData)));
    if (bAsk && m_spShader && m_spMaterial->IsShaderCurrent(m_spShader, pkObject, pkState, pkEffects, pvExtra))
        bAsk = false;
    if (bAsk) {
        EnPointer<EnShader> spShader = m_spMaterial->GetCurrentShader(pkObject, pkState, pkEffects, pvExtra);
        ClearCachedShader();
        if (spShader) {
            m_spShader = spShader;
            if (!m_spShader->SetupGeometry(pkObject, this))
                ClearCachedShader();
        }
    }
    m_uUpdateState = UPDATE_ON_FLAG;
    return m_spShader;
}

void EnMaterialInstance::UpdateSemanticAdapterTable(const EnMesh* pkMesh)
{
    if (!m_spShader || !pkMesh)
        return;
    const EnSemanticAdapterTable& kShaderTable = m_spShader->GetSemanticAdapterTable();
    m_kAdapterTable.CopyFrom(kShaderTable);
    const u32 n = m_kAdapterTable.GetEntryCount();
    // First occurrences count the entries sharing their name; later ones point back as -j.
    std::vector<i16> kSlots(n, 0);
    bool bMissing = false;
    for (u32 i = 0; i < n; ++i) {
        const EnSemanticAdapterTable::Entry& kEntry = m_kAdapterTable.GetEntry(i);
        if (kEntry.m_kGenericSemantic.IsNull()) {
            kSlots[i] = static_cast<i16>(-static_cast<i32>(i));
            continue;
        }
        if (!pkMesh->ContainsData(kEntry.m_kGenericSemantic, kEntry.m_uGenericIndex))
            bMissing = true;
        bool bFound = false;
        for (u32 j = 0; j < i && !bFound; ++j)
            if (kSlots[j] > 0 && m_kAdapterTable.GetEntry(j).m_kGenericSemantic == kEntry.m_kGenericSemantic) {
                ++kSlots[j];
                kSlots[i] = static_cast<i16>(-static_cast<i32>(j));
                bFound = true;
            }
        if (!bFound)
            kSlots[i] = 1;
    }
    if (!bMissing)
        return;
    for (u32 i = 0; i < n; ++i)
        if (kSlots[i] > 0 &&
            pkMesh->GetSemanticCount(m_kAdapterTable.GetEntry(i).m_kGenericSemantic) < static_cast<u32>(kSlots[i]))
            return;
    for (u32 i = 0; i < n; ++i) {
        const EnFixedString kName = m_kAdapterTable.GetEntry(i).m_kGenericSemantic;
        if (kName.IsNull())
            continue;
        const u32 uOwner = kSlots[i] > 0 ? i : static_cast<u32>(-kSlots[i]);
        const u32 uStart = kSlots[i] > 0 ? 0 : static_cast<u32>(kSlots[uOwner]);
        // A mesh holding one semantic and index twice passes the count check with too few distinct indices; the
        // index is one byte, so the search stops there and the shader's numbering stands.
        u32 uIndex = uStart;
        while (uIndex < 256 && !pkMesh->ContainsData(kName, uIndex))
            ++uIndex;
        if (uIndex >= 256) {
            m_kAdapterTable.CopyFrom(kShaderTable);
            return;
        }
        m_kAdapterTable.SetGenericSemantic(i, kName, static_cast<u8>(uIndex));
        kSlots[uOwner] = static_cast<i16>(uIndex + 1);
    }
}

//-----------------------------------------------------------------------------
// The instances of one render object
//-----------------------------------------------------------------------------

EnMaterialInstanceList* EnMaterialInstanceList::Get(EnRenderObject* pkObject, bool bCreate)
{
    if (!pkObject)
        return nullptr;
    if (!pkObject->GetMaterialInstances() && bCreate)
        pkObject->SetMaterialInstances(new EnMaterialInstanceList());
    return static_cast<EnMaterialInstanceList*>(pkObject->GetMaterialInstances());
}

i32 EnMaterialInstanceList::Find(const EnMaterial* pkMaterial) const
{
    for (u32 i = 0; i < m_kInstances.size(); ++i)
        if (m_kInstances[i]->GetMaterial() == pkMaterial)
            return static_cast<i32>(i);
    return NO_ACTIVE;
}

bool EnMaterialInstanceList::ApplyMaterial(EnRenderObject* pkObject, EnMaterial* pkMaterial, u32 uExtraData)
{
    if (!pkObject || !pkMaterial)
        return false;
    EnMaterialInstanceList* pkList = Get(pkObject, true);
    if (pkList->Find(pkMaterial) != NO_ACTIVE)
        return false;
    pkList->m_kInstances.push_back(std::make_unique<EnMaterialInstance>(pkMaterial, uExtraData));
    return true;
}

bool EnMaterialInstanceList::ApplyAndActivateMaterial(EnRenderObject* pkObject, EnMaterial* pkMaterial,
                                                      u32 uExtraData)
{
    if (!pkObject)
        return false;
    EnMaterialInstanceList* pkList = Get(pkObject, pkMaterial != nullptr);
    if (!pkMaterial) {
        if (pkList)
            pkList->m_iActive = NO_ACTIVE;
        return true;
    }
    // One search: a mesh without a material of its own has the default applied and activated on every draw.
    i32 iIndex = pkList->Find(pkMaterial);
    if (iIndex == NO_ACTIVE) {
        pkList->m_kInstances.push_back(std::make_unique<EnMaterialInstance>(pkMaterial, uExtraData));
        iIndex = static_cast<i32>(pkList->m_kInstances.size() - 1);
    }
    pkList->m_iActive = iIndex;
    return true;
}

bool EnMaterialInstanceList::SetActiveMaterial(EnRenderObject* pkObject, EnMaterial* pkMaterial)
{
    EnMaterialInstanceList* pkList = Get(pkObject, false);
    if (!pkList)
        return false;
    pkList->m_iActive = pkMaterial ? pkList->Find(pkMaterial) : NO_ACTIVE;
    return pkList->m_iActive != NO_ACTIVE;
}

bool EnMaterialInstanceList::RemoveMaterial(EnRenderObject* pkObject, EnMaterial* pkMaterial)
{
    EnMaterialInstanceList* pkList = Get(pkObject, false);
    const i32 iIndex = pkList && pkMaterial ? pkList->Find(pkMaterial) : NO_ACTIVE;
    if (iIndex == NO_ACTIVE)
        return false;
    const i32 iLast = static_cast<i32>(pkList->m_kInstances.size()) - 1;
    if (pkList->m_iActive == iIndex)
        pkList->m_iActive = NO_ACTIVE;
    else if (pkList->m_iActive == iLast)
        pkList->m_iActive = iIndex;
    // The instance hands its binding back to its shader as it goes.
    pkList->m_kInstances[iIndex] = std::move(pkList->m_kInstances[iLast]);
    pkList->m_kInstances.pop_back();
    return true;
}

EnShader* EnMaterialInstanceList::GetActiveShader(EnRenderObject* pkObject)
{
    EnMaterialInstanceList* pkList = Get(pkObject, false);
    EnMaterialInstance* pkInstance = pkList ? pkList->GetAt(static_cast<u32>(pkList->m_iActive)) : nullptr;
    if (!pkInstance)
        return nullptr;
    return pkInstance->GetCurrentShader(pkObject, pkObject->GetPropertyState(), pkObject->GetEffectState());
}

EnShader* EnMaterialInstanceList::GetActiveShaderAndBinding(EnRenderObject* pkObject, void** ppvBinding,
                                                            bool* pbHasActive)
{
    EnMaterialInstanceList* pkList = Get(pkObject, false);
    EnMaterialInstance* pkInstance = pkList ? pkList->GetAt(static_cast<u32>(pkList->m_iActive)) : nullptr;
    if (pbHasActive)
        *pbHasActive = pkInstance != nullptr;
    if (ppvBinding)
        *ppvBinding = nullptr;
    if (!pkInstance)
        return nullptr;
    EnShader* pkShader =
        pkInstance->GetCurrentShader(pkObject, pkObject->GetPropertyState(), pkObject->GetEffectState());
    if (ppvBinding)
        *ppvBinding = pkShader ? pkInstance->GetGeometryBinding() : nullptr;
    return pkShader;
}

EnMaterial* EnMaterialInstanceList::GetActiveMaterial(EnRenderObject* pkObject)
{
    EnMaterialInstanceList* pkList = Get(pkObject, false);
    EnMaterialInstance* pkInstance = pkList ? pkList->GetAt(static_cast<u32>(pkList->m_iActive)) : nullptr;
    return pkInstance ? pkInstance->GetMaterial() : nullptr;
}

void EnMaterialInstanceList::InstallRendererService(bool bInstall)
{
    EnRenderer::MaterialServices kServices = EnRenderer::GetMaterialServices();
    kServices.m_pfnApplyAndActivateMaterial = bInstall ? &ApplyAndActivateMaterial : nullptr;
    kServices.m_pfnGetActiveShader = bInstall ? &GetActiveShaderAndBinding : nullptr;
    kServices.m_pfnGetActiveMaterial = bInstall ? &GetActiveMaterial : nullptr;
    kServices.m_pfnFindMaterial = bInstall ? &EnMaterialLibrary::CreateMaterial : nullptr;
    kServices.m_pfnCreateVSMBlurMaterial = bInstall ? &EnVSMBlurMaterial::Create : nullptr;
    EnRenderer::SetMaterialServices(kServices);
}
