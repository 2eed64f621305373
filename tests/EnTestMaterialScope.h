// EnTestMaterialScope: the engine and the material library (registry, constant mapping tables, usage names) for a
// test, started only when nothing runs them yet and stopped only by the scope that started them.
#pragma once

#include "engine/material/EnMaterialSDM.h"
#include "tests/EnTestEngineScope.h"

class EnTestMaterialScope
{
public:
    EnTestMaterialScope()
    {
        if (!EnMaterialSDM::IsInitialized()) {
            EnMaterialSDM::Init();
            m_bStarted = true;
        }
    }
    ~EnTestMaterialScope()
    {
        if (m_bStarted)
            EnMaterialSDM::Shutdown();
    }
    EnTestMaterialScope(const EnTestMaterialScope&) = delete;
    EnTestMaterialScope& operator=(const EnTestMaterialScope&) = delete;

private:
    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
};
