-- defaultGenerator.lua: a competition built by the competition generator. Its rounds are scheduled from the
-- generator's dates and its rules, so a new season starts empty; the third booking bans; a group table runs by
-- points, goal difference and goals scored, and a tie level on all three goes to the side that won it late.

function Calc(year, division)
    division:ResetSeason()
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
