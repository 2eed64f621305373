-- 0000.lua: the kit editor's texture script. The kit-editor player component calls one function per part of the kit
-- whose description changed, with the player mesh descriptor (the generation copy of the kit code in its four key
-- colours, the shirt's name and number, or the logo code's text), the deferred-update record and the task context.
-- Each function describes its textures as baking sequences (pattern masks in the key colours), starts their baking
-- under the task context and hands each to the record with SetBackingSequence(group, map, sequence): group 0 the
-- shirt, 1 the shorts, 2 the socks; map 0 "Base", 8 "Decal00", 9 "Decal01", 10 "Decal02".
--
-- The baking sequences' layer methods come with the rendering of generated textures; until then every function
-- answers true and hands nothing, so each group reads complete at once and the kit shows its colours alone.

local function Ready(descriptor)
    return descriptor ~= nil and descriptor:HasGenerationCode()
end

function KitEditorGenerateTop03Texture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateTop47Texture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateTopTextTexture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateBottom03Texture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateBottomTextTexture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateSocksTexture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateLogoTexture(descriptor, record, context)
    return Ready(descriptor)
end

function KitEditorGenerateFaceAndSkin(descriptor, model, record, context)
    return Ready(descriptor)
end
