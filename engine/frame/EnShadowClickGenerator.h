// EnShadowClickGenerator: the object that makes the render clicks of the shadow maps each frame; the shadow manager
// holds one as its active generator. So far its class record, which the material library tests.
#pragma once

#include "engine/main/EnClassRecords.h"
#include "engine/main/EnRefObject.h"

class EnShadowClickGenerator : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShadowClickGenerator;
    EnShadowClickGenerator() = default;
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
};
