// EnAccumulator tests: the alpha accumulator's immediate and sorted drawing through the current renderer, far to
// near, with and without a renderer, and its sort by closest point.
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/main/EnAccumulator.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class EnAccumulatorTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// A render object at the centre, with its own alpha property.
EnPointer<EnRenderObject> Drawn(f32 fX, f32 fRadius, bool bBlend, bool bNoSorter = false)
{
    EnPointer<EnRenderObject> sp(new EnRenderObject);
    EnPointer<EnPropertyState> spState(new EnPropertyState);
    EnAlphaProperty* pkAlpha = new EnAlphaProperty;
    pkAlpha->SetFlags(u16((bBlend ? 1 : 0) | (bNoSorter ? EnAlphaProperty::NO_SORTER : 0)));
    spState->SetProperty(pkAlpha);
    sp->SetPropertyState(spState);
    sp->SetWorldBound(EnBound(EnPoint3(fX, 0, 0), fRadius));
    return sp;
}

std::vector<const EnRenderObject*> Drawings(const EnRecordingRenderer& k)
{
    std::vector<const EnRenderObject*> kDrawn;
    for (u32 i = 0; i < k.GetRecordCount(); ++i)
        if (k.GetRecord(i).m_eCall == EnRecordingRenderer::CALL_RENDER_IMMEDIATE)
            kDrawn.push_back(k.GetRecord(i).m_pkObject);
    return kDrawn;
}

void Register(EnAccumulator& k, std::initializer_list<EnAVObject*> kObjects)
{
    EnPtrArray<EnAVObject> kVisible(u32(kObjects.size()), 1);
    for (EnAVObject* pk : kObjects)
        kVisible.Add(pk);
    k.RegisterObjectArray(kVisible);
}
} // namespace

TEST_F(EnAccumulatorTest, SortedObjectsWaitForARendererAndDrawFarToNear)
{
    EnPointer<EnCamera> spCamera(new EnCamera); // looks along +x
    EnPointer<EnAlphaAccumulator> sp(new EnAlphaAccumulator);
    EnPointer<EnRenderObject> spNear = Drawn(2, 1, true), spFar = Drawn(9, 1, true), spMiddle = Drawn(5, 1, true);
    sp->StartAccumulating(spCamera);
    Register(*sp, {spNear, spFar});
    // No renderer: nothing is drawn and the list stays.
    sp->FinishAccumulating();
    EXPECT_EQ(sp->GetItemCount(), 2u);
    EnPointer<EnRecordingRenderer> spRenderer(new EnRecordingRenderer(8, 8));
    sp->StartAccumulating(spCamera);
    Register(*sp, {spMiddle});
    sp->FinishAccumulating();
    EXPECT_EQ(Drawings(*spRenderer), (std::vector<const EnRenderObject*>{spFar, spMiddle, spNear}));
    EXPECT_EQ(sp->GetItemCount(), 0u);
    EXPECT_EQ(sp->GetCamera(), nullptr);
}

TEST_F(EnAccumulatorTest, UnblendedAndUnsortedObjectsDrawAtOnce)
{
    EnPointer<EnCamera> spCamera(new EnCamera);
    EnPointer<EnRecordingRenderer> spRenderer(new EnRecordingRenderer(8, 8));
    EnPointer<EnAlphaAccumulator> sp(new EnAlphaAccumulator);
    EnPointer<EnRenderObject> spOpaque = Drawn(1, 1, false), spHint = Drawn(3, 1, true, true),
                              spFlagged = Drawn(4, 1, true), spSorted = Drawn(6, 1, true);
    spFlagged->SetFlag(EnAVObject::FLAG_NO_SORT, true);
    sp->StartAccumulating(spCamera);
    Register(*sp, {spOpaque, spHint, spFlagged, spSorted});
    EXPECT_EQ(Drawings(*spRenderer), (std::vector<const EnRenderObject*>{spOpaque, spHint, spFlagged}));
    EXPECT_EQ(sp->GetItemCount(), 1u);
    sp->FinishAccumulating();
    // Without the hint observed, the no-sorter object is sorted like the rest.
    spRenderer->ClearRecords();
    sp->SetObserveNoSortHint(false);
    sp->StartAccumulating(spCamera);
    Register(*sp, {spHint});
    EXPECT_TRUE(Drawings(*spRenderer).empty());
    sp->FinishAccumulating();
    EXPECT_EQ(Drawings(*spRenderer), (std::vector<const EnRenderObject*>{spHint}));
}

TEST_F(EnAccumulatorTest, ClosestPointPutsTheLargeNearObjectFirst)
{
    EnPointer<EnCamera> spCamera(new EnCamera);
    EnPointer<EnRecordingRenderer> spRenderer(new EnRecordingRenderer(8, 8));
    // Centre far, radius large: its closest point is nearer than the small object's.
    EnPointer<EnRenderObject> spLarge = Drawn(10, 8, true), spSmall = Drawn(5, 1, true);
    for (bool bClosest : {false, true}) {
        spRenderer->ClearRecords();
        EnPointer<EnAlphaAccumulator> sp(new EnAlphaAccumulator);
        sp->SetSortByClosestPoint(bClosest);
        sp->StartAccumulating(spCamera);
        Register(*sp, {spSmall, spLarge});
        sp->FinishAccumulating();
        // Far to near: the object drawn last is the nearest.
        const std::vector<const EnRenderObject*> kExpected =
            bClosest ? std::vector<const EnRenderObject*>{spSmall, spLarge}
                     : std::vector<const EnRenderObject*>{spLarge, spSmall};
        EXPECT_EQ(Drawings(*spRenderer), kExpected) << bClosest;
    }
    // Many items, equal depths among them: each is drawn once, in non-increasing depth.
    spRenderer->ClearRecords();
    EnPointer<EnAlphaAccumulator> sp(new EnAlphaAccumulator);
    std::vector<EnPointer<EnRenderObject>> kObjects;
    EnPtrArray<EnAVObject> kVisible(64, 1);
    for (u32 i = 0; i < 40; ++i) {
        kObjects.push_back(Drawn(f32((i * 17) % 11), 1, true));
        kVisible.Add(kObjects.back());
    }
    sp->StartAccumulating(spCamera);
    sp->RegisterObjectArray(kVisible);
    sp->FinishAccumulating();
    const std::vector<const EnRenderObject*> kDrawn = Drawings(*spRenderer);
    ASSERT_EQ(kDrawn.size(), 40u);
    for (u32 i = 1; i < kDrawn.size(); ++i)
        EXPECT_GE(kDrawn[i - 1]->GetWorldBound().m_kCenter.m_fX, kDrawn[i]->GetWorldBound().m_kCenter.m_fX);
}
