// ZrMatchTypes: the match-type enumerations (position kinds, sides, lines, tactic adjustments) that formations
// answer in and that scripts and data files name.
#include "data/ZrMatchTypes.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

namespace
{
ZrRttiEnumeratorType s_kTacticAdjustType("ZrMatchTypes::PlayerTacticAdjust", 4, RTTI_MODULE_DATABASE, 80);
ZrRttiEnumeratorType s_kSidesType("ZrMatchTypes::PositionSides", 4, RTTI_MODULE_DATABASE, 81);
ZrRttiEnumeratorType s_kPositionType("ZrMatchTypes::PlayerPosition", 4, RTTI_MODULE_DATABASE, 83);
ZrRttiEnumeratorType s_kLineType("ZrMatchTypes::PlayerLine", 4, RTTI_MODULE_DATABASE, 84);

struct Constant
{
    const char* m_pName;
    u32 m_uValue;
    ZrRttiEnumeratorType* m_pType;
};

// The registration order is the order the reflection layer lists them in; it is not the order of the values.
const Constant s_akConstants[] = {
    {"GOALKEEPER", ZrMatchTypes::GOALKEEPER, &s_kPositionType},
    {"FULLBACK", ZrMatchTypes::FULLBACK, &s_kPositionType},
    {"WINGBACK", ZrMatchTypes::WINGBACK, &s_kPositionType},
    {"CENTREBACKOF1", ZrMatchTypes::CENTREBACKOF1, &s_kPositionType},
    {"CENTREBACKOF2", ZrMatchTypes::CENTREBACKOF2, &s_kPositionType},
    {"CENTREBACKOF3", ZrMatchTypes::CENTREBACKOF3, &s_kPositionType},
    {"SWEEPER", ZrMatchTypes::SWEEPER, &s_kPositionType},
    {"CENTRALMIDFIELDOF1", ZrMatchTypes::CENTRALMIDFIELDOF1, &s_kPositionType},
    {"CENTRALMIDFIELDOF2", ZrMatchTypes::CENTRALMIDFIELDOF2, &s_kPositionType},
    {"CENTRALMIDFIELDOF3", ZrMatchTypes::CENTRALMIDFIELDOF3, &s_kPositionType},
    {"WIDEMIDFIELD", ZrMatchTypes::WIDEMIDFIELD, &s_kPositionType},
    {"WINGER", ZrMatchTypes::WINGER, &s_kPositionType},
    {"FORWARDOF1", ZrMatchTypes::FORWARDOF1, &s_kPositionType},
    {"FORWARDOF2", ZrMatchTypes::FORWARDOF2, &s_kPositionType},
    {"FORWARDOF3", ZrMatchTypes::FORWARDOF3, &s_kPositionType},
    {"SUB", ZrMatchTypes::SUB, &s_kPositionType},
    {"RIGHT", ZrMatchTypes::RIGHT, &s_kSidesType},
    {"LEFT", ZrMatchTypes::LEFT, &s_kSidesType},
    {"CENTRE", ZrMatchTypes::CENTRE, &s_kSidesType},
    {"GOAL", ZrMatchTypes::GOAL, &s_kLineType},
    {"DEFENDER", ZrMatchTypes::DEFENDER, &s_kLineType},
    {"MIDFIELDER", ZrMatchTypes::MIDFIELDER, &s_kLineType},
    {"ATTACKER", ZrMatchTypes::ATTACKER, &s_kLineType},
    {"BENCH", ZrMatchTypes::BENCH, &s_kLineType},
    {"OFF", ZrMatchTypes::OFF, &s_kLineType},
    {"TRAINING", ZrMatchTypes::TRAINING, &s_kLineType},
    {"TRAINING_GOALIE", ZrMatchTypes::TRAINING_GOALIE, &s_kLineType},
    {"TACTIC_NORMAL", ZrMatchTypes::TACTIC_NORMAL, &s_kTacticAdjustType},
    {"TACTIC_ATTACKING", ZrMatchTypes::TACTIC_ATTACKING, &s_kTacticAdjustType},
    {"TACTIC_DEFENSIVE", ZrMatchTypes::TACTIC_DEFENSIVE, &s_kTacticAdjustType},
};

void BuildMatchTypes(ZrRttiGenericClass* type)
{
    for (const Constant& c : s_akConstants)
        ZrRttiRegisterConstant(type, c.m_pName, &c.m_uValue, c.m_pType);
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrMatchTypes, "ZrMatchTypes", ZrRttiObject, RTTI_MODULE_DATABASE, 82, 0, BuildMatchTypes)
