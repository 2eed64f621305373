// ZrMatchCommandManager: answers the match commands interface about the command definitions and runs a chosen
// command. The definitions come with the gameplay scripts' match commands; until then no definition is found, every
// query answers as for a missing one and nothing runs.
#pragma once

#include "core/ZrString.h"
#include "scene/ZrComponent.h"

class ZrMatchCommandManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchCommandManager();
    ~ZrMatchCommandManager() override;

    // False without a definition.
    bool HasTarget(const ZrString8& id) const;
    bool IsCommandToPlayer(const ZrString8& id) const;
    bool GetCommandText(const ZrString8& id, ZrString8& out) const;
    // Runs the command's script method; nothing happens without a definition.
    void Execute(const ZrString8& id);
    // True for the rest of the match once any command has run.
    bool WereCommandsGiven() const { return m_bCommandsGiven; }

private:
    bool m_bCommandsGiven = false;
};
