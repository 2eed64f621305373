-- The audio director's hooks: the music moods and the match events. A mood action names the phase of the day it
-- belongs to ("Phase", compared as a label with the phase the phase director's schedule has in force) and the sound
-- of the level music it asks for ("Mood"). The first mood is played, each later one cross-fades from the one before;
-- every mood asked is kept in the planner's attributes with its time. A level music without the sound plays nothing
-- (the director answers nothing, without a line).
local ONGOING = 0
local SUCCESS = 2
local MUSIC = 'LEVEL_MUSIC'
local MOOD_FADE_MS = 4000
local MOOD_OVERLAP = 0.5

function AudioDirectorMusicMood_Calculate(owner, gomap, goal)
    return 1.0
end

function AudioDirectorBehaviourOnMatchEvent_Function(owner, sender, attributes, time, behaviour)
    return true
end

-- Without a phase director no mood is in force.
local function IsCurrent(owner, action)
    local phases = owner:GetGameplayInterpreter():TryGetLevelObject('PhaseDirector')
    return phases ~= nil and phases:GetCurrentScheduledPhase() == action:GetAttributes():GetAttributeLabel('Phase')
end

function AudioDirectorMood_CalculateDesirability(owner, gomap, action)
    if IsCurrent(owner, action) then
        return 1.0
    end
    return 0.0
end

function AudioDirectorMood_Activate(owner, gomap, action)
    local kept = gomap:GetAttributes()
    local mood = action:GetAttributes():GetAttributeLabel('Mood')
    kept:PushAttributeLabel('MoodAsked', mood)
    kept:PushAttributeNumber('MoodTime', gomap:GetTime())
    if owner:PreparePlayer(MUSIC) then
        -- Without a mood before (or one the music lacks) there is nothing to fade from: the new mood just plays.
        local fade = nil
        if kept:HasAttribute('Mood') then
            fade = owner:CrossFadeSounds(MUSIC, kept:GetAttributeLabel('Mood'), MUSIC, mood, MOOD_FADE_MS,
                                         MOOD_OVERLAP, true, false, 0, false)
        end
        if not fade then
            owner:PlaySound(MUSIC, mood)
        end
    end
    kept:SetAttributeLabel('Mood', mood)
    return true
end

-- The mood lasts while its phase does; the phase's end ends the action and the planner asks for the next mood.
function AudioDirectorMood_Process(owner, gomap, action)
    if IsCurrent(owner, action) then
        return ONGOING
    end
    return SUCCESS
end
