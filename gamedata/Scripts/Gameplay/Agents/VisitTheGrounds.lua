-- "VisitTheGrounds": a visiting supporter's afternoon. He takes the first free seat of the supporters' bench (an
-- ownable node, held under "Seat" without end), walks there over the paths and sits down on it facing the pitch (the
-- seat node's way); he watches the training for WATCH_SECONDS of game time, stands up, gives the seat back and walks
-- to the car park gate's node, where the game director deactivates him (the gate's spawner may let him in again
-- later). Without a free seat he turns back at once; one who cannot sit watches standing, turned to the pitch.
local ONGOING = 0
local SUCCESS = 2
local FAIL = 3
local WALK = 0
local ADD_TARGET_NODE = 0
local WATCH_SECONDS = 300
local SEAT = 'Seat'
-- The pitch lies north of the bench; he turns at most this much (radians) a planner update.
local PITCH_AHEAD = 20
local TURN_STEP = 0.3

VisitTheGrounds = {}

-- Where he is in his visit and until when he watches, kept in his own planner: "VisitPhase" is TO_SEAT, WATCH, STAND
-- or LEAVE, "WatchUntil" a game time.
local PHASE = 'VisitPhase'
local WATCH_UNTIL = 'WatchUntil'
local TO_SEAT = 1
local WATCH = 2
local LEAVE = 3
local STAND = 4

local function LevelOf(owner)
    local activity = owner:GetActivity()
    return activity and activity:GetLevel()
end

-- The car park gate's node, the path graph's walkable node nearest it (as the gate's spawner finds it); nil
-- without the gate or the graph.
local function Entrance(level)
    local gate = level:GetGameplayInterpreter():TryGetLevelObject('CarParkGate')
    local paths = ZrPath3DManager!Instance()
    if not gate or not paths or not paths:GetPathGraph() then
        return nil
    end
    return paths:GetClosestPoint(gate:GetTranslation(), ZrPathGraph!FLAG_WALKABLE_BY_PERSON):GetPoint()
end

local function GoToGate(owner, gomap, level, ai)
    local owners = level:GetComponentByName('ObjectOwnershipManager')
    if owners then
        owners:RemoveOwnershipByIdentifier(owner, SEAT)
    end
    local door = Entrance(level)
    gomap:GetAttributes():SetAttributeNumber(PHASE, LEAVE)
    return door ~= nil and ai:GoToPoint(door, true, true, WALK, ADD_TARGET_NODE)
end

function VisitTheGrounds.Activate(owner, gomap, action)
    local ai = owner:GetAiComponent()
    local level = LevelOf(owner)
    if not ai or not level then
        return false
    end
    local owners = level:GetComponentByName('ObjectOwnershipManager')
    local bench = level:GetGameplayInterpreter():TryGetLevelObject('SupportersBench')
    local seat = owners and bench and owners:GetFreeNodeOfObject(bench, '', 0)
    if not seat then
        return GoToGate(owner, gomap, level, ai)
    end
    owners:AssignNodeOwnershipFromCurrentTime(seat, owner, SEAT, 0, false)
    gomap:GetAttributes():SetAttributeNumber(PHASE, TO_SEAT)
    -- The walk, then sitting down queued behind it (its last steps to the seat are the sitting down's own).
    return ai:GoToPoint(seat:GetWorldTranslation(), true, true, WALK, ADD_TARGET_NODE) and ai:GoSitBench(seat, false)
end

function VisitTheGrounds.Process(owner, gomap, action)
    local ai = owner:GetAiComponent()
    local level = LevelOf(owner)
    local attributes = gomap:GetAttributes()
    if not ai or not level or not attributes:HasAttribute(PHASE) then
        return FAIL
    end
    local phase = attributes:GetAttributeNumber(PHASE)
    if ai:IsFollowingPath() or ai:WillFollowPath() then
        return ONGOING
    end
    local now = level:GetGameTimer():GetSeconds()
    if phase == TO_SEAT then
        -- Seated (sitting down or sitting), or standing when he could not sit: he watches from now on.
        if ai:IsPlayingXmlAnimation() and not ai:IsSit() then
            return ONGOING
        end
        attributes:SetAttributeNumber(PHASE, WATCH)
        attributes:SetAttributeNumber(WATCH_UNTIL, now + WATCH_SECONDS)
        return ONGOING
    end
    if phase == WATCH then
        if now < attributes:GetAttributeNumber(WATCH_UNTIL) then
            if not ai:IsSit() then
                -- Standing, he turns to the pitch, north of the bench, a little at a time.
                local at = owner:GetTranslation()
                ai:ForceRotationToLookAt(ZrVec3(at:GetX(), at:GetY() + PITCH_AHEAD, at:GetZ()), TURN_STEP)
            end
            return ONGOING
        end
        if ai:IsSit() and ai:DoStandUp(true) then
            attributes:SetAttributeNumber(PHASE, STAND)
            return ONGOING
        end
        GoToGate(owner, gomap, level, ai)
        return ONGOING
    end
    if phase == STAND then
        if ai:IsPlayingXmlAnimation() or ai:IsSit() then
            return ONGOING
        end
        GoToGate(owner, gomap, level, ai)
        return ONGOING
    end
    attributes:RemoveAttribute(PHASE)
    level:GetComponentByName('GameDirector'):DeactivateEntity(owner)
    return SUCCESS
end
