// The team customisation's road through the menu, headless over the career pages' frame and the generated world:
// from the hub, Kit, the first kit, Shirt, layer 1, edit detail, the second pattern in the palette's red, Confirm
// and Confirm; Back and Back to the hub; Logo, Random, Confirm; Players, a new surname, Confirm; the hub's Confirm
// hands the customised parameters to the new game, and the career started with them holds the edited kit, the logo
// and the surname in its rows.
#include "tests/ZrCustomisationRoadFixture.h"

#include <gtest/gtest.h>

namespace
{
using CustomisationRoadTest = ZrCustomisationRoadFixture;
} // namespace

TEST_F(CustomisationRoadTest, TheHubLeadsThroughKitLogoAndPlayersToACareerWithTheCustomisedTeam)
{
    WalkTheRoad();
}
