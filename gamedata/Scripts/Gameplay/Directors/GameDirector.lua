-- The game director's hooks: it watches the club day and rests between rounds. Each round it lets the spawners
-- bring people only while the phase director's schedule has the work phase in force (the phase's label is the
-- action's "WorkPhase" attribute); a level without a phase director leaves them as they are.
GameDirectorWatchTheDay = {}

function GameDirectorWatchTheDay.Activate(owner, gomap, action)
    local phases = owner:GetGameplayInterpreter():TryGetLevelObject('PhaseDirector')
    if phases then
        local paused = phases:GetCurrentScheduledPhase() ~= action:GetAttributes():GetAttributeLabel('WorkPhase')
        owner:PauseEntitySpawners(paused)
        gomap:GetAttributes():SetAttributeBool('SpawnersPaused', paused)
    end
    return true
end

function GameDirectorWatchTheDay.Process(owner, gomap, action)
    -- The usage time ends the round.
    return 5
end

function GameDirectorDayRuns_Calculate(owner, gomap, goal)
    return 1.0
end
