-- The game director's hooks: it watches the club day and rests between rounds.
GameDirectorWatchTheDay = {}

function GameDirectorWatchTheDay.Activate(owner, gomap, action)
    return true
end

function GameDirectorWatchTheDay.Process(owner, gomap, action)
    -- The usage time ends the round.
    return 5
end

function GameDirectorDayRuns_Calculate(owner, gomap, goal)
    return 1.0
end
