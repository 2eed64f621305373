// EnTimeController tests: the cycle table, the first update of each animation type, the shared memo, the update
// gate, starting a subtree and the chain on save and on a change of target.
#include "engine/main/EnNode.h"
#include "engine/main/EnTimeController.h"
#include "engine/main/EnZBufferProperty.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnTimeControllerTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

class TestController : public EnTimeController
{
public:
    explicit TestController(bool bStreamable = true) : m_bStreamable(bStreamable) {}
    void Update(f32) override {}
    bool HasRequiredTargetType() const override { return true; }
    bool IsStreamable() const override { return m_bStreamable; }
    bool m_bStreamable;
};

EnObject* CreateTestController(const char* const*, u32)
{
    return new TestController;
}
} // namespace

TEST_F(EnTimeControllerTest, CycleTypesTable)
{
    struct Row
    {
        EnTimeController::ECycleType eCycle;
        bool bBackwards;
        f32 t;
        f32 fExpected;
    };
    // Low 0, high 2; frequency 1 and phase 0 make the controller time the application time.
    const Row ROWS[] = {
        {EnTimeController::LOOP, false, 0.0f, 0.0f},    {EnTimeController::LOOP, false, 1.0f, 1.0f},
        {EnTimeController::LOOP, false, 2.0f, 0.0f},    {EnTimeController::LOOP, false, 3.0f, 1.0f},
        {EnTimeController::LOOP, false, 5.0f, 1.0f},    {EnTimeController::REVERSE, false, 1.0f, 1.0f},
        {EnTimeController::REVERSE, false, 3.0f, 1.0f}, {EnTimeController::REVERSE, false, 4.0f, 0.0f},
        {EnTimeController::REVERSE, false, 5.0f, 1.0f}, {EnTimeController::CLAMP, false, 5.0f, 2.0f},
        {EnTimeController::CLAMP, false, -1.0f, 0.0f},  {EnTimeController::CLAMP, true, 0.5f, 1.5f},
    };
    for (const Row& r : ROWS) {
        EnPointer<TestController> sp(new TestController);
        sp->SetKeyTimes(0.0f, 2.0f);
        sp->SetCycleType(r.eCycle);
        sp->SetPlayBackwards(r.bBackwards);
        sp->Start(0.0f);
        EXPECT_FLOAT_EQ(sp->ComputeScaledTime(r.t), r.fExpected) << int(r.eCycle) << " at " << r.t;
    }

    // Accumulated over several updates the same as in one.
    EnPointer<TestController> sp(new TestController);
    sp->SetKeyTimes(0.0f, 2.0f);
    sp->SetCycleType(EnTimeController::LOOP);
    sp->Start(0.0f);
    for (f32 t : {0.0f, 1.0f, 2.0f, 3.0f})
        sp->ComputeScaledTime(t);
    EXPECT_FLOAT_EQ(sp->ComputeScaledTime(5.0f), 1.0f);
}

TEST_F(EnTimeControllerTest, FirstUpdateAfterStart)
{
    for (bool bAppInit : {true, false}) {
        EnPointer<TestController> sp(new TestController);
        sp->SetAppInit(bAppInit);
        sp->SetFrequency(2.0f);
        sp->SetPhase(0.25f);
        sp->SetKeyTimes(-100.0f, 100.0f);
        sp->Start(3.0f);
        EXPECT_FLOAT_EQ(sp->ComputeScaledTime(3.0f), bAppInit ? 0.25f : 2.0f * 3.0f + 0.25f) << bAppInit;
        EXPECT_FLOAT_EQ(sp->ComputeScaledTime(4.0f), bAppInit ? 2.25f : 8.25f) << bAppInit;
        sp->Stop();
        sp->Start(10.0f);
        EXPECT_FLOAT_EQ(sp->ComputeScaledTime(10.0f), bAppInit ? 0.25f : 20.25f) << bAppInit;
    }
}

TEST_F(EnTimeControllerTest, MemoKeepsThePlayDirectionApart)
{
    EnPointer<TestController> spForward(new TestController), spBackward(new TestController);
    for (TestController* pk : {spForward.Get(), spBackward.Get()}) {
        pk->SetKeyTimes(0.0f, 2.0f);
        pk->Start(0.0f);
    }
    spBackward->SetPlayBackwards(true);
    // Both in one frame, with keys equal but for the direction, in either order.
    EXPECT_FLOAT_EQ(spForward->ComputeScaledTime(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(spBackward->ComputeScaledTime(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(spForward->ComputeScaledTime(0.5f + 0.0f), 0.5f);
}

TEST_F(EnTimeControllerTest, UpdateGate)
{
    EnPointer<TestController> sp(new TestController);
    sp->SetKeyTimes(0.0f, 1.0f); // clamped: every time above 1 scales to 1
    EXPECT_TRUE(sp->SkipUpdate(0.0f) == false);
    sp->Stop();
    EXPECT_TRUE(sp->SkipUpdate(0.5f)); // inactive
    sp->Start(0.0f);
    EXPECT_FALSE(sp->SkipUpdate(0.5f));
    EXPECT_TRUE(sp->SkipUpdate(0.5f)); // same time
    EXPECT_FALSE(sp->SkipUpdate(2.0f));
    EXPECT_TRUE(sp->SkipUpdate(3.0f)); // same scaled time
    sp->SetFlags(u16(sp->GetFlags() | EnTimeController::FLAG_FORCE_UPDATE));
    EXPECT_FALSE(sp->SkipUpdate(3.0f));
    EXPECT_EQ(sp->GetFlags() & EnTimeController::FLAG_FORCE_UPDATE, 0);
    sp->SetFlags(u16(sp->GetFlags() & ~EnTimeController::FLAG_COMPARE_SCALED));
    EXPECT_FALSE(sp->SkipUpdate(4.0f)); // without the comparison only the time counts
}

TEST_F(EnTimeControllerTest, StartAnimationsReachesPropertiesAndChildren)
{
    EnPointer<EnNode> spRoot(new EnNode);
    EnNode* pkChild = new EnNode;
    spRoot->AttachChild(pkChild);
    EnZBufferProperty* pkProperty = new EnZBufferProperty;
    pkChild->AddProperty(pkProperty);
    TestController* apk[3] = {new TestController, new TestController, new TestController};
    apk[0]->SetTarget(spRoot);
    apk[1]->SetTarget(pkChild);
    apk[2]->SetTarget(pkProperty);
    for (TestController* pk : apk) {
        pk->SetAppInit(true);
        pk->Stop();
    }
    EnTimeController::StartAnimations(spRoot, 7.0f);
    for (TestController* pk : apk) {
        EXPECT_TRUE(pk->IsActive());
        EXPECT_EQ(pk->GetStartTime(), 7.0f);
    }
}

TEST_F(EnTimeControllerTest, ChainsOnSaveAndOnTargetChanges)
{
    EnPointer<EnNode> spNode(new EnNode);
    EnPointer<TestController> spThird(new TestController), spMiddle(new TestController(false)),
        spFirst(new TestController);
    spThird->SetTarget(spNode);
    spMiddle->SetTarget(spNode);
    spFirst->SetTarget(spNode);
    ASSERT_EQ(spNode->GetControllers(), spFirst.Get());
    spFirst->SetTarget(spNode); // the same target again: nothing changes
    EXPECT_EQ(spNode->GetControllers(), spFirst.Get());
    EXPECT_EQ(spFirst->GetNext(), spMiddle.Get());

    EnStream::RegisterCreateFunction("EnTimeController", &CreateTestController);
    EnStream kStream;
    const bool bLoaded = EnLoadObjects(kStream, EnSaveObjects({spNode}));
    EnStream::UnregisterCreateFunction("EnTimeController");
    ASSERT_TRUE(bLoaded) << kStream.GetLastErrorMessage();
    auto* pkNode = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkNode, nullptr);
    ASSERT_NE(pkNode->GetControllers(), nullptr);
    ASSERT_NE(pkNode->GetControllers()->GetNext(), nullptr);
    EXPECT_EQ(pkNode->GetControllers()->GetNext()->GetNext(), nullptr);

    EnPointer<EnNode> spOther(new EnNode);
    spMiddle->SetTarget(spOther);
    EXPECT_EQ(spFirst->GetNext(), spThird.Get());
    EXPECT_EQ(spOther->GetControllers(), spMiddle.Get());
    EXPECT_EQ(spMiddle->GetTarget(), spOther.Get());
}
