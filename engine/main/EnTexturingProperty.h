// EnTexturingProperty: the texture maps of a subtree, by slot (base, dark, detail, gloss, glow, bump, normal,
// parallax, then decals), plus shader maps; each map holds its texture, filter, clamp and an optional transform.
#pragma once

#include "engine/main/EnMatrix3.h"
#include "engine/main/EnProperty.h"

class EnTexturingProperty : public EnProperty
{
    EN_DECLARE_RTTI(EnTexturingProperty)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    enum EMapSlot : u32
    {
        BASE_INDEX,
        DARK_INDEX,
        DETAIL_INDEX,
        GLOSS_INDEX,
        GLOW_INDEX,
        BUMP_INDEX,
        NORMAL_INDEX,
        PARALLAX_INDEX,
        DECAL_BASE,
        SHADER_BASE, // name index only
        INDEX_MAX
    };
    enum EClampMode : u32
    {
        CLAMP_S_CLAMP_T,
        CLAMP_S_WRAP_T,
        WRAP_S_CLAMP_T,
        WRAP_S_WRAP_T,
        CLAMP_MAX_MODES
    };
    enum EFilterMode : u32
    {
        FILTER_NEAREST,
        FILTER_BILERP,
        FILTER_TRILERP,
        FILTER_NEAREST_MIPNEAREST,
        FILTER_NEAREST_MIPLERP,
        FILTER_BILERP_MIPNEAREST,
        FILTER_ANISOTROPIC,
        FILTER_MAX_MODES
    };

    // Texture-coordinate transform of one map; its matrix is rebuilt when outdated.
    class TextureTransform
    {
    public:
        EN_DECLARE_ENGINE_NEW
        f32 m_afTranslate[2] = {0.0f, 0.0f};
        f32 m_fRotate = 0.0f;
        f32 m_afScale[2] = {1.0f, 1.0f};
        f32 m_afCenter[2] = {0.5f, 0.5f};
        bool m_bMatrixOutdated = true;
        u32 m_uMethod = 2;
        EnMatrix3 m_kMatrix;

        const EnMatrix3& GetMatrix();
        bool operator==(const TextureTransform& k) const;
        // The matrix stays outdated once it is; an equal scale leaves a current one current (NaN is unequal).
        void SetScale(f32 fU, f32 fV);
    };

    class Map
    {
    public:
        EN_DECLARE_ENGINE_NEW
        enum EKind : u32
        {
            PLAIN = 0,
            BUMP = 1,
            PARALLAX = 2,
            SHADER = 3
        };
        static constexpr u16 DEFAULT_FLAGS = 0x3100; // coordinate set 0, FILTER_BILERP, WRAP_S_WRAP_T

        Map() = default;
        Map(EnObject* pkTexture, u32 uCoordSet, EClampMode eClamp = WRAP_S_WRAP_T, EFilterMode eFilter = FILTER_BILERP);
        virtual ~Map();
        Map(const Map&) = delete;
        Map& operator=(const Map&) = delete;

        virtual void StreamLoad(EnStream& kStream);
        virtual void StreamSave(EnStream& kStream);
        virtual EKind GetKind() const { return PLAIN; }
        virtual bool IsEqual(const Map& k) const;
        // A new record of the same kind sharing the texture and copying the transform.
        virtual Map* Copy() const;

        u32 GetCoordSet() const { return m_uFlags & 0xFF; }
        u32 GetFilterMode() const { return (m_uFlags >> 8) & 0xF; }
        u32 GetClampMode() const { return (m_uFlags >> 12) & 0x3; }
        EnObject* GetTexture() const { return m_spTexture; }
        void SetTexture(EnObject* pkTexture) { m_spTexture = pkTexture; }

        u16 m_uFlags = DEFAULT_FLAGS;
        u16 m_uMaxAnisotropy = 1;
        EnPointer<EnObject> m_spTexture; // textures arrive with the frame renderer
        TextureTransform* m_pkTransform = nullptr;

    protected:
        void CopyInto(Map& k) const;
    };

    class BumpMap : public Map
    {
    public:
        void StreamLoad(EnStream& kStream) override;
        void StreamSave(EnStream& kStream) override;
        EKind GetKind() const override { return BUMP; }
        bool IsEqual(const Map& k) const override;
        Map* Copy() const override;
        f32 m_fLumaScale = 1.0f, m_fLumaOffset = 0.0f;
        f32 m_fBumpMat00 = 0.5f, m_fBumpMat01 = 0.0f, m_fBumpMat10 = 0.0f, m_fBumpMat11 = 0.5f;
    };

    class ParallaxMap : public Map
    {
    public:
        void StreamLoad(EnStream& kStream) override;
        void StreamSave(EnStream& kStream) override;
        EKind GetKind() const override { return PARALLAX; }
        bool IsEqual(const Map& k) const override;
        Map* Copy() const override;
        f32 m_fOffset = 0.05f;
    };

    class ShaderMap : public Map
    {
    public:
        void StreamLoad(EnStream& kStream) override;
        void StreamSave(EnStream& kStream) override;
        EKind GetKind() const override { return SHADER; }
        bool IsEqual(const Map& k) const override;
        Map* Copy() const override;
        u32 m_uID = 0;
    };

    EnTexturingProperty();
    ~EnTexturingProperty() override;

    u32 Type() const override { return TEXTURING; }

    // Index 8 and up are decals. The previous record is deleted.
    void SetMap(u32 uIndex, Map* pkMap);
    void SetDecalMap(u32 uDecal, Map* pkMap);
    void SetShaderMap(u32 uIndex, ShaderMap* pkMap);
    Map* GetMap(u32 uIndex) const { return m_kMaps.GetAt(uIndex); }
    ShaderMap* GetShaderMap(u32 uIndex) const { return m_pkShaderMaps ? m_pkShaderMaps->GetAt(uIndex) : nullptr; }
    // The base map takes the transform (owning it); without a base map a default record (no texture, set 0) is
    // made first. A transform the map held before is deleted.
    void SetBaseTextureTransform(TextureTransform* pkTransform);
    u32 GetMapArrayCount() const { return m_kMaps.GetSize(); }
    u32 GetShaderMapCount() const { return m_pkShaderMaps ? m_pkShaderMaps->GetSize() : 0; }
    u32 GetDecalCount() const { return (m_uFlags >> 4) & 0xFF; }
    bool HasMultiTexture() const { return (m_uFlags & 1) != 0; }
    u32 GetApplyMode() const { return (m_uFlags >> 1) & 7; }
    void SetApplyMode(u32 u) { m_uFlags = u16((m_uFlags & ~0xE) | ((u & 7) << 1)); }
    u16 GetFlags() const { return m_uFlags; }

    static const char* GetMapNameFromIndex(u32 uIndex);
    // The viewer names of the clamp and filter modes; null outside the tables.
    static const char* GetClampModeName(u32 uClamp);
    static const char* GetFilterModeName(u32 uFilter);
    static bool GetMapIndexFromName(const char* pcName, u32& uIndex);
    // Map-slot names live from the library's start to its stop.
    static void InitMapNames();
    static void ShutdownMapNames();

    static EnObject* CreateObject(const char* const*, u32);

private:
    void SetDecalCount(u32 u) { m_uFlags = u16((m_uFlags & ~0xFF0) | ((u & 0xFF) << 4)); }
    void RecomputeMultiTexture(bool bJustStoredNonNull);
    bool GrowTo(u32 uSlot);
    void MoveMap(u32 uFrom, u32 uTo);

    u16 m_uFlags = 2 << 1;
    EnPtrArray<Map> m_kMaps;
    EnPtrArray<ShaderMap>* m_pkShaderMaps = nullptr;
};
