// ZrSaveGameHeader: what the load and save menus show of a save without opening its databases: who manages which
// club, which day of which season, when it was saved and with which content packs.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrSaveGameHeader : public ZrRefObject
{
public:
    // Version 1 added the content packs, version 2 the start year; older headers read back the initial values.
    static constexpr u32 CLASS_VERSION = 2;
    static constexpr u32 INITIAL_START_YEAR = 2012;
    // The squad's logo record, written as "0x" and two upper-case hexadecimal digits per byte.
    static constexpr u32 LOGO_BYTES = 48;

    ZrSaveGameHeader() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The names joined by "#"; empty when there are none.
    void SetContentPacks(const std::vector<ZrString8>& names);
    void SetTeamLogo(const u8 (&logo)[LOGO_BYTES]);
    // The computer's clock in C time seconds; also takes the start year from the game timer's setting.
    void StampForSave(i64 unixSeconds);

    bool m_bTutorialGame = false;
    ZrString16 m_strUserName;
    ZrString16 m_strUserTeam;
    ZrString8 m_strTeamLogo;
    ZrString8 m_strDLCs;
    // The phase director's day type: 0 a training day at the club grounds, 1 a match day.
    u32 m_eDayType = 0;
    ZrDate m_kRealWorldDate;
    u32 m_uSeason = 0;
    u32 m_uWeek = 0;
    u32 m_uStartYear = INITIAL_START_YEAR;
};
