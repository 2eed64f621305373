// EnTestMeshScope: the engine with the mesh library started for a test, stopping only what it started (another suite
// of the same process may have started or dropped it).
#pragma once

#include "engine/mesh/EnMeshSDM.h"
#include "tests/EnTestEngineScope.h"

class EnTestMeshScope
{
public:
    EnTestMeshScope()
    {
        if (!EnMeshSDM::IsInitialized()) {
            EnMeshSDM::Init();
            m_bStarted = true;
        }
    }
    ~EnTestMeshScope()
    {
        if (m_bStarted)
            EnMeshSDM::Shutdown();
    }
    EnTestMeshScope(const EnTestMeshScope&) = delete;
    EnTestMeshScope& operator=(const EnTestMeshScope&) = delete;

private:
    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
};
