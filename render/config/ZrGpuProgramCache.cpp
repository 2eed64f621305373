// ZrGpuProgramCache: entry-file names, the look-up that reads one file, the appends, the stepped load over the folder
// lists, the folders themselves and the material caches.
#include "render/config/ZrGpuProgramCache.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrPerfTimer.h"
#include "engine/dx9/EnD3DProgramFactory.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnClassRecords.h"
#include "engine/main/EnFile.h"
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnGPUProgram.h"
#include "io/ZrFileSystem.h"
#include "platform/d3d9/ZrD3DXEffect.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
ZR_SETTING_ASCII(s_kShadersCacheDirectory, "ZR_ENGINE_APP_SHADERS_CACHE_DIRECTORY", ZrSettings::CATEGORY_TUNABLE,
                 "Cache/Shaders");

struct Globals
{
    std::mutex m_kLock;
    std::string m_kUserFolder;
    std::string m_kInstallFolder;
    std::vector<std::string> m_kUserFiles;
    std::vector<std::string> m_kInstallFiles;
};
Globals& GetGlobals()
{
    static Globals* s_pGlobals = new Globals();
    return *s_pGlobals;
}
std::atomic<i32> s_iAppendDisabled{0};

std::string Hex8(u32 value)
{
    char text[9];
    std::snprintf(text, sizeof(text), "%08X", value);
    return text;
}

std::string WithSlash(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder;
    return folder + "/";
}

// The entry files of a folder, in listing order.
std::vector<std::string> ListEntryFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    ZrFileSystem::FileFoundList found;
    const std::string pattern = WithSlash(folder) + "*" + ZrGpuProgramCache::EXTENSION;
    if (ZrFileSystem::FindFiles(ZrPath(ZrString16().FromUtf8(pattern.c_str())), 1, found))
        for (u32 i = 0; i < found.Count(); ++i)
            names.push_back(ZrToUtf8(found[i].m_kName).CStr());
    return names;
}

std::string MakeFolder(const char* text, bool resolveAgainstBase)
{
    ZrPath path(ZrString16().FromUtf8(text));
    if (resolveAgainstBase) {
        ZrPath absolute;
        if (ZrFileSystem::GetAbsolutePath(path, absolute))
            path = absolute;
    }
    path.Normalize();
    if (!ZrFileSystem::IsDirectory(path))
        ZrFileSystem::CreateDirectory(path, true);
    return ZrToUtf8(path).CStr();
}
} // namespace

ZrGpuProgramCache::ZrGpuProgramCache(const char* materialName, const char* profile, u32 stamp, u32 programType)
    : EnDX9ProgramCache(stamp, "", programType, profile, materialName, true, false, false, false)
{
    m_kPrefix = Hex8(ZrLabel8::HashName(GetFileName().GetString() ? GetFileName().GetString() : ""));
}

std::string ZrGpuProgramCache::GetEntryFileName(const std::string& folder, const char* name) const
{
    return WithSlash(folder) + m_kPrefix + "-" + Hex8(ZrLabel8::HashName(name ? name : "")) + EXTENSION;
}

bool ZrGpuProgramCache::ReadEntryFile(const std::string& path, bool& stale)
{
    EnFile* file = EnFile::Create(path.c_str(), EnFile::READ_ONLY, FILE_BUFFER_SIZE);
    if (!file)
        return false;
    // A damaged entry counts as missing: its program is generated again and the file rewritten.
    const bool read = file->IsGood() && ReadEntry(file, stale);
    delete file;
    return read;
}

EnGPUProgram* ZrGpuProgramCache::FindCachedProgram(const char* name, UniformArray& uniforms, bool& failed)
{
    EnGPUProgram* program = EnDX9ProgramCache::FindCachedProgram(name, uniforms, failed);
    if (program || failed || !name)
        return program;
    const Globals& globals = GetGlobals();
    for (const std::string* folder : {&globals.m_kInstallFolder, &globals.m_kUserFolder}) {
        if (folder->empty())
            continue;
        bool stale = false;
        if (ReadEntryFile(GetEntryFileName(*folder, name), stale) && !stale)
            return EnDX9ProgramCache::FindCachedProgram(name, uniforms, failed);
    }
    return nullptr;
}

EnGPUProgram* ZrGpuProgramCache::GenerateProgram(const char* name, const char* text, UniformArray& uniforms)
{
    if (IsLocked() || !name || !text)
        return nullptr;
    const bool vertex = GetProgramType() == EnGPUProgram::PROGRAM_VERTEX;
    const std::string sources = std::string(s_kShadersCacheDirectory.CStr()) + "/Sources/";
    const std::string file = GetEntryFileName(sources, name) + (vertex ? "-V." : "-P.") + GetShadingLanguage();
    const u32 length = u32(std::strlen(text));
    EnPointer<EnGPUProgram> program;
    if (vertex) {
        EnD3DVertexShader* made = EnD3DProgramFactory::CreateVertexProgramFromBuffer(
            text, length, file.c_str(), file.c_str(), "Main", GetShaderProfile().GetString(), nullptr, 0, true);
        program = made;
        if (made)
            made->DecRefCount();
    } else {
        EnD3DPixelShader* made = EnD3DProgramFactory::CreatePixelProgramFromBuffer(
            text, length, file.c_str(), file.c_str(), "Main", GetShaderProfile().GetString(), true);
        program = made;
        if (made)
            made->DecRefCount();
    }
    if (!program) {
        uniforms.RemoveAll();
        return nullptr;
    }
    RemoveUnusedUniforms(program, uniforms);
    EnPointer<CacheEntry> entry = new CacheEntry();
    entry->m_spProgram = program;
    for (u32 i = 0; i < uniforms.GetCount(); ++i)
        entry->m_kUniforms.Add(uniforms.GetAt(i));
    // A refused write costs only the file: the program is used all the same.
    if (GetAutoWrite() && !AppendEntry(entry, name))
        ZR_LOG_ERROR("Failed to write cache entry $ \"%s\", to cache file: \"%s\"\n", name,
                     GetFileName().GetString() ? GetFileName().GetString() : "");
    return AddCachedProgram(name, program, &uniforms)->m_spProgram;
}

bool ZrGpuProgramCache::AppendEntry(CacheEntry* entry, const char* name)
{
    if (s_iAppendDisabled.load() > 0) {
        ZR_LOG_WARNING("ZrGpuProgramCache::AppendEntry: Disabled for shader %s\n", name ? name : "");
        return true;
    }
    const Globals& globals = GetGlobals();
    const std::string& folder = globals.m_kInstallFolder.empty() ? globals.m_kUserFolder : globals.m_kInstallFolder;
    if (folder.empty() || !name)
        return false;
    EnFile* file = EnFile::Create(GetEntryFileName(folder, name).c_str(), EnFile::WRITE_ONLY, FILE_BUFFER_SIZE);
    if (!file)
        return false;
    const bool written = file->IsGood() && WriteEntry(file, entry, name) && file->Flush();
    delete file;
    return written;
}

ZrGpuProgramCache::~ZrGpuProgramCache()
{
    WaitForLoad();
}

bool ZrGpuProgramCache::Load()
{
    if (m_bLoading.load()) {
        ZR_LOG_ERROR("%s", "ZrGpuProgramCache::Load called while another ZrGpuProgramCache::Load was already in "
                           "progress\n");
        WaitForLoad();
    }
    m_uUserFileIndex = 0;
    m_uInstallFileIndex = 0;
    if (!SubmitLoadStep()) {
        // No task system (a tool, a test): the whole load here and now.
        while (LoadStep() > 0) {
        }
    }
    return true;
}

bool ZrGpuProgramCache::SubmitLoadStep()
{
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTask* task = scheduler ? ZrTask::Create() : nullptr;
    ZrTaskWorkflow* workflow = task ? ZrTaskWorkflow::CreateWithTask(task) : nullptr;
    if (task)
        task->Release();
    if (!workflow)
        return false;
    task->SetJob(&m_kLoadJob);
    // The files' programs join the cache and the program factory, which the rendering thread uses unlocked.
    task->SetAffinityMask(ZrTask::AFFINITY_RENDERER);
    std::lock_guard<std::mutex> lock(m_kLoadLock);
    if (m_pLoadWorkflow)
        m_pLoadWorkflow->Release();
    m_pLoadWorkflow = workflow;
    m_bLoading.store(true);
    if (!scheduler->SubmitWorkflow(workflow)) {
        m_pLoadWorkflow = nullptr;
        workflow->Release();
        m_bLoading.store(false);
        ZR_LOG_ERROR("%s", "ZrGpuProgramCache::Load: cannot submit the load\n");
        return false;
    }
    return true;
}

void ZrGpuProgramCache::RunLoadStep()
{
    if (LoadStep() > 0 && SubmitLoadStep())
        return;
    std::lock_guard<std::mutex> lock(m_kLoadLock);
    if (m_pLoadWorkflow) {
        m_pLoadWorkflow->Release();
        m_pLoadWorkflow = nullptr;
    }
    m_bLoading.store(false);
}

void ZrGpuProgramCache::WaitForLoad()
{
    while (m_bLoading.load()) {
        {
            std::lock_guard<std::mutex> lock(m_kLoadLock);
            ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
            // A step still queued is taken back: on the thread that would run it, waiting would never end.
            if (m_pLoadWorkflow && scheduler && scheduler->CancelWorkflow(m_pLoadWorkflow)) {
                m_pLoadWorkflow->Release();
                m_pLoadWorkflow = nullptr;
                m_bLoading.store(false);
                return;
            }
            // The task system is gone, and its pools with the workflow: nothing will run the step.
            if (!scheduler) {
                m_pLoadWorkflow = nullptr;
                m_bLoading.store(false);
                return;
            }
        }
        ZrSleep(1);
    }
}

u32 ZrGpuProgramCache::LoadStep()
{
    Globals& globals = GetGlobals();
    std::vector<std::string> user, install;
    {
        std::lock_guard<std::mutex> lock(globals.m_kLock);
        user = globals.m_kUserFiles;
        install = globals.m_kInstallFiles;
    }
    const u32 read = LoadFilesStep(globals.m_kUserFolder, m_uUserFileIndex, user, FILES_PER_STEP);
    return read + LoadFilesStep(globals.m_kInstallFolder, m_uInstallFileIndex, install, FILES_PER_STEP);
}

u32 ZrGpuProgramCache::LoadFilesStep(const std::string& folder, u32& index, const std::vector<std::string>& list,
                                     u32 budget)
{
    u32 read = 0;
    while (index < list.size()) {
        const std::string& name = list[index];
        if (name.compare(0, m_kPrefix.size(), m_kPrefix) == 0 && name.size() >= m_kPrefix.size()) {
            if (read == budget)
                return read;
            bool stale = false;
            ReadEntryFile(WithSlash(folder) + name, stale);
            ++read;
        }
        ++index;
    }
    return read;
}

//-----------------------------------------------------------------------------
// process-wide
//-----------------------------------------------------------------------------

bool ZrGpuProgramCache::SetCacheFolder(const char* subPath)
{
    const std::string directory = std::string(s_kShadersCacheDirectory.CStr()) + (subPath ? subPath : "");
    const std::string user = MakeFolder(directory.c_str(), true);
    std::string install;
    if (ZrSettings::GetBoolUnsafe("ZR_ENGINE_APP_USE_APP_DATA"))
        install = MakeFolder(("installation:/" + directory).c_str(), false);
    SetFolders(user, install);
    // The engine's own caches work in the last folder made.
    const std::string& last = install.empty() ? user : install;
    if (!last.empty())
        EnMaterial::SetDefaultWorkingDirectory(last.c_str());
    return !user.empty();
}

void ZrGpuProgramCache::SetFolders(const std::string& user, const std::string& installation)
{
    Globals& globals = GetGlobals();
    std::lock_guard<std::mutex> lock(globals.m_kLock);
    globals.m_kUserFolder = user;
    globals.m_kInstallFolder = installation;
    globals.m_kUserFiles.clear();
    globals.m_kInstallFiles.clear();
}

const std::string& ZrGpuProgramCache::GetUserFolder() { return GetGlobals().m_kUserFolder; }
const std::string& ZrGpuProgramCache::GetInstallationFolder() { return GetGlobals().m_kInstallFolder; }

void ZrGpuProgramCache::ScanCacheFolders()
{
    Globals& globals = GetGlobals();
    std::vector<std::string> user = ListEntryFiles(globals.m_kUserFolder);
    std::vector<std::string> install = ListEntryFiles(globals.m_kInstallFolder);
    {
        std::lock_guard<std::mutex> lock(globals.m_kLock);
        globals.m_kUserFiles.swap(user);
        globals.m_kInstallFiles.swap(install);
    }
    // The caches read the new lists.
    EnFragmentMaterial::LoadAllProgramCaches();
}

void ZrGpuProgramCache::DisableAppend() { s_iAppendDisabled.fetch_add(1); }

void ZrGpuProgramCache::EnableAppend()
{
    if (s_iAppendDisabled.load() > 0)
        s_iAppendDisabled.fetch_sub(1);
}

bool ZrGpuProgramCache::IsAppendDisabled() { return s_iAppendDisabled.load() > 0; }

std::string ZrGpuProgramCache::ChooseVertexProfile(const char* vertexProfile, const char* pixelProfile)
{
    if (!vertexProfile)
        return std::string();
    if (std::strcmp(vertexProfile, "vs_3_0") == 0 && (!pixelProfile || std::strcmp(pixelProfile, "ps_3_0") != 0))
        return "vs_2_a";
    return vertexProfile;
}

bool ZrGpuProgramCache::CreateMaterialCaches(EnFragmentMaterial* material)
{
    if (!material || ZrSettings::GetBoolUnsafe("ZR_ENGINE_APP_USE_DEFAULT_GPU_PROGRAM_CACHE"))
        return false;
    EnGPUProgramCache* existing = material->GetProgramCache(EnGPUProgram::PROGRAM_PIXEL);
    for (const EnRTTI* record = existing ? existing->GetRTTI() : nullptr; record; record = record->GetBaseRTTI())
        if (record == &ms_RTTI)
            return true;
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    const char* vertex = device ? D3DXGetVertexShaderProfile(device) : nullptr;
    const char* pixel = device ? D3DXGetPixelShaderProfile(device) : nullptr;
    if (!vertex || !pixel)
        return false;
    const char* name = material->GetName().GetString() ? material->GetName().GetString() : "";
    material->SetProgramCache(new ZrGpuProgramCache(name, pixel, material->GetProgramVersion(EnGPUProgram::PROGRAM_PIXEL),
                                                    EnGPUProgram::PROGRAM_PIXEL),
                              EnGPUProgram::PROGRAM_PIXEL);
    material->SetProgramCache(new ZrGpuProgramCache(name, ChooseVertexProfile(vertex, pixel).c_str(),
                                                    material->GetProgramVersion(EnGPUProgram::PROGRAM_VERTEX),
                                                    EnGPUProgram::PROGRAM_VERTEX),
                              EnGPUProgram::PROGRAM_VERTEX);
    return true;
}

u32 ZrGpuProgramCache::CreateAllMaterialCaches()
{
    u32 count = 0;
    EnMaterial::Position position = EnMaterial::GetFirstMaterial();
    while (EnMaterial* material = EnMaterial::GetNextMaterial(position))
        if (material->GetRTTI()->IsKindOf(&EnClassRecords::EnFragmentMaterial))
            count += CreateMaterialCaches(static_cast<EnFragmentMaterial*>(material)) ? 1 : 0;
    return count;
}

bool ZrGpuProgramCache::OnDeviceReset(bool beforeReset, void*)
{
    if (!beforeReset) {
        CreateAllMaterialCaches();
        EnFragmentMaterial::LoadAllProgramCaches();
    }
    return true;
}

bool ZrGpuProgramCache::RegisterDeviceResetCallback(EnRenderer* renderer)
{
    EnDX9Renderer* dx9 = renderer && renderer->GetRendererID() == EnDX9Renderer::RENDERER_ID
                             ? dynamic_cast<EnDX9Renderer*>(renderer)
                             : nullptr;
    if (!dx9)
        return false;
    if (!dx9->HasResetNotificationFunc(&OnDeviceReset, nullptr))
        dx9->AddResetNotificationFunc(&OnDeviceReset, nullptr);
    return true;
}

void ZrGpuProgramCache::UnregisterDeviceResetCallback(EnRenderer* renderer)
{
    // Removed by function and data, so an entry of another owner in the renderer's list stays.
    EnDX9Renderer* dx9 = renderer && renderer->GetRendererID() == EnDX9Renderer::RENDERER_ID
                             ? dynamic_cast<EnDX9Renderer*>(renderer)
                             : nullptr;
    if (dx9)
        dx9->RemoveResetNotificationFunc(&OnDeviceReset, nullptr);
}

void ZrGpuProgramCache::DestroyGlobals()
{
    SetFolders(std::string(), std::string());
    s_iAppendDisabled.store(0);
}
