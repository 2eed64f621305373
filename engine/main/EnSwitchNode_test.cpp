// EnSwitchNode tests: which child a switch and a level-of-detail node hand to culling, index bookkeeping on detach,
// the sort-adjust marks and the old sort-adjust layout.
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnSwitchNode.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EnSwitchNodeTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// Appends every object handed to it to the visible set.
class LeafCuller : public EnCullingProcess
{
public:
    using EnCullingProcess::EnCullingProcess;
    void Process(EnCamera*, EnAVObject*, VisibleArray*) override {}
    void PreProcess() override {}
    void PostProcess() override {}
    void ProcessObject(EnAVObject* pkObject) override { m_pkVisible->Add(pkObject); }
};

// Chooses a fixed level; the level is the child index.
class FixedLODData : public EnLODData
{
public:
    explicit FixedLODData(i32 iLevel) : m_iLevel(iLevel) {}
    i32 GetLODLevel(EnCamera*, EnLODNode*) override { return m_iLevel; }
    void UpdateWorldData(EnLODNode*) override { ++m_uWorldUpdates; }
    EnLODData* Duplicate() override { return new FixedLODData(m_iLevel); }
    i32 GetLODIndex(i32 iLevel) override { return iLevel; }
    EnObject* CreateClone(EnCloningProcess&) override { return Duplicate(); }
    i32 m_iLevel;
    u32 m_uWorldUpdates = 0;
};

std::vector<EnAVObject*> Culled(EnNode* pkNode)
{
    EnCullingProcess::VisibleArray kVisible;
    LeafCuller kCuller(&kVisible);
    pkNode->OnVisible(kCuller);
    std::vector<EnAVObject*> k;
    for (u32 i = 0; i < kVisible.GetSize(); ++i)
        k.push_back(kVisible.GetAt(i));
    return k;
}
} // namespace

TEST_F(EnSwitchNodeTest, SwitchShowsOnlyAnExistingActiveChild)
{
    EnPointer<EnSwitchNode> sp(new EnSwitchNode);
    EnAVObject* pkA = new EnNode;
    EnAVObject* pkB = new EnNode;
    sp->AttachChild(pkA);
    sp->AttachChild(pkB);
    sp->SetIndex(2);
    EXPECT_TRUE(Culled(sp).empty());
    sp->SetIndex(1);
    EXPECT_EQ(Culled(sp), std::vector<EnAVObject*>{pkB});
    sp->DetachChildAt(0);
    EXPECT_EQ(sp->GetIndex(), 1);
    sp->DetachChild(pkB);
    EXPECT_EQ(sp->GetIndex(), EnSwitchNode::NO_CHILD);
}

TEST_F(EnSwitchNodeTest, LevelOfDetailFallsBackAndHonoursTheSwitches)
{
    EnPointer<EnLODNode> sp(new EnLODNode);
    EnNode* apk[3] = {new EnNode, new EnNode, new EnNode};
    for (EnNode* pk : apk)
        sp->AttachChild(pk);
    sp->AttachChild(new EnNode);
    sp->DetachChildAt(1);
    sp->DetachChildAt(3);
    FixedLODData* pkData = new FixedLODData(3);
    sp->SetLODData(pkData);
    EXPECT_EQ(Culled(sp), std::vector<EnAVObject*>{apk[2]});

    EnLODNode::SetLODEnabled(false);
    pkData->m_iLevel = 0;
    EXPECT_EQ(Culled(sp), std::vector<EnAVObject*>{apk[2]}); // keeps its last index
    EnLODNode::SetLODEnabled(true);
    EXPECT_EQ(Culled(sp), std::vector<EnAVObject*>{apk[0]});
    EnLODNode::SetGlobalLOD(2);
    EXPECT_EQ(Culled(sp), std::vector<EnAVObject*>{apk[2]});
    EnLODNode::SetGlobalLOD(-1);

    sp->UpdateWorldData();
    EXPECT_EQ(pkData->m_uWorldUpdates, 1u);
    EnPointer<EnObject> spClone(sp->Clone());
    auto* pkClone = static_cast<EnLODNode*>(spClone.Get());
    ASSERT_NE(pkClone->GetLODData(), nullptr);
    EXPECT_NE(pkClone->GetLODData(), pkData);
    EXPECT_TRUE(pkClone->IsEqual(sp));
    EXPECT_FALSE(EnHasViewerLine(sp, "NULL LOD Data"));
    pkClone->SetLODData(nullptr);
    EXPECT_FALSE(pkClone->IsEqual(sp));
    EXPECT_TRUE(EnHasViewerLine(pkClone, "NULL LOD Data"));
}

TEST_F(EnSwitchNodeTest, SortAdjustMarksWhatItsSubtreeAppended)
{
    EnPointer<EnSortAdjustNode> sp(new EnSortAdjustNode);
    sp->SetSortingMode(EnSortAdjustNode::SORTING_OFF);
    EnAVObject* pkInside = new EnNode;
    sp->AttachChild(pkInside);
    sp->SetWorldBound(EnBound(EnPoint3(), 1.0f));
    EnPointer<EnNode> spBefore(new EnNode);
    EnCullingProcess::VisibleArray kVisible;
    kVisible.Add(spBefore);
    LeafCuller kCuller(&kVisible);
    sp->OnVisible(kCuller);
    ASSERT_EQ(kVisible.GetSize(), 2u);
    EXPECT_TRUE(pkInside->GetFlag(EnAVObject::FLAG_NO_SORT));
    EXPECT_FALSE(spBefore->GetFlag(EnAVObject::FLAG_NO_SORT));
    sp->SetSortingMode(EnSortAdjustNode::SORTING_INHERIT);
    sp->OnVisible(kCuller);
    EXPECT_FALSE(pkInside->GetFlag(EnAVObject::FLAG_NO_SORT));
}

TEST_F(EnSwitchNodeTest, SortAdjustLayoutsOldAndNew)
{
    // Mode 7 becomes 0; files before 20.0.0.4 carry one more link, resolved and dropped.
    for (u32 uVersion : {0x14000003u, 0x14000004u}) {
        EnEsfBuilder k;
        k.OneObject(uVersion, "EnSortAdjustNode").NamedPart(uVersion);
        k.Spatial().U32(0).U32(0xFFFFFFFF).U32(0).U32(0); // properties, collision, children, effects
        k.U32(7);
        if (uVersion < 0x14000004)
            k.U32(0);
        k.TopObject();
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, k.m_kBytes)) << uVersion << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnSortAdjustNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetSortingMode(), EnSortAdjustNode::SORTING_INHERIT);
    }

    EnPointer<EnSwitchNode> spSwitch(new EnSwitchNode);
    spSwitch->AttachChild(new EnNode);
    spSwitch->SetIndex(0);
    spSwitch->SetSwitchFlags(3);
    EnPointer<EnSortAdjustNode> spSort(new EnSortAdjustNode);
    spSort->SetSortingMode(EnSortAdjustNode::SORTING_OFF);
    for (EnNode* pk : {static_cast<EnNode*>(spSwitch.Get()), static_cast<EnNode*>(spSort.Get())}) {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({pk})));
        EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(pk)) << pk->GetClassName();
    }
}
