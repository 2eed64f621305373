// EnPSysConversion: after a scene file older than 20.3.0.10 has loaded, every older particle system (EnParticleSystem,
// EnMeshParticleSystem) is replaced by a current one built from its modifiers' settings, in its parent node or at its
// place among the top-level objects.
#pragma once

#include "engine/main/EnRefArray.h"
#include "engine/main/EnRefObject.h"
#include "engine/particle/EnPSSimulatorKernels.h"
#include "engine/particle/EnPSSpawner.h"

#include "platform/ZrTypes.h"

#include <unordered_map>
#include <vector>

class EnAVObject;
class EnColorData;
class EnObject;
class EnPSEmitter;
class EnPSParticleSystem;
class EnPSysEmitter;
class EnPSysRotationModifier;
class EnPSysSpawnModifier;
class EnParticleSystem;
class EnStream;

class EnPSysConversion
{
public:
    // Files from this version on hold current particle systems only.
    static constexpr u32 FIRST_CURRENT_VERSION = 0x1403000A;
    // Colour keys the general step can hold.
    static constexpr u32 MAX_COLOR_KEYS = 255;

    explicit EnPSysConversion(EnStream* pkStream = nullptr, bool bAttach = true)
        : m_pkStream(pkStream), m_bAttach(bAttach)
    {
    }

    // The post-load callback the particle library registers.
    static void ConvertLoadedObjects(EnStream& kStream, EnRefArray<EnObject>& kTopObjects);
    // Converts the trees of the top-level objects; how many systems were replaced.
    u32 ConvertTopObjects(EnRefArray<EnObject>& kTopObjects);
    // The new system for an older one (not placed anywhere); null when it has no particle data.
    EnPointer<EnPSParticleSystem> Convert(EnParticleSystem* pkOld);

    // A colour channel as a byte: x 255 truncated toward zero, saturated to 0..255 (NaN gives 0).
    static u8 ToByte(f32 f);
    // The older colour keys with a key at 0 and at 1 added where missing; at most MAX_COLOR_KEYS, with a warning.
    static std::vector<EnPSColorKey> ConvertColorKeys(const EnColorData* pkData);

private:
    u32 ConvertTree(EnObject* pkObject, EnRefArray<EnObject>& kTopObjects, u32 uPosition, u32 uDepth);
    EnPSSpawner* SpawnerFor(EnObject* pkSpawnModifier, EnPSParticleSystem* pkSystem);
    // A scene-object link, redirected to what replaced it during this load.
    EnAVObject* Redirect(EnObject* pkObject) const;
    // The older system's controllers as current ones on the new system, in their order.
    void ConvertControllers(EnParticleSystem* pkOld, EnPSParticleSystem* pkNew);
    void CopyEmitterSettings(const EnPSysEmitter& kOld, const EnPSysRotationModifier* pkRotation,
                             EnPSEmitter& kNew) const;

    EnStream* m_pkStream;
    bool m_bAttach;
    std::unordered_map<const EnObject*, EnPointer<EnPSSpawner>> m_kSpawners;
    std::unordered_map<const EnObject*, EnObject*> m_kReplaced;
};
