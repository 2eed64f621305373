-- EnvObjectMeshCollection.lua: a club-ground item that shows its squad's colours. The model holds the meshes of
-- every item type (each LOD named "L<lod>_<item>", and "L<lod>_<item>Kit" for its parts in the squad's colour); the
-- script keeps the code's item, detaches the others and gives the kept item's kit parts the colour of the kit's
-- first slot. The first 24 bytes of the code are the squad's second kit (a slot n is the 16 bits of 5-6-5 at
-- bit 64 + 16 n).
--
-- Arguments: the model and the ZrEnvObjectMeshCollection descriptor.

local ITEMS = { [0] = "ClothingRack", [1] = "EnvItem2", [2] = "EnvItem3", [3] = "EnvItem4", [4] = "EnvItem5",
    [5] = "EnvItem6" }
local KIT_COLOUR_BIT = 64

local function DetachItem(model, name)
    for lod = 0, 3 do
        for _, part in ipairs({ name, name .. "Kit" }) do
            local mesh = model:GetMeshByName("L" .. lod .. "_" .. part)
            if mesh ~= nil then
                model:DetachMesh(mesh)
            end
        end
    end
end

local function ColourItem(model, name, code)
    local colour = ZrColorAlpha(1, 1, 1, 1)
    code:GetColor565FromKitData(KIT_COLOUR_BIT, colour)
    local plain = ZrColor(1, 1, 1)
    colour:ToColor(plain)
    for lod = 0, 3 do
        local mesh = model:GetMeshByName("L" .. lod .. "_" .. name .. "Kit")
        if mesh ~= nil and mesh:GetMaterial() ~= nil then
            mesh:GetMaterial():SetDiffuseColor(plain)
            mesh:GetMaterial():SetAmbientColor(plain)
        end
    end
end

function GenerateModel(model, descriptor)
    if model == nil or descriptor == nil then
        return false
    end
    local code = descriptor:GetEnvObjectGenerationCode()
    local item = code:GetItemType()
    if ITEMS[item] == nil then
        return false
    end
    for other = 0, 5 do
        if other ~= item then
            DetachItem(model, ITEMS[other])
        end
    end
    ColourItem(model, ITEMS[item], code)
    return true
end
