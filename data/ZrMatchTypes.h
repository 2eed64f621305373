// ZrMatchTypes: the match-type enumerations (position kinds, sides, lines, tactic adjustments) that formations
// answer in and that scripts and data files name.
#pragma once

#include "rtti/ZrRttiObject.h"

class ZrMatchTypes : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Values are fixed by stored data and scripts: WINGBACK is 1 and FULLBACK 2, WINGER 7 and WIDEMIDFIELD 8.
    enum PlayerPosition : u32
    {
        GOALKEEPER = 0,
        WINGBACK = 1,
        FULLBACK = 2,
        CENTREBACKOF1 = 3,
        CENTREBACKOF2 = 4,
        CENTREBACKOF3 = 5,
        SWEEPER = 6,
        WINGER = 7,
        WIDEMIDFIELD = 8,
        CENTRALMIDFIELDOF1 = 9,
        CENTRALMIDFIELDOF2 = 10,
        CENTRALMIDFIELDOF3 = 11,
        FORWARDOF1 = 12,
        FORWARDOF2 = 13,
        FORWARDOF3 = 14,
        SUB = 15,
    };
    enum PositionSides : u32
    {
        RIGHT = 0,
        LEFT = 1,
        CENTRE = 2,
    };
    // No line has the value 6.
    enum PlayerLine : u32
    {
        GOAL = 0,
        DEFENDER = 1,
        MIDFIELDER = 2,
        ATTACKER = 3,
        BENCH = 4,
        OFF = 5,
        TRAINING = 7,
        TRAINING_GOALIE = 8,
    };
    enum PlayerTacticAdjust : u32
    {
        TACTIC_NORMAL = 0,
        TACTIC_ATTACKING = 1,
        TACTIC_DEFENSIVE = 2,
    };
};
