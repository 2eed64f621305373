-- 0000.lua: the kit editor's texture script. The kit-editor player component calls one function per part of the kit
-- whose description changed, with the player mesh descriptor (the generation copy of the kit code in its four key
-- colours, the shirt's name and number, or the logo code's text), the deferred-update record and the task context.
-- Each function describes its textures as baking sequences (pattern masks in the key colours), starts their baking
-- under the task context and hands each to the record with SetBackingSequence(group, map, sequence): group 0 the
-- shirt, 1 the shorts, 2 the socks; map 0 "Base", 8 "Decal00", 9 "Decal01", 10 "Decal02".
--
-- The base maps of shirt, shorts and socks are baked: the portion's base in the red key, then layers 1 to 3, each
-- its pattern's mask in the layer's key (green, blue, black). Pattern 0 is plain (no layer); 255 is an unused
-- layer. The shirt's text map "Decal01" is the decal movie's number and name in the text's red key (its outline in
-- the second colour's green key) over a clear ground, laid on the shirt's decal coordinates over his back; the
-- shirt's "Decal00" (layers 4 to 7, whose patterns are not drawn yet) is baked clear, so that the text is the
-- shirt's second decal, which the kit material colours as its text. The other maps (the shorts' texts, the logo)
-- are not generated yet: their groups read complete at once.

local SIZE = 256

-- The white masks, cut out by their alpha; pattern p > 0 takes mask ((p - 1) mod 6) + 1.
local MASKS = {
    "Character\\Player\\Kit\\Patterns\\Stripes.dds",
    "Character\\Player\\Kit\\Patterns\\Hoops.dds",
    "Character\\Player\\Kit\\Patterns\\Halves.dds",
    "Character\\Player\\Kit\\Patterns\\Yoke.dds",
    "Character\\Player\\Kit\\Patterns\\Pinstripes.dds",
    "Character\\Player\\Kit\\Patterns\\Sleeves.dds",
}

-- Layer L's pattern byte starts at bit FIRST_PATTERN_BIT[portion] + 8 L.
local FIRST_PATTERN_BIT = { [0] = 376, [1] = 432, [2] = 456 }
local NO_PATTERN = 255

local function Ready(descriptor)
    return descriptor ~= nil and descriptor:HasGenerationCode()
end

local function LayerKey(layer)
    if layer == 1 then
        return ZrColorAlpha(0, 1, 0, 1)
    elseif layer == 2 then
        return ZrColorAlpha(0, 0, 1, 1)
    end
    return ZrColorAlpha(0, 0, 0, 1)
end

-- The portion's base map: bakes it and hands it to the record. Where nothing can bake (no renderer), the template
-- stays.
local function BakeBase(descriptor, record, context, portion)
    local sequence = ZrBakingSequence()
    if not sequence:CanBake() then
        return true
    end
    sequence:SetSize(SIZE, SIZE)
    sequence:SetBackGroundColor(ZrColorAlpha(1, 0, 0, 1))
    for layer = 1, 3 do
        local pattern = descriptor:GetCodeValue(FIRST_PATTERN_BIT[portion] + 8 * layer, 8)
        if pattern ~= 0 and pattern ~= NO_PATTERN then
            local mask = MASKS[((pattern - 1) % #MASKS) + 1]
            sequence:PushMaskLayer(layer, ZrPath(mask), LayerKey(layer))
        end
    end
    sequence:Bake(context, false)
    if sequence:GetTexture() ~= nil then
        record:SetBackingSequence(portion, 0, sequence)
    end
    return true
end

-- The decal movie that prints the number and name, and the clear ground of the shirt's decal maps.
local DECAL_MOVIE = "Flash\\ZrDecals.swf"
local SHIRT_DECAL00_MAP = 8
local SHIRT_TEXT_MAP = 9
local RED_KEY = ZrColorAlpha(1, 0, 0, 1)
local GREEN_KEY = ZrColorAlpha(0, 1, 0, 1)

local function ClearSequence()
    local sequence = ZrBakingSequence()
    if not sequence:CanBake() then
        return nil
    end
    sequence:SetSize(SIZE, SIZE)
    sequence:SetFormat(0)
    sequence:SetBackGroundColor(ZrColorAlpha(0, 0, 0, 0))
    return sequence
end

-- The shirt's layers 4 to 7: their patterns are not drawn yet, so the map is clear.
local function BakeTopLayers(record, context)
    local layers = ClearSequence()
    if layers == nil then
        return true
    end
    layers:Bake(context, false)
    if layers:GetTexture() ~= nil then
        record:SetBackingSequence(0, SHIRT_DECAL00_MAP, layers)
    end
    return true
end

local function BakeTopText(descriptor, record, context)
    local text = ClearSequence()
    if text == nil then
        return true
    end
    local decal = ZrPlayerMeshCollection!FlashDecalLayer!Descriptor()
    decal:SetSwfPath(ZrPath(DECAL_MOVIE))
    decal:SetShirtNumber(descriptor:GetShirtNumber())
    decal:SetPlayerName(descriptor:GetPlayerName())
    decal:SetColorsTop(RED_KEY, GREEN_KEY)
    decal:SetColorsBottom(RED_KEY, GREEN_KEY)
    local layer = ZrPlayerMeshCollection!FlashDecalLayer()
    layer:SetDescriptor(decal)
    text:PushLayer(0, layer)
    text:Bake(context, false)
    if text:GetTexture() ~= nil then
        record:SetBackingSequence(0, SHIRT_TEXT_MAP, text)
    end
    return true
end

function KitEditorGenerateTop03Texture(descriptor, record, context)
    return Ready(descriptor) and BakeBase(descriptor, record, context, 0)
end

function KitEditorGenerateTop47Texture(descriptor, record, context)
    return Ready(descriptor) and BakeTopLayers(record, context)
end

function KitEditorGenerateTopTextTexture(descriptor, record, context)
    return Ready(descriptor) and BakeTopText(descriptor, record, context)
end

function KitEditorGenerateBottom03Texture(descriptor, record, context)
    return Ready(descriptor) and BakeBase(descriptor, record, context, 1)
end

function KitEditorGenerateBottomTextTexture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateSocksTexture(descriptor, record, context)
    return Ready(descriptor) and BakeBase(descriptor, record, context, 2)
end

function KitEditorGenerateLogoTexture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateFaceAndSkin(descriptor, model, record, context)
    return Ready(descriptor)
end
