// ZrTacticalEditorOpponentAnalysis: the tactical editor's comparison of the user's team with one of its next
// opponents. Its rules so far: which of the coming matches is shown as the arrows step, the best and the weakest
// area of a side from its three figures, the best and the weakest of eleven players, and the areas' text ids.
#pragma once

#include "platform/ZrTypes.h"

#include <vector>

class ZrTacticalEditorOpponentAnalysis
{
public:
    enum EArea : u32
    {
        AREA_DEFENCE = 0,
        AREA_MIDFIELD = 1,
        AREA_ATTACK = 2,
    };
    // Only the first four coming matches are shown and stepping wraps: at or past the end (or past the fourth) the
    // first, before the first the last shown. 0 without matches.
    static i32 NormaliseOpponentIndex(i32 index, i32 matches);
    // Midfield against attack first (equal: attack the weakest, midfield the best), then defence below the weakest
    // or above the best; ties leave defence out.
    static void ChooseAreas(f32 defence, f32 midfield, f32 attack, EArea* best, EArea* weakest);
    static const char* AreaTextId(u32 area);
    // Indices of the best and the weakest rating: the first one holds both, a later one must be strictly better
    // (then it is not tested as the weakest) or strictly worse; -1 for an empty list.
    static void ChooseBestAndWeakest(const std::vector<f32>& ratings, i32* best, i32* weakest);
};
