// ZrGomapAttributesMap tests: the registered script methods, object values that read null once their object is
// gone, and variant and generic values.
#include "ai/ZrGomapAttributesMap.h"

#include "app/ZrObject.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class AttributesMapTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
    ZrRefPtr<ZrGomapAttributesMap> m_kMap{new ZrGomapAttributesMap()};
};

bool HasMethod(const ZrRttiGenericClass* type, const char* name)
{
    for (u32 i = 0; i < type->m_uMethodCount; ++i) {
        if (type->m_pMethods[i].m_pName && std::strcmp(type->m_pMethods[i].m_pName, name) == 0)
            return true;
    }
    return false;
}
// A script hands a reflected value over by its address.
ZrRttiObject* AsReflected(ZrLabel8* label)
{
    return reinterpret_cast<ZrRttiObject*>(label);
}
} // namespace

TEST_F(AttributesMapTest, ScriptsReachEveryOneOfTheThirtySevenMethods)
{
    const ZrRttiGenericClass* type = ZrGomapAttributesMap::GetStaticRtti();
    u32 found = 0;
    for (const char* verb : {"SetAttribute", "GetAttribute", "PushAttribute", "PopAttribute"}) {
        for (const char* kind : {"Bool", "Number", "String", "Label", "Virtual"}) {
            const ZrString8 name = ZrString8(verb) + kind;
            EXPECT_TRUE(HasMethod(type, name.CStr())) << name.CStr();
            found += HasMethod(type, name.CStr()) ? 1 : 0;
            if (std::strcmp(verb, "SetAttribute") == 0 || std::strcmp(verb, "GetAttribute") == 0) {
                const ZrString8 byIndex = name + "ByIndex";
                EXPECT_TRUE(HasMethod(type, byIndex.CStr())) << byIndex.CStr();
                found += HasMethod(type, byIndex.CStr()) ? 1 : 0;
            }
        }
    }
    for (const char* name : {"SetAttributeRtti", "GetAttributeRtti", "SetAttributeGeneric", "FillAttributeGeneric",
                             "HasAttribute", "GetAttributeCount", "RemoveAttribute"}) {
        EXPECT_TRUE(HasMethod(type, name)) << name;
        found += HasMethod(type, name) ? 1 : 0;
    }
    EXPECT_EQ(found, 37u);
}

TEST_F(AttributesMapTest, AnObjectValueReadsNullOnceItsObjectIsGone)
{
    ZrRefPtr<ZrObject> object(new ZrObject());
    const ZrLabel8 name("Initiator");
    m_kMap->SetAttributeVirtual(name, object.Get());
    m_kMap->PushAttributeVirtual(name, object.Get());
    ZrGomapAttributesMap copy(*m_kMap);
    EXPECT_EQ(m_kMap->GetAttributeVirtual(name), object.Get());
    EXPECT_EQ(copy.GetAttributeVirtualByIndex(name, 1), object.Get());
    // The map keeps nothing alive.
    EXPECT_EQ(object->GetRefCount(), 1);
    object = nullptr;
    EXPECT_EQ(m_kMap->GetAttributeVirtual(name), nullptr);
    EXPECT_EQ(copy.GetAttributeVirtualByIndex(name, 1), nullptr);
    EXPECT_EQ(m_kMap->GetAttributeCount(name), 2u);
    ZrRttiArg* view = m_kMap->GetAttributeRtti(name);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPointer(), nullptr);
    m_kMap->RemoveAttribute(name);
    EXPECT_FALSE(m_kMap->HasAttribute(name));
}

TEST_F(AttributesMapTest, VariantsAndGenericValuesKeepTheirType)
{
    const ZrLabel8 name("Count");
    EXPECT_EQ(m_kMap->GetAttributeRtti(name), nullptr);
    m_kMap->SetAttributeNumber(name, 2.5f);
    ZrRttiArg* number = m_kMap->GetAttributeRtti(name);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetType(), ZrRttiType<float>::Get());
    EXPECT_EQ(*static_cast<f32*>(ZrRttiArg::GetData(number)), 2.5f);

    // A variant replaces the number; the typed reader then gives its default.
    ZrRttiArg label;
    label.Set(ZrRttiType<ZrLabel8>::Get(), ZrLabel8("Bench"));
    m_kMap->SetAttributeRtti(name, &label);
    EXPECT_EQ(m_kMap->GetAttributeNumber(name), 0.0f);
    EXPECT_EQ(m_kMap->GetAttributeRtti(name)->GetType(), ZrRttiType<ZrLabel8>::Get());

    ZrLabel8 source("Pitch");
    m_kMap->SetAttributeGeneric(ZrLabel8("Where"), AsReflected(&source), ZrString8("ZrLabel8"));
    ZrLabel8 out;
    EXPECT_TRUE(m_kMap->FillAttributeGeneric(ZrLabel8("Where"), AsReflected(&out), ZrString8("ZrLabel8")));
    EXPECT_EQ(out.m_uValue, source.m_uValue);

    ZrLabel8 untouched("Kept");
    EXPECT_FALSE(m_kMap->FillAttributeGeneric(ZrLabel8("Absent"), AsReflected(&untouched), ZrString8("ZrLabel8")));
    EXPECT_EQ(untouched.m_uValue, ZrLabel8("Kept").m_uValue);
    // Another type's bytes are not assigned.
    EXPECT_FALSE(m_kMap->FillAttributeGeneric(ZrLabel8("Where"), AsReflected(&untouched), ZrString8("ZrString8")));
    EXPECT_EQ(untouched.m_uValue, ZrLabel8("Kept").m_uValue);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kMap->SetAttributeGeneric(ZrLabel8("Bad"), AsReflected(&source), ZrString8("NoSuchType"));
    EXPECT_FALSE(m_kMap->HasAttribute(ZrLabel8("Bad")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "unknown type (NoSuchType)"), 1u);
}
