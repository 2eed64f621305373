// EnUpdateProcess: the state of one scene-graph update (time and whether controllers run) with the hooks the mesh
// library fills to hand work to the task pool; the engine core only needs this narrow base.
#pragma once

#include "engine/main/EnClassRecords.h"

class EnAVObject;

class EnUpdateProcess : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnUpdateProcess;
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }

    virtual void PreUpdate(EnAVObject*) {}
    virtual void PostUpdate(EnAVObject*) {}

    void SetTime(f32 fTime) { m_fTime = fTime; }
    f32 GetTime() const { return m_fTime; }
    // Stored in both flag bytes, as the update entry points do.
    void SetUpdateControllers(bool b) { m_bUpdateControllers = m_bSubmitControllers = b; }
    bool GetUpdateControllers() const { return m_bUpdateControllers; }

private:
    f32 m_fTime = 0.0f;
    bool m_bUpdateControllers = true;
    bool m_bSubmitControllers = true;
};
