// ZrRttiCoreValueTypes tests: ids and names of the core value types, creation through descriptors, enumerations and
// calls through the registered thunks.
#include "core/ZrColor.h"
#include "core/ZrDate.h"
#include "core/ZrMat3.h"
#include "core/ZrQuaternion.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVecN.h"
#include "rtti/ZrRttiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const ZrRttiFunction* FindValueMethod(ZrRttiGenericClass* type, const char* name)
{
    i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, name);
    return index < 0 ? nullptr : &type->m_pMethods[index];
}
} // namespace

TEST(ZrRttiCoreValueTypes, NamesAndIds)
{
    ZrRttiTestStartSystem();
    struct Row
    {
        const char* name;
        u32 index;
    } rows[] = {
        {"ZrDate::WeekDay", 29}, {"ZrDate", 32},       {"ZrDateDifference", 49}, {"ZrDate::Month", 50},
        {"ZrMatN", 85},          {"ZrRandUint", 87},   {"ZrVecN", 88},           {"ZrVec3", 89},
        {"ZrMat3", 90},          {"ZrVec2", 91},       {"ZrVec4", 92},           {"ZrColorAlpha", 93},
        {"ZrColor", 94},         {"ZrRandScriptUtilities", 103}, {"ZrQuaternion", 108},
        {"ZrDateDifference::Unit", 110},
    };
    for (const Row& r : rows) {
        ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(r.name);
        ASSERT_NE(type, nullptr) << r.name;
        EXPECT_EQ(type->GetTypeId(), r.index << 8) << r.name;
    }
    EXPECT_EQ(ZrVec3::GetStaticRtti(), ZrRttiManager::GetRttiByName("ZrVec3"));
    EXPECT_EQ(ZrVec3::GetStaticRtti()->GetParent(), ZrRttiObject::GetStaticRtti());
}

TEST(ZrRttiCoreValueTypes, CreatedInstancesTakeTheirDefaults)
{
    ZrRttiTestStartSystem();
    void* p = nullptr;
    ASSERT_TRUE(ZrDate::GetStaticRtti()->Create(&p));
    EXPECT_EQ(*static_cast<ZrDate*>(p), ZrDate::MIN_DATE);
    ZrDate::GetStaticRtti()->Delete(p);
    ASSERT_TRUE(ZrColor::GetStaticRtti()->Create(&p));
    EXPECT_EQ(static_cast<ZrColor*>(p)->m_fG, 1.0f);
    ZrColor::GetStaticRtti()->Delete(p);
    ASSERT_TRUE(ZrColorAlpha::GetStaticRtti()->Create(&p));
    EXPECT_EQ(static_cast<ZrColorAlpha*>(p)->m_fA, 1.0f);
    ZrColorAlpha::GetStaticRtti()->Delete(p);
}

TEST(ZrRttiCoreValueTypes, ScriptMembers)
{
    ZrRttiTestStartSystem();
    ZrRttiGenericClass* vec3 = ZrVec3::GetStaticRtti();
    for (const char* name : {"GetAt", "SetAt", "GetX", "GetY", "GetZ", "SetX", "SetY", "SetZ", "Length", "SqrLength",
                             "Dot", "Unitize", "CrossSelf", "ComponentMulSelf", "ComponentAddSelf",
                             "ComponentSubSelf", "Zero", "IsZero"})
        EXPECT_NE(FindValueMethod(vec3, name), nullptr) << name;
    EXPECT_EQ(vec3->m_uConstructorCount, 1u);
    EXPECT_EQ(vec3->m_uFieldCount, 3u);

    ZrRttiGenericClass* mat3 = ZrMat3::GetStaticRtti();
    ASSERT_EQ(mat3->m_uFieldCount, 1u);
    EXPECT_STREQ(mat3->m_pFields[0].m_pName, "m.m_aMatrix");
    EXPECT_EQ(mat3->m_pFields[0].m_uCount & ZrRttiField::COUNT_MASK, 9u);

    ZrRttiGenericClass* color = ZrColorAlpha::GetStaticRtti();
    for (const char* name : {"GetA", "SetA", "Set", "Clamp", "ToColor", "FromColor", "ToUint", "FromUint"})
        EXPECT_NE(FindValueMethod(color, name), nullptr) << name;

    ZrRttiGenericClass* utilities = ZrRandScriptUtilities::GetStaticRtti();
    EXPECT_EQ(utilities->m_uStaticFunctionCount, 6u);

    ZrRttiGenericClass* date = ZrDate::GetStaticRtti();
    EXPECT_EQ(date->m_uConstantCount, 19u);
    const ZrRttiFunction* getMonth = FindValueMethod(date, "GetMonth");
    ASSERT_NE(getMonth, nullptr);
    EXPECT_EQ(getMonth->m_pResultType, ZrRttiManager::GetRttiByName("ZrDate::Month"));
    EXPECT_EQ(ZrDateDifference::GetStaticRtti()->m_uConstantCount, 5u);
}

TEST(ZrRttiCoreValueTypes, CallsThroughThunks)
{
    ZrRttiTestStartSystem();
    ZrVec3 v(1, 2, 3);
    ZrVec3 w(4, 5, 6);
    ZrVec3* pw = &w;
    ZrRttiArg arg;
    arg.Set(ZrRttiType<ZrVec3*>::Get(), pw);
    ZrRttiArg result;
    FindValueMethod(ZrVec3::GetStaticRtti(), "Dot")->m_pThunk(&result, &v, &arg);
    ASSERT_EQ(result.GetType(), ZrRttiType<f32>::Get());
    EXPECT_EQ(*static_cast<f32*>(ZrRttiArg::GetData(&result)), 32.0f);

    ZrDate d(2014, 7, 5);
    ZrRttiArg none;
    ZrRttiArg month;
    FindValueMethod(ZrDate::GetStaticRtti(), "GetMonth")->m_pThunk(&month, &d, &none);
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&month), 7);
    ZrRttiArg weekDay;
    FindValueMethod(ZrDate::GetStaticRtti(), "GetWeekDay")->m_pThunk(&weekDay, &d, &none);
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&weekDay), ZrDate::SATURDAY);

    ZrRttiArg args[2];
    args[0].Set(ZrRttiType<i32>::Get(), 5);
    args[1].Set(ZrRttiType<i32>::Get(), 5);
    ZrRttiArg value;
    const ZrRttiGenericClass* utilities = ZrRandScriptUtilities::GetStaticRtti();
    i32 randInt = ZrRttiClass::FindMethodIndex(utilities->m_uStaticFunctionCount, utilities->m_pStaticFunctions,
                                               "RandInt");
    ASSERT_GE(randInt, 0);
    utilities->m_pStaticFunctions[randInt].m_pThunk(&value, nullptr, args);
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&value), 5);
}
