// EnSingleShaderMaterialLibrary: the material library that offers every shader of every loaded shader library as a
// single-shader material of the shader's name, so that scene files and tools reach hand-written shaders by name.
#pragma once

#include "engine/material/EnMaterialLibrary.h"

class EnShaderInfo;
class EnShaderLibraryBase;

class EnSingleShaderMaterialLibrary : public EnMaterialLibrary
{
public:
    EnSingleShaderMaterialLibrary();
    ~EnSingleShaderMaterialLibrary() override;

    // The registered material of the name, else a new single-shader material for that shader.
    EnMaterial* GetMaterial(const char* pcName) override;
    EnMaterial* CreateMaterial(const char* pcName) { return GetMaterial(pcName); }
    // Null past the end and without a shader factory.
    const char* GetMaterialName(u32 uIndex) override;
    // The shaders of all libraries; 0 without a shader factory.
    u32 GetMaterialCount() override;
    // One iteration at a time: the factory keeps a single library position of its own.
    EnShaderInfo* GetFirstMaterialDescription();
    EnShaderInfo* GetNextMaterialDescription();

    // The process-wide instance of the engine start-up; null outside it.
    static EnSingleShaderMaterialLibrary* GetInstance() { return ms_pkInstance; }
    static void CreateSingleShaderMaterialLibrary();
    static void DestroySingleShaderMaterialLibrary();

private:
    static u32 GetShaderCount(EnShaderLibraryBase* pkLibrary);
    static EnShaderInfo* GetShaderDescription(EnShaderLibraryBase* pkLibrary, u32 uIndex);

    EnShaderLibraryBase* m_pkIterationLibrary = nullptr;
    u32 m_uIterationIndex = 0;

    static EnSingleShaderMaterialLibrary* ms_pkInstance;
};
