// ZrWorldGeneratorKits: the generator's kits, logos and short names. Kits are summarised by the game's own kit code
// with the loaded simulation configuration, and drawn again (a bounded number of times) until each squad's kits
// tell apart and any two squads of a league can meet in kits the match would accept.
#include "tools/world/ZrWorldGenerator.h"

#include "core/ZrLogger.h"
#include "data/ZrKitColorClash.h"
#include "data/ZrSquadData.h"

#include <algorithm>
#include <cstring>

static_assert(ZrWorldSquad::KIT_BYTES == ZrSquadData::KIT_BYTES, "a world kit is one kit description");

namespace
{
// Redraws of one squad's kits; the later half draws plain kits, which fit far more often.
constexpr u32 KIT_ATTEMPTS = 256;
constexpr u32 NAME_ATTEMPTS = 64;
constexpr u8 NO_PATTERN = 255;
// Pattern codes a layer may take: 0 covers the whole kit, which would hide the base.
constexpr u32 FIRST_PATTERN = 1, LAST_PATTERN = ZrKitTables::PATTERNS - 1;
constexpr u32 KIT_HOME = 0, KIT_HOME_KEEPER = 1, KIT_AWAY = 2, KIT_AWAY_KEEPER = 3;
// Logo layout: colour i (RGB565, high byte first) at bytes 2(i + 1), the shape in the high four bits of byte 46.
constexpr u32 LOGO_COLOURS = 3, LOGO_SHAPE_BYTE = 46, LOGO_SHAPES = 16;

ZrColor PoolColour(u32 rgb)
{
    return ZrColor(f32(rgb >> 16 & 0xFF) / 255.0f, f32(rgb >> 8 & 0xFF) / 255.0f, f32(rgb & 0xFF) / 255.0f);
}

struct Pairs
{
    ZrKitColorClash::Kit m_akOutfield[2];
    ZrKitColorClash::Kit m_akKeeper[2];
};

Pairs PairsOf(const ZrWorldSquad& s)
{
    return {{ZrSquadData::KitClashPairOf(s.m_aauKits[KIT_HOME], true),
             ZrSquadData::KitClashPairOf(s.m_aauKits[KIT_AWAY], true)},
            {ZrSquadData::KitClashPairOf(s.m_aauKits[KIT_HOME_KEEPER], false),
             ZrSquadData::KitClashPairOf(s.m_aauKits[KIT_AWAY_KEEPER], false)}};
}

// The two outfield kits tell apart, and each goalkeeper kit from both.
bool OwnKitsFit(const Pairs& p)
{
    if (!ZrKitColorClash::AreKitsDistinct(p.m_akOutfield[0], p.m_akOutfield[1]))
        return false;
    for (const ZrKitColorClash::Kit& keeper : p.m_akKeeper)
        if (!ZrKitColorClash::IsDistinctFromBoth(keeper, p.m_akOutfield[0], p.m_akOutfield[1]))
            return false;
    return true;
}

// Some pair of outfield kits lets the two squads meet with goalkeeper kits of their own.
bool CanMeet(const Pairs& a, const Pairs& b)
{
    for (const ZrKitColorClash::Kit& home : a.m_akOutfield) {
        for (const ZrKitColorClash::Kit& away : b.m_akOutfield) {
            ZrKitColorClash::GoalkeeperChoice choice{};
            if (ZrKitColorClash::ChooseGoalkeeperKits(home, away, a.m_akKeeper[0], a.m_akKeeper[1], b.m_akKeeper[0],
                                                      b.m_akKeeper[1], &choice))
                return true;
        }
    }
    return false;
}

std::u16string ShortNameOf(const std::u16string& name)
{
    ZrString16 text(name.c_str(), u32(name.size()));
    ZrString16 shortName = ZrSquadData::MakeShortName(text);
    return std::u16string(shortName.m_pText, shortName.m_uLength);
}
} // namespace

void ZrWorldGenerator::DrawKit(u8* kit, bool twoColours)
{
    const std::vector<u32>& pool = m_kDescription.m_vColours;
    u32 n = u32(pool.size());
    std::memset(kit, 0, ZrWorldSquad::KIT_BYTES);
    kit[63] = ZrSquadData::KIT_GENERATION_CODE;
    u32 base = Draw(n);
    ZrSquadData::EncodeKitColour(PoolColour(pool[base]), kit + 8);
    for (u32 layer = 1; layer < ZrSquadData::KIT_LAYERS; ++layer)
        kit[47 + layer] = NO_PATTERN;
    // A plain kit's shorts match it, so the colour the clash tests fall back on is the kit's own.
    u32 shorts = base;
    if (twoColours) {
        u32 second = (base + 1 + Draw(n - 1)) % n;
        ZrSquadData::EncodeKitColour(PoolColour(pool[second]), kit + 10);
        kit[48] = u8(Between(FIRST_PATTERN, LAST_PATTERN));
        shorts = Draw(n);
    }
    ZrSquadData::EncodeKitColour(PoolColour(pool[shorts]), kit + 28);
}

void ZrWorldGenerator::DrawKits(ZrWorldSquad* squad, bool plain)
{
    for (u32 k = 0; k < 4; ++k)
        DrawKit(squad->m_aauKits[k], !plain && Draw(3) != 0);
    ZrSquadData::GenerateKits(squad->m_aauKits, m_kKitTables);
}

void ZrWorldGenerator::DrawLogo(ZrWorldSquad* squad)
{
    std::memset(squad->m_auLogo, 0, sizeof(squad->m_auLogo));
    const u8* sources[LOGO_COLOURS] = {squad->m_aauKits[KIT_HOME] + 2, squad->m_aauKits[KIT_HOME] + 4,
                                       squad->m_aauKits[KIT_AWAY] + 2};
    for (u32 i = 0; i < LOGO_COLOURS; ++i)
        std::memcpy(squad->m_auLogo + 2 * (i + 1), sources[i], 2);
    squad->m_auLogo[LOGO_SHAPE_BYTE] = u8(Draw(LOGO_SHAPES) << 4);
}

void ZrWorldGenerator::MakeShortNamesUnique(const ZrWorldDivision& division)
{
    const ZrWorldDescription& d = m_kDescription;
    std::vector<std::u16string> taken;
    for (u32 index : division.m_vSquads) {
        ZrWorldSquad& squad = m_pWorld->m_vSquads[index];
        ZrWorldTown& town = m_pWorld->m_vTowns[squad.m_uTown];
        ZrWorldStadium& stadium = m_pWorld->m_vStadiums[squad.m_uStadium];
        const ZrWorldLanguage& language = d.m_vLanguages[d.m_vNations[squad.m_uNation].m_uLanguage];
        for (u32 attempt = 0; attempt < NAME_ATTEMPTS &&
                              std::find(taken.begin(), taken.end(), squad.m_strShortName) != taken.end();
             ++attempt) {
            // Another club word first; then another town, whose name the stadium carries too.
            if (attempt % 2 == 1) {
                std::u16string stadiumWord = stadium.m_strName.substr(town.m_strName.size());
                town.m_strName = UniqueTownName(language);
                stadium.m_strName = town.m_strName + stadiumWord;
            }
            squad.m_strName = town.m_strName + u" " + Pick(d.m_vClubWords);
            squad.m_strShortName = ShortNameOf(squad.m_strName);
        }
        taken.push_back(squad.m_strShortName);
    }
}

void ZrWorldGenerator::AddKitsAndShortNames()
{
    // The configuration set for the world, else the process's.
    m_kKitTables = m_pConfig ? ZrKitTables::From(m_pConfig) : ZrKitTables::Current();
    std::vector<bool> done(m_pWorld->m_vSquads.size(), false);
    std::vector<Pairs> pairs(m_pWorld->m_vSquads.size());
    auto drawUntilFit = [&](u32 index, const std::vector<u32>& rivals) {
        ZrWorldSquad& squad = m_pWorld->m_vSquads[index];
        for (u32 attempt = 0; attempt < KIT_ATTEMPTS; ++attempt) {
            DrawKits(&squad, attempt >= KIT_ATTEMPTS / 2);
            pairs[index] = PairsOf(squad);
            bool fits = OwnKitsFit(pairs[index]);
            for (size_t r = 0; fits && r < rivals.size(); ++r)
                fits = CanMeet(pairs[index], pairs[rivals[r]]);
            if (fits)
                return;
        }
        ZR_LOG_WARNING("World generator: the kits of squad %u still clash\n", index);
    };

    for (const ZrWorldDivision& division : m_pWorld->m_vDivisions) {
        if (division.m_eType != ZrWorldDivision::TYPE_LEAGUE)
            continue;
        std::vector<u32> rivals;
        for (u32 index : division.m_vSquads) {
            drawUntilFit(index, rivals);
            done[index] = true;
            rivals.push_back(index);
        }
    }
    for (u32 index = 0; index < m_pWorld->m_vSquads.size(); ++index)
        if (!done[index])
            drawUntilFit(index, {});

    for (ZrWorldSquad& squad : m_pWorld->m_vSquads) {
        DrawLogo(&squad);
        squad.m_strShortName = ShortNameOf(squad.m_strName);
    }
    for (const ZrWorldDivision& division : m_pWorld->m_vDivisions)
        if (division.m_eType == ZrWorldDivision::TYPE_LEAGUE)
            MakeShortNamesUnique(division);
}
