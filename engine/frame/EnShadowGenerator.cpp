// EnShadowGenerator: the exclusion lists, maps and technique.
#include "engine/frame/EnShadowGenerator.h"

#include "engine/frame/EnShadowTechnique.h"
#include "engine/main/EnDynamicEffect.h"

EnShadowGenerator::~EnShadowGenerator() = default;

bool EnShadowGenerator::Contains(const EnPtrList<EnNode>& kList, const EnNode* pkNode)
{
    for (auto* pkPos = kList.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement == pkNode)
            return true;
    return false;
}

EnShadowGenerator* EnShadowGenerator::GetFromEffect(const EnDynamicEffect* pkEffect)
{
    // Only this class is ever set as a light's generator.
    return pkEffect ? static_cast<EnShadowGenerator*>(pkEffect->GetShadowGenerator()) : nullptr;
}

bool EnShadowGenerator::IsUnaffectedReceiver(const EnAVObject* pkObject) const
{
    if (m_kUnaffectedReceivers.IsEmpty())
        return false;
    for (const EnAVObject* pk = pkObject; pk; pk = pk->GetParent())
        for (auto* pkPos = m_kUnaffectedReceivers.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            if (pkPos->m_pkElement == pk)
                return true;
    return false;
}

bool EnShadowGenerator::HasShadowMap() const
{
    for (const EnPointer<EnObject>& sp : m_kShadowMaps)
        if (sp)
            return true;
    return false;
}

EnShadowTechnique* EnShadowGenerator::GetShadowTechnique() const
{
    return static_cast<EnShadowTechnique*>(m_spTechnique.Get());
}

void EnShadowGenerator::SetShadowTechnique(EnShadowTechnique* pkTechnique)
{
    m_spTechnique = pkTechnique;
}
