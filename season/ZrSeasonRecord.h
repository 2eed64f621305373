// ZrSeasonRecord: what a half-way save of a season needs beside the game database image: the division manager's
// divisions (label, year, finished, each half round's home side) and every random state that later results depend on (the named generators,
// the shuffle generator, and each division's, half round's and simulator's own generator), and the squads' cached
// ratings, the players' run-time fields that outlive a match, the user players' last reactions and which squads'
// run-time data is set up, which a loaded game would otherwise compute again from other line-ups or start afresh.
#pragma once

#include "platform/ZrTypes.h"

class ZrDivisionManager;
class ZrStream;

class ZrSeasonRecord
{
public:
    // "BTSR" and the layout version of what follows.
    static constexpr u32 MAGIC = 0x52535442u;
    static constexpr u32 VERSION = 4;
    // Records of version 2 carry no user player reactions, those before 4 no set-up squads; they still load.
    static constexpr u32 FIRST_READ_VERSION = 2;
    // Bounds a damaged record cannot exceed.
    static constexpr u32 MAX_DIVISIONS = 4096;
    static constexpr u32 MAX_LABEL = 255;
    static constexpr u32 MAX_GENERATORS = 256;
    static constexpr u32 MAX_RATINGS = 1u << 22;
    static constexpr u32 MAX_PLAYER_WORDS = 1u << 26;

    static bool Save(const ZrDivisionManager& manager, ZrStream* out);
    // Rebuilds the manager's division list from the record and re-binds it to the loaded database by label, then
    // puts every random state back. False (logged once) for a record that does not read whole; the manager is
    // then left empty and no state is changed.
    static bool Load(ZrDivisionManager* manager, ZrStream* in);
};
