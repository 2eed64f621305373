// ZrSaveGameHeader and ZrSaveGameFooter tests: the header's fields and class versions, the checksum map's stream
// form and key rule, and whole saves written into three slot folders of the test's own, then damaged.
#include "career/save/ZrSaveGameFooter.h"
#include "career/save/ZrSaveGameHeader.h"
#include "career/save/ZrSaveGamePart.h"
#include "core/ZrPerfTimer.h"

#include "data/ZrDataSchema.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiProcess.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestRttiStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A text, not a path: a static path would free its text after the allocator is gone.
const char16_t* const SLOT = u"user:\\";

ZrRefPtr<ZrSaveGameHeader> LoadHeader(const std::vector<u8>& bytes)
{
    ZrRttiGenericType* type = nullptr;
    void* root = ZrTestLoadBinary(bytes, &type);
    if (!root || type != ZrSaveGameHeader::GetStaticRtti())
        return ZrRefPtr<ZrSaveGameHeader>();
    return ZrRefPtr<ZrSaveGameHeader>(static_cast<ZrSaveGameHeader*>(root));
}

// A header written by a program whose header class had another version.
std::vector<u8> SaveHeaderAsVersion(const ZrSaveGameHeader& header, u32 version)
{
    ZrRttiGenericType* type = ZrSaveGameHeader::GetStaticRtti();
    const u32 current = type->m_uReserved;
    type->m_uReserved = version;
    std::vector<u8> bytes = ZrTestSaveBinary(type, &header);
    type->m_uReserved = current;
    return bytes;
}

ZrSaveGameHeader FilledHeader()
{
    ZrSaveGameHeader header;
    header.m_bTutorialGame = true;
    header.m_strUserName = ZrString16(u"Ansel Morrow");
    header.m_strUserTeam = ZrString16(u"Vellport Rovers");
    u8 logo[ZrSaveGameHeader::LOGO_BYTES];
    for (u32 i = 0; i < ZrSaveGameHeader::LOGO_BYTES; ++i)
        logo[i] = static_cast<u8>(i * 37 + 5);
    header.SetTeamLogo(logo);
    header.SetContentPacks({ZrString8("Anthems"), ZrString8("Stadiums")});
    header.m_eDayType = 1;
    header.m_kRealWorldDate = ZrDate(2026, 12, 17, 19, 45, 12);
    header.m_uSeason = 3;
    header.m_uWeek = 41;
    header.m_uStartYear = 2013;
    return header;
}

// Byte-wise visits of primitives, so a walker can be run on an object that already holds values.
class ByteWriter : public ZrRttiSerializationProcess
{
public:
    void WritePrimitive(const ZrRttiGenericType* type, const void* data, u32 count) override
    {
        const u8* bytes = static_cast<const u8*>(data);
        m_kBytes.insert(m_kBytes.end(), bytes, bytes + static_cast<size_t>(type->GetSize()) * count);
    }
    void WriteObject(const ZrRttiGenericType* type, const void* data, u32 count) override
    {
        ZrRttiWriteElements(type, data, count, this);
    }
    void WritePointer(const ZrRttiGenericType*, const void*) override {}
    void WritePointerArray(const ZrRttiGenericType*, const void*, u32) override {}
    bool BeginRegion(const ZrRttiGenericType*, const void*) override { return false; }
    bool BeginArrayRegion(const ZrRttiGenericType*, const void*, u32) override { return false; }
    bool EndRegion() override { return false; }
    u32 GetPointerMode(const ZrRttiGenericType*, const void*, u32, bool) override { return POINTER_NULL; }
    void NoteType(const ZrRttiGenericType*) override {}

    std::vector<u8> m_kBytes;
};

class ByteReader : public ZrRttiDeserializationProcess
{
public:
    explicit ByteReader(std::vector<u8> bytes) : m_kBytes(std::move(bytes)) {}
    i32 GetTypeIndex(const ZrRttiGenericType*) override { return -1; }
    void ReadPrimitive(const ZrRttiGenericType* type, void* destination, u32 count) override
    {
        const size_t size = static_cast<size_t>(type->GetSize()) * count;
        if (m_bFailed || m_uAt + size > m_kBytes.size()) {
            m_bFailed = true;
            return;
        }
        std::memcpy(destination, m_kBytes.data() + m_uAt, size);
        m_uAt += size;
    }
    void ReadObject(const ZrRttiGenericType* type, void* destination, u32 count) override
    {
        ZrRttiReadElements(type, destination, count, this);
    }
    void* ReadPointer(const ZrRttiGenericType*) override { return nullptr; }
    bool HasFailed() const override { return m_bFailed; }
    void* Deserialize(ZrRttiGenericType**) override { return nullptr; }
    void* Deserialize(ZrRttiGenericType**, u32*) override { return nullptr; }

    std::vector<u8> m_kBytes;
    size_t m_uAt = 0;
    bool m_bFailed = false;
};

class SaveGameRecordTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
};
} // namespace

TEST_F(SaveGameRecordTest, AllTenHeaderFieldsRoundTrip)
{
    const ZrSaveGameHeader header = FilledHeader();
    EXPECT_EQ(header.m_strTeamLogo.Length(), 98u);
    EXPECT_EQ(std::string(header.m_strTeamLogo.CStr(), 6), "0x052A");
    ZrRefPtr<ZrSaveGameHeader> read = LoadHeader(ZrTestSaveBinary(ZrSaveGameHeader::GetStaticRtti(), &header));
    ASSERT_TRUE(read.Get());
    EXPECT_TRUE(read->m_bTutorialGame);
    EXPECT_TRUE(read->m_strUserName == header.m_strUserName);
    EXPECT_TRUE(read->m_strUserTeam == header.m_strUserTeam);
    EXPECT_TRUE(read->m_strTeamLogo == header.m_strTeamLogo);
    EXPECT_STREQ(read->m_strDLCs.CStr(), "Anthems#Stadiums");
    EXPECT_EQ(read->m_eDayType, 1u);
    EXPECT_EQ(read->m_kRealWorldDate.m_uDate, header.m_kRealWorldDate.m_uDate);
    EXPECT_EQ(read->m_uSeason, 3u);
    EXPECT_EQ(read->m_uWeek, 41u);
    EXPECT_EQ(read->m_uStartYear, 2013u);
}

TEST_F(SaveGameRecordTest, OlderClassVersionsReadBackTheInitialValues)
{
    struct Case
    {
        u32 m_uVersion;
        const char* m_pDLCs;
        u32 m_uStartYear;
    };
    const Case cases[] = {{0, "", 2012}, {1, "Anthems#Stadiums", 2012}, {2, "Anthems#Stadiums", 2013}};
    const ZrSaveGameHeader header = FilledHeader();
    for (const Case& c : cases) {
        ZrRefPtr<ZrSaveGameHeader> read = LoadHeader(SaveHeaderAsVersion(header, c.m_uVersion));
        ASSERT_TRUE(read.Get()) << c.m_uVersion;
        EXPECT_STREQ(read->m_strDLCs.CStr(), c.m_pDLCs) << c.m_uVersion;
        EXPECT_EQ(read->m_uStartYear, c.m_uStartYear) << c.m_uVersion;
        EXPECT_EQ(read->m_uWeek, 41u) << c.m_uVersion;
    }
    EXPECT_EQ(ZrSaveGameHeader().m_kRealWorldDate.Date(), 372u);
}

TEST_F(SaveGameRecordTest, ContentPacksAreJoinedByHashSigns)
{
    ZrSaveGameHeader header;
    header.SetContentPacks({ZrString8("A"), ZrString8("B")});
    EXPECT_STREQ(header.m_strDLCs.CStr(), "A#B");
    header.SetContentPacks({});
    EXPECT_EQ(header.m_strDLCs.Length(), 0u);
}

TEST_F(SaveGameRecordTest, AMapReadOverAnotherKeepsExactlyTheEntriesRead)
{
    ZrSaveGameFooter::FilesChecksumMap written;
    written[ZrPath(u"user:\\MAINDB.GDB")] = 1;
    written[ZrPath(u"user:\\FORMDB.GDB")] = 2;
    written[ZrPath(u"user:\\TRAINDB.GDB")] = 0xFEDCBA9876543210ull;
    ZrRttiGenericType* mapType = ZrRttiType<ZrSaveGameFooter::FilesChecksumMap>::Get();
    ByteWriter writer;
    writer.WriteObject(mapType, &written, 1);
    u32 count = 0;
    std::memcpy(&count, writer.m_kBytes.data(), 4);
    EXPECT_EQ(count, 3u);

    ZrSaveGameFooter::FilesChecksumMap read;
    read[ZrPath(u"user:\\OLD.GDB")] = 7;
    read[ZrPath(u"user:\\maindb.gdb")] = 9;
    ByteReader reader(writer.m_kBytes);
    reader.ReadObject(mapType, &read, 1);
    EXPECT_FALSE(reader.HasFailed());
    ASSERT_EQ(read.size(), 3u);
    // Keys differing in letter case are one.
    EXPECT_EQ(read.at(ZrPath(u"USER:\\maindb.gdb")), 1u);
    EXPECT_EQ(read.at(ZrPath(u"user:\\TRAINDB.GDB")), 0xFEDCBA9876543210ull);
    EXPECT_EQ(read.count(ZrPath(u"user:\\OLD.GDB")), 0u);
}

TEST_F(SaveGameRecordTest, AMapCountBeyondTheStreamIsRefused)
{
    ZrSaveGameFooter footer;
    footer.m_uVersion = 1;
    footer.SetChecksum(ZrPath(u"user:\\MAINDB.GDB"), 5);
    std::vector<u8> bytes = ZrTestSaveBinary(ZrSaveGameFooter::GetStaticRtti(), &footer);
    // The map's count is the only u32 raw record of value 1 after the version (1 here): patch the second.
    const u8 one[8] = {4, 0, 0, 0xA0, 1, 0, 0, 0};
    size_t at = 0;
    int seen = 0;
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, one, 8) == 0 && ++seen == 2)
            at = i + 4;
    ASSERT_NE(at, 0u);
    bytes[at + 3] = 0x40;
    ZrRttiGenericType* type = nullptr;
    std::vector<ZrObjectHandle> made;
    EXPECT_EQ(ZrTestLoadBinaryHeld(bytes, &type, made), nullptr);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "a checksum map counts more entries than the stream holds"), 1u);
}

TEST_F(SaveGameRecordTest, OnlyFilesInsideTheSlotAreKeys)
{
    struct Case
    {
        const char16_t* m_pKey;
        bool m_bSafe;
    };
    const Case cases[] = {
        {u"user:\\MAINDB.GDB", true},      {u"USER:\\Sub\\E737DA3E.DAT", true}, {u"user:\\..\\x", false},
        {u"user:\\a\\..\\..\\x", false},   {u"user:\\.\\x", false},            {u"user:\\", false},
        {u"user:\\a\\\\b", false},         {u"disk:\\MAINDB.GDB", false},      {u"C:\\MAINDB.GDB", false},
        {u"\\etc\\passwd", false},         {u"MAINDB.GDB", false},             {u"user:\\a:b", false},
        {u"user:MAINDB.GDB", false},       {u"users:\\MAINDB.GDB", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZrSaveGameFooter::IsSlotKey(ZrPath(c.m_pKey)), c.m_bSafe)
            << std::string(ZrToUtf8(ZrPath(c.m_pKey)).CStr());
}

TEST_F(SaveGameRecordTest, PartNamesAndHashesAreTheKnownOnes)
{
    EXPECT_TRUE(ZrSaveGamePart::MakePartPath(u"SaveGameHeader", SLOT) == ZrPath(u"user:\\E737DA3E.DAT"));
    EXPECT_TRUE(ZrSaveGamePart::MakePartPath(u"SaveGameFooter", SLOT) == ZrPath(u"user:\\4135FBA4.DAT"));
    EXPECT_TRUE(ZrSaveGamePart::MakePartPath(u"SaveGameVersion", SLOT) == ZrPath(u"user:\\CCD7A34B.DAT"));
    // Stored in footers: version 1 with FNV-1a 64, version 2 with XXH3 64.
    EXPECT_EQ(ZrSaveGamePart::HashBytesFnv("", 0), 0xCBF29CE484222325ull);
    EXPECT_EQ(ZrSaveGamePart::HashBytesFnv("a", 1), 0xAF63DC4C8601EC8Cull);
    EXPECT_EQ(ZrSaveGamePart::HashBytesFnv("foobar", 6), 0x85944171F73967E8ull);
    EXPECT_EQ(ZrSaveGamePart::HashBytes("", 0), 0x2D06800538D394C2ull);
    EXPECT_EQ(ZrSaveGamePart::HashBytes("a", 1), 0xE6C632B61E964E1Full);
    EXPECT_EQ(ZrSaveGamePart::HashBytes("foobar", 6), 0xD78FDA63144C5C84ull);
}

//-----------------------------------------------------------------------------
// Whole slots
//-----------------------------------------------------------------------------

namespace
{
class SaveSlotTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartObjectModelForTests();
        m_kImages[0] = ZrTestBuildImage(ZrDataSchema::DATABASE_MAIN);
        m_kImages[1] = ZrTestBuildImage(ZrDataSchema::DATABASE_FORMATION);
        m_kImages[2] = ZrTestBuildImage(ZrDataSchema::DATABASE_TRAINING);
    }

    std::filesystem::path SlotFolder(i32 slot) const
    {
        std::u16string text = Text(ZrFileSystem::GetUserDrivePath(slot));
        for (char16_t& c : text)
            if (c == u'\\')
                c = u'/';
        return std::filesystem::path(text);
    }

    // The databases, the header and the footer, each file beside its target and moved over it, the footer last.
    bool Save(i32 slot, u32 week, bool footer = true)
    {
        if (!ZrFileSystem::MountUserDrive(slot))
            return false;
        ZrRefPtr<ZrSaveGameFooter> record(new ZrSaveGameFooter);
        static const char16_t* const NAMES[3] = {u"user:\\MAINDB.GDB", u"user:\\FORMDB.GDB", u"user:\\TRAINDB.GDB"};
        bool ok = true;
        for (u32 i = 0; i < 3; ++i)
            ok = record->WriteFile(ZrPath(NAMES[i]), m_kImages[i].data(), m_kImages[i].size()) && ok;
        ZrSaveGameHeader header = FilledHeader();
        header.m_bTutorialGame = false;
        header.m_uWeek = week;
        header.StampForSave(1766000000);
        ok = record->WritePart(u"SaveGameHeader", SLOT, ZrSaveGameHeader::GetStaticRtti(), &header) && ok;
        if (footer)
            ok = record->WriteSelf(SLOT) && ok;
        return ZrFileSystem::UnmountUserDrive() && ok;
    }

    bool Valid(i32 slot)
    {
        if (!ZrFileSystem::MountUserDrive(slot))
            return false;
        const bool valid = ZrSaveGameFooter::IsSlotValid(SLOT, true);
        return ZrFileSystem::UnmountUserDrive() && valid;
    }

    ZrRefPtr<ZrSaveGameHeader> Header(i32 slot)
    {
        ZrRefPtr<ZrSaveGameHeader> header;
        if (ZrFileSystem::MountUserDrive(slot)) {
            header = ZrSaveGamePart::Read<ZrSaveGameHeader>(ZrSaveGamePart::MakePartPath(u"SaveGameHeader", SLOT), true);
            ZrFileSystem::UnmountUserDrive();
        }
        return header;
    }

    // Error lines logged since the last mark.
    int Errors() const { return CountLogged(ZrLogger::ERROR, "\n"); }

    ZrTestBytes m_kImages[3];
};
} // namespace

TEST_F(SaveSlotTest, ThreeSlotsAreWrittenWithHeadersAndChecked)
{
    for (i32 slot = 0; slot < 3; ++slot)
        ASSERT_TRUE(Save(slot, 10 + slot));
    for (i32 slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(Valid(slot));
        ZrRefPtr<ZrSaveGameHeader> header = Header(slot);
        ASSERT_TRUE(header.Get());
        EXPECT_FALSE(header->m_bTutorialGame);
        EXPECT_TRUE(header->m_strUserName == ZrString16(u"Ansel Morrow"));
        EXPECT_TRUE(header->m_strUserTeam == ZrString16(u"Vellport Rovers"));
        EXPECT_EQ(header->m_strTeamLogo.Length(), 98u);
        EXPECT_EQ(header->m_uSeason, 3u);
        EXPECT_EQ(header->m_uWeek, static_cast<u32>(10 + slot));
        EXPECT_EQ(header->m_uStartYear, 2013u);
        EXPECT_EQ(header->m_kRealWorldDate.GetYear(), 2025u);
        // Nothing is left beside the files.
        for (const auto& entry : std::filesystem::directory_iterator(SlotFolder(slot)))
            EXPECT_NE(entry.path().extension(), ".tmp");
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveSlotTest, AChangedByteOfTheSameSizeInvalidatesOnlyThatSlot)
{
    ASSERT_TRUE(Save(0, 1));
    ASSERT_TRUE(Save(1, 2));
    const std::filesystem::path main = SlotFolder(1) / "MAINDB.GDB";
    std::string bytes = ReadFile(main);
    const size_t size = bytes.size();
    bytes[size / 2] = static_cast<char>(bytes[size / 2] ^ 0x10);
    WriteFile(main, bytes);
    ASSERT_EQ(std::filesystem::file_size(main), size);
    ForgetLogged();
    EXPECT_FALSE(Valid(1));
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "MAINDB.GDB is damaged"), 1);
    EXPECT_TRUE(Valid(0));
    ASSERT_TRUE(Header(0).Get());
    EXPECT_EQ(Header(0)->m_uWeek, 1u);
}

TEST_F(SaveSlotTest, AnUnchangedSlotIsNotReadAgainButAChangedFileAlwaysIs)
{
    ASSERT_TRUE(Save(0, 1));
    const std::filesystem::path main = SlotFolder(0) / "MAINDB.GDB";
    auto flip = [&main] {
        std::string bytes = ReadFile(main);
        bytes[bytes.size() / 3] = static_cast<char>(bytes[bytes.size() / 3] ^ 0x04);
        WriteFile(main, bytes);
    };
    // Checked, then changed at once: a change as close to the check as the file clock's step is still seen.
    EXPECT_TRUE(Valid(0));
    flip();
    EXPECT_FALSE(Valid(0));
    flip();
    // Hashed again once the files have been still for a while, then trusted while they stay so.
    ZrSleep(40);
    EXPECT_TRUE(Valid(0));
    const u64 read = ZrSaveGamePart::GetFilesHashed();
    EXPECT_TRUE(Valid(0));
    EXPECT_EQ(ZrSaveGamePart::GetFilesHashed(), read);
    // A later change of the same size is read and refused.
    flip();
    EXPECT_FALSE(Valid(0));
    EXPECT_GT(ZrSaveGamePart::GetFilesHashed(), read);
}

TEST_F(SaveSlotTest, AnOlderFootersHashesStillCheckAndTheNextSaveCarriesItsFilesOver)
{
    ASSERT_TRUE(Save(1, 3));
    // The slot as the first footers wrote it: FNV-1a hashes under version 1.
    const ZrPath footerPath = ZrSaveGamePart::MakePartPath(ZrSaveGameFooter::PART_NAME, SLOT);
    auto rewriteFooter = [&](u32 version, u32 kind) {
        ASSERT_TRUE(ZrFileSystem::MountUserDrive(1));
        ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(SLOT, true);
        ASSERT_TRUE(footer.Get());
        for (auto& entry : footer->m_kFilesChecksumMap)
            ASSERT_TRUE(ZrSaveGamePart::HashFile(entry.first, entry.second, kind));
        footer->m_uVersion = version;
        ASSERT_TRUE(ZrSaveGamePart::WriteObject(footerPath, ZrSaveGameFooter::GetStaticRtti(), footer.Get(), nullptr,
                                                true, true));
        ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
    };
    rewriteFooter(1, ZrSaveGamePart::CHECKSUM_FNV1A);
    EXPECT_TRUE(Valid(1));
    const std::filesystem::path main = SlotFolder(1) / "MAINDB.GDB";
    const std::string good = ReadFile(main);
    std::string changed = good;
    changed[changed.size() / 3] = static_cast<char>(changed[changed.size() / 3] ^ 0x01);
    WriteFile(main, changed);
    ForgetLogged();
    EXPECT_FALSE(Valid(1));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "MAINDB.GDB is damaged"), 1);
    WriteFile(main, good);
    ASSERT_TRUE(Valid(1));

    // A save writing only its header keeps the databases, now under current hashes.
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(1));
    ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(SLOT, true);
    ASSERT_TRUE(footer.Get());
    ZrSaveGameHeader header = FilledHeader();
    ASSERT_TRUE(footer->WritePart(u"SaveGameHeader", SLOT, ZrSaveGameHeader::GetStaticRtti(), &header));
    ASSERT_TRUE(footer->WriteSelf(SLOT));
    ZrRefPtr<ZrSaveGameFooter> written = ZrSaveGameFooter::ReadFrom(SLOT, true);
    ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
    ASSERT_TRUE(written.Get());
    EXPECT_EQ(written->m_uVersion, static_cast<u32>(ZrSaveGamePart::CHECKSUM_CURRENT));
    EXPECT_EQ(written->m_kFilesChecksumMap.size(), 4u);
    EXPECT_EQ(written->m_kFilesChecksumMap[ZrPath(u"user:\\MAINDB.GDB")],
              ZrSaveGamePart::HashBytes(m_kImages[0].data(), m_kImages[0].size()));
    EXPECT_TRUE(Valid(1));

    // A footer of a later program is not trusted.
    rewriteFooter(7, ZrSaveGamePart::CHECKSUM_CURRENT);
    ForgetLogged();
    EXPECT_FALSE(Valid(1));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Save footer version 7 is not known"), 1);
}

TEST_F(SaveSlotTest, SlotsCutShortAreRefusedWithOneLine)
{
    struct Case
    {
        const char* m_pFile;
        const char* m_pLine;
    };
    const Case cases[] = {
        {"MAINDB.GDB", "MAINDB.GDB is damaged"},
        {"TRAINDB.GDB", "TRAINDB.GDB is damaged"},
        {"4135FBA4.DAT", "4135FBA4.DAT is damaged or cut short"},
        {"E737DA3E.DAT", "E737DA3E.DAT is damaged"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Save(2, 5));
        ASSERT_TRUE(Save(0, 6));
        const std::filesystem::path file = SlotFolder(2) / c.m_pFile;
        std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);
        ForgetLogged();
        EXPECT_FALSE(Valid(2)) << c.m_pLine;
        EXPECT_EQ(Errors(), 1) << c.m_pLine;
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, c.m_pLine), 1) << c.m_pLine;
        EXPECT_TRUE(Valid(0));
    }
    // A footer that is gone is a slot cut short before its end.
    std::filesystem::remove(SlotFolder(2) / "4135FBA4.DAT");
    ForgetLogged();
    EXPECT_FALSE(Valid(2));
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "4135FBA4.DAT is missing"), 1);
}

TEST_F(SaveSlotTest, ASaveStoppedBeforeItsFooterLeavesThePreviousSave)
{
    ASSERT_TRUE(Save(1, 5));
    m_kImages[0].push_back(0x5A);
    ASSERT_TRUE(Save(1, 7, false));
    EXPECT_TRUE(std::filesystem::exists(SlotFolder(1) / "MAINDB.GDB.tmp"));
    EXPECT_TRUE(Valid(1));
    ASSERT_TRUE(Header(1).Get());
    EXPECT_EQ(Header(1)->m_uWeek, 5u);
    // The next whole save takes the temporaries' places.
    ASSERT_TRUE(Save(1, 8));
    EXPECT_TRUE(Valid(1));
    EXPECT_EQ(Header(1)->m_uWeek, 8u);
    EXPECT_EQ(std::filesystem::file_size(SlotFolder(1) / "MAINDB.GDB"), m_kImages[0].size());
    EXPECT_FALSE(std::filesystem::exists(SlotFolder(1) / "MAINDB.GDB.tmp"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveSlotTest, ACommitMissingATemporaryMovesNothingAndLeavesThePreviousSave)
{
    ASSERT_TRUE(Save(2, 5));
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(2));
    ZrRefPtr<ZrSaveGameFooter> record(new ZrSaveGameFooter);
    const ZrPath paths[] = {ZrPath(u"user:\\MAINDB.GDB"), ZrPath(u"user:\\FORMDB.GDB")};
    ASSERT_TRUE(record->WriteFile(paths[0], m_kImages[0].data(), m_kImages[0].size()));
    ASSERT_TRUE(record->WriteFile(paths[1], m_kImages[1].data(), m_kImages[1].size()));
    ASSERT_TRUE(std::filesystem::remove(SlotFolder(2) / "FORMDB.GDB.tmp"));
    ForgetLogged();
    EXPECT_FALSE(record->WriteSelf(SLOT));
    EXPECT_TRUE(ZrFileSystem::UnmountUserDrive());
    EXPECT_EQ(Errors(), 1);
    // No file was moved, no temporary is left, and the week-5 save still checks.
    for (const auto& entry : std::filesystem::directory_iterator(SlotFolder(2)))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    EXPECT_TRUE(Valid(2));
    EXPECT_EQ(Header(2)->m_uWeek, 5u);
}

TEST_F(SaveSlotTest, ARecordOfAnotherClassReadsAsMissing)
{
    ASSERT_TRUE(Save(0, 4));
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(0));
    ForgetLogged();
    EXPECT_FALSE(ZrSaveGamePart::Read<ZrSaveGameHeader>(ZrSaveGamePart::MakePartPath(u"SaveGameFooter", SLOT), true).Get());
    EXPECT_FALSE(ZrSaveGamePart::Read<ZrSaveGameFooter>(ZrSaveGamePart::MakePartPath(u"SaveGameHeader", SLOT), true).Get());
    EXPECT_EQ(Errors(), 2);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "a save record holds another object than one of its class"), 2);
    EXPECT_TRUE(ZrFileSystem::UnmountUserDrive());
}

TEST_F(SaveSlotTest, FooterKeysOutsideTheSlotMakeItInvalid)
{
    WriteFile(Work() / "x", "outside");
    for (const char16_t* key : {u"user:\\..\\x", u"disk:\\x", u"\\tmp\\x", u"C:\\x"}) {
        ASSERT_TRUE(Save(1, 3));
        ASSERT_TRUE(ZrFileSystem::MountUserDrive(1));
        ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(SLOT, true);
        ASSERT_TRUE(footer.Get());
        footer->SetChecksum(ZrPath(key), ZrSaveGamePart::HashBytes("outside", 7));
        ASSERT_TRUE(footer->WriteSelf(SLOT));
        ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
        ForgetLogged();
        EXPECT_FALSE(Valid(1));
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, "which is not a file of the save slot"), 1);
    }
}
