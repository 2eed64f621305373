// EnPSBoundUpdater: the sampled bound of a particle system.
#include "engine/particle/EnPSBoundUpdater.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSParticleSystem.h"

#include <algorithm>
#include <cmath>

EnPSBoundUpdater::EnPSBoundUpdater()
{
    m_kSamples.resize(1);
}

EnObject* EnPSBoundUpdater::CreateObject(const char* const*, u32)
{
    return new EnPSBoundUpdater;
}

void EnPSBoundUpdater::SetUpdateSkip(i16 iSkip)
{
    m_iUpdateSkip = iSkip;
    m_kSamples.assign(size_t(std::max<i32>(iSkip, 1)), EnBound());
}

void EnPSBoundUpdater::UpdateBound(EnPSParticleSystem* pkSystem)
{
    const u32 n = pkSystem->GetNumParticles();
    const u32 m = pkSystem->GetMaxNumParticles();
    constexpr u32 DIVISOR = 50;
    EnBound kResult;
    if (n == 0) {
        m_uCurrentSample = 0;
        pkSystem->SetModelBound(kResult);
        return;
    }
    if (m_iUpdateSkip == -1)
        SetUpdateSkip(i16(std::min<u32>(m / DIVISOR + 1, 0x7FFF)));
    const u32 k = std::max<u32>(1, std::min<u32>(u32(std::max<i16>(m_iUpdateSkip, 0)), n / DIVISOR + 1));
    m_uLastStride = k;
    if (m_kSamples.size() < k)
        m_kSamples.resize(k);
    if (m_uCurrentSample >= k)
        m_uCurrentSample = 0;
    const f32* pfPos = pkSystem->GetPositions();
    const f32* pfRadius = pkSystem->GetRadii();
    const f32* pfSize = pkSystem->GetSizes();
    f32 afMin[3] = {pfPos[0], pfPos[1], pfPos[2]};
    f32 afMax[3] = {pfPos[0], pfPos[1], pfPos[2]};
    for (u32 i = m_uCurrentSample; i < n; i += k) {
        const f32 e = pfSize[i] * pfRadius[i];
        for (u32 c = 0; c < 3; ++c) {
            afMin[c] = std::min(afMin[c], pfPos[3 * i + c] - e);
            afMax[c] = std::max(afMax[c], pfPos[3 * i + c] + e);
        }
    }
    EnBound& kSample = m_kSamples[m_uCurrentSample];
    kSample.m_kCenter = EnPoint3(0.5f * (afMin[0] + afMax[0]), 0.5f * (afMin[1] + afMax[1]),
                                 0.5f * (afMin[2] + afMax[2]));
    const EnPoint3 kDiagonal(afMax[0] - afMin[0], afMax[1] - afMin[1], afMax[2] - afMin[2]);
    kSample.m_fRadius = 0.5f * kDiagonal.Length();
    for (size_t s = k; s < m_kSamples.size(); ++s)
        m_kSamples[s] = EnBound();
    bool bAny = false;
    for (u32 s = 0; s < k; ++s) {
        if (m_kSamples[s].m_fRadius == 0.0f)
            continue;
        if (!bAny)
            kResult = m_kSamples[s];
        else
            kResult.Merge(m_kSamples[s]);
        bAny = true;
    }
    if (kResult.m_fRadius == 0.0f)
        kResult.m_fRadius = pfSize[0] * pfRadius[0];
    m_uCurrentSample = u16(u32(m_uCurrentSample) + 1 >= k ? 0 : m_uCurrentSample + 1);
    pkSystem->SetModelBound(kResult);
}

void EnPSBoundUpdater::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    i16 i = -1;
    kStream.Read(i);
    SetUpdateSkip(i);
}

void EnPSBoundUpdater::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_iUpdateSkip);
}

bool EnPSBoundUpdater::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSBoundUpdater>(pkOther);
    return pk && EnObject::IsEqual(pkOther) && m_iUpdateSkip == pk->m_iUpdateSkip;
}

void EnPSBoundUpdater::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSBoundUpdater"));
    EnAppendViewerString(*pkStrings, EnViewerStringShort("UpdateSkip", m_iUpdateSkip));
}

EnObject* EnPSBoundUpdater::CreateClone(EnCloningProcess&)
{
    auto* pk = new EnPSBoundUpdater;
    pk->SetUpdateSkip(m_iUpdateSkip);
    return pk;
}
