// EnShaderConstantMap: the constants of one shader program (the renderers' subclasses hold them), and the two
// vocabularies of mapping names they resolve: predefined mappings the engine computes every draw and object
// mappings read from the lights and texture effects acting on the object.
#pragma once

#include "engine/material/EnMaterialSDM.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/shader/EnShaderError.h"

class EnDynamicEffect;
class EnDynamicEffectState;

class EnShaderConstantMap : public EnRefObject
{
public:
    struct MappingEntry
    {
        u32 m_uId;
        EnFixedString m_kName;
    };
    // Per object mapping: floats of one element, constant registers of one element, attribute type code.
    struct ObjectMappingInfo
    {
        u32 m_uComponentCount;
        u32 m_uRegisterCount;
        u32 m_uAttributeType;
    };
    // The kind of dynamic effect an object mapping reads; 5-7 are the shadow-casting point, directional and spot
    // lights.
    enum ObjectType : u32
    {
        OBJECT_INVALID = 0,
        OBJECT_GENERAL_LIGHT = 1,
        OBJECT_POINT_LIGHT = 2,
        OBJECT_DIRECTIONAL_LIGHT = 3,
        OBJECT_SPOT_LIGHT = 4,
        OBJECT_SHADOW_POINT_LIGHT = 5,
        OBJECT_SHADOW_DIRECTIONAL_LIGHT = 6,
        OBJECT_SHADOW_SPOT_LIGHT = 7,
        OBJECT_ENVIRONMENT_MAP = 8,
        OBJECT_PROJECTED_SHADOW_MAP = 9,
        OBJECT_PROJECTED_LIGHT_MAP = 10,
        OBJECT_FOG_MAP = 11,
        OBJECT_TYPE_MAX = 11,
    };
    // Category flags of an entry, as the subclasses keep them in its top four bits.
    enum EntryCategory : u32
    {
        CATEGORY_CONSTANT = 1,
        CATEGORY_PREDEFINED = 2,
        CATEGORY_ATTRIBUTE = 3,
        CATEGORY_GLOBAL = 4,
        CATEGORY_OPERATOR = 5,
        CATEGORY_OBJECT = 6,
    };
    static constexpr u32 PREDEFINED_MAPPING_COUNT = 139;
    static constexpr u32 OBJECT_MAPPING_COUNT = 44;
    static constexpr u32 OBJECT_MAPPING_ID_COUNT = 37;
    // Room SplitRegisterSuffix needs for the base name.
    static constexpr u32 NAME_BUFFER_SIZE = 260;

    explicit EnShaderConstantMap(u32 uProgramType) : m_uProgramType(uProgramType) {}
    u32 GetProgramType() const { return m_uProgramType; }

    // The renderers' subclasses add entries: 0 on success, 32 for a key and flags already held, 64 for a mapping
    // name outside its table. The base supports none (48).
    virtual u32 AddEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                         const char* pcVariableName, u32 uDataSize, u32 uDataStride, const void* pvDataSource,
                         bool bCopyData);
    virtual u32 AddPredefinedEntry(const char* pcKey, u32 uExtra, u32 uShaderRegister, const char* pcVariableName);
    virtual u32 AddAttributeEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                                  const char* pcVariableName, u32 uDataSize, u32 uDataStride,
                                  const void* pvDataSource, bool bCopyData);
    virtual u32 AddConstantEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                                 const char* pcVariableName, u32 uDataSize, u32 uDataStride,
                                 const void* pvDataSource, bool bCopyData);
    virtual u32 AddGlobalEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                               const char* pcVariableName, u32 uDataSize, u32 uDataStride, const void* pvDataSource,
                               bool bCopyData);
    virtual u32 AddOperatorEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                                 const char* pcVariableName);
    virtual u32 AddObjectEntry(const char* pcKey, u32 uShaderRegister, const char* pcVariableName, u32 uObjectIndex,
                               u32 eObjectType, u32 uCount);
    // The Add operation of the category in the flags' top four bits, for the subclasses' AddEntry; 64 for none.
    u32 AddEntryOfCategory(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                           const char* pcVariableName, u32 uDataSize, u32 uDataStride, const void* pvDataSource,
                           bool bCopyData);

    //-----------------------------------------------------------------------------
    // The mapping tables (engine start to stop)
    //-----------------------------------------------------------------------------
    static void CreatePredefinedMappings();
    static void DestroyPredefinedMappings();
    static u32 GetPredefinedMappingCount();
    static u32 GetObjectMappingCount();
    static const MappingEntry* GetPredefinedMappings();
    static const MappingEntry* GetObjectMappings();
    // Null for an id outside 0 to 36 or before start-up.
    static const ObjectMappingInfo* GetObjectMappingInfo(u32 uId);

    // Copies the name and cuts a suffix of "_" and one digit (the digit goes to the number, which is otherwise left
    // alone). False, writing nothing, for a buffer below 259 or a name that does not fit it.
    static bool SplitRegisterSuffix(const char* pcName, char* pcBaseName, u32 uBaseNameSize, u32& uNumber);
    // Case-insensitive; the number keeps the caller's default unless the name ends in "_" and one digit.
    static bool LookUpPredefinedMapping(const char* pcName, u32& uId, u32& uNumber);
    static u32 GetPredefinedMappingTypeById(u32 uId, u32 uRegisterCount);
    // 0 for a name outside the table and for "Invalid".
    static u32 GetPredefinedMappingType(const char* pcName);
    static bool LookUpObjectMapping(const char* pcName, u32& uId);
    // The first name of the id; the handle is replaced only on a hit.
    static bool LookUpPredefinedMappingName(u32 uId, EnFixedString& kName);
    static bool LookUpObjectMappingName(u32 uId, EnFixedString& kName);
    static bool IsObjectMappingValidForType(u32 uId, u32 eObjectType);
    static const char* GetObjectTypeName(u32 eObjectType);
    // A switched-off light never matches; type 1 matches every light but an ambient one.
    static bool LightMatchesObjectType(const EnDynamicEffect* pkLight, u32 eObjectType);
    // The index-th effect of that type among those acting on the object, or null.
    static EnDynamicEffect* GetDynamicEffectForObject(const EnDynamicEffectState* pkState, u32 eObjectType,
                                                      u32 uIndex);

private:
    u32 m_uProgramType;
};
