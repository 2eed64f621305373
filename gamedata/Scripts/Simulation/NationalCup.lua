-- NationalCup.lua: a national cup. The draw of its first round falls on the Wednesday of the round's start week;
-- the third booking bans; a group table runs by points, goal difference, goals scored and ties decided late.

function Calc(year, division)
    division:ResetSeason()
    local date = ZrDate()
    date:SetDate(year, 1, 1, 20, 0, 0)
    for week = 2, division:GetStartWeek() do
        ZrDivision!AdvanceOneWeek(date)
    end
    ZrDivision!AdvanceToWeekDay(date, ZrDate!WEDNESDAY)
    division:InitCup(date)
end

function CalcYellowCard(bookings)
    return bookings > 0 and bookings % 3 == 0
end

function OrderChart(chart)
    local criteria = {0, 3, 1, 7}
    for i = 1, #criteria do
        local rule = ZrChartFunctor()
        rule:SetCriteria(criteria[i])
        chart:AddChartRules(rule)
    end
end
