-- The functions that the match commands' callbacks name (MatchCommands.xml). The match players carry the commands
-- out; until they take orders each function only answers that the command was taken.

function MatchCommandPass() return true end
function MatchCommandShootArrow() return true end
function MatchCommandSetPiecePass() return true end
function MatchCommandRun() return true end
function MatchCommandHoldPosition() return true end
function MatchCommandMark() return true end
function MatchCommandTackle() return true end
function MatchCommandCounterAttack() return true end
function MatchCommandDefendQuickly() return true end
function MatchCommandOffside() return true end
function MatchCommandAttackGoal() return true end
