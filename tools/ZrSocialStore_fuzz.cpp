// ZrSocialStore_fuzz: libFuzzer target for the in-process store's file: any bytes are loaded or refused (refused
// leaves the store empty), and whatever loads answers enumeration, details, download and read calls whose answer
// blocks keep every text terminated inside its array and every count within the block; a file published afterwards
// gets an id of its own. Built with BTV_FUZZ; scripts/fuzz runs it.
// Seeds: btv_fuzz_ZrSocialStore -seed_corpus=DIR writes valid store files to DIR and stops.
#include "core/ZrLogger.h"
#include "io/ZrSocialInProcessStore.h"
#include "platform/ZrPlatformStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Checks each answer block it is handed: texts end inside their arrays, counts stay within the block.
class Checker final : public ZrPlatformStoreCallback
{
public:
    explicit Checker(i32 id) { m_iCallbackId = id; }
    void RunWithCall(void* parameter, bool, u64) override { Check(parameter); }
    void Run(void* parameter) override { Check(parameter); }
    i32 GetParameterSize() override
    {
        switch (m_iCallbackId) {
        case STORE_CALLBACK_SUBSCRIBED_FILES:
            return static_cast<i32>(sizeof(ZrStoreSubscribedFilesAnswer));
        case STORE_CALLBACK_CONTENT_DOWNLOADED:
            return static_cast<i32>(sizeof(ZrStoreContentDownloadedAnswer));
        default:
            return static_cast<i32>(sizeof(ZrStoreFileDetailsAnswer));
        }
    }
    static void Terminated(const char* array, u32 size)
    {
        if (!memchr(array, 0, size))
            abort();
    }
    void Check(void* parameter)
    {
        ++m_uSeen;
        if (m_iCallbackId == STORE_CALLBACK_SUBSCRIBED_FILES) {
            ZrStoreSubscribedFilesAnswer a;
            memcpy(&a, parameter, sizeof(a));
            if (a.m_uCount > ZrStoreSubscribedFilesAnswer::MAX_IDS || a.m_uCount > a.m_uTotal)
                abort();
            for (u32 i = 0; i < a.m_uCount; ++i)
                m_vIds.push_back(a.m_auPublishedIds[i]);
        } else if (m_iCallbackId == STORE_CALLBACK_CONTENT_DOWNLOADED) {
            ZrStoreContentDownloadedAnswer a;
            memcpy(&a, parameter, sizeof(a));
            Terminated(a.m_acFileName, ZrStoreContentDownloadedAnswer::FILE_NAME_SIZE);
        } else {
            auto* a = static_cast<ZrStoreFileDetailsAnswer*>(parameter);
            Terminated(a->m_acTitle, ZrStoreFileDetailsAnswer::TITLE_SIZE);
            Terminated(a->m_acDescription, ZrStoreFileDetailsAnswer::DESCRIPTION_SIZE);
            Terminated(a->m_acTags, ZrStoreFileDetailsAnswer::TAGS_SIZE);
            Terminated(a->m_acFileName, ZrStoreFileDetailsAnswer::FILE_NAME_SIZE);
            Terminated(a->m_acUrl, ZrStoreFileDetailsAnswer::URL_SIZE);
            if (a->m_iResult == STORE_RESULT_OK) {
                m_vHandles.push_back(a->m_uFileHandle);
                m_vHandles.push_back(a->m_uPreviewHandle);
            }
        }
    }
    u32 m_uSeen = 0;
    std::vector<u64> m_vIds;
    std::vector<u64> m_vHandles;
};

template <class F>
F Entry(const char* name)
{
    return reinterpret_cast<F>(ZrPlatformStoreGetEntryPoint(name));
}

void PutU32(std::string& out, u32 v)
{
    out.append(reinterpret_cast<const char*>(&v), 4);
}
void PutU64(std::string& out, u64 v)
{
    out.append(reinterpret_cast<const char*>(&v), 8);
}
void PutText(std::string& out, const std::string& text)
{
    PutU32(out, static_cast<u32>(text.size()));
    out += text;
}

// A valid store file: two achievements, two contents, two published files, two subscriptions.
std::string MakeSeed(u32 variant)
{
    std::string out;
    PutU32(out, 0x5353525A);
    PutU32(out, 1);
    PutU64(out, 0x1003);
    PutU64(out, 0x5002);
    PutU32(out, variant ? 2 : 0);
    for (u32 i = 0; variant && i < 2; ++i) {
        PutText(out, "ACH_" + std::to_string(i));
        out += char(i);
        PutU32(out, 1700000000u + i);
    }
    PutU32(out, 2);
    for (u32 i = 0; i < 2; ++i) {
        PutText(out, i ? "preview.png" : "team.dat");
        PutU64(out, 0x1001 + i);
        out += char(1);
        PutText(out, std::string(5 + variant * 200, char('a' + i)));
    }
    PutU32(out, 2);
    for (u32 i = 0; i < 2; ++i) {
        PutU64(out, 0x5000 + i);
        PutText(out, std::string(variant ? 300 : 5, 'T'));
        PutText(out, std::string(variant ? 9000 : 5, 'D'));
        PutText(out, variant ? std::string(400, 'F') : "team.dat");
        PutText(out, "preview.png");
        PutU64(out, 0x1001);
        PutU64(out, 0x1002);
        PutU32(out, 4000);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 5);
        PutU32(out, 5);
    }
    PutU32(out, variant ? 60 : 2);
    for (u32 i = 0; i < (variant ? 60u : 2u); ++i)
        PutU64(out, 0x5000 + (i & 1));
    return out;
}

void WriteSeeds(const char* folder)
{
    for (u32 v = 0; v < 2; ++v) {
        std::string path = std::string(folder) + "/seed" + std::to_string(v);
        std::string bytes = MakeSeed(v);
        FILE* f = fopen(path.c_str(), "wb");
        if (f) {
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if (strncmp((*argv)[i], "-seed_corpus=", 13) == 0) {
            WriteSeeds((*argv)[i] + 13);
            exit(0);
        }
    // The store file of an empty home, never the user's own.
    setenv("HOME", "/tmp/btv-store-fuzz-home", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = [] {
        ZrLogger::Create();
        ZrSocialInProcessStore::Install();
        return Entry<ZrStoreInitSafeFunction>("SteamAPI_InitSafe")();
    }();
    if (!s_bReady || size > (1u << 20))
        return 0;
    if (!ZrSocialInProcessStore::LoadData(data, static_cast<u32>(size))) {
        // Refused: nothing is left behind.
        if (ZrSocialInProcessStore::GetPublishedCount() != 0)
            abort();
        return 0;
    }
    ZrPlatformStoreClient* client = Entry<ZrStoreClientFunction>("SteamClient")();
    ZrPlatformStoreRemoteStorage* storage =
        client ? client->GetRemoteStorage(1, 1, "STEAMREMOTESTORAGE_INTERFACE_VERSION012") : nullptr;
    ZrPlatformStoreUserStats* stats =
        client ? client->GetUserStats(1, 1, "STEAMUSERSTATS_INTERFACE_VERSION011") : nullptr;
    if (!storage || !stats)
        abort();
    auto registerResult = Entry<ZrStoreRegisterCallResultFunction>("SteamAPI_RegisterCallResult");
    auto runCallbacks = Entry<ZrStoreRunCallbacksFunction>("SteamAPI_RunCallbacks");

    Checker enumerated(STORE_CALLBACK_SUBSCRIBED_FILES);
    Checker details(STORE_CALLBACK_FILE_DETAILS);
    Checker downloaded(STORE_CALLBACK_CONTENT_DOWNLOADED);
    for (u32 start = 0; start < 120; start += 50) {
        u64 call = storage->EnumerateUserSubscribedFiles(start);
        if (call)
            registerResult(&enumerated, call);
    }
    runCallbacks();
    for (u32 i = 0; i < ZrSocialInProcessStore::GetPublishedCount(); ++i)
        enumerated.m_vIds.push_back(ZrSocialInProcessStore::GetPublishedId(i));
    for (u64 id : enumerated.m_vIds) {
        u64 call = storage->GetPublishedFileDetails(id, 0);
        if (call)
            registerResult(&details, call);
    }
    runCallbacks();
    u8 buffer[64];
    for (u64 handle : details.m_vHandles) {
        u64 call = storage->DownloadContent(handle, 0);
        if (call)
            registerResult(&downloaded, call);
        i32 got = 0;
        i32 expected = 0;
        storage->GetDownloadProgress(handle, &got, &expected);
        for (u32 offset : {0u, 3u, 1000u, 0xFFFFFFF0u}) {
            i32 read = storage->ReadContent(handle, buffer, sizeof(buffer), offset);
            if (read < 0 || read > static_cast<i32>(sizeof(buffer)))
                abort();
        }
    }
    runCallbacks();
    bool achieved = false;
    u32 time = 0;
    stats->GetAchievementAndUnlockTime("ACH_0", &achieved, &time);
    // A file published now gets an id of its own, whatever counters the loaded data held.
    u32 count = ZrSocialInProcessStore::GetPublishedCount();
    u64 id = ZrSocialInProcessStore::AddPublishedFile("New", "", "new.dat", "data", 4, 4000);
    if (id == 0 || ZrSocialInProcessStore::GetPublishedCount() != count + 1)
        abort();
    for (u32 i = 0; i < count; ++i)
        if (ZrSocialInProcessStore::GetPublishedId(i) == id)
            abort();
    return 0;
}
