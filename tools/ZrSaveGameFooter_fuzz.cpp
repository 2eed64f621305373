// ZrSaveGameFooter_fuzz: libFuzzer target for the save footer reader. A footer it accepts must write and read back
// with the same entries, and its key rule must answer for every key. BTV_FUZZ_SEEDS=dir writes a seed corpus first.
#include "career/save/ZrSaveGameFooter.h"
#include "career/save/ZrSaveGamePart.h"

#include "io/ZrMemStream.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
std::string Write(const ZrSaveGameFooter& footer)
{
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream);
    {
        ZrRttiBinarySerializationProcess process;
        process.SetStream(stream.Get());
        process.Serialize(ZrSaveGameFooter::GetStaticRtti(), &footer);
    }
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

void WriteSeed(const char* folder, const char* name, const ZrSaveGameFooter& footer)
{
    const std::string bytes = Write(footer);
    const std::string path = std::string(folder) + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

void WriteSeeds(const char* folder)
{
    ZrSaveGameFooter footer;
    WriteSeed(folder, "empty", footer);
    footer.SetChecksum(ZrPath(u"user:\\MAINDB.GDB"), 0x0123456789ABCDEFull);
    footer.SetChecksum(ZrPath(u"user:\\FORMDB.GDB"), 2);
    footer.SetChecksum(ZrPath(u"user:\\TRAINDB.GDB"), 3);
    footer.SetChecksum(ZrPath(u"user:\\E737DA3E.DAT"), 4);
    WriteSeed(folder, "slot", footer);
    footer.SetChecksum(ZrPath(u"user:\\..\\x"), 5);
    WriteSeed(folder, "outside", footer);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZrStartObjectModelForTests();
    if (const char* folder = std::getenv("BTV_FUZZ_SEEDS"))
        WriteSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > ZrSaveGamePart::MAX_PART_BYTES)
        return 0;
    ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGamePart::Read<ZrSaveGameFooter>(data, size, false, "fuzz");
    if (!footer.Get())
        return 0;
    for (const auto& entry : footer->m_kFilesChecksumMap)
        (void)ZrSaveGameFooter::IsSlotKey(entry.first);
    const std::string again = Write(*footer);
    ZrRefPtr<ZrSaveGameFooter> read = ZrSaveGamePart::Read<ZrSaveGameFooter>(
        reinterpret_cast<const u8*>(again.data()), again.size(), false, "fuzz");
    ZR_FUZZ_CHECK(read.Get());
    ZR_FUZZ_CHECK(read->m_uVersion == footer->m_uVersion);
    ZR_FUZZ_CHECK(read->m_kFilesChecksumMap.size() == footer->m_kFilesChecksumMap.size());
    for (const auto& entry : footer->m_kFilesChecksumMap) {
        const auto found = read->m_kFilesChecksumMap.find(entry.first);
        ZR_FUZZ_CHECK(found != read->m_kFilesChecksumMap.end() && found->second == entry.second);
    }
    return 0;
}
