-- "WalkTo": the person walks over the grounds' paths to the door of the building the action's "Building" attribute
-- names, the path graph's drop-area node nearest the building. Activate asks his AI for the walk; Process goes on
-- while he follows his path and succeeds once he stands within his arrival distance of the door (his AI pokes the
-- planner when the path ends, so the arrival is seen at once).
local ONGOING = 0
local SUCCESS = 2
local FAIL = 3
local WALK = 0
local ADD_TARGET_NODE = 0

WalkTo = {}

-- The door's point, or nil when the building or the graph is missing.
local function DoorOf(owner, action)
    local building = action:GetAttributes():GetAttributeLabel('Building')
    local activity = owner:GetActivity()
    if not activity then
        return nil
    end
    local entity = activity:GetLevel():GetGameplayInterpreter():TryGetLevelObject(building)
    local paths = ZrPath3DManager!Instance()
    if not entity or not paths or not paths:GetPathGraph() then
        return nil
    end
    return paths:GetClosestPoint(entity:GetTranslation(), ZrPathGraph!FLAG_IS_DROP_AREA):GetPoint()
end

function WalkTo.Activate(owner, gomap, action)
    local ai = owner:GetAiComponent()
    local door = DoorOf(owner, action)
    if not ai or not door then
        return false
    end
    return ai:GoToPoint(door, true, true, WALK, ADD_TARGET_NODE)
end

function WalkTo.Process(owner, gomap, action)
    local ai = owner:GetAiComponent()
    if not ai then
        return FAIL
    end
    if ai:IsFollowingPath() or ai:WillFollowPath() then
        return ONGOING
    end
    if ai:IsAtEndOfCurrentPath(0) then
        return SUCCESS
    end
    return FAIL
end
