// ZrGomapDefinitions benchmark: the start-up load of the shipped gameplay folder (the named modifiers, the definitions
// with their linking, the day schedules and every gameplay script, compiled) against reading the same XML files with
// the XML reader alone and compiling the same Lua files once. The goal is at most 2 times the reference.
#include "ai/ZrGameplayScriptCall.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrTimedModifiers.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlReader.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const GAMEPLAY_FOLDER = BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/";

bool StartSpecsBench()
{
    static const bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        // Hooks name their scripts relative to the gameplay folder.
        ZrSettings::SetString16Value("ZR_GAMEPLAY_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG,
                                     ZrString16().FromUtf8(GAMEPLAY_FOLDER));
        return ZrScriptCacheManager::Instance() != nullptr;
    }();
    return s_bStarted;
}

std::vector<std::string> FilesOf(const char* extension)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAMEPLAY_FOLDER)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path().string());
    }
    return files;
}

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void BM_GameplayFolderStartUpLoad(benchmark::State& state)
{
    if (!StartSpecsBench()) {
        state.SkipWithError("no script cache");
        return;
    }
    const ZrPath folder(ZrString16().FromUtf8(GAMEPLAY_FOLDER));
    for (auto _ : state) {
        // Nothing cached: every file is read and every script compiled again. Emptying the caches (a full collection
        // of the script state) is no part of a start-up.
        state.PauseTiming();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrScriptCacheManager::Instance()->FlushCache();
        ZrTimedModifiersLibrary::Instance().Clear();
        state.ResumeTiming();
        // As at start-up: the folder is listed once for all the libraries.
        ZrSettingsLoader::ListingScope listings;
        ZrTimedModifiersLibrary::Loader modifiers(&ZrTimedModifiersLibrary::Instance());
        modifiers.LoadXmlFile(folder, true);
        ZrGomapSpecsLibrary specs;
        specs.Load(folder);
        ZrGomapSchedulesLibrary schedules;
        schedules.Load(folder);
        benchmark::DoNotOptimize(ZrGameplayScript::LoadScriptsFolder(folder, true));
        benchmark::DoNotOptimize(specs.GetBehaviours().GetCount() + schedules.GetCount());
    }
    ZrTimedModifiersLibrary::Instance().Clear();
}
BENCHMARK(BM_GameplayFolderStartUpLoad)->Unit(benchmark::kMillisecond);

// The reference: each XML file parsed once (the libraries read every file three times, once each) and each Lua file
// compiled once.
void BM_GameplayFolderXmlAndLuaOnce(benchmark::State& state)
{
    if (!StartSpecsBench()) {
        state.SkipWithError("no script cache");
        return;
    }
    std::vector<std::string> xml;
    for (const std::string& path : FilesOf(".xml"))
        xml.push_back(Read(path));
    std::vector<std::string> lua;
    for (const std::string& path : FilesOf(".lua"))
        lua.push_back(Read(path));
    for (auto _ : state) {
        for (const std::string& text : xml) {
            u32 line = 0;
            ZrRefPtr<ZrXmlNode> root =
                ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
            benchmark::DoNotOptimize(root.Get());
        }
        for (const std::string& text : lua) {
            ZrRefPtr<ZrScriptObject> script(new ZrScriptObject("bench"));
            benchmark::DoNotOptimize(script->LoadFromMemory(text.data(), u32(text.size()), "bench"));
        }
    }
}
BENCHMARK(BM_GameplayFolderXmlAndLuaOnce)->Unit(benchmark::kMillisecond);
} // namespace
