-- GroundsDay: the grounds' people besides the staff. Each morning the calendar's "GroundsPopulation" check hands the
-- game director to OnGroundsPopulation, which asks the level's set-up manager for each of them by his set-up
-- ("Entities/Setups/Grounds.xml"), once a day, standing at his spot: the assistant manager beside the training pitch's
-- west touchline, clear of the squad's rows, the others on the walk between the buildings and the main pitch's rail
-- (the buildings' fronts are south of it, the rail north). The set-up manager names them: the second supporter is
-- "Supporter2".

local PEOPLE = {
    {setup = 'AssistantManager', name = 'AssistantManager', x = -80.0, y = 44.0},
    {setup = 'Groundsman', name = 'Groundsman', x = -12.0, y = -48.0},
    {setup = 'NewspaperBoy', name = 'NewspaperBoy', x = -22.0, y = -48.0},
    {setup = 'Journalist', name = 'Journalist', x = 60.0, y = -48.0},
    {setup = 'Supporter', name = 'Supporter', x = 16.0, y = -44.0},
    {setup = 'Supporter', name = 'Supporter2', x = 22.0, y = -44.0},
}

local GATE = {name = 'SupportersGate', behaviour = 'SupportersGate', setup = 'VisitingSupporter', minPause = 60.0,
              maxPause = 240.0, visitors = 3}

-- (director, date): a level without a game director (nil) or without a set-up manager has nobody to make them; one
-- whose set-up or file cannot be read is left out for the day (the manager logs why); the check is not tried again.
function OnGroundsPopulation(director, date)
    if director == nil then return true end
    local level = director:GetLevel()
    if level == nil then return true end
    local setups = level:GetComponentByName('AiAgentSetupManager')
    if setups == nil then return true end
    -- The supporters' gate: visitors in the afternoon, a few at a time, a pause of one to four minutes between two.
    if director:GetEntitySpawner(GATE.name) == nil then
        local gate = director:CreateEntitySpawner(GATE.name, GATE.behaviour, '', GATE.setup, GATE.minPause,
                                                  GATE.maxPause)
        if gate ~= nil then
            gate:SetMaxEntities(GATE.visitors)
        end
    end
    for _, person in ipairs(PEOPLE) do
        if director:GetEntity(person.name) == nil then
            local attributes = setups:InstantiateSetupCreationAttributes(person.setup)
            if attributes ~= nil then
                attributes:SetAttributeNumber('PositionX', person.x)
                attributes:SetAttributeNumber('PositionY', person.y)
                setups:CreateAndAttachAiAgentBySetup(person.setup, attributes, nil)
            end
        end
    end
    return true
end
