-- FacesMeshCollection.lua: a footballer's head from his face code. The model holds the head ("Head") and every hat
-- ("Hat1" to "Hat4") and pair of glasses ("Glasses1" to "Glasses4") of the character description at each LOD
-- ("L<lod>_<part>"); the script keeps the code's hat and glasses and detaches the others. A model that also holds
-- the kit scene's plain head ("PlayerHead") loses its near level: the face loaders, filled in after this script,
-- give his own there; the far levels keep the plain head.
--
-- The face code (ZrFaceMeshCollection::GenerationCode):
--   bytes 0-7  the player's head data, most significant byte first;
--   byte 10    bits 4-7 the hat, bits 0-3 the glasses (0: none given).
-- The head data's layout (the project's own):
--   byte 0     the face: the FG file of his face coordinates;
--   byte 1     the hair colour;
--   byte 2     the defaults for a model that gives none: bits 4-7 the hat, bits 0-3 the glasses (a value beyond the
--              last hat or glasses means none);
--   bytes 3-7  unused.
--
-- GenerateFaceModel's arguments: the model, the ZrFaceMeshCollection descriptor and the task context.
-- GenerateFaceCoordPath and GenerateHairsColor take the descriptor being loaded (a player face texture loader's, a
-- player hair layer's; GenerateHairsColor also a hair layer itself) and a human code holding the head data in bytes
-- 0-7.

local HATS = 4
local GLASSES = 4

local function DetachAll(model, part)
    for lod = 0, 3 do
        local mesh = model:GetMeshByName("L" .. lod .. "_" .. part)
        if mesh ~= nil then
            model:DetachMesh(mesh)
        end
    end
end

-- The scripts have no math library: the nibbles by plain arithmetic.
local function HighNibble(byte)
    return (byte - byte % 16) / 16
end

local function LowNibble(byte)
    return byte % 16
end

function GenerateFaceModel(model, descriptor, taskContext)
    if model == nil or descriptor == nil then
        return false
    end
    local code = descriptor:GetFaceGenerationCode()
    local hat = code:GetHatIndex()
    local glasses = code:GetGlassesIndex()
    local defaults = code:GetValueFromBuffer(16, 8)
    if hat == 0 then
        hat = HighNibble(defaults)
    end
    if glasses == 0 then
        glasses = LowNibble(defaults)
    end
    -- Only the near head: the face loaders give that level alone, and a far level keeps the kit's.
    local plainHead = model:GetMeshByName("L0_PlayerHead")
    if plainHead ~= nil then
        model:DetachMesh(plainHead)
    end
    for index = 1, HATS do
        if index ~= hat then
            DetachAll(model, "Hat" .. index)
        end
    end
    for index = 1, GLASSES do
        if index ~= glasses then
            DetachAll(model, "Glasses" .. index)
        end
    end
    return true
end

-- The face tool's FG files: "Art\Faces\Face00.fg" to "Face15.fg"; byte 0 picks one (modulo their count).
local FACES = 16

function GenerateFaceCoordPath(descriptor, code)
    if descriptor == nil or code == nil then
        return false
    end
    local face = code:GetValueFromBuffer(0, 8) % FACES
    local digits = face
    if face < 10 then
        digits = "0" .. face
    end
    descriptor:SetFaceCoordsPath(ZrPath("Art\\Faces\\Face" .. digits .. ".fg"))
    return true
end

-- Hair colours (red, green, blue); byte 1 picks one (modulo their count).
local HAIRS = {
    {0.10, 0.07, 0.05}, -- black
    {0.30, 0.18, 0.09}, -- dark brown
    {0.52, 0.34, 0.18}, -- brown
    {0.80, 0.64, 0.36}, -- blond
    {0.62, 0.24, 0.10}, -- red
    {0.60, 0.60, 0.58}, -- grey
}

function GenerateHairsColor(descriptor, code)
    if descriptor == nil or code == nil then
        return false
    end
    local hair = HAIRS[code:GetValueFromBuffer(8, 8) % #HAIRS + 1]
    descriptor:SetColor(ZrColorAlpha(hair[1], hair[2], hair[3], 1))
    return true
end

-- The near hair's baked texture: the colour above over a white ground, as the presented player's hair layer bakes
-- it, set as the base map of "L0_PlayerHair" (the far hair keeps the kit's). Where nothing can bake (no renderer)
-- the hair stays as the kit has it.
local HAIR_SIZE = 8
local FORMAT_RGBA = 0
local BASE_MAP = 0

local function PaintHair(model, code, taskContext)
    local hair = model:GetMeshByName("L0_PlayerHair")
    if hair == nil or hair:GetMaterial() == nil then
        return
    end
    local sequence = ZrBakingSequence()
    if not sequence:CanBake() then
        return
    end
    -- The layer takes the colour itself (a descriptor's is copied into its layer only when a stream makes it).
    local layer = ZrPlayerHairsTextureLayer()
    if not GenerateHairsColor(layer, code) then
        return
    end
    sequence:SetSize(HAIR_SIZE, HAIR_SIZE)
    sequence:SetFormat(FORMAT_RGBA)
    sequence:SetBackGroundColor(ZrColorAlpha(1, 1, 1, 1))
    sequence:PushLayer(0, layer)
    sequence:Bake(taskContext, false)
    local texture = sequence:GetTexture()
    if texture ~= nil then
        hair:GetMaterial():SetTexture(BASE_MAP, texture)
    end
end

-- The head as GenerateFaceModel builds it, and his near hair in his own colour (for a model whose hair no layer of
-- its own colours).
function GenerateFaceModelAndHair(model, descriptor, taskContext)
    if not GenerateFaceModel(model, descriptor, taskContext) then
        return false
    end
    PaintHair(model, descriptor:GetFaceGenerationCode(), taskContext)
    return true
end
