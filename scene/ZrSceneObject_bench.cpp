// ZrSceneObject benchmarks (by hand): a ray picked through 1,000 scene objects of one box volume each, against a
// plain loop of the same slab test over a std::vector of boxes (goal: at most 2x); and a steady step of 1,000 static
// scene objects, against a plain loop of virtual calls over them (goal: at most 1.5x: a static tree asks for no
// engine update).
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr u32 OBJECT_COUNT = 1000;

struct PlainBox
{
    f32 m_afMin[3];
    f32 m_afMax[3];
};

// The reference: the slab test of an axis-aligned box, nearest entry kept.
bool PlainSlab(const PlainBox& box, const f32* origin, const f32* direction, f32& distance)
{
    f32 enter = -1e30f;
    f32 leave = 1e30f;
    for (u32 axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0f) {
            if (origin[axis] < box.m_afMin[axis] || origin[axis] > box.m_afMax[axis])
                return false;
            continue;
        }
        f32 t0 = (box.m_afMin[axis] - origin[axis]) / direction[axis];
        f32 t1 = (box.m_afMax[axis] - origin[axis]) / direction[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        leave = std::fmin(leave, t1);
    }
    if (leave < enter || leave < 0.0f)
        return false;
    distance = std::fmax(enter, 0.0f);
    return true;
}

class CountingObject : public ZrSceneObject
{
public:
    void Update(ZrUpdateContext& context) override
    {
        ++m_uUpdates;
        ZrSceneObject::Update(context);
    }
    u32 m_uUpdates = 0;
};

struct Fixture
{
    Fixture()
    {
        ZrTestStartSceneFramework();
        for (u32 i = 0; i < OBJECT_COUNT; ++i) {
            const f32 x = f32(i % 40) * 3.0f;
            const f32 y = f32(i / 40) * 3.0f;
            EnNode* root = new EnNode;
            EnCollisionData* data = new EnCollisionData(root);
            data->SetModelABV(new EnBoxBV);
            ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor);
            descriptor->Prop_SetSceneGraph(new ZrSceneGraph(root));
            descriptor->Prop_SetTranslation(ZrVec3(x, y, 0.0f));
            ZrRefPtr<CountingObject> object(new CountingObject);
            object->StreamInit(descriptor.Get(), nullptr);
            object->Update(m_kContext);
            object->GetSceneGraph()->GetCollisionObject(true);
            m_kObjects.push_back(object);
            m_kBoxes.push_back({{x - 1.0f, y - 1.0f, -1.0f}, {x + 1.0f, y + 1.0f, 1.0f}});
        }
    }

    std::vector<ZrRefPtr<CountingObject>> m_kObjects;
    std::vector<PlainBox> m_kBoxes;
    ZrUpdateContext m_kContext;
};

Fixture& GetFixture()
{
    static Fixture s_kFixture;
    return s_kFixture;
}

// A slanted ray over the field, so that some boxes are hit and most are not.
const ZrVec3 ORIGIN(-5.0f, 1.0f, 20.0f);
const ZrVec3 DIRECTION = [] {
    ZrVec3 d(1.0f, 0.5f, -0.2f);
    d.Unitize();
    return d;
}();

void BM_PickThroughSceneObjects(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state) {
        ZrPickResults results(ZrPickResults::PICK_NEAREST);
        for (const ZrRefPtr<CountingObject>& object : f.m_kObjects)
            object->Pick(ORIGIN, DIRECTION, results);
        benchmark::DoNotOptimize(results.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_PickThroughSceneObjects);

void BM_PlainSlabLoop(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const f32 origin[3] = {ORIGIN.m_fX, ORIGIN.m_fY, ORIGIN.m_fZ};
    const f32 direction[3] = {DIRECTION.m_fX, DIRECTION.m_fY, DIRECTION.m_fZ};
    for (auto _ : state) {
        f32 best = 1e30f;
        for (const PlainBox& box : f.m_kBoxes) {
            f32 distance = 0.0f;
            if (PlainSlab(box, origin, direction, distance) && distance < best)
                best = distance;
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_PlainSlabLoop);

void BM_StaticSceneObjectsStep(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
        for (const ZrRefPtr<CountingObject>& object : f.m_kObjects)
            object->Update(f.m_kContext);
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_StaticSceneObjectsStep);

void BM_PlainVirtualStep(benchmark::State& state)
{
    Fixture& f = GetFixture();
    std::vector<ZrObject*> plain;
    for (const ZrRefPtr<CountingObject>& object : f.m_kObjects)
        plain.push_back(object.Get());
    for (auto _ : state) {
        for (ZrObject* object : plain)
            benchmark::DoNotOptimize(object->GetRtti());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_PlainVirtualStep);
} // namespace
