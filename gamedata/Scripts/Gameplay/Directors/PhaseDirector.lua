-- The phase director's hooks: it follows the phase of the day its schedule gives.
PhaseDirectorFollowThePhase = {}

function PhaseDirectorFollowThePhase.Activate(owner, gomap, action)
    return true
end

function PhaseDirectorPhaseKept_Calculate(owner, gomap, goal)
    return 1.0
end
