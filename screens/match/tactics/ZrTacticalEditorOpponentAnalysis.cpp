// ZrTacticalEditorOpponentAnalysis: the opponent analysis's rules.
#include "screens/match/tactics/ZrTacticalEditorOpponentAnalysis.h"

#include <algorithm>

i32 ZrTacticalEditorOpponentAnalysis::NormaliseOpponentIndex(i32 index, i32 matches)
{
    if (matches <= 0)
        return 0;
    if (index >= matches || index >= 4)
        return 0;
    if (index < 0)
        return std::min(matches - 1, 3);
    return index;
}

void ZrTacticalEditorOpponentAnalysis::ChooseAreas(f32 defence, f32 midfield, f32 attack, EArea* best, EArea* weakest)
{
    if (midfield < attack) {
        *weakest = AREA_MIDFIELD;
        *best = AREA_ATTACK;
    } else {
        *weakest = AREA_ATTACK;
        *best = AREA_MIDFIELD;
    }
    const f32 weakestValue = *weakest == AREA_MIDFIELD ? midfield : attack;
    const f32 bestValue = *best == AREA_MIDFIELD ? midfield : attack;
    if (defence < weakestValue)
        *weakest = AREA_DEFENCE;
    else if (defence > bestValue)
        *best = AREA_DEFENCE;
}

const char* ZrTacticalEditorOpponentAnalysis::AreaTextId(u32 area)
{
    return area == AREA_DEFENCE    ? "ZR_GUI_PREMATCH_DEFENSE_VALUE"
           : area == AREA_MIDFIELD ? "ZR_GUI_PREMATCH_MIDFIELD_VALUE"
                                   : "ZR_GUI_PREMATCH_ATTACK_VALUE";
}

void ZrTacticalEditorOpponentAnalysis::ChooseBestAndWeakest(const std::vector<f32>& ratings, i32* best, i32* weakest)
{
    *best = ratings.empty() ? -1 : 0;
    *weakest = *best;
    for (size_t i = 1; i < ratings.size(); ++i) {
        if (ratings[i] > ratings[size_t(*best)])
            *best = static_cast<i32>(i);
        else if (ratings[i] < ratings[size_t(*weakest)])
            *weakest = static_cast<i32>(i);
    }
}
