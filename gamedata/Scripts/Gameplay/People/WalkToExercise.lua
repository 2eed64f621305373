-- "WalkToExercise": an assigned squad player walks over the grounds' paths to his role's hot spot in his exercise's
-- scene and joins the exercise there, as the training screens' drop would: the training activity takes him, moves
-- him into the exercise in his role and the exercise's start is announced. A walk the path finder cannot make ends
-- where he stands: he joins from there (the exercise moves him on itself). "LeaveExercise" is the handler of the
-- messages that end his part: he leaves the exercise and its end is announced, and goes back to his day when the
-- training went over it.
local ONGOING = 0
local SUCCESS = 2
local FAIL = 3
local WALK = 0
local ADD_TARGET_NODE = 0

WalkToExercise = {}

local function LevelOf(owner)
    local activity = owner:GetActivity()
    return activity and activity:GetLevel() or nil
end

-- Whether he is in the exercise already, by its id (two script values of one component need not compare equal).
local function IsIn(activity, owner, exercise)
    local current = activity and activity:IsPlayerAttached(owner) and activity:GetPlayerExercise(owner) or nil
    local held = current and current:GetTrainingExercise() or nil
    return held ~= nil and exercise ~= nil and held:GetTrainingExerciseId() == exercise:GetTrainingExerciseId()
end

-- The manager and his assigned role, or nil.
local function RoleOf(owner)
    local level = LevelOf(owner)
    local manager = level and level:GetComponentByName('TrainingExerciseManager') or nil
    if not manager then
        return nil
    end
    return manager:GetAssignedTrainingExerciseRoleOfPlayer(owner)
end

function WalkToExercise.Activate(owner, gomap, action)
    local ai = owner:GetAiComponent()
    local role = RoleOf(owner)
    local spot = role and role:GetHotSpot() or nil
    if not ai or not spot then
        return false
    end
    -- Already in it (a second assignment to the same exercise): nothing to walk.
    local level = LevelOf(owner)
    local activity = level and level:GetActivityByName('TrainingActivity') or nil
    if IsIn(activity, owner, role:GetTrainingExercise()) then
        return true
    end
    -- The hot spot hangs under the exercise's root: its place on the grounds is its node's.
    local node = spot:GetSceneGraphRoot()
    local at = node and node:GetWorldTranslation() or spot:GetTranslation()
    return ai:GoToPoint(at, true, true, WALK, ADD_TARGET_NODE)
end

function WalkToExercise.Process(owner, gomap, action)
    local ai = owner:GetAiComponent()
    if not ai then
        return FAIL
    end
    -- Unassigned or stopped since the walk began: he joins nothing.
    if gomap and not gomap:HasStatusEffect('AssignedToExercise') then
        return FAIL
    end
    local role = RoleOf(owner)
    local exercise = role and role:GetTrainingExercise() or nil
    local component = exercise and exercise:GetComponent() or nil
    local level = LevelOf(owner)
    local activity = level and level:GetActivityByName('TrainingActivity') or nil
    if not component or not activity then
        return FAIL
    end
    -- Assigned again to the exercise he is in: done at once, although his exercise keeps him on paths (a long
    -- runner, a passer), which would keep this action running until a stop, and then join him again.
    if IsIn(activity, owner, exercise) then
        return SUCCESS
    end
    if ai:IsFollowingPath() or ai:WillFollowPath() then
        return ONGOING
    end
    if not activity:IsPlayerAttached(owner) and not activity:AttachEntity(owner, 0) then
        return FAIL
    end
    if not activity:MovePlayerToExerciseRole(owner, component, role:GetTrainingExerciseRoleLabel()) then
        return FAIL
    end
    ZrExerciseUtilities!PersonStartedExercise(owner, exercise)
    return SUCCESS
end

-- The handler of the unassignment and stop messages: out of the exercise (he stays in the training activity).
function LeaveExercise(owner, sender, attributes, time, behaviour)
    local level = LevelOf(owner)
    local activity = level and level:GetActivityByName('TrainingActivity') or nil
    -- The unassignments name the exercise; the stop names none: his assigned one then.
    local exercise = attributes and attributes:GetAttributeVirtual('TrainingExercise') or nil
    if not exercise then
        local role = RoleOf(owner)
        exercise = role and role:GetTrainingExercise() or nil
    end
    if activity and activity:IsPlayerAttached(owner) and activity:GetPlayerExercise(owner) then
        activity:MovePlayerToExerciseRole(owner, nil, '')
        if exercise then
            ZrExerciseUtilities!PersonEndedExercise(owner, exercise)
        end
    end
    -- Back to his day when the training went over it (People/FollowDaySchedule.lua).
    local gomap = owner:GetGomap()
    local kept = gomap and gomap:GetAttributes() or nil
    if kept and kept:GetAttributeBool('TrainingOverDay') then
        kept:RemoveAttribute('TrainingOverDay')
        gomap:PopBehaviour(4)
    end
    return true
end
