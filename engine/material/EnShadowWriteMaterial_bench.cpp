// EnShadowWriteMaterial_bench: the spot shadow-write material's GenerateDescriptor over 10,000 casters (alpha-tested
// base map, three point lights, fog, a shadowed sun) beside the standard material's for the same casters, the
// reference it is measured against: it reads less, so it should take at most as long.
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/material/EnShadowWriteMaterial.h"
#include "engine/material/fragments/EnShadowWriteFragments.h"
#include "tests/EnTestMaterialScope.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr u32 CASTERS = 10000;

// A mesh-like caster: normals and one coordinate set, looked up by handle.
class CasterGeometry : public EnRenderObject
{
public:
    CasterGeometry()
    {
        m_kNormal.SetHandle(EnRenderObject::GetCommonSemantic(2));
        m_kTexCoord.SetHandle(EnRenderObject::GetCommonSemantic(5));
    }
    bool RequiresMaterialOption(const EnFixedString&) const override { return false; }
    bool ContainsData(const EnFixedString& k, u32 uIndex) const override
    {
        return uIndex == 0 && (k == m_kNormal || k == m_kTexCoord);
    }
    bool ContainsAnyData(const EnFixedString& k) const override { return k == m_kNormal || k == m_kTexCoord; }

private:
    EnFixedString m_kNormal, m_kTexCoord;
};

struct CasterScene
{
    EnTestMaterialScope m_kScope;
    EnPointer<EnObject> m_spTexture{new EnNode};
    std::vector<EnPointer<CasterGeometry>> m_kCasters;
    std::vector<EnPointer<EnObject>> m_kLights;
    std::vector<EnPointer<EnShadowGenerator>> m_kGenerators;
    EnPointer<EnStandardMaterial> m_spStandard;
    EnPointer<EnShadowWriteMaterial> m_spWriter;

    CasterScene()
    {
        if (!EnShadowManager::GetShadowManager())
            EnShadowManager::Initialize();
        m_spStandard = new EnStandardMaterial(nullptr, false);
        m_spWriter = new EnSpotShadowWriteMaterial(CreateSpotShadowWriteLibrary(), false);
        for (u32 i = 0; i < CASTERS; ++i) {
            EnPointer<CasterGeometry> spCaster(new CasterGeometry);
            EnPointer<EnPropertyState> spState(new EnPropertyState);
            auto* pkTexturing = new EnTexturingProperty;
            pkTexturing->SetApplyMode(2);
            pkTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(m_spTexture, 0));
            spState->SetProperty(pkTexturing);
            auto* pkAlpha = new EnAlphaProperty;
            pkAlpha->SetFlags(u16(0x200 | (4 << 10)));
            spState->SetProperty(pkAlpha);
            auto* pkFog = new EnFogProperty;
            pkFog->SetFog(true);
            spState->SetProperty(pkFog);
            EnPointer<EnDynamicEffectState> spEffects(new EnDynamicEffectState);
            for (u32 l = 0; l < 3; ++l) {
                auto* pkLight = new EnPointLight;
                m_kLights.push_back(EnPointer<EnObject>(pkLight));
                spEffects->AddEffect(pkLight);
            }
            auto* pkSun = new EnDirectionalLight;
            m_kLights.push_back(EnPointer<EnObject>(pkSun));
            auto* pkGenerator = new EnShadowGenerator;
            pkGenerator->AddShadowMap(m_spTexture);
            pkGenerator->SetShadowTechnique(EnShadowManager::GetShadowManager()->GetActiveShadowTechnique(0));
            m_kGenerators.push_back(EnPointer<EnShadowGenerator>(pkGenerator));
            pkSun->SetShadowGenerator(pkGenerator);
            spEffects->AddEffect(pkSun);
            spCaster->SetPropertyState(spState);
            spCaster->SetEffectState(spEffects);
            m_kCasters.push_back(spCaster);
        }
    }
};

CasterScene& GetCasterScene()
{
    static CasterScene* s_pkScene = new CasterScene; // kept to the end of the run: the engine outlives the benchmarks
    return *s_pkScene;
}

void RunDescriptors(benchmark::State& kState, EnFragmentMaterial* pkMaterial)
{
    CasterScene& kScene = GetCasterScene();
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
    for (auto _ : kState) {
        for (const EnPointer<CasterGeometry>& sp : kScene.m_kCasters) {
            std::fill(spDescriptor->GetWords(), spDescriptor->GetWords() + spDescriptor->GetWordCount(), 0u);
            pkMaterial->GenerateDescriptor(sp, sp->GetPropertyState(), sp->GetEffectState(), *spDescriptor);
            benchmark::DoNotOptimize(spDescriptor->GetWords()[1]);
        }
    }
    kState.SetItemsProcessed(kState.iterations() * CASTERS);
}

void BM_ShadowWriteGenerateDescriptor(benchmark::State& kState)
{
    RunDescriptors(kState, GetCasterScene().m_spWriter);
}
BENCHMARK(BM_ShadowWriteGenerateDescriptor)->Unit(benchmark::kMillisecond);

void BM_ShadowWriteReferenceStandardDescriptor(benchmark::State& kState)
{
    RunDescriptors(kState, GetCasterScene().m_spStandard);
}
BENCHMARK(BM_ShadowWriteReferenceStandardDescriptor)->Unit(benchmark::kMillisecond);
} // namespace
