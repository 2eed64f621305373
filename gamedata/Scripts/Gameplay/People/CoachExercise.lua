-- A staff coach told by the exercise manager that he is assigned to an exercise, or no longer: the handlers of the
-- two coach messages of "Coaches" (People/TrainingBehaviours.xml). Assigned, he offers himself as the exercise's
-- coach, which places him; an exercise that has its coach already, or takes none, refuses and he keeps his day.
-- Unassigned, he lets the exercise go when it is the one he serves; the start and the end are announced.

local SCOPE_GOMAP = 2

-- The exercise the message names, and its component.
local function NamedExercise(attributes)
    local exercise = attributes and attributes:GetAttributeVirtual('TrainingExercise') or nil
    local component = exercise and exercise:GetComponent() or nil
    return exercise, component
end

-- Whether his coach AI serves that exercise, by its id (two script values of one component need not compare equal).
local function Serves(owner, exercise)
    local ai = owner:GetAiComponent()
    local component = ai and ai.GetExerciseComponent and ai:GetExerciseComponent() or nil
    local held = component and component:GetTrainingExercise() or nil
    return held ~= nil and exercise ~= nil and held:GetTrainingExerciseId() == exercise:GetTrainingExerciseId()
end

function CoachJoinsExercise(owner, sender, attributes, time, behaviour)
    local exercise, component = NamedExercise(attributes)
    if not component or Serves(owner, exercise) then
        return component ~= nil
    end
    if not component:SetCoach(owner) then
        return false
    end
    local gomap = owner:GetGomap()
    if gomap then
        gomap:AddStatusEffect(SCOPE_GOMAP, 'PerformingExercise', true, false)
    end
    ZrExerciseUtilities!PersonStartedExercise(owner, exercise)
    return true
end

function CoachLeavesExercise(owner, sender, attributes, time, behaviour)
    local exercise, component = NamedExercise(attributes)
    if not component or not Serves(owner, exercise) then
        return true
    end
    component:SetCoach(nil)
    local gomap = owner:GetGomap()
    if gomap then
        gomap:AddStatusEffect(SCOPE_GOMAP, 'PerformingExercise', false, false)
    end
    ZrExerciseUtilities!PersonEndedExercise(owner, exercise)
    return true
end
