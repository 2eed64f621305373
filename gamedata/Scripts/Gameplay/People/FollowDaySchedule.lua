-- "FollowDaySchedule": a person keeps to his day schedule. Each entry of the schedule his planner holds names the
-- level object he spends that part of the day at (a building, a pitch); he walks over the grounds' paths to its door,
-- the path graph's drop-area node nearest it, and waits there until the next entry begins. The action never ends:
-- the day is the schedule's. A squad player yields to a running training session: while he is in it, the session
-- moves him, and once he is out of it he walks to the place of the hour again. The entry he was last sent to is kept
-- in his planner's attributes ("DayPlace"), so nothing in Lua outlives the level.
local ONGOING = 0
local FAIL = 3
local WALK = 0
local ADD_TARGET_NODE = 0
local DAY_PLACE = 'DayPlace'
local INTERRUPTED = 4
-- Set in his planner's attributes while "Players" lies over his day; the exercise's end pops it again
-- (People/WalkToExercise.lua).
local TRAINING_OVER_DAY = 'TrainingOverDay'

FollowDaySchedule = {}

-- The door of the named level object, or nil without the object or the path graph.
local function DoorOf(owner, place)
    local activity = owner:GetActivity()
    if not activity then
        return nil
    end
    local object = activity:GetLevel():GetGameplayInterpreter():TryGetLevelObject(place)
    local paths = ZrPath3DManager!Instance()
    if not object or not paths or not paths:GetPathGraph() then
        return nil
    end
    return paths:GetClosestPoint(object:GetTranslation(), ZrPathGraph!FLAG_IS_DROP_AREA):GetPoint()
end

-- Whether the squad player is in a training session: assigned to an exercise, or in one of the training activity's
-- exercises. The session moves him; his day waits.
local function InTraining(owner)
    if not owner:IsInGroup('Players') then
        return false
    end
    local activity = owner:GetActivity()
    local level = activity and activity:GetLevel() or nil
    if not level then
        return false
    end
    local manager = level:GetComponentByName('TrainingExerciseManager')
    if manager and manager:GetAssignedTrainingExerciseRoleOfPlayer(owner) then
        return true
    end
    local training = level:GetActivityByName('TrainingActivity')
    return training ~= nil and training:IsPlayerAttached(owner) and training:GetPlayerExercise(owner) ~= nil
end

function FollowDaySchedule.Activate(owner, gomap, action)
    return owner:GetAiComponent() ~= nil
end

function FollowDaySchedule.Process(owner, gomap, action)
    local ai = owner:GetAiComponent()
    if not ai then
        return FAIL
    end
    local attributes = gomap:GetAttributes()
    if InTraining(owner) then
        attributes:RemoveAttribute(DAY_PLACE)
        return ONGOING
    end
    local place = gomap:GetDayScheduleEntry()
    if place == attributes:GetAttributeLabel(DAY_PLACE) then
        return ONGOING
    end
    -- A new part of the day: once he has finished what he was doing, off to its place.
    if ai:IsFollowingPath() or ai:WillFollowPath() then
        return ONGOING
    end
    local door = DoorOf(owner, place)
    if door and ai:GoToPoint(door, true, true, WALK, ADD_TARGET_NODE) then
        attributes:SetAttributeLabel(DAY_PLACE, place)
    end
    return ONGOING
end

-- "SelectedForDragging": a squad player lets the manager lift him, whatever his day; others refuse.
function DayLetsTheManagerLift(owner, sender, attributes, time, behaviour)
    if not attributes or not owner:IsInGroup('Players') then
        return false
    end
    attributes:SetAttributeNumber('Success', 1)
    return true
end

-- "PlayerAssignedToTrainingExercise" heard by his day: "Players" goes over it, so that he walks to his role's hot
-- spot (the message's effects already say he is assigned); his day waits below until his part ends.
function DayGivesWayToTraining(owner, sender, attributes, time, behaviour)
    local gomap = owner:GetGomap()
    if not gomap or not owner:IsInGroup('Players') then
        return false
    end
    gomap:GetAttributes():SetAttributeBool(TRAINING_OVER_DAY, true)
    gomap:PushBehaviour('Players', INTERRUPTED)
    return true
end
