// Animation library start tests: one library record however many registration objects, the older stream names, and
// Init, Shutdown, Init registering the names, constant names and load callbacks again.
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnBoneLODController.h"
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTransformController.h"
#include "engine/animation/EnTransformData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStaticDataManager.h"
#include "engine/main/EnStream.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(EnAnimationSDMTest, MoreRegistrationObjectsAddTheLibraryOnce)
{
    EnAnimationSDM kA, kB, kC;
    u32 uRecords = 0;
    for (u32 i = 0; i < EnStaticDataManager::GetLibraryCount(); ++i)
        uRecords += std::strcmp(EnStaticDataManager::GetLibrary(i)->m_pcName, "EnAnimation") == 0 ? 1 : 0;
    EXPECT_EQ(uRecords, 1u);
    // It starts after the mesh, task-pool and core libraries.
    for (u32 i = 0; i < EnStaticDataManager::GetLibraryCount(); ++i)
        if (std::strcmp(EnStaticDataManager::GetLibrary(i)->m_pcName, "EnAnimation") == 0) {
            EXPECT_STREQ(EnStaticDataManager::GetLibrary(i)->m_pcDependencies, "EnMesh EnSluice EnMain");
        }
}

TEST(EnAnimationSDMTest, InitShutdownInitRegistersTheNamesAgain)
{
    EnTestEngineScope kEngine;
    const struct
    {
        const char* m_pcName;
        const EnRTTI* m_pkClass;
    } cases[] = {
        {"EnKeyframeData", &EnTransformData::ms_RTTI},
        {"EnVisData", &EnBoolData::ms_RTTI},
        {"EnControllerSequence", &EnSequenceData::ms_RTTI},
        {"EnKeyframeController", &EnTransformController::ms_RTTI},
    };
    const bool bWasStarted = EnAnimationSDM::IsInitialized();
    for (u32 uRound = 0; uRound < 2; ++uRound) {
        EnAnimationSDM::Init();
        for (const auto& c : cases) {
            const EnCreateFunction pfnCreate = EnStream::FindCreateFunction(c.m_pcName);
            ASSERT_TRUE(pfnCreate) << c.m_pcName;
            EnPointer<EnObject> sp = pfnCreate(nullptr, 0);
            EXPECT_EQ(sp->GetRTTI(), c.m_pkClass) << c.m_pcName;
        }
        EXPECT_STREQ(EnAnimationSDM::GetConstantName(EnAnimationSDM::NON_ACCUM_SUFFIX), " NonAccum");
        EXPECT_EQ(EnAnimationSDM::GetNonAccumSuffixLength(), 9u);
        EXPECT_STREQ(EnAnimationSDM::GetConstantName(EnAnimationSDM::MORPH_PREFIX), "morph:");
        EXPECT_EQ(EnAnimationSDM::GetMorphPrefixLength(), 6u);
        // The last of the three load callbacks: a 20.3.0.9 node's bone LOD controller (no bone sets) leaves it.
        {
            EnEsfBuilder kNode, kLod;
            kNode.U32(0xFFFFFFFF).U32(0).U32(1).Spatial().U32(0).U32(0xFFFFFFFF).U32(0).U32(0);
            kLod.U32(0xFFFFFFFF).U16(0x0048).F32(1.0f).F32(0.0f).F32(0.0f).F32(1.0f).U32(0);
            kLod.U32(0xFFFFFFFF).U32(0).U32(0).U32(0).U32(0);
            EnStream kStream;
            ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(0x14030009, {{"EnNode", kNode.m_kBytes},
                                                                            {"EnBoneLODController", kLod.m_kBytes}})))
                << kStream.GetLastErrorMessage();
            auto* pkNode = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
            ASSERT_TRUE(pkNode);
            EXPECT_EQ(pkNode->GetControllers(), nullptr) << uRound;
        }
        EnAnimationSDM::Shutdown();
        EXPECT_EQ(EnStream::FindCreateFunction("EnKeyframeData"), nullptr);
        for (u32 i = 0; i < EnAnimationSDM::CONSTANT_NAME_COUNT; ++i)
            EXPECT_TRUE(EnAnimationSDM::GetConstantName(EnAnimationSDM::EConstantName(i)).IsNull()) << i;
        EXPECT_EQ(EnAnimationSDM::GetMorphPrefixLength(), 0u);
    }
    if (bWasStarted)
        EnAnimationSDM::Init();
}

// Every class name of the catalogue built so far creates its own class, and none is left after Shutdown.
TEST(EnAnimationSDMTest, EachCatalogueNameCreatesItsClassUntilShutdown)
{
    EnTestEngineScope kEngine;
    const char* const NAMES[] = {
        "EnAlphaController", "EnBSplineBasisData", "EnBSplineColorEvaluator", "EnBSplineColorInterpolator",
        "EnBSplineCompColorEvaluator", "EnBSplineCompColorInterpolator", "EnBSplineCompFloatEvaluator",
        "EnBSplineCompFloatInterpolator", "EnBSplineCompPoint3Evaluator", "EnBSplineCompPoint3Interpolator",
        "EnBSplineCompTransformEvaluator", "EnBSplineCompTransformInterpolator", "EnBSplineData",
        "EnBSplineFloatEvaluator", "EnBSplineFloatInterpolator", "EnBSplinePoint3Evaluator",
        "EnBSplinePoint3Interpolator", "EnBSplineTransformEvaluator", "EnBSplineTransformInterpolator",
        "EnBlendBoolInterpolator", "EnBlendColorInterpolator", "EnBlendFloatInterpolator",
        "EnBlendPoint3Interpolator", "EnBlendQuaternionInterpolator", "EnBlendTransformInterpolator", "EnBoolData",
        "EnBoolEvaluator", "EnBoolInterpolator", "EnBoolTimelineEvaluator", "EnBoolTimelineInterpolator",
        "EnBoneLODController",
        "EnColorData", "EnColorEvaluator", "EnColorExtraDataController", "EnColorInterpolator",
        "EnConstBoolEvaluator", "EnConstColorEvaluator", "EnConstFloatEvaluator", "EnConstPoint3Evaluator",
        "EnConstQuaternionEvaluator", "EnConstTransformEvaluator", "EnFlipController", "EnFloatData",
        "EnControllerManager",
        "EnFloatEvaluator", "EnFloatExtraDataController", "EnFloatInterpolator", "EnFloatsExtraDataController",
        "EnFloatsExtraDataPoint3Controller", "EnGeomMorpherController", "EnLightColorController",
        "EnLightDimmerController", "EnLookAtEvaluator", "EnLookAtInterpolator", "EnMaterialColorController",
        "EnMorphData", "EnMorphWeightsController", "EnMultiTargetTransformController", "EnPathEvaluator",
        "EnPathInterpolator", "EnPoint3Evaluator",
        "EnPoint3Interpolator", "EnPosData", "EnPoseBinding", "EnQuaternionEvaluator", "EnQuaternionInterpolator",
        "EnRotData", "EnSequenceData", "EnSkinningLODController", "EnStringPalette", "EnTextKeyExtraData",
        "EnTextureTransformController",
        "EnTransformData", "EnTransformEvaluator", "EnTransformInterpolator", "EnVisController",
    };
    const bool bWasStarted = EnAnimationSDM::IsInitialized();
    EnAnimationSDM::Init();
    for (const char* pcName : NAMES) {
        const EnCreateFunction pfnCreate = EnStream::FindCreateFunction(pcName);
        ASSERT_TRUE(pfnCreate) << pcName;
        EnPointer<EnObject> sp = pfnCreate(nullptr, 0);
        ASSERT_TRUE(sp) << pcName;
        EXPECT_STREQ(sp->GetRTTI()->GetName(), pcName);
    }
    EnAnimationSDM::Shutdown();
    for (const char* pcName : NAMES)
        EXPECT_EQ(EnStream::FindCreateFunction(pcName), nullptr) << pcName;
    if (bWasStarted)
        EnAnimationSDM::Init();
}
