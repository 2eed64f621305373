// ZrSettings tests: registration, rights of registered and open keys, created keys, texts, text writes and shutdown.
#include "core/ZrSettings.h"

#include "core/ZrColor.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
ZR_SETTING_BOOL(s_bTestStartup, "ZR_TEST_SETTINGS_STARTUP", ZrSettings::CATEGORY_STARTUP, true);
ZR_SETTING_INT(s_iTestTunable, "ZR_TEST_SETTINGS_TUNABLE", ZrSettings::CATEGORY_TUNABLE, -7);
ZR_SETTING_UINT(s_uTestOption, "ZR_TEST_SETTINGS_OPTION", ZrSettings::CATEGORY_USER_OPTION, 12u);
ZR_SETTING_FLOAT(s_fTestFloat, "ZR_TEST_SETTINGS_FLOAT", ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_ASCII(s_kTestAscii, "ZR_TEST_SETTINGS_ASCII", ZrSettings::CATEGORY_TUNABLE, "default");
ZR_SETTING_UCS2(s_kTestCaption, "ZR_TEST_SETTINGS_CAPTION", ZrSettings::CATEGORY_LOCALISED, u"Caption");
ZR_SETTING_VEC3(s_kTestVec, "ZR_TEST_SETTINGS_VEC", ZrSettings::CATEGORY_TUNABLE, 1.0f, 2.0f, 3.0f);
ZR_SETTING_DATE(s_kTestDate, "ZR_TEST_SETTINGS_DATE", ZrSettings::CATEGORY_TUNABLE, 2014, 7, 5);
ZR_SETTING_RGB(s_kTestRgb, "ZR_TEST_SETTINGS_RGB", ZrSettings::CATEGORY_TUNABLE, 0.5f, 0.25f, 1.0f);
ZR_SETTING_RGBA(s_kTestRgba, "ZR_TEST_SETTINGS_RGBA", ZrSettings::CATEGORY_TUNABLE, 0.0f, 0.5f, 1.0f, 0.75f);

// Two keys with one hash: the later registration hides the earlier.
ZR_SETTING_INT(s_iTestCollideFirst, "ZR_TEST_ITPDCNFU", ZrSettings::CATEGORY_TUNABLE, 1);
ZR_SETTING_INT(s_iTestCollideSecond, "ZR_TEST_NTRINTQI", ZrSettings::CATEGORY_TUNABLE, 2);
// Hidden later by a registration of the same hash.
ZR_SETTING_INT(s_iTestMemo, "ZR_TEST_SETTINGS_MEMO_AB", ZrSettings::CATEGORY_TUNABLE, 2);

u32 WriterRights(const char* key)
{
    return ZrSettings::Find(key)->m_uFlags >> ZrSettings::WRITER_SHIFT & ZrSettings::RIGHTS_MASK;
}

u32 LogSequence()
{
    return ZrLogger::s_pSingleton ? ZrLogger::s_pSingleton->m_uSequence : 0;
}

// Fatal texts reach the death tests' standard error, so they can check which failure ended the process.
void FatalToStderr(const char16_t* text, void*)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += static_cast<char>(*text);
    std::fprintf(stderr, "fatal:%s", narrow.c_str());
}

class ZrSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pSavedCallback = ZrLogger::s_pErrorCallback;
        ZrLogger::s_pErrorCallback = FatalToStderr;
        ZrSettings::CreateMutex();
    }
    void TearDown() override { ZrLogger::s_pErrorCallback = m_pSavedCallback; }
    ZrLogger::ErrorCallback m_pSavedCallback = nullptr;
};
} // namespace

TEST_F(ZrSettingsTest, RegisteredKeysHaveTheirTypeAndDefault)
{
    struct Row
    {
        const char* m_pKey;
        u32 m_uType;
        u32 m_uCategory;
    };
    const Row rows[] = {
        {"ZR_TEST_SETTINGS_STARTUP", ZrSettings::TYPE_BOOL, 7},  {"ZR_TEST_SETTINGS_TUNABLE", ZrSettings::TYPE_INT, 1},
        {"ZR_TEST_SETTINGS_OPTION", ZrSettings::TYPE_UINT, 3},   {"ZR_TEST_SETTINGS_FLOAT", ZrSettings::TYPE_FLOAT, 1},
        {"ZR_TEST_SETTINGS_ASCII", ZrSettings::TYPE_ASCII, 1},   {"ZR_TEST_SETTINGS_CAPTION", ZrSettings::TYPE_UCS2, 8},
        {"ZR_TEST_SETTINGS_VEC", ZrSettings::TYPE_VEC3, 1},      {"ZR_TEST_SETTINGS_DATE", ZrSettings::TYPE_DATE, 1},
        {"ZR_TEST_SETTINGS_RGB", ZrSettings::TYPE_RGB, 1},       {"ZR_TEST_SETTINGS_RGBA", ZrSettings::TYPE_RGBA, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pKey);
        EXPECT_EQ(ZrSettings::GetType(row.m_pKey), row.m_uType);
        const ZrSettingsRecord* record = ZrSettings::Find(row.m_pKey);
        ASSERT_NE(record, nullptr);
        // An earlier test of this process may have written a text, which the record then owns.
        EXPECT_EQ(record->m_uFlags & ~(ZrSettings::RIGHTS_MASK << ZrSettings::WRITER_SHIFT | ZrSettings::OWNED_TEXT),
                  row.m_uCategory << 5 | row.m_uType);
        EXPECT_STREQ(record->m_pKey, row.m_pKey);
    }

    // A registered key is readable with any rights, even none.
    i32 i = 0;
    EXPECT_TRUE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_TUNABLE", 0, &i));
    EXPECT_EQ(i, s_iTestTunable);
    bool b = false;
    EXPECT_TRUE(ZrSettings::GetBool("ZR_TEST_SETTINGS_STARTUP", 0, &b));
    EXPECT_TRUE(b);
    ZrStringBase16 caption;
    EXPECT_TRUE(ZrSettings::GetValue64("ZR_TEST_SETTINGS_CAPTION", 0, &caption));
    EXPECT_EQ(ZrString16(caption), ZrString16(u"Caption"));
    ZrDate date;
    EXPECT_TRUE(ZrSettings::GetValue64("ZR_TEST_SETTINGS_DATE", 0, &date));
    EXPECT_EQ(date, ZrDate(2014, 7, 5));
    ZrColorAlpha rgba(0, 0, 0, 0);
    EXPECT_TRUE(ZrSettings::GetRgba("ZR_TEST_SETTINGS_RGBA", 0, &rgba));
    EXPECT_EQ(rgba.m_fA, 0.75f);
}

TEST_F(ZrSettingsTest, RegisteringARecordTwiceLinksItOnce)
{
    ZrSettingsRecord* record = ZrSettings::Find("ZR_TEST_SETTINGS_FLOAT");
    ASSERT_NE(record, nullptr);
    u32 flags = record->m_uFlags;
    ZrSettings::DefineSymbol(1, ZrSettings::TYPE_FLOAT, record, "ZR_TEST_SETTINGS_FLOAT", &s_fTestFloat);
    record->m_uFlags = flags;
    u32 seen = 0;
    for (ZrSettingsRecord* r = ZrSettings::GetBucket(record->m_uHash % ZrSettings::BUCKET_COUNT); r; r = r->m_pNext)
        seen += r == record;
    EXPECT_EQ(seen, 1u);
}

TEST_F(ZrSettingsTest, EqualHashesAreOneSymbol)
{
    // The second registration answers for both texts.
    i32 value = 0;
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_TEST_ITPDCNFU", 0, &value));
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(ZrSettings::SetInt("ZR_TEST_ITPDCNFU", 1, 40));
    EXPECT_EQ(s_iTestCollideSecond, 40);
    EXPECT_EQ(s_iTestCollideFirst, 1);
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_TEST_NTRINTQI", 0, &value));
    EXPECT_EQ(value, 40);
    s_iTestCollideSecond = 2;
}

// A read through a record's own key text (a call site's literal is merged with the declaration's) and through a
// copy of the text find the same record, also once a later registration of the same hash has hidden it.
TEST_F(ZrSettingsTest, AReadByTheKeysOwnTextAndByACopyFindTheSameRecord)
{
    const char* own = ZrSettings::Find("ZR_TEST_SETTINGS_TUNABLE")->m_pKey;
    const std::string copy(own);
    i32 value = 0;
    for (u32 round = 0; round < 2; ++round) {
        ASSERT_TRUE(ZrSettings::GetValue32(own, 0, &value));
        EXPECT_EQ(value, -7);
        ASSERT_TRUE(ZrSettings::GetValue32(copy.c_str(), 0, &value));
        EXPECT_EQ(value, -7);
    }
    ASSERT_TRUE(ZrSettings::SetInt(copy.c_str(), 1, 11));
    ASSERT_TRUE(ZrSettings::GetValue32(own, 0, &value));
    EXPECT_EQ(value, 11);
    s_iTestTunable = -7;

    // "...AB" and "...B\xDD" share a hash: 'A' * 101 + 'B' == 'B' * 101 + (-35).
    const char* hidden = ZrSettings::Find("ZR_TEST_SETTINGS_MEMO_AB")->m_pKey;
    ASSERT_TRUE(ZrSettings::GetValue32(hidden, 0, &value));
    EXPECT_EQ(value, 2);
    static ZrSettingsRecord s_kLatest;
    static i32 s_iLatest = 3;
    ASSERT_EQ(ZrLabel8::HashName("ZR_TEST_SETTINGS_MEMO_B\xDD"), s_iTestMemo_kSymbol.m_uHash);
    ZrSettings::DefineSymbol(ZrSettings::CATEGORY_TUNABLE, ZrSettings::TYPE_INT, &s_kLatest,
                             "ZR_TEST_SETTINGS_MEMO_B\xDD", &s_iLatest);
    ASSERT_TRUE(ZrSettings::GetValue32(hidden, 0, &value));
    EXPECT_EQ(value, 3) << "the latest registration of the hash answers, as for any text of it";
    ASSERT_TRUE(ZrSettings::GetValue32(std::string(hidden).c_str(), 0, &value));
    EXPECT_EQ(value, 3);
}

TEST_F(ZrSettingsTest, WritesOfRegisteredKeysFollowTheirCategory)
{
    struct Row
    {
        const char* m_pKey;
        u32 m_uRights;
        bool m_bAllowed;
    };
    const Row rows[] = {
        {"ZR_TEST_SETTINGS_STARTUP", 1, true},  {"ZR_TEST_SETTINGS_STARTUP", 2, true},
        {"ZR_TEST_SETTINGS_STARTUP", 4, true},  {"ZR_TEST_SETTINGS_STARTUP", 8, false},
        {"ZR_TEST_SETTINGS_TUNABLE", 1, true},  {"ZR_TEST_SETTINGS_TUNABLE", 4, false},
        {"ZR_TEST_SETTINGS_OPTION", 2, true},   {"ZR_TEST_SETTINGS_OPTION", 4, false},
        {"ZR_TEST_SETTINGS_CAPTION", 8, true},  {"ZR_TEST_SETTINGS_CAPTION", 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.m_pKey << " rights " << row.m_uRights);
        u32 type = ZrSettings::GetType(row.m_pKey);
        auto write = [&] {
            switch (type) {
            case ZrSettings::TYPE_BOOL: return ZrSettings::SetBool(row.m_pKey, row.m_uRights, true);
            case ZrSettings::TYPE_INT: return ZrSettings::SetInt(row.m_pKey, row.m_uRights, -7);
            case ZrSettings::TYPE_UINT: return ZrSettings::SetUint(row.m_pKey, row.m_uRights, 12);
            default: return ZrSettings::SetString16Value(row.m_pKey, row.m_uRights, ZrConstString16(u"Caption"));
            }
        };
        if (row.m_bAllowed) {
            EXPECT_TRUE(write());
            EXPECT_EQ(WriterRights(row.m_pKey), row.m_uRights);
        } else {
            std::string text = std::string("fatal:ZrSettings: symbol ") + row.m_pKey +
                               " has been defined with rights different from the ones needed to write it";
            EXPECT_EXIT(write(), testing::ExitedWithCode(1), text);
        }
    }
}

TEST_F(ZrSettingsTest, StartupKeyWrittenWithUserRightsRecordsThem)
{
    ASSERT_TRUE(ZrSettings::SetBool("ZR_TEST_SETTINGS_STARTUP", ZrSettings::RIGHTS_USER, false));
    EXPECT_FALSE(s_bTestStartup);
    EXPECT_EQ(WriterRights("ZR_TEST_SETTINGS_STARTUP"), 4u);
    EXPECT_EQ(ZrSettings::Find("ZR_TEST_SETTINGS_STARTUP")->m_uFlags & ZrSettings::OPEN_KEY, 0u);
    s_bTestStartup = true;
}

TEST_F(ZrSettingsTest, MissingKeyWrittenWithLanguageRightsIsReadableOnlyWithThem)
{
    const char* key = "ZR_TEST_SETTINGS_CREATED_LANGUAGE";
    ASSERT_EQ(ZrSettings::GetType(key), 0u);
    ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Hallo")));
    const ZrSettingsRecord* record = ZrSettings::Find(key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_uFlags, 0x10400u | ZrSettings::OWNED_TEXT | 8u << ZrSettings::WRITER_SHIFT | 6u);
    ZrStringBase16 text;
    ASSERT_TRUE(ZrSettings::GetValue64(key, ZrSettings::RIGHTS_LANGUAGE, &text));
    EXPECT_EQ(ZrString16(text), ZrString16(u"Hallo"));
    EXPECT_EXIT(
        {
            ZrStringBase16 other;
            ZrSettings::GetValue64(key, ZrSettings::RIGHTS_CONFIG, &other);
        },
        testing::ExitedWithCode(1),
        "fatal:ZrSettings: symbol ZR_TEST_SETTINGS_CREATED_LANGUAGE has been defined with rights different from the "
        "ones needed to read it");
    // An open key takes any writer; the last one decides who may read.
    ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_CONFIG, ZrConstString16(u"Hello")));
    EXPECT_TRUE(ZrSettings::GetValue64(key, ZrSettings::RIGHTS_CONFIG | ZrSettings::RIGHTS_USER, &text));
    EXPECT_EQ(ZrString16(text), ZrString16(u"Hello"));
}

TEST_F(ZrSettingsTest, CreatedKeysTakeTheSettersType)
{
    ZrColor written(0.1f, 0.2f, 0.3f);
    ASSERT_TRUE(ZrSettings::SetRgb("ZR_TEST_SETTINGS_CREATED_RGB", 1, written));
    EXPECT_EQ(ZrSettings::GetType("ZR_TEST_SETTINGS_CREATED_RGB"), ZrSettings::TYPE_RGB);
    ZrColor read(0, 0, 0);
    ASSERT_TRUE(ZrSettings::GetRgb("ZR_TEST_SETTINGS_CREATED_RGB", 1, &read));
    EXPECT_EQ(read.m_fR, 0.1f);
    EXPECT_EQ(read.m_fG, 0.2f);
    EXPECT_EQ(read.m_fB, 0.3f);

    struct Row
    {
        const char* m_pKey;
        bool (*m_pWrite)(const char* key);
        u32 m_uType;
    };
    const Row rows[] = {
        {"ZR_TEST_SETTINGS_NEW_INT", [](const char* k) { return ZrSettings::SetInt(k, 1, -3); }, 1},
        {"ZR_TEST_SETTINGS_NEW_UINT", [](const char* k) { return ZrSettings::SetUint(k, 1, 3); }, 2},
        {"ZR_TEST_SETTINGS_NEW_FLOAT", [](const char* k) { return ZrSettings::SetFloat(k, 1, 3.5f); }, 3},
        {"ZR_TEST_SETTINGS_NEW_BOOL", [](const char* k) { return ZrSettings::SetBool(k, 1, true); }, 4},
        {"ZR_TEST_SETTINGS_NEW_ASCII",
         [](const char* k) { return ZrSettings::SetStringValue(k, 1, ZrConstString8("abc")); }, 5},
        {"ZR_TEST_SETTINGS_NEW_UCS2",
         [](const char* k) { return ZrSettings::SetString16Value(k, 1, ZrConstString16(u"abc")); }, 6},
        {"ZR_TEST_SETTINGS_NEW_VEC3", [](const char* k) { return ZrSettings::SetVec3(k, 1, ZrVec3(1, 2, 3)); }, 7},
        {"ZR_TEST_SETTINGS_NEW_DATE", [](const char* k) { return ZrSettings::SetDate(k, 1, ZrDate(2000, 1, 2)); }, 8},
        {"ZR_TEST_SETTINGS_NEW_RGBA",
         [](const char* k) { return ZrSettings::SetRgba(k, 1, ZrColorAlpha(1, 0, 0, 1)); }, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pKey);
        ASSERT_TRUE(row.m_pWrite(row.m_pKey));
        EXPECT_EQ(ZrSettings::GetType(row.m_pKey), row.m_uType);
        EXPECT_NE(ZrSettings::Find(row.m_pKey)->m_uFlags & ZrSettings::OWNED_RECORD, 0u);
    }
    i32 i = 0;
    EXPECT_TRUE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_NEW_INT", 1, &i));
    EXPECT_EQ(i, -3);
    ZrDate date;
    EXPECT_TRUE(ZrSettings::GetValue64("ZR_TEST_SETTINGS_NEW_DATE", 1, &date));
    EXPECT_EQ(date, ZrDate(2000, 1, 2));
}

TEST_F(ZrSettingsTest, MissingKeysAreQuietForGetTypeAndLoggedForGetters)
{
    u32 before = LogSequence();
    EXPECT_EQ(ZrSettings::GetType("ZR_TEST_SETTINGS_NOBODY"), 0u);
    EXPECT_EQ(LogSequence(), before);

    i32 i = 55;
    EXPECT_FALSE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_NOBODY", 1, &i));
    EXPECT_EQ(i, 55);
    EXPECT_GT(LogSequence(), before);
    f32 f = 1.5f;
    EXPECT_FALSE(ZrSettings::GetFloat("ZR_TEST_SETTINGS_NOBODY", 1, &f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(ZrSettings::GetIntUnsafe("ZR_TEST_SETTINGS_NOBODY"), 0);
    EXPECT_EQ(ZrSettings::GetString16Unsafe("ZR_TEST_SETTINGS_NOBODY").Length(), 0u);
    // Reads do not create.
    EXPECT_EQ(ZrSettings::Find("ZR_TEST_SETTINGS_NOBODY"), nullptr);
}

TEST_F(ZrSettingsTest, GettersAndSettersOfAnotherStorageAreRefused)
{
    // A bool has one byte of storage: four-byte reads and writes would run past it.
    i32 i = 9;
    EXPECT_FALSE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_STARTUP", 1, &i));
    EXPECT_EQ(i, 9);
    EXPECT_FALSE(ZrSettings::SetInt("ZR_TEST_SETTINGS_STARTUP", 1, 0x01010101));
    EXPECT_TRUE(s_bTestStartup);
    EXPECT_FALSE(ZrSettings::SetStringValue("ZR_TEST_SETTINGS_CAPTION", 8, ZrConstString8("narrow")));
    // Same storage, same bytes: int and uint, vec3 and rgb.
    EXPECT_TRUE(ZrSettings::SetInt("ZR_TEST_SETTINGS_OPTION", 1, 14));
    EXPECT_EQ(s_uTestOption, 14u);
    u32 u = 0;
    EXPECT_TRUE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_OPTION", 1, &u));
    EXPECT_EQ(u, 14u);
    s_uTestOption = 12;
}

TEST_F(ZrSettingsTest, TextWritesCopyUpToTheZero)
{
    const char* literal = s_kTestAscii.m_pText;
    ASSERT_STREQ(literal, "default");
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_TEST_SETTINGS_ASCII", 1, ZrConstString8("first")));
    EXPECT_NE(s_kTestAscii.m_pText, literal);
    EXPECT_NE(ZrSettings::Find("ZR_TEST_SETTINGS_ASCII")->m_uFlags & ZrSettings::OWNED_TEXT, 0u);
    // A view whose length runs past its zero is cut at the zero.
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_TEST_SETTINGS_ASCII", 1, ZrStringBase8("ab\0cd", 5)));
    EXPECT_EQ(s_kTestAscii.m_uLength, 2u);
    EXPECT_STREQ(s_kTestAscii.m_pText, "ab");
    // A view of part of a longer text copies only its part.
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_TEST_SETTINGS_ASCII", 1, ZrStringBase8("partial", 4)));
    EXPECT_EQ(s_kTestAscii.m_uLength, 4u);
    EXPECT_STREQ(s_kTestAscii.m_pText, "part");
    EXPECT_EQ(ZrSettings::GetString8Unsafe("ZR_TEST_SETTINGS_ASCII"), "part");
    // The literal itself was never touched.
    EXPECT_STREQ(literal, "default");
    ZrSettings::SetString8Unsafe("ZR_TEST_SETTINGS_ASCII", ZrString8("default"));
}

TEST_F(ZrSettingsTest, TextWritesParseByTypeName)
{
    struct Row
    {
        const char* m_pType;
        const char16_t* m_pText;
        ZrSettings::ETextResult m_eResult;
        const char16_t* m_pStored; // as FormatRecord writes it back, when set
    };
    const Row rows[] = {
        {"int", u"2147483648", ZrSettings::TEXT_BAD_VALUE, nullptr},
        {"int", u"-2147483648", ZrSettings::TEXT_SET, u"-2147483648"},
        {"int", u"12x", ZrSettings::TEXT_BAD_VALUE, nullptr},
        {"uint", u"4294967295", ZrSettings::TEXT_SET, u"4294967295"},
        {"uint", u"-1", ZrSettings::TEXT_BAD_VALUE, nullptr},
        {"bool", u"TRUE", ZrSettings::TEXT_SET, u"true"},
        {"bool", u"yes", ZrSettings::TEXT_BAD_VALUE, nullptr},
        {"float", u"2.5", ZrSettings::TEXT_SET, u"2.50000"},
        {"float", u"two", ZrSettings::TEXT_BAD_VALUE, nullptr},
        {"ascii", u"text", ZrSettings::TEXT_SET, u"text"},
        {"ucs2", u"\u00e9t\u00e9", ZrSettings::TEXT_SET, u"\u00e9t\u00e9"},
        {"date", u"2014-07-05 09:03:00", ZrSettings::TEXT_SET, u"2014-07-05 09:03:00"},
        {"date", u"yesterday", ZrSettings::TEXT_BAD_VALUE, nullptr},
        {"vec3", u"1 2 3", ZrSettings::TEXT_SET, u"1.00000 2.00000 3.00000"},
        {"vec3", u"1 2", ZrSettings::TEXT_BAD_VALUE, nullptr},
        {"rgb", u"255,0,0", ZrSettings::TEXT_SET, u"1.00000 0 0"},
        {"rgba", u"oops", ZrSettings::TEXT_BAD_VALUE, nullptr},
        {"double", u"1", ZrSettings::TEXT_UNKNOWN_TYPE, nullptr},
    };
    u32 n = 0;
    for (const Row& row : rows) {
        char key[64];
        std::snprintf(key, sizeof(key), "ZR_TEST_SETTINGS_TEXT_%u", n++);
        SCOPED_TRACE(testing::Message() << row.m_pType << " " << key);
        EXPECT_EQ(ZrSettings::SetFromText(key, row.m_pType, ZrConstString16(row.m_pText), 1), row.m_eResult);
        if (!row.m_pStored) {
            EXPECT_EQ(ZrSettings::GetType(key), 0u);
            continue;
        }
        EXPECT_EQ(ZrSettings::GetType(key), ZrSettings::GetTypeByName(row.m_pType));
        ZrString16 stored;
        ZrSettings::Lock();
        bool formatted = ZrSettings::FormatRecord(ZrSettings::FindLocked(key), &stored);
        ZrSettings::Unlock();
        ASSERT_TRUE(formatted);
        EXPECT_EQ(stored, ZrString16(row.m_pStored));
    }
}

TEST_F(ZrSettingsTest, TypeNamesRoundTrip)
{
    for (u32 t = 1; t < ZrSettings::TYPE_COUNT; ++t)
        EXPECT_EQ(ZrSettings::GetTypeByName(ZrSettings::GetTypeName(t)), t);
    EXPECT_EQ(ZrSettings::GetTypeByName("INT"), 0u);
    EXPECT_EQ(ZrSettings::GetTypeName(11), nullptr);
}

TEST_F(ZrSettingsTest, ShutdownFreesCreatedRecordsAndKeepsRegisteredOnes)
{
    ASSERT_TRUE(ZrSettings::SetInt("ZR_TEST_SETTINGS_TEMPORARY", 1, 3));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_SETTINGS_CAPTION", 8, ZrConstString16(u"Changed")));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_TEST_SETTINGS_CAPTION", 8, ZrConstString16(u"Changed again")));
    ZrSettings::Shutdown();
    EXPECT_EQ(ZrSettings::Find("ZR_TEST_SETTINGS_TEMPORARY"), nullptr);
    ASSERT_NE(ZrSettings::Find("ZR_TEST_SETTINGS_CAPTION"), nullptr);
    EXPECT_EQ(ZrSettings::Find("ZR_TEST_SETTINGS_CAPTION")->m_uFlags & ZrSettings::OWNED_TEXT, 0u);
    // The registered text has its literal back, whatever was written over it.
    EXPECT_EQ(ZrString16(s_kTestCaption), ZrString16(u"Caption"));
    EXPECT_EQ(s_iTestTunable, -7);
    ZrSettings::CreateMutex();
}

// Lookups by key go through a flat index over the chains: a declaration made after lookups began is found, a later
// one of the same key first, and keys past the index's room are still found through their chains; shutdown frees
// the created records while the registered ones stay.
TEST_F(ZrSettingsTest, LateDeclarationsAndManyCreatedKeysAreFoundByKey)
{
    ASSERT_NE(ZrSettings::Find("ZR_TEST_SETTINGS_FLOAT"), nullptr);
    static ZrSettingsRecord s_kLate, s_kLater;
    static i32 s_iLate = 5, s_iLater = 6;
    i32 value = 0;
    EXPECT_EQ(ZrSettings::Find("ZR_TEST_SETTINGS_LATE"), nullptr);
    ZrSettings::DefineSymbol(ZrSettings::CATEGORY_TUNABLE, ZrSettings::TYPE_INT, &s_kLate, "ZR_TEST_SETTINGS_LATE",
                             &s_iLate);
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_LATE", 0, &value));
    EXPECT_EQ(value, 5);
    ZrSettings::DefineSymbol(ZrSettings::CATEGORY_TUNABLE, ZrSettings::TYPE_INT, &s_kLater, "ZR_TEST_SETTINGS_LATE",
                             &s_iLater);
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_LATE", 0, &value));
    EXPECT_EQ(value, 6);

    constexpr u32 CREATED = 9000;
    for (u32 i = 0; i < CREATED; ++i)
        ASSERT_TRUE(ZrSettings::SetInt(("ZR_TEST_SETTINGS_MANY_" + std::to_string(i)).c_str(), 1, i32(i)));
    for (u32 i = 0; i < CREATED; i += 7) {
        ASSERT_TRUE(ZrSettings::GetValue32(("ZR_TEST_SETTINGS_MANY_" + std::to_string(i)).c_str(), 1, &value)) << i;
        EXPECT_EQ(value, i32(i));
    }
    EXPECT_EQ(ZrSettings::Find("ZR_TEST_SETTINGS_MANY_9000"), nullptr);
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_LATE", 0, &value));
    EXPECT_EQ(value, 6);
    // Freed with the other created records; the registered ones are found again.
    ZrSettings::Shutdown();
    EXPECT_EQ(ZrSettings::Find("ZR_TEST_SETTINGS_MANY_0"), nullptr);
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_TEST_SETTINGS_TUNABLE", 0, &value));
    EXPECT_EQ(value, -7);
    ZrSettings::CreateMutex();
}

TEST_F(ZrSettingsTest, GeneratorSeedsAreIntegerTunables)
{
    u32 generators = 0;
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext(), ++generators) {
        SCOPED_TRACE(r->GetName());
        const ZrSettingsRecord* record = ZrSettings::Find(r->GetName());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_uFlags & 0x3FF, ZrSettings::CATEGORY_TUNABLE << 5 | ZrSettings::TYPE_INT);
        EXPECT_EQ(record->m_pValue, r->GetSeedSetting());
        EXPECT_EQ(r->ReadSeedSetting(), -1);
    }
    EXPECT_EQ(generators, 13u);
    // A settings file fixing a seed reaches the generator.
    ASSERT_TRUE(ZrSettings::SetInt("RANDOMIZER_MATCH", ZrSettings::RIGHTS_CONFIG, 12345));
    EXPECT_EQ(g_kRandomizerMatch.ReadSeedSetting(), 12345);
    ASSERT_TRUE(ZrSettings::SetInt("RANDOMIZER_MATCH", ZrSettings::RIGHTS_CONFIG, -1));
}

TEST_F(ZrSettingsTest, DateTextsComeFromLanguageSettings)
{
    struct Row
    {
        const char* m_pKey;
        u32 m_uType;
    };
    const Row rows[] = {
        {"ZR_DATE_MONTH_JULY", ZrSettings::TYPE_UCS2},     {"ZR_DATE_DAY_SATURDAY_BRIEF", ZrSettings::TYPE_UCS2},
        {"ZR_DATE_HAS_AM_PM", ZrSettings::TYPE_BOOL},      {"ZR_DATE_FORMAT_DATE", ZrSettings::TYPE_UCS2},
        {"ZR_DATE_FORMAT_TIME", ZrSettings::TYPE_UCS2},    {"ZR_DATE_FORMAT_DATE_TIME", ZrSettings::TYPE_UCS2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pKey);
        EXPECT_EQ(ZrSettings::GetType(row.m_pKey), row.m_uType);
        EXPECT_EQ(ZrSettings::Find(row.m_pKey)->m_uFlags >> 5 & 31, ZrSettings::CATEGORY_LOCALISED);
    }
    ZrDate date(2014, 7, 5);
    EXPECT_EQ(date.GetMonthName(2), ZrString16(u"July"));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DATE_MONTH_JULY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Juli")));
    EXPECT_EQ(date.GetMonthName(2), ZrString16(u"Juli"));
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_DATE_MONTH_JULY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"July")));

    ZrDate afternoon(2014, 7, 5, 13, 4, 5);
    ASSERT_TRUE(ZrSettings::SetBool("ZR_DATE_HAS_AM_PM", ZrSettings::RIGHTS_LANGUAGE, false));
    EXPECT_EQ(afternoon.ToLocalizedText(2, 2), ZrString16(u"Saturday 05 July 2014 13:04:05 "));
    ASSERT_TRUE(ZrSettings::SetBool("ZR_DATE_HAS_AM_PM", ZrSettings::RIGHTS_LANGUAGE, true));
    EXPECT_EQ(afternoon.ToLocalizedText(2, 2), ZrString16(u"Saturday 05 July 2014 01:04:05 PM"));
}
