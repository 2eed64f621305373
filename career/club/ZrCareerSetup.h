// ZrCareerSetup: the start of a career: the career status of the user's squad is prepared for the season year of
// the level's clock. Least form: the squad's division records and the user club's first set-up.
#pragma once

#include "platform/ZrTypes.h"

class ZrLevel;

class ZrCareerSetup
{
public:
    // mode 1 is a new game. False (one line) without a user squad.
    static bool PrepareCareer(ZrLevel* level, u32 mode);
    // The season year the last preparation was made for; 0 before any.
    static i32 GetPreparedSeasonYear() { return s_iPreparedYear; }

private:
    static i32 s_iPreparedYear;
};
