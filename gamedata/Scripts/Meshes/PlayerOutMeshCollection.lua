-- PlayerOutMeshCollection.lua: dresses a footballer off the pitch from his outfit code. The model holds every outfit
-- set of the clothing description ("Outfit<type>_<variant>", type 0 sharp, 1 fashionable) and the rain jacket; the
-- script keeps the code's set and the jacket only outdoors in cold weather.
--
-- The location bit of the code is set for an outdoor place: it is read through isOutdoor (isIndoor, the older name
-- of the same bit, answers true outdoors as well).
--
-- Arguments: the model, the ZrPlayerOutMeshCollection descriptor and the task context.

local OUTFIT_VARIANTS = 4

local function DetachAll(model, part)
    for lod = 0, 3 do
        local mesh = model:GetMeshByName("L" .. lod .. "_" .. part)
        if mesh ~= nil then
            model:DetachMesh(mesh)
        end
    end
end

function GenerateModel(model, descriptor, taskContext)
    if model == nil or descriptor == nil then
        return false
    end
    local code = descriptor:GetPlayerOutGenerationCode()
    local wanted = code:GetDressingIdx() % OUTFIT_VARIANTS
    local wantedType = code:GetDressingType()
    for outfitType = 0, 1 do
        for variant = 0, OUTFIT_VARIANTS - 1 do
            if outfitType ~= wantedType or variant ~= wanted then
                DetachAll(model, "Outfit" .. outfitType .. "_" .. variant)
            end
        end
    end
    if not (code:isOutdoor() and not code:isWarm()) then
        DetachAll(model, "RainJacket")
    end
    return true
end
