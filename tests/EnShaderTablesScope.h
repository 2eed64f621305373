// EnShaderTablesScope: the shader factory and the predefined constant-mapping tables that drawing tests of the
// fragment materials need, made only when nothing made them yet and released only by the scope that made them.
#pragma once

#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"

class EnShaderTablesScope
{
public:
    EnShaderTablesScope()
    {
        if (!EnShaderFactory::GetInstance()) {
            m_pkFactory = new EnShaderFactory();
            m_pkFactory->IncRefCount();
            EnShaderFactory::SetInstance(m_pkFactory);
        }
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
    }
    ~EnShaderTablesScope()
    {
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
        if (m_pkFactory) {
            EnShaderFactory::SetInstance(nullptr);
            m_pkFactory->DecRefCount();
        }
    }
    EnShaderTablesScope(const EnShaderTablesScope&) = delete;
    EnShaderTablesScope& operator=(const EnShaderTablesScope&) = delete;

private:
    EnShaderFactory* m_pkFactory = nullptr;
    bool m_bOwnTables = false;
};
