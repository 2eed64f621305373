// ZrRttiSettings tests: the script accessors are registered on the ZrSettings descriptor and write with rights 1.
#include "core/ZrSettings.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const ZrRttiFunction* FindStatic(const char* name)
{
    const ZrRttiGenericClass* type = ZrSettings::GetStaticRtti();
    i32 index = ZrRttiClass::FindMethodIndex(type->m_uStaticFunctionCount, type->m_pStaticFunctions, name);
    return index >= 0 ? &type->m_pStaticFunctions[index] : nullptr;
}
} // namespace

TEST(ZrRttiSettings, TwelveAccessorsUnderTheirNames)
{
    ZrRttiTestStartSystem();
    EXPECT_EQ(ZrSettings::GetStaticRtti(), ZrRttiManager::GetRttiByName("ZrSettings"));
    EXPECT_EQ(ZrSettings::GetStaticRtti()->m_uTypeId, 35u << 8);
    EXPECT_EQ(ZrSettings::GetStaticRtti()->m_uStaticFunctionCount, 12u);
    for (const char* name : {"GetBoolUnsafe", "GetFloatUnsafe", "GetIntUnsafe", "GetUintUnsafe", "GetString8Unsafe",
                             "GetString16Unsafe", "SetBoolUnsafe", "SetFloatUnsafe", "SetIntUnsafe", "SetUintUnsafe",
                             "SetString8Unsafe", "SetString16Unsafe"})
        EXPECT_NE(FindStatic(name), nullptr) << name;
}

TEST(ZrRttiSettings, ScriptWritesUseConfigurationRights)
{
    ZrRttiTestStartSystem();
    const char* key = "ZR_TEST_RTTI_SETTINGS_SCRIPT_INT";
    ZrRttiArg args[2];
    args[0].Set(ZrRttiType<const char*>::Get(), key);
    args[1].Set(ZrRttiType<i32>::Get(), -42);
    ZrRttiArg result;
    FindStatic("SetIntUnsafe")->m_pThunk(&result, nullptr, args);
    const ZrSettingsRecord* record = ZrSettings::Find(key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_uFlags >> ZrSettings::WRITER_SHIFT & ZrSettings::RIGHTS_MASK, 1u);

    ZrRttiArg read;
    FindStatic("GetIntUnsafe")->m_pThunk(&read, nullptr, args);
    EXPECT_EQ(ZrRttiArg::GetIntegerValue(&read), -42);

    ZrRttiArg missing[1];
    const char* nobody = "ZR_TEST_RTTI_SETTINGS_NOBODY";
    missing[0].Set(ZrRttiType<const char*>::Get(), nobody);
    ZrRttiArg text;
    FindStatic("GetString16Unsafe")->m_pThunk(&text, nullptr, missing);
    ASSERT_EQ(text.GetType(), ZrRttiType<ZrString16>::Get());
    EXPECT_EQ(static_cast<ZrString16*>(ZrRttiArg::GetData(&text))->Length(), 0u);
}
