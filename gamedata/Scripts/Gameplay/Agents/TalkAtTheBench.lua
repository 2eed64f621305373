-- "TalkAtTheBench": a staff member's talk at a bench. He waits for the part of the day whose schedule entry names a
-- bench (a level object with ownable seats); then he takes its first free seat (held under "Seat" without end),
-- walks there and sits down on it as on a bench by the pitch, facing away from its backrest. Once he and his
-- colleague both sit (sitting down under way counts), the one of the two who asks (his set-up gives his planner the
-- fact "AsksAtTheBench") starts the "BenchGroup" interaction with the other (PARTNER) and turns both heads to each
-- other; each then plays "TALK" over his sitting while the interaction holds.
-- When the entry is over he leaves the interaction, stops talking, stands up, gives the seat back and walks back to
-- where he came from. Without a free seat he waits. Where he is in it is kept in his own planner ("BenchPhase", his
-- spot in "BenchHomeX" and "BenchHomeY", "BenchTalking" while he talks), so nothing in Lua outlives the level.
local ONGOING = 0
local SUCCESS = 2
local FAIL = 3
local WALK = 0
local ADD_TARGET_NODE = 0
local SEAT = 'Seat'
local TALK = 'TALK'
local INTERACTION = 'BenchGroup'
-- The colleague whom the one who asks asks.
local PARTNER = 'Groundsman'
local ASKS = 'AsksAtTheBench'

local PHASE = 'BenchPhase'
local HOME_X = 'BenchHomeX'
local HOME_Y = 'BenchHomeY'
local TALKING = 'BenchTalking'
local TO_SEAT = 1
local SEATED = 2
local STAND = 3
local BACK = 4

TalkAtTheBench = {}

local function LevelOf(owner)
    local activity = owner:GetActivity()
    return activity and activity:GetLevel()
end

-- The bench the schedule's entry of the hour names; nil outside its entries.
local function BenchOfTheHour(level, gomap)
    return level:GetGameplayInterpreter():TryGetLevelObject(gomap:GetDayScheduleEntry())
end

local function Sits(person)
    local ai = person and person:GetAiComponent()
    return ai ~= nil and ai:IsSit()
end

-- Out of the talk: the interaction left, the talking stopped.
local function StopTalking(owner, level, ai)
    local interactions = level:GetComponentByName('InteractionsManager')
    if interactions and interactions:GetCurrentEntityInteraction(owner) then
        interactions:ForceTerminateInvolvementInInteraction(owner)
    end
    local attributes = owner:GetGomap():GetAttributes()
    local animation = owner:GetAnimationComponent()
    if animation and attributes:HasAttribute(TALKING) then
        animation:StopUpBodyAnimation()
    end
    ai:SetTargetToLookAt(nil)
    attributes:RemoveAttribute(TALKING)
end

local function GoHome(owner, gomap, level, ai)
    local owners = level:GetComponentByName('ObjectOwnershipManager')
    if owners then
        owners:RemoveOwnershipByIdentifier(owner, SEAT)
    end
    local attributes = gomap:GetAttributes()
    attributes:SetAttributeNumber(PHASE, BACK)
    local at = owner:GetTranslation()
    local home = ZrVec3(attributes:GetAttributeNumber(HOME_X), attributes:GetAttributeNumber(HOME_Y), at:GetZ())
    ai:GoToPoint(home, true, true, WALK, ADD_TARGET_NODE)
end

function TalkAtTheBench.Activate(owner, gomap, action)
    return owner:GetAiComponent() ~= nil and LevelOf(owner) ~= nil
end

function TalkAtTheBench.Process(owner, gomap, action)
    local ai = owner:GetAiComponent()
    local level = LevelOf(owner)
    if not ai or not level then
        return FAIL
    end
    if ai:IsFollowingPath() or ai:WillFollowPath() then
        return ONGOING
    end
    local attributes = gomap:GetAttributes()
    local phase = attributes:HasAttribute(PHASE) and attributes:GetAttributeNumber(PHASE) or 0
    local bench = BenchOfTheHour(level, gomap)
    if phase == 0 then
        local owners = level:GetComponentByName('ObjectOwnershipManager')
        local seat = bench and owners and owners:GetFreeNodeOfObject(bench, '', 0)
        if not seat then
            return ONGOING
        end
        owners:AssignNodeOwnershipFromCurrentTime(seat, owner, SEAT, 0, false)
        local at = owner:GetTranslation()
        attributes:SetAttributeNumber(HOME_X, at:GetX())
        attributes:SetAttributeNumber(HOME_Y, at:GetY())
        attributes:SetAttributeNumber(PHASE, TO_SEAT)
        -- The walk, then sitting down queued behind it.
        if not (ai:GoToPoint(seat:GetWorldTranslation(), true, true, WALK, ADD_TARGET_NODE) and
                ai:GoSitLockersRoomOrPitchBench(seat, false)) then
            GoHome(owner, gomap, level, ai)
        end
        return ONGOING
    end
    if phase == TO_SEAT then
        if ai:IsPlayingXmlAnimation() and not ai:IsSit() then
            return ONGOING
        end
        -- He counts as seated from the start of his sitting down; his talk plays over its end.
        attributes:SetAttributeNumber(PHASE, SEATED)
        return ONGOING
    end
    if phase == SEATED then
        if bench then
            if not Sits(owner) then
                return ONGOING
            end
            local interactions = level:GetComponentByName('InteractionsManager')
            if not interactions then
                return ONGOING
            end
            local partner = gomap:HasStatusEffect(ASKS) and level:GetComponentByName('GameDirector'):GetEntity(PARTNER)
            if partner and Sits(partner) and not interactions:GetCurrentEntityInteraction(owner) and
                not interactions:GetCurrentEntityInteraction(partner) and
                interactions:TryInteraction(owner, partner, INTERACTION) then
                -- Side by side on the bench, they turn their heads to each other while they talk.
                local other = partner:GetAiComponent()
                ai:SetTargetToLookAt(partner)
                if other then
                    other:SetTargetToLookAt(owner)
                end
            end
            -- "TALK" loops: started once.
            if interactions:GetCurrentEntityInteraction(owner) and not attributes:HasAttribute(TALKING) and
                ai:RunAnimation(TALK, '', false) then
                attributes:SetAttributeNumber(TALKING, 1)
            end
            return ONGOING
        end
        StopTalking(owner, level, ai)
        if ai:IsSit() and ai:DoStandUp(true) then
            attributes:SetAttributeNumber(PHASE, STAND)
            return ONGOING
        end
        GoHome(owner, gomap, level, ai)
        return ONGOING
    end
    if phase == STAND then
        if ai:IsPlayingXmlAnimation() or ai:IsSit() then
            return ONGOING
        end
        GoHome(owner, gomap, level, ai)
        return ONGOING
    end
    attributes:RemoveAttribute(PHASE)
    return SUCCESS
end
