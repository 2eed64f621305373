// EnStandardMaterial_bench: GenerateDescriptor over 10,000 render objects (base map, three point lights, fog, one
// shadowed light) beside a plain loop that reads the same property fields and walks the same light lists into a
// struct, the reference the generation is measured against.
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/material/EnStandardMaterial.h"
#include "tests/EnTestMaterialScope.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr u32 OBJECTS = 10000;

// A mesh-like object: normals and one coordinate set, looked up by handle.
class BenchGeometry : public EnRenderObject
{
public:
    BenchGeometry()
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

struct Scene
{
    EnTestMaterialScope m_kScope;
    EnPointer<EnObject> m_spTexture{new EnNode};
    std::vector<EnPointer<BenchGeometry>> m_kObjects;
    std::vector<EnPointer<EnObject>> m_kLights;
    EnShadowMap m_kMap;
    std::vector<EnPointer<EnShadowGenerator>> m_kGenerators;
    EnPointer<EnStandardMaterial> m_spMaterial{new EnStandardMaterial(nullptr, false)};

    Scene()
    {
        if (!EnShadowManager::GetShadowManager())
            EnShadowManager::Initialize();
        for (u32 i = 0; i < OBJECTS; ++i) {
            EnPointer<BenchGeometry> spObject(new BenchGeometry);
            EnPointer<EnPropertyState> spState(new EnPropertyState);
            auto* pkTexturing = new EnTexturingProperty;
            pkTexturing->SetApplyMode(2);
            pkTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(m_spTexture, 0));
            spState->SetProperty(pkTexturing);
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
            auto* pkGenerator = new EnShadowGenerator(pkSun);
            EnDefaultShadowClickGenerator::InstallDefaultCallbacks(pkGenerator);
            pkGenerator->SetOwnerData(&m_kMap);
            pkGenerator->SetShadowTechnique(EnShadowManager::GetShadowManager()->GetActiveShadowTechnique(0u));
            m_kGenerators.push_back(EnPointer<EnShadowGenerator>(pkGenerator));
            pkSun->SetShadowGenerator(pkGenerator);
            spEffects->AddEffect(pkSun);
            spObject->SetPropertyState(spState);
            spObject->SetEffectState(spEffects);
            m_kObjects.push_back(spObject);
        }
    }
    ~Scene() { EnShadowManager::Shutdown(); }
};

Scene& GetScene()
{
    static Scene* s_pkScene = new Scene; // kept to the end of the run: the engine outlives the benchmarks
    return *s_pkScene;
}

void BM_GenerateDescriptor(benchmark::State& kState)
{
    Scene& kScene = GetScene();
    EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(EnFragmentMaterial::DESCRIPTOR_BUFFER_WORDS));
    for (auto _ : kState) {
        for (const EnPointer<BenchGeometry>& sp : kScene.m_kObjects) {
            std::fill(spDescriptor->GetWords(), spDescriptor->GetWords() + spDescriptor->GetWordCount(), 0u);
            kScene.m_spMaterial->GenerateDescriptor(sp, sp->GetPropertyState(), sp->GetEffectState(), *spDescriptor);
            benchmark::DoNotOptimize(spDescriptor->GetWords()[1]);
        }
    }
    kState.SetItemsProcessed(kState.iterations() * OBJECTS);
}
BENCHMARK(BM_GenerateDescriptor)->Unit(benchmark::kMillisecond);

// The same reads into a plain struct: the fields and streams the steps look at, and the light lists walked three
// times with a class test and the shadow checks per light.
struct PlainState
{
    u32 uApply, uBaseSet, uFog, uSpecular, uAlpha, uColors, uPoint, uDir, uSpot, uShadows;
    bool bNormal, bTexCoords;
};

void BM_PlainFieldReads(benchmark::State& kState)
{
    Scene& kScene = GetScene();
    EnFixedString kNormal, kTexCoord;
    kNormal.SetHandle(EnRenderObject::GetCommonSemantic(2));
    kTexCoord.SetHandle(EnRenderObject::GetCommonSemantic(5));
    for (auto _ : kState) {
        for (const EnPointer<BenchGeometry>& sp : kScene.m_kObjects) {
            PlainState k = {};
            const EnPropertyState* pkState = sp->GetPropertyState();
            const auto* pkTexturing = static_cast<const EnTexturingProperty*>(pkState->GetProperty(EnProperty::TEXTURING));
            k.uApply = pkTexturing->GetApplyMode();
            for (u32 i = 0; i < EnTexturingProperty::DECAL_BASE; ++i)
                if (const EnTexturingProperty::Map* pkMap = pkTexturing->GetMap(i))
                    k.uBaseSet += pkMap->GetTexture() ? pkMap->GetCoordSet() : 0;
            k.uFog = static_cast<const EnFogProperty*>(pkState->GetProperty(EnProperty::FOG))->GetFog();
            k.uSpecular = static_cast<const EnSpecularProperty*>(pkState->GetProperty(EnProperty::SPECULAR))->GetSpecular();
            k.uAlpha = static_cast<const EnAlphaProperty*>(pkState->GetProperty(EnProperty::ALPHA))->GetAlphaTesting();
            k.uColors = static_cast<const EnVertexColorProperty*>(pkState->GetProperty(EnProperty::VERTEX_COLOR))
                            ->GetSourceMode();
            k.bNormal = sp->ContainsData(kNormal, 0);
            k.bTexCoords = sp->ContainsAnyData(kTexCoord);
            for (u32 uPass = 0; uPass < 3; ++uPass)
                for (const EnDynamicEffectState::ListItem* pk = sp->GetEffectState()->GetLightList(); pk;
                     pk = pk->m_pkNext) {
                    const EnDynamicEffect* pkLight = pk->m_pkEffect;
                    if (!pkLight->GetSwitch() || pkLight->GetEffectType() != 2 + uPass)
                        continue;
                    if (pkLight->GetRTTI()->IsKindOf(&EnPointLight::ms_RTTI))
                        ++k.uPoint;
                    else
                        ++k.uDir;
                    if (const EnShadowGenerator* pkGenerator = EnShadowGenerator::GetFromEffect(pkLight))
                        k.uShadows += pkGenerator->GetActive() && pkGenerator->HasShadowMap();
                }
            benchmark::DoNotOptimize(k);
        }
    }
    kState.SetItemsProcessed(kState.iterations() * OBJECTS);
}
BENCHMARK(BM_PlainFieldReads)->Unit(benchmark::kMillisecond);
} // namespace
