// ZrWorldGenerator: draws the world from one ZrRandUint in a fixed order; only integer draws take part, so no
// library or platform difference can change a generated world.
#include "tools/world/ZrWorldGenerator.h"

#include "core/ZrLogger.h"

#include <algorithm>

const u8 ZrWorldGenerator::s_auDefenderRoles[6] = {65, 65, 69, 73, 81, 101};
const u8 ZrWorldGenerator::s_auMidfielderRoles[7] = {66, 66, 82, 98, 70, 74, 102};
const u8 ZrWorldGenerator::s_auAttackerRoles[2] = {99, 67};

namespace
{
// Wing-backs and wingers of the right side are drawn as the left ones, then mirrored half of the time.
u8 Mirror(u8 role)
{
    return (role & 4) ? u8((role & ~4) | 8) : role;
}

enum ELine : u32
{
    LINE_GOALKEEPER,
    LINE_DEFENCE,
    LINE_MIDFIELD,
    LINE_ATTACK,
};

// Added to a player's skills by his line, in the skill column order of ZrWorldPlayer.
const i32 s_aaiLineBonus[4][ZrWorldPlayer::SKILL_COUNT] = {
    {-10, -5, 5, 0, 5, 20, -30, -20, -10, -20, -25, 10, -20, 0, 0, 0},
    {0, 5, 8, 8, 5, -30, -15, -10, 0, 12, -10, 8, -10, 0, 0, 5},
    {0, 8, -5, 0, 0, -30, -5, 5, 10, 0, 5, 0, 10, 0, 0, 5},
    {8, 0, 5, 0, 0, -30, 12, 5, -5, -15, 10, 5, 5, 0, 0, 0},
};

// The stock shapes: eleven pitch roles, then the bench's seven. Their names are language tags; the text is what the
// special formations and the squads' own ones are called.
struct Shape
{
    const char16_t* m_pTag;
    const char16_t* m_pText;
    u8 m_auRoles[ZrWorldFormation::POSITIONS];
};

#define ZR_WORLD_BENCH 64, 65, 73, 66, 70, 98, 99
const Shape s_akShapes[] = {
    {u"ZR_TACTICAL_MODULE_442", u"4-4-2", {64, 69, 65, 65, 73, 70, 66, 66, 74, 67, 67, ZR_WORLD_BENCH}},
    {u"ZR_TACTICAL_MODULE_433", u"4-3-3", {64, 69, 65, 65, 73, 66, 66, 66, 102, 99, 106, ZR_WORLD_BENCH}},
    {u"ZR_TACTICAL_MODULE_4231", u"4-2-3-1", {64, 69, 65, 65, 73, 82, 82, 102, 98, 106, 99, ZR_WORLD_BENCH}},
    {u"ZR_TACTICAL_MODULE_451", u"4-5-1", {64, 69, 65, 65, 73, 70, 66, 82, 66, 74, 99, ZR_WORLD_BENCH}},
    {u"ZR_TACTICAL_MODULE_352", u"3-5-2", {64, 65, 65, 65, 101, 82, 105, 66, 66, 67, 67, ZR_WORLD_BENCH}},
    {u"ZR_TACTICAL_MODULE_532", u"5-3-2", {64, 101, 65, 81, 65, 105, 66, 66, 66, 67, 67, ZR_WORLD_BENCH}},
};
#undef ZR_WORLD_BENCH
constexpr u32 SHAPE_COUNT = sizeof(s_akShapes) / sizeof(s_akShapes[0]);

// Takers of the formations without a squad: central, left and right free kicks, left and right defence throw-ins,
// left and right attack throw-ins, left and right corners, penalties, captain.
const u8 s_auDefaultTakers[ZrWorldFormation::SET_PIECES] = {6, 5, 8, 1, 4, 5, 8, 7, 6, 9, 2};

// Eighths of a box, middle first.
const u32 s_auEighths[7] = {4, 3, 5, 2, 6, 1, 7};

// A head from the same draw as the traits (no draw of the generator moves): one of the 16 faces, one of the 6 hair
// colours, no hat, and glasses for about one player in eight.
u64 HeadData(u64 bits)
{
    const u64 face = (bits >> 56) % 16;
    const u64 hair = (bits >> 48 & 0xFF) % 6;
    const u64 glasses = (bits >> 4 & 7) == 0 ? 1 + (bits & 3) : 15;
    return face << 56 | hair << 48 | (0xF0 | glasses) << 40;
}
} // namespace

ZrWorldGenerator::ZrWorldGenerator(const ZrWorldDescription& description, u32 seed,
                                   const ZrFormationInformation* boxes)
    : m_kDescription(description), m_pBoxes(boxes), m_kRandom(static_cast<i32>(seed))
{
}

u32 ZrWorldGenerator::Draw(u32 count)
{
    return count ? m_kRandom.Next() % count : 0;
}

u32 ZrWorldGenerator::Between(u32 lo, u32 hi)
{
    return lo + Draw(hi - lo + 1);
}

std::u16string ZrWorldGenerator::Compose(const std::vector<std::u16string>& starts,
                                         const std::vector<std::u16string>& ends)
{
    std::u16string name = Pick(starts);
    name += Pick(ends);
    // Syllables are written in any case; names start with a capital.
    if (name[0] >= u'a' && name[0] <= u'z')
        name[0] = char16_t(name[0] - u'a' + u'A');
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= u'A' && name[i] <= u'Z')
            name[i] = char16_t(name[i] - u'A' + u'a');
    }
    return name;
}

std::u16string ZrWorldGenerator::UniqueTownName(const ZrWorldLanguage& language)
{
    std::u16string name;
    for (u32 attempt = 0; attempt < 32; ++attempt) {
        name = Compose(language.m_vTownStarts, language.m_vTownEnds);
        if (m_kTownNames.insert(name).second)
            return name;
    }
    // Small pools run out: number the name, as new towns beside an old one are.
    for (u32 k = 2;; ++k) {
        std::u16string numbered = name + u" ";
        for (char c : std::to_string(k))
            numbered += char16_t(c);
        if (m_kTownNames.insert(numbered).second)
            return numbered;
    }
}

u32 ZrWorldGenerator::AddName(ZrWorld::ENames table, const std::u16string& name, u32 nation)
{
    std::vector<ZrWorldName>& names = m_pWorld->m_avNames[table];
    auto found = m_akNameIndex[table].emplace(std::make_pair(nation, name), u32(names.size()));
    if (found.second)
        names.push_back(ZrWorldName{name, nation, 0});
    return found.first->second;
}

ZrWorldPerson ZrWorldGenerator::MakePerson(u32 nation, ZrWorld::ENames first, ZrWorld::ENames surname)
{
    const ZrWorldLanguage& language = m_kDescription.m_vLanguages[m_kDescription.m_vNations[nation].m_uLanguage];
    ZrWorldPerson person;
    person.m_strFirstName = Pick(language.m_vFirstNames);
    person.m_strSurname = Compose(language.m_vSurnameStarts, language.m_vSurnameEnds);
    person.m_uNation = nation;
    m_pWorld->m_avNames[first][AddName(first, person.m_strFirstName, nation)].m_uCount++;
    m_pWorld->m_avNames[surname][AddName(surname, person.m_strSurname, nation)].m_uCount++;
    return person;
}

void ZrWorldGenerator::AddPlayer(u32 squad, u32 nation, u32 level, u8 role)
{
    const ZrWorldDescription& d = m_kDescription;
    const ZrWorldLanguage& language = d.m_vLanguages[d.m_vNations[nation].m_uLanguage];
    ZrWorldPlayer p = {};
    p.m_uPlayerId = m_uNextPlayerId++;
    p.m_uSquad = squad;
    p.m_uNation = nation;
    p.m_uFirstName = AddName(ZrWorld::NAMES_PLAYER_FIRST, Pick(language.m_vFirstNames), nation);
    p.m_uSurname = AddName(ZrWorld::NAMES_PLAYER_SURNAME, Compose(language.m_vSurnameStarts, language.m_vSurnameEnds),
                           nation);
    m_pWorld->m_avNames[ZrWorld::NAMES_PLAYER_FIRST][p.m_uFirstName].m_uCount++;
    m_pWorld->m_avNames[ZrWorld::NAMES_PLAYER_SURNAME][p.m_uSurname].m_uCount++;

    u32 age = Between(17, 35);
    p.m_uBirthYear = d.m_uYear - age;
    p.m_uBirthMonth = Between(1, 12);
    p.m_uBirthDay = Between(1, 28);
    p.m_uJoinYear = Between(std::max(d.m_uYear - std::min(age - 16, 8u), p.m_uBirthYear + 16), d.m_uYear);
    // Players are born in a town of their nation; the squad's own town when the nation has no other yet.
    std::vector<u32> towns;
    for (u32 t = 0; t < m_pWorld->m_vTowns.size(); ++t) {
        if (m_pWorld->m_vTowns[t].m_uNation == nation)
            towns.push_back(t);
    }
    p.m_uBirthTown = towns.empty() ? m_pWorld->m_vSquads[squad].m_uTown : towns[Draw(u32(towns.size()))];
    const bool free = squad == ZrWorldPlayer::NO_SQUAD;
    p.m_uHeight = Between(168, 200);
    p.m_uWeight = p.m_uHeight - 100 + Between(0, 16) - 8;
    u32 foot = Draw(20);
    p.m_uFoot = foot < 14 ? 0 : foot < 19 ? 1 : 2;

    u32 line = role & 3;
    p.m_auRoles[0] = (role & 4) && Draw(2) ? Mirror(role) : role;
    if (line != LINE_GOALKEEPER && Draw(2)) {
        const u8* roles = line == LINE_DEFENCE ? s_auDefenderRoles : line == LINE_MIDFIELD ? s_auMidfielderRoles
                                                                                         : s_auAttackerRoles;
        u32 count = line == LINE_DEFENCE ? 6 : line == LINE_MIDFIELD ? 7 : 2;
        u8 second = roles[Draw(count)];
        if (second != p.m_auRoles[0])
            p.m_auRoles[1] = second;
    }

    i32 own = i32(level) + i32(Draw(21)) - 10;
    for (u32 s = 0; s < ZrWorldPlayer::SKILL_COUNT; ++s) {
        i32 v = own + s_aaiLineBonus[line][s] + i32(Draw(17)) - 8;
        // The skills the role's row weighs are raised, up to 12 points for a quarter of the weight or more.
        if (m_pConfig)
            v += std::min(12, i32(m_pConfig->GetRoleWeights(p.m_auRoles[0]).Get(s) * 48.0f + 0.5f));
        p.m_auSkills[s] = u8(std::clamp(v, 0, 100));
    }
    for (u32 t = 0; t < ZrWorldPlayer::TRAIT_COUNT; ++t)
        p.m_aiTraits[t] = i8(i32(Draw(201)) - 100); // -100..100, both ends included
    p.m_uTraitBits = u64(m_kRandom.Next()) << 32 | m_kRandom.Next();
    p.m_uHeadData = HeadData(p.m_uTraitBits);
    u32 sameLine = 0;
    for (u32 other : free ? std::vector<u32>() : m_pWorld->m_vSquads[squad].m_vPlayers)
        sameLine += (m_pWorld->m_vPlayers[other].m_auRoles[0] & 3) == line ? 1 : 0;
    p.m_uShirtNumber = free ? 0 : ShirtNumber(line, sameLine);
    if (!free)
        m_pWorld->m_vSquads[squad].m_vPlayers.push_back(u32(m_pWorld->m_vPlayers.size()));
    m_pWorld->m_vPlayers.push_back(p);
}

u8 ZrWorldGenerator::ShirtNumber(u32 line, u32 n)
{
    // The game's ranges: goalkeepers 12-18; then two ranges each for defenders, midfielders and attackers.
    static const u8 kRanges[4][4] = {{12, 19, 0, 0}, {20, 39, 80, 85}, {40, 59, 86, 91}, {60, 79, 92, 97}};
    const u8* r = kRanges[line & 3];
    const u32 first = u32(r[1] - r[0]);
    if (n < first)
        return u8(r[0] + n);
    n -= first;
    return n < u32(r[3] - r[2]) ? u8(r[2] + n) : 0;
}

u32 ZrWorldGenerator::AddSquad(u32 nation, u32 level)
{
    const ZrWorldDescription& d = m_kDescription;
    const ZrWorldNationDesc& n = d.m_vNations[nation];
    const ZrWorldLanguage& language = d.m_vLanguages[n.m_uLanguage];

    ZrWorldTown town;
    town.m_strName = UniqueTownName(language);
    town.m_uNation = nation;
    town.m_uClimate = n.m_uClimate;
    town.m_uLocation = Draw(4);
    town.m_fMapX = n.m_fMapX + f32(Draw(1000)) / 10.0f;
    town.m_fMapY = n.m_fMapY + f32(Draw(1000)) / 10.0f;
    u32 townIndex = u32(m_pWorld->m_vTowns.size());
    m_pWorld->m_vTowns.push_back(town);

    ZrWorldStadium stadium;
    stadium.m_strName = town.m_strName + u" " + Pick(d.m_vStadiumWords);
    stadium.m_uTown = townIndex;
    stadium.m_uCapacity = 2000 + level * 400 + Draw(10000);
    u32 stadiumIndex = u32(m_pWorld->m_vStadiums.size());
    m_pWorld->m_vStadiums.push_back(stadium);

    ZrWorldSquad squad;
    // Every squad has a town of its own, whose name is unique, so the squad's name is too.
    squad.m_strName = town.m_strName + u" " + Pick(d.m_vClubWords);
    for (size_t i = 0; i < town.m_strName.size() && squad.m_strShortName.size() < 3; ++i) {
        char16_t c = town.m_strName[i];
        squad.m_strShortName += c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
    }
    squad.m_uNation = nation;
    squad.m_uTown = townIndex;
    squad.m_uStadium = stadiumIndex;
    squad.m_uCoach = u32(m_pWorld->m_vCoaches.size());
    m_pWorld->m_vCoaches.push_back(MakePerson(nation, ZrWorld::NAMES_COACH_FIRST, ZrWorld::NAMES_COACH_SURNAME));
    u32 colours = u32(d.m_vColours.size());
    squad.m_auColours[0] = Draw(colours);
    squad.m_auColours[1] = (squad.m_auColours[0] + 1 + Draw(colours - 1)) % colours;
    squad.m_fOverallValue = 0.0f;
    u32 index = u32(m_pWorld->m_vSquads.size());
    m_pWorld->m_vSquads.push_back(squad);

    // 3 goalkeepers and lines within their ranges, 22 to 30 in all.
    u32 defenders, midfielders, attackers, total;
    do {
        defenders = Between(MIN_LINE, MAX_LINE);
        midfielders = Between(MIN_LINE, MAX_LINE);
        attackers = Between(MIN_ATTACKERS, MAX_ATTACKERS);
        total = GOALKEEPERS + defenders + midfielders + attackers;
    } while (total < MIN_SQUAD || total > MAX_SQUAD);
    u32 squadLevel = u32(std::clamp(i32(level) + i32(Draw(17)) - 8, 5, 95));
    for (u32 i = 0; i < GOALKEEPERS; ++i)
        AddPlayer(index, nation, squadLevel, ROLE_GOALKEEPER);
    for (u32 i = 0; i < defenders; ++i)
        AddPlayer(index, nation, squadLevel, s_auDefenderRoles[Draw(6)]);
    for (u32 i = 0; i < midfielders; ++i)
        AddPlayer(index, nation, squadLevel, s_auMidfielderRoles[Draw(7)]);
    for (u32 i = 0; i < attackers; ++i)
        AddPlayer(index, nation, squadLevel, s_auAttackerRoles[Draw(2)]);

    u32 sum = 0, count = 0;
    for (u32 p : m_pWorld->m_vSquads[index].m_vPlayers) {
        for (u8 skill : m_pWorld->m_vPlayers[p].m_auSkills)
            sum += skill;
        count += ZrWorldPlayer::SKILL_COUNT;
    }
    m_pWorld->m_vSquads[index].m_fOverallValue = f32(sum) / f32(count * 100);
    return index;
}

bool ZrWorldGenerator::PlaceInBox(u8 role, u32 k, u32 n, f32* x, f32* y) const
{
    for (u32 b = 0; b < m_pBoxes->GetBoxCount(); ++b) {
        const ZrFormationInformation::Box& box = m_pBoxes->GetBox(b);
        if (box.m_uRole != role)
            continue;
        // Places of one role spread across the box; an earlier box may cover part of it, so every candidate is
        // asked for its role.
        f32 spread = f32(k + 1) / f32(n + 1);
        for (u32 yi = 0; yi < 8; ++yi) {
            f32 fy = yi == 0 ? spread : f32(s_auEighths[yi - 1]) / 8.0f;
            for (u32 xi : s_auEighths) {
                f32 px = box.m_fMinX + (box.m_fMaxX - box.m_fMinX) * f32(xi) / 8.0f;
                f32 py = box.m_fMinY + (box.m_fMaxY - box.m_fMinY) * fy;
                if (px >= 0.0f && px <= 1.0f && py >= 0.0f && py <= 1.0f &&
                    m_pBoxes->GetRoleFromPosition(px, py) == role) {
                    *x = px;
                    *y = py;
                    return true;
                }
            }
        }
    }
    ZR_LOG_ERROR("World generator: the pitch boxes have no place of role %u\n", u32(role));
    return false;
}

bool ZrWorldGenerator::AddFormation(u32 shape, u8 type, u32 squad, const std::u16string& name)
{
    const Shape& s = s_akShapes[shape];
    ZrWorldFormation f = {};
    f.m_uId = u32(m_pWorld->m_vFormations.size()) + 1;
    f.m_strName = name;
    f.m_uType = type;
    f.m_uSquad = squad;
    for (u32 p = 0; p < ZrWorldFormation::POSITIONS; ++p) {
        // The pitch and the bench spread their places apart.
        u32 first = p < 11 ? 0 : 11, end = p < 11 ? 11 : ZrWorldFormation::POSITIONS;
        u32 k = 0, n = 0;
        for (u32 q = first; q < end; ++q) {
            if (s.m_auRoles[q] == s.m_auRoles[p]) {
                k += q < p ? 1 : 0;
                ++n;
            }
        }
        ZrWorldFormationPosition& position = f.m_akPositions[p];
        position.m_uRoleId = m_uNextRoleId++;
        position.m_uRole = s.m_auRoles[p];
        position.m_uPlayer = ZrWorldFormationPosition::NO_PLAYER;
        if (!PlaceInBox(position.m_uRole, k, n, &position.m_fX, &position.m_fY))
            return false;
    }
    for (u32 i = 0; i < ZrWorldFormation::SET_PIECES; ++i)
        f.m_auSetPieces[i] = s_auDefaultTakers[i];

    if (squad != ZrWorldFormation::NO_SQUAD) {
        // Each place takes the first free player of its role, then of its line, then any, pitch before bench.
        const std::vector<u32>& players = m_pWorld->m_vSquads[squad].m_vPlayers;
        std::vector<bool> used(players.size(), false);
        for (u32 group = 0; group < 2; ++group) {
            u32 first = group == 0 ? 0 : 11, end = group == 0 ? 11 : ZrWorldFormation::POSITIONS;
            for (u32 pass = 0; pass < 3; ++pass) {
                for (u32 p = first; p < end; ++p) {
                    ZrWorldFormationPosition& position = f.m_akPositions[p];
                    for (u32 i = 0; i < players.size() && position.m_uPlayer == ZrWorldFormationPosition::NO_PLAYER;
                         ++i) {
                        u8 role = m_pWorld->m_vPlayers[players[i]].m_auRoles[0];
                        bool fits = pass == 2 || (pass == 0 ? role == position.m_uRole
                                                            : (role & 3) == (position.m_uRole & 3));
                        if (!used[i] && fits) {
                            used[i] = true;
                            position.m_uPlayer = players[i];
                        }
                    }
                }
            }
        }
        // Takers and captain stand on the pitch, never in goal.
        for (u32 i = 0; i < ZrWorldFormation::SET_PIECES; ++i)
            f.m_auSetPieces[i] = u8(Between(1, 10));
        m_pWorld->m_vSquads[squad].m_uFormation = u32(m_pWorld->m_vFormations.size());
    }
    m_pWorld->m_vFormations.push_back(f);
    return true;
}

bool ZrWorldGenerator::AddFormations()
{
    for (u32 shape = 0; shape < SHAPE_COUNT; ++shape) {
        if (!AddFormation(shape, 0, ZrWorldFormation::NO_SQUAD, s_akShapes[shape].m_pTag))
            return false;
    }
    // The user's default, the match working copy and the one of the other squads start as a 4-4-2.
    for (u8 type : {u8(2), u8(8), u8(16)}) {
        if (!AddFormation(0, type, ZrWorldFormation::NO_SQUAD, s_akShapes[0].m_pText))
            return false;
    }
    for (u32 squad = 0; squad < m_pWorld->m_vSquads.size(); ++squad) {
        u32 shape = Draw(SHAPE_COUNT);
        if (!AddFormation(shape, 1, squad, s_akShapes[shape].m_pText))
            return false;
    }
    return true;
}

bool ZrWorldGenerator::Generate(ZrWorld* world)
{
    const ZrWorldDescription& d = m_kDescription;
    *world = ZrWorld();
    world->m_pDescription = &d;
    m_pWorld = world;

    // Every first name of a pool is listed, used or not, so later draws can find it by nation.
    for (u32 n = 0; n < d.m_vNations.size(); ++n) {
        for (const std::u16string& name : d.m_vLanguages[d.m_vNations[n].m_uLanguage].m_vFirstNames) {
            AddName(ZrWorld::NAMES_PLAYER_FIRST, name, n);
            AddName(ZrWorld::NAMES_COACH_FIRST, name, n);
            AddName(ZrWorld::NAMES_REFEREE_FIRST, name, n);
        }
    }

    std::vector<u32> firstLeagues;
    for (u32 n = 0; n < d.m_vNations.size(); ++n) {
        const ZrWorldNationDesc& nation = d.m_vNations[n];
        std::vector<u32> nationSquads;
        for (u32 l = 0; l < nation.m_vLeagues.size(); ++l) {
            const ZrWorldCompetition& league = nation.m_vLeagues[l];
            ZrWorldDivision division{&league, ZrWorldDivision::TYPE_LEAGUE, n, {}};
            for (u32 s = 0; s < league.m_uSquads; ++s) {
                u32 squad = AddSquad(n, league.m_uLevel);
                division.m_vSquads.push_back(squad);
                nationSquads.push_back(squad);
            }
            if (l == 0)
                firstLeagues.push_back(u32(world->m_vDivisions.size()));
            world->m_vDivisions.push_back(std::move(division));
        }
        world->m_vDivisions.push_back(
            ZrWorldDivision{&nation.m_kCup, ZrWorldDivision::TYPE_NATIONAL_CUP, n, std::move(nationSquads)});
    }

    // The continental cup takes the strongest squads of each first league; the first of equals wins.
    if (d.m_bContinentalCup) {
    ZrWorldDivision continental{&d.m_kContinentalCup, ZrWorldDivision::TYPE_CONTINENTAL_CUP,
                                ZrWorldDivision::NO_NATION, {}};
    for (u32 league : firstLeagues) {
        std::vector<u32> squads = world->m_vDivisions[league].m_vSquads;
        std::stable_sort(squads.begin(), squads.end(), [world](u32 a, u32 b) {
            return world->m_vSquads[a].m_fOverallValue > world->m_vSquads[b].m_fOverallValue;
        });
        squads.resize(d.m_kContinentalCup.m_uPerNation);
        continental.m_vSquads.insert(continental.m_vSquads.end(), squads.begin(), squads.end());
    }
    world->m_vDivisions.push_back(std::move(continental));
    }

    // The friendly division's own squads come from every nation in turn.
    ZrWorldDivision friendly{&d.m_kFriendly, ZrWorldDivision::TYPE_FRIENDLY, ZrWorldDivision::NO_NATION, {}};
    for (u32 s = 0; s < d.m_kFriendly.m_uSquads; ++s)
        friendly.m_vSquads.push_back(AddSquad(s % u32(d.m_vNations.size()), d.m_kFriendly.m_uLevel));
    world->m_vDivisions.push_back(std::move(friendly));

    // Referees of a nation's competitions come from it; those of the others from every nation in turn.
    u32 turn = 0;
    for (u32 v = 0; v < world->m_vDivisions.size(); ++v) {
        const ZrWorldDivision& division = world->m_vDivisions[v];
        u32 count = division.m_eType == ZrWorldDivision::TYPE_LEAGUE ? d.m_uRefereesPerLeague : d.m_uRefereesPerCup;
        for (u32 r = 0; r < count; ++r) {
            u32 nation = division.m_uNation != ZrWorldDivision::NO_NATION ? division.m_uNation
                                                                          : turn++ % u32(d.m_vNations.size());
            world->m_vReferees.push_back(
                ZrWorldReferee{MakePerson(nation, ZrWorld::NAMES_REFEREE_FIRST, ZrWorld::NAMES_REFEREE_SURNAME), v});
        }
    }

    // Spare names for people made later in a career; they count in no name table.
    for (u32 f = 0; f < FAKE_NAMES; ++f) {
        u32 nation = Draw(u32(d.m_vNations.size()));
        const ZrWorldLanguage& language = d.m_vLanguages[d.m_vNations[nation].m_uLanguage];
        ZrWorldPerson person;
        person.m_strFirstName = Pick(language.m_vFirstNames);
        person.m_strSurname = Compose(language.m_vSurnameStarts, language.m_vSurnameEnds);
        person.m_uNation = nation;
        world->m_vFakeNames.push_back(person);
    }

    AddKitsAndShortNames();
    bool ok = !m_pBoxes || AddFormations();
    AddFreePlayers();
    m_pWorld = nullptr;
    return ok;
}

void ZrWorldGenerator::AddFreePlayers()
{
    const ZrWorldDescription& d = m_kDescription;
    static const u8 kRoles[4] = {ROLE_GOALKEEPER, 65, 66, 67};
    for (u32 n = 0; n < d.m_vNations.size(); ++n) {
        const std::vector<ZrWorldCompetition>& leagues = d.m_vNations[n].m_vLeagues;
        u32 level = leagues.empty() ? 50 : leagues.back().m_uLevel;
        for (u32 i = 0; i < FREE_PLAYERS_PER_NATION; ++i)
            AddPlayer(ZrWorldPlayer::NO_SQUAD, n, level, kRoles[i % 4]);
    }
}
