// ZrGeneratedEventInfoScriptedEntity: the scheduled event of one generated club-life event for one player. It finds
// its probability object again through the level's event generator (also after a saved game is loaded) and runs the
// event entry's Lua function with the player, his planner and the trigger date. Script name and function always
// come from the events XML: what a save says of them is not trusted.
#pragma once

#include "ai/ZrScheduledEvents.h"

class ZrEventGenerator;
class ZrEventProbabilities;

class ZrGeneratedEventInfoScriptedEntity : public ZrScheduledEventInfoScriptedEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Empty label and name: the form a saved game reads into.
    ZrGeneratedEventInfoScriptedEntity() = default;
    ZrGeneratedEventInfoScriptedEntity(const ZrDate& trigger, const ZrDate& expiry, ZrEventProbabilities* probability);

    // The probability object of (player label, event name) of the run owner's event generator; null without one.
    ZrEventProbabilities* FindProbability() const;
    ZrEventProbabilities* FindProbabilityIn(const ZrEventGenerator* generator) const;
    // The function's answer; false without a probability object or a player.
    bool Trigger() override;
    // Takes script name and function from the events XML; false (logged) when the event entry is gone.
    bool AcceptLoaded() override;

    // The player's label is the base's entity label.
    ZrString16 m_strEventName;
    // Not owned, not saved: set when made by the generator.
    ZrEventProbabilities* m_pProbability = nullptr;
};
