-- The phase director's hooks: one action a phase of the day. An action names its phase in its "Phase" attribute,
-- the label of a schedule entry, and compares it with the phase the director's schedule has in force now (labels
-- are compared as they come, never as text). Each start and end is kept in the planner's attributes, so the day's
-- course can be read back.
local ONGOING = 0
local SUCCESS = 2

local function IsCurrent(owner, action)
    return owner:GetCurrentScheduledPhase() == action:GetAttributes():GetAttributeLabel('Phase')
end

function PhaseDirectorPhase_CalculateDesirability(owner, gomap, action)
    if IsCurrent(owner, action) then
        return 1.0
    end
    return 0.0
end

function PhaseDirectorPhase_Activate(owner, gomap, action)
    local kept = gomap:GetAttributes()
    kept:PushAttributeLabel('PhaseStarted', action:GetAttributes():GetAttributeLabel('Phase'))
    kept:PushAttributeNumber('PhaseStartTime', gomap:GetTime())
    return true
end

-- The phase goes on while the schedule keeps it; its end ends the action and the planner plans the next one.
function PhaseDirectorPhase_Process(owner, gomap, action)
    if IsCurrent(owner, action) then
        return ONGOING
    end
    return SUCCESS
end

function PhaseDirectorPhase_Succeeded(owner, gomap, action)
    gomap:GetAttributes():PushAttributeNumber('PhaseEndTime', gomap:GetTime())
    return true
end
