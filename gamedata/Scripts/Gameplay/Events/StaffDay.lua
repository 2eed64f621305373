-- StaffDay: the club's staff on the grounds. Each morning the calendar's "StaffArrival" check hands the game director
-- to OnStaffArrival, which asks the level's set-up manager for the coach, the secretary and the physiotherapist, each
-- once a day, by their set-ups ("Entities/Setups/Staff.xml": object file, name, gender, place of work), standing at
-- his spot. The other functions are the questions and talks scripts put to them.

local STAFF = {
    {setup = 'Coach', name = 'Coach', x = -68.0, y = 41.0},
    {setup = 'Secretary', name = 'Secretary', x = -4.0, y = -32.0},
    {setup = 'Physiotherapist', name = 'Physiotherapist', x = 4.0, y = -32.0},
}

-- (director, date): a level without a game director (nil) or without a set-up manager has nobody to make them. The
-- manager loads them in the background and attaches them when loaded; a member whose set-up or file cannot be read
-- is left out for the day (the manager logs why); the check is not tried again.
function OnStaffArrival(director, date)
    if director == nil then return true end
    local level = director:GetLevel()
    if level == nil then return true end
    local setups = level:GetComponentByName('AiAgentSetupManager')
    if setups == nil then return true end
    for _, member in ipairs(STAFF) do
        if director:GetEntity(member.name) == nil then
            local attributes = setups:InstantiateSetupCreationAttributes(member.setup)
            if attributes ~= nil then
                attributes:SetAttributeNumber('PositionX', member.x)
                attributes:SetAttributeNumber('PositionY', member.y)
                setups:CreateAndAttachAiAgentBySetup(member.setup, attributes, nil)
            end
        end
    end
    return true
end

-- The director's first active agent of the group in the place, or nil.
function FindStaffMember(director, group, place)
    local query = ZrObjectFinder!Query()
    query:AddFilter(ZrAiAgentFinder!GroupFilter(group))
    query:AddFilter(ZrAiAgentFinder!PlaceFilter(place))
    return ZrAiAgentFinder!SearchAgent(director, query)
end

-- The coach starts a chat with a player: true when the interactions manager took it.
function CoachChatsWith(coach, player)
    local manager = coach:GetInteractionsManager()
    if manager == nil then return false end
    return manager:TryInteraction(coach, player, 'Chat')
end
