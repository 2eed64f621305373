// ZrSettingsFile_bench: the settings save after a confirm on the settings pages (the video and audio pages' keys
// collected, the settings XML written to a temporary file, flushed, renamed over the previous file) against writing
// the same bytes with one write, one flush and one rename on the platform layer. Run by hand; the bar is 1.5x.
#include "io/ZrSettingsFile.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformFile.h"
#include "platform/ZrPlatformProcess.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
const char* const SAVED_KEYS[] = {
    "ZR_RENDERER_SCREEN_WIDTH", "ZR_RENDERER_SCREEN_HEIGHT", "ZR_RENDERER_REFRESH_RATE", "ZR_RENDERER_ASPECT_RATIO",
    "ZR_RENDERER_ADAPTER_NAME", "ZR_RENDERER_FULLSCREEN",    "ZR_RENDERER_BRIGHTNESS",   "ZR_BLOOM_QUALITY",
    "ZR_FXAA_QUALITY",          "ZR_SHADOW_QUALITY",         "ZR_ANISOTROPIC_FILTER_QUALITY",
    "ZR_VEGETATION_QUALITY",    "ZR_MODELS_QUALITY",         "ZR_AUDIO_SFX_VOLUME",      "ZR_AUDIO_AMBIENT_VOLUME",
    "ZR_AUDIO_MUSIC_VOLUME",    "ZR_AUDIO_DEVICE_NAME",      "ZR_AUDIO_SPEAKERS_CHANNEL"};

// A user folder of its own, as the game finds it: HOME and XDG data under a fresh temporary folder.
struct SettingsBench
{
    SettingsBench()
    {
        ZrLogger::Create();
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_settings_bench_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_kRoot / "home");
        ZrPlatformSetEnvironment("HOME", (m_kRoot / "home").c_str());
        ZrPlatformSetEnvironment("XDG_DATA_HOME", (m_kRoot / "data").c_str());
        ZrFileSystem::ShutdownDrives();
        m_bReady = ZrFileSystem::InitDrives();
        ZrPath folder = ZrFileSystem::GetUserSavesRoot();
        folder.AppendText(u"Settings");
        ZrFileSystem::CreateDirectory(folder, true);
        m_kPath = folder;
        m_kPath.EnsureTrailingSeparator();
        m_kPath.AppendText(u"AudioVideo.xml");
        for (const char* key : SAVED_KEYS)
            if (ZrSettings::Find(key))
                m_kKeys.push_back(ZrString8(key));
    }
    ~SettingsBench()
    {
        ZrFileSystem::ShutdownDrives();
        std::error_code ignored;
        std::filesystem::remove_all(m_kRoot, ignored);
    }
    std::filesystem::path m_kRoot;
    ZrPath m_kPath;
    std::vector<ZrString8> m_kKeys;
    bool m_bReady = false;
};

void BM_SettingsSaveAfterConfirm(benchmark::State& state)
{
    SettingsBench k;
    if (!k.m_bReady || k.m_kKeys.size() != std::size(SAVED_KEYS)) {
        state.SkipWithError("no user folder or a saved key is not registered");
        return;
    }
    for (auto _ : state)
        if (!ZrSettingsFile::WriteAtomically(k.m_kPath, k.m_kKeys))
            state.SkipWithError("the save failed");
}
BENCHMARK(BM_SettingsSaveAfterConfirm)->Unit(benchmark::kMicrosecond);

// The reference: the bytes that save writes, written once, flushed and renamed, straight on the platform layer.
void BM_SettingsSaveReferenceOneWriteFlushRename(benchmark::State& state)
{
    SettingsBench k;
    if (!k.m_bReady || !ZrSettingsFile::WriteAtomically(k.m_kPath, k.m_kKeys)) {
        state.SkipWithError("no user folder");
        return;
    }
    ZrPath targetPath, temporaryPath;
    if (!ZrFileSystem::GetAbsolutePath(k.m_kPath, targetPath) ||
        !ZrFileSystem::GetAbsolutePath(ZrSettingsFile::TemporaryPath(k.m_kPath), temporaryPath)) {
        state.SkipWithError("no absolute path");
        return;
    }
    const std::u16string target = targetPath.CStr();
    const std::u16string temporary = temporaryPath.CStr();
    std::vector<u8> bytes;
    {
        const i64 file = ZrPlatformFileOpen(target.c_str(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
        u64 size = 0;
        if (file < 0 || !ZrPlatformFileGetSize(file, &size)) {
            state.SkipWithError("no saved file");
            return;
        }
        bytes.resize(size_t(size));
        ZrPlatformFileRead(file, bytes.data(), u32(size));
        ZrPlatformFileClose(file);
    }
    for (auto _ : state) {
        const i64 file = ZrPlatformFileOpen(temporary.c_str(), ZR_PLATFORM_FILE_WRITE, ZR_PLATFORM_CREATE_ALWAYS);
        const bool written = file >= 0 && ZrPlatformFileWrite(file, bytes.data(), u32(bytes.size())) == bytes.size() &&
                             ZrPlatformFileFlush(file);
        ZrPlatformFileClose(file);
        if (!written || !ZrPlatformReplaceFile(temporary.c_str(), target.c_str(), true))
            state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_SettingsSaveReferenceOneWriteFlushRename)->Unit(benchmark::kMicrosecond);
} // namespace
