// ZrRegisteredSettings tests: every key of the club-world, match and club-data constants is registered once, with
// its type, category and default, as the golden table under tests/data lists them; no two keys share a hash.
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"

#include "tests/ZrTestSettingsTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
struct GoldenTable
{
    std::vector<std::string> m_akKeys;
    std::vector<std::u16string> m_akTexts;
    std::vector<ZrTestSettingRow> m_akRows;
};

// Texts are in double quotes with "\n" for a line feed; vectors and colours are three equal numbers.
std::u16string Unquote(const std::string& text)
{
    std::u16string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'n' && i + 2 < text.size()) {
            out += u'\n';
            ++i;
        } else {
            out += static_cast<char16_t>(static_cast<u8>(text[i]));
        }
    }
    return out;
}

bool ReadGolden(GoldenTable& table)
{
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/../tests/data/ZrRegisteredSettings.csv");
    if (!in)
        return false;
    std::string line;
    std::getline(in, line); // header
    std::vector<std::string> defaults;
    while (std::getline(in, line)) {
        const size_t a = line.find(',');
        const size_t b = line.find(',', a + 1);
        const size_t c = line.find(',', b + 1);
        if (c == std::string::npos)
            return false;
        table.m_akKeys.push_back(line.substr(0, a));
        ZrTestSettingRow row{nullptr, u32(std::atoi(line.substr(a + 1).c_str())),
                             u32(std::atoi(line.substr(b + 1).c_str())), 0.0, nullptr};
        const std::string value = line.substr(c + 1);
        if (row.m_uType == ZrSettings::TYPE_ASCII || row.m_uType == ZrSettings::TYPE_UCS2)
            table.m_akTexts.push_back(Unquote(value));
        else
            table.m_akTexts.emplace_back();
        if (row.m_uType == ZrSettings::TYPE_BOOL)
            row.m_dNumber = value == "true" ? 1.0 : 0.0;
        else
            row.m_dNumber = std::strtod(value.c_str(), nullptr);
        table.m_akRows.push_back(row);
    }
    for (size_t i = 0; i < table.m_akRows.size(); ++i) {
        table.m_akRows[i].m_pKey = table.m_akKeys[i].c_str();
        table.m_akRows[i].m_pText = table.m_akTexts[i].c_str();
    }
    return true;
}
} // namespace

TEST(ZrRegisteredSettingsTest, EveryGoldenKeyIsRegisteredOnceWithItsTypeCategoryAndDefault)
{
    GoldenTable table;
    ASSERT_TRUE(ReadGolden(table));
    EXPECT_EQ(table.m_akRows.size(), 513u);
    std::vector<ZrTestSettingRow> present;
    for (const ZrTestSettingRow& row : table.m_akRows) {
        if (ZrSettings::GetType(row.m_pKey) == 0)
            ADD_FAILURE() << row.m_pKey << " is not registered";
        else
            present.push_back(row);
    }
    ZrTestCheckSettingsRows(present.data(), present.size());
}

// Each golden key's single record is checked above, with its row.
TEST(ZrRegisteredSettingsTest, NoTwoKeysShareAHash)
{
    std::map<u32, std::set<std::string>> byHash;
    for (const auto& [key, count] : ZrTestCountSettingRecords())
        byHash[ZrLabel8::HashName(key.c_str())].insert(key);
    for (const auto& [hash, keys] : byHash)
        EXPECT_EQ(keys.size(), 1u) << *keys.begin() << " shares its hash";
}

TEST(ZrRegisteredSettingsTest, TheReportTextsKeepTheirPlaceholdersAndLengths)
{
    ZrStringBase16 text;
    ASSERT_TRUE(ZrSettings::GetValue64("ZR_GAME_REPORT_DESCRIPTION", ZrSettings::RIGHTS_CONFIG, &text));
    EXPECT_EQ(text.Length(), 295u);
    ASSERT_TRUE(ZrSettings::GetValue64("ZR_GAME_REPORT_DESCRIPTION_NO_MATCH", ZrSettings::RIGHTS_CONFIG, &text));
    EXPECT_EQ(text.Length(), 86u);
    ASSERT_TRUE(ZrSettings::GetValue64("ZR_GAME_REPORT_TOPIC", ZrSettings::RIGHTS_CONFIG, &text));
    EXPECT_TRUE(std::u16string(text.CStr(), text.Length()) == u"%1 Report");
}
