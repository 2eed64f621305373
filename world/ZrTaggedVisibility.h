// SetTaggedObjectsVisibility: sets or clears visibility bits on every level object that carries a tag, so that a
// screen hides a whole group of level objects at once (the stadium's roof while the tactical camera looks down).
#pragma once

#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"

class ZrLevel;

// Bits of the scene objects' visibility contexts; 0x80 is the ordinary one of ZrSceneObject::SetVisible. An entity
// is reached through its scene object (one without is skipped), a scene object itself; anything else is skipped.
void SetTaggedObjectsVisibility(ZrLevel* level, ZrLabel8 tag, bool visible, u8 bits);
