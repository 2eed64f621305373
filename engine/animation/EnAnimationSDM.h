// EnAnimationSDM: the animation library's start and stop: the scene-file create functions of its controllers.
#pragma once

#include "engine/main/EnMainSDM.h"
#include "engine/main/EnSharedString.h"

class EnAnimationSDM
{
public:
    EnAnimationSDM();

    // Once; later calls return at once until Shutdown.
    static void Init();
    static void Shutdown();
    static bool IsInitialized();

    // The controller classes' shared names, made by Init and null after Shutdown.
    enum EConstantName : u32
    {
        FLIP_CONTROLLER,
        GEOM_MORPHER_CONTROLLER,
        MORPH_WEIGHTS_CONTROLLER,
        PS_EMIT_PARTICLES_CTLR,
        TRANSFORM_CONTROLLER,
        BIRTH_RATE,
        EMITTER_ACTIVE,
        NON_ACCUM_SUFFIX,
        START,
        END,
        MORPH_PREFIX,
        CONSTANT_NAME_COUNT
    };
    static const EnFixedString& GetConstantName(EConstantName eName);
    // The lengths of " NonAccum" and "morph:" (0 outside Init and Shutdown).
    static u32 GetNonAccumSuffixLength();
    static u32 GetMorphPrefixLength();
};

// Every file that needs the animation library holds one; the first registers "EnAnimation" with the static data
// manager.
static EnAnimationSDM s_kEnAnimationSDM;
