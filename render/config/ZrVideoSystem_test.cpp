// ZrVideoSystem tests: the driver's figure and the configured fall-back, the script functions through the class
// descriptor, and the driver profile without such a driver.
#include "render/config/ZrVideoSystem.h"

#include "core/ZrSettings.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

namespace
{
class ZrVideoSystemTest : public testing::Test
{
protected:
    ZrVideoSystemTest()
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        ZrVideoSystem::ResetForTests();
    }
    ~ZrVideoSystemTest() override
    {
        ZrD3D9ResetHooks();
        ZrVideoSystem::ResetForTests();
        ZrSettings::SetUint("ZR_PLATFORM_VIDEO_MEMORY_MB", ZrSettings::RIGHTS_USER, 1024);
    }
    // As a script calls it: through the class descriptor.
    static i32 CallScript(const char* name)
    {
        ZrRttiGenericClass* type = ZrVideoSystem::GetStaticRtti();
        const i32 index = ZrRttiClass::FindMethodIndex(type->m_uStaticFunctionCount, type->m_pStaticFunctions, name);
        EXPECT_GE(index, 0) << name;
        if (index < 0)
            return -1;
        ZrRttiArg result;
        type->m_pStaticFunctions[index].m_pThunk(&result, nullptr, nullptr);
        return i32(ZrRttiArg::GetIntegerValue(&result));
    }
};
} // namespace

TEST_F(ZrVideoSystemTest, FiguresFromTheDriverOrTheSetting)
{
    struct Row
    {
        u64 m_uDriverBytes;
        u32 m_uSettingMB;
        u32 m_uTotal;
    };
    const Row rows[] = {
        {0, 1024, 1024u << 20},                 // no driver figure: the setting's
        {0, 412, 412u << 20},
        {u64(768) << 20, 1024, 768u << 20},     // the driver's figure wins
        {u64(6) << 30, 1024, 0xFFFFFFFFu},      // above 4 GiB: the largest 32-bit figure
    };
    for (const Row& row : rows) {
        ZrD3D9GetHooks().m_uDriverVideoMemory = row.m_uDriverBytes;
        ASSERT_TRUE(ZrSettings::SetUint("ZR_PLATFORM_VIDEO_MEMORY_MB", ZrSettings::RIGHTS_USER, row.m_uSettingMB));
        ASSERT_TRUE(ZrVideoSystem::MeasureVideoMemory());
        EXPECT_EQ(row.m_uTotal, ZrVideoSystem::GetTotalVideoMemory()) << row.m_uSettingMB;
        EXPECT_EQ(row.m_uTotal, ZrVideoSystem::GetAvailableVideoMemoryAtStart());
        EXPECT_EQ(ZrVideoSystem::GetTotalVideoMemory(), ZrVideoSystem::GetAvailableVideoMemory());
    }
}

TEST_F(ZrVideoSystemTest, ScriptFunctions)
{
    EXPECT_EQ(0, CallScript("GetTotalMemGpu"));
    ASSERT_TRUE(ZrVideoSystem::MeasureVideoMemory());
    EXPECT_EQ(1024 << 20, CallScript("GetTotalMemGpu"));
    EXPECT_EQ(CallScript("GetTotalMemGpu"), CallScript("GetAvailMemGpu"));
    EXPECT_EQ(0, CallScript("GetUsedMemGpu"));
    // A figure of 2 GiB or more is the script integer's largest, never negative.
    ZrD3D9GetHooks().m_uDriverVideoMemory = u64(3) << 30;
    ASSERT_TRUE(ZrVideoSystem::MeasureVideoMemory());
    EXPECT_EQ(0x7FFFFFFF, CallScript("GetTotalMemGpu"));
    EXPECT_EQ(0, CallScript("GetUsedMemGpu"));
}

TEST_F(ZrVideoSystemTest, WithoutTheDriverTheProfileIsTrueTwice)
{
    EXPECT_FALSE(ZrVideoSystem::IsNvidiaProfileAttempted());
    EXPECT_TRUE(ZrVideoSystem::ApplyNvidiaProfile());
    EXPECT_TRUE(ZrVideoSystem::IsNvidiaProfileAttempted());
    EXPECT_TRUE(ZrVideoSystem::ApplyNvidiaProfile());
}
