-- EnvObjectMeshCollection.lua: a club-ground item that shows its squad's colours. The model holds the meshes of
-- every item type (each LOD named "L<lod>_<item>"); the script keeps the code's item and detaches the others. The
-- first 24 bytes of the code are the squad's second kit, which the item's material reads for its colours.
--
-- Arguments: the model and the ZrEnvObjectMeshCollection descriptor.

local ITEMS = { [0] = "ClothingRack", [1] = "EnvItem2", [2] = "EnvItem3", [3] = "EnvItem4", [4] = "EnvItem5",
    [5] = "EnvItem6" }

function GenerateModel(model, descriptor)
    if model == nil or descriptor == nil then
        return false
    end
    local item = descriptor:GetEnvObjectGenerationCode():GetItemType()
    if ITEMS[item] == nil then
        return false
    end
    for other = 0, 5 do
        local name = ITEMS[other]
        if other ~= item then
            for lod = 0, 3 do
                local mesh = model:GetMeshByName("L" .. lod .. "_" .. name)
                if mesh ~= nil then
                    model:DetachMesh(mesh)
                end
            end
        end
    end
    return true
end
