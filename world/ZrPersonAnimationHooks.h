// ZrPersonAnimationHooks: what the person animation (a framework class) asks of the game: the owner's description
// for its look-up (agent, visual mode, groups, gender, walk style, heels) and the owner's sound players.
#pragma once

#include "animation/ZrPersonAnimationComponent.h"

// Installs both hooks; the person entity's file does it at start.
void ZrInstallPersonAnimationHooks();
bool ZrDescribePersonAnimationOwner(const ZrComponentsTarget* owner, ZrPersonAnimationOwner& out);
bool ZrHandlePersonAnimationSound(ZrComponentsTarget* owner, u32 sound, const char* name);
