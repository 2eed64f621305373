// EnPSSMShadowClickGenerator: the served generators and their configurations.
#include "engine/frame/EnPSSMShadowClickGenerator.h"

EnPSSMShadowClickGenerator::EnPSSMShadowClickGenerator() : EnDefaultShadowClickGenerator(EnFixedString(ms_RTTI.GetName()))
{
}

EnPSSMShadowClickGenerator::~EnPSSMShadowClickGenerator() = default;

bool EnPSSMShadowClickGenerator::ServesGenerator(const EnShadowGenerator* pkGenerator,
                                                 const EnDynamicEffect* pkLight) const
{
    for (const Entry& k : m_kEntries)
        if (k.m_pkGenerator == pkGenerator && k.m_spConfiguration && (!k.m_pkLight || k.m_pkLight == pkLight))
            return true;
    return false;
}

void EnPSSMShadowClickGenerator::SetConfiguration(EnShadowGenerator* pkGenerator, const EnDynamicEffect* pkLight,
                                                  EnPSSMConfiguration* pkConfiguration)
{
    for (Entry& k : m_kEntries)
        if (k.m_pkGenerator == pkGenerator) {
            k.m_pkLight = pkLight;
            k.m_spConfiguration = pkConfiguration;
            return;
        }
    m_kEntries.push_back({pkGenerator, pkLight, EnPointer<EnPSSMConfiguration>(pkConfiguration)});
}

EnPSSMConfiguration* EnPSSMShadowClickGenerator::GetConfiguration(const EnShadowGenerator* pkGenerator) const
{
    for (const Entry& k : m_kEntries)
        if (k.m_pkGenerator == pkGenerator)
            return k.m_spConfiguration;
    return nullptr;
}
