-- PlayerMeshCollection.lua: dresses a footballer from his player code. The model already holds every variant mesh
-- of the footballer (the kit scene's meshes, each LOD named "L<lod>_<part>"); this script detaches what the code
-- does not want: LODs outside the descriptor's range, gloves unless the code names a pair, the vest, the arm band
-- and the long sleeves unless their bits are set, each bandage whose bit is clear, and the boots variants but the
-- code's. Then it prints the shirt's number and name: a decal layer told them and the kit's text colours is baked
-- into a texture that the shirts keep as their first decal map.
--
-- Arguments: the model, the ZrPlayerMeshCollection descriptor and the task context. Answers true when the model is
-- dressed.

local LOD_COUNT = 4
local BOOTS_VARIANTS = 4
local GLOVES_VARIANTS = 4

-- Bandage bits and their mesh parts.
local BANDAGES = {
    { 1, "BandageFootR" }, { 2, "BandageFootL" }, { 4, "BandageKneeL" }, { 8, "BandageKneeR" },
    { 16, "BandageWristL" }, { 32, "BandageWristR" }, { 64, "BandageElbowL" }, { 128, "BandageElbowR" },
    { 256, "BandageTorso" }, { 512, "BandageHead" }, { 1024, "BandageNeck" },
}

-- Only the kept LODs are searched: the others are gone by the time the parts are chosen.
local firstLod = 0
local lastLod = LOD_COUNT - 1

-- Mesh names by part, then LOD: built once per state, since turning a number into text is the script's dearest step.
local MESH_NAMES = {}

local function MeshName(lod, part)
    local names = MESH_NAMES[part]
    if names == nil then
        names = {}
        MESH_NAMES[part] = names
    end
    local name = names[lod]
    if name == nil then
        name = "L" .. lod .. "_" .. part
        names[lod] = name
    end
    return name
end

-- The meshes to detach are gathered as texts of names and detached in one call at the end: a call into the model
-- costs more than its search. A part's names over the kept LODs and a whole LOD's names are joined once per state.
local pending = {}
local pendingCount = 0
local PART_TEXTS = {}
local LOD_TEXTS = {}

local function Detach(model, part)
    local texts = PART_TEXTS[part]
    if texts == nil then
        texts = {}
        PART_TEXTS[part] = texts
    end
    local range = firstLod * LOD_COUNT + lastLod
    local text = texts[range]
    if text == nil then
        local names = {}
        for lod = firstLod, lastLod do
            names[#names + 1] = MeshName(lod, part)
        end
        text = table.concat(names, " ")
        texts[range] = text
    end
    if text ~= "" then
        pendingCount = pendingCount + 1
        pending[pendingCount] = text
    end
end

-- Only for one list of parts: its text is kept by LOD alone.
local function DetachLod(model, lod, parts)
    local text = LOD_TEXTS[lod]
    if text == nil then
        local names = {}
        for _, part in ipairs(parts) do
            names[#names + 1] = MeshName(lod, part)
        end
        text = table.concat(names, " ")
        LOD_TEXTS[lod] = text
    end
    pendingCount = pendingCount + 1
    pending[pendingCount] = text
end

local function DetachPending(model)
    if pendingCount > 0 then
        model:DetachMeshesNamed(table.concat(pending, " ", 1, pendingCount))
        pendingCount = 0
    end
end

-- The numbered variants' part names, for the same reason.
local function VariantParts(stem, count)
    local parts = {}
    for variant = 1, count do
        parts[variant] = stem .. variant
    end
    return parts
end

-- Scripts see no math library: the quotient is taken whole by removing the remainder first.
local function HasBit(value, bit)
    local quotient = (value - value % bit) / bit
    return quotient % 2 == 1
end

local GLOVES_PARTS = VariantParts("Gloves", GLOVES_VARIANTS)
local BOOTS_PARTS = VariantParts("Boots", BOOTS_VARIANTS)

-- The decals: the movie that prints them, the baked size, the kit's text colour slots (slot n is the 16 bits at
-- 64 + 16 n: the shirt's text slot 8, the shorts' 14), the material's first decal map and the shirt's second set
-- of texture coordinates, which lays the decal over his back (the first wraps the torso, so it would put the
-- number on his side).
local DECAL_MOVIE = "Flash\\ZrDecals.swf"
local DECAL_SIZE = 256
local SHIRT_TEXT_BIT = 192
local SHORTS_TEXT_BIT = 288
local DECAL_MAP = 8
local DECAL_UV_SET = 1
local FORMAT_RGBA = 0

local function TextColour(code, bit)
    local colour = ZrColorAlpha(1, 1, 1, 1)
    code:GetColor565FromKitData(bit, colour)
    return colour
end

-- The number and name over a clear ground, so the shirt shows between the strokes. Where nothing can bake (no
-- renderer) or the code prints no texts, the shirts stay plain.
local function PrintDecals(model, descriptor, code, taskContext)
    if not code:HasTextsLogos() then
        return
    end
    local sequence = ZrBakingSequence()
    if not sequence:CanBake() then
        return
    end
    local decal = ZrPlayerMeshCollection!FlashDecalLayer!Descriptor()
    decal:SetSwfPath(ZrPath(DECAL_MOVIE))
    decal:SetShirtNumber(descriptor:GetShirtNumber())
    decal:SetPlayerName(descriptor:GetPlayerName())
    -- No outline is drawn yet: the outlines take the texts' colours.
    local top = TextColour(code, SHIRT_TEXT_BIT)
    local bottom = TextColour(code, SHORTS_TEXT_BIT)
    decal:SetColorsTop(top, top)
    decal:SetColorsBottom(bottom, bottom)
    local layer = ZrPlayerMeshCollection!FlashDecalLayer()
    layer:SetDescriptor(decal)
    sequence:SetSize(DECAL_SIZE, DECAL_SIZE)
    sequence:SetFormat(FORMAT_RGBA)
    sequence:SetBackGroundColor(ZrColorAlpha(0, 0, 0, 0))
    sequence:PushLayer(0, layer)
    sequence:Bake(taskContext, false)
    local texture = sequence:GetTexture()
    if texture == nil then
        return
    end
    for lod = firstLod, lastLod do
        local shirt = model:GetMeshByName(MeshName(lod, "PlayerShortTShirt"))
        if shirt ~= nil and shirt:GetMaterial() ~= nil then
            shirt:GetMaterial():SetTexture(DECAL_MAP, texture)
            shirt:GetMaterial():SetTextureUvSet(DECAL_MAP, DECAL_UV_SET)
        end
    end
end

local ALL_PARTS = {
    "PlayerHead", "PlayerHair", "PlayerSkin", "PlayerShortTShirt", "PlayerShorts", "PlayerShoes", "LongSocks",
    "Gloves", "VestTop", "ArmBand", "LongSleeves",
}

function GenerateModel(model, descriptor, taskContext)
    if model == nil or descriptor == nil then
        return false
    end
    local code = descriptor:GetPlayerGenerationCode()
    -- Detaching meshes leaves the descriptor's range as it is: it is read once.
    local lodMin = descriptor:GetLodMin()
    local lodMax = descriptor:GetLodMax()
    pendingCount = 0
    firstLod = 0
    lastLod = LOD_COUNT - 1
    for lod = 0, LOD_COUNT - 1 do
        if lod < lodMin or lod > lodMax then
            DetachLod(model, lod, ALL_PARTS)
        end
    end
    if lodMin > firstLod then
        firstLod = lodMin
    end
    if lodMax < lastLod then
        lastLod = lodMax
    end
    local gloves = code:GetGloves()
    if gloves == 0 then
        Detach(model, "Gloves")
    end
    for variant = 1, GLOVES_VARIANTS do
        if variant ~= gloves then
            Detach(model, GLOVES_PARTS[variant])
        end
    end
    -- Shoes 0 to 9 wear the four boots in turn.
    local boots = (code:GetShoes() % BOOTS_VARIANTS) + 1
    for variant = 1, BOOTS_VARIANTS do
        if variant ~= boots then
            Detach(model, BOOTS_PARTS[variant])
        end
    end
    if not code:HasScrimmageVest() then
        Detach(model, "VestTop")
    end
    if not code:HasArmBand() then
        Detach(model, "ArmBand")
    end
    if not code:HasArmsCovered() then
        Detach(model, "LongSleeves")
    end
    local bandage = code:GetBandage()
    for _, entry in ipairs(BANDAGES) do
        if not HasBit(bandage, entry[1]) then
            Detach(model, entry[2])
        end
    end
    DetachPending(model)
    PrintDecals(model, descriptor, code, taskContext)
    return true
end
