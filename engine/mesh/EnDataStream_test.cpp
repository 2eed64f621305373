// EnDataStream tests: the whole format table, element sets and component sizes, creation through a renderer's
// factory and the create function, default cloning behaviours and copies, equality, viewer lines, and a stream that
// cannot be read saved as zeros.
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestMeshScope.h"
#include "tests/EnTestRuledStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Element = EnDataStreamElement;

class EnDataStreamTest : public testing::Test
{
protected:
    EnTestMeshScope m_kMesh;
};

EnDataStream* Single(u32 uFormat, u32 uCount, u8 uAccess, u32 uUsage = EnDataStream::USAGE_VERTEX)
{
    return EnDataStream::CreateSingleElementDataStream(uFormat, uCount, uAccess, uUsage, nullptr, true, true);
}

// A renderer's factory: its streams are tool streams it counts; its adjust function turns a volatile CPU-read
// request (invalid) into a mutable one.
class CountingFactory : public EnDataStreamFactory
{
public:
    CountingFactory() { m_pfnAdjustAccess = &Adjust; }
    EnDataStream* CreateEmpty(u8 uAccess, u32 uUsage, bool) override
    {
        ++m_uEmpty;
        return new EnToolDataStream(uAccess, uUsage);
    }
    EnDataStream* Create(const EnDataStreamElementSet& kSet, u32 uCount, u8 uAccess, u32 uUsage) override
    {
        ++m_uCreated;
        return new EnToolDataStream(kSet, uCount, uAccess, uUsage);
    }
    static void Adjust(u8* puAccess, u32)
    {
        ++ms_uAdjusted;
        if (*puAccess == 0x09)
            *puAccess = 0x05;
    }
    u32 m_uEmpty = 0, m_uCreated = 0;
    static inline u32 ms_uAdjusted = 0;
};

using RendererStream = EnTestRuledStream;

class RendererFactory : public EnDataStreamFactory
{
public:
    EnDataStream* CreateEmpty(u8, u32, bool) override { return nullptr; }
    EnDataStream* Create(const EnDataStreamElementSet& kSet, u32 uCount, u8 uAccess, u32 uUsage) override
    {
        return new RendererStream(kSet, uCount, uAccess, uUsage);
    }
};

// A stream whose storage cannot be reached, as a lost device's.
class UnreadableStream : public EnDataStream
{
public:
    explicit UnreadableStream(const EnDataStreamElementSet& kSet) : EnDataStream(kSet, 3, 0x11, USAGE_VERTEX) {}
    void Resize(u32 uSize) override { m_uSize = uSize; }
    void Allocate() override {}
    void* LockImpl(u8) override { return nullptr; }
    void UnlockImpl(u8) override {}
};
} // namespace

TEST_F(EnDataStreamTest, EveryFormatAnswersAsItsTableSays)
{
    // The fourteen regular families: name, component type, size, normalized.
    struct Family
    {
        const char* m_pcName;
        u32 m_uType, m_uSize;
        bool m_bNormalized;
    };
    const Family FAMILIES[] = {
        {"INT8", Element::T_INT8, 1, false},       {"UINT8", Element::T_UINT8, 1, false},
        {"NORMINT8", Element::T_INT8, 1, true},    {"NORMUINT8", Element::T_UINT8, 1, true},
        {"INT16", Element::T_INT16, 2, false},     {"UINT16", Element::T_UINT16, 2, false},
        {"NORMINT16", Element::T_INT16, 2, true},  {"NORMUINT16", Element::T_UINT16, 2, true},
        {"INT32", Element::T_INT32, 4, false},     {"UINT32", Element::T_UINT32, 4, false},
        {"NORMINT32", Element::T_INT32, 4, true},  {"NORMUINT32", Element::T_UINT32, 4, true},
        {"FLOAT16", Element::T_FLOAT16, 2, false}, {"FLOAT32", Element::T_FLOAT32, 4, false},
    };
    for (u32 f = 0; f < 14; ++f)
        for (u32 n = 1; n <= 4; ++n) {
            const Family& k = FAMILIES[f];
            const u32 uIndex = 1 + 4 * f + n - 1;
            const u32 uValue = (n << 16) | (k.m_uSize << 8) | uIndex;
            const std::string kName = "F_" + std::string(k.m_pcName) + "_" + std::to_string(n);
            SCOPED_TRACE(kName);
            const bool bFloat = k.m_uType == Element::T_FLOAT16 || k.m_uType == Element::T_FLOAT32;
            EXPECT_EQ(Element::GetFormat(k.m_uType, n, k.m_bNormalized), uValue);
            if (bFloat) {
                EXPECT_EQ(Element::GetFormat(k.m_uType, n, true), uValue); // the flag is ignored
            }
            EXPECT_EQ(Element::GetType(uValue), k.m_uType);
            EXPECT_EQ(Element::GetComponentCount(uValue), n);
            EXPECT_EQ(Element::GetComponentSize(uValue), k.m_uSize);
            EXPECT_EQ(Element::SizeOfFormat(uValue), n * k.m_uSize);
            EXPECT_EQ(Element::GetFieldCount(uValue), 0u);
            EXPECT_FALSE(Element::IsPacked(uValue));
            EXPECT_EQ(Element::IsNormalized(uValue), k.m_bNormalized);
            EXPECT_FALSE(Element::IsLastFieldLiteral(uValue));
            char ac[256];
            Element::FormatToString(uValue, ac, sizeof ac);
            EXPECT_EQ(std::string(ac), kName);
        }

    struct Special
    {
        const char* m_pcName;
        u32 m_uValue, m_uType, m_uComponents, m_uFields;
        bool m_bPacked, m_bNormalized, m_bLastOne;
    };
    const Special SPECIALS[] = {
        {"F_UINT_10_10_10_L1", 0x10439, Element::T_UINT32, 1, 4, true, false, true},
        {"F_NORMINT_10_10_10_L1", 0x1043A, Element::T_UINT32, 1, 4, true, true, true},
        {"F_NORMINT_11_11_10", 0x1043B, Element::T_UINT32, 1, 3, true, true, false},
        {"F_NORMUINT8_4_BGRA", 0x4013C, Element::T_UINT8, 4, 0, false, true, false},
        {"F_NORMINT_10_10_10_2", 0x1043D, Element::T_UINT32, 1, 4, true, true, false},
        {"F_UINT_10_10_10_2", 0x1043E, Element::T_UINT32, 1, 4, true, false, false},
    };
    for (const Special& k : SPECIALS) {
        SCOPED_TRACE(k.m_pcName);
        EXPECT_EQ(Element::GetType(k.m_uValue), k.m_uType);
        EXPECT_EQ(Element::GetComponentCount(k.m_uValue), k.m_uComponents);
        EXPECT_EQ(Element::GetComponentSize(k.m_uValue), k.m_bPacked ? 4u : 1u);
        EXPECT_EQ(Element::SizeOfFormat(k.m_uValue), 4u);
        EXPECT_EQ(Element::GetFieldCount(k.m_uValue), k.m_uFields);
        EXPECT_EQ(Element::IsPacked(k.m_uValue), k.m_bPacked);
        EXPECT_EQ(Element::IsNormalized(k.m_uValue), k.m_bNormalized);
        EXPECT_EQ(Element::IsLastFieldLiteral(k.m_uValue), k.m_bLastOne);
        char ac[256];
        Element::FormatToString(k.m_uValue, ac, sizeof ac);
        EXPECT_STREQ(ac, k.m_pcName);
    }

    // The top bit makes any value no format; indices 0 and 63 on are none either.
    for (const u32 uFormat : {0x80030437u, 0x8001043Bu, 0x0u, 0x3043Fu, 0x300FFu}) {
        SCOPED_TRACE(uFormat);
        EXPECT_EQ(Element::GetType(uFormat), u32(Element::T_UNKNOWN));
        EXPECT_EQ(Element::GetComponentCount(uFormat), 0u);
        EXPECT_EQ(Element::SizeOfFormat(uFormat), 0u);
        EXPECT_EQ(Element::GetFieldCount(uFormat), 0u);
        EXPECT_FALSE(Element::IsPacked(uFormat) || Element::IsNormalized(uFormat) ||
                     Element::IsLastFieldLiteral(uFormat));
    }

    const char* const NAMES[] = {"UNKNOWN", "INT8",  "UINT8",   "INT16",   "UINT16",
                                 "INT32",   "UINT32", "FLOAT16", "FLOAT32", "UNKNOWN"};
    const u32 SIZES[] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 0};
    for (u32 t = 0; t < 10; ++t) {
        EXPECT_STREQ(Element::GetTypeName(t), NAMES[t]);
        EXPECT_EQ(Element::SizeOfType(t), SIZES[t]);
    }
    EXPECT_EQ(Element::GetFormat(Element::T_UNKNOWN, 1, false), 0u);
    EXPECT_EQ(Element::GetFormat(Element::T_INT8, 0, false), 0u);
}

TEST_F(EnDataStreamTest, ElementSetsStackTheirFieldsAndCountAtMost64Components)
{
    const Element kDefault;
    EXPECT_EQ(kDefault.m_uOffset, 0xFFFFFFFFu);
    EXPECT_EQ(kDefault.m_uFormat, 0u);

    EnDataStreamElementSet kSet;
    EXPECT_EQ(kSet.GetStride(), 0u);
    const u32 FORMATS[] = {Element::F_FLOAT32_3, Element::F_NORMINT_11_11_10, Element::F_UINT16_1,
                           Element::F_FLOAT16_4};
    const u32 OFFSETS[] = {0, 12, 16, 18};
    for (u32 uFormat : FORMATS)
        kSet.AddElement(uFormat);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(kSet.GetAt(i).m_uOffset, OFFSETS[i]);
    EXPECT_EQ(kSet.GetStride(), 26u);
    EnPointer<EnDataStream> sp = EnDataStream::CreateDataStream(kSet, 2, 0x11, EnDataStream::USAGE_VERTEX, true);
    ASSERT_TRUE(sp);
    u32 auSizes[64];
    u32 uCount = 0;
    ASSERT_TRUE(sp->GetComponentSizes(auSizes, 64, uCount));
    const u32 EXPECTED[] = {4, 4, 4, 4, 2, 2, 2, 2, 2};
    ASSERT_EQ(uCount, 9u);
    EXPECT_EQ(std::memcmp(auSizes, EXPECTED, sizeof EXPECTED), 0);
    EXPECT_FALSE(sp->GetComponentSizes(auSizes, 8, uCount));

    // Sixteen four-float fields fill the loader's list exactly; a seventeenth does not fit.
    EnDataStreamElementSet kWide;
    for (u32 i = 0; i < 16; ++i)
        kWide.AddElement(Element::F_FLOAT32_4);
    EnPointer<EnDataStream> spFull = EnDataStream::CreateDataStream(kWide, 1, 0x11, EnDataStream::USAGE_VERTEX, true);
    EXPECT_TRUE(spFull->GetComponentSizes(auSizes, 64, uCount));
    EXPECT_EQ(uCount, 64u);
    kWide.AddElement(Element::GetFormat(Element::T_FLOAT32, 1, false));
    EnPointer<EnDataStream> spOver = EnDataStream::CreateDataStream(kWide, 1, 0x11, EnDataStream::USAGE_VERTEX, true);
    EXPECT_FALSE(spOver->GetComponentSizes(auSizes, 64, uCount));
}

TEST_F(EnDataStreamTest, CreationGoesThroughTheRenderersFactoryAndTheCreateFunction)
{
    const f32 VALUES[6] = {1, 2, 3, 4, 5, 6};
    EnPointer<EnDataStream> sp = EnDataStream::CreateSingleElementDataStream(
        Element::F_FLOAT32_3, 2, 0x15, EnDataStream::USAGE_VERTEX, VALUES, true);
    ASSERT_TRUE(sp);
    EXPECT_NE(EnDynamicCast<EnToolDataStream>(sp.Get()), nullptr);
    ASSERT_EQ(sp->GetRegionCount(), 1u);
    EXPECT_EQ(sp->GetRegion(0), (EnDataStream::Region{0, 2}));
    EXPECT_EQ(sp->GetSize(), 24u);
    EXPECT_TRUE(sp->GetStreamable());
    EXPECT_FALSE(sp->IsLocked());
    EXPECT_EQ(std::memcmp(sp->Lock(EnDataStream::LOCK_READ), VALUES, sizeof VALUES), 0);
    sp->Unlock(EnDataStream::LOCK_READ);
    EXPECT_EQ(Single(Element::F_FLOAT32_3, 2, 0x09), nullptr);

    {
        CountingFactory kFactory;
        EXPECT_EQ(EnDataStreamFactory::Get(), &kFactory);
        CountingFactory::ms_uAdjusted = 0;
        EnDataStreamElementSet kSet;
        kSet.AddElement(Element::F_FLOAT32_3);
        // Adjusted into a valid request, then made by the factory unless a tool stream is forced.
        EnPointer<EnDataStream> spMade = EnDataStream::CreateDataStream(kSet, 1, 0x09, EnDataStream::USAGE_VERTEX);
        ASSERT_TRUE(spMade);
        EXPECT_EQ(spMade->GetAccessMask(), 0x05);
        EXPECT_EQ(kFactory.m_uCreated, 1u);
        EnPointer<EnDataStream> spTool = EnDataStream::CreateDataStream(kSet, 1, 0x09, EnDataStream::USAGE_VERTEX, true);
        ASSERT_TRUE(spTool);
        EXPECT_EQ(kFactory.m_uCreated, 1u);
        EXPECT_EQ(CountingFactory::ms_uAdjusted, 2u);
        // An empty stream is adjusted only when it may be.
        EXPECT_EQ(EnDataStream::CreateEmptyDataStream(0x09, EnDataStream::USAGE_VERTEX, false, false), nullptr);
        EXPECT_EQ(CountingFactory::ms_uAdjusted, 2u);
        EnPointer<EnDataStream> spEmpty = EnDataStream::CreateEmptyDataStream(0x09, EnDataStream::USAGE_VERTEX);
        ASSERT_TRUE(spEmpty);
        EXPECT_EQ(kFactory.m_uEmpty, 1u);
        EXPECT_EQ(spEmpty->GetSize(), 0u);
        EXPECT_EQ(spEmpty->GetElementDescCount(), 0u);
    }
    EXPECT_EQ(EnDataStreamFactory::Get(), nullptr);

    // A renderer's stream the CPU may not write (read and GPU read only) still receives its first data (mend: the
    // write lock was refused and the storage kept whatever it held).
    {
        RendererFactory kRuled;
        const f32 VALUES3[3] = {7, 8, 9};
        EnPointer<EnDataStream> spRead = EnDataStream::CreateSingleElementDataStream(
            Element::F_FLOAT32_3, 1, 0x11, EnDataStream::USAGE_VERTEX, VALUES3, true);
        ASSERT_TRUE(spRead);
        EXPECT_EQ(spRead->Lock(EnDataStream::LOCK_WRITE), nullptr) << "later writes stay refused";
        EXPECT_EQ(std::memcmp(static_cast<RendererStream*>(spRead.Get())->m_kData.data(), VALUES3, 12), 0);
    }

    // The create function takes exactly the usage and the access mask (its low eight bits).
    const char* const ONE[] = {"1"};
    const char* const THREE[] = {"1", "17", "0"};
    const char* const TWO[] = {"3", "261"};
    EXPECT_EQ(EnDataStream::CreateObject(ONE, 1), nullptr);
    EXPECT_EQ(EnDataStream::CreateObject(THREE, 3), nullptr);
    EnPointer<EnObject> spObject = EnDataStream::CreateObject(TWO, 2);
    auto* pkCreated = EnDynamicCast<EnDataStream>(spObject.Get());
    ASSERT_NE(pkCreated, nullptr);
    EXPECT_EQ(pkCreated->GetUsage(), 3u);
    EXPECT_EQ(pkCreated->GetAccessMask(), 0x05);
}

TEST_F(EnDataStreamTest, CloningBehavioursCopiesAndTheInitialisedBit)
{
    struct Row
    {
        u8 m_uAccess;
        u32 m_eCloning;
    };
    const Row ROWS[] = {
        {0x15, EnDataStream::CLONE_COPY},       {0x14, EnDataStream::CLONE_SHARE}, {0x18, EnDataStream::CLONE_BLANK_COPY},
        {0x12, EnDataStream::CLONE_SHARE},      {0x11, EnDataStream::CLONE_SHARE}, {0x13, EnDataStream::CLONE_SHARE},
    };
    for (const Row& r : ROWS) {
        EnPointer<EnDataStream> sp = Single(Element::F_FLOAT32_3, 4, r.m_uAccess);
        ASSERT_TRUE(sp) << int(r.m_uAccess);
        EXPECT_EQ(sp->GetCloningBehavior(), r.m_eCloning) << int(r.m_uAccess);
    }

    // A shared stream is its own clone, every time within one process.
    EnPointer<EnDataStream> spShared = Single(Element::F_FLOAT32_3, 4, 0x11);
    EnCloningProcess kProcess;
    EXPECT_EQ(spShared->CreateClone(kProcess), spShared.Get());
    EXPECT_EQ(spShared->CreateClone(kProcess), spShared.Get());

    // A blank copy keeps regions and size; a clone never carries the initialised bit.
    EnPointer<EnDataStream> spBlank = Single(Element::F_FLOAT32_3, 4, 0x18);
    spBlank->AddRegion({1, 3});
    auto* pkBlank = static_cast<EnDataStream*>(spBlank->CreateClone(kProcess));
    EnPointer<EnDataStream> spHoldBlank = pkBlank;
    ASSERT_NE(pkBlank, spBlank.Get());
    EXPECT_EQ(pkBlank->GetRegions(), spBlank->GetRegions());
    EXPECT_EQ(pkBlank->GetSize(), spBlank->GetSize());
    EXPECT_EQ(pkBlank->GetCloningBehavior(), EnDataStream::CLONE_BLANK_COPY);
    EnPointer<EnDataStream> spDone = Single(Element::F_FLOAT32_3, 4, 0x52);
    ASSERT_TRUE(spDone);
    spDone->SetCloningBehavior(EnDataStream::CLONE_COPY);
    auto* pkDone = static_cast<EnDataStream*>(spDone->CreateClone(kProcess));
    EnPointer<EnDataStream> spHoldDone = pkDone;
    EXPECT_EQ(pkDone->GetAccessMask(), 0x12);

    // A copy takes the cloning behaviour and the streamable flag, regions and data as asked.
    const f32 VALUES[6] = {1, 2, 3, 4, 5, 6};
    EnPointer<EnDataStream> spSource = EnDataStream::CreateSingleElementDataStream(
        Element::F_FLOAT32_3, 2, 0x15, EnDataStream::USAGE_VERTEX, VALUES, true);
    spSource->SetStreamable(false);
    EnPointer<EnDataStream> spCopy = spSource->CreateCopy(0x11, EnDataStream::USAGE_VERTEX, false, true);
    ASSERT_TRUE(spCopy);
    EXPECT_EQ(spCopy->GetRegionCount(), 0u);
    EXPECT_FALSE(spCopy->GetStreamable());
    EXPECT_EQ(spCopy->GetCloningBehavior(), EnDataStream::CLONE_COPY);
    EXPECT_EQ(std::memcmp(spCopy->Lock(5), VALUES, sizeof VALUES), 0);
    spCopy->Unlock(5);
    EXPECT_EQ(spSource->CreateCopy(0x00, EnDataStream::USAGE_VERTEX, true, true), nullptr);

    // A volatile stream made readable becomes mutable.
    EnPointer<EnToolDataStream> spTool = new EnToolDataStream(0x18, EnDataStream::USAGE_VERTEX);
    spTool->MakeCpuReadable();
    EXPECT_EQ(spTool->GetAccessMask(), 0x15);
    EnPointer<EnToolDataStream> spStatic = new EnToolDataStream(0x12, EnDataStream::USAGE_VERTEX);
    spStatic->MakeCpuReadable();
    EXPECT_EQ(spStatic->GetAccessMask(), 0x13);
}

TEST_F(EnDataStreamTest, EqualityLooksAtTheDescriptionNotTheData)
{
    const f32 A[3] = {1, 2, 3}, B[3] = {4, 5, 6};
    auto Make = [](const f32* pf, u32 uFormat, u8 uAccess, u32 uUsage) {
        return EnPointer<EnDataStream>(
            EnDataStream::CreateSingleElementDataStream(uFormat, 1, uAccess, uUsage, pf, true, true));
    };
    EnPointer<EnDataStream> spA = Make(A, Element::F_FLOAT32_3, 0x15, EnDataStream::USAGE_VERTEX);
    EXPECT_TRUE(spA->IsEqual(Make(B, Element::F_FLOAT32_3, 0x15, EnDataStream::USAGE_VERTEX)));
    EXPECT_FALSE(spA->IsEqual(Make(A, Element::F_FLOAT32_3, 0x11, EnDataStream::USAGE_VERTEX)));
    EXPECT_FALSE(spA->IsEqual(Make(A, Element::F_FLOAT32_3, 0x15, EnDataStream::USAGE_VERTEX_INDEX)));
    EXPECT_FALSE(spA->IsEqual(Make(A, Element::F_NORMINT_11_11_10, 0x15, EnDataStream::USAGE_VERTEX)));
    EnPointer<EnDataStream> spRegions = Make(A, Element::F_FLOAT32_3, 0x15, EnDataStream::USAGE_VERTEX);
    spRegions->GetRegions()[0].m_uCount = 0;
    EXPECT_FALSE(spA->IsEqual(spRegions));
    EXPECT_FALSE(spA->IsEqual(nullptr));

    for (const char* pcLine : {"--- EnDataStream ---", "Size = 12", "Stride = 12", "Access Mask = 21", "Usage = 1",
                               "Num Regions = 1", "Num Elements = 1"})
        EXPECT_TRUE(EnHasViewerLine(spA, pcLine)) << pcLine;
}

TEST_F(EnDataStreamTest, AStreamThatCannotBeReadIsSavedAsZeros)
{
    EnDataStreamElementSet kSet;
    kSet.AddElement(Element::F_FLOAT32_3);
    kSet.AddElement(Element::F_NORMUINT8_4);
    EnPointer<EnMesh> sp = new EnMesh;
    sp->AddStreamRef(new UnreadableStream(kSet), EnFixedString(EnRenderObject::GetCommonSemantic(1)), 0);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    ASSERT_FALSE(kFile.empty());
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnMesh>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EnDataStream* pkStream = pkLoaded->GetStreamRefAt(0)->GetDataStream();
    ASSERT_NE(pkStream, nullptr);
    ASSERT_EQ(pkStream->GetSize(), 48u);
    const std::vector<u8> kZeros(48, 0);
    EXPECT_EQ(std::memcmp(pkStream->Lock(5), kZeros.data(), 48), 0);
    pkStream->Unlock(5);
    EXPECT_EQ(pkStream->GetStride(), 16u);
}
