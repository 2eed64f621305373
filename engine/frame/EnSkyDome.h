// EnSkyDome: the sky as a generated hemisphere around the origin: its mesh, the sky material and the extra data that
// configure it (the atmosphere's constants, the calculation mode, up to five blend stages), rebuilt when its shape
// changes.
#pragma once

#include "engine/frame/EnSky.h"
#include "engine/frame/EnSkyMaterial.h"

class EnMesh;

class EnSkyDome : public EnSky
{
    EN_DECLARE_RTTI(EnSkyDome)

public:
    // A blend stage: writes its configuration and parameters onto the dome mesh as the material's extra data.
    class Stage : public EnRefObject
    {
    public:
        virtual void Apply(EnMesh* pkMesh, u32 uStage, EnSkyMaterial* pkMaterial) = 0;
        bool IsEnabled() const { return m_bEnabled; }
        void SetEnabled(bool b) { m_bEnabled = b; }
        bool IsChanged() const { return m_bChanged; }
        void SetChanged(bool b) { m_bChanged = b; }

    private:
        bool m_bEnabled = true;
        bool m_bChanged = true;
    };

    static constexpr u32 STAGE_COUNT = EnSkyMaterial::STAGE_COUNT;
    // The tessellation count (twice the detail, in tens) is cut here, so level data cannot ask for an unbounded
    // mesh; detail 20 and above all give it.
    static constexpr u32 MAX_TESSELLATION = 400;

    EnSkyDome();
    ~EnSkyDome() override;

    //-----------------------------------------------------------------------------
    // shape (each write marks the geometry dirty)
    //-----------------------------------------------------------------------------
    f32 GetRadius() const { return m_fRadius; }
    void SetRadius(f32 f) { m_fRadius = f, m_bGeometryDirty = true; }
    f32 GetDetail() const { return m_fDetail; }
    void SetDetail(f32 f) { m_fDetail = f, m_bGeometryDirty = true; }
    f32 GetAxisBias() const { return m_fAxisBias; }
    void SetAxisBias(f32 f) { m_fAxisBias = f, m_bGeometryDirty = true; }
    f32 GetHorizonBias() const { return m_fHorizonBias; }
    void SetHorizonBias(f32 f) { m_fHorizonBias = f, m_bGeometryDirty = true; }
    u32 GetAtmosphericCalculationMode() const { return m_uMode; }
    void SetAtmosphericCalculationMode(u32 u) { m_uMode = u; }

    //-----------------------------------------------------------------------------
    // stages, mesh and material
    //-----------------------------------------------------------------------------
    // Null empties the slot; the stages are applied again at the next update.
    void SetStage(u32 uStage, Stage* pkStage);
    Stage* GetStage(u32 uStage) const { return uStage < STAGE_COUNT ? m_aspStages[uStage].Get() : nullptr; }
    EnMesh* GetMesh() const { return m_spMesh; }
    EnSkyMaterial* GetMaterial() const { return m_spMaterial; }
    // A subclass's own material; both dirty flags are set.
    void SetMaterial(EnSkyMaterial* pkMaterial);
    bool IsGeometryDirty() const { return m_bGeometryDirty; }
    bool AreStagesDirty() const { return m_bStagesDirty; }

    void SetAtmosphere(EnAtmosphere* pkAtmosphere) override;

    //-----------------------------------------------------------------------------
    // building
    //-----------------------------------------------------------------------------
    // A new hemisphere strip: rings (elevation) outer, segments (azimuth) inner, four vertices a quad.
    static EnMesh* BuildDomeMesh(f32 fRadius, f32 fDetail, f32 fAxisBias, f32 fHorizonBias);
    static void GetTessellation(f32 fDetail, f32 fAxisBias, u32& uSegments, u32& uRings);
    // The elevation of ring boundary k of n (0 the zenith, pi/2 the horizon).
    static f32 GetRingElevation(u32 k, u32 uRings, f32 fHorizonBias);
    void ApplyStages(EnMesh* pkMesh);
    void UpdateMaterialExtraData(EnMesh* pkMesh);
    void Rebuild();
    void Refresh();

    //-----------------------------------------------------------------------------
    // update passes
    //-----------------------------------------------------------------------------
    void UpdateDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateSelectedDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateRigidDownwardPass(EnUpdateProcess& kProcess) override;

private:
    f32 m_fRadius = 50000.0f;
    f32 m_fDetail = 1.0f;
    f32 m_fAxisBias = 0.6f;
    f32 m_fHorizonBias = 0.9f;
    u32 m_uMode = 1;
    EnPointer<Stage> m_aspStages[STAGE_COUNT];
    EnPointer<EnMesh> m_spMesh;
    EnPointer<EnSkyMaterial> m_spMaterial;
    bool m_bGeometryDirty = true;
    bool m_bStagesDirty = false;
};
