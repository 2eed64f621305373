// ZrSceneFrameworkModule tests: the order of the start and stop steps, the engine started here or elsewhere, the
// engine hooks (log texts, message boxes, full log slots), the class-index table against the registry, the 78
// settings with their defaults, the constant names and the event ids.
#include "scene/ZrSceneFrameworkModule.h"

#include "app/ZrDeferredRelease.h"
#include "app/ZrEsfManager.h"
#include "app/ZrRendererConfigWin32.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnLogRegistry.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSystem.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEngineFilesLoader.h"
#include "scene/ZrEsf.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Module = ZrSceneFrameworkModule;

class SceneFrameworkModuleTest : public testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
    u32 Mark() const { return ZrLogger::GetSequence(ZrLogger::s_pSingleton); }
};

struct StepLog
{
    std::vector<u32> m_kStarts;
    std::vector<u32> m_kStops;
};

void RecordStep(bool starting, u32 step, void* context)
{
    StepLog* log = static_cast<StepLog*>(context);
    (starting ? log->m_kStarts : log->m_kStops).push_back(step);
}

TEST_F(SceneFrameworkModuleTest, ShutdownAndStartRunTheFilledStepsInTheirOrder)
{
    const bool startedHere = Module::IsEngineStartedHere();
    // A later subsystem fills its empty place by explicit registration; it runs in its place, whatever the link
    // order of the files.
    static u32 s_uFilledRuns = 0;
    s_uFilledRuns = 0;
    Module::SetStartStep(Module::START_ENGINE_CONTROLLER_MANAGER, [] { ++s_uFilledRuns; });
    Module::SetStop(Module::STOP_ENGINE_CONTROLLER_MANAGER, [] { ++s_uFilledRuns; });
    StepLog log;
    Module::SetStepObserver(RecordStep, &log);
    Module::Get()->ShutDown();
    // The engine stops with the module that started it, and no hook object is left.
    EXPECT_EQ(EnIsEngineStarted(), !startedHere);
    for (u32 hook = 0; hook < Module::HOOK_COUNT; ++hook)
        EXPECT_EQ(Module::GetHookState(Module::EHook(hook)), Module::HOOK_STATE_DESTROYED) << hook;
    EXPECT_EQ(ZrEngineFilesLoader::Instance(), nullptr);
    EXPECT_EQ(ZrDeferredRelease::Instance(), nullptr);
    Module::Get()->StartUp();
    Module::SetStepObserver(nullptr, nullptr);
    Module::SetStartStep(Module::START_ENGINE_CONTROLLER_MANAGER, nullptr);
    Module::SetStop(Module::STOP_ENGINE_CONTROLLER_MANAGER, nullptr);
    EXPECT_EQ(s_uFilledRuns, 2u);

    const std::vector<u32> stops = {Module::STOP_LINK_GROUP, Module::STOP_EFFECT, Module::STOP_HEIGHT_MAP_CREATOR,
                                    Module::STOP_DEFERRED_RELEASE, Module::STOP_ENGINE_CONTROLLER_MANAGER,
                                    Module::STOP_ENVIRONMENT_MANAGER,
                                    Module::STOP_VOLUME_POINTS, Module::STOP_DESCRIPTOR_DATA,
                                    Module::STOP_GAME_STREAM, Module::STOP_MESH_STATIC, Module::STOP_TEXTURE_NAME,
                                    Module::STOP_ENGINE_MESSAGE_BOX_HOOK, Module::STOP_ENGINE_FILES_LOADER,
                                    Module::STOP_ENGINE_LOG_SINK, Module::STOP_ENGINE_ASSERT_HOOK,
                                    Module::STOP_ENGINE_MEMORY};
    const std::vector<u32> starts = {Module::START_ENGINE_MEMORY, Module::START_REGISTER_TYPES,
                                     Module::START_ENGINE_ASSERT_HOOK, Module::START_ENGINE_LOG_SINK,
                                     Module::START_ENGINE_FILES_LOADER, Module::START_ENGINE_MESSAGE_BOX_HOOK,
                                     Module::START_TEXTURE_NAME, Module::START_GAME_STREAM, Module::START_DESCRIPTOR_DATA,
                                     Module::START_MESH_STATIC, Module::START_SPHERE_VOLUME_POINTS, Module::START_ENVIRONMENT_MANAGER,
                                     Module::START_ENGINE_CONTROLLER_MANAGER, Module::START_DEFERRED_RELEASE, Module::START_HEIGHT_MAP_CREATOR,
                                     Module::START_EFFECT, Module::START_LINK_GROUP};
    EXPECT_EQ(log.m_kStops, stops);
    EXPECT_EQ(log.m_kStarts, starts);
    EXPECT_TRUE(EnIsEngineStarted());
    for (u32 hook = 0; hook < Module::HOOK_COUNT; ++hook)
        EXPECT_EQ(Module::GetHookState(Module::EHook(hook)), Module::HOOK_STATE_LIVE) << hook;
    EXPECT_NE(ZrEngineFilesLoader::Instance(), nullptr);
    EXPECT_NE(ZrDeferredRelease::Instance(), nullptr);
    EXPECT_EQ(EnGetAssertHandler(), &Module::OnEngineAssert);
    EXPECT_EQ(EnGetMessageHandler(), &Module::OnEngineMessageBox);

    // Each stop belongs to one of the eight shutdown steps, which never go backwards.
    u32 previous = 1;
    for (u32 stop = 0; stop < Module::STOP_COUNT; ++stop) {
        const u32 number = Module::GetShutdownStepNumber(Module::EStop(stop));
        EXPECT_GE(number, previous);
        EXPECT_LE(number, previous + 1);
        previous = number;
    }
    EXPECT_EQ(previous, 8u);
}

// Sequences a test entered into the scene-file cache live in engine objects: the module's end empties the cache
// made on demand, and the objects go with it before the engine and the allocator stop.
TEST_F(SceneFrameworkModuleTest, TheShutdownEndsASceneFileCacheMadeOnDemand)
{
    const u32 before = EnRefObject::GetTotalObjectCount();
    {
        ZrRefPtr<ZrEsf> esf;
        bool inserted = false;
        ZrEsfManager::LoadCached(ZrPath(u"Anim\\ModuleEndCache.kf"), new EnNode, esf, inserted);
        EXPECT_TRUE(inserted);
    }
    ASSERT_NE(ZrEsfManager::Instance(), nullptr);
    EXPECT_GT(EnRefObject::GetTotalObjectCount(), before);
    Module::Get()->ShutDown();
    EXPECT_EQ(ZrEsfManager::Instance(), nullptr);
    EXPECT_LE(EnRefObject::GetTotalObjectCount(), before);
    Module::Get()->StartUp();
}

TEST_F(SceneFrameworkModuleTest, AnEngineStartedElsewhereIsNeitherRestartedNorStopped)
{
    Module::Get()->ShutDown();
    if (EnIsEngineStarted())
        EnEngineShutdown();
    EnEngineStartup();
    const EnStartupOptions* options = EnGetStartupOptions();

    Module::Get()->StartUp();
    EXPECT_EQ(Module::GetHookState(Module::HOOK_ENGINE_MEMORY), Module::HOOK_STATE_LIVE);
    EXPECT_FALSE(Module::IsEngineStartedHere());
    EXPECT_EQ(EnGetStartupOptions(), options);
    Module::Get()->ShutDown();
    EXPECT_TRUE(EnIsEngineStarted());
    EXPECT_EQ(EnGetStartupOptions(), options);

    EnEngineShutdown();
    Module::Get()->StartUp();
    EXPECT_TRUE(Module::IsEngineStartedHere());
}

// A part that still holds the engine when the module ends keeps using engine memory: the module's allocator must
// stay installed and alive until that hold ends, then the engine stops with nothing installed.
TEST_F(SceneFrameworkModuleTest, AHoldOutlivingTheModuleKeepsItsAllocatorAliveUntilTheHoldEnds)
{
    Module::Get()->ShutDown();
    if (EnIsEngineStarted())
        EnEngineShutdown();
    Module::Get()->StartUp();
    ASSERT_TRUE(Module::IsEngineStartedHere());
    EnMemAllocator* installed = EnMemGetInstalledAllocator();
    ASSERT_NE(installed, nullptr);
    void* early = EnMemMalloc(40);
    ASSERT_NE(early, nullptr);
    ASSERT_TRUE(EnEngineHold());

    const u32 mark = Mark();
    Module::Get()->ShutDown();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "destroyed while it is the engine's installed allocator"), 0u);
    ASSERT_TRUE(EnIsEngineStarted());
    EXPECT_EQ(EnMemGetInstalledAllocator(), installed);
    ASSERT_NE(EnGetStartupOptions(), nullptr);
    EXPECT_EQ(EnGetStartupOptions()->m_pkAllocator, installed);
    // Blocks from before and after the module's end go back through the same live allocator.
    EnMemFree(early);
    void* late = EnMemRealloc(EnMemMalloc(24), 96);
    ASSERT_NE(late, nullptr);
    EnMemFree(late);

    EnEngineShutdown();
    EXPECT_FALSE(EnIsEngineStarted());
    EXPECT_EQ(EnMemGetInstalledAllocator(), nullptr);
    EXPECT_EQ(EnGetStartupOptions(), nullptr);
    Module::Get()->StartUp();
    EXPECT_TRUE(Module::IsEngineStartedHere());
}

TEST_F(SceneFrameworkModuleTest, EngineLogTextsOfTheLoaderAreDroppedAndOthersWritten)
{
    // Before the logger exists the text goes to the debugger's output, standard error here.
    ZrLogger* logger = ZrLogger::s_pSingleton;
    ZrLogger::s_pSingleton = nullptr;
    struct Row
    {
        const char* m_pText;
        bool m_bWritten;
    };
    const Row rows[] = {
        {"engine: THREAD ATTACH 3\n", false}, {"PROCESS DETACH\n", false}, {"DLLMain CALL 1\n", false},
        {"engine: THREAD\n", true},          {"thread attach 3\n", true}, {"texture missing\n", true},
    };
    for (const Row& row : rows) {
        testing::internal::CaptureStderr();
        Module::OnEngineLog(7, row.m_pText, nullptr);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, row.m_bWritten ? std::string(row.m_pText) : std::string()) << row.m_pText;
    }
    ZrLogger::s_pSingleton = logger;

    // Through the engine: the sink took channels 0, 1, 2 and 7.
    for (u32 channel : Module::LOG_CHANNELS)
        EXPECT_TRUE(EnLogRegistry::Log(channel, "through the engine\n")) << channel;
    EXPECT_FALSE(EnLogRegistry::Log(3, "unbound\n"));
}

TEST_F(SceneFrameworkModuleTest, AMessageBoxIsOneErrorLineAndNoWindow)
{
    const u32 mark = Mark();
    EXPECT_EQ(EnMessageBox("the text", "the caption"), 0);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "the caption\n-----\n\nthe text"), 1u);
}

TEST_F(SceneFrameworkModuleTest, FullEngineLogSlotsLeaveEveryChannelUnboundWithOneWarningEach)
{
    EnLogRegistry::Clear();
    for (u32 i = 0; i < EnLogRegistry::MAX_LOGS; ++i)
        ASSERT_NE(EnLogRegistry::AddCallbackLog(Module::OnEngineLog, nullptr), EnLogRegistry::NO_SLOT);
    const u32 mark = Mark();
    Module::GetStop(Module::STOP_ENGINE_LOG_SINK)();
    Module::GetStartStep(Module::START_ENGINE_LOG_SINK)();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Cannot open the a log file in the engine\n"), 4u);
    for (u32 channel : Module::LOG_CHANNELS)
        EXPECT_FALSE(EnLogRegistry::Log(channel, "nobody\n"));

    // Free slots again: the sink binds every channel.
    EnLogRegistry::Clear();
    Module::GetStop(Module::STOP_ENGINE_LOG_SINK)();
    Module::GetStartStep(Module::START_ENGINE_LOG_SINK)();
    EXPECT_EQ(EnLogRegistry::GetLogCount(), 4u);
}

//-----------------------------------------------------------------------------
// The class-index table
//-----------------------------------------------------------------------------

TEST(SceneClassIndexTest, TheTableHasItsGroupsAndFlags)
{
    ASSERT_EQ(SCENE_CLASS_ROW_COUNT, 241u);
    u32 enumerations = 0, groups[4] = {};
    for (const ZrSceneClassRow& row : SCENE_CLASS_ROWS) {
        enumerations += row.m_pParent == nullptr;
        groups[row.m_uIndex < 0x2000 ? 0 : row.m_uIndex < 0x4000 ? 1 : row.m_uIndex < 0x5000 ? 2 : 3]++;
        EXPECT_EQ(row.m_uClassFlags, std::strcmp(row.m_pName, "ZrInputStringManager") == 0 ? 4u : 0u);
        for (const ZrSceneClassRow& other : SCENE_CLASS_ROWS) {
            if (&other != &row) {
                EXPECT_TRUE(other.m_uIndex != row.m_uIndex && std::strcmp(other.m_pName, row.m_pName) != 0);
            }
        }
    }
    EXPECT_EQ(enumerations, 16u);
    EXPECT_EQ(groups[0], 31u);
    EXPECT_EQ(groups[1], 7u);
    EXPECT_EQ(groups[2], 149u);
    EXPECT_EQ(groups[3], 54u);
    EXPECT_EQ(CLASS_INDEX_ZrScreen_ScreenState, 0x504Au);
    EXPECT_EQ(CLASS_INDEX_ZrSceneBaker_Scene, 0x5046u);
    EXPECT_EQ(CLASS_INDEX_ZrBakingSequence, 0x504Cu);
}

TEST_F(SceneFrameworkModuleTest, EveryRegisteredTypeOfTheModuleHasTheIdOfItsRow)
{
    const struct
    {
        const char* m_pName;
        u32 m_uTypeId;
    } known[] = {{"ZrWindow", 0x03402800}, {"ZrRendererConfigWin32", 0x03200200}, {"ZrScreen::ScreenState", 0x03504A00}};
    for (const auto& row : known) {
        ZrRttiGenericType* byName = ZrRttiManager::GetRttiByName(row.m_pName);
        ASSERT_NE(byName, nullptr) << row.m_pName;
        EXPECT_EQ(byName->GetTypeId(), row.m_uTypeId) << row.m_pName;
        EXPECT_EQ(ZrRttiManager::GetRttiById(row.m_uTypeId), byName) << row.m_pName;
    }
    u32 checked = 0;
    for (u32 i = 0; i < ZrRttiManager::GetDescriptorCount(); ++i) {
        const ZrRttiGenericType* type = ZrRttiManager::GetDescriptorAt(i);
        if (!type || (type->GetTypeId() >> 24) != RTTI_MODULE_ENGINE || (type->GetTypeId() & 0xFF) != 0)
            continue;
        const ZrSceneClassRow* row = nullptr;
        for (const ZrSceneClassRow& candidate : SCENE_CLASS_ROWS)
            if (std::strcmp(candidate.m_pName, type->GetTypeName()) == 0)
                row = &candidate;
        ASSERT_NE(row, nullptr) << type->GetTypeName() << " has no row";
        EXPECT_EQ(type->GetTypeId(), GetSceneTypeId(row->m_uIndex)) << type->GetTypeName();
        ++checked;
    }
    EXPECT_GT(checked, 30u);
}

//-----------------------------------------------------------------------------
// Settings, names and event ids
//-----------------------------------------------------------------------------

struct SettingRow
{
    const char* m_pKey;
    u32 m_uType;
    u32 m_uCategory;
    f64 m_dDefault; // numbers and flags
    const char* m_pText; // ascii and ucs2 defaults
};

constexpr u32 B = ZrSettings::TYPE_BOOL, U = ZrSettings::TYPE_UINT, I = ZrSettings::TYPE_INT,
              F = ZrSettings::TYPE_FLOAT, A = ZrSettings::TYPE_ASCII, W = ZrSettings::TYPE_UCS2;

const SettingRow SETTINGS[] = {
    {"ZR_POST_PROCESSING_ENABLE", B, 1, 1, nullptr},
    {"ZR_POST_PROCESSING_SKIP_EFFECTS", U, 1, 0, nullptr},
    {"ZR_POST_PROCESSING_SKIP_CLICKS", U, 1, 0, nullptr},
    {"ZR_ENVIRONMENT_MANAGER_FORCED_UPDATES_COUNT", U, 1, 4, nullptr},
    {"ZR_BAKER_SKIPPED_MIPMAPS", U, 1, 0, nullptr},
    {"ZR_BAKER_MAX_TEX_WIDTH", U, 1, 1024, nullptr},
    {"ZR_BAKER_MAX_TEX_HEIGHT", U, 1, 1024, nullptr},
    {"ZR_RENDERER_TYPE", A, 7, 0, "DEFAULT"},
    {"ZR_RENDERER_VERT_SYNC", B, 7, 1, nullptr},
    {"ZR_RENDERER_SHADERS_PATH", W, 7, 0, "Shaders"},
    {"ZR_RENDERER_MULTI_SAMPLES_COUNT", U, 7, 0, nullptr},
    {"ZR_RENDERER_SCREEN_WIDTH", U, 7, 4294967295.0, nullptr},
    {"ZR_RENDERER_SCREEN_HEIGHT", U, 7, 4294967295.0, nullptr},
    {"ZR_RENDERER_ASPECT_RATIO", F, 7, 1.3333334, nullptr},
    {"ZR_RENDERER_FULLSCREEN", B, 7, 1, nullptr},
    {"ZR_RENDERER_DEFAULT_SCREEN_WIDTH", U, 7, 800, nullptr},
    {"ZR_RENDERER_DEFAULT_SCREEN_HEIGHT", U, 7, 600, nullptr},
    {"ZR_RENDERER_DEFAULT_ASPECT_RATIO", F, 7, 1.3333334, nullptr},
    {"ZR_RENDERER_DEFAULT_FULLSCREEN", B, 7, 0, nullptr},
    {"ZR_SCENE_BAKER_DEFAULT_FORCED_LOD", U, 1, 0, nullptr},
    {"ZR_CAMERA_LOD_REFERENCE_FOVY", F, 1, 34.5, nullptr},
    {"ZR_PARAMETER_TABLE_MAX_RECURSION", U, 1, 32, nullptr},
    {"RANDOMIZER_ENGINE", I, 1, -1, nullptr},
    {"ZR_ENGINE_INPUT_DEVICE", A, 7, 0, "KEYBOARD_MOUSE"},
    {"ZR_FXAA_SUB_PIXEL_ALIASING_REMOVAL", F, 1, 0.75, nullptr},
    {"ZR_FXAA_QUALITY_EDGE_THRESHOLD", F, 1, 0.166, nullptr},
    {"ZR_FXAA_QUALITY_EDGE_THRESHOLD_MIN", F, 1, 0.0625, nullptr},
    {"ZR_FXAA_QUALITY", U, 3, 1, nullptr},
    {"ZR_SHADOW_CULLING_DEBUG_ENABLED", B, 1, 0, nullptr},
    {"ZR_SHADOW_CLICK_GENERATOR_ENABLED", B, 1, 1, nullptr},
    {"ZR_SHADOW_CLICK_GENERATOR_FAVOR_STABILITY", B, 1, 1, nullptr},
    {"ZR_SHADOW_CLICK_GENERATOR_DEBUG_SPLIT", U, 1, 0, nullptr},
    {"ZR_SHADOW_CLICK_ANGLE_THRESHOLD", F, 1, 0.0001, nullptr},
    {"ZR_PSSM_SLICE_0_BIAS_MULT", F, 1, -1.0, nullptr},
    {"ZR_PSSM_SLICE_1_BIAS_MULT", F, 1, -1.0, nullptr},
    {"ZR_PSSM_SLICE_2_BIAS_MULT", F, 1, -1.0, nullptr},
    {"ZR_PSSM_SLICE_3_BIAS_MULT", F, 1, -1.0, nullptr},
    {"ZR_PSSM_SLICE_TRANSITION_NOISE_SCALE", F, 1, -1.0, nullptr},
    {"ZR_PSSM_SLICE_TRANSITION_SIZE_CONST", F, 1, -1.0, nullptr},
    {"ZR_PSSM_SLICE_TRANSITION_SIZE_MULT", F, 1, -1.0, nullptr},
    {"ZR_BLOOM_SQUARE_TEXTURES_ONLY", B, 1, 0, nullptr},
    {"ZR_BLOOM_LUM_THRESHOLD", F, 1, 0.1875, nullptr},
    {"ZR_BLOOM_BLEND_FACTOR", F, 1, 0.0549316, nullptr},
    {"ZR_BLOOM_LOW_LAYERS_COUNT", U, 1, 2, nullptr},
    {"ZR_BLOOM_LOW_DOWNSCALE_COUNT", U, 1, 7, nullptr},
    {"ZR_BLOOM_LOW_BLUR_SIGMA", F, 1, 0.4, nullptr},
    {"ZR_BLOOM_MEDIUM_LAYERS_COUNT", U, 1, 3, nullptr},
    {"ZR_BLOOM_MEDIUM_DOWNSCALE_COUNT", U, 1, 6, nullptr},
    {"ZR_BLOOM_MEDIUM_BLUR_SIGMA", F, 1, 0.9, nullptr},
    {"ZR_BLOOM_HIGH_LAYERS_COUNT", U, 1, 4, nullptr},
    {"ZR_BLOOM_HIGH_DOWNSCALE_COUNT", U, 1, 5, nullptr},
    {"ZR_BLOOM_HIGH_BLUR_SIGMA", F, 1, 2.99, nullptr},
    {"ZR_BLOOM_QUALITY", U, 3, 2, nullptr},
    {"ZR_HDR_TONEMAPPING_ENABLED", B, 1, 1, nullptr},
    {"ZR_HDR_TONEMAPPING_EXPOSURE", F, 1, 2.0, nullptr},
    {"ZR_HDR_TONEMAPPING_WHITE_LUM_SQR", F, 1, 5.0, nullptr},
    {"ZR_HDR_TONEMAPPING_LUM_MIN", F, 1, 0.01, nullptr},
    {"ZR_HDR_TONEMAPPING_LUM_MAX", F, 1, 20.0, nullptr},
    {"ZR_HDR_TONEMAPPING_LUM_VEL_MAX", F, 1, 0.25, nullptr},
    {"ZR_HDR_TONEMAPPING_LUM_ACC_MAX", F, 1, 0.25, nullptr},
    {"ZR_HDR_TONEMAPPING_LUM_R_WEIGHT", F, 1, 0.299, nullptr},
    {"ZR_HDR_TONEMAPPING_LUM_G_WEIGHT", F, 1, 0.587, nullptr},
    {"ZR_HDR_TONEMAPPING_LUM_B_WEIGHT", F, 1, 0.114, nullptr},
    {"ZR_ENGINE_APP_USE_DEFAULT_GPU_PROGRAM_CACHE", B, 1, 0, nullptr},
    {"ZR_INPUT_MOVEMENT_TO_START_RECTANGLE", F, 1, 15.0, nullptr},
    {"ZR_INPUT_DEBUG_SHOW_OBJECT_BELOW_CURSOR", B, 1, 0, nullptr},
    {"ZR_RENDERER_MANAGER_DX9_DISABLE_DX9EX", B, 7, 0, nullptr},
    {"ZR_RENDERER_MANAGER_DX9_LARGE_ADDRESS_AWARE", B, 7, 0, nullptr},
    {"ZR_RENDERER_MANAGER_MIN_BRIGHTNESS_OFFSET", F, 1, -1.0, nullptr},
    {"ZR_RENDERER_MANAGER_MAX_BRIGHTNESS_OFFSET", F, 1, 1.0, nullptr},
    {"ZR_ENGINE_RENDERER_MANAGER_NO_D3DCOMPILER_FOUND", W, 8, 0, ""},
    {"ZR_ENVIRONMENT_PROBE_DEFAULT_MAP_SIZE", U, 1, 128, nullptr},
    {"ZR_ENVIRONMENT_PROBE_DEFAULT_NEAR_DISTANCE", F, 1, 0.1, nullptr},
    {"ZR_ENVIRONMENT_PROBE_DEFAULT_FAR_DISTANCE", F, 1, 10000.0, nullptr},
    {"ZR_LIGHT_REF_OBJECT_MANAGER_GARBAGE_COLLECT_DELAY", U, 1, 1000, nullptr},
    {"ZR_LIGHT_REF_OBJECT_MANAGER_GARBAGE_COLLECT_CHECK_EXPIRE", U, 1, 512, nullptr},
    {"ZR_LIGHT_REF_OBJECT_MANAGER_MAX_FREE_NODES", U, 1, 1024, nullptr},
};

TEST(SceneFrameworkSettingsTest, EveryKeyIsRegisteredOnceWithItsTypeCategoryAndDefault)
{
    ZrTestStartSystem({});
    ASSERT_EQ(sizeof(SETTINGS) / sizeof(SETTINGS[0]), 77u);
    for (const SettingRow& row : SETTINGS) {
        SCOPED_TRACE(row.m_pKey);
        const ZrSettingsRecord* record = ZrSettings::Find(row.m_pKey);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_uFlags & ZrSettings::TYPE_MASK, row.m_uType);
        EXPECT_EQ((record->m_uFlags >> ZrSettings::CATEGORY_SHIFT) & 0x1F, row.m_uCategory);
        switch (row.m_uType) {
        case ZrSettings::TYPE_BOOL: {
            bool value = false;
            ASSERT_TRUE(ZrSettings::GetBool(row.m_pKey, ZrSettings::RIGHTS_CONFIG, &value));
            EXPECT_EQ(value, row.m_dDefault != 0.0);
            break;
        }
        case ZrSettings::TYPE_UINT: {
            u32 value = 0;
            ASSERT_TRUE(ZrSettings::GetValue32(row.m_pKey, ZrSettings::RIGHTS_CONFIG, &value));
            EXPECT_EQ(value, u32(row.m_dDefault));
            break;
        }
        case ZrSettings::TYPE_INT: {
            i32 value = 0;
            ASSERT_TRUE(ZrSettings::GetValue32(row.m_pKey, ZrSettings::RIGHTS_CONFIG, &value));
            EXPECT_EQ(value, i32(row.m_dDefault));
            break;
        }
        case ZrSettings::TYPE_FLOAT: {
            f32 value = 0.0f;
            ASSERT_TRUE(ZrSettings::GetFloat(row.m_pKey, ZrSettings::RIGHTS_CONFIG, &value));
            EXPECT_EQ(value, f32(row.m_dDefault));
            break;
        }
        case ZrSettings::TYPE_ASCII:
            EXPECT_STREQ(ZrSettings::GetString8Unsafe(row.m_pKey).CStr(), row.m_pText);
            break;
        default:
            EXPECT_STREQ(ZrToUtf8(ZrSettings::GetString16Unsafe(row.m_pKey)).CStr(), row.m_pText);
            break;
        }
    }
    // 4/3 to the float's last digit.
    EXPECT_EQ(ZrSettings::GetFloatUnsafe("ZR_RENDERER_ASPECT_RATIO"), 4.0f / 3.0f);
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_DEFERRED_RELEASE_ENGINE_OBJECT_CACHE_MAX_SIZE"), 128u);
}

TEST_F(SceneFrameworkModuleTest, TheRendererTypeIsComparedExactly)
{
    const ZrString8 saved = ZrSettings::GetString8Unsafe("ZR_RENDERER_TYPE");
    const struct
    {
        const char* m_pValue;
        ZrRendererConfig::ERendererType m_eType;
        bool m_bWarned;
    } rows[] = {{"dx10", ZrRendererConfig::RENDERER_TYPE_DX10, false},
                {"dx9", ZrRendererConfig::RENDERER_TYPE_DX9, false},
                {"default", ZrRendererConfig::RENDERER_TYPE_DX9, false},
                {"DX10", ZrRendererConfig::RENDERER_TYPE_DX9, true},
                {"DEFAULT", ZrRendererConfig::RENDERER_TYPE_DX9, true}};
    for (const auto& row : rows) {
        ZrSettings::SetString8Unsafe("ZR_RENDERER_TYPE", ZrString8(row.m_pValue));
        ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
        const u32 mark = Mark();
        ASSERT_TRUE(config->Load(false));
        EXPECT_EQ(config->m_eType, row.m_eType) << row.m_pValue;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Unsupported renderer"), row.m_bWarned ? 1u : 0u)
            << row.m_pValue;
    }
    ZrSettings::SetString8Unsafe("ZR_RENDERER_TYPE", saved);
}

TEST(SceneNamesTest, LengthsCountUnits)
{
    EXPECT_EQ(ZrSceneNames::NAME_PROJECTED_LIGHT.Length(), 15u);
    EXPECT_EQ(ZrSceneNames::DEBUG_RENDER_MODE_NAMES[9].Length(), 10u);
    EXPECT_STREQ(ZrSceneNames::DEBUG_RENDER_MODE_NAMES[9].CStr(), "LOD viewer");
    // 16-bit units, not bytes: the name's storage is twice as long as its length.
    EXPECT_EQ(ZrSceneNames::NAME_ALPHA_SRC_FUNC.Length(), 14u);
    EXPECT_EQ(ZrSceneNames::NAME_ALPHA_SRC_FUNC.m_pText[13], u'c');
    EXPECT_EQ(ZrSceneNames::NAME_ALPHA_SRC_FUNC.m_pText[14], u'\0');
    EXPECT_EQ(ZrSceneNames::NAME_DEPH_BIAS_MULTIPLIER.Length(), 20u);
}

TEST(SceneNamesTest, TheEngineEventIdsAreInTheTable)
{
    for (const char* label : {"ZR_ENGINE_CURSOR_IN_BORDER", "ZR_ENGINE_CURSOR_LEFT_BORDER", "ZR_ENGINE_LEVEL_LOADED",
                              "ZR_ENGINE_MATCH_REPLAY_LOOP_RESTART"}) {
        u32 found = 0;
        for (u32 i = 0; i < ZrEventId::GetCount(); ++i)
            found += std::strcmp(ZrEventId::GetAt(i)->GetLabel(), label) == 0;
        EXPECT_EQ(found, 1u) << label;
    }
}
} // namespace
