// ZrSaveGameHeader_fuzz: libFuzzer target for the save header reader. A header it accepts must write and read back
// with the same fields. BTV_FUZZ_SEEDS=dir writes a seed corpus first (current, version 0 and version 1 headers).
#include "career/save/ZrSaveGameHeader.h"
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
std::string Write(const ZrSaveGameHeader& header, u32 version)
{
    ZrRttiGenericType* type = ZrSaveGameHeader::GetStaticRtti();
    const u32 current = type->m_uReserved;
    type->m_uReserved = version;
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream);
    {
        ZrRttiBinarySerializationProcess process;
        process.SetStream(stream.Get());
        process.Serialize(type, &header);
    }
    type->m_uReserved = current;
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

void WriteSeeds(const char* folder)
{
    ZrSaveGameHeader header;
    header.m_strUserName = ZrString16(u"Ansel Morrow");
    header.m_strUserTeam = ZrString16(u"Vellport Rovers");
    const u8 logo[ZrSaveGameHeader::LOGO_BYTES] = {1, 2, 3, 0xFE};
    header.SetTeamLogo(logo);
    header.SetContentPacks({ZrString8("Anthems"), ZrString8("Stadiums")});
    header.m_uSeason = 2;
    header.m_uWeek = 17;
    for (u32 version = 0; version <= ZrSaveGameHeader::CLASS_VERSION; ++version) {
        const std::string bytes = Write(header, version);
        const std::string path = std::string(folder) + "/version" + std::to_string(version);
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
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
    ZrRefPtr<ZrSaveGameHeader> header = ZrSaveGamePart::Read<ZrSaveGameHeader>(data, size, false, "fuzz");
    if (!header.Get())
        return 0;
    const std::string again = Write(*header, ZrSaveGameHeader::CLASS_VERSION);
    ZrRefPtr<ZrSaveGameHeader> read = ZrSaveGamePart::Read<ZrSaveGameHeader>(
        reinterpret_cast<const u8*>(again.data()), again.size(), false, "fuzz");
    ZR_FUZZ_CHECK(read.Get());
    ZR_FUZZ_CHECK(read->m_bTutorialGame == header->m_bTutorialGame);
    ZR_FUZZ_CHECK(read->m_strUserName == header->m_strUserName);
    ZR_FUZZ_CHECK(read->m_strUserTeam == header->m_strUserTeam);
    ZR_FUZZ_CHECK(read->m_strTeamLogo == header->m_strTeamLogo);
    ZR_FUZZ_CHECK(read->m_strDLCs == header->m_strDLCs);
    ZR_FUZZ_CHECK(read->m_eDayType == header->m_eDayType);
    ZR_FUZZ_CHECK(read->m_kRealWorldDate.m_uDate == header->m_kRealWorldDate.m_uDate);
    ZR_FUZZ_CHECK(read->m_uSeason == header->m_uSeason && read->m_uWeek == header->m_uWeek);
    ZR_FUZZ_CHECK(read->m_uStartYear == header->m_uStartYear);
    return 0;
}
