// EnPSSimulatorKernels: the general, forces and final kernels of the particle simulator.
#include "engine/particle/EnPSSimulatorKernels.h"

#include "engine/main/EnPoint3.h"
#include "engine/particle/EnPSCollider.h"
#include "engine/particle/EnPSForce.h"
#include "engine/particle/EnParticleRandom.h"
#include "engine/particle/EnParticleSDM.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The scaled channel, truncated toward zero.
u8 ScaleChannel(u8 c, f32 f)
{
    const f32 v = std::min(255.0f, f32(c) * f);
    return v <= 0.0f ? 0 : u8(v);
}

EnPoint3 Load3(const f32* pf)
{
    return EnPoint3(pf[0], pf[1], pf[2]);
}
void Store3(f32* pf, const EnPoint3& k)
{
    pf[0] = k.m_fX;
    pf[1] = k.m_fY;
    pf[2] = k.m_fZ;
}

// EnPoint3::Length's own expression, inlined in the particle loops (the same bits).
inline f32 Length3(const EnPoint3& k)
{
    return std::sqrt(k.m_fX * k.m_fX + k.m_fY * k.m_fY + k.m_fZ * k.m_fZ);
}

// Records are read with unaligned loads: a record starts at 16 + n + n mod 16 bytes, not always a multiple of 16.
template <class T>
T LoadRecord(const u8* pu)
{
    T k;
    std::memcpy(&k, pu, sizeof k);
    return k;
}

// A component in -1..1 from the block's generator.
f32 RandomComponent(EnParticleRandom& kRandom)
{
    return 2.0f * f32(double(kRandom.Next()) / 32767.0) - 1.0f;
}

using Visit = void (*)(u32, const void*, f32, const f32*, const f32*, const f32*, f32*, EnParticleRandom&);

void Bomb(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn, f32* pfOut,
          EnParticleRandom&)
{
    const EnPSBombData k = *static_cast<const EnPSBombData*>(pv);
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        Store3(pfOut + 3 * i, v);
        const f32 t = fTime - pfLast[i];
        const EnPoint3 d = Load3(pfPos + 3 * i) - k.m_kPosition;
        f32 fDist = Length3(d);
        if (k.m_uDecayType != EnPSBombForce::DECAY_NONE && fDist > k.m_fDecay)
            continue;
        EnPoint3 u;
        if (k.m_uSymmType == EnPSBombForce::SYMM_CYLINDRICAL) {
            const EnPoint3 e = d - k.m_kUnitAxis * d.Dot(k.m_kUnitAxis);
            fDist = Length3(e);
            u = fDist != 0.0f ? e / fDist : e;
        } else if (k.m_uSymmType == EnPSBombForce::SYMM_PLANAR) {
            fDist = d.Dot(k.m_kUnitAxis);
            u = k.m_kUnitAxis;
            if (fDist < 0.0f) {
                fDist = -fDist;
                u = -k.m_kUnitAxis;
            }
        } else {
            u = d / fDist;
        }
        f32 g = 1.0f;
        if (k.m_uDecayType == EnPSBombForce::DECAY_LINEAR)
            g = (k.m_fDecay - fDist) / k.m_fDecay;
        else if (k.m_uDecayType == EnPSBombForce::DECAY_EXPONENTIAL)
            g = std::exp(-fDist / k.m_fDecay);
        Store3(pfOut + 3 * i, v + u * (k.m_fDeltaV * g * t));
    }
}

void Drag(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn, f32* pfOut,
          EnParticleRandom&)
{
    const EnPSDragData k = *static_cast<const EnPSDragData*>(pv);
    const f32 fAA = k.m_kUnitAxis.Dot(k.m_kUnitAxis);
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        Store3(pfOut + 3 * i, v);
        const f32 fDist = Length3(Load3(pfPos + 3 * i) - k.m_kPosition);
        f32 g = k.m_fPercentage;
        if (fDist > k.m_fRange) {
            if (fDist >= k.m_fRangeFalloff)
                continue;
            g = g * (1.0f - (fDist - k.m_fRange) / (k.m_fRangeFalloff - k.m_fRange));
        }
        const f32 f = f32(double(fTime - pfLast[i]) / double(0.0333333f));
        const f32 w = v.Dot(k.m_kUnitAxis) / fAA;
        if (g * f > 1.0f)
            Store3(pfOut + 3 * i, v - k.m_kUnitAxis * w);
        else
            Store3(pfOut + 3 * i, v - k.m_kUnitAxis * (w * g * f));
    }
}

void GravityField(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn,
                  f32* pfOut, EnParticleRandom&)
{
    const EnPSGravityFieldData k = *static_cast<const EnPSGravityFieldData*>(pv);
    const EnPSFieldData& f = k.m_kField;
    const bool bSimple = !f.m_bUseMaxDistance && f.m_fAttenuation == 0.0f;
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        Store3(pfOut + 3 * i, v);
        const f32 t = fTime - pfLast[i];
        if (bSimple) {
            Store3(pfOut + 3 * i, v + k.m_kSpaceDirection * t);
            continue;
        }
        const f32 s = (Load3(pfPos + 3 * i) - k.m_kPosition).SqrLength();
        if (f.m_bUseMaxDistance && s > f.m_fMaxDistanceSquared)
            continue;
        f32 fK = f.m_fMagnitude * t;
        if (f.m_fAttenuation != 0.0f && s != 0.0f)
            fK = fK / std::max(1.0f, std::pow(s, k.m_fHalfAttenuation));
        Store3(pfOut + 3 * i, v + k.m_kSpaceDirection * fK);
    }
}

void TurbulenceField(u32 n, const void* pv, f32, const f32*, const f32* pfPos, const f32* pfIn, f32* pfOut,
                     EnParticleRandom& kRandom)
{
    const EnPSTurbulenceFieldData k = *static_cast<const EnPSTurbulenceFieldData*>(pv);
    const EnPSFieldData& f = k.m_kField;
    // The generator's state in a local: the stores through the output may alias it, which would keep it in memory.
    EnParticleRandom kLocal = kRandom;
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        f32 fK = f.m_fMagnitude;
        if (f.m_fAttenuation != 0.0f || f.m_bUseMaxDistance) {
            const EnPoint3 d = Load3(pfPos + 3 * i) - k.m_kPosition;
            if (f.m_fAttenuation != 0.0f) {
                const f32 fDist = Length3(d);
                if (f.m_bUseMaxDistance && fDist > f.m_fMaxDistance) {
                    Store3(pfOut + 3 * i, v);
                    continue;
                }
                fK = f.m_fMagnitude / (fDist * f.m_fAttenuation + 1.0f);
            } else if (d.SqrLength() > f.m_fMaxDistanceSquared) {
                Store3(pfOut + 3 * i, v);
                continue;
            }
        }
        const f32 r1 = RandomComponent(kLocal);
        const f32 r2 = RandomComponent(kLocal);
        const f32 r3 = RandomComponent(kLocal);
        Store3(pfOut + 3 * i, v + EnPoint3(r3, r2, r1) * fK);
    }
    kRandom = kLocal;
}

void Gravity(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn, f32* pfOut,
             EnParticleRandom& kRandom)
{
    const EnPSGravityData k = *static_cast<const EnPSGravityData*>(pv);
    if (k.m_uForceType != EnPSGravityForce::FORCE_PLANAR && k.m_uForceType != EnPSGravityForce::FORCE_SPHERICAL) {
        std::memmove(pfOut, pfIn, size_t(n) * 12);
        return;
    }
    const f32 a = k.m_fStrength * 1.6f;
    const f32 b = k.m_fTurbulence * k.m_fTurbulenceScale * 500.0f;
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        const f32 t = fTime - pfLast[i];
        const EnPoint3 toCentre = k.m_kPosition - Load3(pfPos + 3 * i);
        EnPoint3 u;
        f32 fDecay = 1.0f;
        if (k.m_uForceType == EnPSGravityForce::FORCE_PLANAR) {
            u = k.m_kUnitAxis;
            if (k.m_fDecay != 0.0f)
                fDecay = std::exp(-std::fabs(k.m_kUnitAxis.Dot(toCentre)) * k.m_fDecay);
        } else {
            u = toCentre;
            const f32 fDist = Length3(u);
            u.Normalize();
            if (k.m_fDecay != 0.0f)
                fDecay = std::exp(-fDist * k.m_fDecay);
        }
        EnPoint3 kNoise;
        if (k.m_fTurbulence != 0.0f) {
            kNoise.m_fX = RandomComponent(kRandom);
            kNoise.m_fY = RandomComponent(kRandom);
            kNoise.m_fZ = RandomComponent(kRandom);
        }
        Store3(pfOut + 3 * i, v + (u * (a * fDecay) + kNoise * b) * t);
    }
}

void AirField(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn, f32* pfOut,
              EnParticleRandom&)
{
    const EnPSAirFieldData k = *static_cast<const EnPSAirFieldData*>(pv);
    const EnPSFieldData& f = k.m_kField;
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        Store3(pfOut + 3 * i, v);
        const EnPoint3 d = Load3(pfPos + 3 * i) - k.m_kPosition;
        if (f.m_bUseMaxDistance && d.SqrLength() > f.m_fMaxDistanceSquared)
            continue;
        EnPoint3 w = k.m_kWindVelocity;
        if (k.m_bEnableSpread) {
            EnPoint3 u = d;
            u.Normalize();
            if (u.Dot(k.m_kWindDirection) < k.m_fSpreadCosine)
                continue;
            w = u * k.m_fWindSpeed;
        }
        if ((v - w).Dot(w) >= 0.0f)
            continue;
        f32 fK = fTime - pfLast[i];
        if (f.m_bUseMaxDistance && f.m_fAttenuation != 0.0f)
            fK *= std::pow(1.0f - Length3(d) / f.m_fMaxDistance, f.m_fAttenuation);
        Store3(pfOut + 3 * i, v + w * (k.m_fAirFriction * fK));
    }
}

void DragField(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn, f32* pfOut,
               EnParticleRandom&)
{
    const EnPSDragFieldData k = *static_cast<const EnPSDragFieldData*>(pv);
    const EnPSFieldData& f = k.m_kField;
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        Store3(pfOut + 3 * i, v);
        const f32 fDist = Length3(Load3(pfPos + 3 * i) - k.m_kPosition);
        if (f.m_bUseMaxDistance && fDist > f.m_fMaxDistance)
            continue;
        f32 c = 1.0f;
        if (k.m_bUseDirection) {
            EnPoint3 u = v;
            u.Normalize();
            c = k.m_kUnitDirection.Dot(u);
        }
        const f32 fF = (fTime - pfLast[i]) * f.m_fMagnitude * c / (f.m_fAttenuation * fDist + 1.0f);
        Store3(pfOut + 3 * i, fF >= 1.0f ? EnPoint3() : v - v * fF);
    }
}

void RadialField(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn,
                 f32* pfOut, EnParticleRandom&)
{
    const EnPSRadialFieldData k = *static_cast<const EnPSRadialFieldData*>(pv);
    const EnPSFieldData& f = k.m_kField;
    const bool bSimple = !f.m_bUseMaxDistance && (f.m_fAttenuation == 0.0f || k.m_fRadialType == 0.0f);
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        Store3(pfOut + 3 * i, v);
        const f32 t = fTime - pfLast[i];
        const EnPoint3 d = Load3(pfPos + 3 * i) - k.m_kPosition;
        if (bSimple) {
            Store3(pfOut + 3 * i, v + d * (t * f.m_fMagnitude));
            continue;
        }
        const f32 s = d.SqrLength();
        if (f.m_bUseMaxDistance && s > f.m_fMaxDistanceSquared)
            continue;
        f32 fK = t * f.m_fMagnitude;
        if (f.m_fAttenuation != 0.0f && s != 0.0f)
            fK = fK / std::max(1.0f, k.m_fRadialType * std::pow(s, k.m_fHalfAttenuation));
        Store3(pfOut + 3 * i, v + d * fK);
    }
}

void VortexField(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn,
                 f32* pfOut, EnParticleRandom&)
{
    const EnPSVortexFieldData k = *static_cast<const EnPSVortexFieldData*>(pv);
    const EnPSFieldData& f = k.m_kField;
    const EnPoint3& A = k.m_kUnitDirection;
    for (u32 i = 0; i < n; ++i) {
        const EnPoint3 v = Load3(pfIn + 3 * i);
        Store3(pfOut + 3 * i, v);
        const f32 t = fTime - pfLast[i];
        const EnPoint3 d = Load3(pfPos + 3 * i) - k.m_kPosition;
        const EnPoint3 e = d - A * d.Dot(A);
        EnPoint3 w = A.Cross(e);
        w.Normalize();
        f32 fK = f.m_fMagnitude * t;
        if (f.m_fAttenuation != 0.0f) {
            const f32 fDist = Length3(d);
            if (fDist == 0.0f || (f.m_bUseMaxDistance && fDist > f.m_fMaxDistance))
                continue;
            fK = fK / std::pow(fDist, f.m_fAttenuation);
        } else if (f.m_bUseMaxDistance) {
            const f32 s = d.SqrLength();
            if (s == 0.0f || s > f.m_fMaxDistanceSquared)
                continue;
        }
        Store3(pfOut + 3 * i, v + w * fK);
    }
}

const Visit VISITS[EnPSForce::FORCE_TYPE_COUNT] = {Bomb,        Drag,        AirField,        DragField, GravityField,
                                                    RadialField, TurbulenceField, VortexField, Gravity};

// The four-per-pass loops of the simple cases: each lane does the scalar loop's operations in its order, so the
// results are bit for bit those of the scalar loop; the last n mod 4 particles go through the scalar loop. The lane
// loops are unrolled whole, so their j / 3 and j % 3 are constants and the passes vectorise.
constexpr u32 LANES = 4;

// out = v + C x t for a constant C.
void AddTimesElapsed(u32 n, const EnPoint3& kC, f32 fTime, const f32* pfLast, const f32* pfIn, f32* pfOut)
{
    const f32 afC[3] = {kC.m_fX, kC.m_fY, kC.m_fZ};
    for (u32 i = 0; i + LANES <= n; i += LANES) {
        f32 afT[LANES];
        #pragma GCC unroll 4
        for (u32 l = 0; l < LANES; ++l)
            afT[l] = fTime - pfLast[i + l];
        const f32* pf = pfIn + 3 * i;
        f32* pfO = pfOut + 3 * i;
        #pragma GCC unroll 12
        for (u32 j = 0; j < 3 * LANES; ++j)
            pfO[j] = pf[j] + afC[j % 3] * afT[j / 3];
    }
}

// Runs the scalar loop over the particles the four-per-pass loop left.
void Tail(Visit pfn, u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn,
          f32* pfOut, EnParticleRandom& kRandom)
{
    const u32 i = n - n % LANES;
    if (i < n)
        pfn(n - i, pv, fTime, pfLast + i, pfPos + 3 * i, pfIn + 3 * i, pfOut + 3 * i, kRandom);
}

void GravityFieldFour(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn,
                      f32* pfOut, EnParticleRandom& kRandom)
{
    const EnPSGravityFieldData k = *static_cast<const EnPSGravityFieldData*>(pv);
    if (k.m_kField.m_bUseMaxDistance || k.m_kField.m_fAttenuation != 0.0f) {
        GravityField(n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
        return;
    }
    AddTimesElapsed(n, k.m_kSpaceDirection, fTime, pfLast, pfIn, pfOut);
    Tail(GravityField, n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
}

void RadialFieldFour(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn,
                     f32* pfOut, EnParticleRandom& kRandom)
{
    const EnPSRadialFieldData k = *static_cast<const EnPSRadialFieldData*>(pv);
    const EnPSFieldData& f = k.m_kField;
    if (f.m_bUseMaxDistance || (f.m_fAttenuation != 0.0f && k.m_fRadialType != 0.0f)) {
        RadialField(n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
        return;
    }
    const f32 afF[3] = {k.m_kPosition.m_fX, k.m_kPosition.m_fY, k.m_kPosition.m_fZ};
    for (u32 i = 0; i + LANES <= n; i += LANES) {
        f32 afK[LANES];
        #pragma GCC unroll 4
        for (u32 l = 0; l < LANES; ++l)
            afK[l] = (fTime - pfLast[i + l]) * f.m_fMagnitude;
        const f32* pf = pfIn + 3 * i;
        const f32* pfP = pfPos + 3 * i;
        f32* pfO = pfOut + 3 * i;
        #pragma GCC unroll 12
        for (u32 j = 0; j < 3 * LANES; ++j)
            pfO[j] = pf[j] + (pfP[j] - afF[j % 3]) * afK[j / 3];
    }
    Tail(RadialField, n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
}

void DragFieldFour(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn,
                   f32* pfOut, EnParticleRandom& kRandom)
{
    const EnPSDragFieldData k = *static_cast<const EnPSDragFieldData*>(pv);
    const EnPSFieldData& f = k.m_kField;
    if (k.m_bUseDirection || f.m_fAttenuation != 0.0f) {
        DragField(n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
        return;
    }
    // The distance stays a length (not a squared length) so the maximum-distance test rounds as the scalar one.
    const f32 afF[3] = {k.m_kPosition.m_fX, k.m_kPosition.m_fY, k.m_kPosition.m_fZ};
    for (u32 i = 0; i + LANES <= n; i += LANES) {
        const f32* pf = pfIn + 3 * i;
        const f32* pfP = pfPos + 3 * i;
        f32* pfO = pfOut + 3 * i;
        f32 afD[3 * LANES];
        #pragma GCC unroll 12
        for (u32 j = 0; j < 3 * LANES; ++j)
            afD[j] = pfP[j] - afF[j % 3];
        f32 afScale[LANES];
        bool abKeep[LANES];
        #pragma GCC unroll 4
        for (u32 l = 0; l < LANES; ++l) {
            const f32* d = afD + 3 * l;
            const f32 fDist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            abKeep[l] = f.m_bUseMaxDistance && fDist > f.m_fMaxDistance;
            afScale[l] = (fTime - pfLast[i + l]) * f.m_fMagnitude * 1.0f / (f.m_fAttenuation * fDist + 1.0f);
        }
        #pragma GCC unroll 12
        for (u32 j = 0; j < 3 * LANES; ++j) {
            const u32 l = j / 3;
            const f32 v = pf[j];
            pfO[j] = abKeep[l] ? v : (afScale[l] >= 1.0f ? 0.0f : v - v * afScale[l]);
        }
    }
    Tail(DragField, n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
}

void DragFour(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn, f32* pfOut,
              EnParticleRandom& kRandom)
{
    const EnPSDragData k = *static_cast<const EnPSDragData*>(pv);
    const f32 afA[3] = {k.m_kUnitAxis.m_fX, k.m_kUnitAxis.m_fY, k.m_kUnitAxis.m_fZ};
    const f32 afC[3] = {k.m_kPosition.m_fX, k.m_kPosition.m_fY, k.m_kPosition.m_fZ};
    const f32 fAA = k.m_kUnitAxis.Dot(k.m_kUnitAxis);
    for (u32 i = 0; i + LANES <= n; i += LANES) {
        const f32* pf = pfIn + 3 * i;
        const f32* pfP = pfPos + 3 * i;
        f32* pfO = pfOut + 3 * i;
        f32 afD[3 * LANES];
        #pragma GCC unroll 12
        for (u32 j = 0; j < 3 * LANES; ++j)
            afD[j] = pfP[j] - afC[j % 3];
        bool abKeep[LANES], abWhole[LANES];
        f32 afW[LANES], afWgf[LANES];
        #pragma GCC unroll 4
        for (u32 l = 0; l < LANES; ++l) {
            const f32* d = afD + 3 * l;
            const f32* v = pf + 3 * l;
            const f32 fDist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            f32 g = k.m_fPercentage;
            abKeep[l] = fDist > k.m_fRange && fDist >= k.m_fRangeFalloff;
            if (fDist > k.m_fRange)
                g = g * (1.0f - (fDist - k.m_fRange) / (k.m_fRangeFalloff - k.m_fRange));
            const f32 f = f32(double(fTime - pfLast[i + l]) / double(0.0333333f));
            afW[l] = (v[0] * afA[0] + v[1] * afA[1] + v[2] * afA[2]) / fAA;
            abWhole[l] = g * f > 1.0f;
            afWgf[l] = afW[l] * g * f;
        }
        f32 afOut[3 * LANES];
        #pragma GCC unroll 12
        for (u32 j = 0; j < 3 * LANES; ++j) {
            const u32 l = j / 3;
            const f32 v = pf[j];
            afOut[j] = abKeep[l] ? v : (abWhole[l] ? v - afA[j % 3] * afW[l] : v - afA[j % 3] * afWgf[l]);
        }
        std::memcpy(pfO, afOut, sizeof afOut);
    }
    Tail(Drag, n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
}

void GravityFour(u32 n, const void* pv, f32 fTime, const f32* pfLast, const f32* pfPos, const f32* pfIn,
                 f32* pfOut, EnParticleRandom& kRandom)
{
    const EnPSGravityData k = *static_cast<const EnPSGravityData*>(pv);
    if (k.m_fDecay != 0.0f || k.m_fTurbulence != 0.0f ||
        (k.m_uForceType != EnPSGravityForce::FORCE_PLANAR && k.m_uForceType != EnPSGravityForce::FORCE_SPHERICAL)) {
        Gravity(n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
        return;
    }
    const f32 a = k.m_fStrength * 1.6f;
    const f32 b = k.m_fTurbulence * k.m_fTurbulenceScale * 500.0f;
    // The scalar loop adds the zero noise times b; so does this (it keeps a NaN b and the sign of zeros).
    const f32 fNoise = 0.0f * b;
    if (k.m_uForceType == EnPSGravityForce::FORCE_PLANAR) {
        const EnPoint3 kU = k.m_kUnitAxis * (a * 1.0f);
        AddTimesElapsed(n, EnPoint3(kU.m_fX + fNoise, kU.m_fY + fNoise, kU.m_fZ + fNoise), fTime, pfLast, pfIn,
                        pfOut);
    } else {
        const f32 afP[3] = {k.m_kPosition.m_fX, k.m_kPosition.m_fY, k.m_kPosition.m_fZ};
        const f32 fA = a * 1.0f;
        for (u32 i = 0; i + LANES <= n; i += LANES) {
            const f32* pf = pfIn + 3 * i;
            const f32* pfQ = pfPos + 3 * i;
            f32* pfO = pfOut + 3 * i;
            f32 afU[3 * LANES];
            #pragma GCC unroll 12
            for (u32 j = 0; j < 3 * LANES; ++j)
                afU[j] = afP[j % 3] - pfQ[j];
            f32 afT[LANES];
            #pragma GCC unroll 4
            for (u32 l = 0; l < LANES; ++l) {
                f32* u = afU + 3 * l;
                // EnPoint3::Normalize, lane by lane.
                const f32 fLength = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
                for (u32 c = 0; c < 3; ++c)
                    u[c] = fLength > 1e-6f ? u[c] / fLength : 0.0f;
                afT[l] = fTime - pfLast[i + l];
            }
            #pragma GCC unroll 12
            for (u32 j = 0; j < 3 * LANES; ++j)
                pfO[j] = pf[j] + (afU[j] * fA + fNoise) * afT[j / 3];
        }
    }
    Tail(Gravity, n, pv, fTime, pfLast, pfPos, pfIn, pfOut, kRandom);
}

const Visit VISITS_FOUR[EnPSForce::FORCE_TYPE_COUNT] = {
    nullptr, DragFour, nullptr, DragFieldFour, GravityFieldFour, RadialFieldFour, nullptr, nullptr, GravityFour};
} // namespace

f32 EnPSComputeSize(u32 uFlags, f32 fAge, f32 fLifeSpan, f32 fGrowTime, f32 fShrinkTime, u32 uGrowGeneration,
                    u32 uShrinkGeneration)
{
    const u32 uGen = uFlags & EnPSFlags::GENERATION_MASK;
    f32 fGrow = 1.0f;
    if (uGen == uGrowGeneration && fAge < fGrowTime && fGrowTime > 0.0f)
        fGrow = fAge / fGrowTime;
    f32 fShrink = 1.0f;
    const f32 fRemaining = fLifeSpan - fAge;
    if (uGen == uShrinkGeneration && fShrinkTime > fRemaining && fShrinkTime > 0.0f)
        fShrink = fRemaining / fShrinkTime;
    const f32 f = std::min(fGrow, fShrink);
    return f < 0.0001f ? 0.0001f : f;
}

void EnPSComputeColor(const EnPSColorKey* pkKeys, u32 uKeys, f32 fT, u8* puOut)
{
    if (!uKeys)
        return;
    const EnPSColorKey* pkPrev = &pkKeys[0];
    u32 k = 1;
    while (k < uKeys && fT > pkKeys[k].m_fTime) {
        pkPrev = &pkKeys[k];
        ++k;
    }
    if (k >= uKeys) {
        std::memcpy(puOut, pkKeys[uKeys - 1].m_auColor, 4);
        return;
    }
    const f32 s = (fT - pkPrev->m_fTime) / (pkKeys[k].m_fTime - pkPrev->m_fTime);
    for (u32 c = 0; c < 4; ++c) {
        const u32 uSum = u32(ScaleChannel(pkKeys[k].m_auColor[c], s)) + ScaleChannel(pkPrev->m_auColor[c], 1.0f - s);
        puOut[c] = u8(std::min(255u, uSum));
    }
}

f32 EnPSWrapAngle(f32 fAngle)
{
    if (fAngle > 31.415928f || fAngle < -31.415928f)
        return 0.0f;
    while (fAngle > 6.2831855f)
        fAngle -= 6.2831855f;
    while (fAngle < -6.2831855f)
        fAngle += 6.2831855f;
    return fAngle;
}

void EnPSSimulatorGeneralKernel::Execute(const EnSluiceBlock& kBlock)
{
    const auto* pkParams = kBlock.GetInput(0).GetElements<const EnPSGeneralParameters>();
    const auto* pkKeys = kBlock.GetInput(1).GetElements<const EnPSColorKey>();
    const f32* pfAge = kBlock.GetInput(2).GetElements<const f32>();
    const f32* pfLife = kBlock.GetInput(3).GetElements<const f32>();
    const u32* puFlags = kBlock.GetInput(4).GetElements<const u32>();
    const f32* pfLast = kBlock.GetInput(5).GetElements<const f32>();
    const f32* pfAngleIn = kBlock.GetInput(6).GetElements<const f32>();
    const f32* pfSpeed = kBlock.GetInput(7).GetElements<const f32>();
    f32* pfSize = kBlock.GetOutput(0).GetElements<f32>();
    u8* puColor = kBlock.GetOutput(1).GetElements<u8>();
    f32* pfAngleOut = kBlock.GetOutput(2).GetElements<f32>();
    if (!pkParams || !pfAge || !pfLife || !puFlags || !pfSize)
        return;
    const EnPSGeneralParameters k = *pkParams;
    const u32 n = kBlock.GetCount();
    for (u32 i = 0; i < n; ++i) {
        pfSize[i] = EnPSComputeSize(puFlags[i], pfAge[i], pfLife[i], k.m_fGrowTime, k.m_fShrinkTime,
                                    k.m_uGrowGeneration, k.m_uShrinkGeneration);
        if (puColor && pkKeys && k.m_uKeyCount)
            EnPSComputeColor(pkKeys, k.m_uKeyCount, pfAge[i] / pfLife[i], puColor + 4 * i);
        if (pfAngleIn && pfSpeed && pfAngleOut && pfLast)
            pfAngleOut[i] = EnPSWrapAngle(pfAngleIn[i] + (k.m_fTime - pfLast[i]) * pfSpeed[i]);
    }
}

void EnPSApplyForces(const EnPSForcesHeader& kHeader, const u8* puRecords, u32 n, const f32* pfLastUpdate,
                     const f32* pfPositions, const f32* pfVelocitiesIn, f32* pfVelocitiesOut, u32 uBlockFirst,
                     bool bFourPerPass)
{
    if (kHeader.m_uRecordBytes == 0 || !puRecords) {
        if (pfVelocitiesOut != pfVelocitiesIn)
            std::memmove(pfVelocitiesOut, pfVelocitiesIn, size_t(n) * 12);
        return;
    }
    // The block's own sequence: the frame's seed, the time and the block's first particle, so any worker count
    // gives the same draws.
    EnParticleRandom kRandom(kHeader.m_uSeed ^ std::bit_cast<u32>(kHeader.m_fTime) ^ (uBlockFirst * 2654435761u));
    const f32* pfIn = pfVelocitiesIn;
    u32 uOffset = 0;
    while (uOffset + 16 <= kHeader.m_uRecordBytes) {
        const u32 uType = LoadRecord<u32>(puRecords + uOffset);
        if (uType >= EnPSForce::FORCE_TYPE_COUNT)
            break;
        const u32 uSize = kHeader.m_auSizes[uType];
        if (uOffset + 16 + uSize > kHeader.m_uRecordBytes)
            break;
        if (const Visit pfn = bFourPerPass && VISITS_FOUR[uType] ? VISITS_FOUR[uType] : VISITS[uType]) {
            // The block is copied out, so a kernel never reads past a record however the buffer is aligned.
            alignas(16) u8 auData[128] = {};
            std::memcpy(auData, puRecords + uOffset + 16, std::min<u32>(uSize, sizeof auData));
            pfn(n, auData, kHeader.m_fTime, pfLastUpdate, pfPositions, pfIn, pfVelocitiesOut, kRandom);
        } else if (pfVelocitiesOut != pfIn) {
            std::memmove(pfVelocitiesOut, pfIn, size_t(n) * 12);
        }
        pfIn = pfVelocitiesOut;
        uOffset += 16 + uSize;
    }
    if (pfIn != pfVelocitiesOut)
        std::memmove(pfVelocitiesOut, pfIn, size_t(n) * 12);
}

void EnPSSimulatorForcesKernel::Execute(const EnSluiceBlock& kBlock)
{
    const auto* pkHeader = kBlock.GetInput(0).GetElements<const EnPSForcesHeader>();
    const u8* puRecords = kBlock.GetInput(1).GetElements<const u8>();
    const f32* pfLast = kBlock.GetInput(2).GetElements<const f32>();
    const f32* pfPos = kBlock.GetInput(3).GetElements<const f32>();
    const f32* pfIn = kBlock.GetInput(4).GetElements<const f32>();
    f32* pfOut = kBlock.GetOutput(0).GetElements<f32>();
    if (!pkHeader || !pfLast || !pfPos || !pfIn || !pfOut)
        return;
    EnPSApplyForces(*pkHeader, puRecords, kBlock.GetCount(), pfLast, pfPos, pfIn, pfOut, kBlock.GetFirst());
}

void EnPSSimulatorFinalKernel::Execute(const EnSluiceBlock& kBlock)
{
    const auto* pkParams = kBlock.GetInput(0).GetElements<const EnPSFinalParameters>();
    const f32* pfPos = kBlock.GetInput(1).GetElements<const f32>();
    const f32* pfVel = kBlock.GetInput(2).GetElements<const f32>();
    const f32* pfAge = kBlock.GetInput(3).GetElements<const f32>();
    const f32* pfLife = kBlock.GetInput(4).GetElements<const f32>();
    const u32* puFlags = kBlock.GetInput(5).GetElements<const u32>();
    const f32* pfLast = kBlock.GetInput(6).GetElements<const f32>();
    f32* pfPosOut = kBlock.GetOutput(0).GetElements<f32>();
    f32* pfAgeOut = kBlock.GetOutput(1).GetElements<f32>();
    u32* puFlagsOut = kBlock.GetOutput(2).GetElements<u32>();
    f32* pfLastOut = kBlock.GetOutput(3).GetElements<f32>();
    if (!pkParams || !pfPos || !pfVel || !pfAge || !pfLife || !puFlags || !pfLast || !pfPosOut || !pfAgeOut ||
        !puFlagsOut || !pfLastOut)
        return;
    const EnPSFinalParameters k = *pkParams;
    const u32 n = kBlock.GetCount();
    // Positions first, four particles a pass (every load of a pass before its stores, so the outputs may be the
    // inputs), then ages, flags and last updates, which the positions' elapsed times read.
    u32 i = 0;
    for (; i + 4 <= n; i += 4) {
        f32 afDt[4];
        #pragma GCC unroll 4
        for (u32 l = 0; l < 4; ++l)
            afDt[l] = k.m_fTime - pfLast[i + l];
        f32 afP[12];
        #pragma GCC unroll 12
        for (u32 j = 0; j < 12; ++j)
            afP[j] = pfPos[3 * i + j] + pfVel[3 * i + j] * afDt[j / 3];
        std::memcpy(pfPosOut + 3 * i, afP, sizeof afP);
    }
    for (; i < n; ++i) {
        const f32 dt = k.m_fTime - pfLast[i];
        for (u32 c = 0; c < 3; ++c)
            pfPosOut[3 * i + c] = pfPos[3 * i + c] + pfVel[3 * i + c] * dt;
    }
    // One particle's age, flags and last update (its loads before its stores).
    const auto Ages = [&k](f32 fAgeIn, f32 fLife, u32 uFlags, f32 fLast, f32& fAgeOut, u32& uFlagsOut,
                           f32& fLastOut) {
        const f32 fAge = fAgeIn + (k.m_fTime - fLast);
        fAgeOut = fAge;
        if (fLife < fAge) {
            uFlags |= EnPSFlags::DEATH;
            if (k.m_uSpawnOnDeath) {
                fLast = k.m_fTime - (fAge - fLife);
                uFlags = (uFlags & 0xFF000FFFu) | ((k.m_uSpawnerId & 0xFFFu) << EnPSFlags::SPAWNER_SHIFT) |
                         EnPSFlags::SPAWN;
            }
        }
        if (!(uFlags & EnPSFlags::SPAWN))
            fLast = k.m_fTime;
        uFlagsOut = uFlags;
        fLastOut = fLast;
    };
    // Four a pass, every load of a pass before its stores, so that the outputs may be the inputs.
    for (i = 0; i + 4 <= n; i += 4) {
        f32 afAge[4], afLife[4], afLast[4], afAgeOut[4], afLastOut[4];
        u32 auFlags[4], auFlagsOut[4];
        std::memcpy(afAge, pfAge + i, sizeof afAge);
        std::memcpy(afLife, pfLife + i, sizeof afLife);
        std::memcpy(afLast, pfLast + i, sizeof afLast);
        std::memcpy(auFlags, puFlags + i, sizeof auFlags);
        #pragma GCC unroll 4
        for (u32 l = 0; l < 4; ++l)
            Ages(afAge[l], afLife[l], auFlags[l], afLast[l], afAgeOut[l], auFlagsOut[l], afLastOut[l]);
        std::memcpy(pfAgeOut + i, afAgeOut, sizeof afAgeOut);
        std::memcpy(puFlagsOut + i, auFlagsOut, sizeof auFlagsOut);
        std::memcpy(pfLastOut + i, afLastOut, sizeof afLastOut);
    }
    for (; i < n; ++i) {
        f32 fAgeOut, fLastOut;
        u32 uFlagsOut;
        Ages(pfAge[i], pfLife[i], puFlags[i], pfLast[i], fAgeOut, uFlagsOut, fLastOut);
        pfAgeOut[i] = fAgeOut;
        puFlagsOut[i] = uFlagsOut;
        pfLastOut[i] = fLastOut;
    }
}

//-----------------------------------------------------------------------------
// colliders
//-----------------------------------------------------------------------------

namespace
{
constexpr f32 PLANE_EPSILON = 4.76837158e-7f; // 2^-21
constexpr f32 SURFACE_EPSILON = 0.0001f;

struct ColliderRecord
{
    u32 m_uType = 0;
    EnPSPlanarColliderData m_kPlane;
    EnPSSphericalColliderData m_kSphere;
    const EnPSColliderCommon& Common() const
    {
        return m_uType == EnPSCollider::COLLIDER_PLANAR ? m_kPlane.m_kCommon : m_kSphere.m_kCommon;
    }
};

bool InsideRectangle(const EnPSPlanarColliderData& d, const EnPoint3& h)
{
    const EnPoint3 r = h - d.m_kWorldOrigin;
    const f32 rx = r.Dot(d.m_kWorldXAxis);
    const f32 ry = r.Dot(d.m_kWorldYAxis);
    return (d.m_kWorldXAxis * rx).SqrLength() < d.m_fSqrHalfWidth &&
           (d.m_kWorldYAxis * ry).SqrLength() < d.m_fSqrHalfHeight;
}

// Whether the particle meets the plane before fEnd; shortens fEnd to the hit time and gives the hit point.
bool HitPlane(const EnPSPlanarColliderData& d, const EnPoint3& p, const EnPoint3& v, f32 t0, f32& fEnd, EnPoint3& kHit)
{
    const EnPoint3& n = d.m_kNormal;
    const f32 d0 = n.Dot(p) - d.m_fConstant;
    const f32 vn = n.Dot(v);
    if (!(d0 * vn <= 0.0f))
        return false;
    if (std::fabs(d0) < PLANE_EPSILON) {
        if (!InsideRectangle(d, p))
            return false;
        fEnd = t0;
        kHit = p;
        return true;
    }
    const f32 dt = fEnd - t0;
    const f32 dd = n.Dot(v * dt);
    f32 d1 = d0 + dd;
    if (std::fabs(d1) < PLANE_EPSILON)
        d1 = 0.0f;
    if (!(d1 * d0 < 0.0f))
        return false;
    const f32 s = -d0 * dt / dd;
    EnPoint3 h = p + v * s;
    if ((n.Dot(h) - d.m_fConstant) * d0 < 0.0f) {
        // Rounding put the point on the far side: back to the near side.
        const f32 fMax = std::max({std::fabs(h.m_fX), std::fabs(h.m_fY), std::fabs(h.m_fZ)});
        const EnPoint3 kStep = n * (PLANE_EPSILON * fMax);
        h = d0 >= 0.0f ? h + kStep : h - kStep;
    }
    if (!InsideRectangle(d, h))
        return false;
    fEnd = t0 + s;
    kHit = h;
    return true;
}

bool HitSphere(const EnPSSphericalColliderData& d, const EnPoint3& p, const EnPoint3& v, f32 t0, f32& fEnd,
               EnPoint3& kHit)
{
    const EnPoint3 e = p - d.m_kWorldCenter;
    const f32 q = e.SqrLength() - d.m_fSqrWorldRadius;
    if (q >= -SURFACE_EPSILON && q <= SURFACE_EPSILON)
        return false;
    const bool bInside = q < -SURFACE_EPSILON;
    const f32 b = -e.Dot(v);
    if (!bInside && !(b > 0.0f))
        return false;
    const f32 vv = v.SqrLength();
    if (vv == 0.0f)
        return false; // at rest: no path to meet the surface on
    const f32 tc = b / vv;
    const EnPoint3 c = p + v * tc - d.m_kWorldCenter;
    const f32 cc = c.SqrLength();
    if (!bInside && !(cc < d.m_fSqrWorldRadius))
        return false;
    const f32 w = std::sqrt(std::max(0.0f, (d.m_fSqrWorldRadius - cc) / vv));
    const f32 fDelay = bInside ? tc + w : tc - w;
    if (!(fDelay < fEnd - t0))
        return false;
    fEnd = t0 + fDelay;
    kHit = p + v * fDelay;
    return true;
}
} // namespace

namespace
{
// One particle through every collider it meets this frame, earliest first, each collider at most once.
[[gnu::noinline]] void CollideOne(const std::vector<ColliderRecord>& kRecords, std::vector<u32>& kWork, f32 fTime,
                                  f32& t0, EnPoint3& p, EnPoint3& v, u32& f)
{
    f32 fEnd = fTime;
    kWork.resize(kRecords.size());
    for (u32 r = 0; r < kWork.size(); ++r)
        kWork[r] = r;
    for (;;) {
        i32 iHit = -1;
        EnPoint3 kHit;
        for (u32 w = 0; w < kWork.size(); ++w) {
            const ColliderRecord& c = kRecords[kWork[w]];
            const bool bHit = c.m_uType == EnPSCollider::COLLIDER_PLANAR ? HitPlane(c.m_kPlane, p, v, t0, fEnd, kHit)
                                                                         : HitSphere(c.m_kSphere, p, v, t0, fEnd, kHit);
            if (bHit)
                iHit = i32(w);
        }
        if (iHit < 0)
            return;
        const ColliderRecord& c = kRecords[kWork[u32(iHit)]];
        EnPoint3 v2;
        if (c.m_uType == EnPSCollider::COLLIDER_PLANAR) {
            const EnPoint3& nrm = c.m_kPlane.m_kNormal;
            const f32 vn = nrm.Dot(v);
            if (fEnd != fTime || vn >= SURFACE_EPSILON)
                v2 = (v - nrm * (2.0f * vn)) * c.m_kPlane.m_kCommon.m_fBounce;
            else
                v2 = v - nrm * vn; // at the frame's very end: slides, no bounce factor
        } else {
            const EnPoint3 nrm = (kHit - c.m_kSphere.m_kWorldCenter) / c.m_kSphere.m_fWorldRadius;
            const f32 vn = nrm.Dot(v);
            v2 = (v - nrm * (2.0f * vn)) * c.m_kSphere.m_kCommon.m_fBounce;
        }
        const EnPSColliderCommon& kCommon = c.Common();
        if (kCommon.m_uSpawnOnCollide)
            f = (f & ~EnPSFlags::SPAWNER_MASK) | ((u32(kCommon.m_uSpawnerId) & 0xFFFu) << EnPSFlags::SPAWNER_SHIFT) |
                EnPSFlags::SPAWN;
        if (kCommon.m_uDieOnCollide)
            f |= EnPSFlags::DEATH;
        p = kHit;
        v = v2;
        t0 = fEnd;
        kWork[u32(iHit)] = kWork.back();
        kWork.pop_back();
    }
}

// A plane's normal and constant, for the quick look.
struct QuickPlane
{
    f32 m_afNormal[3];
    f32 m_fConstant;
};
} // namespace

void EnPSApplyColliders(const EnPSCollidersParameters& k, const u8* puRecords, u32 n, const f32* pfLast,
                        const f32* pfPos, const f32* pfVel, const u32* puFlags, f32* pfPosOut, f32* pfVelOut,
                        u32* puFlagsOut, f32* pfLastOut, bool bQuickLook)
{
    // The records are copied out once per call, so no kernel reads past a record however the buffer is aligned.
    std::vector<ColliderRecord> kRecords;
    u32 uOffset = 0;
    for (u32 r = 0; puRecords && r < k.m_uRecordCount && uOffset + 16 <= k.m_uRecordBytes; ++r) {
        ColliderRecord kRecord;
        kRecord.m_uType = LoadRecord<u32>(puRecords + uOffset);
        if (kRecord.m_uType >= EnPSCollider::COLLIDER_TYPE_COUNT)
            break;
        const u32 uSize = k.m_auSizes[kRecord.m_uType];
        if (uOffset + 16 + uSize > k.m_uRecordBytes)
            break;
        if (kRecord.m_uType == EnPSCollider::COLLIDER_PLANAR)
            std::memcpy(&kRecord.m_kPlane, puRecords + uOffset + 16, std::min<u32>(uSize, sizeof kRecord.m_kPlane));
        else
            std::memcpy(&kRecord.m_kSphere, puRecords + uOffset + 16,
                        std::min<u32>(uSize, sizeof kRecord.m_kSphere));
        kRecords.push_back(kRecord);
        uOffset += 16 + uSize;
    }
    // Most particles meet no collider in a frame and leave as they came: a quick look at the planes (the first
    // tests of HitPlane, the same operations) and the spheres' own test picks the few that need the whole rounds.
    std::vector<QuickPlane> kPlanes;
    bool bSpheres = false;
    for (const ColliderRecord& c : kRecords) {
        if (c.m_uType == EnPSCollider::COLLIDER_PLANAR) {
            const EnPoint3& nrm = c.m_kPlane.m_kNormal;
            kPlanes.push_back({{nrm.m_fX, nrm.m_fY, nrm.m_fZ}, c.m_kPlane.m_fConstant});
        } else {
            bSpheres = true;
        }
    }
    std::vector<u32> kWork;
    // One particle: its quick look at the spheres (the planes' was done), then the whole rounds if it may hit.
    auto Finish = [&](u32 i, bool bMay) {
        const f32* pf = pfPos + 3 * i;
        const f32* pv = pfVel + 3 * i;
        for (u32 r = 0; bSpheres && !bMay && r < kRecords.size(); ++r)
            if (kRecords[r].m_uType != EnPSCollider::COLLIDER_PLANAR) {
                f32 fEnd = k.m_fTime;
                EnPoint3 kHit;
                bMay = HitSphere(kRecords[r].m_kSphere, Load3(pf), Load3(pv), pfLast[i], fEnd, kHit);
            }
        if (!bMay) {
            if (pfPosOut != pfPos)
                std::memcpy(pfPosOut + 3 * i, pf, 12);
            if (pfVelOut != pfVel)
                std::memcpy(pfVelOut + 3 * i, pv, 12);
            if (puFlagsOut != puFlags)
                puFlagsOut[i] = puFlags[i];
            if (pfLastOut != pfLast)
                pfLastOut[i] = pfLast[i];
            return;
        }
        f32 t0 = pfLast[i];
        EnPoint3 p = Load3(pf);
        EnPoint3 v = Load3(pv);
        u32 f = puFlags[i];
        CollideOne(kRecords, kWork, k.m_fTime, t0, p, v, f);
        Store3(pfPosOut + 3 * i, p);
        Store3(pfVelOut + 3 * i, v);
        puFlagsOut[i] = f;
        pfLastOut[i] = t0;
    };
    // The planes' quick look, four particles a pass without branches: HitPlane's first tests, the same
    // operations, so a particle is passed over only where every HitPlane would answer false.
    constexpr u32 QUICK_LANES = 4;
    u32 i = 0;
    if (!bQuickLook) {
        for (; i < n; ++i)
            Finish(i, true);
        return;
    }
    for (; i + QUICK_LANES <= n; i += QUICK_LANES) {
        const f32* pf = pfPos + 3 * i;
        const f32* pv = pfVel + 3 * i;
        f32 afDt[QUICK_LANES];
        #pragma GCC unroll 4
        for (u32 l = 0; l < QUICK_LANES; ++l)
            afDt[l] = k.m_fTime - pfLast[i + l];
        u32 auMay[QUICK_LANES] = {};
        for (const QuickPlane& q : kPlanes) {
            const f32* nrm = q.m_afNormal;
            #pragma GCC unroll 4
            for (u32 l = 0; l < QUICK_LANES; ++l) {
                const f32* p = pf + 3 * l;
                const f32* v = pv + 3 * l;
                const f32 d0 = (nrm[0] * p[0] + nrm[1] * p[1] + nrm[2] * p[2]) - q.m_fConstant;
                const f32 vn = nrm[0] * v[0] + nrm[1] * v[1] + nrm[2] * v[2];
                const f32 dt = afDt[l];
                f32 d1 = d0 + (nrm[0] * (v[0] * dt) + nrm[1] * (v[1] * dt) + nrm[2] * (v[2] * dt));
                d1 = std::fabs(d1) < PLANE_EPSILON ? 0.0f : d1;
                auMay[l] |= u32(d0 * vn <= 0.0f) & (u32(std::fabs(d0) < PLANE_EPSILON) | u32(d1 * d0 < 0.0f));
            }
        }
        if ((auMay[0] | auMay[1] | auMay[2] | auMay[3] | u32(bSpheres)) == 0) {
            if (pfPosOut != pfPos || pfVelOut != pfVel || puFlagsOut != puFlags || pfLastOut != pfLast)
                for (u32 l = 0; l < QUICK_LANES; ++l)
                    Finish(i + l, false);
            continue;
        }
        for (u32 l = 0; l < QUICK_LANES; ++l)
            Finish(i + l, auMay[l] != 0);
    }
    for (; i < n; ++i) {
        const f32* p = pfPos + 3 * i;
        const f32* v = pfVel + 3 * i;
        const f32 dt = k.m_fTime - pfLast[i];
        bool bMay = false;
        for (const QuickPlane& q : kPlanes) {
            const f32* nrm = q.m_afNormal;
            const f32 d0 = (nrm[0] * p[0] + nrm[1] * p[1] + nrm[2] * p[2]) - q.m_fConstant;
            const f32 vn = nrm[0] * v[0] + nrm[1] * v[1] + nrm[2] * v[2];
            f32 d1 = d0 + (nrm[0] * (v[0] * dt) + nrm[1] * (v[1] * dt) + nrm[2] * (v[2] * dt));
            d1 = std::fabs(d1) < PLANE_EPSILON ? 0.0f : d1;
            bMay = bMay || (d0 * vn <= 0.0f && (std::fabs(d0) < PLANE_EPSILON || d1 * d0 < 0.0f));
        }
        Finish(i, bMay);
    }
}

void EnPSSimulatorCollidersKernel::Execute(const EnSluiceBlock& kBlock)
{
    const auto* pkParams = kBlock.GetInput(0).GetElements<const EnPSCollidersParameters>();
    const u8* puRecords = kBlock.GetInput(1).GetElements<const u8>();
    const f32* pfLast = kBlock.GetInput(2).GetElements<const f32>();
    const f32* pfPos = kBlock.GetInput(3).GetElements<const f32>();
    const f32* pfVel = kBlock.GetInput(4).GetElements<const f32>();
    const u32* puFlags = kBlock.GetInput(5).GetElements<const u32>();
    f32* pfPosOut = kBlock.GetOutput(0).GetElements<f32>();
    f32* pfVelOut = kBlock.GetOutput(1).GetElements<f32>();
    u32* puFlagsOut = kBlock.GetOutput(2).GetElements<u32>();
    f32* pfLastOut = kBlock.GetOutput(3).GetElements<f32>();
    if (!pkParams || !pfLast || !pfPos || !pfVel || !puFlags || !pfPosOut || !pfVelOut || !puFlagsOut || !pfLastOut)
        return;
    EnPSApplyColliders(*pkParams, puRecords, kBlock.GetCount(), pfLast, pfPos, pfVel, puFlags, pfPosOut, pfVelOut,
                       puFlagsOut, pfLastOut);
}
