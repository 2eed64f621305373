// ZrPersonAnimationHooks: what the person animation (a framework class) asks of the game: the owner's description
// for its look-up (agent, visual mode, groups, gender, walk style, heels), the owner's sound players, and the
// owner's person AI for animation ends and tag actions.
#pragma once

#include "animation/ZrPersonAnimationComponent.h"

// Installs the hooks; the person entity's file does it at start.
void ZrInstallPersonAnimationHooks();
bool ZrDescribePersonAnimationOwner(const ZrComponentsTarget* owner, ZrPersonAnimationOwner& out);
// The owner's gender alone, as the description gives it.
bool ZrDescribePersonAnimationGender(const ZrComponentsTarget* owner, ZrLabel8& gender);
bool ZrHandlePersonAnimationSound(ZrComponentsTarget* owner, u32 sound, const char* name);
// The owner's person AI hears the end; false (not taken over) without one.
bool ZrHandlePersonAnimationEnd(ZrComponentsTarget* owner, ZrPersonAnimationComponent& animation, bool naturalEnd);
void ZrHandlePersonAnimationAction(ZrComponentsTarget* owner, ZrPersonAnimationComponent& animation,
                                   const ZrIds::TagEntry& action);
