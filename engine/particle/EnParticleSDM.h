// EnParticleSDM: the particle library's start and stop: the scene-file create functions of the particle classes,
// the names of the per-particle data streams and the particle flag word.
#pragma once

#include "engine/main/EnSharedString.h"
#include "engine/main/EnStaticDataManager.h"
#include "platform/ZrTypes.h"

// The per-particle arrays every part of the library reads and writes by name.
enum EParticleSemantic : u32
{
    PS_SEMANTIC_NONE = 0,
    PS_POSITION,
    PS_VELOCITY,
    PS_AGE,
    PS_LIFESPAN,
    PS_LASTUPDATE,
    PS_FLAGS,
    PS_RADIUS,
    PS_SIZE,
    PS_ROTAXIS,
    PS_ROTANGLE,
    PS_ROTSPEED,
    PS_COLOR,
    PS_SEMANTIC_COUNT,
};

// The 32-bit flag word of a particle.
namespace EnPSFlags
{
inline constexpr u32 GENERATION_MASK = 0x00000FFF;
inline constexpr u32 SPAWNER_SHIFT = 12;
inline constexpr u32 SPAWNER_MASK = 0x00FFF000;
inline constexpr u32 NO_SPAWNER = 4095;
inline constexpr u32 DEATH = 1u << 24;
inline constexpr u32 SPAWN = 1u << 25;
} // namespace EnPSFlags

class EnParticleSDM
{
public:
    static constexpr u32 CLASS_NAME_COUNT = 97;

    EnParticleSDM();

    // Once; later calls return at once until Shutdown.
    static void Init();
    static void Shutdown();
    static bool IsInitialized();

    // The shared name of a semantic; the null handle for PS_SEMANTIC_NONE, out of range or outside Init/Shutdown.
    static const EnFixedString& GetSemantic(u32 uSemantic);
    static const char* GetSemanticName(u32 uSemantic);
    // The registered class names in registration order.
    static const char* GetClassName(u32 i);
};

// Every file that needs the particle library holds one; the first registers "EnParticle".
static EnParticleSDM s_kEnParticleSDM;
