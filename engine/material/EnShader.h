// EnShader: the interface through which a renderer draws an object pass by pass: a named, counted object with an
// implementation number and an initialised flag; every draw slot answers its neutral value here. Renderers, effect
// shaders and the game's own shaders derive from it.
#pragma once

#include "engine/main/EnClassRecords.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

class EnRenderObject;

class EnShader : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShader;

    EnShader() = default;
    ~EnShader() override = default;

    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    virtual bool IsInitialized() const { return m_bInitialized; }
    virtual bool Initialize()
    {
        m_bInitialized = true;
        return true;
    }
    // The renderer's draw protocol; the contexts are the renderers' own records.
    virtual bool SetupGeometry(EnRenderObject*, void* /*materialInstance*/) { return false; }
    virtual u32 PreProcessPipeline(void*) { return 0; }
    virtual u32 UpdatePipeline(void*) { return 0; }
    // The pass count; 0 draws nothing.
    virtual u32 FirstPass() { return 0; }
    virtual u32 SetupRenderingPass(void*) { return 0; }
    virtual u32 SetupTransformations(void*) { return 0; }
    virtual u32 SetupShaderPrograms(void*) { return 0; }
    virtual u32 PreRenderSubmesh(void*) { return 0; }
    virtual u32 PostRenderSubmesh(void*) { return 0; }
    virtual u32 PostRender(void*) { return 0; }
    // The passes left.
    virtual u32 NextPass() { return 0; }
    virtual u32 PostProcessPipeline(void*) { return 0; }
    virtual bool AcceptsGeneratedPrograms() const { return false; }

    const EnFixedString& GetName() const { return m_kName; }
    void SetName(const EnFixedString& name) { m_kName = name; }
    u32 GetImplementation() const { return m_uImplementation; }
    void SetImplementation(u32 implementation) { m_uImplementation = implementation; }

private:
    EnFixedString m_kName;
    u32 m_uImplementation = 0;
    bool m_bInitialized = false;
};
