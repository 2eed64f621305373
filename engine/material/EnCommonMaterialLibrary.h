// EnCommonMaterialLibrary: the engine's library of ready-made materials ("EnFlatWireframeMaterial",
// "TextureBlendMaterial", "AdditiveLightMapsMaterial"), made by their exact names and described with their help
// texts, properties and texture slots. One process-wide instance lives between the library's start and stop.
#pragma once

#include "engine/main/EnMaterialDesc.h"
#include "engine/material/EnMaterialLibrary.h"

class EnCommonMaterialLibrary : public EnMaterialLibrary
{
public:
    static constexpr u32 MATERIAL_COUNT = 3;

    EnCommonMaterialLibrary();
    ~EnCommonMaterialLibrary() override;

    // A new material of one of the three names (case counts), registered under it; null for any other name.
    EnMaterial* GetMaterial(const char* pcName) override;
    // Null outside 0-2.
    const char* GetMaterialName(u32 uIndex) override;
    u32 GetMaterialCount() override { return MATERIAL_COUNT; }
    // Both read the process-wide instance and one position shared by every caller; null after the last.
    EnMaterialDesc* GetFirstDescription() override;
    EnMaterialDesc* GetNextDescription() override;

    // The start makes the instance once; the stop destroys it.
    static void Initialize();
    static void Shutdown();
    // Made on first use.
    static EnCommonMaterialLibrary* GetInstance();

private:
    EnMaterialDesc* m_apkDescriptions[MATERIAL_COUNT] = {};

    static EnCommonMaterialLibrary* ms_pkInstance;
    static bool ms_bStarted;
    static u32 ms_uDescriptionPosition;
};

// Every file that uses the library holds one; the first registers "EnCommonMaterial" with the static data manager.
class EnCommonMaterialSDM
{
public:
    EnCommonMaterialSDM();
};

static EnCommonMaterialSDM s_kEnCommonMaterialSDM;
