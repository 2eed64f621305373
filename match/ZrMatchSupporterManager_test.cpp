// ZrMatchSupporterManager tests: a crowd figure's model keeps its near levels of detail; each figure takes the next
// slot of the level's impostor set, and without a set, or without a scene object, nothing is placed.
#include "match/ZrMatchSupporterManager.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrVec3.h"
#include "render/ZrRenderClick.h"
#include "render/postprocessing/ZrImpostorSet.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
ZrRefPtr<ZrEntity> Figure(ZrSceneObject* object)
{
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    if (object) {
        object->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph()).Get());
        EXPECT_TRUE(entity->SetSceneObject(object));
    }
    return entity;
}
} // namespace

TEST(ZrMatchSupporterManagerTest, EachFigureTakesTheNextSlotAndAModelKeepsItsNearLevels)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrEntity> modelled = Figure(model.Get());
    model->SetLodCount(4);
    for (u32 i = 0; i < 4; ++i)
        model->SetLodRange(i, 10.0f * f32(i + 1));

    // Without an impostor set the model's levels are forced all the same, and nothing is placed.
    ZrRefPtr<ZrMatchSupporterManager> supporters(new ZrMatchSupporterManager());
    ASSERT_TRUE(level->AttachComponent(supporters.Get()));
    EXPECT_EQ(supporters->GetImpostorSet(), nullptr);
    supporters->AddEntityToCrowd(modelled.Get());
    EXPECT_EQ(supporters->GetCrowdCount(), 0u);
    const f32 forced[4] = {0.0f, 0.0f, 0.0f, FLT_MAX};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(model->GetLodRange(i), forced[i]) << i;

    // With the level's set: the figures take slots 0 and 1 in turn, the set's one slot growing to two; an entity
    // without a scene object takes none.
    ZrRefPtr<ZrImpostorSet> set(new ZrImpostorSet());
    ZrRefPtr<ZrImpostorSet::Descriptor> description(new ZrImpostorSet::Descriptor());
    description->m_uTextureCount = 1;
    description->m_uTextureWidth = 64;
    description->m_uTextureHeight = 64;
    description->m_kBoxExtent = ZrVec3(0.5f, 0.5f, 0.5f);
    ASSERT_TRUE(set->StreamInit(description.Get(), nullptr));
    ASSERT_TRUE(level->AttachComponent(set.Get()));
    ZrRefPtr<ZrMatchSupporterManager> placing(new ZrMatchSupporterManager());
    ASSERT_TRUE(level->AttachComponent(placing.Get()));
    EXPECT_EQ(placing->GetImpostorSet(), set.Get());
    ZrRefPtr<ZrSceneObject> plain(new ZrSceneObject());
    ZrRefPtr<ZrEntity> second = Figure(plain.Get());
    ZrRefPtr<ZrEntity> empty = Figure(nullptr);
    for (ZrEntity* entity : {modelled.Get(), empty.Get(), second.Get()})
        placing->AddEntityToCrowd(entity);
    EXPECT_EQ(placing->GetCrowdCount(), 2u);
    ASSERT_EQ(set->GetSlotCount(), 2u);
    EXPECT_EQ(ZrRenderClick::GetRenderView(model->GetSceneGraphRoot()->GetEngineObject()), set->GetSlotView(0));
    EXPECT_EQ(ZrRenderClick::GetRenderView(plain->GetSceneGraphRoot()->GetEngineObject()), set->GetSlotView(1));
    level->DetachAllComponents(false);
}
