-- PlayerAging.lua: the transfer market's script. The market loads it with the world and calls nothing in it yet;
-- ageing rules that a later market asks for belong here.

-- A player's expected market value factor at an age: full until 28, then a tenth less each year, never below 0.2.
function AgeFactor(age)
    if age <= 28 then
        return 1.0
    end
    local factor = 1.0 - 0.1 * (age - 28)
    if factor < 0.2 then
        return 0.2
    end
    return factor
end
