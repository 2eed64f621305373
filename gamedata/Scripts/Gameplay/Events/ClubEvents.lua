-- ClubEvents: the functions of the club's calendar checks and generated events. Each notes its call in the log that
-- GetEventCallLog answers and reports that it ran.
EventCallLog = {}

local function Note(name)
    EventCallLog[#EventCallLog + 1] = name
    return true
end

-- The calendar's checks run for the scheduled event manager: (manager, date).
function OnFirstDayBriefing(manager, date) return Note("OnFirstDayBriefing") end
function OnMorningSquadCheck(manager, date) return Note("OnMorningSquadCheck") end
function OnEveningOffersCheck(manager, date) return Note("OnEveningOffersCheck") end
function OnUserMatch(manager, date) return Note("OnUserMatch") end

-- The transfer windows open in the second week of August (summer) and of January (winter): a day lived then asks the
-- simulation for the market, which runs at the end of the coming match day.
function OnTransferWindowCheck(simulation, date)
    if simulation == nil then return Note("OnTransferWindowCheck:nil") end
    local month, day = date:GetMonth(), date:GetMonthDay()
    if (month == ZrDate!AUGUST or month == ZrDate!JANUARY) and day >= 8 and day <= 14 then
        simulation:RequestTransferMarket(month == ZrDate!AUGUST)
        return Note("OnTransferWindowCheck:open")
    end
    return Note("OnTransferWindowCheck")
end

-- Generated events run for one player: (entity, gomap, date); a player without a planner hands nil for it.
function OnTrainingPraise(entity, gomap, date) return Note("OnTrainingPraise") end
function OnTrainingSulk(entity, gomap, date) return Note(gomap and "OnTrainingSulk" or "OnTrainingSulk:nil") end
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

-- An event for people runs once per agent; of each walk only the second call answers true.
AgentCalls = 0
function OnAgentCheck(agent, gomap, date)
    AgentCalls = AgentCalls + 1
    Note(agent and "OnAgentCheck" or "OnAgentCheck:nil")
    return AgentCalls == 2
end

-- The calls so far, comma separated.
function GetEventCallLog(entity, gomap, date)
    return table.concat(EventCallLog, ",")
end

function ClearEventCallLog(entity, gomap, date)
    EventCallLog = {}
    AgentCalls = 0
    return true
end
