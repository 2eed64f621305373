// EnPSBoundUpdater: keeps a particle system's model bound from a sample of its particles, one in k each frame, and
// the union of the last k samples.
#pragma once

#include "engine/main/EnBound.h"
#include "engine/main/EnObject.h"

#include <vector>

class EnPSParticleSystem;

class EnPSBoundUpdater : public EnObject
{
    EN_DECLARE_RTTI(EnPSBoundUpdater)

public:
    EnPSBoundUpdater();
    static EnObject* CreateObject(const char* const*, u32);

    // -1: automatic, set at the first update from the maximum count.
    void SetUpdateSkip(i16 iSkip);
    i16 GetUpdateSkip() const { return m_iUpdateSkip; }
    u16 GetCurrentSample() const { return m_uCurrentSample; }
    // The sampling stride the last update used.
    u32 GetLastStride() const { return m_uLastStride; }
    virtual void UpdateBound(EnPSParticleSystem* pkSystem);

    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

private:
    i16 m_iUpdateSkip = -1;
    u16 m_uCurrentSample = 0;
    u32 m_uLastStride = 0;
    std::vector<EnBound> m_kSamples;
};
