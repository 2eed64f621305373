// ZrSetupEvent: a counted list of commands that designers attach to a named moment (a phase director's day start and
// end, an agent set-up's event): parsed from the children of one XML element, run in order on a target and a
// context. So far the day's "JumpToDay" runs; other commands are read, logged once by name and count as done.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrObject;
class ZrXmlNode;

class ZrSetupEventCommand : public ZrRefObject
{
public:
    // False when the command could not do its work.
    virtual bool Execute(ZrObject* target, ZrObject* context) = 0;
};

class ZrSetupEvent : public ZrRefObject
{
public:
    // Appends a command per child element; false when a child was unusable (the others are kept).
    bool Parse(const ZrXmlNode* node);
    // Every command, in order; true when all succeeded.
    bool Execute(ZrObject* target, ZrObject* context);
    u32 GetCommandCount() const { return u32(m_kCommands.size()); }

    std::vector<ZrRefPtr<ZrSetupEventCommand>> m_kCommands;
};

// "JumpToDay": the phase director target moves to the named calendar day at the end of the current one.
class ZrJumpToDayCommand : public ZrSetupEventCommand
{
public:
    explicit ZrJumpToDayCommand(ZrLabel8 day) : m_kTargetDay(day) {}
    bool Execute(ZrObject* target, ZrObject* context) override;

    ZrLabel8 m_kTargetDay;
};
