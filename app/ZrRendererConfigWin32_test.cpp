// ZrRendererConfigWin32 tests: the renderer type's names and their warning, the safe-mode defaults, the special sizes,
// saving the shipped defaults, cloning, and the minimum-requirements check.
#include "app/ZrRendererConfigWin32.h"

#include "app/ZrRendererManager.h"
#include "app/ZrWindowWin32.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/config/ZrVideoSystem.h"
#include "tests/EnTestAllocatorScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char* const TOUCHED[] = {"ZR_RENDERER_TYPE", "ZR_RENDERER_SCREEN_WIDTH", "ZR_RENDERER_SCREEN_HEIGHT",
                               "ZR_RENDERER_VERT_SYNC", "ZR_RENDERER_MULTI_SAMPLES_COUNT", "ZR_RENDERER_ASPECT_RATIO",
                               "ZR_RENDERER_FULLSCREEN", "ZR_RENDERER_SHADERS_PATH", "ZR_RENDERER_ADAPTER_NAME"};

class ZrRendererConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({RTTI_MODULE_ENGINE});
        for (const char* key : TOUCHED) {
            ZrString16 text;
            ZrSettingsRecord* record = ZrSettings::Find(key);
            ASSERT_NE(nullptr, record) << key;
            ASSERT_TRUE(ZrSettings::FormatRecord(record, &text)) << key;
            m_kSaved.push_back(text);
        }
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        ZrRendererManager::Destroy();
        ZrVideoSystem::ResetForTests();
        ZrD3D9ResetHooks();
        const char* const types[] = {"ascii", "uint", "uint", "bool", "uint", "float", "bool", "ucs2", "ucs2"};
        for (u32 i = 0; i < m_kSaved.size(); ++i)
            ZrSettings::SetFromText(TOUCHED[i], types[i], m_kSaved[i], ZrSettings::RIGHTS_USER);
        ZrSettings::SetUintUnsafe("ZR_ENGINE_APP_MINIMUM_SYSTEM_MEMORY_IN_MB", 2560);
    }
    std::string Warnings() const { return ZrTestLogTextAfter(ZrLogger::WARNING, m_uMark); }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uMark); }

    EnTestAllocatorScope m_kEngineAllocator;
    std::vector<ZrString16> m_kSaved;
    u32 m_uMark = 0;
};
} // namespace

TEST_F(ZrRendererConfigTest, TypeNamesAreExactAndCaseSensitive)
{
    struct Row
    {
        const char* m_pName;
        ZrRendererConfig::ERendererType m_eType;
        bool m_bWarned;
    };
    const Row rows[] = {{"DEFAULT", ZrRendererConfig::RENDERER_TYPE_DX9, true},
                        {"default", ZrRendererConfig::RENDERER_TYPE_DX9, false},
                        {"dx9", ZrRendererConfig::RENDERER_TYPE_DX9, false},
                        {"DX10", ZrRendererConfig::RENDERER_TYPE_DX9, true},
                        {"dx10", ZrRendererConfig::RENDERER_TYPE_DX10, false},
                        {"dx1", ZrRendererConfig::RENDERER_TYPE_DX9, true}};
    for (const Row& row : rows) {
        ZrSettings::SetString8Unsafe("ZR_RENDERER_TYPE", ZrString8(row.m_pName));
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
        EXPECT_TRUE(config->Load(false));
        EXPECT_EQ(row.m_eType, config->m_eType) << row.m_pName;
        const std::string warning =
            std::string("Unsupported renderer: ") + row.m_pName + ". Switching to the default renderer";
        EXPECT_EQ(row.m_bWarned ? 1u : 0u, ZrTestCountIn(Warnings(), warning)) << row.m_pName;
    }
}

TEST_F(ZrRendererConfigTest, SafeModeDefaultsWhateverTheType)
{
    ZrSettings::SetString8Unsafe("ZR_RENDERER_TYPE", ZrString8("dx10"));
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_VERT_SYNC", false);
    ZrSettings::SetUintUnsafe("ZR_RENDERER_MULTI_SAMPLES_COUNT", 4);
    ZrSettings::SetString16Unsafe("ZR_RENDERER_ADAPTER_NAME", ZrString16(u"Card Display1"));
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    EXPECT_TRUE(config->Load(true));
    EXPECT_EQ(ZrRendererConfig::RENDERER_TYPE_DX9, config->m_eType);
    EXPECT_EQ(800u, config->m_uWidth);
    EXPECT_EQ(600u, config->m_uHeight);
    EXPECT_FLOAT_EQ(4.0f / 3.0f, config->m_fAspectRatio);
    EXPECT_FALSE(config->m_bFullscreen);
    // What safe mode leaves to the settings.
    EXPECT_FALSE(config->m_bVertSync);
    EXPECT_EQ(4u, config->m_uMultiSamplesCount);
    EXPECT_TRUE(config->m_strAdapterName == ZrString16(u"Card Display1"));
    EXPECT_EQ(24u, config->m_uDepthBufferBpp);
}

TEST_F(ZrRendererConfigTest, SpecialSizesAndRatio)
{
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    const u32 sizes[][2] = {{0xFFFFFFFEu, 800}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {1024, 1024}, {0, 0}};
    for (const auto& size : sizes) {
        config->SetScreenWidth(size[0]);
        EXPECT_EQ(size[1], config->m_uWidth) << size[0];
    }
    config->SetScreenHeight(0xFFFFFFFEu);
    EXPECT_EQ(600u, config->m_uHeight);
    config->SetAspectRatio(-1.0f);
    EXPECT_FLOAT_EQ(4.0f / 3.0f, config->m_fAspectRatio);
    config->SetAspectRatio(1.5f);
    EXPECT_FLOAT_EQ(1.5f, config->m_fAspectRatio);
}

TEST_F(ZrRendererConfigTest, SavingTheShippedDefaults)
{
    // The shipped values, then a load and a save.
    ZrSettings::SetString8Unsafe("ZR_RENDERER_TYPE", ZrString8("DEFAULT"));
    ZrSettings::SetUintUnsafe("ZR_RENDERER_SCREEN_WIDTH", 4294967295u);
    ZrSettings::SetUintUnsafe("ZR_RENDERER_SCREEN_HEIGHT", 4294967295u);
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_VERT_SYNC", true);
    ZrSettings::SetUintUnsafe("ZR_RENDERER_MULTI_SAMPLES_COUNT", 0);
    ZrSettings::SetFloatUnsafe("ZR_RENDERER_ASPECT_RATIO", 4.0f / 3.0f);
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_FULLSCREEN", true);
    ZrSettings::SetString16Unsafe("ZR_RENDERER_SHADERS_PATH", ZrString16(u"Shaders"));
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->Load(false);
    ASSERT_TRUE(config->Save());
    EXPECT_STREQ("dx9", ZrSettings::GetString8Unsafe("ZR_RENDERER_TYPE").CStr());
    EXPECT_EQ(4294967295u, ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_WIDTH"));
    EXPECT_EQ(4294967295u, ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_HEIGHT"));
    EXPECT_TRUE(ZrSettings::GetBoolUnsafe("ZR_RENDERER_VERT_SYNC"));
    EXPECT_EQ(0u, ZrSettings::GetUintUnsafe("ZR_RENDERER_MULTI_SAMPLES_COUNT"));
    EXPECT_FLOAT_EQ(4.0f / 3.0f, ZrSettings::GetFloatUnsafe("ZR_RENDERER_ASPECT_RATIO"));
    EXPECT_TRUE(ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN"));
    EXPECT_TRUE(ZrSettings::GetString16Unsafe("ZR_RENDERER_SHADERS_PATH") == ZrString16(u"Shaders"));
    // A type without a name leaves the key as it is.
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_UNKNOWN;
    ASSERT_TRUE(config->Save());
    EXPECT_STREQ("dx9", ZrSettings::GetString8Unsafe("ZR_RENDERER_TYPE").CStr());
}

TEST_F(ZrRendererConfigTest, CloneKeepsTheClassAndEveryValue)
{
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX10;
    config->m_kShadersPath = ZrPath(ZrString16(u"Shaders/Game"));
    config->m_uWidth = 1024;
    config->m_uHeight = 768;
    config->m_uMultiSamplesCount = 4;
    config->m_fAspectRatio = 1.25f;
    config->m_bFullscreen = false;
    config->m_bVertSync = true;
    config->m_strAdapterName = ZrString16(u"Card Display1");
    config->m_uRefreshRate = 75;
    config->m_uFrameBufferBpp = 16;
    config->m_uDepthBufferBpp = 16;
    config->m_uStencilBufferBpp = 1;
    config->m_uMultiSamplesQualityHint = 2;
    ZrRefPtr<ZrRendererConfig> clone = config->Clone();
    ASSERT_TRUE(clone);
    ASSERT_EQ(ZrRendererConfigWin32::GetStaticRtti(), clone->GetRtti());
    const auto* copy = static_cast<const ZrRendererConfigWin32*>(clone.Get());
    EXPECT_NE(config.Get(), copy);
    EXPECT_EQ(ZrRendererConfig::RENDERER_TYPE_DX10, copy->m_eType);
    EXPECT_TRUE(copy->m_kShadersPath.ToString16() == config->m_kShadersPath.ToString16());
    EXPECT_EQ(1024u, copy->m_uWidth);
    EXPECT_EQ(768u, copy->m_uHeight);
    EXPECT_EQ(4u, copy->m_uMultiSamplesCount);
    EXPECT_FLOAT_EQ(1.25f, copy->m_fAspectRatio);
    EXPECT_FALSE(copy->m_bFullscreen);
    EXPECT_TRUE(copy->m_bVertSync);
    EXPECT_TRUE(copy->m_strAdapterName == config->m_strAdapterName);
    EXPECT_EQ(75u, copy->m_uRefreshRate);
    EXPECT_EQ(16u, copy->m_uFrameBufferBpp);
    EXPECT_EQ(16u, copy->m_uDepthBufferBpp);
    EXPECT_EQ(1u, copy->m_uStencilBufferBpp);
    EXPECT_EQ(2u, copy->m_uMultiSamplesQualityHint);
    // The main window comes as a counted reference.
    ZrRefPtr<ZrWindowWin32> window = ZrRendererConfigWin32::CreateMainWindow();
    EXPECT_TRUE(window);
}

TEST_F(ZrRendererConfigTest, MinimumVideoMemoryTruncatesToMegabytes)
{
    EXPECT_FALSE(ZrRendererConfigWin32::CheckMinimumRequirements()); // no renderer manager
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 320;
    config->m_uHeight = 240;
    config->m_fAspectRatio = 4.0f / 3.0f;
    config->m_bFullscreen = false;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    ZrSettings::SetUintUnsafe("ZR_ENGINE_APP_MINIMUM_SYSTEM_MEMORY_IN_MB", 1);
    struct Row
    {
        u64 m_uBytes;
        bool m_bPasses;
    };
    const Row rows[] = {{u64(412) << 20, true}, {(u64(412) << 20) - 104858, false}, {u64(2) << 30, true}};
    for (const Row& row : rows) {
        ZrD3D9GetHooks().m_uDriverVideoMemory = row.m_uBytes;
        ZrVideoSystem::MeasureVideoMemory();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(row.m_bPasses, ZrRendererConfigWin32::CheckMinimumRequirements()) << row.m_uBytes;
        EXPECT_EQ(row.m_bPasses ? 0u : 1u,
                  ZrTestCountIn(Errors(), "Your configuration is unsupported $ Video memory: 411 MB, Required: 412 MB"))
            << row.m_uBytes;
    }
    // System memory is the next requirement.
    ZrSettings::SetUintUnsafe("ZR_ENGINE_APP_MINIMUM_SYSTEM_MEMORY_IN_MB", 0xFFFFFFFFu);
    EXPECT_FALSE(ZrRendererConfigWin32::CheckMinimumRequirements());
    EXPECT_EQ(1u, ZrTestCountIn(Errors(), "Your configuration is unsupported $ System memory: "));
}
