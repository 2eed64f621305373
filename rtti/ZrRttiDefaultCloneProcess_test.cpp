// ZrRttiDefaultCloneProcess tests: copies keep shared targets, re-point pointers into themselves, own their counted
// references, keep their most-derived class and run their post-load notification once.
#include "rtti/ZrRttiDefaultCloneProcess.h"

#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiTestSupport.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

class ZrCloneTarget : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static inline i32 s_iLive = 0;
    ZrCloneTarget() { ++s_iLive; }
    ~ZrCloneTarget() override { --s_iLive; }
    i32 m_iV = 0;
};

class ZrCloneSelf : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    static inline i32 s_iPostLoads = 0;
    void OnPostLoad() override { ++s_iPostLoads; }
    i32 m_iMember = 0;
    i32* m_pToMember = nullptr;
    ZrCloneSelf* m_pSelf = nullptr;
    ZrCloneTarget* m_pCounted = nullptr;
    ZrCloneTarget* m_pShared = nullptr;
    u8 m_auBytes[3] = {};
    i32 m_iNotRegistered = 0;
};

class ZrCloneSelfDerived : public ZrCloneSelf
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    f32 m_fExtra = 0.0f;
};

struct ZrClonePoint : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    f32 m_fX = 0.0f;
    i16 m_iY = 0;
};

// A value reached only through a property: its getter and setter count their calls.
struct ZrCloneProperty : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    static inline i32 s_iGets = 0;
    static inline i32 s_iSets = 0;
    i32 m_iHidden = 0;
};

// Streamed by walkers of its own: the value travels negated, and a value that arrives negative breaks its rule.
struct ZrCloneOwnWalkers : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    i32 m_iValue = 0;
};

struct ZrCloneTexts : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    ZrString8 m_kNarrow;
    ZrString16 m_kWide;
};

namespace
{
void WriteOwn(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    for (u32 i = 0; i < count; ++i) {
        const i32 negated = -static_cast<ZrCloneOwnWalkers*>(data)[i].m_iValue;
        static_cast<ZrRttiSerializationProcess*>(process)->WriteObject(ZrRttiType<i32>::Get(), &negated, 1);
    }
}

void ReadOwn(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        i32 negated = 0;
        reader->ReadObject(ZrRttiType<i32>::Get(), &negated, 1);
        if (negated > 0)
            reader->Reject("a negative value");
        else
            static_cast<ZrCloneOwnWalkers*>(data)[i].m_iValue = -negated;
    }
}

void BuildOwnWalkers(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteOwn;
    type->m_pReadWalker = ReadOwn;
}

void BuildTexts(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_kNarrow", &ZrCloneTexts::m_kNarrow);
    ZrRttiRegisterField(type, "m_kWide", &ZrCloneTexts::m_kWide);
}

void GetHidden(ZrRttiArg* result, void* object, ZrRttiArg*)
{
    ++ZrCloneProperty::s_iGets;
    ZrRttiArg::SetResult(ZrRttiType<i32>::Get(), result, &static_cast<ZrCloneProperty*>(object)->m_iHidden);
}

void SetHidden(ZrRttiArg*, void* object, ZrRttiArg* args)
{
    ++ZrCloneProperty::s_iSets;
    static_cast<ZrCloneProperty*>(object)->m_iHidden = *static_cast<i32*>(ZrRttiArg::GetData(&args[0]));
}

void BuildProperty(ZrRttiGenericClass* type)
{
    ZrRttiClass::AppendProperty(type, GetHidden, SetHidden, ZrRttiType<i32>::Get());
}

void BuildTarget(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_iV", &ZrCloneTarget::m_iV);
}

void BuildSelf(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_iMember", &ZrCloneSelf::m_iMember);
    ZrRttiRegisterField(type, "m_pToMember", &ZrCloneSelf::m_pToMember);
    ZrRttiRegisterField(type, "m_pSelf", &ZrCloneSelf::m_pSelf);
    ZrRttiRegisterField(type, "m_pCounted", &ZrCloneSelf::m_pCounted, true);
    ZrRttiRegisterField(type, "m_pShared", &ZrCloneSelf::m_pShared);
    ZrRttiRegisterField(type, "m_auBytes", &ZrCloneSelf::m_auBytes);
}

void BuildSelfDerived(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_fExtra", &ZrCloneSelfDerived::m_fExtra);
}

void BuildPoint(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_fX", &ZrClonePoint::m_fX);
    ZrRttiRegisterField(type, "m_iY", &ZrClonePoint::m_iY);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCloneTarget, "ZrCloneTarget", ZrRefObject, RTTI_MODULE_GAME, 720, 6, BuildTarget)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCloneSelf, "ZrCloneSelf", ZrRefObject, RTTI_MODULE_GAME, 721, 6, BuildSelf)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCloneSelfDerived, "ZrCloneSelfDerived", ZrCloneSelf, RTTI_MODULE_GAME, 722, 6,
                             BuildSelfDerived)
ZR_RTTI_DEFINE_CLASS(ZrClonePoint, "ZrClonePoint", ZrRttiObject, RTTI_MODULE_GAME, 723, 0, BuildPoint)
ZR_RTTI_DEFINE_CLASS(ZrCloneProperty, "ZrCloneProperty", ZrRttiObject, RTTI_MODULE_GAME, 724, 0, BuildProperty)
ZR_RTTI_DEFINE_CLASS(ZrCloneOwnWalkers, "ZrCloneOwnWalkers", ZrRttiObject, RTTI_MODULE_GAME, 725, 0, BuildOwnWalkers)
ZR_RTTI_DEFINE_CLASS(ZrCloneTexts, "ZrCloneTexts", ZrRttiObject, RTTI_MODULE_GAME, 726, 0, BuildTexts)

namespace
{
class ZrRttiCloneTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ZrRttiTestStartSystem(); }
};

ZrCloneSelf* CloneSelf(ZrRttiDefaultCloneProcess& process, ZrCloneSelf* source, ZrRttiGenericType** outType)
{
    void* copy = process.Clone(ZrCloneSelf::GetStaticRtti(), source, outType);
    EXPECT_NE(copy, nullptr);
    return static_cast<ZrCloneSelf*>(ZrRttiClass::Convert(copy, static_cast<ZrRttiGenericClass*>(*outType),
                                                          ZrCloneSelf::GetStaticRtti()));
}
} // namespace

TEST_F(ZrRttiCloneTest, PointersIntoTheObjectFollowTheCopy)
{
    ZrCloneSelf source;
    source.m_iMember = 12;
    source.m_pToMember = &source.m_iMember;
    source.m_pSelf = &source;
    source.m_auBytes[2] = 0xAB;
    source.m_iNotRegistered = 99;
    ZrRttiDefaultCloneProcess process;
    ZrRttiGenericType* type = nullptr;
    ZrCloneSelf* copy = CloneSelf(process, &source, &type);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(type, ZrCloneSelf::GetStaticRtti());
    EXPECT_NE(copy, &source);
    EXPECT_EQ(copy->m_pSelf, copy);
    EXPECT_EQ(copy->m_pToMember, &copy->m_iMember);
    EXPECT_EQ(copy->m_iMember, 12);
    EXPECT_EQ(copy->m_auBytes[2], 0xAB);
    // Only what the walkers describe is copied.
    EXPECT_EQ(copy->m_iNotRegistered, 0);
    EXPECT_EQ(copy->GetRefCount(), 0);
    delete copy;
}

TEST_F(ZrRttiCloneTest, TargetsAreSharedAndCountedOnesGainAReference)
{
    ZrCloneTarget* counted = new ZrCloneTarget;
    ZrCloneTarget* shared = new ZrCloneTarget;
    ZrRefObject::AddRef(counted);
    ZrRefObject::AddRef(shared);
    i32 live = ZrCloneTarget::s_iLive;
    ZrCloneSelf source;
    source.m_pCounted = counted;
    source.m_pShared = shared;
    ZrRttiDefaultCloneProcess process;
    ZrRttiGenericType* type = nullptr;
    ZrCloneSelf* copy = CloneSelf(process, &source, &type);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_pCounted, counted);
    EXPECT_EQ(copy->m_pShared, shared);
    EXPECT_EQ(counted->GetRefCount(), 2);
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(ZrCloneTarget::s_iLive, live);
    ZrRefObject::Release(copy->m_pCounted);
    delete copy;
    ZrRefObject::Release(counted);
    ZrRefObject::Release(shared);
}

TEST_F(ZrRttiCloneTest, CopyThroughABasePointerKeepsTheMostDerivedClass)
{
    ZrCloneSelfDerived source;
    source.m_iMember = 4;
    source.m_fExtra = 2.25f;
    source.m_pSelf = &source;
    ZrRttiDefaultCloneProcess process;
    i32 postLoads = ZrCloneSelf::s_iPostLoads;
    ZrRttiGenericType* type = nullptr;
    ZrCloneSelf* copy = CloneSelf(process, &source, &type);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(type, ZrCloneSelfDerived::GetStaticRtti());
    EXPECT_EQ(copy->GetRtti(), ZrCloneSelfDerived::GetStaticRtti());
    EXPECT_EQ(static_cast<ZrCloneSelfDerived*>(copy)->m_fExtra, 2.25f);
    EXPECT_EQ(copy->m_iMember, 4);
    EXPECT_EQ(copy->m_pSelf, copy);
    EXPECT_EQ(ZrCloneSelf::s_iPostLoads - postLoads, 1);

    // The same process serves a second copy.
    ZrCloneSelf* second = CloneSelf(process, copy, &type);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_pSelf, second);
    EXPECT_EQ(static_cast<ZrCloneSelfDerived*>(second)->m_fExtra, 2.25f);
    delete copy;
    delete second;
}

TEST_F(ZrRttiCloneTest, ArrayOfThreeIsCopiedElementByElement)
{
    ZrClonePoint points[3];
    for (i32 i = 0; i < 3; ++i) {
        points[i].m_fX = 0.5f * static_cast<f32>(i);
        points[i].m_iY = static_cast<i16>(-i);
    }
    ZrRttiDefaultCloneProcess process;
    auto* copy = static_cast<ZrClonePoint*>(process.CloneArray(ZrClonePoint::GetStaticRtti(), points, 3));
    ASSERT_NE(copy, nullptr);
    for (i32 i = 0; i < 3; ++i) {
        EXPECT_EQ(copy[i].m_fX, points[i].m_fX);
        EXPECT_EQ(copy[i].m_iY, points[i].m_iY);
    }
    ZrClonePoint::GetStaticRtti()->DeleteArray(copy);
    EXPECT_EQ(process.CloneArray(ZrClonePoint::GetStaticRtti(), points, 0), nullptr);
}

TEST_F(ZrRttiCloneTest, PropertiesTravelThroughTheirGetterAndSetter)
{
    ZrCloneProperty source;
    source.m_iHidden = -31;
    i32 gets = ZrCloneProperty::s_iGets;
    i32 sets = ZrCloneProperty::s_iSets;
    ZrRttiDefaultCloneProcess process;
    ZrRttiGenericType* type = nullptr;
    auto* copy = static_cast<ZrCloneProperty*>(process.Clone(ZrCloneProperty::GetStaticRtti(), &source, &type));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_iHidden, -31);
    EXPECT_EQ(ZrCloneProperty::s_iGets - gets, 1);
    EXPECT_EQ(ZrCloneProperty::s_iSets - sets, 1);
    ZrCloneProperty::GetStaticRtti()->Delete(copy);
}

TEST_F(ZrRttiCloneTest, ATypesOwnWalkersStreamItAndMayRejectWhatTheyRead)
{
    ZrRttiDefaultCloneProcess process;
    ZrCloneOwnWalkers sources[2];
    sources[0].m_iValue = 7;
    sources[1].m_iValue = 9;
    auto* copies = static_cast<ZrCloneOwnWalkers*>(process.CloneArray(ZrCloneOwnWalkers::GetStaticRtti(), sources, 2));
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies[0].m_iValue, 7);
    EXPECT_EQ(copies[1].m_iValue, 9);
    ZrCloneOwnWalkers::GetStaticRtti()->DeleteArray(copies);

    // The first complaint is logged; the reading stops there.
    sources[0].m_iValue = -1;
    sources[1].m_iValue = -2;
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    copies = static_cast<ZrCloneOwnWalkers*>(process.CloneArray(ZrCloneOwnWalkers::GetStaticRtti(), sources, 2));
    const std::string logged = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
    EXPECT_EQ(ZrTestCountIn(logged, "\n"), 1u) << logged;
    EXPECT_EQ(ZrTestCountIn(logged, "a negative value"), 1u) << logged;
    if (copies) {
        EXPECT_EQ(copies[1].m_iValue, 0);
        ZrCloneOwnWalkers::GetStaticRtti()->DeleteArray(copies);
    }
}

TEST_F(ZrRttiCloneTest, StringsAreCopiedWithTheirText)
{
    const struct
    {
        const char* m_pNarrow;
        const char16_t* m_pWide;
    } cases[] = {{"", u""}, {"LEAGUE", u"Premi\u00e8re"}, {"a longer label of forty-odd characters ...", u"x"}};
    for (const auto& c : cases) {
        ZrCloneTexts source;
        source.m_kNarrow = ZrString8(c.m_pNarrow);
        source.m_kWide = ZrString16(c.m_pWide);
        ZrRttiDefaultCloneProcess process;
        ZrRttiGenericType* type = nullptr;
        auto* copy = static_cast<ZrCloneTexts*>(process.Clone(ZrCloneTexts::GetStaticRtti(), &source, &type));
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->m_kNarrow.CStr(), c.m_pNarrow);
        EXPECT_TRUE(copy->m_kWide == ZrString16(c.m_pWide)) << c.m_pNarrow;
        ZrCloneTexts::GetStaticRtti()->Delete(copy);
    }
}

TEST_F(ZrRttiCloneTest, ProcessDescriptorsAreRegistered)
{
    struct Row
    {
        const char* m_pName;
        u32 m_uId;
    };
    const Row rows[] = {
        {"ZrRttiSerializationProcess", 73 << 8},        {"ZrRttiDeserializationProcess", 75 << 8},
        {"ZrRttiDefaultDeserializationProcess", 78 << 8}, {"ZrRttiCloneProcess", 79 << 8},
        {"ZrRttiDefaultSerializationProcess", 80 << 8}, {"ZrRttiBasicSerializationProcess", 81 << 8},
        {"ZrRttiDefaultCloneProcess", 82 << 8},
    };
    for (const Row& row : rows) {
        ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(row.m_pName);
        ASSERT_NE(type, nullptr) << row.m_pName;
        EXPECT_EQ(type->GetTypeId(), row.m_uId) << row.m_pName;
    }
    ZrRttiDefaultCloneProcess process;
    EXPECT_EQ(process.GetPointerMode(), 2u);
    EXPECT_EQ(process.GetRtti(), ZrRttiManager::GetRttiByName("ZrRttiDefaultCloneProcess"));
}
