// EnShadowManager: the instance, the technique tables and the start with the three standard techniques.
#include "engine/frame/EnShadowManager.h"

#include "core/ZrLogger.h"

EnShadowManager* EnShadowManager::ms_pkManager = nullptr;

bool EnShadowManager::Initialize()
{
    if (ms_pkManager) {
        ZR_LOG_WARNING("EnShadowManager::Initialize: the shadow system runs already");
        return false;
    }
    ms_pkManager = new EnShadowManager;
    ms_pkManager->RegisterShadowTechnique(new EnStandardShadowTechnique(STANDARD_TECHNIQUE_ID));
    ms_pkManager->RegisterShadowTechnique(new EnPCFShadowTechnique(PCF_TECHNIQUE_ID));
    ms_pkManager->RegisterShadowTechnique(new EnVSMShadowTechnique(VSM_TECHNIQUE_ID));
    ms_pkManager->SetActiveShadowTechnique(0, ms_pkManager->GetKnownShadowTechnique(STANDARD_TECHNIQUE_ID));
    if (ms_pfnShadowWriteHook)
        ms_pfnShadowWriteHook(*ms_pkManager);
    return true;
}

EnRefObject* EnShadowManager::GetShadowWriteMaterial(u32 uLightKind) const
{
    return uLightKind < EnShadowTechnique::LIGHT_KIND_COUNT ? m_aspShadowWriteMaterials[uLightKind].Get() : nullptr;
}

void EnShadowManager::SetShadowWriteMaterial(u32 uLightKind, EnRefObject* pkMaterial)
{
    if (uLightKind < EnShadowTechnique::LIGHT_KIND_COUNT)
        m_aspShadowWriteMaterials[uLightKind] = pkMaterial;
}

void EnShadowManager::Shutdown()
{
    delete ms_pkManager;
    ms_pkManager = nullptr;
}

EnShadowTechnique* EnShadowManager::GetActiveShadowTechnique(u32 uSlot) const
{
    return uSlot < MAX_ACTIVE_TECHNIQUES ? m_aspActive[uSlot].Get() : nullptr;
}

bool EnShadowManager::SetActiveShadowTechnique(u32 uSlot, EnShadowTechnique* pkTechnique)
{
    if (uSlot >= MAX_ACTIVE_TECHNIQUES)
        return false;
    m_aspActive[uSlot] = pkTechnique;
    if (pkTechnique)
        pkTechnique->SetActiveTechniqueSlot(u16(uSlot));
    return true;
}

EnShadowTechnique* EnShadowManager::GetKnownShadowTechnique(u16 uTechniqueID) const
{
    return uTechniqueID < MAX_KNOWN_TECHNIQUES ? m_aspKnown[uTechniqueID].Get() : nullptr;
}

bool EnShadowManager::RegisterShadowTechnique(EnShadowTechnique* pkTechnique)
{
    if (!pkTechnique || pkTechnique->GetTechniqueID() == 0 || pkTechnique->GetTechniqueID() >= MAX_KNOWN_TECHNIQUES) {
        ZR_LOG_WARNING("EnShadowManager::RegisterShadowTechnique: no technique or an identifier outside 1-15");
        EnPointer<EnShadowTechnique> spDrop(pkTechnique);
        return false;
    }
    m_aspKnown[pkTechnique->GetTechniqueID()] = pkTechnique;
    return true;
}

bool EnShadowManager::SetShadowGeneratorActive(EnShadowGenerator* pkGenerator, bool bActive)
{
    if (!pkGenerator)
        return false;
    for (size_t i = 0; i < m_kActiveGenerators.size(); ++i)
        if (m_kActiveGenerators[i] == pkGenerator) {
            if (!bActive)
                m_kActiveGenerators.erase(m_kActiveGenerators.begin() + i);
            return true;
        }
    if (!bActive)
        return true;
    if (m_kActiveGenerators.size() >= MAX_ACTIVE_GENERATORS)
        return false;
    m_kActiveGenerators.emplace_back(pkGenerator);
    return true;
}

void EnShadowManager::MarkActiveShadowMapsDirty()
{
    for (EnShadowGenerator* pk : m_kActiveGenerators)
        if (pk->GetActive())
            pk->MarkShadowMapsDirty();
}
