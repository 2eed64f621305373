// EnFragmentMaterial: the base of the materials whose shader programs are generated from fragment graphs: its node
// library, its program versions, the program descriptors it fills and the graph it builds. So far only what derived
// materials reach; descriptor building, splitting and program generation come with the shader generator.
#pragma once

#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialNode.h"

class EnFragmentMaterial : public EnMaterial
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnFragmentMaterial;

    enum EProgramKind : u32
    {
        PROGRAM_VERTEX = 0,
        PROGRAM_GEOMETRY = 1,
        PROGRAM_PIXEL = 2,
        PROGRAM_KIND_COUNT = 3,
    };
    // Answered by GenerateShaderDescArray for a descriptor of a material class it cannot extend.
    static constexpr u32 ERROR_WRONG_DESCRIPTOR = 8;
    static constexpr u32 DESCRIPTOR_WORDS = 4;

    // The bit fields that select one generated program.
    struct ProgramDescriptor
    {
        u32 m_auWords[DESCRIPTOR_WORDS] = {};
    };
    // One pass of a split descriptor: its vertex and pixel programs.
    struct DescriptorEntry
    {
        ProgramDescriptor m_kVertex;
        ProgramDescriptor m_kPixel;
    };
    // What a graph build works on: the graph and its uniform, pixel input and pixel output nodes.
    struct BuildContext
    {
        EnMaterialNodeGraph* m_pkGraph = nullptr;
        EnMaterialResourceProducerNode* m_pkUniforms = nullptr;
        EnMaterialResourceProducerNode* m_pkPixelInput = nullptr;
        EnMaterialResourceConsumerNode* m_pkPixelOutput = nullptr;
    };

    // Versions are stored in the upper 16 bits of each program kind's version word.
    EnFragmentMaterial(EnMaterialNodeLibrary* pkLibrary, const EnFixedString& kName, u16 uVertexVersion,
                       u16 uGeometryVersion, u16 uPixelVersion, bool bRegisterWithRenderer);
    ~EnFragmentMaterial() override;

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    bool IsShaderCurrent(void*, void*, void*, void*, void*) override { return false; }
    void* GetCurrentShader(void*, void*, void*, void*) override { return nullptr; }
    void UnloadShaders() override {}

    u32 GetProgramVersion(u32 uKind) const { return uKind < PROGRAM_KIND_COUNT ? m_auVersions[uKind] : 0; }
    EnMaterialNodeLibrary* GetNodeLibrary() const { return m_spLibrary; }
    bool GetRegisterWithRenderer() const { return m_bRegisterWithRenderer; }
    // The library's fragment of that name, or null.
    EnMaterialNode* GetFragment(const char* pcName) const;

    // Fills the pass entries' program descriptors: 0, or an error code.
    virtual u32 GenerateShaderDescArray(DescriptorEntry* pkEntries, u32 uCount);
    // Builds the material's part of the graph; the base adds nothing.
    virtual bool BuildGraph(BuildContext& kContext);

private:
    EnPointer<EnMaterialNodeLibrary> m_spLibrary;
    u32 m_auVersions[PROGRAM_KIND_COUNT];
    bool m_bRegisterWithRenderer;
};
