// ZrSquadData kit and short-name tests: short names and clash repair, the kit summary's layers, shares and marks,
// unsupported descriptions, and the four kits of a stored squad with their common vest.
#include "data/ZrSquadData.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "tests/ZrTestDataWorld.h"

#include "tests/ZrTestColors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
std::u16string Text(const ZrStringBase16& s)
{
    return std::u16string(s.m_pText, s.m_uLength);
}


// Pattern code c covers c / 40 of the kit; armbands white, black, red, blue; vests yellow, orange, green, pink.
ZrKitTables Tables()
{
    ZrKitTables t;
    for (u32 c = 0; c < ZrKitTables::PATTERNS; ++c)
        t.m_afPatternFractions[c] = c / 40.0f;
    const ZrColor armbands[4] = {kWhite, kBlack, kRed, kBlue};
    const ZrColor vests[4] = {ZrColor(1, 1, 0), ZrColor(1, 0.5f, 0), ZrColor(0, 1, 0), ZrColor(1, 0.4f, 0.7f)};
    for (u32 i = 0; i < 4; ++i) {
        t.m_akArmbands[i] = armbands[i];
        t.m_akVests[i] = vests[i];
    }
    return t;
}

// A supported description: base colour, then (colour, pattern code) for layers 1 to 7; 255 marks an empty layer.
struct Kit
{
    u8 m_au[ZrSquadData::KIT_BYTES] = {};

    explicit Kit(const ZrColor& base)
    {
        m_au[63] = ZrSquadData::KIT_GENERATION_CODE;
        ZrSquadData::EncodeKitColour(base, m_au + 8);
        for (u32 i = 1; i < 8; ++i)
            m_au[47 + i] = 255;
    }
    Kit& Layer(u32 i, const ZrColor& colour, u8 code)
    {
        ZrSquadData::EncodeKitColour(colour, m_au + 8 + 2 * i);
        m_au[47 + i] = code;
        return *this;
    }
    ZrColor Colour(u32 at) const { return ZrSquadData::DecodeKitColour(m_au + at); }
};

void ExpectColour(const ZrColor& a, const ZrColor& b)
{
    EXPECT_FLOAT_EQ(a.m_fR, b.m_fR);
    EXPECT_FLOAT_EQ(a.m_fG, b.m_fG);
    EXPECT_FLOAT_EQ(a.m_fB, b.m_fB);
}
} // namespace

TEST(ZrSquadDataKits, MakeShortName)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {u"", u""},
        {u"Ab", u"AB"},
        {u"Varnholm", u"VAR"},
        {u"Kestrel Vale", u"KVA"},
        {u" Vale", u"VAL"},                   // an empty first word gives no letter
        {u"Nord Osk Athletic Union", u"NOA"},
        {u"Athletic Club Bilbao Town", u"ACB"},
        {u"a  b", u"AB"},                     // the empty middle word stays a word and gives no letter
        {u"\u00e9cole", u"\u00c9CO"},         // upper case beyond ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(ZrSquadData::MakeShortName(ZrString16(c.name))), std::u16string(c.expected))
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)).size();
}

TEST(ZrSquadDataKits, MakeShortNameFollowsTheLengthSetting)
{
    const char* key = "ZR_SIMULATION_MAX_CHAR_TEAM_SHORT_NAME";
    u32 saved = ZrSettings::GetUintUnsafe(key);
    ZrSettings::SetUintUnsafe(key, 5);
    EXPECT_EQ(Text(ZrSquadData::MakeShortName(ZrString16(u"Varnholm"))), u"VARNH");
    ZrSettings::SetUintUnsafe(key, saved);
}

class ZrSquadDataKitsWorld : public ZrTestDataWorld
{
protected:
    ZrSquadData AddSquad(const char16_t* name)
    {
        ZrDbRowRef row = m_pData->GetSquadsTable()->CreateRow();
        ZrSquadsDataTable::SetName(row.m_uRecord, ZrString16(name));
        return ZrSquadData(row.m_uRecord);
    }
    u32 Warnings(const std::string& text) const
    {
        return ZrTestCountLogAfter(ZrLogger::WARNING, m_uSequence, text);
    }
};

TEST_F(ZrSquadDataKitsWorld, ResolveShortNameClash)
{
    const std::string warning = "Unable to find a solution for a clash between team short names!\n";
    struct Case
    {
        const char16_t* name;
        const char16_t* other;
        const char16_t* expected;
        bool warned;
    } cases[] = {
        {u"Varnholm", u"VAR", u"VAN", false},
        {u"Rovers", u"ROV", u"ROE", false},
        {u"Rovers", u"XYZ", u"ROV", false},
        {u"Varn", u"VAR", u"VAR", true},            // L + 1 letters: nothing to replace
        {u"Kestrel Valley", u"KVA", u"KVL", false}, // the word's letters after the prefix's
        {u"Kestrel Vale", u"KVA", u"KVA", true},
        {u"Nord Osk Athletic", u"NOA", u"NOT", false},
    };
    u32 warnings = 0;
    for (const Case& c : cases) {
        ZrSquadData squad = AddSquad(c.name);
        ZrString16 result = squad.ResolveShortNameClash(ZrString16(c.other));
        EXPECT_EQ(Text(result), std::u16string(c.expected));
        EXPECT_EQ(Text(ZrSquadsDataTable::GetShortName(squad.GetRecord())), std::u16string(c.expected));
        warnings += c.warned ? 1 : 0;
        EXPECT_EQ(Warnings(warning), warnings);
    }
}

TEST(ZrSquadDataKits, ColourCodesRoundTrip)
{
    struct Case
    {
        ZrColor colour;
        u8 high, low;
    } cases[] = {
        {kWhite, 0xFF, 0xFF}, {kBlack, 0, 0}, {kRed, 0xF8, 0x00}, {kBlue, 0x00, 0x1F}, {ZrColor(0, 1, 0), 0x07, 0xE0},
        {ZrColor(2, -1, 0.5f), 0xF8, 0x10}, // channels out of range are held at the ends
    };
    for (const Case& c : cases) {
        u8 bytes[2];
        ZrSquadData::EncodeKitColour(c.colour, bytes);
        EXPECT_EQ(bytes[0], c.high);
        EXPECT_EQ(bytes[1], c.low);
    }
    u8 bytes[2];
    ZrSquadData::EncodeKitColour(ZrColor(0.5f, 0.25f, 0.75f), bytes);
    u8 again[2];
    ZrSquadData::EncodeKitColour(ZrSquadData::DecodeKitColour(bytes), again);
    EXPECT_EQ(std::memcmp(bytes, again, 2), 0);
}

TEST(ZrSquadDataKits, SummaryOfLayers)
{
    ZrKitTables tables = Tables();

    // Layers 1 to 7 at codes of 41 or more cover nothing: primary the base, secondary layer 1's stored colour.
    Kit hidden(kRed);
    hidden.Layer(1, kBlue, 41).Layer(2, kWhite, 255);
    ZrSquadData::GenerateKitSummary(hidden.m_au, tables);
    ExpectColour(hidden.Colour(2), kRed);
    ExpectColour(hidden.Colour(4), kBlue);
    EXPECT_EQ(hidden.m_au[6], 255);
    EXPECT_EQ(hidden.m_au[7], 0);

    // A base and one layer of 0.25: coverages 0.75 and 0.25.
    Kit quarter(kWhite);
    quarter.Layer(1, kRed, 10);
    quarter.m_au[7] = 9;
    ZrSquadData::GenerateKitSummary(quarter.m_au, tables);
    ExpectColour(quarter.Colour(2), kWhite);
    ExpectColour(quarter.Colour(4), kRed);
    EXPECT_EQ(quarter.m_au[6], 191);
    EXPECT_EQ(quarter.m_au[7], 0);

    // A layer that covers more than half becomes the primary colour.
    Kit mostly(kWhite);
    mostly.Layer(1, kBlue, 30);
    ZrSquadData::GenerateKitSummary(mostly.m_au, tables);
    ExpectColour(mostly.Colour(2), kBlue);
    ExpectColour(mostly.Colour(4), kWhite);
    EXPECT_EQ(mostly.m_au[6], 191);

    // Eight layers of one colour reduce to that colour alone.
    Kit same(kBlue);
    for (u32 i = 1; i < 8; ++i)
        same.Layer(i, kBlue, 8);
    ZrSquadData::GenerateKitSummary(same.m_au, tables);
    ExpectColour(same.Colour(2), kBlue);
    ExpectColour(same.Colour(4), kBlue);
    EXPECT_EQ(same.m_au[6], 255);

    // A white kit: the black armband (1) and the green vest (2) stand out most.
    Kit white(kWhite);
    ZrSquadData::GenerateKitSummary(white.m_au, tables);
    EXPECT_EQ(white.m_au[61], 0x12);
}

TEST(ZrSquadDataKits, ReduceMergesNearColoursAndSortsByCoverage)
{
    ZrSquadData::KitLayer layers[8] = {};
    layers[0] = {kWhite, 1.0f};
    layers[1] = {ZrColor(0, 0, 0.99f), 0.2f};
    layers[2] = {kRed, 0.5f};
    layers[3] = {kBlue, 0.2f}; // within 0.001 of layer 1: merged into it
    ZrSquadData::ReduceKitLayers(layers);
    // Coverages: white 1 x 0.8 x 0.5 x 0.8 = 0.32, blues 0.2 x 0.5 x 0.8 + 0.2 = 0.28, red 0.5 x 0.8 = 0.4.
    ExpectColour(layers[0].m_kColour, kRed);
    EXPECT_FLOAT_EQ(layers[0].m_fWeight, 0.4f / (0.4f + 0.32f));
    ExpectColour(layers[1].m_kColour, kWhite);
    EXPECT_FLOAT_EQ(layers[2].m_fWeight, 0.28f);
    EXPECT_NEAR(layers[2].m_kColour.m_fB, (0.99f * 0.08f + 0.2f) / 0.28f, 1e-6f);
}

TEST(ZrSquadDataKits, MostContrastingColourPrefersTheHigherIndexOnTies)
{
    const ZrColor equal[4] = {kRed, kRed, kRed, kRed};
    EXPECT_EQ(ZrSquadData::FindMostContrastingColour(kWhite, equal), 3u);
    const ZrColor palette[4] = {kBlack, kWhite, kBlack, kRed};
    EXPECT_EQ(ZrSquadData::FindMostContrastingColour(kWhite, palette), 2u);
    EXPECT_EQ(ZrSquadData::FindMostContrastingColour(kBlack, palette), 1u);
}

TEST_F(ZrSquadDataKitsWorld, UnsupportedDescriptionsStayAsTheyAre)
{
    ZrKitTables tables = Tables();
    u32 warnings = 0;
    for (u32 variant = 0; variant < 4; ++variant) {
        Kit kit(kRed);
        kit.Layer(1, kWhite, 20);
        if (variant == 0)
            kit.m_au[63] = 4;
        else if (variant == 1)
            kit.m_au[0] = 1;
        else if (variant == 2)
            kit.m_au[1] = 1;
        else
            kit.m_au[62] = 4;
        Kit before = kit;
        ZrSquadData::GenerateKitSummary(kit.m_au, tables);
        EXPECT_EQ(std::memcmp(kit.m_au, before.m_au, sizeof(kit.m_au)), 0);
        EXPECT_EQ(Warnings("Unsupported kit generation code\n"), ++warnings);
    }
}

TEST_F(ZrSquadDataKitsWorld, GenerateKitsOnAStoredSquad)
{
    ZrKitTables tables = Tables();
    ZrSquadData squad = AddSquad(u"Varnholm");
    const ZrColor colours[4][2] = {{kRed, kWhite}, {ZrColor(0, 1, 0), kBlack}, {kBlue, kWhite}, {kBlack, kRed}};
    for (u32 k = 0; k < 4; ++k) {
        Kit kit(colours[k][0]);
        kit.Layer(1, colours[k][1], 12);
        ZrDataTable::WriteBlock(m_pData->GetSquadsTable()->GetColumn(8 + k), squad.GetRecord(), kit.m_au, 64);
    }
    squad.GenerateKits(tables);

    u8 stored[4][100];
    u8 vest = 0xFF;
    for (u32 k = 0; k < 4; ++k) {
        ASSERT_EQ(squad.ReadKitDescription(k / 2, k % 2 == 1, stored[k], 100), 100u);
        EXPECT_EQ(ZrDataTable::ReadBlock(m_pData->GetSquadsTable()->GetColumn(8 + k), squad.GetRecord()).m_uLength,
                  64u);
        if (k > 0) {
            EXPECT_EQ(stored[k][61] & 15, vest);
        }
        vest = stored[k][61] & 15;
    }
    u8 kits[4][64];
    for (u32 k = 0; k < 4; ++k)
        std::memcpy(kits[k], stored[k], 64);
    EXPECT_EQ(vest, ZrSquadData::ChooseScrimmageVest(kits, tables));

    // The readers see the summary.
    ZrColor c;
    squad.GetKitColour(&c, 1, false, 0);
    ExpectColour(c, kBlue);
    EXPECT_FLOAT_EQ(squad.GetKitPrimaryShare(0, true), 178.0f / 255.0f);

    // A second run changes no byte.
    squad.GenerateKits(tables);
    for (u32 k = 0; k < 4; ++k) {
        u8 again[100];
        squad.ReadKitDescription(k / 2, k % 2 == 1, again, 100);
        EXPECT_EQ(std::memcmp(again, stored[k], 64), 0);
    }
}

TEST_F(ZrSquadDataKitsWorld, ClashColoursFallBackWhenTheSecondIsNegligible)
{
    ZrKitTables tables = Tables();
    ZrSquadData squad = AddSquad(u"Osk");
    Kit plain(kRed);
    ZrSquadData::EncodeKitColour(kBlue, plain.m_au + 28);
    Kit striped(kRed);
    striped.Layer(1, kWhite, 16);
    ZrDataTable::WriteBlock(m_pData->GetSquadsTable()->GetColumn(8), squad.GetRecord(), plain.m_au, 64);
    ZrDataTable::WriteBlock(m_pData->GetSquadsTable()->GetColumn(10), squad.GetRecord(), striped.m_au, 64);
    squad.GenerateKits(tables);

    ZrColor first, second;
    squad.GetKitClashColours(&first, &second, 0);
    ExpectColour(first, kRed);
    ExpectColour(second, kBlue);
    squad.GetKitClashColours(&first, &second, 1);
    ExpectColour(first, kRed);
    ExpectColour(second, kWhite);
}

// The distinct short name is the clash resolution's without storing it; the kit colours keep a second colour far
// enough from the first and take the kit's alternative colour for one too close to it.
TEST_F(ZrSquadDataKitsWorld, DistinctShortNameAndKitColours)
{
    ZrSquadData squad = AddSquad(u"Rovers");
    ZrSquadsDataTable::SetShortName(squad.GetRecord(), ZrString16(u"ROV"));
    EXPECT_EQ(Text(squad.GetDistinctShortName(ZrString16(u"ROV"))), std::u16string(u"ROE"));
    EXPECT_EQ(Text(ZrSquadsDataTable::GetShortName(squad.GetRecord())), std::u16string(u"ROV")) << "nothing stored";

    const struct
    {
        ZrColor m_kFirst, m_kSecond;
        bool m_bAlternative;
    } rows[] = {
        {kRed, kWhite, false},
        {kRed, ZrColor(0.97f, 0.02f, 0.02f), true},
        {kBlue, kBlue, true},
    };
    const ZrColor alternative = kWhite;
    for (const auto& row : rows) {
        u8 kit[ZrSquadData::KIT_BYTES] = {};
        ZrSquadData::EncodeKitColour(row.m_kFirst, kit + 2);
        ZrSquadData::EncodeKitColour(row.m_kSecond, kit + 4);
        ZrSquadData::EncodeKitColour(alternative, kit + 28);
        ZrSquadsDataTable::SetKit1(squad.GetRecord(), kit, sizeof(kit));
        ZrColor first, second;
        squad.GetKitColors(0, first, second);
        ZrColor storedFirst, storedSecond;
        squad.GetKitColour(&storedFirst, 0, false, 0);
        squad.GetKitColour(&storedSecond, 0, false, 1);
        EXPECT_EQ(first.m_fR, storedFirst.m_fR);
        const ZrColor& expected = row.m_bAlternative ? alternative : storedSecond;
        EXPECT_NEAR(second.m_fR, expected.m_fR, 0.02f) << row.m_bAlternative;
        EXPECT_NEAR(second.m_fG, expected.m_fG, 0.02f) << row.m_bAlternative;
        EXPECT_NEAR(second.m_fB, expected.m_fB, 0.02f) << row.m_bAlternative;
    }
}
