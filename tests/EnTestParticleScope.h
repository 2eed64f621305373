// EnTestParticleScope: the engine with the task pool, the mesh and the particle libraries started for a test,
// stopping only what it started, and the particle generator seeded.
#pragma once

#include "engine/particle/EnParticleRandom.h"
#include "engine/particle/EnParticleSDM.h"
#include "tests/EnTestMeshScope.h"
#include "tests/EnTestSluiceScope.h"

class EnTestParticleScope
{
public:
    EnTestParticleScope()
    {
        if (!EnParticleSDM::IsInitialized()) {
            EnParticleSDM::Init();
            m_bStarted = true;
        }
        EnParticleRandom::Library().Seed(1);
    }
    ~EnTestParticleScope()
    {
        if (m_bStarted)
            EnParticleSDM::Shutdown();
    }
    EnTestParticleScope(const EnTestParticleScope&) = delete;
    EnTestParticleScope& operator=(const EnTestParticleScope&) = delete;

private:
    EnTestSluiceScope m_kSluice;
    EnTestMeshScope m_kMesh;
    bool m_bStarted = false;
};
