// ZrEsfKitParticles tests: a mesh emitter on the kit footballer's own skinned mesh, as zresf writes him into the build
// tree: particles started on his arm follow the arm when it turns, those started elsewhere stay.
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTransform.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "engine/particle/EnPSMeshEmitter.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnParticleRandom.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestParticleScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
class ZrEsfKitParticlesTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ZrTestStartSceneFramework(); }
    EnTestParticleScope m_kScope;
};

// The bind pose's right arm (KitModels.xml: a cylinder of radius 0.047 and height 0.52 about x = -0.23, z = 1.03 of
// the parts' frame, which the model turns to face +x: so y within -0.277..-0.183); the skin's other parts (the left
// arm, the knees, the neck) lie at y -0.166 and above.
bool OnTheRightArm(const f32* p)
{
    return p[1] < -0.175f && p[2] > 0.75f && p[2] < 1.31f;
}

TEST_F(ZrEsfKitParticlesTest, ParticlesStartedOnTheKitFootballersSkinnedArmFollowItWhenTheArmTurns)
{
    std::ifstream in(std::string(BTV_GAMEDATA_DIR) + "/Character/Player/Common/Models/KitModels.esf", std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<u8> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, bytes)) << kStream.GetLastErrorMessage();
    EnNode* pkPlayer = nullptr;
    EnPointer<EnNode> spTop;
    for (u32 i = 0; i < kStream.GetObjectCount() && !pkPlayer; ++i)
        if (auto* pkTop = EnDynamicCast<EnNode>(kStream.GetObjectAt(i)))
            if ((pkPlayer = EnDynamicCast<EnNode>(pkTop->GetObjectByName(EnFixedString("KitPlayer")))))
                spTop = pkTop;
    ASSERT_NE(pkPlayer, nullptr);
    auto* pkSkinMesh = EnDynamicCast<EnMesh>(pkPlayer->GetObjectByName(EnFixedString("L0_PlayerSkin")));
    ASSERT_NE(pkSkinMesh, nullptr);
    ASSERT_NE(pkSkinMesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI), nullptr) << "his skin is skinned";
    auto* pkUpperArm = pkPlayer->GetObjectByName(EnFixedString("Bip01 R UpperArm"));
    ASSERT_NE(pkUpperArm, nullptr);

    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(spTop);
    constexpr u32 COUNT = 400;
    EnPointer<EnPSParticleSystem> spSystem = EnPSParticleSystem::Create(2 * COUNT, false, false, true, false, false,
                                                                        true);
    spRoot->AttachChild(spSystem);
    auto* pkEmitter = new EnPSMeshEmitter;
    pkEmitter->m_kName = "Skin";
    pkEmitter->m_fSpeed = 0.0f;
    ASSERT_TRUE(pkEmitter->AddMesh(pkSkinMesh));
    spSystem->AddEmitter(pkEmitter);
    spRoot->Update(0.0f);
    EnParticleRandom::Library().Seed(7);
    ASSERT_EQ(pkEmitter->EmitParticles(spSystem, 0.0f, COUNT, nullptr), COUNT);
    const EnTransform kBefore = pkUpperArm->GetWorldTransform();

    // The arm lifted sideways: a third of a turn about the model's forward axis at the shoulder.
    EnMatrix3 kLift;
    kLift.MakeRotation(1.0f, 0.0f, 1.0f, 0.0f);
    pkUpperArm->SetRotate(kLift * pkUpperArm->GetRotate());
    spRoot->Update(0.5f);
    const EnTransform kAfter = pkUpperArm->GetWorldTransform();
    // The same draws again: each particle starts on the vertex its twin started on before the turn.
    EnParticleRandom::Library().Seed(7);
    ASSERT_EQ(pkEmitter->EmitParticles(spSystem, 0.5f, COUNT, nullptr), COUNT);

    const EnTransform kMotion = kAfter * kBefore.Invert();
    u32 uOnArm = 0, uElsewhere = 0;
    f32 fLongestMove = 0.0f;
    for (u32 i = 0; i < COUNT; ++i) {
        const f32* a = spSystem->GetPositions() + 3 * i;
        const f32* b = spSystem->GetPositions() + 3 * (COUNT + i);
        const EnPoint3 kA(a[0], a[1], a[2]), kB(b[0], b[1], b[2]);
        // The upper arm and the forearm below it turn together, so every arm vertex moves with the upper arm.
        const EnPoint3 kWanted = OnTheRightArm(a) ? kMotion.TransformPoint(kA) : kA;
        (OnTheRightArm(a) ? uOnArm : uElsewhere) += 1;
        EXPECT_NEAR(kB.m_fX, kWanted.m_fX, 1e-4f) << i;
        EXPECT_NEAR(kB.m_fY, kWanted.m_fY, 1e-4f) << i;
        EXPECT_NEAR(kB.m_fZ, kWanted.m_fZ, 1e-4f) << i;
        fLongestMove = std::max(fLongestMove, (kB - kA).Length());
    }
    EXPECT_GT(uOnArm, 40u) << "enough particles start on the right arm";
    EXPECT_GT(uElsewhere, 40u) << "and enough elsewhere";
    EXPECT_GT(fLongestMove, 0.2f) << "the hand end of the arm moved";
}
} // namespace
