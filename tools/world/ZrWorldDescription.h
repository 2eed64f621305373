// ZrWorldDescription: the hand-written world a generator run starts from (nations, competitions, name and colour
// pools), read from XML and checked, so that the generator itself never meets a bad value.
//
// <world year="2013" bench="7" substitutions="3">
//   <language id="north" firstNames="Arvo,Belin" surnameStarts="Kor,Val" surnameEnds="vik,ten"
//             townStarts="Mar,Tol" townEnds="by,holm"/>
//   <clubWords items="Athletic,Sporting"/>  <stadiumWords items="Park,Arena"/>  <colours items="#1020A0,#FFFFFF"/>
//   <nation name="Valdor" label="VAL" interfaceName="Valdor" language="north" climate="1" buildingsStyle="0"
//           race="0" icon="1" mapX="0" mapY="0">
//     <league label="VAL_L1" name=".." interfaceName=".." calendarName=".." script="League" squads="20"
//             importance="1" level="75"/>          (leagues in order of rank; level: mean skill of its squads)
//     <cup label="VAL_CUP" name=".." interfaceName=".." calendarName=".." script="Cup" importance="0.6"/>
//   </nation>
//   <continentalCup label=".." ... perNation="4"/> (optional)
//   <friendlyDivision label=".." ... squads="20" level="45"/>
//   <referees perLeague="8" perCup="4"/>
//   <behavior violence="1" lateness="2" miss="3" noCare="4" noRespect="5"/>   (three of them)
// </world>
// Lists are separated by commas or white space. Texts are ASCII, or UTF-8 when the file starts with its mark.
#pragma once

#include "platform/ZrTypes.h"

#include <string>
#include <vector>

struct ZrWorldLanguage
{
    std::u16string m_strId;
    std::vector<std::u16string> m_vFirstNames;
    std::vector<std::u16string> m_vSurnameStarts;
    std::vector<std::u16string> m_vSurnameEnds;
    std::vector<std::u16string> m_vTownStarts;
    std::vector<std::u16string> m_vTownEnds;
};

// A league, cup or the friendly division: the Divisions columns a description sets.
struct ZrWorldCompetition
{
    std::u16string m_strLabel;
    std::u16string m_strName;
    std::u16string m_strInterfaceName;
    std::u16string m_strCalendarName;
    std::u16string m_strScript;
    f32 m_fImportance = 1.0f;
    u32 m_uSquads = 0;   // leagues and the friendly division: squads of their own
    u32 m_uLevel = 50;   // leagues and the friendly division: mean skill of their squads
    u32 m_uPerNation = 0; // the continental cup: best squads of each nation's first league
};

struct ZrWorldNationDesc
{
    std::u16string m_strName;
    std::u16string m_strLabel;
    std::u16string m_strInterfaceName;
    u32 m_uLanguage = 0; // index into ZrWorldDescription::m_vLanguages
    u32 m_uClimate = 0;
    u32 m_uBuildingsStyle = 0;
    u32 m_uRace = 0;
    u32 m_uIcon = 0;
    f32 m_fMapX = 0.0f;
    f32 m_fMapY = 0.0f;
    std::vector<ZrWorldCompetition> m_vLeagues;
    ZrWorldCompetition m_kCup;
};

struct ZrWorldBehavior
{
    u32 m_auValues[5] = {}; // violence, lateness, miss, no care, no respect
};

struct ZrWorldDescription
{
    // Fixed-width labels of Divisions and Nations hold this many characters.
    static constexpr u32 LABEL_CAPACITY = 32;
    // Year columns count from 1950 in 7 bits.
    static constexpr u32 FIRST_YEAR = 1990;
    static constexpr u32 LAST_YEAR = 2070;
    static constexpr u32 CLIMATE_COUNT = 5;
    static constexpr u32 BEHAVIOR_ROWS = 3;
    // Nations a world may hold, scaled or not.
    static constexpr u32 NATION_LIMIT = 64;
    // uTotSquads is one byte.
    static constexpr u32 MAX_SQUADS = 250;

    u32 m_uYear = 2013;
    u32 m_uBench = 7;
    u32 m_uSubstitutions = 3;
    u32 m_uRefereesPerLeague = 8;
    u32 m_uRefereesPerCup = 4;
    std::vector<ZrWorldLanguage> m_vLanguages;
    std::vector<std::u16string> m_vClubWords;
    std::vector<std::u16string> m_vStadiumWords;
    std::vector<u32> m_vColours; // 0xRRGGBB
    std::vector<ZrWorldNationDesc> m_vNations;
    bool m_bContinentalCup = false; // a small world may go without
    ZrWorldCompetition m_kContinentalCup;
    ZrWorldCompetition m_kFriendly;
    ZrWorldBehavior m_akBehavior[BEHAVIOR_ROWS];

    // Reads and checks a description; false with one error line naming the element and the reason.
    bool Parse(const u8* bytes, u32 size);
    // k times the nations: copies 2..k follow the originals, their names and labels ending in their number. False
    // (one error line) for k of 0, or when a label or the squads would no longer fit.
    bool Scale(u32 k);
};
