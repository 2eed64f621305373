// EnObject tests: reference counting, class-record queries, equality, cloning of shared graphs and clone names,
// the list-node pool, and the base path.
#include "engine/main/EnNode.h"
#include "engine/main/EnPointerList.h"
#include "engine/main/EnRefArray.h"
#include "engine/main/EnZBufferProperty.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EnObjectTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// Counts its own destructions.
class EnCountedNode : public EnNode
{
public:
    explicit EnCountedNode(u32* puDestroyed) : m_puDestroyed(puDestroyed) {}
    ~EnCountedNode() override { ++*m_puDestroyed; }
    u32* m_puDestroyed;
};
} // namespace

TEST_F(EnObjectTest, CountStartsAtZeroAndTheLastHolderDestroys)
{
    u32 uDestroyed = 0;
    u32 uLive = EnRefObject::GetTotalObjectCount();
    EnCountedNode* pk = new EnCountedNode(&uDestroyed);
    EXPECT_EQ(pk->GetRefCount(), 0u);
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), uLive + 1);
    {
        EnPointer<EnNode> sp(pk);
        EXPECT_EQ(pk->GetRefCount(), 1u);
        sp = pk; // the same object: no release in between
        EXPECT_EQ(uDestroyed, 0u);
        EXPECT_EQ(pk->GetRefCount(), 1u);
        EnPointer<EnNode> spCopy(sp);
        EXPECT_EQ(pk->GetRefCount(), 2u);
    }
    EXPECT_EQ(uDestroyed, 1u);
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), uLive);
}

TEST_F(EnObjectTest, KindQueriesAndEquality)
{
    EnPointer<EnNode> spNode(new EnNode);
    EnPointer<EnZBufferProperty> spZ(new EnZBufferProperty);
    EXPECT_EQ(EnObject::IsKindOf(&EnClassRecords::EnNode, spNode), spNode.Get());
    EXPECT_EQ(EnObject::IsKindOf(&EnClassRecords::EnObjectNET, spNode), spNode.Get());
    EXPECT_EQ(EnObject::IsKindOf(&EnClassRecords::EnProperty, spNode), nullptr);
    EXPECT_EQ(EnObject::IsKindOf(nullptr, spNode), nullptr);
    EXPECT_EQ(EnObject::IsKindOf(&EnClassRecords::EnNode, nullptr), nullptr);
    EXPECT_TRUE(EnObject::IsExactKindOf(&EnClassRecords::EnNode, spNode));
    EXPECT_FALSE(EnObject::IsExactKindOf(&EnClassRecords::EnAVObject, spNode));
    EXPECT_EQ(EnDynamicCast<EnProperty>(spZ.Get()), spZ.Get());

    EnPointer<EnNode> spOther(new EnNode);
    EXPECT_TRUE(spNode->IsEqual(spOther));
    EXPECT_FALSE(spNode->IsEqual(spZ));
    EXPECT_FALSE(spNode->IsEqual(nullptr));

    char ac[4];
    EXPECT_FALSE(spNode->GetStreamableRTTIName(ac, sizeof ac)); // too small: empty and false
    EXPECT_STREQ(ac, "");
}

TEST_F(EnObjectTest, CloningSharesWhatTheSourceShares)
{
    // Two parents under one root share a property; each clone of the graph must share one clone of it.
    EnPointer<EnNode> spRoot(new EnNode);
    EnNode* pkA = new EnNode;
    EnNode* pkB = new EnNode;
    spRoot->AttachChild(pkA);
    spRoot->AttachChild(pkB);
    EnPointer<EnZBufferProperty> spShared(new EnZBufferProperty);
    pkA->AddProperty(spShared);
    pkB->AddProperty(spShared);

    EnPointer<EnNode> spClone(static_cast<EnNode*>(spRoot->Clone()));
    auto* pkCloneA = static_cast<EnNode*>(spClone->GetAt(0));
    auto* pkCloneB = static_cast<EnNode*>(spClone->GetAt(1));
    ASSERT_TRUE(pkCloneA && pkCloneB);
    EXPECT_NE(pkCloneA, pkA);
    EXPECT_EQ(pkCloneA->GetParent(), spClone.Get());
    EnProperty* pkCloneProperty = pkCloneA->GetProperty(EnProperty::ZBUFFER);
    ASSERT_NE(pkCloneProperty, nullptr);
    EXPECT_NE(pkCloneProperty, spShared.Get());
    EXPECT_EQ(pkCloneB->GetProperty(EnProperty::ZBUFFER), pkCloneProperty);
    EXPECT_TRUE(spClone->IsEqual(spRoot));
}

TEST_F(EnObjectTest, CloneNamesFollowTheCopyType)
{
    struct Case
    {
        EnCloningProcess::ECopyType eType;
        const char* pcExpected;
    };
    const Case CASES[] = {{EnCloningProcess::COPY_NONE, nullptr},
                          {EnCloningProcess::COPY_EXACT, "Box"},
                          {EnCloningProcess::COPY_UNIQUE, "Box$"}};
    EnPointer<EnNode> spBox(new EnNode);
    spBox->SetName("Box");
    for (const Case& c : CASES) {
        EnCloningProcess kProcess(c.eType, '$');
        EnPointer<EnObject> spClone(spBox->CloneWithProcess(kProcess));
        const EnFixedString& kName = static_cast<EnNode*>(spClone.Get())->GetName();
        if (c.pcExpected)
            EXPECT_STREQ(kName.GetString(), c.pcExpected);
        else
            EXPECT_TRUE(kName.IsNull());
        EXPECT_TRUE(kProcess.IsProcessed(spBox));
    }
    // The default process takes the process-wide default, which starts as none.
    EnPointer<EnObject> spDefault(spBox->Clone());
    EXPECT_TRUE(static_cast<EnNode*>(spDefault.Get())->GetName().IsNull());
}

// A cloning record's two maps take its bucket count (37 unless asked), both relation options start at 1 and the
// copy type and the append character come from the engine's defaults.
TEST_F(EnObjectTest, ACloningRecordSetsUpBothMapsWithItsBucketCountAndTheEnginesDefaults)
{
    const EnCloningProcess::ECopyType before = EnCloningProcess::GetDefaultCopyType();
    for (const EnCloningProcess::ECopyType type : {EnCloningProcess::COPY_NONE, EnCloningProcess::COPY_UNIQUE}) {
        EnCloningProcess::SetDefaultCopyType(type);
        for (const u32 buckets : {37u, 5u}) {
            const EnCloningProcess process = buckets == 37 ? EnCloningProcess() : EnCloningProcess(buckets);
            EXPECT_EQ(process.m_kCloneMap.GetBucketCount(), buckets);
            EXPECT_EQ(process.m_kProcessMap.GetBucketCount(), buckets);
            EXPECT_EQ(process.m_kCloneMap.GetCount(), 0u);
            EXPECT_EQ(process.m_uNodeToEffect, 1u);
            EXPECT_EQ(process.m_uEffectToNode, 1u);
            EXPECT_EQ(process.m_eCopyType, type);
            EXPECT_EQ(process.m_cAppendChar, '$');
        }
    }
    EnCloningProcess::SetDefaultCopyType(before);
    // A named copy type keeps the 37 buckets.
    const EnCloningProcess exact(EnCloningProcess::COPY_EXACT, '#');
    EXPECT_EQ(exact.m_kCloneMap.GetBucketCount(), 37u);
    EXPECT_EQ(exact.m_kProcessMap.GetBucketCount(), 37u);
    EXPECT_EQ(exact.m_cAppendChar, '#');
}

TEST_F(EnObjectTest, ListNodesComeFromSharedBlocksOf2048)
{
    // Drain what earlier users left on the free list, then take exactly one block's worth.
    u32 uFree = EnListNodePool::GetFreeCount();
    EnPtrList<EnObject> kDrain;
    for (u32 i = 0; i < uFree; ++i)
        kDrain.AddTail(nullptr);
    u32 uBlocks = EnListNodePool::GetBlockCount();
    EnPtrList<EnObject> kList;
    for (u32 i = 0; i < EnListNodePool::BLOCK_NODES - 1; ++i)
        kList.AddTail(nullptr);
    EXPECT_EQ(EnListNodePool::GetBlockCount(), uBlocks + 1); // 2,047 nodes from one new block
    kList.AddTail(nullptr);                                   // node 2,048
    EXPECT_EQ(EnListNodePool::GetBlockCount(), uBlocks + 2);
    kList.RemoveAll();
    EXPECT_EQ(EnListNodePool::GetFreeCount(), 2 * (EnListNodePool::BLOCK_NODES - 1));

    // The reference form holds what it stores.
    EnPointer<EnNode> spNode(new EnNode);
    {
        EnPointerList<EnNode> kRefs;
        kRefs.AddHead(spNode);
        kRefs.AddTail(spNode);
        EXPECT_EQ(spNode->GetRefCount(), 3u);
        kRefs.Remove(spNode.Get());
        EXPECT_EQ(spNode->GetRefCount(), 2u);
    }
    EXPECT_EQ(spNode->GetRefCount(), 1u);
}

TEST_F(EnObjectTest, ArraysGrowAndShrinkAsTheSceneGraphExpects)
{
    EnRefArray<EnNode> kRefs;
    const u32 CAPACITIES[] = {1, 2, 4, 4, 8};
    EnPointer<EnNode> spNode(new EnNode);
    for (u32 uExpected : CAPACITIES) {
        kRefs.Add(spNode);
        EXPECT_EQ(kRefs.GetCapacity(), uExpected);
    }
    EXPECT_EQ(spNode->GetRefCount(), 6u);
    kRefs.RemoveAll();
    EXPECT_EQ(spNode->GetRefCount(), 1u);

    // Emptying the last slot lowers the used size by one only, even when the slot before is empty too.
    EnObjectArray<EnNode> kSlots(4, 1);
    kSlots.SetAt(0, spNode);
    kSlots.SetAt(2, new EnNode);
    EXPECT_EQ(kSlots.GetSize(), 3u);
    kSlots.RemoveAt(1);
    EXPECT_EQ(kSlots.GetSize(), 3u);
    kSlots.RemoveAt(2);
    EXPECT_EQ(kSlots.GetSize(), 2u);
    EXPECT_EQ(kSlots.AddFirstEmpty(nullptr), -1);
    EXPECT_EQ(kSlots.GetEffectiveSize(), 1u);
    kSlots.SetSize(0);
    EXPECT_EQ(kSlots.GetSize(), 0u);
    EXPECT_EQ(spNode->GetRefCount(), 1u);
}

TEST(EnBasePath, StandardisedAndAbsolute)
{
    EnSetBasePath("C:/Game//Data/");
    EXPECT_STREQ(EnGetBasePath(), "C:\\Game\\Data\\");
    EnSetBasePath("\\\\server\\share");
    EXPECT_STREQ(EnGetBasePath(), "\\\\server\\share");
    EnSetBasePath("relative/dir");
    ASSERT_NE(EnGetBasePath(), nullptr);
    std::string kPath = EnGetBasePath();
    EXPECT_EQ(kPath.substr(kPath.size() - 13), "\\relative\\dir");
    EXPECT_EQ(kPath.find('/'), std::string::npos);
    EnSetBasePath(nullptr);
    EXPECT_EQ(EnGetBasePath(), nullptr);
}

TEST(EnSprintf, SizeZeroWritesNothingAndLongOutputIsCut)
{
    char ac[5] = "xxxx";
    EXPECT_EQ(EnSprintf(ac, 0, "%s", "abc"), 0);
    EXPECT_STREQ(ac, "xxxx");
    EXPECT_EQ(EnSprintf(ac, sizeof ac, "%d", 123456), 4);
    EXPECT_STREQ(ac, "1234");
}

TEST_F(EnObjectTest, ViewerStringsRunFromTheRootClassDown)
{
    EnPointer<EnNode> sp(new EnNode);
    sp->SetName("Box");
    sp->AddProperty(new EnZBufferProperty);
    EnViewerStringArray kStrings(0, 8);
    sp->GetViewerStrings(&kStrings);
    std::vector<std::string> kLines;
    for (u32 i = 0; i < kStrings.GetSize(); ++i)
        kLines.push_back(kStrings.GetAt(i));
    EnFreeViewerStrings(kStrings);
    auto At = [&kLines](const std::string& k) {
        for (size_t i = 0; i < kLines.size(); ++i)
            if (kLines[i].rfind(k, 0) == 0)
                return i;
        return kLines.size();
    };
    ASSERT_GE(kLines.size(), 20u);
    EXPECT_EQ(kLines[0], "--- EnObject ---");
    EXPECT_EQ(kLines[1].substr(0, 7), "this = ");
    EXPECT_EQ(kLines[2], "m_uiRefCount = 1");
    EXPECT_LT(At("--- EnObjectNET ---"), At("m_kName = Box"));
    EXPECT_LT(At("m_kName = Box"), At("--- EnAVObject ---"));
    EXPECT_LT(At("m_kWorldBound = (0, 0, 0) , 0"), At("SelUpdate = "));
    EXPECT_LT(At("EnZBufferProperty = "), At("--- EnNode ---"));
    EXPECT_EQ(kLines.back(), "m_bVisual = false");
}
