-- StaffDay: the club's staff on the grounds. Each morning the calendar's "StaffArrival" check hands the game director
-- to OnStaffArrival, which makes the coach, the secretary and the physiotherapist from their object files, each once
-- a day, and stands each at his place of work. The other functions are the questions and talks scripts put to them.

local STAFF = {
    {class = 'ZrCoachEntity', name = 'Coach', file = 'Character\\People\\XML\\Coach.xml', place = 'Playground',
     x = -68.0, y = 41.0},
    {class = 'ZrSecretaryEntity', name = 'Secretary', file = 'Character\\People\\XML\\Secretary.xml', place = 'Office',
     x = -4.0, y = -32.0},
    {class = 'ZrPhysiotherapistEntity', name = 'Physiotherapist', file = 'Character\\People\\XML\\Physiotherapist.xml',
     place = 'Gym', x = 4.0, y = -32.0},
}

-- (director, date): a level without a game director (nil) has nobody to make them. A member whose file cannot be
-- read is left out for the day (the loader logs why); the check is not tried again.
function OnStaffArrival(director, date)
    if director == nil then return true end
    for _, member in ipairs(STAFF) do
        if director:GetEntity(member.name) == nil then
            local person = director:CreateEntity(member.class, member.name, member.file)
            if person ~= nil then
                person:SetTranslation3(member.x, member.y, 0.0)
                person:SetCurrentPlace(member.place)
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
