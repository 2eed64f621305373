// EnInstancingUtilities: the instancing state of a mesh: its instance-transform streams, the per-submesh batches,
// the active and visible counts the renderers draw, the world bound of the instances, the check at link time and
// the switching off of instancing. EnInstanceCullingKernel: the task-pool kernel that culls instances against the
// view frustum and packs the visible ones.
#pragma once

#include "engine/main/EnBound.h"
#include "engine/main/EnTransform.h"
#include "engine/sluice/EnSluiceTask.h"

class EnDataStreamRef;
class EnMesh;

namespace EnInstancingUtilities
{
// Twelve floats, three rows of four: columns 0 to 2 the transpose of the scaled rotation, column 3 the translation.
void PackInstanceTransform(const EnTransform& kTransform, f32* pfRecord);
// The inverse of the packing with scale 1: the rotation carries the scale.
EnTransform UnpackInstanceTransform(const f32* pfRecord);
// Counts answer 0 for a null mesh or one whose instancing flag is off.
u32 GetMaxInstanceCount(const EnMesh* pkMesh);
u32 GetActiveInstanceCount(const EnMesh* pkMesh);
u32 GetVisibleInstanceCount(const EnMesh* pkMesh);
u32 GetVisibleBatchCount(const EnMesh* pkMesh);
u32 GetInstancesPerBatch(const EnMesh* pkMesh);
u32 GetIndicesPerInstance(const EnMesh* pkMesh);
// Full batches first, the rest in the first batch that is not full; the mesh's new primitive count.
u32 SetActiveInstanceCount(EnMesh* pkMesh, u32 uCount);
u32 SetVisibleInstanceCount(EnMesh* pkMesh, u32 uCount);
// The union of the model bound placed at every active instance, as the mesh's world bound.
bool ComputeWorldBound(EnMesh* pkMesh);
// A new "INSTANCETRANSFORMS" stream of uCount slots, per instance and never saved; the mesh's visible reference.
EnDataStreamRef* CreateVisibleTransformsStream(EnMesh* pkMesh, u32 uCount);
// Region {j·P, P} (the last cut at T) of each of the semantic's three rows for submesh j.
void BindTransformRegions(EnMesh* pkMesh, const char* pcSemantic, u32 uSubmeshes, u32 uPerBatch, u32 uTotal);
// At link time: instancing off without a renderer that instances, or without index data (one log line).
void RefreshInstancing(EnMesh* pkMesh);
// Removes both transform references and any instancing modifier; the flag goes off.
bool DisableInstancing(EnMesh* pkMesh);
u32 GetTotalIndexCount(const EnDataStreamRef* pkRef);
// The duplicated-index layout: an "INDEX" stream of exactly three regions, one list per instance of a batch.
bool IsDuplicatedIndexLayout(const EnMesh* pkMesh);
// Keeps the first copy of the list as a new stream, region {0, n} of one submesh.
bool CollapseDuplicatedIndices(EnMesh* pkMesh, EnDataStreamRef* pkIndexRef);
// Brings a collapsed mesh's transform regions to one batch of every slot.
void CollapseToOneBatch(EnMesh* pkMesh);
} // namespace EnInstancingUtilities

// Inputs: source transforms, bound (centre, radius), six frustum planes (normal, constant), the visible counter
// (std::atomic<u32>), instance scales; outputs: visible transforms (whole stream, from its base), the block's scratch.
class EnInstanceCullingKernel : public EnSluiceKernel
{
public:
    EnInstanceCullingKernel() : EnSluiceKernel("EnInstanceCullingKernel") {}
    void Execute(const EnSluiceBlock& kBlock) override;
    // The culling test of one instance: culled once d = normal · centre' - constant <= -radius' for a plane.
    static bool IsVisible(const f32* pfRecord, f32 fScale, const EnBound& kBound, const f32 (*pafPlanes)[4]);
    // Cuts a culling task of this many active slots into work units of their own jobs, one for each worker and one
    // for the waiting thread, none under MIN_UNIT slots: a single job would leave every other worker idle, while a
    // unit much shorter than a worker's wake-up costs more in waking than it saves (10,000 instances: five units).
    static void SplitTask(EnSluiceTask* pkTask, u32 uActive, u32 uWorkers);
    static constexpr u32 MIN_UNIT = 2048;
};
