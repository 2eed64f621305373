-- The audio director's hooks: the ambience of the grounds and the cheers when the crowd is in the stand.
AudioDirectorPlayAmbience = {}

function AudioDirectorPlayAmbience.Activate(owner, gomap, action)
    return true
end

function AudioDirectorCheerTheStand_Activate(owner, gomap, action)
    return true
end

function AudioDirectorAmbienceSet_Calculate(owner, gomap, goal)
    return 1.0
end

function AudioDirectorBehaviourOnMatchEvent_Function(owner, sender, attributes, time, behaviour)
    return true
end
