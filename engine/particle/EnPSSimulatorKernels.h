// EnPSSimulatorKernels: the task-pool kernels of the particle simulator's steps and their parameter blocks. Each
// call works on one block of consecutive particles and writes only that block, so a frame gives the same particles
// whatever the worker count.
#pragma once

#include "engine/sluice/EnSluiceTask.h"
#include "platform/ZrTypes.h"

struct EnPSColorKey
{
    f32 m_fTime = 0.0f;
    u8 m_auColor[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    bool operator==(const EnPSColorKey& k) const
    {
        return m_fTime == k.m_fTime && m_auColor[0] == k.m_auColor[0] && m_auColor[1] == k.m_auColor[1] &&
               m_auColor[2] == k.m_auColor[2] && m_auColor[3] == k.m_auColor[3];
    }
};

struct EnPSGeneralParameters
{
    f32 m_fTime = 0.0f;
    f32 m_fGrowTime = 0.0f;
    f32 m_fShrinkTime = 0.0f;
    u32 m_uGrowGeneration = 0;
    u32 m_uShrinkGeneration = 0;
    u32 m_uKeyCount = 0;
};

struct EnPSFinalParameters
{
    f32 m_fTime = 0.0f;
    u32 m_uSpawnerId = 4095;
    u32 m_uSpawnOnDeath = 0;
};

// The forces kernel's header: time, record bytes, the padded data size per force kind; then the seed of the
// kernels' random draws for this frame (per block, so any worker count gives the same kicks).
struct EnPSForcesHeader
{
    f32 m_fTime = 0.0f;
    u32 m_uRecordBytes = 0;
    u32 m_auSizes[9] = {};
    u32 m_uSeed = 0;
};
static_assert(sizeof(EnPSForcesHeader) == 48);

// The colliders kernel's parameter block: the records this frame, the time, the bytes used and the padded data
// size of the planar (0) and spherical (1) colliders.
struct EnPSCollidersParameters
{
    u32 m_uRecordCount = 0;
    f32 m_fTime = 0.0f;
    u32 m_uRecordBytes = 0;
    u32 m_auSizes[2] = {};
};

// The size rule of the force records: n + n mod 16.
inline u32 EnPSPaddedForceSize(u32 n)
{
    return n + n % 16;
}

// Inputs: parameters, keys (both fixed), age, life span, flags, last update, rotation angle, rotation speed;
// outputs: size, colour, rotation angle.
class EnPSSimulatorGeneralKernel : public EnSluiceKernel
{
public:
    EnPSSimulatorGeneralKernel() : EnSluiceKernel("EnPSSimulatorGeneralKernel") {}
    void Execute(const EnSluiceBlock& kBlock) override;
};

// Inputs: header, records (both fixed), last update, position, velocity; output: velocity.
class EnPSSimulatorForcesKernel : public EnSluiceKernel
{
public:
    EnPSSimulatorForcesKernel() : EnSluiceKernel("EnPSSimulatorForcesKernel") {}
    void Execute(const EnSluiceBlock& kBlock) override;
};

// Inputs: parameters, records (both fixed), last update, position, velocity, flags; outputs: position, velocity,
// flags, last update.
class EnPSSimulatorCollidersKernel : public EnSluiceKernel
{
public:
    EnPSSimulatorCollidersKernel() : EnSluiceKernel("EnPSSimulatorCollidersKernel") {}
    void Execute(const EnSluiceBlock& kBlock) override;
};

// Inputs: parameters (fixed), position, velocity, age, life span, flags, last update; outputs: position, age,
// flags, last update.
class EnPSSimulatorFinalKernel : public EnSluiceKernel
{
public:
    EnPSSimulatorFinalKernel() : EnSluiceKernel("EnPSSimulatorFinalKernel") {}
    void Execute(const EnSluiceBlock& kBlock) override;
};

// The per-particle rules the kernels apply, shared with the particle system's own size of a new particle.
f32 EnPSComputeSize(u32 uFlags, f32 fAge, f32 fLifeSpan, f32 fGrowTime, f32 fShrinkTime, u32 uGrowGeneration,
                    u32 uShrinkGeneration);
// The colour at t = age / life span of the keys.
void EnPSComputeColor(const EnPSColorKey* pkKeys, u32 uKeys, f32 fT, u8* puOut);
f32 EnPSWrapAngle(f32 fAngle);

// Applies the records to the velocities of n particles, as the forces kernel does for one block. The simple cases
// of the drag, gravity and radial fields and of the gravity take four particles per pass unless bFourPerPass is
// false; both give the same bits.
void EnPSApplyForces(const EnPSForcesHeader& kHeader, const u8* puRecords, u32 n, const f32* pfLastUpdate,
                     const f32* pfPositions, const f32* pfVelocitiesIn, f32* pfVelocitiesOut, u32 uBlockFirst,
                     bool bFourPerPass = true);

// Collides n particles with the records, as the colliders kernel does for one block; the outputs may be the inputs.
// A quick look (four particles a pass over the planes) passes over the particles that meet no collider unless
// bQuickLook is false, which takes every particle through the whole rounds; both give the same bits.
void EnPSApplyColliders(const EnPSCollidersParameters& kParameters, const u8* puRecords, u32 n,
                        const f32* pfLastUpdate, const f32* pfPositions, const f32* pfVelocities, const u32* puFlags,
                        f32* pfPositionsOut, f32* pfVelocitiesOut, u32* puFlagsOut, f32* pfLastUpdateOut,
                        bool bQuickLook = true);
