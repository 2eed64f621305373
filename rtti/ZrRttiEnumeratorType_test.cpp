// ZrRttiEnumeratorType tests: constant order, names, scopes, values, searches by value and name, odd sizes.
#include "rtti/ZrRttiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ZrRttiEnumeratorTypeTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ZrRttiTestStartSystem(); }
};
} // namespace

TEST_F(ZrRttiEnumeratorTypeTest, ConstantsCountFromTheLastRegistered)
{
    ZrRttiEnumeratorType* month = ZrTestMonthType();
    EXPECT_EQ(month->GetKind(), ZrRttiGenericType::KIND_ENUMERATION);
    EXPECT_EQ(month->m_uKind, 0x9000u);
    EXPECT_EQ(month->GetSize(), 4u);
    EXPECT_EQ(month->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_GAME, 610));
    EXPECT_EQ(ZrRttiManager::GetRttiByName("ZrTestCalendar::Month"), month);

    EXPECT_EQ(month->GetTotEnumeratorConstants(), 12u);
    struct Row
    {
        u32 index;
        const char* name;
    };
    const Row rows[] = {{0, "DECEMBER"}, {1, "NOVEMBER"}, {9, "MARCH"}, {11, "JANUARY"}, {12, nullptr}, {999, nullptr}};
    for (const Row& r : rows) {
        const char* name = month->GetEnumeratorConstantName(r.index);
        if (r.name) {
            EXPECT_STREQ(name, r.name);
            EXPECT_EQ(month->FindEnumeratorConstantIndexByName(r.name), static_cast<i32>(r.index));
            EXPECT_EQ(month->GetEnumeratorConstantScope(r.index), ZrTestCalendar::GetStaticRtti());
        } else {
            EXPECT_EQ(name, nullptr);
            EXPECT_EQ(month->GetEnumeratorConstantScope(r.index), nullptr);
        }
    }
    EXPECT_EQ(month->FindEnumeratorConstantIndexByName("january"), -1);
    EXPECT_EQ(month->FindEnumeratorConstantIndexByName(nullptr), -1);
    EXPECT_EQ(ZrTestTwinType()->GetTotEnumeratorConstants(), 3u);
}

TEST_F(ZrRttiEnumeratorTypeTest, ValuesAndTheSearchByValue)
{
    ZrRttiEnumeratorType* month = ZrTestMonthType();
    ZrRttiArg value;
    month->GetEnumeratorConstantValue(9, &value);
    EXPECT_EQ(value.GetType(), month);
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&value), ZrTestCalendar::MARCH);
    month->GetEnumeratorConstantValue(12, &value);
    EXPECT_TRUE(value.GetType()->IsVoid());

    // The holder's type does not matter, only the integer value.
    ZrRttiArg wanted;
    wanted.Set(ZrRttiType<i32>::Get(), static_cast<i32>(ZrTestCalendar::MARCH));
    EXPECT_EQ(month->FindEnumeratorConstantIndexByValue(&wanted), 9u);
    wanted.Set(ZrRttiType<i64>::Get(), static_cast<i64>(ZrTestCalendar::DECEMBER));
    EXPECT_EQ(month->FindEnumeratorConstantIndexByValue(&wanted), 0u);
    wanted.Set(ZrRttiType<i32>::Get(), 13);
    EXPECT_EQ(month->FindEnumeratorConstantIndexByValue(&wanted), ZrRttiEnumeratorType::NOT_FOUND);
    EXPECT_EQ(month->FindEnumeratorConstantIndexByValue(nullptr), ZrRttiEnumeratorType::NOT_FOUND);

    // Two constants with one value: the smaller index, the later registered.
    ZrRttiEnumeratorType* twin = ZrTestTwinType();
    wanted.Set(ZrRttiType<u8>::Get(), static_cast<u8>(3));
    u32 index = twin->FindEnumeratorConstantIndexByValue(&wanted);
    EXPECT_EQ(index, 1u);
    EXPECT_STREQ(twin->GetEnumeratorConstantName(index), "SECOND");
    // A one-byte value of 200 reads back sign-extended, as the search reads it.
    wanted.Set(ZrRttiType<i32>::Get(), -56);
    EXPECT_EQ(twin->FindEnumeratorConstantIndexByValue(&wanted), 0u);
}

TEST_F(ZrRttiEnumeratorTypeTest, OperationsRefuseOddSizes)
{
    ZrRttiEnumeratorType* odd = ZrTestOddSizeType();
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(odd->Create(&out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(odd->CreateArray(&out, 2));
    u8 bytes[4] = {};
    EXPECT_FALSE(odd->Assign(bytes, bytes));
    EXPECT_FALSE(odd->Construct(bytes));
    EXPECT_FALSE(odd->Delete(nullptr));

    ZrRttiEnumeratorType* month = ZrTestMonthType();
    ASSERT_TRUE(month->Create(&out));
    u32 march = ZrTestCalendar::MARCH;
    EXPECT_TRUE(month->Assign(out, &march));
    EXPECT_EQ(*static_cast<u32*>(out), march);
    EXPECT_TRUE(month->Delete(out));
    EXPECT_FALSE(month->CreateArray(&out, 0x40000000u)); // 4 GB does not fit
    EXPECT_EQ(out, nullptr);
    ASSERT_TRUE(month->CreateArray(&out, 12));
    EXPECT_TRUE(month->DeleteArray(out));
}

TEST_F(ZrRttiEnumeratorTypeTest, QueriesAreScriptVisible)
{
    ZrRttiGenericClass* type = ZrRttiEnumeratorType::GetStaticRtti();
    const ZrRttiFunction* name = nullptr;
    i32 i = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "GetEnumeratorConstantName");
    ASSERT_GE(i, 0);
    name = &type->m_pMethods[i];
    ASSERT_EQ(name->m_uArgCount, 1u);
    EXPECT_EQ(name->m_ppArgTypes[0], ZrRttiType<u32>::Get());
    EXPECT_STREQ(name->m_pResultType->GetName(), "ZrChar8*");

    ZrRttiArg index;
    index.Set(ZrRttiType<u32>::Get(), 11u);
    ZrRttiArg result;
    name->m_pThunk(&result, ZrTestMonthType(), &index);
    EXPECT_STREQ(static_cast<const char*>(result.GetPointer()), "JANUARY");

    i = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "GetEnumeratorConstantScope");
    ASSERT_GE(i, 0);
    EXPECT_STREQ(type->m_pMethods[i].m_pResultType->GetName(), "ZrRttiGlobals*");
    i = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "GetEnumeratorConstantValue");
    ASSERT_GE(i, 0);
    ASSERT_EQ(type->m_pMethods[i].m_uArgCount, 2u);
    EXPECT_STREQ(type->m_pMethods[i].m_ppArgTypes[1]->GetName(), "ZrRttiArg*");
}
