// EnGPUProgram: one compiled GPU program of a program type; the renderers' programs derive from it and report the
// constants they really read, which the program caches use to drop unused uniforms.
#pragma once

#include "engine/main/EnClassRecords.h"
#include "engine/main/EnRefObject.h"

class EnGPUProgram : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnGPUProgram;

    // Program type codes.
    enum EProgramType : u32
    {
        PROGRAM_VERTEX = 0,
        PROGRAM_PIXEL = 1,
        PROGRAM_GEOMETRY = 2,
    };

    explicit EnGPUProgram(u32 uProgramType) : m_uProgramType(uProgramType) {}
    ~EnGPUProgram() override = default;

    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    u32 GetProgramType() const { return m_uProgramType; }
    // The constants the compiled program declares; none in the base.
    virtual u32 GetVariableCount() const { return 0; }
    virtual const char* GetVariableName(u32 /*uIndex*/) const { return nullptr; }

private:
    u32 m_uProgramType;
};
