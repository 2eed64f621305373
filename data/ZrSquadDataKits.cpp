// ZrSquadDataKits: the squad's short names and the summaries of its four kits (dominant colours, their shares,
// armband and scrimmage vest), kept apart from the squad's other rules.
#include "data/ZrSquadData.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "data/ZrDataTables.h"
#include "data/ZrKitColorClash.h"
#include "data/ZrSimulationConfig.h"

#include <cstring>
#include <vector>

ZR_SETTING_UINT(g_uMaxCharTeamShortName, "ZR_SIMULATION_MAX_CHAR_TEAM_SHORT_NAME", ZrSettings::CATEGORY_TUNABLE, 3);
ZR_SETTING_FLOAT(g_fKitClashSimilarity, "ZR_SIMULATION_KIT_CLASH_SIMILARITY", ZrSettings::CATEGORY_TUNABLE, 0.001f);

namespace
{
// Byte positions of a kit description.
constexpr u32 KIT_PRIMARY = 2, KIT_SECONDARY = 4, KIT_SHARE = 6, KIT_SHARE_PAD = 7, KIT_LAYER_COLOURS = 8,
              KIT_FALLBACK = 28, KIT_PATTERNS = 47, KIT_MARKS = 61, KIT_FLAGS = 62, KIT_CODE = 63;
// The Squads column of the first outfield kit; kit k's outfield column is this + 2k, its goalkeeper's the next.
constexpr u32 SQUADS_KIT1_COLUMN = 8;

// A name never yields fewer than one letter, whatever the setting says.
u32 ShortNameLength()
{
    return g_uMaxCharTeamShortName ? g_uMaxCharTeamShortName : 1;
}

ZrString16 Upper(const ZrStringBase16& text, u32 limit)
{
    u32 n = text.m_uLength < limit ? text.m_uLength : limit;
    ZrString16 out(n);
    for (u32 i = 0; i < n; ++i)
        out.AppendChar(static_cast<char16_t>(ZrText::FoldUpper(text.m_pText[i])));
    return out;
}

// Words between single spaces: an empty word between two spaces stays, a last word is always there.
std::vector<ZrString16> NameWords(const ZrStringBase16& name)
{
    std::vector<ZrString16> words;
    ZrString16 whole(name);
    ZrString16::List pieces = whole.Split(u' ');
    for (const ZrString16::List::Node* node = pieces.First(); node; node = pieces.Next(node))
        words.push_back(node->m_str);
    if (words.empty())
        words.emplace_back();
    return words;
}

f32 SquaredDistance(const ZrColor& a, const ZrColor& b)
{
    f32 dr = a.m_fR - b.m_fR, dg = a.m_fG - b.m_fG, db = a.m_fB - b.m_fB;
    return dr * dr + dg * dg + db * db;
}

bool IsSupportedKit(const u8* d)
{
    return d[0] == 0 && d[1] == 0 && (d[KIT_FLAGS] & 7) == 0 && d[KIT_CODE] == ZrSquadData::KIT_GENERATION_CODE;
}

const ZrDbColumn* KitColumn(u32 kit, bool goalkeeper)
{
    return ZrSquadsDataTable::GetBound() ? ZrSquadsDataTable::GetBound()->GetColumn(SQUADS_KIT1_COLUMN + 2 * kit +
                                                                                    (goalkeeper ? 1 : 0))
                                         : nullptr;
}

// The first 64 bytes of the stored kit, zero beyond what the column holds.
void ReadKit(u32 record, u32 kit, bool goalkeeper, u8 out[ZrSquadData::KIT_BYTES])
{
    std::memset(out, 0, ZrSquadData::KIT_BYTES);
    const ZrDbColumn* column = KitColumn(kit, goalkeeper);
    if (!column || !record)
        return;
    ZrDataBlock block = ZrDataTable::ReadBlock(column, record);
    u32 capacity = column->GetLength();
    if (block.m_pBytes)
        std::memcpy(out, block.m_pBytes, capacity < ZrSquadData::KIT_BYTES ? capacity : ZrSquadData::KIT_BYTES);
}

void WriteKit(u32 record, u32 kit, bool goalkeeper, const u8 bytes[ZrSquadData::KIT_BYTES])
{
    const ZrDbColumn* column = KitColumn(kit, goalkeeper);
    if (column && record)
        ZrDataTable::WriteBlock(column, record, bytes, ZrSquadData::KIT_BYTES);
}

// Kit order of the four columns: (kit, goalkeeper).
const u32 kKitOf[4] = {0, 0, 1, 1};
const bool kKeeperOf[4] = {false, true, false, true};
} // namespace

ZrKitTables ZrKitTables::Current()
{
    return From(ZrSimulationConfig::Instance());
}

ZrKitTables ZrKitTables::From(const ZrSimulationConfig* config)
{
    ZrKitTables tables;
    for (u32 i = 0; i < PATTERNS; ++i)
        tables.m_afPatternFractions[i] = config ? config->GetKitFraction(i) : 0.0f;
    for (u32 i = 0; i < 4; ++i) {
        ZrVec3 armband = config ? config->GetArmbandColor(i) : ZrVec3(1, 1, 1);
        ZrVec3 vest = config ? config->GetScrimmageVestColor(i) : ZrVec3(1, 1, 1);
        tables.m_akArmbands[i] = ZrColor(armband.m_fX, armband.m_fY, armband.m_fZ);
        tables.m_akVests[i] = ZrColor(vest.m_fX, vest.m_fY, vest.m_fZ);
    }
    return tables;
}

//-----------------------------------------------------------------------------
// Short names
//-----------------------------------------------------------------------------

ZrString16 ZrSquadData::MakeShortName(const ZrStringBase16& name)
{
    if (name.m_uLength == 0)
        return ZrString16();
    std::vector<ZrString16> words = NameWords(name);
    ZrString16 letters;
    if (words.size() == 1) {
        letters = words[0];
    } else if (words.size() == 2) {
        if (words[0].m_uLength)
            letters.AppendChar(words[0].m_pText[0]);
        letters.Append(words[1]);
    } else {
        for (const ZrString16& word : words)
            if (word.m_uLength)
                letters.AppendChar(word.m_pText[0]);
    }
    return Upper(letters, ShortNameLength());
}

ZrString16 ZrSquadData::ResolveShortNameClash(const ZrStringBase16& other) const
{
    ZrString16 candidate = GetDistinctShortName(other);
    ZrSquadsDataTable::SetShortName(m_pkRecord, candidate);
    return candidate;
}

ZrString16 ZrSquadData::GetDistinctShortName(const ZrStringBase16& other) const
{
    u32 length = ShortNameLength();
    std::vector<ZrString16> words = NameWords(ZrSquadsDataTable::GetName(m_pkRecord));
    u32 count = static_cast<u32>(words.size());
    u32 k = count >= 2 ? (count < length ? count : length) : 1;
    ZrString16 prefix;
    for (u32 i = 0; i + 1 < k; ++i)
        if (words[i].m_uLength)
            prefix.AppendChar(words[i].m_pText[0]);
    ZrString16 w = words[k - 1];
    ZrString16 candidate;
    for (;;) {
        ZrString16 joined = prefix;
        joined.Append(w);
        candidate = Upper(joined, length);
        if (!ZrSameText(candidate, other) || w.m_uLength <= length + 1)
            break;
        // The candidate's last letter becomes the word's next one.
        w.Erase(length - k, 1);
    }
    if (ZrSameText(candidate, other))
        ZR_LOG_WARNING("%s", "Unable to find a solution for a clash between team short names!\n");
    return candidate;
}

//-----------------------------------------------------------------------------
// Kit colours
//-----------------------------------------------------------------------------

ZrColor ZrSquadData::DecodeKitColour(const u8* bytes)
{
    u32 high = bytes[0], low = bytes[1];
    u32 r = high >> 3, g = ((high & 7) << 3) | (low >> 5), b = low & 31;
    return ZrColor(r / 31.0f, g / 63.0f, b / 31.0f);
}

void ZrSquadData::EncodeKitColour(const ZrColor& colour, u8* bytes)
{
    auto channel = [](f32 v, u32 top) {
        f32 scaled = v * static_cast<f32>(top) + 0.5f;
        u32 n = scaled <= 0.0f ? 0 : static_cast<u32>(scaled);
        return n > top ? top : n;
    };
    u32 r = channel(colour.m_fR, 31), g = channel(colour.m_fG, 63), b = channel(colour.m_fB, 31);
    bytes[0] = static_cast<u8>(r * 8 + (g >> 3));
    bytes[1] = static_cast<u8>(((g & 7) * 32) + b);
}

//-----------------------------------------------------------------------------
// Kit summary
//-----------------------------------------------------------------------------

void ZrSquadData::ReduceKitLayers(KitLayer layers[KIT_LAYERS])
{
    // Visible coverage: a layer is hidden where the layers painted after it cover it.
    f32 start[KIT_LAYERS];
    for (u32 i = 0; i < KIT_LAYERS; ++i)
        start[i] = layers[i].m_fWeight;
    for (u32 i = 0; i < KIT_LAYERS; ++i) {
        f32 w = start[i];
        for (u32 j = i + 1; j < KIT_LAYERS; ++j)
            w *= 1.0f - start[j];
        layers[i].m_fWeight = w;
    }

    u32 n = KIT_LAYERS;
    for (u32 i = 0; i < n; ++i) {
        if (!(layers[i].m_fWeight > 0.0f))
            continue;
        ZrColor c = layers[i].m_kColour;
        for (u32 j = i + 1; j < n;) {
            KitLayer& a = layers[i];
            KitLayer& b = layers[j];
            if (b.m_fWeight > 0.0f && SquaredDistance(c, b.m_kColour) < g_fKitClashSimilarity) {
                f32 sum = a.m_fWeight + b.m_fWeight;
                a.m_kColour = ZrColor((a.m_kColour.m_fR * a.m_fWeight + b.m_kColour.m_fR * b.m_fWeight) / sum,
                                      (a.m_kColour.m_fG * a.m_fWeight + b.m_kColour.m_fG * b.m_fWeight) / sum,
                                      (a.m_kColour.m_fB * a.m_fWeight + b.m_kColour.m_fB * b.m_fWeight) / sum);
                a.m_fWeight = sum;
                layers[j] = layers[n - 1];
                --n;
            } else {
                ++j;
            }
        }
    }

    // Stable: a layer moves ahead only when strictly heavier.
    for (u32 i = 1; i < n; ++i) {
        KitLayer moving = layers[i];
        u32 j = i;
        for (; j > 0 && moving.m_fWeight > layers[j - 1].m_fWeight; --j)
            layers[j] = layers[j - 1];
        layers[j] = moving;
    }

    if (n == 1) {
        layers[1].m_kColour = layers[0].m_kColour;
        layers[0].m_fWeight = 1.0f;
    } else {
        f32 t = layers[0].m_fWeight + layers[1].m_fWeight;
        layers[0].m_fWeight = t > 0.0f ? layers[0].m_fWeight / t : 1.0f;
    }
}

u32 ZrSquadData::FindMostContrastingColour(const ZrColor& colour, const ZrColor palette[4])
{
    u32 best = 3;
    f32 bestDistance = SquaredDistance(palette[3], colour);
    for (u32 i = 3; i-- > 0;) {
        f32 d = SquaredDistance(palette[i], colour);
        if (d > bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void ZrSquadData::GenerateKitSummary(u8* d, const ZrKitTables& tables)
{
    if (!IsSupportedKit(d)) {
        ZR_LOG_WARNING("%s", "Unsupported kit generation code\n");
        return;
    }
    KitLayer layers[KIT_LAYERS];
    for (u32 i = 0; i < KIT_LAYERS; ++i) {
        layers[i].m_kColour = DecodeKitColour(d + KIT_LAYER_COLOURS + 2 * i);
        f32 w = 1.0f;
        if (i > 0) {
            u32 code = d[KIT_PATTERNS + i];
            w = code < ZrKitTables::PATTERNS ? tables.m_afPatternFractions[code] : 0.0f;
            w = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
        }
        layers[i].m_fWeight = w;
    }
    ReduceKitLayers(layers);
    EncodeKitColour(layers[0].m_kColour, d + KIT_PRIMARY);
    EncodeKitColour(layers[1].m_kColour, d + KIT_SECONDARY);
    f32 s = layers[0].m_fWeight;
    d[KIT_SHARE_PAD] = 0;
    d[KIT_SHARE] = static_cast<u8>(255.0f * s);
    const ZrColor& p = layers[0].m_kColour;
    const ZrColor& q = layers[1].m_kColour;
    ZrColor blend(p.m_fR * s + q.m_fR * (1.0f - s), p.m_fG * s + q.m_fG * (1.0f - s),
                  p.m_fB * s + q.m_fB * (1.0f - s));
    u32 armband = FindMostContrastingColour(blend, tables.m_akArmbands);
    u32 vest = FindMostContrastingColour(blend, tables.m_akVests);
    d[KIT_MARKS] = static_cast<u8>(armband * 16 + vest);
}

u32 ZrSquadData::ChooseScrimmageVest(const u8 kits[4][KIT_BYTES], const ZrKitTables& tables)
{
    ZrColor firsts[4], seconds[4];
    for (u32 k = 0; k < 4; ++k) {
        firsts[k] = DecodeKitColour(kits[k] + KIT_PRIMARY);
        seconds[k] = DecodeKitColour(kits[k] + KIT_SECONDARY);
        f32 share = 100.0f - 100.0f * (kits[k][KIT_SHARE] / 255.0f);
        ZrKitColorClash::IgnoreMinorColor(&firsts[k], &seconds[k], share);
    }
    f32 best = 0.0f;
    u32 chosen = 0;
    for (u32 v = 4; v-- > 0;) {
        f32 least = 0.0f;
        for (u32 k = 0; k < 4; ++k) {
            f32 a = ZrKitColorClash::Distance(tables.m_akVests[v], firsts[k]);
            f32 b = ZrKitColorClash::Distance(tables.m_akVests[v], seconds[k]);
            f32 nearer = a < b ? a : b;
            least = k == 0 || nearer < least ? nearer : least;
        }
        if (least > best) {
            best = least;
            chosen = v;
        }
    }
    return chosen;
}

void ZrSquadData::GenerateKits(u8 kits[4][KIT_BYTES], const ZrKitTables& tables)
{
    for (u32 k = 0; k < 4; ++k)
        GenerateKitSummary(kits[k], tables);
    u32 vest = ChooseScrimmageVest(kits, tables);
    for (u32 k = 0; k < 4; ++k)
        kits[k][KIT_MARKS] = static_cast<u8>((kits[k][KIT_MARKS] & 0xF0) | vest);
}

void ZrSquadData::GenerateKits(const ZrKitTables& tables) const
{
    u8 kits[4][KIT_BYTES];
    for (u32 k = 0; k < 4; ++k)
        ReadKit(m_pkRecord, kKitOf[k], kKeeperOf[k], kits[k]);
    GenerateKits(kits, tables);
    for (u32 k = 0; k < 4; ++k)
        WriteKit(m_pkRecord, kKitOf[k], kKeeperOf[k], kits[k]);
}

void ZrSquadData::ChooseScrimmageVest(const ZrKitTables& tables) const
{
    u8 kits[4][KIT_BYTES];
    for (u32 k = 0; k < 4; ++k)
        ReadKit(m_pkRecord, kKitOf[k], kKeeperOf[k], kits[k]);
    u32 vest = ChooseScrimmageVest(kits, tables);
    for (u32 k = 0; k < 4; ++k) {
        kits[k][KIT_MARKS] = static_cast<u8>((kits[k][KIT_MARKS] & 0xF0) | vest);
        WriteKit(m_pkRecord, kKitOf[k], kKeeperOf[k], kits[k]);
    }
}

//-----------------------------------------------------------------------------
// Kit readers
//-----------------------------------------------------------------------------

u32 ZrSquadData::ReadKitDescription(u32 kit, bool goalkeeper, u8* out, u32 size) const
{
    const ZrDbColumn* column = kit < 2 ? KitColumn(kit, goalkeeper) : nullptr;
    if (!column || !m_pkRecord)
        return 0;
    ZrDataBlock block = ZrDataTable::ReadBlock(column, m_pkRecord);
    u32 n = column->GetLength() < size ? column->GetLength() : size;
    if (!block.m_pBytes)
        return 0;
    std::memcpy(out, block.m_pBytes, n);
    return n;
}

void ZrSquadData::GetKitColour(ZrColor* out, u32 kit, bool goalkeeper, u32 index) const
{
    u8 d[KIT_BYTES];
    ReadKit(m_pkRecord, kit & 1, goalkeeper, d);
    *out = DecodeKitColour(d + (index ? KIT_SECONDARY : KIT_PRIMARY));
}

f32 ZrSquadData::GetKitPrimaryShare(u32 kit, bool goalkeeper) const
{
    u8 d[KIT_BYTES];
    ReadKit(m_pkRecord, kit & 1, goalkeeper, d);
    return d[KIT_SHARE] / 255.0f;
}

void ZrSquadData::GetKitFallbackColour(ZrColor* out, u32 kit) const
{
    u8 d[KIT_BYTES];
    ReadKit(m_pkRecord, kit & 1, false, d);
    *out = DecodeKitColour(d + KIT_FALLBACK);
}

void ZrSquadData::GetKitColors(u32 kit, ZrColor& first, ZrColor& second) const
{
    GetKitColour(&first, kit, false, 0);
    GetKitColour(&second, kit, false, 1);
    if (ZrKitColorClash::IsClose(first, second,
                                 ZrSettings::GetFloatUnsafe("ZR_SIMULATION_KITCLASH_LOWERBOUND_COLORDISTANCE")))
        GetKitFallbackColour(&second, kit);
}

void ZrSquadData::GetKitClashColours(ZrColor* first, ZrColor* second, u32 kit) const
{
    ZrKitColorClash::Kit pair = GetKitClashPair(kit & 1, false);
    *first = pair.m_kFirst;
    *second = pair.m_kSecond;
}

ZrKitColorClash::Kit ZrSquadData::GetKitClashPair(u32 kit, bool goalkeeper) const
{
    u8 d[KIT_BYTES];
    ReadKit(m_pkRecord, kit & 1, goalkeeper, d);
    return KitClashPairOf(d, !goalkeeper);
}

ZrKitColorClash::Kit ZrSquadData::KitClashPairOf(const u8* description, bool outfield)
{
    ZrKitColorClash::Kit pair{DecodeKitColour(description + KIT_PRIMARY), DecodeKitColour(description + KIT_SECONDARY)};
    f32 share = 100.0f - 100.0f * (description[KIT_SHARE] / 255.0f);
    if (ZrKitColorClash::IgnoreMinorColorLoose(&pair.m_kFirst, &pair.m_kSecond, share) && outfield)
        pair.m_kSecond = DecodeKitColour(description + KIT_FALLBACK);
    return pair;
}
