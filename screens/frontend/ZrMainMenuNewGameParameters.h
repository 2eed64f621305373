// ZrMainMenuNewGameParameters: what the front end gathers for a new career (the chosen squad, the manager's name,
// the club's name, logo and four kits, the customised players, the user database) and hands to the main menu's new
// game; ZrMainMenuNewGameParametersWithEvents adds the kit and logo editor's working state and one change event per
// member, so the menu's pages hear what another page changed.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrDelegateList.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "db/ZrDbRowRef.h"
#include "rtti/ZrRttiObject.h"

class ZrMainMenuNewGameParameters : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u32 LOGO_BYTES = 48;
    static constexpr u32 KIT_BYTES = 100;
    static constexpr u32 KIT_COUNT = 4;
    static constexpr u32 MAX_PLAYERS = 30;
    // A player's birth date before anyone sets it (year 1, day 1).
    static constexpr u64 DEFAULT_BIRTH_DATE = 97517568;

    struct Player
    {
        ZrDbRowRef m_kRow{0, 0};
        ZrString16 m_strFirstName;
        ZrString16 m_strSurname;
        ZrString16 m_strNickName;
        ZrDbRowRef m_kNationality{0, 0};
        // The Players column ePreferredFoot.
        u32 m_uPreferredFoot = 2;
        ZrDate m_kBirthDate = ZrDate::FromPacked(DEFAULT_BIRTH_DATE);
        // The Players column uHeight (8 bits used).
        u32 m_uHeight = 0;
    };

    ZrMainMenuNewGameParameters() = default;
    // Both copy every member but the database path: only the manager-name page stores that path, so a copy starts
    // with an empty one and an assignment keeps its own.
    ZrMainMenuNewGameParameters(const ZrMainMenuNewGameParameters& other);
    ZrMainMenuNewGameParameters& operator=(const ZrMainMenuNewGameParameters& other);

    // The squad's row, name, logo and kits as stored (kits 0 to 3: first, first goalkeeper, second, second
    // goalkeeper); the players untouched. False (logged) without a squad row.
    bool SetFromSquad(const ZrDbRowRef& squad);

    ZrDbRowRef m_kTeam{0, 0};
    // The division whose list the squad was chosen from.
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
    // The user database the manager-name page loaded last.
    ZrPath m_kDatabasePath;

private:
    void CopyRecord(const ZrMainMenuNewGameParameters& other);
};

class ZrMainMenuNewGameParametersWithEvents : public ZrMainMenuNewGameParameters
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // The change events. Each is a list of ZrDelegate::FunctionPointers2 delegates called as
    // (listener, this parameters object, index): index points to the entry's u32 index for the per-kit and
    // per-player events, and is null for the others.
    enum EEvent : u32
    {
        EVENT_NATION_CHANGED = 0,
        EVENT_TEAM_CHANGED = 1,
        EVENT_DIVISION_CHANGED = 2,
        EVENT_CUSTOMISE_TEAM_CHANGED = 3,
        EVENT_SPARE_NAME_CHANGED = 4,
        EVENT_TEAM_NAME_CHANGED = 5,
        EVENT_LOGO_CHANGED = 6,
        EVENT_CURRENT_LOGO_CHANGED = 7,
        EVENT_KIT_CHANGED = 8,
        EVENT_CURRENT_KIT_CHANGED = 9,
        EVENT_CURRENT_KIT_INDEX_CHANGED = 10,
        EVENT_EDITED_PORTION_CHANGED = 11,
        EVENT_EDITED_LAYER_CHANGED = 12,
        EVENT_NEW_LAYER_CHANGED = 13,
        EVENT_EDITED_PORTIONS_CHANGED = 14,
        EVENT_TEAM_MODIFIED_CHANGED = 15,
        EVENT_COMPANION_KITS_MADE_CHANGED = 16,
        EVENT_PLAYER_COUNT_CHANGED = 17,
        EVENT_PLAYER_ROW_CHANGED = 18,
        EVENT_PLAYER_FIRST_NAME_CHANGED = 19,
        EVENT_PLAYER_SURNAME_CHANGED = 20,
        EVENT_PLAYER_NICK_NAME_CHANGED = 21,
        EVENT_PLAYER_NATIONALITY_CHANGED = 22,
        EVENT_PLAYER_PREFERRED_FOOT_CHANGED = 23,
        EVENT_PLAYER_BIRTH_DATE_CHANGED = 24,
        EVENT_PLAYER_HEIGHT_CHANGED = 25,
        EVENT_COUNT = 26,
    };

    // The edited portion's values.
    enum EPortion : u32
    {
        PORTION_SHIRT = 0,
        PORTION_SHORTS = 1,
        PORTION_SOCKS = 2,
        PORTION_LOGO = 3,
    };

    // The bits of the edited portions.
    static constexpr u32 EDITED_SHIRT = 1;
    static constexpr u32 EDITED_SHORTS = 2;
    static constexpr u32 EDITED_SOCKS = 4;

    // Every member of the working state zeroed (the reset values come with Reset).
    ZrMainMenuNewGameParametersWithEvents() = default;
    // The record but the database path, the working state but the default kits (zeroed) and defaults restored
    // (false); no listener.
    ZrMainMenuNewGameParametersWithEvents(const ZrMainMenuNewGameParametersWithEvents& other);
    // Through the setters, so only members that differ raise their events; defaults restored and the database path
    // are not assigned, and of the default kits only the one at the source's current kit index.
    ZrMainMenuNewGameParametersWithEvents& operator=(const ZrMainMenuNewGameParametersWithEvents& other);

    // The values of an abandoned set-up, each through its setter so listeners see the reset.
    void Reset();

    ZrDelegateList& GetEvent(EEvent event) { return m_akEvents[event]; }

    // Each setter stores a value that differs from the stored one and raises the member's event; an equal value does
    // nothing. Codes are compared byte for byte; a null code or an index out of range logs one line and changes
    // nothing.
    // Also clears the division and with it the team.
    void SetNation(const ZrDbRowRef& nation);
    // Raises only its own event.
    void SetTeam(const ZrDbRowRef& team);
    // Also clears the team.
    void SetDivision(u32 division);
    void SetCustomiseTeam(bool customise);
    void SetSpareName(const ZrStringBase16& name);
    void SetTeamName(const ZrStringBase16& name);
    void SetLogo(const u8* code);
    void SetCurrentLogo(const u8* code);
    void SetKit(u32 index, const u8* code);
    void SetCurrentKit(const u8* code);
    void SetCurrentKitIndex(u32 index);
    void SetEditedPortion(u32 portion);
    void SetEditedLayer(i32 layer);
    void SetNewLayer(bool isNew);
    void SetEditedPortions(u32 portions);
    void SetTeamModified(bool modified);
    void SetCompanionKitsMade(bool made);
    // No event.
    void SetDefaultsRestored(bool restored);
    // A count above MAX_PLAYERS is refused.
    void SetPlayerCount(u32 count);
    // No event.
    void SetDefaultKit(u32 index, const u8* code);

    // Any index below MAX_PLAYERS is stored; the event is raised only for an index below the player count.
    void SetPlayerRow(u32 index, const ZrDbRowRef& row);
    void SetPlayerFirstName(u32 index, const ZrStringBase16& name);
    void SetPlayerSurname(u32 index, const ZrStringBase16& name);
    void SetPlayerNickName(u32 index, const ZrStringBase16& name);
    void SetPlayerNationality(u32 index, const ZrDbRowRef& nation);
    void SetPlayerPreferredFoot(u32 index, u32 foot);
    void SetPlayerBirthDate(u32 index, const ZrDate& date);
    void SetPlayerHeight(u32 index, u32 height);

    ZrDelegateList m_akEvents[EVENT_COUNT];
    // The logo and the kit being edited.
    u8 m_aCurrentLogo[LOGO_BYTES] = {};
    u8 m_aCurrentKit[KIT_BYTES] = {};
    // The kits as loaded from the chosen squad, before editing.
    u8 m_aDefaultKits[KIT_COUNT][KIT_BYTES] = {};
    ZrDbRowRef m_kNation{0, 0};
    // Which of the kits is edited.
    u32 m_uCurrentKitIndex = 0;
    // An EPortion.
    u32 m_uEditedPortion = 0;
    // 0-based layer of the edited portion; negative for none.
    i32 m_iEditedLayer = 0;
    // The edited layer was just added and is not confirmed yet.
    bool m_bNewLayer = false;
    // EDITED_ bits of the portions the user entered.
    u32 m_uEditedPortions = 0;
    // The user changed the name, logo, kits or players.
    bool m_bTeamModified = false;
    // Kits 1 to 3 were made from kit 0.
    bool m_bCompanionKitsMade = false;
    // The user took the default kit.
    bool m_bDefaultsRestored = false;

private:
    void Raise(EEvent event);
    void Raise(EEvent event, u32 index);
    // Player entry to write, or null (logged) beyond the table.
    Player* PlayerAt(u32 index, const char* setter);
};
