// EnMaterialLibrary: a named source of ready-made materials; libraries list themselves in registration order and
// are asked for a material by name when no live material has it.
#pragma once

#include "engine/material/EnMaterial.h"

#include <vector>

class EnMaterialDesc;

class EnMaterialLibrary : public EnRefObject
{
public:
    explicit EnMaterialLibrary(const EnFixedString& kName);
    ~EnMaterialLibrary() override;
    EnMaterialLibrary(const EnMaterialLibrary&) = delete;
    EnMaterialLibrary& operator=(const EnMaterialLibrary&) = delete;

    virtual EnMaterial* GetMaterial(const char* /*pcName*/) { return nullptr; }
    virtual const char* GetMaterialName(u32 /*uIndex*/) { return nullptr; }
    virtual u32 GetMaterialCount() { return 0; }
    // The descriptions of the library's materials, first then next; null when there are none (more).
    virtual EnMaterialDesc* GetFirstDescription() { return nullptr; }
    virtual EnMaterialDesc* GetNextDescription() { return nullptr; }

    const EnFixedString& GetName() const { return m_kName; }

    // The live material of the name, else the first library (in registration order) that lists it, else null.
    static EnMaterial* CreateMaterial(const char* pcName);
    static u32 GetLibraryCount() { return static_cast<u32>(Libraries().size()); }
    // Engine shut-down.
    static void ClearRegistry();

private:
    static std::vector<EnMaterialLibrary*>& Libraries();

    EnFixedString m_kName;
};
