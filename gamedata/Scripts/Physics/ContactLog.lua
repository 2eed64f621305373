-- ContactLog: a physics events listener's contact function that keeps a log of the pairs it is handed: how many,
-- how many started touching, and the flags of the last one.
ContactCount = 0
StartCount = 0
LastFlags = 0

-- Whether the bit flag (a power of two) is set, with the operators alone (scripts have no math library).
local function HasFlag(flags, flag)
    return flags % (flag * 2) >= flag
end

function OnContact(pair)
    ContactCount = ContactCount + 1
    LastFlags = pair:GetContactFlags()
    if HasFlag(LastFlags, 2) then
        StartCount = StartCount + 1
    end
end

function GetContactCount()
    return ContactCount
end

function GetStartCount()
    return StartCount
end

function GetLastFlags()
    return LastFlags
end
