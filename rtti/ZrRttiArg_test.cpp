// ZrRttiArg tests: storage and heap-block reuse, counted pointers, conversions, integer reads, registered calls.
#include "rtti/ZrRttiTestSupport.h"

#include "core/ZrLogger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class ZrRttiArgTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ZrRttiTestStartSystem(); }
    void SetUp() override
    {
        ZrTestTwelve::s_iLive = 0;
        ZrTestSixteen::s_iLive = 0;
        ZrTestBase::s_iLive = 0;
    }
};

const ZrRttiFunction* FindMethod(ZrRttiGenericClass* type, const char* name)
{
    i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, name);
    return index < 0 ? nullptr : &type->m_pMethods[index];
}
} // namespace

TEST_F(ZrRttiArgTest, RegisteredSignaturesListTheirArgumentTypes)
{
    ZrRttiGenericClass* type = ZrTestValue::GetStaticRtti();
    struct Row
    {
        const char* name;
        ZrRttiGenericType* result;
        std::vector<ZrRttiGenericType*> args;
    };
    const Row rows[] = {
        {"SetFlag", ZrRttiType<void>::Get(), {ZrRttiType<bool>::Get()}},
        {"Touch", ZrRttiType<void>::Get(), {}},
        {"Sum", ZrRttiType<u32>::Get(), {ZrRttiType<u32>::Get(), ZrRttiType<u32>::Get()}},
        {"IsZero", ZrRttiType<bool>::Get(), {}},
        {"Self", ZrRttiType<ZrTestValue*>::Get(), {}},
        {"CopyA", ZrRttiType<void>::Get(), {ZrRttiType<ZrTestValue*>::Get()}},
    };
    for (const Row& r : rows) {
        const ZrRttiFunction* f = FindMethod(type, r.name);
        ASSERT_NE(f, nullptr) << r.name;
        EXPECT_EQ(f->m_pResultType, r.result) << r.name;
        ASSERT_EQ(f->m_uArgCount, r.args.size()) << r.name;
        for (u32 i = 0; i < f->m_uArgCount; ++i)
            EXPECT_EQ(f->m_ppArgTypes[i], r.args[i]) << r.name << " " << i;
    }
    EXPECT_EQ(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "NoSuchMethod"), -1);
    EXPECT_EQ(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "setflag"), -1);
    // Argument types of one entry are contiguous and end where the next entry's begin.
    const ZrRttiFunction* sum = FindMethod(type, "Sum");
    const ZrRttiFunction* isZero = FindMethod(type, "IsZero");
    EXPECT_EQ(sum->m_ppArgTypes + 2, isZero->m_ppArgTypes);

    ASSERT_EQ(type->m_uFieldCount, 2u);
    EXPECT_STREQ(type->m_pFields[0].m_pName, "m_iA");
    EXPECT_EQ(type->m_pFields[0].m_uOffset, offsetof(ZrTestValue, m_iA));
    EXPECT_EQ(type->m_pFields[0].m_pType, ZrRttiType<i32>::Get());
    EXPECT_EQ(type->m_pFields[1].m_uOffset, offsetof(ZrTestValue, m_fB));
    EXPECT_EQ(type->m_pFields[1].m_pType, ZrRttiType<float>::Get());
    EXPECT_EQ(type->m_uConstructorCount, 1u);
}

TEST_F(ZrRttiArgTest, ThunksCallTheMembers)
{
    ZrRttiGenericClass* type = ZrTestValue::GetStaticRtti();
    ZrTestValue object;
    object.m_iA = 100;
    ZrRttiArg result;
    ZrRttiArg args[2];

    args[0].Set(ZrRttiType<bool>::Get(), true);
    FindMethod(type, "SetFlag")->m_pThunk(&result, &object, args);
    EXPECT_TRUE(object.m_bFlag);
    EXPECT_TRUE(result.GetType()->IsVoid());

    args[0].Set(ZrRttiType<u32>::Get(), 3u);
    args[1].Set(ZrRttiType<u32>::Get(), 4u);
    FindMethod(type, "Sum")->m_pThunk(&result, &object, args);
    ASSERT_EQ(result.GetType(), ZrRttiType<u32>::Get());
    EXPECT_EQ(*static_cast<u32*>(ZrRttiArg::GetData(&result)), 107u);

    FindMethod(type, "Self")->m_pThunk(&result, &object, nullptr);
    EXPECT_EQ(result.GetType(), ZrRttiType<ZrTestValue*>::Get());
    EXPECT_EQ(result.GetPointer(), &object);

    ZrTestValue other;
    other.m_iA = 55;
    ZrTestValue* otherPointer = &other;
    args[0].Set(ZrRttiType<ZrTestValue*>::Get(), otherPointer);
    FindMethod(type, "CopyA")->m_pThunk(&result, &object, args);
    EXPECT_EQ(object.m_iA, 55);

    // The constructor answers a new object under the class's pointer type.
    type->m_pConstructors[0].m_pThunk(&result, nullptr, nullptr);
    ASSERT_EQ(result.GetType(), ZrRttiType<ZrTestValue*>::Get());
    ASSERT_NE(result.GetPointer(), nullptr);
    EXPECT_TRUE(type->Delete(result.GetPointer()));
}

TEST_F(ZrRttiArgTest, BadArgumentsAreRefusedWithoutACall)
{
    ZrLogger::Create();
    ZrRttiGenericClass* type = ZrTestValue::GetStaticRtti();
    ZrTestValue object;
    ZrRttiArg result;
    result.Set(ZrRttiType<u32>::Get(), 9u);
    ZrRttiArg args[2];
    args[0].Set(ZrRttiType<float>::Get(), 1.0f); // a float where a ZrUint32 is expected
    args[1].Set(ZrRttiType<u32>::Get(), 1u);
    FindMethod(type, "Sum")->m_pThunk(&result, &object, args);
    EXPECT_TRUE(result.GetType()->IsVoid());

    // A reference argument holding a null pointer.
    ZrTestValue* none = nullptr;
    args[0].Set(ZrRttiType<ZrTestValue*>::Get(), none);
    object.m_iA = 3;
    FindMethod(type, "CopyA")->m_pThunk(&result, &object, args);
    EXPECT_EQ(object.m_iA, 3);

    // No argument holders at all.
    result.Set(ZrRttiType<u32>::Get(), 9u);
    FindMethod(type, "Sum")->m_pThunk(&result, &object, nullptr);
    EXPECT_TRUE(result.GetType()->IsVoid());

    // No object for a method.
    FindMethod(type, "Touch")->m_pThunk(&result, nullptr, nullptr);
    EXPECT_TRUE(result.GetType()->IsVoid());
}

TEST_F(ZrRttiArgTest, HeapBlockIsReusedForASmallerLargeValue)
{
    ZrRttiArg holder;
    ZrTestSixteen sixteen;
    holder.Set(ZrTestSixteen::GetStaticRtti(), sixteen);
    void* block = ZrRttiArg::GetData(&holder);
    EXPECT_NE(block, static_cast<void*>(holder.m_aStorage));
    EXPECT_EQ(ZrTestSixteen::s_iLive, 2);

    // 12 bytes into the 16-byte block: the same block, the old value destroyed.
    ZrTestTwelve twelve;
    twelve.m_uTag = 77;
    holder.Set(ZrTestTwelve::GetStaticRtti(), twelve);
    EXPECT_EQ(ZrRttiArg::GetData(&holder), block);
    EXPECT_EQ(ZrTestSixteen::s_iLive, 1);
    EXPECT_EQ(ZrTestTwelve::s_iLive, 2);
    EXPECT_EQ(static_cast<ZrTestTwelve*>(ZrRttiArg::GetData(&holder))->m_uTag, 77u);

    // 4 bytes: the block goes and the value is inline.
    holder.Set(ZrRttiType<i32>::Get(), -8);
    EXPECT_EQ(ZrTestTwelve::s_iLive, 1);
    EXPECT_EQ(ZrRttiArg::GetData(&holder), static_cast<void*>(holder.m_aStorage));
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&holder), -8);

    // Same type again: assignment in place.
    holder.Set(ZrTestSixteen::GetStaticRtti(), sixteen);
    block = ZrRttiArg::GetData(&holder);
    holder.Set(ZrTestSixteen::GetStaticRtti(), sixteen);
    EXPECT_EQ(ZrRttiArg::GetData(&holder), block);
    EXPECT_EQ(ZrTestSixteen::s_iLive, 2);

    // Copies and clears.
    {
        ZrRttiArg copy(holder);
        EXPECT_EQ(ZrTestSixteen::s_iLive, 3);
        EXPECT_NE(ZrRttiArg::GetData(&copy), block);
    }
    EXPECT_EQ(ZrTestSixteen::s_iLive, 2);
    ZrRttiArg::Clear(&holder);
    EXPECT_TRUE(holder.GetType()->IsVoid());
    EXPECT_EQ(ZrTestSixteen::s_iLive, 1);

    // Reset types the holder with a default value.
    ZrRttiArg::Reset(&holder, ZrTestTwelve::GetStaticRtti());
    EXPECT_EQ(static_cast<ZrTestTwelve*>(ZrRttiArg::GetData(&holder))->m_uTag, 12u);
    ZrRttiArg::Reset(&holder, ZrTestNoDefault::GetStaticRtti()); // cannot be default-constructed
    EXPECT_TRUE(holder.GetType()->IsVoid());
    EXPECT_EQ(ZrTestTwelve::s_iLive, 1); // the local one
}

TEST_F(ZrRttiArgTest, CountedPointerRaisedOnceAndDroppedOnce)
{
    ZrTestBase* object = new ZrTestBase;
    ZrRefObject::AddRef(object);
    ZrRttiGenericType* pointerType = ZrRttiType<ZrTestBase*>::Get();
    {
        ZrRttiArg holder;
        holder.Set(pointerType, object);
        EXPECT_EQ(holder.GetPointerMode(), ZrRttiArg::POINTER_REF_OBJECT);
        EXPECT_EQ(object->GetRefCount(), 2);
        holder.Set(pointerType, object); // the same object again
        EXPECT_EQ(object->GetRefCount(), 2);
        ZrRttiArg copy(holder);
        EXPECT_EQ(object->GetRefCount(), 3);
        holder.Set(ZrRttiType<i32>::Get(), 1); // overwritten
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    EXPECT_EQ(object->GetRefCount(), 1);

    // The holder as the last owner: overwriting with the same object keeps it alive, clearing deletes it.
    ZrRttiArg last;
    last.Set(pointerType, object);
    ZrRefObject::Release(object);
    EXPECT_EQ(object->GetRefCount(), 1);
    last.Set(pointerType, object);
    EXPECT_EQ(ZrTestBase::s_iLive, 1);
    ZrRttiArg::Clear(&last);
    EXPECT_EQ(ZrTestBase::s_iLive, 0);

    // Shutdown objects count as mode 1; other classes and null are not counted.
    ZrTestShutdownObject::s_iShutdowns = 0;
    ZrTestShutdownObject* shutdown = new ZrTestShutdownObject;
    ZrRttiArg holder;
    holder.Set(ZrRttiType<ZrTestShutdownObject*>::Get(), shutdown);
    EXPECT_EQ(holder.GetPointerMode(), ZrRttiArg::POINTER_REF_OBJECT_SHUTDOWN);
    EXPECT_EQ(shutdown->GetRefCount(), 1);
    ZrRttiArg::Clear(&holder);
    EXPECT_EQ(ZrTestShutdownObject::s_iShutdowns, 1);
    ZrTestValue value;
    ZrTestValue* valuePointer = &value;
    holder.Set(ZrRttiType<ZrTestValue*>::Get(), valuePointer);
    EXPECT_EQ(holder.GetPointerMode(), ZrRttiArg::POINTER_NOT_COUNTED);
    ZrTestBase* none = nullptr;
    holder.Set(pointerType, none);
    EXPECT_EQ(holder.GetPointerMode(), ZrRttiArg::POINTER_NOT_COUNTED);
}

TEST_F(ZrRttiArgTest, GetArgMovesBetweenClassParts)
{
    ZrRttiArg holder;
    ZrTestDerived derived;
    holder.Set(ZrTestDerived::GetStaticRtti(), derived);
    void* data = ZrRttiArg::GetData(&holder);
    EXPECT_EQ(ZrRttiArg::GetArg(&holder, ZrTestDerived::GetStaticRtti()), data);
    EXPECT_EQ(ZrRttiArg::GetArg(&holder, ZrRefObject::GetStaticRtti()),
              static_cast<ZrRefObject*>(static_cast<ZrTestDerived*>(data)));
    EXPECT_EQ(ZrRttiArg::GetArg(&holder, ZrRttiType<i32>::Get()), data);
}

TEST_F(ZrRttiArgTest, IntegerValuesBySize)
{
    struct Row
    {
        ZrRttiGenericType* type;
        u64 bits;
        i64 expected;
    };
    const Row rows[] = {
        {ZrRttiType<i8>::Get(), 0xFF, -1},
        {ZrRttiType<u8>::Get(), 0x80, -128}, // sign-extended whatever the type
        {ZrRttiType<i16>::Get(), 0x8000, -32768},
        {ZrRttiType<u32>::Get(), 0xFFFFFFFEu, -2},
        {ZrRttiType<i32>::Get(), 12345, 12345},
        {ZrRttiType<u64>::Get(), 0x8000000000000000ull, static_cast<i64>(0x8000000000000000ull)},
        {ZrRttiType<void>::Get(), 7, 0},
    };
    for (const Row& r : rows) {
        ZrRttiArg holder;
        ZrRttiArg::SetResult(r.type, &holder, &r.bits);
        EXPECT_EQ(ZrRttiArg::GetIntegerValue(&holder), r.expected) << r.type->GetTypeName();
    }
    ZrRttiArg big;
    big.Set(ZrTestTwelve::GetStaticRtti(), ZrTestTwelve());
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&big), 0);
}

TEST_F(ZrRttiArgTest, SetToEnumeratorTruncatesAndCopyFromCopies)
{
    ZrRttiArg holder;
    holder.SetToEnumerator(ZrTestTwinType(), 0x1234);
    EXPECT_EQ(holder.GetType(), ZrTestTwinType());
    EXPECT_EQ(*static_cast<u8*>(ZrRttiArg::GetData(&holder)), 0x34);
    holder.SetToEnumerator(ZrTestMonthType(), 0x100000003ll);
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&holder), 3);
    holder.SetToEnumerator(ZrTestOddSizeType(), 5); // size 3 stores nothing
    EXPECT_TRUE(holder.GetType()->IsVoid());
    holder.SetToEnumerator(nullptr, 5);
    EXPECT_TRUE(holder.GetType()->IsVoid());

    ZrRttiArg source;
    source.Set(ZrTestSixteen::GetStaticRtti(), ZrTestSixteen());
    EXPECT_EQ(holder.CopyFrom(&source), &holder);
    EXPECT_EQ(holder.GetType(), ZrTestSixteen::GetStaticRtti());
    EXPECT_EQ(static_cast<ZrTestSixteen*>(ZrRttiArg::GetData(&holder))->m_uTag, 16u);
    EXPECT_EQ(holder.CopyFrom(&holder), &holder);
    EXPECT_EQ(holder.CopyFrom(nullptr), &holder);

    // CopyValueTo assigns through the type.
    ZrRttiArg number;
    number.Set(ZrRttiType<i32>::Get(), 42);
    i32 target = 0;
    ZrRttiArg::CopyValueTo(&number, ZrRttiType<i32>::Get(), &target);
    EXPECT_EQ(target, 42);
}
