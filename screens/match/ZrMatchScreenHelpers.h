// ZrMatchScreenHelpers: small functions of the match presentation that the club screens call: the role of a sort
// order, a wish's skill removal and a formation's line-up written from an eleven and a bench; and the settings of
// the transfer market's ratings, registered with the match screens.
#pragma once

#include "core/ZrColor.h"
#include "platform/ZrTypes.h"
#include "data/ZrPlayerData.h"

#include <vector>

class ZrFormationData;
struct ZrMarketWish;

// The role code of a role sort order 0 (goalkeeper) to 15 (striker); 0 for any other value.
u32 GetRoleFromSortOrder(i32 order);
// Removes the skill from the wish's slots (the later ones move up, the third becomes "no skill"); false when the
// wish does not hold it.
bool RemoveWishSkill(i32 skill, ZrMarketWish& wish);
// The eleven into positions 0 to 10 and the bench into 11 to 17; positions without a player are cleared.
void SetFormationLineUp(const ZrFormationData& formation, const std::vector<ZrPlayerData>& eleven,
                        const std::vector<ZrPlayerData>& bench);

// The market's rating settings.
namespace ZrMarketSettings
{
i32 GetThresholdHigh();
i32 GetThresholdNormal();
ZrColor GetColourHigh();
ZrColor GetColourMid();
ZrColor GetColourLow();
} // namespace ZrMarketSettings
