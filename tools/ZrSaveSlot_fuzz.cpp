// ZrSaveSlot_fuzz: libFuzzer target for a save slot folder as the save slots read it. The input is up to five
// chunks, each a 32-bit little-endian length and its bytes: the footer, version, header, game clock and random states
// parts. They are written into a slot of a temporary saved-games folder, which is then checked, its header and
// random states read. A slot that passes the checks names only files of the slot. BTV_FUZZ_SEEDS=dir writes seeds.
#include "app/ZrGameTimer.h"
#include "career/save/ZrSaveGameFooter.h"
#include "career/save/ZrSaveGamePart.h"
#include "career/save/ZrSaveGameVersion.h"
#include "core/ZrLogger.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "io/ZrFileSystem.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr i32 FUZZ_SLOT = 3;
std::filesystem::path s_kRoot;

void RemoveRoot()
{
    std::error_code error;
    std::filesystem::remove_all(s_kRoot, error);
}
const char16_t* const PARTS[] = {u"SaveGameFooter", u"SaveGameVersion", u"SaveGameHeader", u"GameTimer",
                                 u"RandomStates"};
constexpr u32 PART_COUNT = 5;

std::string Serialize(const ZrRttiGenericType* type, const void* object)
{
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream);
    {
        ZrRttiBinarySerializationProcess process;
        process.SetStream(stream.Get());
        process.Serialize(type, object);
    }
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

std::string PartName(u32 index)
{
    const std::string path = ZrToUtf8(ZrSaveGamePart::MakePartPath(PARTS[index], ZrPath(u""))).CStr();
    return path;
}

void AppendChunk(std::string& out, const std::string& bytes)
{
    const u32 size = u32(bytes.size());
    for (u32 i = 0; i < 4; ++i)
        out.push_back(char(size >> (8 * i)));
    out += bytes;
}

void WriteSeeds(const char* folder)
{
    std::string parts[PART_COUNT];
    ZrRefPtr<ZrSaveGameVersion> version(new ZrSaveGameVersion());
    parts[1] = Serialize(ZrSaveGameVersion::GetStaticRtti(), version.Get());
    ZrRefPtr<ZrSaveGameHeader> header(new ZrSaveGameHeader());
    header->m_uWeek = 3;
    parts[2] = Serialize(ZrSaveGameHeader::GetStaticRtti(), header.Get());
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    parts[3] = Serialize(ZrGameTimer::GetStaticRtti(), timer.Get());
    parts[4] = std::string("RNDS\x01\0\0\0\x01\0\0\0\x11\x22\x33\x44\x05\0\0\0\x07\0\0\0", 24);
    ZrRefPtr<ZrSaveGameFooter> footer(new ZrSaveGameFooter());
    for (u32 i = 1; i < PART_COUNT; ++i) {
        const ZrPath key = ZrSaveGamePart::MakePartPath(PARTS[i], ZrPath(u"user:\\"));
        footer->SetChecksum(key, ZrSaveGamePart::HashBytes(parts[i].data(), parts[i].size()));
    }
    parts[0] = Serialize(ZrSaveGameFooter::GetStaticRtti(), footer.Get());
    std::string whole;
    for (const std::string& part : parts)
        AppendChunk(whole, part);
    std::ofstream(std::string(folder) + "/slot", std::ios::binary) << whole;
    std::string noFooter;
    AppendChunk(noFooter, "");
    for (u32 i = 1; i < PART_COUNT; ++i)
        AppendChunk(noFooter, parts[i]);
    std::ofstream(std::string(folder) + "/no-footer", std::ios::binary) << noFooter;
    footer->SetChecksum(ZrPath(u"user:\\..\\Save0\\MAINDB.GDB"), 1);
    std::string outside;
    AppendChunk(outside, Serialize(ZrSaveGameFooter::GetStaticRtti(), footer.Get()));
    for (u32 i = 1; i < PART_COUNT; ++i)
        AppendChunk(outside, parts[i]);
    std::ofstream(std::string(folder) + "/outside", std::ios::binary) << outside;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    s_kRoot = std::filesystem::temp_directory_path() / ("btv_fuzz_saves_" + std::to_string(::getpid()));
    std::filesystem::create_directories(s_kRoot);
    std::atexit(RemoveRoot);
    setenv("XDG_DATA_HOME", s_kRoot.c_str(), 1);
    ZrFileSystem::ShutdownDrives();
    ZrFileSystem::InitDrives();
    ZrSaveGameHelper::CreateInstance();
    if (const char* folder = std::getenv("BTV_FUZZ_SEEDS"))
        WriteSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    saves->DeleteSlot(FUZZ_SLOT);
    // The program's paths separate with backslashes; the slot folder on disk needs slashes.
    std::string folder = ZrToUtf8(ZrFileSystem::GetUserDrivePath(FUZZ_SLOT)).CStr();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    const std::filesystem::path slot = folder;
    std::filesystem::create_directories(slot);
    size_t at = 0;
    std::string randomStates;
    bool hasRandomStates = false;
    for (u32 part = 0; part < PART_COUNT && at + 4 <= size; ++part) {
        const u32 length = u32(data[at]) | u32(data[at + 1]) << 8 | u32(data[at + 2]) << 16 | u32(data[at + 3]) << 24;
        at += 4;
        if (length > size - at)
            break;
        const std::string bytes(reinterpret_cast<const char*>(data + at), length);
        at += length;
        std::ofstream(slot / PartName(part), std::ios::binary) << bytes;
        if (part == 4) {
            randomStates = bytes;
            hasRandomStates = true;
        }
    }
    const bool valid = saves->IsSlotValid(FUZZ_SLOT, true);
    ZrRefPtr<ZrSaveGameHeader> header = saves->LoadHeader(FUZZ_SLOT);
    ZR_FUZZ_CHECK(!header.Get() || valid);
    if (hasRandomStates)
        ZrSaveGameHelper::ParseRandomStates(reinterpret_cast<const u8*>(randomStates.data()), randomStates.size(),
                                            false);
    if (ZrFileSystem::MountUserDrive(FUZZ_SLOT)) {
        const ZrPath folder(u"user:\\");
        ZrRefPtr<ZrGameTimer> timer =
            ZrSaveGamePart::Read<ZrGameTimer>(ZrSaveGamePart::MakePartPath(u"GameTimer", folder), false);
        if (timer)
            (void)timer->GetDate();
        if (valid) {
            ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(folder, false);
            ZR_FUZZ_CHECK(footer.Get());
            for (const auto& entry : footer->m_kFilesChecksumMap)
                ZR_FUZZ_CHECK(ZrSaveGameFooter::IsSlotKey(entry.first));
        }
        ZrFileSystem::UnmountUserDrive();
    }
    return 0;
}
