// ZrWorldGenerator: turns a world description and a seed into the world's rows (towns, stadiums, squads, players,
// persons, divisions, referees, name tables and formations), the same rows for the same seed on every machine.
#pragma once

#include "core/ZrRandomizer.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrSquadData.h"
#include "data/ZrSimulationConfig.h"
#include "tools/world/ZrWorldDescription.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct ZrWorldTown
{
    std::u16string m_strName;
    u32 m_uNation;
    u32 m_uClimate;
    u32 m_uLocation;
    f32 m_fMapX;
    f32 m_fMapY;
};

struct ZrWorldStadium
{
    std::u16string m_strName;
    u32 m_uTown;
    u32 m_uCapacity;
};

struct ZrWorldPlayer
{
    // Skill columns in table order: speed, stamina, aerial ability, strength, integrity, handling, finishing,
    // free kicks, passing, marking, dribbling, positioning, creativity, leadership, determination, team work.
    static constexpr u32 SKILL_COUNT = 16;
    static constexpr u32 TRAIT_COUNT = 5; // openness, conscientiousness, extroversion, agreeableness, neuroticism

    static constexpr u32 NO_SQUAD = ~0u; // a free player

    u32 m_uPlayerId;
    u32 m_uSquad;
    u32 m_uNation;
    u32 m_uFirstName; // index into the nation's entries of ZrWorld::m_avNames[NAMES_PLAYER_FIRST]
    u32 m_uSurname;
    u32 m_uJoinYear;
    u32 m_uBirthYear;
    u32 m_uBirthMonth;
    u32 m_uBirthDay;
    u32 m_uBirthTown;
    u32 m_uHeight;
    u32 m_uWeight;
    u32 m_uFoot; // 0 right, 1 left, 2 both
    u8 m_auRoles[4];
    u8 m_auSkills[SKILL_COUNT];
    u8 m_uShirtNumber;
    // The bits his personality traits are taken from, and his head as the faces script reads it: byte 0 his face
    // (0-15), byte 1 his hair colour (0-5), byte 2 his default hat (bits 4-7) and glasses (bits 0-3), 15 for none.
    u64 m_uTraitBits;
    u64 m_uHeadData;
    i8 m_aiTraits[TRAIT_COUNT];
};

struct ZrWorldSquad
{
    std::u16string m_strName;
    std::u16string m_strShortName;
    u32 m_uNation;
    u32 m_uTown;
    u32 m_uStadium;
    u32 m_uCoach; // index into ZrWorld::m_vCoaches
    u32 m_auColours[2];
    static constexpr u32 KIT_BYTES = 64, LOGO_BYTES = 48;
    // First outfield, first goalkeeper, second outfield, second goalkeeper, summarised as the game does.
    u8 m_aauKits[4][KIT_BYTES] = {};
    u8 m_auLogo[LOGO_BYTES] = {};
    f32 m_fOverallValue;
    std::vector<u32> m_vPlayers; // indexes into ZrWorld::m_vPlayers
    u32 m_uFormation = ~0u;      // index into ZrWorld::m_vFormations, none without the pitch boxes
    u32 m_uCaptain = ~0u;        // index into ZrWorld::m_vPlayers, none until the game's rule chose one
};

struct ZrWorldDivision
{
    enum EType : u32
    {
        TYPE_FRIENDLY = 0,
        TYPE_LEAGUE = 1,
        TYPE_NATIONAL_CUP = 2,
        TYPE_CONTINENTAL_CUP = 3,
    };
    static constexpr u32 NO_NATION = ~0u;

    const ZrWorldCompetition* m_pCompetition;
    EType m_eType;
    u32 m_uNation;
    std::vector<u32> m_vSquads;
};

struct ZrWorldPerson
{
    std::u16string m_strFirstName;
    std::u16string m_strSurname;
    u32 m_uNation;
};

struct ZrWorldReferee
{
    ZrWorldPerson m_kPerson;
    u32 m_uDivision;
};

// One row of a by-nation name table: the name, its nation and how many generated people carry it.
struct ZrWorldName
{
    std::u16string m_strName;
    u32 m_uNation;
    u32 m_uCount;
};

struct ZrWorldFormationPosition
{
    static constexpr u32 NO_PLAYER = ~0u;

    u32 m_uRoleId;
    f32 m_fX;
    f32 m_fY;
    u8 m_uRole;
    u32 m_uPlayer; // index into ZrWorld::m_vPlayers
};

// A formation: stock ones (type 0, named by a language tag), the three special ones (types 2, 8 and 16) and one of
// type 1 per squad, whose positions hold the squad's players.
struct ZrWorldFormation
{
    static constexpr u32 POSITIONS = 18;
    static constexpr u32 SET_PIECES = 11; // ten takers, then the captain
    static constexpr u32 NO_SQUAD = ~0u;

    u32 m_uId;
    std::u16string m_strName;
    u8 m_uType;
    u32 m_uSquad;
    ZrWorldFormationPosition m_akPositions[POSITIONS];
    u8 m_auSetPieces[SET_PIECES];
};

struct ZrWorld
{
    enum ENames : u32
    {
        NAMES_PLAYER_FIRST,
        NAMES_PLAYER_SURNAME,
        NAMES_COACH_FIRST,
        NAMES_COACH_SURNAME,
        NAMES_REFEREE_FIRST,
        NAMES_REFEREE_SURNAME,
        NAMES_COUNT,
    };

    const ZrWorldDescription* m_pDescription = nullptr;
    std::vector<ZrWorldTown> m_vTowns;
    std::vector<ZrWorldStadium> m_vStadiums;
    std::vector<ZrWorldSquad> m_vSquads;
    std::vector<ZrWorldPlayer> m_vPlayers;
    std::vector<ZrWorldPerson> m_vCoaches;
    std::vector<ZrWorldDivision> m_vDivisions;
    std::vector<ZrWorldReferee> m_vReferees;
    std::vector<ZrWorldPerson> m_vFakeNames;
    std::vector<ZrWorldFormation> m_vFormations;
    std::vector<ZrWorldName> m_avNames[NAMES_COUNT];

    const std::u16string& PlayerFirstName(const ZrWorldPlayer& p) const
    {
        return m_avNames[NAMES_PLAYER_FIRST][p.m_uFirstName].m_strName;
    }
    const std::u16string& PlayerSurname(const ZrWorldPlayer& p) const
    {
        return m_avNames[NAMES_PLAYER_SURNAME][p.m_uSurname].m_strName;
    }
};

class ZrWorldGenerator
{
public:
    // Role codes by line (bit fields: 64 a role, low two bits the line, 4 left, 8 right, 16 deeper, 32 advanced).
    static constexpr u8 ROLE_GOALKEEPER = 64;
    static const u8 s_auDefenderRoles[6];
    static const u8 s_auMidfielderRoles[7];
    static const u8 s_auAttackerRoles[2];

    static constexpr u32 GOALKEEPERS = 3;
    static constexpr u32 MIN_SQUAD = 22, MAX_SQUAD = 30;
    static constexpr u32 MIN_LINE = 6, MAX_LINE = 12;          // defenders, midfielders
    static constexpr u32 MIN_ATTACKERS = 3, MAX_ATTACKERS = 9;
    static constexpr u32 FAKE_NAMES = 200;
    // Free players of each nation, one per line in turn, at the level of its lowest league.
    static constexpr u32 FREE_PLAYERS_PER_NATION = 4;

    // Formations are placed on the pitch boxes; without boxes the world has none.
    ZrWorldGenerator(const ZrWorldDescription& description, u32 seed, const ZrFormationInformation* boxes = nullptr);

    // Skills then lean towards what the first role's weights ask for; without a configuration only the line counts.
    void SetSimulationConfig(const ZrSimulationConfig* config) { m_pConfig = config; }

    // The shirt number of the n-th player (from 0) of a line, from the line's ranges; 0 past them.
    static u8 ShirtNumber(u32 line, u32 n);

    // Fills the world; always succeeds on a description that Parse accepted. False only when the boxes have no
    // point for a role of the formations (logged).
    bool Generate(ZrWorld* world);

private:
    u32 Draw(u32 count);                      // 0 .. count - 1
    u32 Between(u32 lo, u32 hi);              // lo .. hi
    const std::u16string& Pick(const std::vector<std::u16string>& pool) { return pool[Draw(u32(pool.size()))]; }
    std::u16string Compose(const std::vector<std::u16string>& starts, const std::vector<std::u16string>& ends);
    std::u16string UniqueTownName(const ZrWorldLanguage& language);
    u32 AddName(ZrWorld::ENames table, const std::u16string& name, u32 nation);
    ZrWorldPerson MakePerson(u32 nation, ZrWorld::ENames first, ZrWorld::ENames surname);
    u32 AddSquad(u32 nation, u32 level);
    // squad NO_SQUAD makes a free player.
    void AddPlayer(u32 squad, u32 nation, u32 level, u8 role);
    // Drawn after everything else, so the rest of the world stays as it was without them.
    void AddFreePlayers();
    bool AddFormations();
    bool AddFormation(u32 shape, u8 type, u32 squad, const std::u16string& name);
    // Kits and logos, summarised with the loaded simulation configuration and drawn again until every squad's kits
    // tell apart and any two squads of a league can meet; then short names, unique within each league.
    void AddKitsAndShortNames();
    void DrawKit(u8* kit, bool twoColours);
    void DrawKits(ZrWorldSquad* squad, bool plain);
    void DrawLogo(ZrWorldSquad* squad);
    void MakeShortNamesUnique(const ZrWorldDivision& division);
    // The k-th of n places of a role inside its box: false when no point of the box has that role.
    bool PlaceInBox(u8 role, u32 k, u32 n, f32* x, f32* y) const;

    const ZrWorldDescription& m_kDescription;
    const ZrFormationInformation* m_pBoxes;
    const ZrSimulationConfig* m_pConfig = nullptr;
    ZrKitTables m_kKitTables;
    u32 m_uNextRoleId = 1;
    ZrWorld* m_pWorld = nullptr;
    ZrRandUint m_kRandom;
    u32 m_uNextPlayerId = 1;
    std::map<std::pair<u32, std::u16string>, u32> m_akNameIndex[ZrWorld::NAMES_COUNT];
    std::set<std::u16string> m_kTownNames;
};
