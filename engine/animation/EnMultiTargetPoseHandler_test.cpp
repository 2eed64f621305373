// Pose handler tests: a played sequence moves its bones' local transforms (their own transform controllers leave
// their chains), and root motion carries the accumulation root on across a loop's wraps.
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnTransformController.h"
#include "engine/main/EnNode.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Key = EnAnimationKey;

EnNode* Named(const char* pc, EnNode* pkParent)
{
    auto* pk = new EnNode;
    pk->SetName(EnFixedString(pc));
    if (pkParent)
        pkParent->AttachChild(pk);
    return pk;
}

// A transform evaluator on the object: LINEAR translation keys (0, p0) and (t1, p1), else a LINEAR quarter turn
// about z over t1.
EnTransformEvaluator* Channel(const char* pcObject, f32 t1, bool bTranslate, const EnPoint3& p1)
{
    auto* pe = new EnTransformEvaluator;
    pe->SetIDTag(EnEvaluator::IDTag(EnFixedString(pcObject), EnFixedString(), EnFixedString("EnTransformController"),
                                    EnFixedString(), EnFixedString()));
    if (bTranslate) {
        auto* pk = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(2));
        pk[0] = {0.0f, {0.0f, 0.0f, 0.0f}};
        pk[1] = {t1, p1};
        pe->SetPosKeys(pk, 2, Key::LINEAR);
    } else {
        auto* pk = static_cast<EnRotKey*>(Key::GetCell(Key::ROTATION_KEY, Key::LINEAR).m_pfnNewArray(2));
        pk[0].m_fTime = 0.0f, pk[0].m_kQuat = EnQuaternion();
        pk[1].m_fTime = t1, pk[1].m_kQuat = EnQuaternion(std::cos(0.785398163f), 0.0f, 0.0f, std::sin(0.785398163f));
        pe->SetRotKeys(pk, 2, Key::LINEAR);
    }
    return pe;
}

class EnMultiTargetPoseHandlerTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnMultiTargetPoseHandlerTest, APlayedSequenceMovesItsBonesLocalTransforms)
{
    EnPointer<EnNode> spBody = Named("Body", nullptr);
    EnNode* pkArm = Named("Arm", spBody);
    EnNode* pkLeg = Named("Leg", spBody);
    EnPointer<EnTransformController> spOwn = new EnTransformController;
    spOwn->SetTarget(pkArm);
    ASSERT_EQ(pkArm->GetControllers(), spOwn.Get());
    EnPointer<EnControllerManager> spManager = new EnControllerManager(spBody, false);
    EnPointer<EnSequenceData> spData = new EnSequenceData(EnFixedString("Reach"), 2.0f, EnSequenceData::CLAMP);
    spData->AddEvaluator(Channel("Arm", 1.0f, false, EnPoint3()));
    spData->AddEvaluator(Channel("Leg", 2.0f, true, EnPoint3(2.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(spManager->AddSequenceData(spData));
    EXPECT_EQ(pkArm->GetControllers(), nullptr) << "the manager drives the arm now";
    EXPECT_EQ(pkArm->GetFlags() & EnMultiTargetPoseHandler::FLAG_MANAGER_TRANSFORM,
              EnMultiTargetPoseHandler::FLAG_MANAGER_TRANSFORM);
    ASSERT_NE(spManager->ActivateSequence(spData, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY,
                                          EnControllerSequence::UNSET, false, false),
              nullptr);
    for (f32 t : {0.0f, 0.5f, 1.5f}) {
        spManager->Update(t);
        const EnQuaternion kEnd(std::cos(0.785398163f), 0.0f, 0.0f, std::sin(0.785398163f));
        const EnQuaternion q = t < 1.0f ? EnQuaternion::Slerp(t, EnQuaternion(), kEnd) : kEnd; // then it holds
        const EnMatrix3 m = q.ToRotation();
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(pkArm->GetRotate().m_afEntry[r][c], m.m_afEntry[r][c], 1e-6) << t;
        EXPECT_NEAR(pkLeg->GetTranslate().m_fX, t, 1e-6);
        EXPECT_EQ(pkLeg->GetScale(), 1.0f) << "no scale channel";
    }
}

TEST_F(EnMultiTargetPoseHandlerTest, RootMotionCarriesTheRootOnAcrossTheLoopsWraps)
{
    EnPointer<EnNode> spBody = Named("Body", nullptr);
    EnNode* pkRoot = Named("Bip01", spBody);
    Named("Bip01 NonAccum", pkRoot);
    EnPointer<EnControllerManager> spManager = new EnControllerManager(spBody, true);
    EnMultiTargetPoseHandler* pkHandler = spManager->GetPoseHandler();
    ASSERT_NE(pkHandler, nullptr);
    ASSERT_EQ(pkHandler->GetAccumRoot(), pkRoot);
    EnPointer<EnSequenceData> spData = new EnSequenceData(EnFixedString("Walk"), 1.0f, EnSequenceData::LOOP);
    spData->AddEvaluator(Channel("Bip01", 1.0f, true, EnPoint3(1.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(spManager->AddSequenceData(spData));
    ASSERT_NE(spManager->ActivateSequence(spData, 0, 1.0f, 0.0f, nullptr, EnControllerManager::DATA_FREQUENCY,
                                          EnControllerSequence::UNSET, false, false),
              nullptr);
    // Each step shorter than a cycle, so each wrap shows as the key time going back.
    const struct
    {
        f32 m_fTime, m_fX;
    } CASES[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {1.25f, 1.25f}, {1.75f, 1.75f}, {2.5f, 2.5f}};
    for (const auto& c : CASES) {
        spManager->Update(c.m_fTime);
        EXPECT_NEAR(pkRoot->GetTranslate().m_fX, c.m_fX, 1e-5) << c.m_fTime;
        EXPECT_NEAR(pkRoot->GetTranslate().m_fY, 0.0f, 1e-6) << c.m_fTime;
    }
}
