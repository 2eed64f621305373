// ZrMaterial::Descriptor: the material's XML form (read from the last child to the first, written under the bits
// the XML gave) and the material's initialisation from it.
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrTextureLoader.h"

#include <cstdio>
#include <string>

using namespace ZrSceneNames;

namespace
{
using D = ZrMaterial::Descriptor;

// Map elements by TexMap value; "decal" is also the first decal.
const ZrConstString16 MAP_TAGS[ZrMaterial::MAP_COUNT] = {NAME_BASE,   NAME_DARK,   NAME_DETAIL,   NAME_GLOSS,
                                                         NAME_GLOW,   NAME_BUMP,   NAME_NORMAL,   NAME_PARALLAX,
                                                         NAME_DECAL0, NAME_DECAL1, NAME_DECAL2};

bool SameText(const ZrStringBase16& a, const ZrStringBase16& b)
{
    return a.Length() == b.Length() && std::char_traits<char16_t>::compare(a.CStr(), b.CStr(), a.Length()) == 0;
}

bool FindMapTag(const ZrStringBase16& tag, u32& map)
{
    for (u32 i = 0; i < ZrMaterial::MAP_COUNT; ++i)
        if (SameText(tag, MAP_TAGS[i])) {
            map = i;
            return true;
        }
    if (SameText(tag, NAME_DECAL)) {
        map = ZrMaterial::DECAL0_MAP;
        return true;
    }
    return false;
}

// Reads a named value through its table; an unknown text fails with the table's message.
bool ReadNamed(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute,
               bool (*find)(const ZrStringBase16&, u32&), const char* message, u32& out)
{
    ZrString16 text;
    if (!stream.ReadRequiredAttribute(node, attribute, text))
        return false;
    if (!find(text, out)) {
        stream.ReportError(ZrString8(message).Arg(ZrToUtf8(text)));
        return false;
    }
    return true;
}

void WriteNamed(ZrXmlNode* node, const ZrStringBase16& attribute, const ZrConstString16& name)
{
    node->SetAttribute(attribute, name);
}

void WriteNumber(ZrXmlNode* node, const ZrStringBase16& attribute, u32 value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    node->SetAttributeFromText(attribute, text);
}

void BuildMaterialDescriptor(ZrRttiGenericClass*)
{
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMaterial::Descriptor, "ZrMaterial::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrMaterial_Descriptor, 6, BuildMaterialDescriptor)

ZrMaterial::Descriptor::Descriptor() = default;

ZrMaterial::Descriptor::~Descriptor()
{
    for (u32 map = MAP_COUNT; map-- > 0;)
        m_akMaps[map].m_kLoader.Reset(nullptr);
}

bool ZrMaterial::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    m_uMapChangeMask = 0;
    m_uChangeFlags = 0;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (node->HasAttribute(NAME_FORCE_PER_PIXEL_LIGHTING)) {
        bool force = false;
        if (!stream.ReadBoolAttribute(node, NAME_FORCE_PER_PIXEL_LIGHTING, force))
            return false;
        if (force)
            m_uChangeFlags |= CHANGE_FORCE_PER_PIXEL;
    }
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = node->GetChild(i);
        const ZrString16& tag = child->GetName();
        if (SameText(tag, NAME_TEXTURES)) {
            stream.PushLoadNode(child);
            const bool loaded = LoadTextures(stream, child);
            stream.PopLoadNode();
            if (!loaded)
                return false;
            continue;
        }
        struct ColorChild
        {
            const ZrConstString16* m_pTag;
            ZrColor D::*m_pField;
            u32 m_uFlag;
        };
        const ColorChild COLORS[] = {{&NAME_AMBIENT, &D::m_kAmbient, CHANGE_AMBIENT},
                                     {&NAME_EMITTANCE, &D::m_kEmittance, CHANGE_EMITTANCE},
                                     {&NAME_DIFFUSE, &D::m_kDiffuse, CHANGE_DIFFUSE}};
        bool handled = false;
        for (const ColorChild& color : COLORS)
            if (SameText(tag, *color.m_pTag)) {
                if (!stream.ReadColorAttribute(child, NAME_COLOR, this->*color.m_pField))
                    return false;
                m_uChangeFlags |= color.m_uFlag;
                handled = true;
            }
        if (handled)
            continue;
        if (SameText(tag, NAME_SPECULAR)) {
            if (child->HasAttribute(NAME_ENABLED)) {
                if (!stream.ReadBoolAttribute(child, NAME_ENABLED, m_bSpecularEnabled))
                    return false;
                m_uChangeFlags |= CHANGE_SPECULAR_ENABLED;
            }
            if (child->HasAttribute(NAME_COLOR)) {
                if (!stream.ReadColorAttribute(child, NAME_COLOR, m_kSpecular))
                    return false;
                m_uChangeFlags |= CHANGE_SPECULAR_COLOR;
            }
            if (child->HasAttribute(NAME_SHINENESS)) {
                if (!stream.ReadFloatAttribute(child, NAME_SHINENESS, m_fShineness))
                    return false;
                m_uChangeFlags |= CHANGE_SHINENESS;
            }
        } else if (SameText(tag, NAME_ALPHA)) {
            if (child->HasAttribute(NAME_VALUE)) {
                if (!stream.CheckAttributeRange(child, NAME_VALUE, m_fAlpha, 0.0f, 1.0f))
                    return false;
                m_uChangeFlags |= CHANGE_ALPHA;
            }
            if (child->HasAttribute(NAME_BLEND)) {
                if (!stream.ReadBoolAttribute(child, NAME_BLEND, m_bAlphaBlending))
                    return false;
                m_uChangeFlags |= CHANGE_ALPHA_BLENDING;
            }
            if (child->HasAttribute(NAME_SRC_FUNC)) {
                if (!ReadNamed(stream, child, NAME_SRC_FUNC, &ZrMaterial::FindBlendFunc,
                               "Unknown blending function: %1", m_eSrcBlend))
                    return false;
                m_uChangeFlags |= CHANGE_SRC_BLEND;
            }
            if (child->HasAttribute(NAME_DST_FUNC)) {
                if (!ReadNamed(stream, child, NAME_DST_FUNC, &ZrMaterial::FindBlendFunc,
                               "Unknown blending function: %1", m_eDstBlend))
                    return false;
                m_uChangeFlags |= CHANGE_DST_BLEND;
            }
            if (child->HasAttribute(NAME_TEST)) {
                if (!stream.ReadBoolAttribute(child, NAME_TEST, m_bAlphaTesting))
                    return false;
                m_uChangeFlags |= CHANGE_ALPHA_TESTING;
            }
            if (child->HasAttribute(NAME_TEST_FUNC)) {
                if (!ReadNamed(stream, child, NAME_TEST_FUNC, &ZrMaterial::FindTestFunc,
                               "Unknown testing function: %1", m_eAlphaTestFunc))
                    return false;
                m_uChangeFlags |= CHANGE_ALPHA_TEST_FUNC;
            }
            if (child->HasAttribute(NAME_TEST_REF)) {
                ZrString16 text;
                child->GetAttribute(NAME_TEST_REF, text);
                u32 reference = 0;
                if (!stream.ReadIntegerAttribute(child, NAME_TEST_REF, reference))
                    return false;
                if (reference > 255) {
                    stream.ReportError(ZrString8("Cannot convert the attribute \"%1\" into a %2: %3")
                                           .Arg("test_ref")
                                           .Arg("ZrUint8")
                                           .Arg(ZrToUtf8(text)));
                    return false;
                }
                m_uAlphaTestRef = u8(reference);
                m_uChangeFlags |= CHANGE_ALPHA_TEST_REF;
            }
        } else if (SameText(tag, NAME_ZBUFFER)) {
            if (child->HasAttribute(NAME_TEST)) {
                if (!stream.ReadBoolAttribute(child, NAME_TEST, m_bZTest))
                    return false;
                m_uChangeFlags |= CHANGE_Z_TEST;
            }
            if (child->HasAttribute(NAME_WRITE)) {
                if (!stream.ReadBoolAttribute(child, NAME_WRITE, m_bZWrite))
                    return false;
                m_uChangeFlags |= CHANGE_Z_WRITE;
            }
            if (child->HasAttribute(NAME_TEST_FUNC)) {
                if (!ReadNamed(stream, child, NAME_TEST_FUNC, &ZrMaterial::FindTestFunc,
                               "Unknown testing function: %1", m_eZTestFunc))
                    return false;
                m_uChangeFlags |= CHANGE_Z_TEST_FUNC;
            }
        }
        // Any other child is skipped without a message.
    }
    return true;
}

bool ZrMaterial::Descriptor::LoadTextures(ZrGameStream& stream, ZrXmlNode* node)
{
    m_eApplyMode = APPLY_MODULATE;
    if (node->HasAttribute(NAME_APPLY_MODE)) {
        if (!ReadNamed(stream, node, NAME_APPLY_MODE, &ZrMaterial::FindApplyMode, "Unknown texture apply mode: %1",
                       m_eApplyMode))
            return false;
        m_uChangeFlags |= CHANGE_APPLY_MODE;
    }
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = node->GetChild(i);
        u32 map = 0;
        if (!FindMapTag(child->GetName(), map)) {
            stream.ReportError(
                ZrString8("Found an unexpected <%1> node when parsing textures").Arg(ZrToUtf8(child->GetName())));
            return false;
        }
        if (m_uMapChangeMask & MapBits(map)) {
            stream.ReportError(ZrString8("Found a multiple declaration of the %1 map").Arg(ZrToUtf8(child->GetName())));
            return false;
        }
        stream.PushLoadNode(child);
        const bool loaded = LoadMap(stream, child, map);
        stream.PopLoadNode();
        if (!loaded)
            return false;
    }
    return true;
}

bool ZrMaterial::Descriptor::LoadMap(ZrGameStream& stream, ZrXmlNode* node, u32 map)
{
    MapEntry& entry = m_akMaps[map];
    entry = MapEntry();
    if (node->HasAttribute(NAME_LOADER) || node->HasAttribute(NAME_TEXTURE)) {
        ZrRefPtr<ZrObject> object = stream.LoadObject(node, NAME_LOADER, NAME_PATH, ZrTextureLoader::GetStaticRtti(),
                                                      ZrDefaultTextureLoader::GetStaticRtti());
        ZrTextureLoader* loader = dynamic_cast<ZrTextureLoader*>(object.Get());
        if (!loader)
            return false;
        entry.m_kLoader.Reset(loader);
        m_uMapChangeMask |= MapBit(map, MAP_BIT_TEXTURE);
    }
    if (node->HasAttribute(NAME_CLAMP_MODE)) {
        if (!ReadNamed(stream, node, NAME_CLAMP_MODE, &ZrMaterial::FindClampMode, "Unknown texture clamp mode: %1",
                       entry.m_eClampMode))
            return false;
        m_uMapChangeMask |= MapBit(map, MAP_BIT_CLAMP);
    }
    if (node->HasAttribute(NAME_FILTER_MODE)) {
        if (!ReadNamed(stream, node, NAME_FILTER_MODE, &ZrMaterial::FindFilterMode,
                       "Unknown texture filter mode: %1", entry.m_eFilterMode))
            return false;
        m_uMapChangeMask |= MapBit(map, MAP_BIT_FILTER);
    }
    if (node->HasAttribute(NAME_UV_SET)) {
        if (!stream.ReadIntegerAttribute(node, NAME_UV_SET, entry.m_uUvSet))
            return false;
        m_uMapChangeMask |= MapBit(map, MAP_BIT_UV_SET);
    }
    if (node->HasAttribute(NAME_MAX_ANISO)) {
        if (!stream.ReadIntegerAttribute(node, NAME_MAX_ANISO, entry.m_uMaxAnisotropy))
            return false;
        m_uMapChangeMask |= MapBit(map, MAP_BIT_ANISOTROPY);
    }
    return true;
}

bool ZrMaterial::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uChangeFlags & CHANGE_FORCE_PER_PIXEL)
        ZrGameStream::WriteBoolAttribute(node, NAME_FORCE_PER_PIXEL_LIGHTING, true);
    // The apply mode alone also gets its element, so that it survives a save and reload.
    if (m_uMapChangeMask != 0 || (m_uChangeFlags & CHANGE_APPLY_MODE)) {
        ZrRefPtr<ZrXmlNode> textures = node->AddChild(NAME_TEXTURES);
        if (!SaveTextures(stream, textures.Get()))
            return false;
    }
    struct ColorChild
    {
        const ZrConstString16* m_pTag;
        ZrColor D::*m_pField;
        u32 m_uFlag;
    };
    const ColorChild COLORS[] = {{&NAME_AMBIENT, &D::m_kAmbient, CHANGE_AMBIENT},
                                 {&NAME_EMITTANCE, &D::m_kEmittance, CHANGE_EMITTANCE},
                                 {&NAME_DIFFUSE, &D::m_kDiffuse, CHANGE_DIFFUSE}};
    for (const ColorChild& color : COLORS)
        if (m_uChangeFlags & color.m_uFlag)
            ZrGameStream::WriteColorAttribute(node->AddChild(*color.m_pTag).Get(), NAME_COLOR, this->*color.m_pField);
    if (m_uChangeFlags & (CHANGE_SPECULAR_ENABLED | CHANGE_SPECULAR_COLOR | CHANGE_SHINENESS)) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_SPECULAR);
        if (m_uChangeFlags & CHANGE_SPECULAR_ENABLED)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_ENABLED, m_bSpecularEnabled);
        if (m_uChangeFlags & CHANGE_SPECULAR_COLOR)
            ZrGameStream::WriteColorAttribute(child.Get(), NAME_COLOR, m_kSpecular);
        if (m_uChangeFlags & CHANGE_SHINENESS)
            ZrGameStream::WriteFloatAttribute(child.Get(), NAME_SHINENESS, m_fShineness);
    }
    if (m_uChangeFlags & 0x1FC0) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_ALPHA);
        if (m_uChangeFlags & CHANGE_ALPHA)
            ZrGameStream::WriteFloatAttribute(child.Get(), NAME_VALUE, m_fAlpha);
        if (m_uChangeFlags & CHANGE_ALPHA_BLENDING)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_BLEND, m_bAlphaBlending);
        if (m_uChangeFlags & CHANGE_SRC_BLEND)
            WriteNamed(child.Get(), NAME_SRC_FUNC, ZrMaterial::GetBlendFuncName(m_eSrcBlend));
        if (m_uChangeFlags & CHANGE_DST_BLEND)
            WriteNamed(child.Get(), NAME_DST_FUNC, ZrMaterial::GetBlendFuncName(m_eDstBlend));
        if (m_uChangeFlags & CHANGE_ALPHA_TESTING)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_TEST, m_bAlphaTesting);
        if (m_uChangeFlags & CHANGE_ALPHA_TEST_FUNC)
            WriteNamed(child.Get(), NAME_TEST_FUNC, ZrMaterial::GetTestFuncName(m_eAlphaTestFunc));
        if (m_uChangeFlags & CHANGE_ALPHA_TEST_REF)
            WriteNumber(child.Get(), NAME_TEST_REF, m_uAlphaTestRef);
    }
    if (m_uChangeFlags & (CHANGE_Z_TEST | CHANGE_Z_WRITE | CHANGE_Z_TEST_FUNC)) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_ZBUFFER);
        if (m_uChangeFlags & CHANGE_Z_TEST)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_TEST, m_bZTest);
        if (m_uChangeFlags & CHANGE_Z_WRITE)
            ZrGameStream::WriteBoolAttribute(child.Get(), NAME_WRITE, m_bZWrite);
        if (m_uChangeFlags & CHANGE_Z_TEST_FUNC)
            WriteNamed(child.Get(), NAME_TEST_FUNC, ZrMaterial::GetTestFuncName(m_eZTestFunc));
    }
    return true;
}

bool ZrMaterial::Descriptor::SaveTextures(ZrGameStream& stream, ZrXmlNode* node)
{
    if (m_uChangeFlags & CHANGE_APPLY_MODE)
        WriteNamed(node, NAME_APPLY_MODE, ZrMaterial::GetApplyModeName(m_eApplyMode));
    for (u32 map = MAP_COUNT; map-- > 0;) {
        if (!(m_uMapChangeMask & MapBits(map)))
            continue;
        const MapEntry& entry = m_akMaps[map];
        ZrRefPtr<ZrXmlNode> child = node->AddChild(MAP_TAGS[map]);
        if ((m_uMapChangeMask & MapBit(map, MAP_BIT_TEXTURE)) && entry.m_kLoader &&
            !stream.SaveObject(child.Get(), entry.m_kLoader.Get(), NAME_LOADER, NAME_PATH))
            return false;
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_CLAMP))
            WriteNamed(child.Get(), NAME_CLAMP_MODE, ZrMaterial::GetClampModeName(entry.m_eClampMode));
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_FILTER))
            WriteNamed(child.Get(), NAME_FILTER_MODE, ZrMaterial::GetFilterModeName(entry.m_eFilterMode));
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_UV_SET))
            WriteNumber(child.Get(), NAME_UV_SET, entry.m_uUvSet);
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_ANISOTROPY))
            WriteNumber(child.Get(), NAME_MAX_ANISO, entry.m_uMaxAnisotropy);
    }
    return true;
}

//-----------------------------------------------------------------------------
// The material's initialisation
//-----------------------------------------------------------------------------

void ZrMaterial::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrMaterial::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (!own) {
        if (context)
            context->ReportError(ZrString8("%1 needs a ZrMaterial::Descriptor").Arg(GetDebugName()));
        return false;
    }
    ReleaseProperties();
    m_pkTarget = nullptr;
    m_uMapChangeMask = own->m_uMapChangeMask;
    m_uChangeFlags = own->m_uChangeFlags;
    const u32 flags = m_uChangeFlags;
    if (flags & CHANGE_ALPHA_BLENDING)
        SetAlphaBlendingEnabled(own->m_bAlphaBlending);
    if (flags & CHANGE_SRC_BLEND)
        SetSrcBlendFunc(BlendFunc(own->m_eSrcBlend));
    if (flags & CHANGE_DST_BLEND)
        SetDstBlendFunc(BlendFunc(own->m_eDstBlend));
    if (flags & CHANGE_ALPHA_TESTING)
        SetAlphaTestingEnabled(own->m_bAlphaTesting);
    if (flags & CHANGE_ALPHA_TEST_FUNC)
        SetAlphaTestFunc(TestFunc(own->m_eAlphaTestFunc));
    if (flags & CHANGE_ALPHA_TEST_REF)
        SetAlphaTestRef(own->m_uAlphaTestRef);
    if (flags & CHANGE_AMBIENT)
        SetAmbientColor(own->m_kAmbient);
    if (flags & CHANGE_EMITTANCE)
        SetEmittanceColor(own->m_kEmittance);
    if (flags & CHANGE_DIFFUSE)
        SetDiffuseColor(own->m_kDiffuse);
    if (flags & CHANGE_ALPHA)
        SetAlpha(own->m_fAlpha);
    if (flags & CHANGE_SPECULAR_COLOR)
        SetSpecularColor(own->m_kSpecular);
    if (flags & CHANGE_SHINENESS)
        SetSpecularShineness(own->m_fShineness);
    if (flags & CHANGE_SPECULAR_ENABLED)
        SetSpecularEnabled(own->m_bSpecularEnabled);
    if (flags & CHANGE_APPLY_MODE)
        SetTextureApplyMode(TexApplyMode(own->m_eApplyMode));
    for (u32 map = MAP_COUNT; map-- > 0;) {
        const Descriptor::MapEntry& entry = own->m_akMaps[map];
        const TexMap texMap = TexMap(map);
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_TEXTURE)) {
            ZrRefPtr<ZrTexture> texture = entry.m_kLoader ? entry.m_kLoader->GenerateTexture(nullptr)
                                                          : ZrRefPtr<ZrTexture>();
            if (!texture) {
                if (context) {
                    ZrRttiVirtualClass* type = entry.m_kLoader ? entry.m_kLoader->GetRtti() : nullptr;
                    context->ReportError(ZrString8("%1 cannot generate a texture:\n%2")
                                             .Arg(type ? type->GetTypeName() : "ZrTextureLoader")
                                             .Arg(entry.m_kLoader ? entry.m_kLoader->GetSourceName() : ZrString8()));
                }
                return false;
            }
            SetTexture(texMap, texture.Get());
        }
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_CLAMP))
            SetTextureClampMode(texMap, TexClampMode(entry.m_eClampMode));
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_FILTER))
            SetTextureFilterMode(texMap, TexFilterMode(entry.m_eFilterMode));
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_UV_SET))
            SetTextureUvSet(texMap, entry.m_uUvSet);
        if (m_uMapChangeMask & MapBit(map, MAP_BIT_ANISOTROPY))
            SetTextureMaxAnisotropy(texMap, entry.m_uMaxAnisotropy);
    }
    if (flags & CHANGE_Z_TEST)
        SetZTestEnabled(own->m_bZTest);
    if (flags & CHANGE_Z_WRITE)
        SetZWriteEnabled(own->m_bZWrite);
    if (flags & CHANGE_Z_TEST_FUNC)
        SetZTestFunc(TestFunc(own->m_eZTestFunc));
    // The setters set their flags again; the descriptor's masks are the material's.
    m_uMapChangeMask = own->m_uMapChangeMask;
    m_uChangeFlags = own->m_uChangeFlags;
    return true;
}
