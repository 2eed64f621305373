// ZrSetupEvent: a counted list of commands that designers attach to a named moment (an agent set-up's event, an
// interaction's actor, a phase director's day start and end): parsed from the children of one XML element by a
// parser that the event's class fills with the element names it accepts, run in order on a target and a context.
// ZrSetupEventParser reads one event element; an element no class of the event registers is refused.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "rtti/ZrRefObject.h"

#include <map>
#include <string>
#include <vector>

class ZrObject;
class ZrSetupEventParser;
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
    enum ESetupMode : u32
    {
        SETUP_MODE_INITIALISE = 0,
        SETUP_MODE_SET = 1,
        SETUP_MODE_PUSH = 2,
        SETUP_MODE_POP = 3,
        SETUP_MODE_NONE = 4, // no valid attribute
    };

    ZrSetupEvent() = default;
    // Shares the command objects, entry by entry.
    ZrSetupEvent(const ZrSetupEvent&) = default;
    ~ZrSetupEvent() override = default;

    // Adds the element names of this class and of its bases to the parser.
    virtual void RegisterCommands(ZrSetupEventParser& parser) const;

    // Builds a parser for the element and appends the commands of its children; false when a child was refused.
    bool Parse(const ZrXmlNode* node);
    void AddCommand(ZrSetupEventCommand* command);
    // Every command, in order, even after one failed; true when all succeeded.
    bool RunCommands(ZrObject* target, ZrObject* context);
    u32 GetCommandCount() const { return u32(m_kCommands.size()); }

    // Reads the optional "SetupMode" ("Initialise", "Set", "Push", "Pop", exactly); any other value or none keeps
    // the preset. True when the mode is not SETUP_MODE_NONE afterwards.
    static bool ReadSetupMode(ZrSetupEventParser& parser, const ZrXmlNode* node, ESetupMode& mode);

    std::vector<ZrRefPtr<ZrSetupEventCommand>> m_kCommands;
};

// The attribute readers of the definitions loader with no definitions of its own (values are taken literally) and
// the creators of the commands that the event's class accepts, by exact element name.
class ZrSetupEventParser : public ZrXmlDefinitionsLoader
{
public:
    // A new command from the element, or null when it is unusable (its reader logged why).
    using Creator = ZrSetupEventCommand* (*)(ZrSetupEventParser& parser, const ZrXmlNode* node);

    void RegisterCreator(const char16_t* element, Creator creator);
    // The commands of every child of the event element, appended to the event in document order.
    bool ParseSubNodes(const ZrXmlNode* node, ZrSetupEvent& event);

    std::map<std::u16string, Creator> m_kCreators;
};

// "FunctionCall": calls a gameplay script function with the target and the context; its boolean answer.
class ZrScriptCommand : public ZrSetupEventCommand
{
public:
    bool Execute(ZrObject* target, ZrObject* context) override;

    ZrPath m_kScriptPath;
    ZrString8 m_strFunction;
};

// "Callback": calls a static function of the target's own class that takes nothing and answers bool.
class ZrCallbackCommand : public ZrSetupEventCommand
{
public:
    bool Execute(ZrObject* target, ZrObject* context) override;

    ZrString8 m_strFunction;
};
