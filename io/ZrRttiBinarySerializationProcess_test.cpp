// ZrRttiBinarySerializationProcess tests: the record layout of written graphs (cycles, inner pointers, nulls,
// arrays) and the reader's answers to good, cut and damaged streams.
#include "io/ZrRttiBinarySerializationProcess.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrSystem.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

//-----------------------------------------------------------------------------
// Test classes (module 8)
//-----------------------------------------------------------------------------

struct ZrSerPoint : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    i32 m_iX = 0;
    u16 m_uY = 0;
};

class ZrSerPair : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static inline i32 s_iPostLoads = 0;
    void OnPostLoad() override { ++s_iPostLoads; }
    i32 m_iA = 0;
    ZrSerPair* m_pPartner = nullptr;
    u32* m_pInto = nullptr;
    f32 m_fB = 0.0f;
    bool m_bFlag = false;
};

class ZrSerDerived : public ZrSerPair
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    u32 m_auData[4] = {};
};

// Its first pointer leads into the object that its second pointer reaches later.
class ZrSerEarly : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    u32* m_pFirst = nullptr;
    ZrSerPair* m_pLater = nullptr;
};

class ZrSerHolder : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrSerPair* m_pCounted = nullptr;
    ZrSerPoint* m_pPoint = nullptr;
};

struct ZrSerTexts : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    ZrString8 m_kNarrow;
    ZrString16 m_kWide;
};

namespace
{
void BuildTexts(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_kNarrow", &ZrSerTexts::m_kNarrow);
    ZrRttiRegisterField(type, "m_kWide", &ZrSerTexts::m_kWide);
}

void BuildPoint(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_iX", &ZrSerPoint::m_iX);
    ZrRttiRegisterField(type, "m_uY", &ZrSerPoint::m_uY);
}

void BuildPair(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_iA", &ZrSerPair::m_iA);
    ZrRttiRegisterField(type, "m_pPartner", &ZrSerPair::m_pPartner);
    ZrRttiRegisterField(type, "m_pInto", &ZrSerPair::m_pInto);
    ZrRttiRegisterField(type, "m_fB", &ZrSerPair::m_fB);
    ZrRttiRegisterField(type, "m_bFlag", &ZrSerPair::m_bFlag);
}

void BuildDerived(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_auData", &ZrSerDerived::m_auData);
}

void BuildEarly(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_pFirst", &ZrSerEarly::m_pFirst);
    ZrRttiRegisterField(type, "m_pLater", &ZrSerEarly::m_pLater);
}

void BuildHolder(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_pCounted", &ZrSerHolder::m_pCounted, true);
    ZrRttiRegisterField(type, "m_pPoint", &ZrSerHolder::m_pPoint);
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrSerPoint, "ZrSerPoint", ZrRttiObject, RTTI_MODULE_GAME, 700, 0, BuildPoint)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSerPair, "ZrSerPair", ZrRefObject, RTTI_MODULE_GAME, 701, 6, BuildPair)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSerDerived, "ZrSerDerived", ZrSerPair, RTTI_MODULE_GAME, 702, 6, BuildDerived)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSerEarly, "ZrSerEarly", ZrRefObject, RTTI_MODULE_GAME, 703, 6, BuildEarly)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSerHolder, "ZrSerHolder", ZrRefObject, RTTI_MODULE_GAME, 704, 6, BuildHolder)
ZR_RTTI_DEFINE_CLASS(ZrSerTexts, "ZrSerTexts", ZrRttiObject, RTTI_MODULE_GAME, 705, 0, BuildTexts)

namespace
{
using namespace ZrRttiBinaryFormat;

class ZrRttiBinaryTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
            ZrStartOptions options;
            options.m_pRootModule = ZrCoreLibraryModule::Get();
            ZrSystem::Start(options);
        }
        ZrRttiManager::InitModule(RTTI_MODULE_GAME);
    }
};

std::vector<u8> Write(const ZrRttiGenericType* type, const void* object, u32 arrayCount = 0)
{
    ZrMemStream* stream = new ZrMemStream;
    ZrRttiBinarySerializationProcess process;
    process.SetStream(stream);
    if (arrayCount)
        process.SerializeArray(type, object, arrayCount);
    else
        process.Serialize(type, object);
    const u8* data = stream->GetData();
    return std::vector<u8>(data, data + stream->GetSize());
}

struct ReadResult
{
    void* m_pRoot = nullptr;
    ZrRttiGenericType* m_pType = nullptr;
    u32 m_uCount = 0;
    bool m_bRefused = false;
    u32 m_uState = 0;
};

ReadResult Read(const std::vector<u8>& bytes)
{
    ZrMemStream* stream = new ZrMemStream(bytes.data(), bytes.size());
    ZrRttiBinaryDeserializationProcess process;
    process.SetStream(stream);
    ReadResult result;
    result.m_pRoot = process.Deserialize(&result.m_pType, &result.m_uCount);
    result.m_bRefused = process.IsRefused();
    result.m_uState = process.GetState();
    return result;
}

u32 Word(const std::vector<u8>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<u32>(bytes[at + 3]) << 24;
}

void SetWord(std::vector<u8>& bytes, size_t at, u32 value)
{
    for (u32 b = 0; b < 4; ++b)
        bytes[at + b] = static_cast<u8>(value >> (8 * b));
}

// One record: its byte position, tag and body words (raw records: the byte count and position of the bytes).
struct Record
{
    size_t m_uAt;
    u32 m_uTag;
    std::vector<u32> m_vBody;
};

// Splits a well-formed stream into records after the 24-byte header.
std::vector<Record> Records(const std::vector<u8>& bytes)
{
    std::vector<Record> out;
    size_t at = 24;
    while (at + 4 <= bytes.size()) {
        Record record{at, Word(bytes, at), {}};
        at += 4;
        u32 kind = record.m_uTag & KIND_MASK;
        u32 words = 0;
        if (record.m_uTag == MAGIC_END)
            words = 0;
        else if (kind == KIND_TYPE || kind == KIND_REFERENCE)
            words = 1;
        else if (kind == KIND_OBJECT || kind == KIND_OBJECT_ARRAY)
            words = 2;
        for (u32 i = 0; i < words; ++i, at += 4)
            record.m_vBody.push_back(Word(bytes, at));
        if (kind == KIND_RAW && record.m_uTag != MAGIC_END)
            at += record.m_uTag & PAYLOAD_MASK;
        out.push_back(record);
        if (record.m_uTag == MAGIC_END)
            break;
    }
    return out;
}

std::vector<Record> OfKind(const std::vector<Record>& records, u32 kind)
{
    std::vector<Record> out;
    for (const Record& r : records)
        if (r.m_uTag != MAGIC_END && (r.m_uTag & KIND_MASK) == kind)
            out.push_back(r);
    return out;
}

// Occurrences of text among the error lines logged after the message numbered mark: a test sees the lines it
// caused, even when a long test process has filled the ring and each new line pushes an old one out.
u32 CountErrorsAfter(u32 mark, const std::string& text)
{
    return ZrTestCountLogAfter(ZrLogger::ERROR, mark, text);
}

u32 IdOf(const ZrRttiGenericType* type)
{
    return type->GetTypeId();
}
} // namespace

//-----------------------------------------------------------------------------
// Writing
//-----------------------------------------------------------------------------

TEST_F(ZrRttiBinaryTest, SingleObjectWithoutPointersIsLaidOutWordByWord)
{
    ZrSerPoint point;
    point.m_iX = -2;
    point.m_uY = 0xBEEF;
    std::vector<u8> bytes = Write(ZrSerPoint::GetStaticRtti(), &point);
    const u32 point_id = IdOf(ZrSerPoint::GetStaticRtti());
    const std::vector<u32> expectedWords = {
        0x4253525A, 2, point_id, 0, 0, 0xFFFFFFFF,             // header
        0, point_id, 0, IdOf(ZrRttiObject::GetStaticRtti()), // types met, in order
        0, 0x0B00, 0, 0x0E00,                                 // ZrInt32, ZrUint16
        0x20000000, point_id, 1,                              // object entry
        0x80000000,                                           // object data
        0xA0000004, 0xFFFFFFFE,                               // m_iX
    };
    ASSERT_EQ(bytes.size(), expectedWords.size() * 4 + 4 + 2 + 4);
    for (size_t i = 0; i < expectedWords.size(); ++i)
        EXPECT_EQ(Word(bytes, i * 4), expectedWords[i]) << "word " << i;
    size_t at = expectedWords.size() * 4;
    EXPECT_EQ(Word(bytes, at), 0xA0000002u);
    EXPECT_EQ(bytes[at + 4], 0xEF);
    EXPECT_EQ(bytes[at + 5], 0xBE);
    EXPECT_EQ(Word(bytes, at + 6), 0x4553525Au); // "ZRSE"
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "ZRSB");
}

TEST_F(ZrRttiBinaryTest, CycleIsWrittenOnceAndReadBackLinked)
{
    ZrSerPair a, b;
    a.m_iA = 1;
    b.m_iA = 2;
    a.m_pPartner = &b;
    b.m_pPartner = &a;
    std::vector<u8> bytes = Write(ZrSerPair::GetStaticRtti(), &a);
    std::vector<Record> records = Records(bytes);
    // The pointed-to object finishes first: b is 0, the root a is 1.
    EXPECT_EQ(Word(bytes, 12), 1u);
    std::vector<Record> objects = OfKind(records, KIND_OBJECT);
    ASSERT_EQ(objects.size(), 2u);
    std::vector<Record> references = OfKind(records, KIND_REFERENCE);
    // b: partner a (index 1 + 1), m_pInto null; a: partner b (index 0 + 1), m_pInto null.
    ASSERT_EQ(references.size(), 4u);
    EXPECT_EQ(references[0].m_uTag, 0xC0000002u);
    EXPECT_EQ(references[0].m_vBody[0], 0u);
    EXPECT_EQ(references[1].m_uTag, 0xC0000000u);
    EXPECT_EQ(references[1].m_vBody[0], 0xFFFFFFFFu);
    EXPECT_EQ(references[2].m_uTag, 0xC0000001u);
    EXPECT_EQ(references[2].m_vBody[0], 0u);

    i32 postLoads = ZrSerPair::s_iPostLoads;
    ReadResult read = Read(bytes);
    ASSERT_NE(read.m_pRoot, nullptr);
    EXPECT_EQ(read.m_pType, ZrSerPair::GetStaticRtti());
    EXPECT_EQ(read.m_uCount, 1u);
    EXPECT_EQ(read.m_uState, ZrRttiBinaryDeserializationProcess::STATE_END);
    auto* a2 = static_cast<ZrSerPair*>(read.m_pRoot);
    ASSERT_NE(a2->m_pPartner, nullptr);
    EXPECT_EQ(a2->m_iA, 1);
    EXPECT_EQ(a2->m_pPartner->m_iA, 2);
    EXPECT_EQ(a2->m_pPartner->m_pPartner, a2);
    EXPECT_EQ(a2->m_pInto, nullptr);
    EXPECT_EQ(ZrSerPair::s_iPostLoads - postLoads, 2);
    ZrSerPair* b2 = a2->m_pPartner;
    delete a2;
    delete b2;
}

TEST_F(ZrRttiBinaryTest, PointerIntoTheMiddleBecomesIndexAndOffset)
{
    ZrSerPair a;
    ZrSerDerived b;
    b.m_auData[2] = 77;
    a.m_pPartner = &b;
    a.m_pInto = &b.m_auData[2];
    b.m_pInto = &b.m_auData[3];
    std::vector<u8> bytes = Write(ZrSerPair::GetStaticRtti(), &a);
    std::vector<Record> references = OfKind(Records(bytes), KIND_REFERENCE);
    const u32 inner = static_cast<u32>(reinterpret_cast<u8*>(&b.m_auData[2]) - reinterpret_cast<u8*>(&b));
    // b (index 0): partner null, m_pInto b + 12 bytes further; a: partner b at 0, m_pInto b at inner.
    ASSERT_EQ(OfKind(Records(bytes), KIND_OBJECT).size(), 2u);
    ASSERT_EQ(references.size(), 4u);
    EXPECT_EQ(references[1].m_uTag, 0xC0000001u);
    EXPECT_EQ(references[1].m_vBody[0], inner + 4);
    EXPECT_EQ(references[2].m_uTag, 0xC0000001u);
    EXPECT_EQ(references[2].m_vBody[0], 0u);
    EXPECT_EQ(references[3].m_uTag, 0xC0000001u);
    EXPECT_EQ(references[3].m_vBody[0], inner);

    ReadResult read = Read(bytes);
    ASSERT_NE(read.m_pRoot, nullptr);
    auto* a2 = static_cast<ZrSerPair*>(read.m_pRoot);
    ASSERT_NE(a2->m_pPartner, nullptr);
    EXPECT_EQ(a2->m_pPartner->GetRtti(), ZrSerDerived::GetStaticRtti());
    auto* b2 = static_cast<ZrSerDerived*>(a2->m_pPartner);
    EXPECT_EQ(a2->m_pInto, &b2->m_auData[2]);
    EXPECT_EQ(*a2->m_pInto, 77u);
    EXPECT_EQ(b2->m_pInto, &b2->m_auData[3]);
    delete a2;
    delete b2;
}

TEST_F(ZrRttiBinaryTest, MemberReachedBeforeItsOwnerJoinsTheOwner)
{
    ZrSerEarly early;
    ZrSerDerived later;
    later.m_auData[1] = 5;
    early.m_pFirst = &later.m_auData[1];
    early.m_pLater = &later;
    std::vector<u8> bytes = Write(ZrSerEarly::GetStaticRtti(), &early);
    std::vector<Record> records = Records(bytes);
    // The lone ZrUint32 region was folded into the owner: two objects, no ZrUint32 object entry.
    std::vector<Record> objects = OfKind(records, KIND_OBJECT);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].m_vBody[0], IdOf(ZrSerDerived::GetStaticRtti()));
    ReadResult read = Read(bytes);
    ASSERT_NE(read.m_pRoot, nullptr);
    auto* early2 = static_cast<ZrSerEarly*>(read.m_pRoot);
    auto* later2 = static_cast<ZrSerDerived*>(early2->m_pLater);
    ASSERT_NE(later2, nullptr);
    EXPECT_EQ(early2->m_pFirst, &later2->m_auData[1]);
    EXPECT_EQ(*early2->m_pFirst, 5u);
    delete early2;
    delete later2;
}

TEST_F(ZrRttiBinaryTest, NullPointerIsTagAndAllOnesAndReadsBackNull)
{
    ZrSerPair lone;
    lone.m_iA = 3;
    lone.m_fB = 1.5f;
    lone.m_bFlag = true;
    std::vector<u8> bytes = Write(ZrSerPair::GetStaticRtti(), &lone);
    std::vector<Record> references = OfKind(Records(bytes), KIND_REFERENCE);
    ASSERT_EQ(references.size(), 2u);
    for (const Record& r : references) {
        EXPECT_EQ(r.m_uTag, 0xC0000000u);
        EXPECT_EQ(r.m_vBody[0], 0xFFFFFFFFu);
    }
    ReadResult read = Read(bytes);
    ASSERT_NE(read.m_pRoot, nullptr);
    auto* copy = static_cast<ZrSerPair*>(read.m_pRoot);
    EXPECT_EQ(copy->m_pPartner, nullptr);
    EXPECT_EQ(copy->m_pInto, nullptr);
    EXPECT_EQ(copy->m_iA, 3);
    EXPECT_EQ(copy->m_fB, 1.5f);
    EXPECT_TRUE(copy->m_bFlag);
    delete copy;
}

TEST_F(ZrRttiBinaryTest, ArrayRootOfThreeReadsBackAsOneArray)
{
    ZrSerPoint points[3];
    for (i32 i = 0; i < 3; ++i) {
        points[i].m_iX = i * 10;
        points[i].m_uY = static_cast<u16>(i + 1);
    }
    std::vector<u8> bytes = Write(ZrSerPoint::GetStaticRtti(), points, 3);
    EXPECT_EQ(Word(bytes, 20), 3u);
    std::vector<Record> arrays = OfKind(Records(bytes), KIND_OBJECT_ARRAY);
    ASSERT_EQ(arrays.size(), 1u);
    EXPECT_EQ(arrays[0].m_vBody[1], 3u);
    ReadResult read = Read(bytes);
    ASSERT_NE(read.m_pRoot, nullptr);
    EXPECT_EQ(read.m_uCount, 3u);
    auto* copy = static_cast<ZrSerPoint*>(read.m_pRoot);
    for (i32 i = 0; i < 3; ++i) {
        EXPECT_EQ(copy[i].m_iX, i * 10);
        EXPECT_EQ(copy[i].m_uY, i + 1);
    }
    ZrSerPoint::GetStaticRtti()->DeleteArray(copy);
}

TEST_F(ZrRttiBinaryTest, EmptyArrayRootReadsBackAsNothingWithoutARefusal)
{
    ZrSerPoint points[1];
    std::vector<u8> bytes;
    ZrMemStream* stream = new ZrMemStream;
    ZrRefObject::AddRef(stream);
    {
        ZrRttiBinarySerializationProcess process;
        process.SetStream(stream);
        ASSERT_TRUE(process.BeginArrayRegion(ZrSerPoint::GetStaticRtti(), points, 0));
        process.WriteObject(ZrSerPoint::GetStaticRtti(), points, 0);
        EXPECT_TRUE(process.EndRegion());
    }
    bytes.assign(stream->GetData(), stream->GetData() + stream->GetSize());
    ZrRefObject::Release(stream);
    EXPECT_EQ(Word(bytes, 20), 0u);
    ReadResult read = Read(bytes);
    EXPECT_EQ(read.m_pRoot, nullptr);
    EXPECT_FALSE(read.m_bRefused);
    EXPECT_EQ(read.m_uState, ZrRttiBinaryDeserializationProcess::STATE_END);
}

TEST_F(ZrRttiBinaryTest, RootThatCannotBeCreatedIsNotWritten)
{
    ZrSerPoint point;
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(Write(ZrRttiObject::GetStaticRtti(), &point).empty());
    EXPECT_TRUE(Write(ZrRttiObject::GetStaticRtti(), &point, 2).empty());
    EXPECT_EQ(CountErrorsAfter(mark, "cannot be created, so it is not written"), 2u);
}

TEST_F(ZrRttiBinaryTest, CountedPointerFieldOwnsOneReferenceAfterReading)
{
    ZrSerHolder holder;
    ZrSerPair target;
    ZrSerPoint point;
    point.m_iX = 9;
    holder.m_pCounted = &target;
    holder.m_pPoint = &point;
    ReadResult read = Read(Write(ZrSerHolder::GetStaticRtti(), &holder));
    ASSERT_NE(read.m_pRoot, nullptr);
    auto* copy = static_cast<ZrSerHolder*>(read.m_pRoot);
    ASSERT_NE(copy->m_pCounted, nullptr);
    EXPECT_EQ(copy->m_pCounted->GetRefCount(), 1);
    EXPECT_EQ(copy->GetRefCount(), 0);
    ASSERT_NE(copy->m_pPoint, nullptr);
    EXPECT_EQ(copy->m_pPoint->m_iX, 9);
    ZrRefObject::Release(copy->m_pCounted);
    ZrSerPoint::GetStaticRtti()->Delete(copy->m_pPoint);
    delete copy;
}

//-----------------------------------------------------------------------------
// Refusals, cuts and damage
//-----------------------------------------------------------------------------

TEST_F(ZrRttiBinaryTest, OtherVersionsAndShortHeadersAreRefused)
{
    ZrSerPoint point;
    const std::vector<u8> good = Write(ZrSerPoint::GetStaticRtti(), &point);
    struct Row
    {
        u32 m_uVersion;
        size_t m_uLength;
    };
    const Row rows[] = {{1, good.size()}, {3, good.size()}, {2, 27}, {2, 0}};
    for (const Row& row : rows) {
        std::vector<u8> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(row.m_uLength));
        if (bytes.size() >= 8)
            SetWord(bytes, 4, row.m_uVersion);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ReadResult read = Read(bytes);
        EXPECT_EQ(read.m_pRoot, nullptr) << row.m_uVersion << " " << row.m_uLength;
        EXPECT_EQ(read.m_pType, nullptr);
        EXPECT_EQ(CountErrorsAfter(mark, "Version not supported"), 1u) << row.m_uVersion << " " << row.m_uLength;
    }
}

TEST_F(ZrRttiBinaryTest, CutInsideARawRecordGivesThePartlyFilledRoot)
{
    ZrSerPoint point;
    point.m_iX = 41;
    point.m_uY = 42;
    std::vector<u8> bytes = Write(ZrSerPoint::GetStaticRtti(), &point);
    std::vector<Record> raws = OfKind(Records(bytes), KIND_RAW);
    ASSERT_EQ(raws.size(), 2u);
    // Cut one byte into m_uY's bytes: m_iX is read, m_uY keeps its default.
    bytes.resize(raws[1].m_uAt + 5);
    ReadResult read = Read(bytes);
    ASSERT_NE(read.m_pRoot, nullptr);
    EXPECT_FALSE(read.m_bRefused);
    EXPECT_EQ(read.m_uState, ZrRttiBinaryDeserializationProcess::STATE_FAILED);
    auto* copy = static_cast<ZrSerPoint*>(read.m_pRoot);
    EXPECT_EQ(copy->m_iX, 41);
    ZrSerPoint::GetStaticRtti()->Delete(copy);
}

TEST_F(ZrRttiBinaryTest, EveryCutEndsWithoutACrash)
{
    ZrSerPair a;
    ZrSerDerived b;
    a.m_pPartner = &b;
    b.m_pPartner = &a;
    a.m_pInto = &b.m_auData[1];
    const std::vector<u8> good = Write(ZrSerPair::GetStaticRtti(), &a);
    for (size_t length = 0; length < good.size(); ++length) {
        std::vector<u8> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        ReadResult read = Read(bytes);
        EXPECT_FALSE(read.m_bRefused) << length;
        if (read.m_pRoot) {
            EXPECT_EQ(read.m_pType, ZrSerPair::GetStaticRtti());
        }
    }
}

TEST_F(ZrRttiBinaryTest, DamagedStreamsAreRefusedWithALogLine)
{
    ZrSerPair a;
    ZrSerDerived b;
    a.m_pPartner = &b;
    a.m_pInto = &b.m_auData[1];
    const std::vector<u8> good = Write(ZrSerPair::GetStaticRtti(), &a);
    const std::vector<Record> records = Records(good);
    const std::vector<Record> types = OfKind(records, KIND_TYPE);
    const std::vector<Record> objects = OfKind(records, KIND_OBJECT);
    const std::vector<Record> raws = OfKind(records, KIND_RAW);
    const std::vector<Record> references = OfKind(records, KIND_REFERENCE);
    ASSERT_EQ(objects.size(), 2u);
    // a's references: partner (b, 0), then m_pInto (b, inner).
    const Record& partner = references[2];
    const Record& into = references[3];
    ASSERT_EQ(into.m_uTag, 0xC0000001u);

    struct Row
    {
        const char* m_pName;
        size_t m_uAt;
        u32 m_uValue;
        const char* m_pLog;
    };
    const Row rows[] = {
        {"magic", 0, 0x4253525B, "does not begin with ZRSB"},
        {"root type", 8, 0x08FFFF00, "is unknown"},
        {"type entry", types[0].m_uAt + 4, 0x08FFFE00, "is unknown"},
        {"object type", objects[0].m_uAt + 4, 0x07FFFF00, "is unknown"},
        {"abstract object", objects[0].m_uAt + 4, IdOf(ZrRttiVirtualObject::GetStaticRtti()), "cannot create"},
        {"single with two", objects[0].m_uAt + 8, 2, "has 2 elements"},
        {"huge array", objects[0].m_uAt, KIND_OBJECT_ARRAY | 0, "more data than the stream holds"},
        {"object index", objects[1].m_uAt, KIND_OBJECT | 5, "object entry 5"},
        {"byte count", raws[0].m_uAt, KIND_RAW | 3, "a raw record of 3 bytes"},
        {"reference index", into.m_uAt, KIND_REFERENCE | 3, "names object 2"},
        {"reference offset", into.m_uAt + 4, 4096, "holds no"},
        {"reference misaligned", into.m_uAt + 4, 1, "holds no"},
        {"partner into a member", partner.m_uAt + 4, 8 + 4, "holds no"},
        {"null with an offset", into.m_uAt + 4, 0, nullptr},
        {"unused kind", raws[0].m_uAt, 0x40000004, "is not used"},
        {"raw where a reference is", into.m_uAt, KIND_RAW | 8, "where a reference"},
        {"root outside", 16, 4096, "lies outside"},
        {"root index", 12, 7, nullptr},
        {"root elements past a base part", 8, IdOf(ZrRefObject::GetStaticRtti()), "the root's element 1"},
        {"untyped root of billions", 8, IdOf(ZrRttiType<void>::Get()), "lies outside"},
    };
    for (const Row& row : rows) {
        std::vector<u8> bytes = good;
        SetWord(bytes, row.m_uAt, row.m_uValue);
        if (std::string(row.m_pName) == "huge array")
            SetWord(bytes, objects[0].m_uAt + 8, 0x7FFFFFFF);
        if (std::string(row.m_pName) == "null with an offset")
            SetWord(bytes, into.m_uAt, KIND_REFERENCE);
        if (std::string(row.m_pName) == "root elements past a base part")
            SetWord(bytes, 20, 2);
        if (std::string(row.m_pName) == "untyped root of billions")
            SetWord(bytes, 20, 0xFF7E0002);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ReadResult read = Read(bytes);
        EXPECT_EQ(read.m_pRoot, nullptr) << row.m_pName;
        if (row.m_pLog) {
            EXPECT_TRUE(read.m_bRefused) << row.m_pName;
            EXPECT_EQ(CountErrorsAfter(mark, row.m_pLog), 1u) << row.m_pName;
        }
    }
}

TEST_F(ZrRttiBinaryTest, CountedReferenceMustNameAWholeSingleObject)
{
    ZrSerHolder holder;
    ZrSerPair target;
    holder.m_pCounted = &target;
    std::vector<u8> bytes = Write(ZrSerHolder::GetStaticRtti(), &holder);
    std::vector<Record> objects = OfKind(Records(bytes), KIND_OBJECT);
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_EQ(objects[0].m_vBody[0], IdOf(ZrSerPair::GetStaticRtti()));
    // The same bytes as an array of one ZrSerPair: a release through the counted field could not free it.
    SetWord(bytes, objects[0].m_uAt, KIND_OBJECT_ARRAY | 0);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ReadResult read = Read(bytes);
    EXPECT_EQ(read.m_pRoot, nullptr);
    EXPECT_TRUE(read.m_bRefused);
    EXPECT_EQ(CountErrorsAfter(mark, "is not a whole object"), 1u);
}

TEST_F(ZrRttiBinaryTest, MinimumStreamBytesFollowTheWalkers)
{
    struct Row
    {
        const ZrRttiGenericType* m_pType;
        u64 m_uBytes;
    };
    // ZrSerPair: m_iA 4, two references 8 each, m_fB 4, m_bFlag 1; ZrSerDerived adds 16.
    const Row rows[] = {
        {ZrSerPoint::GetStaticRtti(), 6},
        {ZrSerPair::GetStaticRtti(), 25},
        {ZrSerDerived::GetStaticRtti(), 41},
        {ZrRttiType<u16>::Get(), 2},
        {ZrRttiType<ZrSerPair*>::Get(), 8},
        {ZrRefObject::GetStaticRtti(), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrRttiDefaultDeserializationProcess::GetMinStreamBytes(row.m_pType), row.m_uBytes)
            << row.m_pType->GetTypeName();
}

// A stream that cannot tell its length, such as a pipe or a socket.
class ZrSerSequentialStream : public ZrMemStream
{
public:
    ZrSerSequentialStream(const void* data, u64 size) : ZrMemStream(data, size) {}
    bool IsSequential() override { return true; }
};

TEST_F(ZrRttiBinaryTest, StreamOfUnknownLengthStillHasACeilingOnNewObjects)
{
    ZrSerPoint points[2];
    std::vector<u8> bytes = Write(ZrSerPoint::GetStaticRtti(), points, 2);
    std::vector<Record> arrays = OfKind(Records(bytes), KIND_OBJECT_ARRAY);
    ASSERT_EQ(arrays.size(), 1u);
    struct Row
    {
        u32 m_uCount;
        bool m_bRefused;
    };
    // ZrSerPoint takes 8 bytes: 2^25 of them are exactly the ceiling, one more is refused.
    const u32 ceiling = static_cast<u32>(ZrRttiDefaultDeserializationProcess::MAX_CREATED_BYTES / sizeof(ZrSerPoint));
    const Row rows[] = {{ceiling + 1, true}, {0x7FFFFFFF, true}, {2, false}};
    for (const Row& row : rows) {
        std::vector<u8> damaged = bytes;
        SetWord(damaged, arrays[0].m_uAt + 8, row.m_uCount);
        ZrSerSequentialStream* stream = new ZrSerSequentialStream(damaged.data(), damaged.size());
        ZrRttiBinaryDeserializationProcess process;
        process.SetStream(stream);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRttiGenericType* type = nullptr;
        u32 count = 0;
        void* root = process.Deserialize(&type, &count);
        EXPECT_EQ(process.IsRefused(), row.m_bRefused) << row.m_uCount;
        EXPECT_EQ(CountErrorsAfter(mark, "more than allowed"), row.m_bRefused ? 1u : 0u) << row.m_uCount;
        if (root)
            ZrSerPoint::GetStaticRtti()->DeleteArray(root);
    }
}

TEST_F(ZrRttiBinaryTest, EveryFlippedByteEndsWithoutACrash)
{
    ZrSerHolder holder;
    ZrSerPair target;
    ZrSerDerived other;
    ZrSerPoint point;
    holder.m_pCounted = &target;
    holder.m_pPoint = &point;
    target.m_pPartner = &other;
    target.m_pInto = &other.m_auData[3];
    other.m_pPartner = &target;
    const std::vector<u8> good = Write(ZrSerHolder::GetStaticRtti(), &holder);
    for (size_t at = 0; at < good.size(); ++at) {
        for (u8 mask : {0x01, 0x80, 0xFF}) {
            std::vector<u8> bytes = good;
            bytes[at] ^= mask;
            ReadResult read = Read(bytes);
            if (read.m_pRoot) {
                EXPECT_NE(read.m_pType, nullptr);
            }
        }
    }
}

TEST_F(ZrRttiBinaryTest, StringsTravelAsTheirLengthAndUnits)
{
    ZrSerTexts texts;
    texts.m_kNarrow = ZrString8("LEAGUE");
    texts.m_kWide = ZrString16(u"Cup");
    const std::vector<u8> good = Write(ZrSerTexts::GetStaticRtti(), &texts);
    // The narrow string: its length, then its bytes; the wide one follows with 16-bit units.
    size_t narrow = 0;
    for (size_t at = 0; at + 12 <= good.size() && !narrow; ++at)
        if (Word(good, at) == (KIND_RAW | 4) && Word(good, at + 4) == 6 && Word(good, at + 8) == (KIND_RAW | 6))
            narrow = at + 4;
    ASSERT_NE(narrow, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&good[narrow + 8]), 6), "LEAGUE");
    EXPECT_EQ(Word(good, narrow + 14), KIND_RAW | 4);
    EXPECT_EQ(Word(good, narrow + 18), 3u);
    EXPECT_EQ(Word(good, narrow + 22), KIND_RAW | 6);

    enum EEdit
    {
        KEEP,
        ZERO_BYTE,
        SET_WORD,
    };
    struct Case
    {
        const char* m_pName;
        EEdit m_eEdit;
        size_t m_uAt;
        u32 m_uWord;
        const char* m_pNarrow; // null: the stream is refused with one line
    };
    const Case cases[] = {
        {"as written", KEEP, 0, 0, "LEAGUE"},
        {"a zero byte ends the text", ZERO_BYTE, narrow + 10, 0, "LE"},
        {"a length that disagrees with the bytes", SET_WORD, narrow, 5, nullptr},
        {"a length beyond any text", SET_WORD, narrow, 0xFFFFFFF0u, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<u8> bytes = good;
        if (c.m_eEdit == ZERO_BYTE)
            bytes[c.m_uAt] = 0;
        else if (c.m_eEdit == SET_WORD)
            SetWord(bytes, c.m_uAt, c.m_uWord);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ReadResult read = Read(bytes);
        const std::string logged = ZrTestLogTextAfter(ZrLogger::ERROR, mark);
        if (!c.m_pNarrow) {
            EXPECT_EQ(read.m_pRoot, nullptr) << c.m_pName;
            EXPECT_EQ(ZrTestCountIn(logged, "\n"), 1u) << c.m_pName << "\n" << logged;
            continue;
        }
        ASSERT_NE(read.m_pRoot, nullptr) << c.m_pName;
        auto* copy = static_cast<ZrSerTexts*>(read.m_pRoot);
        EXPECT_STREQ(copy->m_kNarrow.CStr(), c.m_pNarrow) << c.m_pName;
        EXPECT_TRUE(copy->m_kWide == u"Cup") << c.m_pName;
        EXPECT_EQ(logged, "") << c.m_pName;
        ZrSerTexts::GetStaticRtti()->Delete(copy);
    }
}

TEST_F(ZrRttiBinaryTest, BinaryProcessesAreRegisteredAndHoldTheirStream)
{
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrRttiBinarySerializationProcess")->GetTypeId(), 74u << 8);
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrRttiBinaryDeserializationProcess")->GetTypeId(), 71u << 8);
    ZrMemStream* stream = new ZrMemStream;
    ZrRefObject::AddRef(stream);
    {
        ZrRttiBinarySerializationProcess writer;
        ZrRttiBinaryDeserializationProcess reader;
        writer.SetStream(stream);
        reader.SetStream(stream);
        EXPECT_EQ(stream->GetRefCount(), 3);
    }
    EXPECT_EQ(stream->GetRefCount(), 1);
    ZrRefObject::Release(stream);
}
