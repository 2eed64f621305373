// ZrSettingsLoader tests on files served from memory: settings written back read as they were, values that no file
// may hold are refused, and includes that meet a file again (the file layer's side: io/ZrSettingsLoader_test.cpp).
#include "core/ZrSettingsLoader.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

ZR_SETTING_INT(s_iMemLoaderFirst, "ZR_TEST_MEM_LOADER_FIRST", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_INT(s_iMemLoaderCount, "ZR_TEST_MEM_LOADER_COUNT", ZrSettings::CATEGORY_TUNABLE, 0);

namespace
{
bool AppendBytes(void* context, const u8* bytes, u32 count)
{
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
    return true;
}

std::string Config(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n" + body + "</config>\n";
}

std::string Symbol(const std::string& key, const std::string& type, const std::string& text)
{
    return "<symbol name=\"" + key + "\" type=\"" + type + "\">" + text + "</symbol>\n";
}

// The value as the writer formats it; "<none>" without the key.
std::u16string Formatted(const char* key)
{
    ZrSettings::Lock();
    const ZrSettingsRecord* record = ZrSettings::FindLocked(key);
    ZrString16 value;
    const bool found = record && ZrSettings::FormatRecord(record, &value);
    ZrSettings::Unlock();
    return found ? std::u16string(value.CStr(), value.Length()) : u"<none>";
}

class ZrSettingsLoaderMemoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrSettings::CreateMutex();
        ASSERT_TRUE(ZrXmlDocManager::Create());
        s_iMemLoaderFirst = 0;
        s_iMemLoaderCount = 0;
    }
    void TearDown() override { ZrXmlDocManager::Destroy(); }

    bool Load(const std::u16string& name, const std::string& bytes)
    {
        m_kFiles.Set(name, bytes);
        ZrXmlDocManager::GetInstance()->FlushCache();
        return ZrSettingsLoader::Load(ZrPath(name.c_str()), ZrSettings::RIGHTS_CONFIG);
    }

    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

// Read, write back, read again: the value and the written file stay the same.
TEST_F(ZrSettingsLoaderMemoryTest, WrittenSettingsReadBackUnchanged)
{
    const struct
    {
        const char* m_pType;
        const char* m_pText; // as it stands in the file
    } rows[] = {
        {"ucs2", "x&#9;"},           {"ucs2", "&#9;x"},          {"ucs2", "&#x20;a b&#x20;"}, {"ucs2", "a&#9;&#9;b&#xD;"},
        {"ucs2", "l1&nl;&nl;l2"},    {"ucs2", "&nl;x&nl;"},      {"ucs2", "a&nl;&#x20;b"},   {"ucs2", "&#xE9;&lt;&amp;"},
        {"ascii", "&#9;t&#9;"},      {"ascii", "p q  r"},        {"int", "-2147483648"},     {"uint", "4294967295"},
        {"bool", "true"},            {"float", "-3.4e38"},       {"float", "1.5"},           {"float", "0.000001"},
        {"vec3", "1e38 -2 0.5"},     {"rgb", "0.5 0.25 1"},      {"rgba", "1 2 3 4"},
    };
    u32 index = 0;
    for (const auto& row : rows) {
        const std::string key = "ZR_TEST_MEM_ROUND_TRIP_" + std::to_string(index++);
        SCOPED_TRACE(std::string(row.m_pType) + " " + row.m_pText);
        ASSERT_TRUE(Load(u"in.xml", Config(Symbol(key, row.m_pType, row.m_pText))));
        const std::u16string first = Formatted(key.c_str());
        const char* keys[] = {key.c_str()};
        std::string written;
        ASSERT_TRUE(ZrSettings::WriteXml(keys, 1, AppendBytes, &written));
        ASSERT_TRUE(Load(u"out.xml", written)) << written;
        EXPECT_EQ(Formatted(key.c_str()), first) << written;
        std::string again;
        ASSERT_TRUE(ZrSettings::WriteXml(keys, 1, AppendBytes, &again));
        EXPECT_EQ(again, written);
    }
}

// Values no settings file can hold are refused with the reader's or the value's log line, and write nothing.
TEST_F(ZrSettingsLoaderMemoryTest, ValuesNoFileCanHoldAreRefused)
{
    const std::string digits41 = "1" + std::string(40, '0');
    const struct
    {
        std::string m_strType;
        std::string m_strText;
        const char* m_pLogged;
    } rows[] = {
        {"float", digits41, "Cannot convert"},
        {"float", "1e39", "Cannot convert"},
        {"float", "-" + digits41 + ".5", "Cannot convert"},
        {"vec3", "1 " + digits41 + " 3", "Cannot parse"},
        {"rgb", digits41 + " 0 0", "as a color"},
        {"rgba", "0 0 0 " + digits41, "as a color"},
        {"ucs2", "x\vy", "wrong XML format"},
        {"ucs2", std::string("x\0y", 3), "wrong XML format"},
        {"ascii", "&#0;", "wrong XML format"},
        {"ascii", "caf&#xE9;", "as an ascii value"},
        {"ascii", "x&#xFF;", "as an ascii value"},
        {"ucs2", "&#xB;", "wrong XML format"},
    };
    u32 index = 0;
    for (const auto& row : rows) {
        const std::string key = "ZR_TEST_MEM_REFUSED_" + std::to_string(index++);
        SCOPED_TRACE(row.m_strType + " " + row.m_strText);
        EXPECT_FALSE(Load(u"refused.xml", Config(Symbol(key, row.m_strType, row.m_strText))));
        EXPECT_EQ(Formatted(key.c_str()), u"<none>");
        EXPECT_TRUE(ZrTestCountLog(ZrLogger::ERROR, row.m_pLogged) + ZrTestCountLog(ZrLogger::WARNING, row.m_pLogged) > 0);
    }
}

// A key is 8-bit text: one with another character could not be written back as it was read.
TEST_F(ZrSettingsLoaderMemoryTest, KeysOutsidePrintableAsciiAreRefused)
{
    for (const char* key : {"ZR_TEST_MEM_\xC3\x9B", "ZR_TEST MEM", "ZR_TEST_\x7F"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Load(u"key.xml", Config(Symbol(key, "int", "1"))));
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "Invalid settings key"), 1);
        ZrLogger::Destroy();
        ZrLogger::Create();
    }
}

// A file met again in its own include chain fails, logged once; one met again through another branch of the same
// load is not applied again, so a chain of files each including the next twice stays linear.
TEST_F(ZrSettingsLoaderMemoryTest, IncludesMeetingAFileAgainEndAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Load(u"self.xml", Config(Symbol("ZR_TEST_MEM_LOADER_FIRST", "int", "1") +
                                          "<include path=\"self.xml\"/>\n<include path=\"self.xml\"/>\n")));
    EXPECT_EQ(1, s_iMemLoaderFirst);
    EXPECT_EQ(1, ZrTestCountLog(ZrLogger::ERROR, "self.xml includes itself"));

    for (int i = 0; i < 24; ++i) {
        const std::string name = "c" + std::to_string(i) + ".xml";
        const std::string next = "c" + std::to_string(i + 1) + ".xml";
        m_kFiles.Set(std::u16string(name.begin(), name.end()),
                     Config("<include path=\"" + next + "\"/>\n<include path=\"" + next + "\"/>\n"));
    }
    m_kFiles.Set(u"c24.xml", Config(Symbol("ZR_TEST_MEM_LOADER_COUNT", "int", "24")));
    m_kFiles.Set(u"left.xml", Config("<include path=\"c0.xml\"/>\n"));
    m_kFiles.Set(u"right.xml", Config("<include path=\"c0.xml\"/>\n"));
    // The value set between the branches stays: the second branch does not apply the chain again.
    ASSERT_TRUE(Load(u"top.xml", Config("<include path=\"left.xml\"/>\n" + Symbol("ZR_TEST_MEM_LOADER_COUNT", "int", "7") +
                                        "<include path=\"right.xml\"/>\n")));
    EXPECT_EQ(7, s_iMemLoaderCount);
    // A new load applies the files again.
    ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"left.xml"), ZrSettings::RIGHTS_CONFIG));
    EXPECT_EQ(24, s_iMemLoaderCount);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

namespace
{
// A folder lister that counts its calls: "A/" holds a file and a folder, "B/" one file, anything else is missing.
u32 s_uListings = 0;
bool FakeLister(const ZrPath& folder, ZrSettingsLoader::VisitFunction visit, void* context)
{
    ++s_uListings;
    if (ZrPath::Compare(folder, ZrPath(u"A/")) == 0) {
        if (visit(ZrPath(u"one.xml"), false, context))
            visit(ZrPath(u"Sub"), true, context);
        return true;
    }
    if (ZrPath::Compare(folder, ZrPath(u"B/")) != 0)
        return false;
    visit(ZrPath(u"two.xml"), false, context);
    return true;
}

struct Seen
{
    std::u16string m_strNames;
    u32 m_uLimit = 100;
};
bool Note(const ZrPath& name, bool isFolder, void* context)
{
    Seen& seen = *static_cast<Seen*>(context);
    seen.m_strNames += std::u16string(name.ToString16().CStr()) + (isFolder ? u"/ " : u" ");
    return --seen.m_uLimit > 0;
}

class ZrSettingsLoaderListingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pInstalled = ZrSettingsLoader::GetFolderLister();
        ZrSettingsLoader::SetFolderLister(FakeLister);
        s_uListings = 0;
    }
    void TearDown() override { ZrSettingsLoader::SetFolderLister(m_pInstalled); }
    static std::u16string List(const char16_t* folder, bool* listed = nullptr, u32 limit = 100)
    {
        Seen seen;
        seen.m_uLimit = limit;
        const bool ok = ZrSettingsLoader::GetFolderLister()(ZrPath(folder), Note, &seen);
        if (listed)
            *listed = ok;
        return seen.m_strNames;
    }
    ZrSettingsLoader::ListFunction m_pInstalled = nullptr;
};
} // namespace

// Inside a scope each folder is read from the lister once and answered whole, in its order, however often asked and
// wherever a visit stops; a folder that cannot be listed is asked again; outside every scope nothing is kept.
TEST_F(ZrSettingsLoaderListingTest, AScopeListsEachFolderOnceAndForgetsItAtItsEnd)
{
    EXPECT_EQ(ZrSettingsLoader::GetFolderLister(), &FakeLister);
    {
        ZrSettingsLoader::ListingScope scope;
        EXPECT_EQ(List(u"A/", nullptr, 1), u"one.xml ") << "the visit stops the listing";
        EXPECT_EQ(List(u"A/"), u"one.xml Sub/ ");
        EXPECT_EQ(List(u"B/"), u"two.xml ");
        EXPECT_EQ(List(u"A/"), u"one.xml Sub/ ");
        EXPECT_EQ(s_uListings, 2u);
        bool listed = true;
        List(u"Missing/", &listed);
        EXPECT_FALSE(listed);
        List(u"Missing/", &listed);
        EXPECT_FALSE(listed);
        EXPECT_EQ(s_uListings, 4u) << "a failed listing is not kept";
        {
            ZrSettingsLoader::ListingScope inner;
            EXPECT_EQ(List(u"A/"), u"one.xml Sub/ ");
            EXPECT_EQ(s_uListings, 5u) << "the innermost scope keeps its own";
        }
        List(u"B/");
        EXPECT_EQ(s_uListings, 5u) << "the outer scope's listings outlive the inner one";
    }
    EXPECT_EQ(ZrSettingsLoader::GetFolderLister(), &FakeLister);
    List(u"A/");
    EXPECT_EQ(s_uListings, 6u);
}
