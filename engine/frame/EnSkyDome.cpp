// EnSkyDome: the dome mesh's tessellation and layout, the stages and extra data on it, and its rebuild and refresh
// in the update passes.
#include "engine/frame/EnSkyDome.h"

#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/main/EnZBufferProperty.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"

#include <cmath>
#include <vector>

namespace
{
constexpr f32 HALF_PI = 1.5707964f;
constexpr f32 TWO_PI = 6.2831855f;

// The integer part of a product, as a count: below 0 is 0, beyond the limit is the limit.
u32 TruncatedCount(f32 f, u32 uLimit)
{
    if (!(f > 0.0f))
        return 0;
    if (f >= f32(uLimit))
        return uLimit;
    return u32(f);
}
} // namespace

EnSkyDome::EnSkyDome() : m_spMaterial(EnSkyMaterial::Create())
{
}

EnSkyDome::~EnSkyDome() = default;

void EnSkyDome::SetStage(u32 uStage, Stage* pkStage)
{
    if (uStage >= STAGE_COUNT)
        return;
    m_aspStages[uStage] = pkStage;
    m_bStagesDirty = true;
}

void EnSkyDome::SetMaterial(EnSkyMaterial* pkMaterial)
{
    m_spMaterial = pkMaterial;
    m_bGeometryDirty = true;
    m_bStagesDirty = true;
}

void EnSkyDome::SetAtmosphere(EnAtmosphere* pkAtmosphere)
{
    if (m_spMesh) {
        if (m_spAtmosphere)
            m_spAtmosphere->RemoveExtraData(m_spMesh);
        if (pkAtmosphere)
            pkAtmosphere->AttachExtraData(m_spMesh);
    }
    EnSky::SetAtmosphere(pkAtmosphere);
}

//-----------------------------------------------------------------------------
// building
//-----------------------------------------------------------------------------

void EnSkyDome::GetTessellation(f32 fDetail, f32 fAxisBias, u32& uSegments, u32& uRings)
{
    const u32 g = TruncatedCount(2.0f * fDetail, MAX_TESSELLATION / 10) * 10;
    // (1 - 0.6) * 20 is just below 8 in float arithmetic: the defaults give 7 segments.
    uSegments = TruncatedCount((1.0f - fAxisBias) * f32(g), MAX_TESSELLATION);
    if (uSegments <= 4)
        uSegments = 4;
    uRings = TruncatedCount(fAxisBias * f32(g), MAX_TESSELLATION);
    if (uRings <= 1)
        uRings = 1;
}

f32 EnSkyDome::GetRingElevation(u32 k, u32 uRings, f32 fHorizonBias)
{
    const f32 t = f32(k) / f32(uRings);
    const f32 fOneMinus = 1.0f - t;
    const f32 p = fOneMinus * fOneMinus * fOneMinus;
    const f32 q = 1.0f - p;
    const f32 u = t + (q - t) * fHorizonBias;
    return u * HALF_PI;
}

EnMesh* EnSkyDome::BuildDomeMesh(f32 fRadius, f32 fDetail, f32 fAxisBias, f32 fHorizonBias)
{
    u32 uSegments = 0, uRings = 0;
    GetTessellation(fDetail, fAxisBias, uSegments, uRings);
    const u32 uCount = uRings * uSegments * 4;
    std::vector<f32> kPositions, kNormals;
    kPositions.reserve(uCount * 3);
    kNormals.reserve(uCount * 3);
    auto vertex = [&](f32 e, f32 a) {
        const EnPoint3 n(std::sin(e) * std::cos(a), std::sin(e) * std::sin(a), std::cos(e));
        kPositions.insert(kPositions.end(), {fRadius * n.m_fX, fRadius * n.m_fY, fRadius * n.m_fZ});
        kNormals.insert(kNormals.end(), {-n.m_fX, -n.m_fY, -n.m_fZ});
    };
    for (u32 c = 0; c < uRings; ++c) {
        const f32 e0 = GetRingElevation(c, uRings, fHorizonBias);
        const f32 e1 = GetRingElevation(c + 1, uRings, fHorizonBias);
        for (u32 s = 0; s < uSegments; ++s) {
            const f32 a0 = (f32(s) / f32(uSegments)) * TWO_PI;
            const f32 a1 = (f32(s + 1) / f32(uSegments)) * TWO_PI;
            vertex(e0, a0);
            vertex(e1, a0);
            vertex(e0, a1);
            vertex(e1, a1);
        }
    }

    EnMesh* pkMesh = new EnMesh;
    pkMesh->SetName(EnFixedString("SkyDome"));
    pkMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRISTRIPS);
    const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    pkMesh->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3, uCount, uAccess,
                      EnDataStream::USAGE_VERTEX, kPositions.data());
    pkMesh->AddStream(EnFixedString("NORMAL"), 0, EnDataStreamElement::F_FLOAT32_3, uCount, uAccess,
                      EnDataStream::USAGE_VERTEX, kNormals.data());
    pkMesh->SetSubmeshCount(1);

    // The bound: the box centre and the farthest vertex from it.
    EnPoint3 kMin(0.0f, 0.0f, 0.0f), kMax(0.0f, 0.0f, 0.0f);
    for (u32 i = 0; i < uCount; ++i) {
        const EnPoint3 p(kPositions[3 * i], kPositions[3 * i + 1], kPositions[3 * i + 2]);
        if (i == 0)
            kMin = kMax = p;
        kMin = EnPoint3(std::fmin(kMin.m_fX, p.m_fX), std::fmin(kMin.m_fY, p.m_fY), std::fmin(kMin.m_fZ, p.m_fZ));
        kMax = EnPoint3(std::fmax(kMax.m_fX, p.m_fX), std::fmax(kMax.m_fY, p.m_fY), std::fmax(kMax.m_fZ, p.m_fZ));
    }
    const EnPoint3 kCenter = (kMin + kMax) * 0.5f;
    f32 fBound = 0.0f;
    for (u32 i = 0; i < uCount; ++i) {
        const EnPoint3 p(kPositions[3 * i], kPositions[3 * i + 1], kPositions[3 * i + 2]);
        fBound = std::fmax(fBound, (p - kCenter).Length());
    }
    pkMesh->SetModelBound(EnBound(kCenter, fBound));

    // Seen from inside: clockwise triangles, no depth test or write.
    EnStencilProperty* pkStencil = new EnStencilProperty;
    pkStencil->SetFlags(u16(((EnStencilProperty::DEFAULT_FLAGS & ~0x0C01u) | (EnStencilProperty::DRAW_CW << 10))));
    pkStencil->SetReference(0);
    pkStencil->SetMask(0xFFFFFFFFu);
    pkMesh->AddProperty(pkStencil);
    EnZBufferProperty* pkDepth = new EnZBufferProperty;
    pkDepth->SetZBufferTest(false);
    pkDepth->SetZBufferWrite(false);
    pkDepth->SetTestFunction(EnZBufferProperty::TEST_LESSEQUAL);
    pkMesh->AddProperty(pkDepth);
    pkMesh->UpdateProperties();
    return pkMesh;
}

void EnSkyDome::ApplyStages(EnMesh* pkMesh)
{
    if (!pkMesh)
        return;
    // The stages' cube maps live in the texturing property's shader maps.
    if (!pkMesh->GetProperty(EnProperty::TEXTURING))
        pkMesh->AddProperty(new EnTexturingProperty);
    for (u32 s = 0; s < STAGE_COUNT; ++s) {
        Stage* pkStage = m_aspStages[s];
        if (pkStage && pkStage->IsEnabled())
            pkStage->Apply(pkMesh, s, m_spMaterial);
        else
            EnSkyMaterial::RemoveStageConfiguration(pkMesh, s);
    }
    pkMesh->UpdateProperties();
}

void EnSkyDome::UpdateMaterialExtraData(EnMesh* pkMesh)
{
    if (!pkMesh)
        return;
    EnSkyMaterial::SetAtmosphericCalculationMode(pkMesh, m_uMode);
    for (u32 s = 0; s < STAGE_COUNT; ++s) {
        Stage* pkStage = m_aspStages[s];
        if (!pkStage || !pkStage->IsEnabled())
            EnSkyMaterial::RemoveStageConfiguration(pkMesh, s);
        else if (pkStage->IsChanged())
            pkStage->Apply(pkMesh, s, m_spMaterial);
    }
}

void EnSkyDome::Rebuild()
{
    if (m_spMesh)
        DetachChild(m_spMesh);
    m_spMesh = BuildDomeMesh(m_fRadius, m_fDetail, m_fAxisBias, m_fHorizonBias);
    if (m_spAtmosphere)
        m_spAtmosphere->AttachExtraData(m_spMesh);
    ApplyStages(m_spMesh);
    EnMaterialInstanceList::ApplyAndActivateMaterial(m_spMesh, m_spMaterial, 0);
    AttachChild(m_spMesh);
    m_spMesh->UpdateProperties();
    m_spMesh->UpdateEffects();
    EnUpdateProcess kProcess;
    kProcess.SetTime(0.0f);
    m_spMesh->UpdateWithProcess(kProcess);
}

void EnSkyDome::Refresh()
{
    if (m_bGeometryDirty) {
        Rebuild();
        m_bGeometryDirty = false;
    }
    if (m_bStagesDirty && m_spMesh) {
        ApplyStages(m_spMesh);
        m_bStagesDirty = false;
    }
    UpdateMaterialExtraData(m_spMesh);
}

//-----------------------------------------------------------------------------
// update passes
//-----------------------------------------------------------------------------

void EnSkyDome::UpdateDownwardPass(EnUpdateProcess& kProcess)
{
    Refresh();
    EnNode::UpdateDownwardPass(kProcess);
}

void EnSkyDome::UpdateSelectedDownwardPass(EnUpdateProcess& kProcess)
{
    if (GetFlag(FLAG_SELECTIVE_TRANSFORMS))
        Refresh();
    EnNode::UpdateSelectedDownwardPass(kProcess);
}

void EnSkyDome::UpdateRigidDownwardPass(EnUpdateProcess& kProcess)
{
    if (GetFlag(FLAG_SELECTIVE_TRANSFORMS))
        Refresh();
    EnNode::UpdateRigidDownwardPass(kProcess);
}
