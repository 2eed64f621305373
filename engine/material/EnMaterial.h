// EnMaterial: the root of every engine material (given a geometry's state, it supplies the shader that draws it) and
// the process-wide registry of live materials by name, through which all materials are walked.
#pragma once

#include "engine/material/EnMaterialSDM.h"
#include "engine/main/EnClassRecords.h"
#include "engine/main/EnPtrMap.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

class EnDynamicEffectState;
class EnPropertyState;
class EnRenderObject;
class EnShader;

class EnMaterial : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMaterial;
    static constexpr u32 WORKING_DIRECTORY_SIZE = 260;

    // A place in a walk of the registry; none after the last entry.
    struct Position
    {
        u32 m_uBucket = 0;
        const void* m_pkItem = nullptr;
        bool IsNone() const { return m_pkItem == nullptr; }
    };

    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    // The extra word is the material instance's extra data, carried as an integer.
    virtual bool IsShaderCurrent(EnShader* pkShader, EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                 EnDynamicEffectState* pkEffects, void* pkExtra) = 0;
    virtual EnShader* GetCurrentShader(EnRenderObject* pkGeometry, EnPropertyState* pkState,
                                       EnDynamicEffectState* pkEffects, void* pkExtra) = 0;
    virtual void UnloadShaders() = 0;
    virtual void SetWorkingDirectory(const char*) {}

    const EnFixedString& GetName() const { return m_kName; }

    // The registry lives from the engine library's start to its stop; without it materials are not entered.
    static void CreateRegistry();
    static void DestroyRegistry();
    static bool HasRegistry() { return ms_pkMaterials != nullptr; }
    // The live material of that name (the last one constructed); null for a null or empty name.
    static EnMaterial* GetMaterial(const EnFixedString& kName);
    static u32 GetMaterialCount();
    static Position GetFirstMaterial();
    // The material at the position, which moves past it first (so the material may be released); null at none.
    static EnMaterial* GetNextMaterial(Position& kPosition);
    static void UnloadAllShaders();
    // Null when empty.
    static const char* GetDefaultWorkingDirectory() { return ms_acWorkingDirectory[0] ? ms_acWorkingDirectory : nullptr; }
    // Longer texts are cut to the buffer; the path is standardised and ends with a separator.
    static void SetDefaultWorkingDirectory(const char* pcDirectory);

protected:
    // Enters the registry under the name, replacing a material of the same name.
    explicit EnMaterial(const EnFixedString& kName);
    ~EnMaterial() override;

private:
    using NameMap = EnPtrMap<const char*, EnMaterial*>;

    EnFixedString m_kName;

    static NameMap* ms_pkMaterials;
    static char ms_acWorkingDirectory[WORKING_DIRECTORY_SIZE];
};
