// EnShaderFactory tests: the instance's callbacks, error reports and the library load without a callback, and the
// counted global constants with their growing data.
#include "engine/material/shader/EnShaderFactory.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
std::string g_kLastMessage;
u32 g_uLastCode = 0;
u32 RecordError(const char* pcMessage, u32 uCode, bool)
{
    g_kLastMessage = pcMessage;
    g_uLastCode = uCode;
    return 77;
}

class EnShaderFactoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_kLastMessage.clear();
        m_pkFactory = new EnShaderFactory();
        m_pkFactory->IncRefCount();
        EnShaderFactory::SetInstance(m_pkFactory);
    }
    void TearDown() override
    {
        if (m_pkFactory)
            m_pkFactory->DecRefCount();
        EXPECT_EQ(EnShaderFactory::GetInstance(), nullptr);
    }
    EnTestMaterialScope m_kScope;
    EnShaderFactory* m_pkFactory = nullptr;
};

TEST_F(EnShaderFactoryTest, ErrorsReachTheCallbackCutToTheBuffer)
{
    EXPECT_EQ(EnShaderFactory::ReportError(1, false, "plain %d\n", 5), 0u);
    ASSERT_TRUE(EnShaderFactory::SetErrorCallback(RecordError));
    EXPECT_EQ(EnShaderFactory::ReportError(16, true, "Failed to find shader %s, Implementation %d\n", "Glass", 2),
              77u);
    EXPECT_EQ(g_kLastMessage, "Failed to find shader Glass, Implementation 2\n");
    EXPECT_EQ(g_uLastCode, 16u);
    const std::string kLong(5000, 'x');
    EnShaderFactory::ReportError(1, false, "%s", kLong.c_str());
    EXPECT_EQ(g_kLastMessage.size(), 2047u);
    // A foreign text is never a format.
    EnShaderFactory::ReportError(1, false, "%s", "%n%s%s");
    EXPECT_EQ(g_kLastMessage, "%n%s%s");
}

TEST_F(EnShaderFactoryTest, LibraryLoadWithoutCallbackReportsAndFails)
{
    ASSERT_TRUE(EnShaderFactory::SetErrorCallback(RecordError));
    const char* apcDirectories[] = {"shaders"};
    EXPECT_FALSE(EnShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, apcDirectories, true));
    EXPECT_EQ(g_kLastMessage, "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
    static u32 s_uCalls = 0;
    s_uCalls = 0;
    ASSERT_TRUE(EnShaderFactory::SetClassCreateCallback(
        [](const char*, EnRenderer*, u32 uCount, const char* const*, bool bRecurse, EnShaderLibraryBase*& pkOut) {
            ++s_uCalls;
            pkOut = nullptr;
            return uCount == 1 && bRecurse;
        }));
    EXPECT_TRUE(EnShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, apcDirectories, true));
    EXPECT_FALSE(EnShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, apcDirectories, false));
    EXPECT_EQ(s_uCalls, 2u);
}

TEST_F(EnShaderFactoryTest, GlobalConstantsCountRegistrations)
{
    const EnFixedString kKey("g_FogColor");
    const float afFog[4] = {0.5f, 0.6f, 0.7f, 1.0f};
    EXPECT_TRUE(EnShaderFactory::RegisterGlobalConstant(kKey, 10, 16, afFog));
    EXPECT_TRUE(EnShaderFactory::RegisterGlobalConstant(kKey, 10, 16, nullptr));
    EXPECT_FALSE(EnShaderFactory::RegisterGlobalConstant(kKey, 4, 4, nullptr)); // another type
    u32 uSize = 0;
    u8* pkData = nullptr;
    ASSERT_TRUE(EnShaderFactory::RetrieveGlobalConstant(kKey, uSize, pkData));
    EXPECT_EQ(uSize, 16u);
    EXPECT_EQ(std::memcmp(pkData, afFog, 16), 0);
    EXPECT_TRUE(EnShaderFactory::ReleaseGlobalConstant(kKey));
    EXPECT_NE(EnShaderFactory::GetGlobalConstantEntry(kKey), nullptr);
    EXPECT_TRUE(EnShaderFactory::ReleaseGlobalConstant(kKey));
    EXPECT_EQ(EnShaderFactory::GetGlobalConstantEntry(kKey), nullptr);
    EXPECT_FALSE(EnShaderFactory::ReleaseGlobalConstant(kKey));
    EXPECT_EQ(m_pkFactory->GetGlobalConstantCount(), 0u);
}

TEST_F(EnShaderFactoryTest, ConstantDataGrowsAndNeverShrinks)
{
    const EnFixedString kKey("g_Time");
    const u32 uFour = 4;
    ASSERT_TRUE(EnShaderFactory::RegisterGlobalConstant(kKey, 14, 4, &uFour));
    const u8 abSixteen[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(EnShaderFactory::UpdateGlobalConstant(kKey, 16, abSixteen));
    EnGlobalConstantEntry* pkEntry = EnShaderFactory::GetGlobalConstantEntry(kKey);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->GetDataSize(), 16u);
    const u8 abFour[4] = {9, 9, 9, 9};
    ASSERT_TRUE(EnShaderFactory::UpdateGlobalConstant(kKey, 4, abFour));
    EXPECT_EQ(pkEntry->GetDataSize(), 16u);
    EXPECT_EQ(pkEntry->GetData()[3], 9);
    EXPECT_EQ(pkEntry->GetData()[4], 5);
    EXPECT_FALSE(EnShaderFactory::UpdateGlobalConstant(EnFixedString("missing"), 4, abFour));
    // The factory's destruction releases the remaining registration.
}

TEST(EnShaderFactoryNoInstance, EveryStaticOperationIsANoOp)
{
    EnTestMaterialScope kScope;
    ASSERT_EQ(EnShaderFactory::GetInstance(), nullptr);
    EXPECT_FALSE(EnShaderFactory::SetClassCreateCallback(nullptr));
    EXPECT_EQ(EnShaderFactory::ReportError(1, false, "x"), 0u);
    EXPECT_FALSE(EnShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 0, nullptr, false));
    EXPECT_FALSE(EnShaderFactory::RegisterGlobalConstant(EnFixedString("k"), 3, 4, nullptr));
    EXPECT_EQ(EnShaderFactory::GetGlobalConstantEntry(EnFixedString("k")), nullptr);
    EnShaderFactory::ReleaseAllShaders();
    EnShaderFactory::UnloadAllLibraries();
}
} // namespace
