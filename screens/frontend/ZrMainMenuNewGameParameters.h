// ZrMainMenuNewGameParameters: what the front end gathers for a new career (the chosen squad, the manager's name,
// the club's name, logo and four kits, the customised players) and hands to the main menu's new game. Least form:
// the record without its change events; a caller without the menu fills it from a squad row.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "db/ZrDbRowRef.h"

class ZrMainMenuNewGameParameters
{
public:
    static constexpr u32 LOGO_BYTES = 48;
    static constexpr u32 KIT_BYTES = 100;
    static constexpr u32 KIT_COUNT = 4;
    static constexpr u32 MAX_PLAYERS = 30;

    struct Player
    {
        ZrDbRowRef m_kRow{0, 0};
        ZrString16 m_strFirstName;
        ZrString16 m_strSurname;
        ZrString16 m_strNickName;
        ZrDbRowRef m_kNationality{0, 0};
        u32 m_uPreferredFoot = 2;
        ZrDate m_kBirthDate;
        u32 m_uHeight = 0;
    };

    // The squad's row, name, logo and kits as stored (kits 0 to 3: first, first goalkeeper, second, second
    // goalkeeper); the players untouched. False (logged) without a squad row.
    bool SetFromSquad(const ZrDbRowRef& squad);

    ZrDbRowRef m_kTeam{0, 0};
    u32 m_uDivision = 0;
    bool m_bCustomiseTeam = false;
    ZrString16 m_strTeamName;
    // The manager's name.
    ZrString16 m_strSpareName;
    u8 m_aLogo[LOGO_BYTES] = {};
    u8 m_aKits[KIT_COUNT][KIT_BYTES] = {};
    // Valid entries of m_aPlayers; at most MAX_PLAYERS.
    u32 m_uPlayerCount = 0;
    Player m_aPlayers[MAX_PLAYERS];
};
