-- ClubEvents: the functions of the club's calendar checks and generated events. Each notes its call in the log that
-- GetEventCallLog answers and reports that it ran.
EventCallLog = {}

local function Note(name)
    EventCallLog[#EventCallLog + 1] = name
    return true
end

function OnFirstDayBriefing(entity, gomap, date) return Note("OnFirstDayBriefing") end
function OnMorningSquadCheck(entity, gomap, date) return Note("OnMorningSquadCheck") end
function OnEveningOffersCheck(entity, gomap, date) return Note("OnEveningOffersCheck") end
function OnUserMatch(entity, gomap, date) return Note("OnUserMatch") end
function OnTrainingPraise(entity, gomap, date) return Note("OnTrainingPraise") end
function OnTrainingSulk(entity, gomap, date) return Note("OnTrainingSulk") end
function OnNightOutTemptation(entity, gomap, date) return Note("OnNightOutTemptation") end

-- Events for a level component or the scheduled event manager take (object, date); nil names a missing object.
function OnComponentCheck(component, date)
    return Note(component and "OnComponentCheck" or "OnComponentCheck:nil")
end
function OnCalendarManagerCheck(manager, date)
    if manager == nil then return Note("OnCalendarManagerCheck:nil") end
    -- Only the scheduled event manager answers this method.
    return Note(manager:UpdateScheduledDailyEvents() and "OnCalendarManagerCheck" or "OnCalendarManagerCheck:other")
end
function OnRefusedCheck(object, date)
    Note("OnRefusedCheck")
    return false
end

-- The calls so far, comma separated.
function GetEventCallLog(entity, gomap, date)
    return table.concat(EventCallLog, ",")
end

function ClearEventCallLog(entity, gomap, date)
    EventCallLog = {}
    return true
end
