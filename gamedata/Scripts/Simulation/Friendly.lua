-- Friendly.lua: friendly matches. Every squad meets every other once, one round a week from the round's start
-- week, each round on a week day drawn mostly from the weekend; bookings never ban; the table is by points.

function Calc(year, division)
    division:InitSeason()
    division:SetDistribution(1, 0, 1, 1, 0, 3, 6)
    local list = division:GetFirstHalfRound()
    local squads = division:GetNumSquads()
    local pairs = (squads + squads % 2) / 2
    local week = ZrDate()
    week:SetDate(year, 1, 1, 18, 0, 0)
    for w = 2, division:GetStartWeek() do
        ZrDivision!AdvanceOneWeek(week)
    end
    ZrDivision!AdvanceToWeekDay(week, ZrDate!SUNDAY)
    for d = 0, list:GetSize() / pairs - 1 do
        local date = ZrDate()
        date:SetDate(week:GetYear(), week:GetMonth(), week:GetMonthDay(), 18, 0, 0)
        ZrDivision!AdvanceToWeekDay(date, division:GetRandomDay())
        for i = d * pairs, d * pairs + pairs - 1 do
            local entry = list:GetAt(i)
            if entry:GetHomeSquad() < squads and entry:GetAwaySquad() < squads then
                division:ComputeSeasonDay(d + 1, i, i + 1, date, 0)
            end
        end
        ZrDivision!AdvanceOneWeek(week)
    end
end

function CalcYellowCard(bookings)
    return false
end

function OrderChart(chart)
    local rule = ZrChartFunctor()
    rule:SetCriteria(0)
    chart:AddChartRules(rule)
end
