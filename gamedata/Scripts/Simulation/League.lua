-- League.lua: a league season. Every squad meets every other at home and away on weekly match days from the
-- round's start week; the fifth booking of a season bans; the table runs by points, goal difference, goals scored.

local function FirstMatchDate(year, division)
    local date = ZrDate()
    date:SetDate(year, 1, 1, 15, 0, 0)
    for week = 2, division:GetStartWeek() do
        ZrDivision!AdvanceOneWeek(date)
    end
    ZrDivision!AdvanceToWeekDay(date, ZrDate!SATURDAY)
    return date
end

-- One match day a week; a squad paired with the free slot of an odd league rests that day.
local function PlayHalfRound(division, list, half, firstDay, date)
    local squads = division:GetNumSquads()
    local pairs = (squads + squads % 2) / 2
    local days = list:GetSize() / pairs
    for d = 0, days - 1 do
        for i = d * pairs, d * pairs + pairs - 1 do
            local entry = list:GetAt(i)
            if entry:GetHomeSquad() < squads and entry:GetAwaySquad() < squads then
                division:ComputeSeasonDay(firstDay + d, i, i + 1, date, half)
            end
        end
        ZrDivision!AdvanceOneWeek(date)
    end
    return firstDay + days
end

function Calc(year, division)
    division:InitSeason()
    division:SetSecondHalfRound(division:GetFirstHalfRound())
    local date = FirstMatchDate(year, division)
    local day = PlayHalfRound(division, division:GetFirstHalfRound(), 0, 1, date)
    PlayHalfRound(division, division:GetSecondHalfRound(), 1, day, date)
end

function CalcYellowCard(bookings)
    return bookings > 0 and bookings % 5 == 0
end

function OrderChart(chart)
    local criteria = {0, 3, 1}
    for i = 1, #criteria do
        local rule = ZrChartFunctor()
        rule:SetCriteria(criteria[i])
        chart:AddChartRules(rule)
    end
end
