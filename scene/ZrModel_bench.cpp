// ZrModel benchmarks (by hand): the LOD choice of 10,000 models with three ranges each as the camera moves, against
// a plain loop of the same distance, hysteresis and range comparison over a std::vector (goal: at most 2x); and
// binding 100 materials to 100 meshes, against cloning the meshes' properties directly (reported, no goal).
#include "engine/main/EnRenderStateProperties.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr u32 MODEL_COUNT = 10000;
constexpr f32 RANGES[3] = {0.0f, 10.0f, 20.0f};
constexpr f32 HYSTERESIS = 0.05f;

struct PlainModel
{
    f32 m_afPosition[3];
    i32 m_iCurrent;
};

u32 PlainChoose(const PlainModel& model, f32 d)
{
    if (model.m_iCurrent >= 0) {
        const f32 range = RANGES[model.m_iCurrent];
        if ((1.0f - HYSTERESIS) * range <= d && d <= (1.0f + HYSTERESIS) * range)
            return u32(model.m_iCurrent);
    }
    for (u32 i = 3; i-- > 0;)
        if (RANGES[i] <= d)
            return i;
    return 0;
}

struct Fixture
{
    Fixture()
    {
        ZrTestStartSceneFramework();
        for (u32 i = 0; i < MODEL_COUNT; ++i) {
            const f32 x = f32(i % 100) * 0.3f;
            ZrRefPtr<ZrModel> model(new ZrModel);
            model->SetLodCount(3);
            for (u32 r = 0; r < 3; ++r)
                model->SetLodRange(r, RANGES[r]);
            model->SetLodHysteresisThreshold(HYSTERESIS);
            model->GetSceneGraphRoot()->SetLocalTranslation(ZrVec3(x, f32(i / 100), 0.0f));
            m_kModels.push_back(model);
            m_kPlain.push_back({{x, f32(i / 100), 0.0f}, -1});
        }
    }
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    std::vector<PlainModel> m_kPlain;
};

Fixture& Shared()
{
    static Fixture s_kFixture;
    return s_kFixture;
}

// The camera walks back and forth along x, looking along x.
f32 CameraX(u64 step)
{
    return -f32(step % 60) * 0.5f;
}

void BM_ModelLodChoice(benchmark::State& state)
{
    Fixture& fixture = Shared();
    u64 step = 0;
    const ZrVec3 view(1.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        const ZrVec3 camera(CameraX(step++), 0.0f, 0.0f);
        for (const ZrRefPtr<ZrModel>& model : fixture.m_kModels)
            model->UpdateLod(camera, view, 1.0f);
        benchmark::DoNotOptimize(fixture.m_kModels.front()->GetCurrentLod());
    }
    state.SetItemsProcessed(i64(state.iterations()) * MODEL_COUNT);
}
BENCHMARK(BM_ModelLodChoice);

void BM_PlainLodChoiceReference(benchmark::State& state)
{
    Fixture& fixture = Shared();
    u64 step = 0;
    const f32 view[3] = {1.0f, 0.0f, 0.0f};
    for (auto _ : state) {
        const f32 camera[3] = {CameraX(step++), 0.0f, 0.0f};
        for (PlainModel& model : fixture.m_kPlain) {
            const f32 along = view[0] * (model.m_afPosition[0] - camera[0]) +
                              view[1] * (model.m_afPosition[1] - camera[1]) +
                              view[2] * (model.m_afPosition[2] - camera[2]);
            const f32 d = std::fabs(along * 1.0f) * 1.0f;
            const u32 lod = PlainChoose(model, d);
            if (i32(lod) != model.m_iCurrent)
                model.m_iCurrent = i32(lod);
        }
        benchmark::DoNotOptimize(fixture.m_kPlain.front().m_iCurrent);
    }
    state.SetItemsProcessed(i64(state.iterations()) * MODEL_COUNT);
}
BENCHMARK(BM_PlainLodChoiceReference);

constexpr u32 BINDING_COUNT = 100;

// A mesh whose scene file gave it an alpha and a material property.
EnMesh* PropertiedMesh()
{
    EnMesh* mesh = new EnMesh;
    mesh->AddProperty(new EnAlphaProperty);
    mesh->AddProperty(new EnMaterialProperty);
    return mesh;
}

void BM_BindMaterialsToMeshes(benchmark::State& state)
{
    ZrTestStartSceneFramework();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ZrRefPtr<ZrMesh>> meshes;
        std::vector<ZrRefPtr<ZrMaterial>> materials;
        for (u32 i = 0; i < BINDING_COUNT; ++i) {
            meshes.emplace_back(new ZrMesh(PropertiedMesh(), false, false));
            materials.emplace_back(new ZrMaterial);
            materials.back()->SetSrcBlendFunc(ZrMaterial::BLEND_ONE);
        }
        state.ResumeTiming();
        for (u32 i = 0; i < BINDING_COUNT; ++i)
            benchmark::DoNotOptimize(meshes[i]->SetMaterial(materials[i].Get()));
    }
    state.SetItemsProcessed(i64(state.iterations()) * BINDING_COUNT);
}
BENCHMARK(BM_BindMaterialsToMeshes);

void BM_ClonePropertiesReference(benchmark::State& state)
{
    ZrTestStartSceneFramework();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<EnPointer<EnMesh>> meshes;
        for (u32 i = 0; i < BINDING_COUNT; ++i)
            meshes.emplace_back(PropertiedMesh());
        state.ResumeTiming();
        for (EnPointer<EnMesh>& mesh : meshes)
            for (u32 type : {u32(EnProperty::ALPHA), u32(EnProperty::MATERIAL)}) {
                EnPointer<EnProperty> own = mesh->RemoveProperty(type);
                EnPointer<EnObject> clone = own->Clone();
                mesh->AddProperty(static_cast<EnProperty*>(clone.Get()));
            }
    }
    state.SetItemsProcessed(i64(state.iterations()) * BINDING_COUNT);
}
BENCHMARK(BM_ClonePropertiesReference);
} // namespace
