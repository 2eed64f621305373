// EnTransformController tests: the valid parts of an interpolated transform reach the target, the gates that leave
// it alone, the stream record under both names, a damaged interpolator link, the quaternion's rotation matrix, and
// controllers that outlive their target.
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnPropertyControllers.h"
#include "engine/animation/EnTransformController.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
class EnTransformControllerTest : public testing::Test
{
protected:
    EnTransformControllerTest()
    {
        if (!EnAnimationSDM::IsInitialized()) {
            EnAnimationSDM::Init();
            m_bStarted = true;
        }
    }
    ~EnTransformControllerTest() override
    {
        if (m_bStarted)
            EnAnimationSDM::Shutdown();
    }

    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
};

// Gives a fixed value; counts the times it was asked and remembers the last time.
class FixedInterpolator : public EnInterpolator
{
public:
    bool IsTransformValueSupported() const override { return true; }
    bool AlwaysUpdate() const override { return m_bAlways; }
    bool Update(f32 fTime, EnObjectNET*, EnQuatTransform& kValue) override
    {
        ++m_uCalls;
        m_fTime = fTime;
        kValue = m_kValue;
        return m_bAnswer;
    }
    EnQuatTransform m_kValue;
    bool m_bAnswer = true;
    bool m_bAlways = false;
    u32 m_uCalls = 0;
    f32 m_fTime = 0.0f;
};

class OtherInterpolator : public EnInterpolator
{
};

// A quarter turn about z.
const EnQuaternion QUARTER_Z(std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f));

EnNode* NamedNode(const char* pcName)
{
    EnNode* pk = new EnNode;
    pk->SetName(EnFixedString(pcName));
    return pk;
}
} // namespace

TEST_F(EnTransformControllerTest, ValidPartsReachTheTarget)
{
    EnPointer<EnNode> spNode(NamedNode("Wheel"));
    spNode->SetScale(3.0f);
    auto* pkController = new EnTransformController;
    // The key range an interpolator would give: scaled times move within it.
    pkController->SetKeyTimes(0.0f, 10.0f);
    pkController->SetTarget(spNode);
    EXPECT_TRUE(pkController->IsTransformController());
    EXPECT_TRUE(pkController->HasRequiredTargetType());

    // Without an interpolator nothing moves.
    pkController->Update(1.0f);
    EXPECT_EQ(spNode->GetTranslate(), EnPoint3(0.0f, 0.0f, 0.0f));

    auto* pkInterpolator = new FixedInterpolator;
    pkInterpolator->m_kValue.SetTranslate(EnPoint3(1.0f, 2.0f, 3.0f));
    pkInterpolator->m_kValue.SetRotate(QUARTER_Z);
    pkController->SetInterpolator(pkInterpolator);
    pkController->Update(2.0f);
    EXPECT_EQ(pkInterpolator->m_uCalls, 1u);
    EXPECT_EQ(pkInterpolator->m_fTime, pkController->GetLastScaledTime());
    EXPECT_EQ(spNode->GetTranslate(), EnPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(spNode->GetRotate(), QUARTER_Z.ToRotation());
    EXPECT_EQ(spNode->GetScale(), 3.0f) << "an invalid scale leaves the target's";

    // A negative scale arrives as its size.
    pkInterpolator->m_kValue.SetScale(-2.0f);
    pkController->Update(3.0f);
    EXPECT_EQ(spNode->GetScale(), 2.0f);
}

TEST_F(EnTransformControllerTest, GatesLeaveTheTargetAlone)
{
    EnPointer<EnNode> spNode(NamedNode("Wheel"));
    auto* pkController = new EnTransformController;
    pkController->SetKeyTimes(0.0f, 10.0f);
    pkController->SetTarget(spNode);
    auto* pkInterpolator = new FixedInterpolator;
    pkInterpolator->m_kValue.SetScale(5.0f);
    pkController->SetInterpolator(pkInterpolator);

    struct Case
    {
        const char* m_pcName;
        bool m_bManager;
        bool m_bSameTime;
        bool m_bAlways;
        bool m_bAnswer;
        u32 m_uCalls;
        f32 m_fScale;
    };
    const Case CASES[] = {
        {"a new time", false, false, false, true, 1, 5.0f},
        {"same time again", false, true, false, true, 0, 1.0f},
        {"same time, always updating", false, true, true, true, 1, 5.0f},
        {"interpolator without a value", false, false, false, false, 1, 1.0f},
        {"manager controlled", true, false, false, true, 0, 1.0f},
    };
    f32 fTime = 1.0f;
    pkController->Update(fTime);
    for (const Case& c : CASES) {
        spNode->SetScale(1.0f);
        pkInterpolator->m_uCalls = 0;
        pkInterpolator->m_bAlways = c.m_bAlways;
        pkInterpolator->m_bAnswer = c.m_bAnswer;
        pkController->SetManagerControlled(c.m_bManager);
        if (!c.m_bSameTime)
            fTime += 1.0f;
        pkController->Update(fTime);
        EXPECT_EQ(pkInterpolator->m_uCalls, c.m_uCalls) << c.m_pcName;
        EXPECT_EQ(spNode->GetScale(), c.m_fScale) << c.m_pcName;
    }
}

TEST_F(EnTransformControllerTest, StreamsUnderBothNames)
{
    EnPointer<EnNode> spNode(NamedNode("Spinner"));
    auto* pkController = new EnTransformController;
    pkController->SetFrequency(2.0f);
    pkController->SetPhase(0.5f);
    pkController->SetKeyTimes(0.0f, 4.0f);
    pkController->SetCycleType(EnTimeController::LOOP);
    pkController->SetTarget(spNode);
    std::vector<u8> kFile = EnSaveObjects({spNode});
    ASSERT_FALSE(kFile.empty());

    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    auto* pkLoadedController = EnDynamicCast<EnTransformController>(pkLoaded->GetControllers());
    ASSERT_TRUE(pkLoadedController);
    EXPECT_EQ(pkLoadedController->GetTarget(), pkLoaded);
    EXPECT_EQ(pkLoadedController->GetFrequency(), 2.0f);
    EXPECT_EQ(pkLoadedController->GetPhase(), 0.5f);
    EXPECT_EQ(pkLoadedController->GetHiKeyTime(), 4.0f);
    EXPECT_EQ(pkLoadedController->GetCycleType(), EnTimeController::LOOP);
    EXPECT_EQ(pkLoadedController->GetInterpolator(), nullptr);
    EXPECT_TRUE(pkLoadedController->IsEqual(pkController));

    // Older files name the class "EnKeyframeController".
    const char* pcNew = "EnTransformController";
    const char* pcOld = "EnKeyframeController";
    auto at = std::search(kFile.begin(), kFile.end(), pcNew, pcNew + std::strlen(pcNew));
    ASSERT_NE(at, kFile.end());
    const u32 uOffset = u32(at - kFile.begin());
    // The name is stored with its length in front of it.
    u32 uLength = 0;
    std::memcpy(&uLength, &kFile[uOffset - 4], 4);
    ASSERT_EQ(uLength, std::strlen(pcNew));
    const u32 uOldLength = u32(std::strlen(pcOld));
    std::memcpy(&kFile[uOffset - 4], &uOldLength, 4);
    kFile.erase(kFile.begin() + uOffset, kFile.begin() + uOffset + std::strlen(pcNew));
    kFile.insert(kFile.begin() + uOffset, pcOld, pcOld + uOldLength);
    EnStream kOld;
    ASSERT_TRUE(EnLoadObjects(kOld, kFile)) << kOld.GetLastErrorMessage();
    auto* pkOldNode = EnDynamicCast<EnNode>(kOld.GetObjectAt(0));
    ASSERT_TRUE(pkOldNode);
    EXPECT_TRUE(EnDynamicCast<EnTransformController>(pkOldNode->GetControllers()));
}

TEST_F(EnTransformControllerTest, InterpolatorsOfOtherKindsAndClones)
{
    EnPointer<EnNode> spNode(NamedNode("Wheel"));
    EnPointer<EnTransformController> spController(new EnTransformController);
    EnPointer<EnInterpolator> spOther(new OtherInterpolator);
    EXPECT_FALSE(spController->InterpolatorIsCorrectType(spOther));
    auto* pkInterpolator = new FixedInterpolator;
    EXPECT_TRUE(spController->InterpolatorIsCorrectType(pkInterpolator));
    spController->SetInterpolator(pkInterpolator);
    spController->SetTarget(spNode);

    EnPointer<EnNode> spClone(static_cast<EnNode*>(spNode->Clone()));
    auto* pkCloned = EnDynamicCast<EnTransformController>(spClone->GetControllers());
    ASSERT_TRUE(pkCloned);
    EXPECT_EQ(pkCloned->GetTarget(), spClone.Get());
    // The base clone of an object is the object itself.
    EXPECT_EQ(pkCloned->GetInterpolator(), pkInterpolator);
}

// The target pointer is not counted: a controller held alone (a file's top object) outlives its target, which then
// leaves it targetless instead of dangling (mend; freed memory was read by the next update, clone or save).
TEST_F(EnTransformControllerTest, AControllerThatOutlivesItsTargetIsLeftWithoutOne)
{
    EnPointer<EnTimeController> aspControllers[2];
    {
        EnPointer<EnNode> spNode(NamedNode("Wheel"));
        auto* pkTransform = new EnTransformController;
        EnQuatTransform kPose;
        kPose.SetTranslate(EnPoint3(1.0f, 2.0f, 3.0f));
        pkTransform->SetInterpolator(new EnTransformInterpolator(kPose));
        pkTransform->SetTarget(spNode);
        EnPointer<EnMaterialProperty> spMaterial(new EnMaterialProperty);
        auto* pkAlpha = new EnAlphaController;
        pkAlpha->SetInterpolator(new EnFloatInterpolator(0.5f));
        pkAlpha->SetTarget(spMaterial);
        // A second controller of the same target: the chain is kept, each link loses the target.
        auto* pkSecond = new EnAlphaController;
        pkSecond->SetTarget(spMaterial);
        aspControllers[0] = pkTransform;
        aspControllers[1] = pkSecond;
        ASSERT_EQ(pkSecond->GetNext(), pkAlpha);
    }
    for (EnTimeController* pk : aspControllers) {
        SCOPED_TRACE(pk->GetRTTI()->GetName());
        EXPECT_EQ(pk->GetTarget(), nullptr);
        for (EnTimeController* pkLink = pk->GetNext(); pkLink; pkLink = pkLink->GetNext())
            EXPECT_EQ(pkLink->GetTarget(), nullptr);
        EXPECT_FALSE(pk->HasRequiredTargetType());
        pk->Start(0.0f);
        pk->Update(0.5f);
        EnPointer<EnTimeController> spClone(static_cast<EnTimeController*>(pk->Clone()));
        ASSERT_TRUE(spClone);
        EXPECT_EQ(spClone->GetTarget(), nullptr);
        const std::vector<u8> kFile = EnSaveObjects({pk});
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkLoaded = EnDynamicCast<EnTimeController>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkLoaded);
        EXPECT_EQ(pkLoaded->GetTarget(), nullptr);
        EXPECT_EQ(pkLoaded->GetNext() != nullptr, pk->GetNext() != nullptr);
    }
}

// Only a damaged file names a target whose chain does not hold the controller: nothing would clear the pointer when
// the target goes, so the load fails as damaged (whichever of the two the file holds first).
TEST_F(EnTransformControllerTest, AControllerWhoseTargetsChainDoesNotListItFailsTheLoad)
{
    for (bool bTargetFirst : {true, false}) {
        SCOPED_TRACE(bTargetFirst ? "the target saved first" : "the controller saved first");
        EnPointer<EnMaterialProperty> spMaterial(new EnMaterialProperty);
        auto* pkListed = new EnAlphaController;
        pkListed->SetInterpolator(new EnFloatInterpolator(0.25f));
        pkListed->SetTarget(spMaterial);
        EnPointer<EnAlphaController> spStray(new EnAlphaController);
        spStray->SetInterpolator(new EnFloatInterpolator(0.5f));
        spStray->SetTarget(spMaterial);
        spMaterial->RemoveController(spStray);
        ASSERT_EQ(spStray->GetTarget(), spMaterial.Get());
        ASSERT_EQ(spMaterial->GetControllers(), pkListed);
        ASSERT_EQ(pkListed->GetNext(), nullptr);
        const std::vector<u8> kFile =
            bTargetFirst ? EnSaveObjects({spMaterial, spStray}) : EnSaveObjects({spStray, spMaterial});
        if (bTargetFirst)
            EnWriteFuzzSeed("controller-not-in-its-targets-chain", kFile);
        std::string kReason;
        EXPECT_EQ(EnLoadError(kFile, &kReason), u32(EnStream::ERROR_DAMAGED)) << kReason;
        EXPECT_NE(kReason.find("does not list it"), std::string::npos) << kReason;
        // The listed one alone loads.
        spStray->SetTarget(nullptr);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spMaterial, spStray}))) << kStream.GetLastErrorMessage();
    }
}

TEST_F(EnTransformControllerTest, QuaternionRotationMatrices)
{
    struct Case
    {
        EnQuaternion m_kQuaternion;
        EnPoint3 m_kIn;
        EnPoint3 m_kOut;
    };
    const Case CASES[] = {
        {EnQuaternion(), EnPoint3(1.0f, 2.0f, 3.0f), EnPoint3(1.0f, 2.0f, 3.0f)},
        {QUARTER_Z, EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 1.0f, 0.0f)},
        {EnQuaternion(0.0f, 1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, -1.0f, 0.0f)},
    };
    for (const Case& c : CASES) {
        const EnMatrix3 kRotation = c.m_kQuaternion.ToRotation();
        const EnPoint3 kOut = kRotation * c.m_kIn;
        EXPECT_NEAR(kOut.m_fX, c.m_kOut.m_fX, 1e-6f);
        EXPECT_NEAR(kOut.m_fY, c.m_kOut.m_fY, 1e-6f);
        EXPECT_NEAR(kOut.m_fZ, c.m_kOut.m_fZ, 1e-6f);
        EnQuaternion kBack;
        kBack.FromRotation(kRotation);
        const f32 fSign = kBack.m_fW * c.m_kQuaternion.m_fW + kBack.m_fX * c.m_kQuaternion.m_fX < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(kBack.m_fW * fSign, c.m_kQuaternion.m_fW, 1e-6f);
        EXPECT_NEAR(kBack.m_fX * fSign, c.m_kQuaternion.m_fX, 1e-6f);
        EXPECT_NEAR(kBack.m_fZ * fSign, c.m_kQuaternion.m_fZ, 1e-6f);
    }
}
