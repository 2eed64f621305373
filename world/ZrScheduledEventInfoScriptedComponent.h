// ZrScheduledEventInfoScriptedComponent: a calendar event whose gameplay script function decides, when the event
// falls due, whether it happens, handed the level component of a label (directors and other level components);
// ZrScheduledEventInfoScriptedManager: the same, handed the level's scheduled event manager.
#pragma once

#include "ai/ZrScheduledEvents.h"

class ZrScheduledEventInfoScriptedComponent : public ZrScheduledEventInfoScripted
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // The null label; the events XML fills every field.
    ZrScheduledEventInfoScriptedComponent() = default;

    // The function's answer for (the running level's object of the label when it is a component, else nil; date).
    bool Trigger() override;

    ZrLabel8 m_kComponentLabel;
};

class ZrScheduledEventInfoScriptedManager : public ZrScheduledEventInfoScripted
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrScheduledEventInfoScriptedManager() = default;

    // The function's answer for (the running level's scheduled event manager, nil outside a level; date).
    bool Trigger() override;
};
