// EnPSSMShadowClickGenerator: the shadow click generator of parallel-split shadow maps: the directional lights whose
// maps it splits into slices, each generator with its configuration (slice count, slice transitions).
#pragma once

#include "engine/frame/EnPSSMConfiguration.h"
#include "engine/frame/EnShadowClickGenerator.h"

#include <vector>

class EnDynamicEffect;
class EnShadowGenerator;

class EnPSSMShadowClickGenerator : public EnDefaultShadowClickGenerator
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnPSSMShadowClickGenerator;
    EnPSSMShadowClickGenerator();
    ~EnPSSMShadowClickGenerator() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // Whether it splits the maps of that generator of that light: a generator with a configuration, whose light is
    // the given one (any light when the generator was registered without one).
    bool ServesGenerator(const EnShadowGenerator* pkGenerator, const EnDynamicEffect* pkLight) const;
    // Registers (or replaces) the generator's configuration; held.
    void SetConfiguration(EnShadowGenerator* pkGenerator, const EnDynamicEffect* pkLight,
                          EnPSSMConfiguration* pkConfiguration);
    // Null when the generator is not served.
    EnPSSMConfiguration* GetConfiguration(const EnShadowGenerator* pkGenerator) const;

private:
    struct Entry
    {
        const EnShadowGenerator* m_pkGenerator;
        const EnDynamicEffect* m_pkLight;
        EnPointer<EnPSSMConfiguration> m_spConfiguration;
    };
    std::vector<Entry> m_kEntries;
};
