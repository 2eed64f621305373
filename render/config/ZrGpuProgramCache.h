// ZrGpuProgramCache: the game's Direct3D 9 program cache. Every compiled program is a file of its own, named by the
// cache's prefix and the program's name hash, in the shaders cache folder of the user drive and, optionally, of the
// installation drive; files are read when a program is asked for, or in steps of 20 by the load.
#pragma once

#include "core/ZrTask.h"
#include "engine/dx9/EnDX9ProgramCache.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class EnFragmentMaterial;
class EnRenderer;
class ZrTaskWorkflow;

class ZrGpuProgramCache : public EnDX9ProgramCache
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrGpuProgramCache", &EnDX9ProgramCache::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static constexpr u32 FILES_PER_STEP = 20;
    static constexpr const char* EXTENSION = ".zrc";

    // programType: EnGPUProgram::PROGRAM_VERTEX or PROGRAM_PIXEL; stamp: the material's program version for it.
    ZrGpuProgramCache(const char* materialName, const char* profile, u32 stamp, u32 programType);
    // Waits for (or cancels) a load still under way.
    ~ZrGpuProgramCache() override;

    // The table, then the entry file in the installation folder (when set) and in the user folder.
    EnGPUProgram* FindCachedProgram(const char* name, UniformArray& uniforms, bool& failed) override;
    // Compiles the text under the name of its entry file in the sources folder ("-V." or "-P." and the shading
    // language after it, for the compiler's messages); a program that compiles is appended as its own file.
    EnGPUProgram* GenerateProgram(const char* name, const char* text, UniformArray& uniforms) override;
    // One file per entry, in the installation folder when set, else the user folder; nothing while disabled.
    bool AppendEntry(CacheEntry* entry, const char* name) override;
    // From the first file of both lists, in steps until one reads nothing: each step a task on the rendering
    // thread (where the programs are used), or all at once without a task system. A load under way is waited for.
    bool Load() override;
    bool IsLoading() const { return m_bLoading.load(); }
    // Returns once no step of the load is queued or running: a queued step is cancelled, a running one waited for.
    void WaitForLoad();
    // Up to 20 files of this cache's prefix from the user list, then from the installation list; the files read.
    u32 LoadStep();
    const std::string& GetPrefix() const { return m_kPrefix; }
    // folder + prefix + "-" + the name's hash (8 upper-case hex digits) + ".zrc".
    std::string GetEntryFileName(const std::string& folder, const char* name) const;

    //-----------------------------------------------------------------------------
    // process-wide
    //-----------------------------------------------------------------------------
    // "ZR_ENGINE_APP_SHADERS_CACHE_DIRECTORY" + sub-path under the base directory (and under "installation:/" when
    // the game uses its data folder), created when missing.
    static bool SetCacheFolder(const char* subPath);
    // The folders as they are (tests, tools); an empty installation folder is none.
    static void SetFolders(const std::string& user, const std::string& installation);
    static const std::string& GetUserFolder();
    static const std::string& GetInstallationFolder();
    // The entry files found in both folders.
    static void ScanCacheFolders();
    static void DisableAppend();
    static void EnableAppend();
    static bool IsAppendDisabled();
    // A "vs_3_0" vertex profile beside another pixel profile than "ps_3_0" is "vs_2_a".
    static std::string ChooseVertexProfile(const char* vertexProfile, const char* pixelProfile);
    // The material's vertex and pixel caches, from the device's best profiles; nothing without a device.
    static bool CreateMaterialCaches(EnFragmentMaterial* material);
    // The same for every fragment material of the registry; the count of materials that hold such caches after.
    static u32 CreateAllMaterialCaches();
    // After a device reset of that renderer (only a Direct3D 9 one is told), every fragment material's caches are
    // made again and reloaded. Registering twice keeps one entry.
    static bool RegisterDeviceResetCallback(EnRenderer* renderer);
    static void UnregisterDeviceResetCallback(EnRenderer* renderer);
    static void DestroyGlobals();

private:
    static bool OnDeviceReset(bool beforeReset, void* data);
    // The task's job: one step, and the next one queued while the step read anything.
    void RunLoadStep();
    // Queues one step; false without a task system or when it refuses the task.
    bool SubmitLoadStep();
    u32 LoadFilesStep(const std::string& folder, u32& index, const std::vector<std::string>& list, u32 budget);
    bool ReadEntryFile(const std::string& path, bool& stale);

    std::string m_kPrefix;
    u32 m_uUserFileIndex = 0;
    u32 m_uInstallFileIndex = 0;
    ZrTaskMemberJob<ZrGpuProgramCache> m_kLoadJob{this, &ZrGpuProgramCache::RunLoadStep};
    // The queued or running step's workflow, under m_kLoadLock.
    std::mutex m_kLoadLock;
    ZrTaskWorkflow* m_pLoadWorkflow = nullptr;
    std::atomic<bool> m_bLoading{false};
};
