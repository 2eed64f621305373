// Transform handler chain tests: a disabled first handler lets the node reach its engine object, nothing chains
// behind an accumulating handler, removing a handler keeps what follows it chained to it, and a translation set
// through the accumulating handler keeps the accumulated rotation and scale and moves the accumulation root.
#include "animation/ZrAccumTransformHandler.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "app/ZrEntity.h"
#include "engine/main/EnNode.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Counts the translations that pass through it.
class CountingHandler : public ZrDefaultTransformHandler
{
public:
    void SetLocalTranslation(const ZrVec3& translation) override
    {
        ++m_uCount;
        ZrDefaultTransformHandler::SetLocalTranslation(translation);
    }
    u32 m_uCount = 0;
};

class TransformHandlerChainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kEntity = new ZrEntity();
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(m_kEntity->SetSceneObject(object.Get()));
    }
    ZrSceneGraphNode* Root() const { return m_kEntity->GetSceneGraphRoot(); }
    f32 EngineX() const { return Root()->GetEngineObject()->GetTranslate().m_fX; }

    ZrRefPtr<ZrEntity> m_kEntity;
};
} // namespace

TEST_F(TransformHandlerChainTest, ADisabledFirstHandlerLetsTheNodeReachItsEngineObject)
{
    ZrRefPtr<CountingHandler> handler(new CountingHandler());
    ASSERT_TRUE(Root()->AddTransformHandler(handler.Get(), true));
    handler->SetEnabled(false);
    Root()->SetLocalTranslation(ZrVec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(handler->m_uCount, 0u);
    EXPECT_FLOAT_EQ(EngineX(), 3.0f);
    EXPECT_FLOAT_EQ(Root()->GetLocalTranslation().m_fX, 3.0f);
    handler->SetEnabled(true);
    Root()->SetLocalTranslation(ZrVec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(handler->m_uCount, 1u);
    EXPECT_FLOAT_EQ(EngineX(), 5.0f);
}

TEST_F(TransformHandlerChainTest, RemovingAHandlerKeepsItsFollowersAndNothingChainsBehindAnAccumulation)
{
    ZrRefPtr<ZrDefaultTransformHandler> a(new ZrDefaultTransformHandler());
    ZrRefPtr<ZrDefaultTransformHandler> b(new ZrDefaultTransformHandler());
    ZrRefPtr<ZrDefaultTransformHandler> c(new ZrDefaultTransformHandler());
    ASSERT_TRUE(a->AppendHandler(b.Get()));
    ASSERT_TRUE(a->AppendHandler(c.Get()));
    EXPECT_EQ(a->GetNextHandler(), b.Get());
    EXPECT_EQ(b->GetNextHandler(), c.Get());
    ASSERT_TRUE(a->RemoveHandler(b.Get()));
    EXPECT_EQ(a->GetNextHandler(), nullptr);
    EXPECT_EQ(b->GetNextHandler(), c.Get());

    ZrEngineControllerManager manager(nullptr, nullptr, false, 0.0f);
    ZrRefPtr<ZrAccumTransformHandler> accumulation(new ZrAccumTransformHandler(&manager));
    ZrRefPtr<ZrDefaultTransformHandler> front(new ZrDefaultTransformHandler());
    ASSERT_TRUE(front->AppendHandler(accumulation.Get()));
    ZrRefPtr<ZrDefaultTransformHandler> behind(new ZrDefaultTransformHandler());
    EXPECT_FALSE(front->AppendHandler(behind.Get()));
    EXPECT_EQ(front->GetNextHandler(), accumulation.Get());
}

TEST_F(TransformHandlerChainTest, ATranslationThroughTheAccumulationKeepsRotationAndScaleAndMovesTheRoot)
{
    EnNode* root = EnDynamicCast<EnNode>(Root()->GetEngineObject());
    ASSERT_NE(root, nullptr);
    root->SetName(EnFixedString("Hips"));
    EnNode* child = new EnNode;
    child->SetName(EnFixedString("Hips NonAccum"));
    root->AttachChild(child);
    ZrEngineControllerManager* manager = m_kEntity->CreateControllerManager(true);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsCumulative());
    ASSERT_NE(ZrAccumTransformHandler::Cast(Root()->GetTransformHandler()), nullptr);
    ZrMat3 turned;
    turned.RotZ(0.5f);
    m_kEntity->SetTransform(ZrTransform(turned, ZrVec3(1.0f, 2.0f, 0.0f), 2.0f));
    m_kEntity->SetTranslation(ZrVec3(7.0f, 8.0f, 9.0f));
    const ZrTransform accumulated = manager->GetAccumTransform();
    EXPECT_FLOAT_EQ(accumulated.m_vTranslation.m_fX, 7.0f);
    EXPECT_FLOAT_EQ(accumulated.m_fScale, 2.0f);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(accumulated.m_mRotation[i], turned[i]) << i;
    // The accumulation root shows the new place.
    ASSERT_NE(manager->GetAccumRoot(), nullptr);
    EXPECT_FLOAT_EQ(manager->GetAccumRoot()->GetTranslate().m_fX, 7.0f);
    EXPECT_FLOAT_EQ(manager->GetAccumRoot()->GetTranslate().m_fZ, 9.0f);

    // A replay handler in front stays linked when the manager's accumulation goes from behind it.
    ZrRefPtr<ZrReplayTransformHandler> replay(new ZrReplayTransformHandler(m_kEntity.Get()));
    ASSERT_TRUE(Root()->AddTransformHandler(replay.Get(), true));
    EXPECT_TRUE(replay->IsLinked());
    m_kEntity->ReleaseControllerManager();
    EXPECT_EQ(Root()->GetTransformHandler(), replay.Get());
    EXPECT_EQ(replay->GetNextHandler(), nullptr);
    EXPECT_TRUE(replay->IsLinked());
    EXPECT_EQ(replay->GetOwner(), m_kEntity.Get());
    m_kEntity->SetTranslation(ZrVec3(-4.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(EngineX(), -4.0f);

    // A handler appended behind it takes the node; the replay handler stays linked in front.
    ZrRefPtr<CountingHandler> behind(new CountingHandler());
    ASSERT_TRUE(Root()->AddTransformHandler(behind.Get(), false));
    EXPECT_EQ(replay->GetNextHandler(), behind.Get());
    EXPECT_TRUE(replay->IsLinked());
    EXPECT_EQ(replay->GetOwner(), m_kEntity.Get());
    m_kEntity->SetTranslation(ZrVec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(behind->m_uCount, 1u);
    EXPECT_FLOAT_EQ(EngineX(), 6.0f);
    // Taken off the node, it is out of every chain.
    ASSERT_TRUE(Root()->RemoveTransformHandler(replay.Get()));
    EXPECT_FALSE(replay->IsLinked());
    EXPECT_EQ(Root()->GetTransformHandler(), behind.Get());
}
