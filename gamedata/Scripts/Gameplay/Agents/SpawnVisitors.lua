-- "SpawnVisitors": the supporters' gate, a spawner on the level clock. Between VISITING_FROM and VISITING_UNTIL
-- (seconds into the game day) it lets a visitor in whenever its postpone time has passed and fewer than its
-- maximum are on the grounds: an inactive visitor of its set-up comes back when there is one, else the set-up
-- manager makes a new one. Each stands at the car park gate's node; his set-up's events give him the visit.
-- The pause between two visitors is the spawner's own draw; nothing here reads the wall clock.
local ONGOING = 0
local FAIL = 3
local VISITING_FROM = 13 * 3600
local VISITING_UNTIL = 17 * 3600
local VISITOR_NAME = 'Visitor'

SpawnVisitors = {}

-- The game time of the next arrival, kept in the gate's own planner (so nothing outlives the level).
local NEXT_ARRIVAL = 'NextArrival'

local function Clock(owner)
    local level = owner:GetLevel()
    return level and level:GetGameTimer()
end

-- The gate's node, the path graph's walkable node nearest the car park gate; nil without the gate or the graph.
local function Entrance(level)
    local gate = level:GetGameplayInterpreter():TryGetLevelObject('CarParkGate')
    local paths = ZrPath3DManager!Instance()
    if not gate or not paths or not paths:GetPathGraph() then
        return nil
    end
    return paths:GetClosestPoint(gate:GetTranslation(), ZrPathGraph!FLAG_WALKABLE_BY_PERSON):GetPoint()
end

function SpawnVisitors.Activate(owner, gomap, action)
    local clock = Clock(owner)
    if not clock then
        return false
    end
    gomap:GetAttributes():SetAttributeNumber(NEXT_ARRIVAL, clock:GetSeconds() + owner:GetRandomPostponeTime())
    return true
end

local function LetIn(owner, level, setup, door)
    local director = level:GetComponentByName('GameDirector')
    local back = owner:GetNextAvailableInactiveAgentWithSetup(setup)
    if back then
        -- Deactivated at the gate, he was hidden: he comes back seen, standing at the gate.
        director:ActivateEntity(back, true)
        back:SetVisible(true)
        back:SetTranslation(door)
        owner:AddSpawnedEntity(back:GetLabel())
        -- His last visit's "Visited" would leave his new one nothing to do.
        back:GetGomap():ClearStatus()
        back:InitialiseGomap('SupporterVisit')
        return true
    end
    local setups = level:GetComponentByName('AiAgentSetupManager')
    local attributes = setups and setups:InstantiateSetupCreationAttributes(setup)
    if not attributes then
        return false
    end
    -- His name is the gate's to give, so that it counts him as soon as he stands there.
    local name = setups:GenerateAgentName(VISITOR_NAME)
    attributes:SetAttributeString('AgentName', name)
    attributes:SetAttributeNumber('PositionX', door:GetX())
    attributes:SetAttributeNumber('PositionY', door:GetY())
    attributes:SetAttributeNumber('PositionZ', door:GetZ())
    if not setups:CreateAndAttachAiAgentBySetup(setup, attributes, nil) or director:GetEntity(name) == nil then
        return false
    end
    owner:AddSpawnedEntity(director:GetEntity(name):GetLabel())
    return true
end

function SpawnVisitors.Process(owner, gomap, action)
    local clock = Clock(owner)
    if not clock then
        return FAIL
    end
    local now = clock:GetSeconds()
    local attributes = gomap:GetAttributes()
    if not attributes:HasAttribute(NEXT_ARRIVAL) then
        attributes:SetAttributeNumber(NEXT_ARRIVAL, now + owner:GetRandomPostponeTime())
    end
    local hour = now - clock:GetCurrentDayStart()
    if now < attributes:GetAttributeNumber(NEXT_ARRIVAL) or hour < VISITING_FROM or hour >= VISITING_UNTIL then
        return ONGOING
    end
    attributes:SetAttributeNumber(NEXT_ARRIVAL, now + owner:GetRandomPostponeTime())
    if owner:GetNumActiveEntities() >= owner:GetMaxEntities() or owner:GetNumEntitySetups() == 0 then
        return ONGOING
    end
    local level = owner:GetLevel()
    local door = Entrance(level)
    if door then
        LetIn(owner, level, owner:GetRandomEntitySetup(), door)
    end
    return ONGOING
end
