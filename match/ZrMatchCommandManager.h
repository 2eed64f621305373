// ZrMatchCommandManager: answers the match commands interface from the command definitions (text, icon, target
// kinds, group, cost, overrides) and runs a chosen command through the function of the match command scripts that
// its callback names. Without a definition every query answers as for a missing one and nothing runs.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"

class ZrMatchCommandDefinition;
class ZrRttiArg;
struct ZrRttiFunction;
class ZrScriptObject;

class ZrMatchCommandManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchCommandManager();
    ~ZrMatchCommandManager() override;

    // The definition of the command id in the program's table; null without one.
    static const ZrMatchCommandDefinition* FindDefinition(const ZrString8& id);

    // False without a definition.
    // A target of the kinds Player, PlayerOpposition, Position, PositionOrPlayer or OpponentNotGK.
    bool HasTarget(const ZrString8& id) const;
    // The expected result of the definition's first "IsCommandToPlayer" condition.
    bool IsCommandToPlayer(const ZrString8& id) const;
    bool GetCommandText(const ZrString8& id, ZrString8& out) const;
    bool GetCommandIcon(const ZrString8& id, ZrString8& out) const;
    // The frame of the command's icon in the command strips: the value of its icon setting, 0 when it names none.
    u32 GetCommandIconIndex(const ZrString8& id) const;
    bool GetCommandGroup(const ZrString8& id, ZrLabel8& out) const;
    // The requirement word (one of the six) among the command's target kinds.
    bool HasTargetKind(const ZrString8& id, const char* kind) const;
    // The time-bar cost; 0 without a definition.
    f32 GetCommandCost(const ZrString8& id) const;
    // The new command overrides the old one (by its group or its name).
    bool CancelsCommand(const ZrString8& newId, const ZrString8& oldId) const;
    // Runs the command's script function; nothing happens without a definition or a script.
    void Execute(const ZrString8& id);
    // The static function of the match command utilities (the predicates, commands and unlock queries the command
    // scripts call) of that name, found through the reflection; null when none is registered.
    static const ZrRttiFunction* FindUtility(const ZrStringBase8& name);
    // Calls a found utility with its arguments' holders, its answer left in result (a holder the caller may reuse
    // from call to call); true only when it answers true.
    static bool CallUtility(const ZrRttiFunction& function, ZrRttiArg* args, ZrRttiArg& result);
    // Every condition of the command, called by name with the parameters (a holder of the utilities' parameters),
    // answers its expected result; false without a definition or when a condition's function is not registered.
    bool AreConditionsMet(const ZrString8& id, ZrRttiArg& parameters) const;
    // Runs the command for the parameters: its callback as the utilities' function of that name, with the target
    // when the function takes two; a callback the utilities do not register runs as the script's function.
    void Execute(const ZrString8& id, ZrRttiArg& source, ZrRttiArg* target);
    // True for the rest of the match once any command has run.
    bool WereCommandsGiven() const { return m_bCommandsGiven; }

private:
    bool m_bCommandsGiven = false;
    ZrRefPtr<ZrScriptObject> m_kScript;
};
