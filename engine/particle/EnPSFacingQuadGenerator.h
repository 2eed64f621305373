// EnPSFacingQuadGenerator: the particle system's modifier that turns every live particle into a camera-facing quad
// of four vertices and two triangles in the system's own mesh streams, on the task pool between the visibility
// pass and rendering; the quads are then drawn as any mesh.
#pragma once

#include "engine/main/EnPoint3.h"
#include "engine/mesh/EnMeshModifier.h"
#include "engine/sluice/EnSluiceTask.h"

#include <vector>

class EnDataStream;
class EnPSParticleSystem;
class EnSluiceBatch;

struct EnPSQuadParameters
{
    EnPoint3 m_kA; // camera up, in particle space
    EnPoint3 m_kB; // camera right, in particle space
    EnPoint3 m_kN; // B x A, towards the camera
};

// Inputs: parameters (fixed), position, radius, size, colour, rotation angle; outputs: four positions and four
// colours per particle.
class EnPSFacingQuadGeneratorKernel : public EnSluiceKernel
{
public:
    EnPSFacingQuadGeneratorKernel() : EnSluiceKernel("EnPSFacingQuadGeneratorKernel") {}
    void Execute(const EnSluiceBlock& kBlock) override;
};

// The four corners of one particle (12 floats), as the kernel writes them.
void EnPSFacingQuadCorners(const EnPSQuadParameters& k, const f32* pfPosition, f32 fScale, const f32* pfAngle,
                           f32* pfOut);

class EnPSFacingQuadGenerator : public EnMeshModifier
{
    EN_DECLARE_RTTI(EnPSFacingQuadGenerator)

public:
    // Most particles whose quads fit the 32-bit counts.
    static constexpr u32 MAX_PARTICLES = 0x2AAAAAAA;
    static constexpr u32 INDEX_32_FROM = 0x3FFF;

    EnPSFacingQuadGenerator() = default;
    ~EnPSFacingQuadGenerator() override;
    static EnObject* CreateObject(const char* const*, u32);

    bool Uses32BitIndices() const { return m_b32BitIndices; }
    bool HasColors() const { return m_bHasColors; }
    bool IsAttached() const { return m_bAttached; }
    const EnPSQuadParameters& GetParameters() const { return m_kParameters; }
    // Sets the camera axes as a submit does (for a caller that draws without a culling pass).
    void SetCameraAxes(EnPSParticleSystem* pkSystem, const EnPoint3& kUp, const EnPoint3& kRight);

    bool AreRequirementsMet(EnMesh* pkMesh, u32 uRendererId) override;
    using EnMeshModifier::AreRequirementsMet;
    bool Attach(EnMesh* pkMesh) override;
    bool Detach(EnMesh* pkMesh) override;
    bool SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager) override;
    bool CompleteTasks(EnMesh* pkMesh, EnSyncPair& kPair) override;
    void CollectRequirements(EnStreamRequirementSets& kSets) override;
    void ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid) override;

    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

private:
    void Unlock();

    EnPSFacingQuadGeneratorKernel m_kKernel;
    EnPointer<EnSluiceTask> m_spTask;
    EnSluiceBatch* m_pkWorkflow = nullptr;
    EnPSQuadParameters m_kParameters;
    EnSluiceStream* m_pkParameterStream = nullptr;
    std::vector<EnSluiceStream*> m_kInputs;
    EnSluiceStream* m_pkVertexPositions = nullptr;
    EnSluiceStream* m_pkVertexColors = nullptr;
    std::vector<EnDataStream*> m_kLocked;
    bool m_b32BitIndices = false;
    bool m_bHasColors = false;
    bool m_bAttached = false;
};
