// EnShader: the interface through which a renderer draws an object pass by pass: a named, counted object with an
// implementation number, a semantic adapter table and an initialised flag; every draw and build slot answers its
// neutral value here. Renderers, effect shaders and the game's own shaders derive from it.
#pragma once

#include "engine/main/EnClassRecords.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnShaderRequirementRecord.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/EnMaterialDescriptor.h"
#include "engine/material/EnSemanticAdapterTable.h"
#include "engine/material/EnShaderDeclaration.h"

#include <vector>

class EnGPUProgram;
class EnRenderObject;
class EnShaderConstantMap;

class EnShader : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShader;
    // Records FlattenDeclaration fills at least; one ends the list.
    static constexpr u32 FLATTENED_RECORD_COUNT = 16;

    // Lets a material recognise the shaders it made itself.
    class EnShaderInstanceDescriptor
    {
    public:
        EN_DECLARE_ENGINE_NEW
        static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnShaderInstanceDescriptor;
        EnShaderInstanceDescriptor() = default;
        virtual ~EnShaderInstanceDescriptor() = default;
        virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    };

    EnShader();
    ~EnShader() override;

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
    // How the generated-shader framework builds a shader.
    virtual bool AcceptsGeneratedPrograms() const { return false; }
    virtual bool AppendRenderPass(u32& /*uPass*/) { return false; }
    virtual bool SetAlphaOverride(u32 /*uPass*/, bool /*bAlphaBlend*/, bool /*bUsePreviousSource*/, u32 /*uSource*/,
                                  bool /*bUsePreviousDestination*/, u32 /*uDestination*/)
    {
        return false;
    }
    virtual bool SetRenderStateFlag(u32 /*uFlag*/) { return false; }
    virtual bool SetGPUProgram(u32 /*uPass*/, EnGPUProgram* /*pkProgram*/, u32& /*uProgramType*/) { return false; }
    virtual EnShaderConstantMap* GetShaderConstantMap(u32 /*uPass*/, u32 /*uProgramType*/, u32 /*uMap*/)
    {
        return nullptr;
    }
    virtual bool AppendTextureSampler(u32 /*uPass*/, u32& /*uSampler*/, const char* /*pcSemantic*/,
                                      const char* /*pcVariable*/, u32 /*uObjectIndex*/)
    {
        return false;
    }
    virtual EnShaderInstanceDescriptor* GetShaderInstanceDescriptor() { return nullptr; }
    // Lets the renderer's shader keep the geometry bindings that material instances hold.
    virtual void RetainGeometryBinding(void* /*binding*/) {}
    virtual void ReleaseGeometryBinding(void* /*binding*/) {}

    // Flattens the declaration and fills the adapter table from it; false with the table untouched when flattening
    // fails.
    bool SetSemanticAdapterTableFromDeclaration(const EnShaderDeclaration* pkDeclaration);
    // Walks the streams' entries into at most 15 records and ends the list; no declaration gives one position record.
    static bool FlattenDeclaration(EnShaderDeclaration::Record* pkRecords, u32 uCount,
                                   const EnShaderDeclaration* pkDeclaration);

    const EnFixedString& GetName() const { return m_kName; }
    void SetName(const EnFixedString& name) { m_kName = name; }
    u32 GetImplementation() const { return m_uImplementation; }
    void SetImplementation(u32 implementation) { m_uImplementation = implementation; }
    // A best implementation is also found under implementation -1 (the default and error shaders set it).
    bool GetBestImplementation() const { return m_bBestImplementation; }
    void SetBestImplementation(bool best) { m_bBestImplementation = best; }
    const EnSemanticAdapterTable& GetSemanticAdapterTable() const { return m_kAdapterTable; }
    EnSemanticAdapterTable& GetSemanticAdapterTable() { return m_kAdapterTable; }
    std::vector<EnShaderRequirementRecord>& GetRequirements() { return m_kRequirements; }

protected:
    // A renderer's shader loses its initialisation with its device.
    void SetInitialized(bool bInitialized) { m_bInitialized = bInitialized; }

private:
    EnFixedString m_kName;
    u32 m_uImplementation = 0;
    EnSemanticAdapterTable m_kAdapterTable{4};
    std::vector<EnShaderRequirementRecord> m_kRequirements;
    bool m_bInitialized = false;
    bool m_bBestImplementation = false;
};

// The instance descriptor of shaders made for a fragment material: the material descriptor they were made for.
class EnFragmentShaderInstanceDescriptor : public EnShader::EnShaderInstanceDescriptor
{
public:
    static constexpr const EnRTTI ms_RTTI{"EnFragmentShaderInstanceDescriptor",
                                          &EnClassRecords::EnShaderInstanceDescriptor};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    EnMaterialDescriptor* GetDescriptor() const { return m_spDescriptor; }
    void SetDescriptor(EnMaterialDescriptor* pkDescriptor) { m_spDescriptor = pkDescriptor; }

private:
    EnPointer<EnMaterialDescriptor> m_spDescriptor;
};
