// ZrMaterial: the editable render state of one mesh. Scripts and authoring data change colours, blending, alpha and
// depth tests, specular lighting and up to eleven texture maps; the material records which attributes changed and,
// bound to a mesh, writes only those into copies of the mesh's own engine properties, so everything else keeps the
// value the mesh's scene file gave it.
#pragma once

#include "app/ZrObject.h"
#include "app/ZrTexture.h"
#include "core/ZrColor.h"
#include "scene/ZrDescriptor.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"
#include "platform/ZrTypes.h"

#include <atomic>

class EnAVObject;
class ZrGameStream;
class ZrMesh;
class ZrTextureLoader;
class ZrXmlNode;

class ZrMaterial : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum BlendFunc : u32
    {
        BLEND_ONE = 0,
        BLEND_ZERO = 1,
        BLEND_SRC_COLOR = 2,
        BLEND_INV_SRC_COLOR = 3,
        BLEND_DST_COLOR = 4,
        BLEND_INV_DST_COLOR = 5,
        BLEND_SRC_ALPHA = 6,
        BLEND_INV_SRC_ALPHA = 7,
        BLEND_DST_ALPHA = 8,
        BLEND_INV_DST_ALPHA = 9,
        BLEND_SRC_ALPHA_SAT = 10,
    };
    enum TestFunc : u32
    {
        TEST_ALWAYS = 0,
        TEST_LESS = 1,
        TEST_EQUAL = 2,
        TEST_LESS_EQUAL = 3,
        TEST_GREATER = 4,
        TEST_NOT_EQUAL = 5,
        TEST_GREATER_EQUAL = 6,
        TEST_NEVER = 7,
    };
    enum TexMap : u32
    {
        BASE_MAP = 0,
        DARK_MAP = 1,
        DETAIL_MAP = 2,
        GLOSS_MAP = 3,
        GLOW_MAP = 4,
        BUMP_MAP = 5,
        NORMAL_MAP = 6,
        PARALLAX_MAP = 7,
        DECAL0_MAP = 8,
        DECAL1_MAP = 9,
        DECAL2_MAP = 10,
        MAP_COUNT = 11,
    };
    enum TexClampMode : u32
    {
        CLAMP_S_CLAMP_T = 0,
        CLAMP_S_WRAP_T = 1,
        WRAP_S_CLAMP_T = 2,
        WRAP_S_WRAP_T = 3,
    };
    enum TexFilterMode : u32
    {
        FILTER_NEAREST = 0,
        FILTER_BILERP = 1,
        FILTER_TRILERP = 2,
        FILTER_NEAREST_MIPNEAREST = 3,
        FILTER_NEAREST_MIPLERP = 4,
        FILTER_BILERP_MIPNEAREST = 5,
        FILTER_ANISOTROPIC = 6,
    };
    enum TexApplyMode : u32
    {
        APPLY_REPLACE = 0,
        APPLY_DECAL = 1,
        APPLY_MODULATE = 2,
    };
    // Change flags: one bit per attribute written by a setter or by the descriptor.
    enum EChange : u32
    {
        CHANGE_AMBIENT = 0x1,
        CHANGE_EMITTANCE = 0x2,
        CHANGE_DIFFUSE = 0x4,
        CHANGE_SPECULAR_ENABLED = 0x8,
        CHANGE_SPECULAR_COLOR = 0x10,
        CHANGE_SHINENESS = 0x20,
        CHANGE_ALPHA = 0x40,
        CHANGE_ALPHA_BLENDING = 0x80,
        CHANGE_SRC_BLEND = 0x100,
        CHANGE_DST_BLEND = 0x200,
        CHANGE_ALPHA_TESTING = 0x400,
        CHANGE_ALPHA_TEST_FUNC = 0x800,
        CHANGE_ALPHA_TEST_REF = 0x1000,
        CHANGE_APPLY_MODE = 0x2000,
        CHANGE_Z_TEST = 0x4000,
        CHANGE_Z_WRITE = 0x8000,
        CHANGE_Z_TEST_FUNC = 0x10000,
        CHANGE_FORCE_PER_PIXEL = 0x20000,
    };
    // Five bits per map in the map change mask, map k owning bits 5k to 5k+4.
    enum EMapBit : u32
    {
        MAP_BIT_TEXTURE = 0,
        MAP_BIT_CLAMP = 1,
        MAP_BIT_FILTER = 2,
        MAP_BIT_UV_SET = 3,
        MAP_BIT_ANISOTROPY = 4,
        MAP_BIT_COUNT = 5,
    };
    static constexpr u64 MapBit(u32 map, u32 bit) { return u64(1) << (map * MAP_BIT_COUNT + bit); }
    static constexpr u64 MapBits(u32 map) { return u64(0x1F) << (map * MAP_BIT_COUNT); }
    // The map's engine name in log lines: "Base" ... "Parallax", then "Decal".
    static const char* GetMapEngineName(u32 map);
    // The XML names of the values, by enumerator value ("one" ... "src_alpha_sat", "always" ... "never", ...); the
    // name lookups compare exactly and answer false for a text outside the list.
    static const ZrConstString16& GetBlendFuncName(u32 func);
    static bool FindBlendFunc(const ZrStringBase16& text, u32& func);
    static const ZrConstString16& GetTestFuncName(u32 func);
    static bool FindTestFunc(const ZrStringBase16& text, u32& func);
    static const ZrConstString16& GetClampModeName(u32 mode);
    static bool FindClampMode(const ZrStringBase16& text, u32& mode);
    static const ZrConstString16& GetFilterModeName(u32 mode);
    static bool FindFilterMode(const ZrStringBase16& text, u32& mode);
    static const ZrConstString16& GetApplyModeName(u32 mode);
    static bool FindApplyMode(const ZrStringBase16& text, u32& mode);
    // The map of an element name of the "textures" list ("base" ... "decal2"; "decal" is the first decal).
    static bool FindMapByName(const ZrStringBase16& name, u32& map);

    // The authoring form: the values a designer wrote and, in the same bit layout as the material's, which of them
    // the XML gave at all.
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        struct MapEntry
        {
            ZrRefPtr<ZrTextureLoader> m_kLoader;
            u32 m_eClampMode = CLAMP_S_CLAMP_T;
            u32 m_eFilterMode = FILTER_TRILERP;
            u32 m_uUvSet = 0;
            u32 m_uMaxAnisotropy = 1;
        };

        Descriptor();
        ~Descriptor() override;
        // The children from the last to the first; any reader's failure fails the load.
        bool StreamLoad(ZrGameStream& stream) override;
        // Writes each value only under its bits.
        bool StreamSave(ZrGameStream& stream) override;

        MapEntry m_akMaps[MAP_COUNT];
        ZrColor m_kAmbient{0.0f, 0.0f, 0.0f};
        ZrColor m_kEmittance{0.0f, 0.0f, 0.0f};
        ZrColor m_kDiffuse{1.0f, 1.0f, 1.0f};
        ZrColor m_kSpecular{1.0f, 1.0f, 1.0f};
        f32 m_fShineness = 1.0f;
        bool m_bSpecularEnabled = true;
        f32 m_fAlpha = 1.0f;
        bool m_bAlphaBlending = false;
        u32 m_eSrcBlend = BLEND_SRC_ALPHA;
        u32 m_eDstBlend = BLEND_INV_SRC_ALPHA;
        bool m_bAlphaTesting = false;
        u32 m_eAlphaTestFunc = TEST_ALWAYS;
        u8 m_uAlphaTestRef = 0;
        bool m_bZTest = true;
        bool m_bZWrite = true;
        u32 m_eZTestFunc = TEST_LESS;
        u32 m_eApplyMode = APPLY_MODULATE;
        u64 m_uMapChangeMask = 0;
        u32 m_uChangeFlags = 0;

    private:
        bool LoadTextures(ZrGameStream& stream, ZrXmlNode* node);
        bool LoadMap(ZrGameStream& stream, ZrXmlNode* node, u32 map);
        bool SaveTextures(ZrGameStream& stream, ZrXmlNode* node);
    };

    ZrMaterial();
    ~ZrMaterial() override;

    // Forgets mesh and properties, takes the descriptor's masks and applies the flagged values; the texture of a
    // flagged map comes from its loader. A descriptor of another class is refused.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    //--- colours, alpha, specular and depth: getters read the engine default while the material has no property
    ZrColor GetAmbientColor() const;
    void SetAmbientColor(const ZrColor& color);
    ZrColor GetEmittanceColor() const;
    void SetEmittanceColor(const ZrColor& color);
    ZrColor GetDiffuseColor() const;
    void SetDiffuseColor(const ZrColor& color);
    bool IsSpecularEnabled() const;
    void SetSpecularEnabled(bool enabled);
    ZrColor GetSpecularColor() const;
    void SetSpecularColor(const ZrColor& color);
    f32 GetSpecularShineness() const;
    void SetSpecularShineness(f32 shineness);
    f32 GetAlpha() const;
    void SetAlpha(f32 alpha);
    bool IsAlphaBlendingEnabled() const;
    void SetAlphaBlendingEnabled(bool enabled);
    BlendFunc GetSrcBlendFunc() const;
    void SetSrcBlendFunc(BlendFunc func);
    BlendFunc GetDstBlendFunc() const;
    void SetDstBlendFunc(BlendFunc func);
    bool IsAlphaTestingEnabled() const;
    void SetAlphaTestingEnabled(bool enabled);
    TestFunc GetAlphaTestFunc() const;
    void SetAlphaTestFunc(TestFunc func);
    u8 GetAlphaTestRef() const;
    void SetAlphaTestRef(u8 reference);
    // The apply mode and the depth setters set no change flag: only the descriptor does.
    TexApplyMode GetTextureApplyMode() const;
    void SetTextureApplyMode(TexApplyMode mode);
    bool IsZTestEnabled() const;
    void SetZTestEnabled(bool enabled);
    bool IsZWriteEnabled() const;
    void SetZWriteEnabled(bool enabled);
    TestFunc GetZTestFunc() const;
    void SetZTestFunc(TestFunc func);
    // Bound, it lives in the mesh's standard engine material (none yet: false); unbound, it waits in a flag.
    bool GetForcePerPixelLighting() const;
    void SetForcePerPixelLighting(bool force);

    //--- texture maps: false for a map the texturing property does not have
    bool IsMapActive(TexMap map) const;
    ZrRefPtr<ZrTexture> GetTexture(TexMap map) const;
    // A null texture clears; clearing a missing map does nothing.
    void SetTexture(TexMap map, ZrTexture* texture);
    bool GetTextureUvSet(TexMap map, u32& uvSet) const;
    bool SetTextureUvSet(TexMap map, u32 uvSet);
    bool GetTextureClampMode(TexMap map, TexClampMode& mode) const;
    bool SetTextureClampMode(TexMap map, TexClampMode mode);
    bool GetTextureFilterMode(TexMap map, TexFilterMode& mode) const;
    bool SetTextureFilterMode(TexMap map, TexFilterMode mode);
    bool GetTextureMaxAnisotropy(TexMap map, u32& anisotropy) const;
    bool SetTextureMaxAnisotropy(TexMap map, u32 anisotropy);

    //--- binding
    // The bound mesh, or null.
    ZrMesh* GetMesh() const { return m_pMesh; }
    // Binds to the mesh: its engine object's properties merged with the flagged attributes; false when a used map's
    // UV set is missing on the mesh (the texturing property is then merged, the other four are not). Null releases
    // the properties and forgets the mesh.
    virtual bool SetMesh(ZrMesh* mesh);
    // A mesh that goes away unbinds its material, which keeps its properties for the next binding.
    void ForgetMesh(const ZrMesh* mesh);
    // Every map of the property must name a texture-coordinate set of the bound mesh; a null property passes.
    bool CheckUvSets(EnTexturingProperty* property) const;
    // The engine half of binding to a mesh: merges the texturing, material, specular, alpha and z-buffer properties
    // of the mesh's engine object with the material's changes (only the flagged attributes are written, into
    // clones of the object's own properties) and keeps the object as the target of later writes. Null releases the
    // properties and forgets the target.
    bool BindEngineObject(EnAVObject* object);
    EnAVObject* GetEngineObject() const { return m_pkTarget; }
    // Gives every property to the deferred release and forgets the mesh.
    void ReleaseProperties();
    // The map of a TexMap value: a base slot below 8, a decal slot only while the property has that many decals.
    static EnTexturingProperty::Map* FindMap(EnTexturingProperty* property, u32 map);
    // A new map with the material's start values: bump and parallax maps for their slots.
    static EnTexturingProperty::Map* CreateMap(EnTexturingProperty* property, u32 map);

    u64 GetMapChangeMask() const { return m_uMapChangeMask; }
    u32 GetChangeFlags() const { return m_uChangeFlags; }
    EnAlphaProperty* GetAlphaProperty() const { return m_spAlphaProperty; }
    EnMaterialProperty* GetMaterialProperty() const { return m_spMaterialProperty; }
    EnSpecularProperty* GetSpecularProperty() const { return m_spSpecularProperty; }
    EnTexturingProperty* GetTexturingProperty() const { return m_spTexturingProperty; }
    EnZBufferProperty* GetZBufferProperty() const { return m_spZBufferProperty; }
    // Counts every change of any material's own property pointers and of any mesh's material: one who keeps a
    // property found through mesh and material (a fade writing it every frame) looks again once the count moved.
    static u64 GetPropertyGeneration() { return s_uPropertyGeneration.load(std::memory_order_relaxed); }
    static void NotePropertyChange() { s_uPropertyGeneration.fetch_add(1, std::memory_order_relaxed); }

protected:
    EnAlphaProperty* AcquireAlphaProperty();
    EnMaterialProperty* AcquireMaterialProperty();
    EnSpecularProperty* AcquireSpecularProperty();
    EnTexturingProperty* AcquireTexturingProperty();
    EnZBufferProperty* AcquireZBufferProperty();
    // Marks the bound mesh's model for a new render state; nothing while no mesh is bound.
    void InvalidateModel();
    // Whether the bound engine object has the texture-coordinate set; objects that are not meshes have no sets to
    // check and pass.
    bool HasUvSet(u32 uvSet) const;

    u64 m_uMapChangeMask = 0;
    u32 m_uChangeFlags = 0;
    ZrMesh* m_pMesh = nullptr;       // not counted: the mesh owns the material
    EnAVObject* m_pkTarget = nullptr; // the bound mesh's engine object, not counted
    EnPointer<EnAlphaProperty> m_spAlphaProperty;
    EnPointer<EnMaterialProperty> m_spMaterialProperty;
    EnPointer<EnSpecularProperty> m_spSpecularProperty;
    EnPointer<EnTexturingProperty> m_spTexturingProperty;
    EnPointer<EnZBufferProperty> m_spZBufferProperty;

private:
    static inline std::atomic<u64> s_uPropertyGeneration{0};

    // The material's own property of the type, made on first need: a clone of the one the bound mesh shows (held by
    // a node above it, as scene files hold materials), else a new one.
    template <class P>
    P* Acquire(EnPointer<P>& property, u32 type, P* (*create)());
    template <class P>
    const P* Read(const EnPointer<P>& property, u32 type) const;
    template <class P>
    P* Merge(EnPointer<P>& own, u32 type, void (*copy)(const ZrMaterial&, const P& from, P& to));
};

ZR_RTTI_DECLARE_EXTERNAL(ZrMaterial::BlendFunc);
ZR_RTTI_DECLARE_EXTERNAL(ZrMaterial::TestFunc);
ZR_RTTI_DECLARE_EXTERNAL(ZrMaterial::TexMap);
ZR_RTTI_DECLARE_EXTERNAL(ZrMaterial::TexClampMode);
ZR_RTTI_DECLARE_EXTERNAL(ZrMaterial::TexFilterMode);
ZR_RTTI_DECLARE_EXTERNAL(ZrMaterial::TexApplyMode);
