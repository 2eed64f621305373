// ZrPhysXEnums: the 22 tables of the physics scene files' enumeration names, in the SDK's order, and their parsers.
#include "physics/ZrPhysXEnums.h"

#include "core/ZrXmlNode.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysXXml.h"

namespace
{
using Entry = ZrPhysXEnums::Entry;

const Entry s_aParameter[] = {
    {ZrConstString16(u"NX_PENALTY_FORCE"), 0, true},
    {ZrConstString16(u"NX_SKIN_WIDTH"), 1, false},
    {ZrConstString16(u"NX_DEFAULT_SLEEP_LIN_VEL_SQUARED"), 2, false},
    {ZrConstString16(u"NX_DEFAULT_SLEEP_ANG_VEL_SQUARED"), 3, false},
    {ZrConstString16(u"NX_BOUNCE_THRESHOLD"), 4, false},
    {ZrConstString16(u"NX_DYN_FRICT_SCALING"), 5, false},
    {ZrConstString16(u"NX_STA_FRICT_SCALING"), 6, false},
    {ZrConstString16(u"NX_MAX_ANGULAR_VELOCITY"), 7, false},
    {ZrConstString16(u"NX_CONTINUOUS_CD"), 8, false},
    {ZrConstString16(u"NX_VISUALIZATION_SCALE"), 9, false},
    {ZrConstString16(u"NX_VISUALIZE_WORLD_AXES"), 10, false},
    {ZrConstString16(u"NX_VISUALIZE_BODY_AXES"), 11, false},
    {ZrConstString16(u"NX_VISUALIZE_BODY_MASS_AXES"), 12, false},
    {ZrConstString16(u"NX_VISUALIZE_BODY_LIN_VELOCITY"), 13, false},
    {ZrConstString16(u"NX_VISUALIZE_BODY_ANG_VELOCITY"), 14, false},
    {ZrConstString16(u"NX_VISUALIZE_BODY_LIN_MOMENTUM"), 15, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_ANG_MOMENTUM"), 16, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_LIN_ACCEL"), 17, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_ANG_ACCEL"), 18, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_LIN_FORCE"), 19, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_ANG_FORCE"), 20, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_REDUCED"), 21, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_JOINT_GROUPS"), 22, false},
    {ZrConstString16(u"NX_VISUALIZE_BODY_CONTACT_LIST"), 23, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_JOINT_LIST"), 24, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_DAMPING"), 25, true},
    {ZrConstString16(u"NX_VISUALIZE_BODY_SLEEP"), 26, true},
    {ZrConstString16(u"NX_VISUALIZE_JOINT_LOCAL_AXES"), 27, false},
    {ZrConstString16(u"NX_VISUALIZE_JOINT_WORLD_AXES"), 28, false},
    {ZrConstString16(u"NX_VISUALIZE_JOINT_LIMITS"), 29, false},
    {ZrConstString16(u"NX_VISUALIZE_JOINT_ERROR"), 30, true},
    {ZrConstString16(u"NX_VISUALIZE_JOINT_FORCE"), 31, true},
    {ZrConstString16(u"NX_VISUALIZE_JOINT_REDUCED"), 32, true},
    {ZrConstString16(u"NX_VISUALIZE_CONTACT_POINT"), 33, false},
    {ZrConstString16(u"NX_VISUALIZE_CONTACT_NORMAL"), 34, false},
    {ZrConstString16(u"NX_VISUALIZE_CONTACT_ERROR"), 35, false},
    {ZrConstString16(u"NX_VISUALIZE_CONTACT_FORCE"), 36, false},
    {ZrConstString16(u"NX_VISUALIZE_ACTOR_AXES"), 37, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_AABBS"), 38, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_SHAPES"), 39, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_AXES"), 40, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_COMPOUNDS"), 41, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_VNORMALS"), 42, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_FNORMALS"), 43, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_EDGES"), 44, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_SPHERES"), 45, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_SAP"), 46, true},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_STATIC"), 47, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_DYNAMIC"), 48, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_FREE"), 49, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_CCD"), 50, false},
    {ZrConstString16(u"NX_VISUALIZE_COLLISION_SKELETONS"), 51, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_EMITTERS"), 52, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_POSITION"), 53, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_VELOCITY"), 54, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_KERNEL_RADIUS"), 55, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_BOUNDS"), 56, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_PACKETS"), 57, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_MOTION_LIMIT"), 58, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_DYN_COLLISION"), 59, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_STC_COLLISION"), 60, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_MESH_PACKETS"), 61, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_DRAINS"), 62, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_MESH"), 63, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_COLLISIONS"), 64, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_SELFCOLLISIONS"), 65, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_WORKPACKETS"), 66, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_SLEEP"), 67, false},
    {ZrConstString16(u"NX_ADAPTIVE_FORCE"), 68, false},
    {ZrConstString16(u"NX_COLL_VETO_JOINTED"), 69, false},
    {ZrConstString16(u"NX_TRIGGER_TRIGGER_CALLBACK"), 70, false},
    {ZrConstString16(u"NX_SELECT_HW_ALGO"), 71, false},
    {ZrConstString16(u"NX_VISUALIZE_ACTIVE_VERTICES"), 72, false},
    {ZrConstString16(u"NX_CCD_EPSILON"), 73, false},
    {ZrConstString16(u"NX_SOLVER_CONVERGENCE_THRESHOLD"), 74, false},
    {ZrConstString16(u"NX_BBOX_NOISE_LEVEL"), 75, false},
    {ZrConstString16(u"NX_IMPLICIT_SWEEP_CACHE_SIZE"), 76, false},
    {ZrConstString16(u"NX_DEFAULT_SLEEP_ENERGY"), 77, false},
    {ZrConstString16(u"NX_CONSTANT_FLUID_MAX_PACKETS"), 78, false},
    {ZrConstString16(u"NX_CONSTANT_FLUID_MAX_PARTICLES_PER_STEP"), 79, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_TEARABLE_VERTICES"), 80, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_TEARING"), 81, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_ATTACHMENT"), 82, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_MESH"), 83, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_COLLISIONS"), 84, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_WORKPACKETS"), 85, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_SLEEP"), 86, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_TEARABLE_VERTICES"), 87, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_TEARING"), 88, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_ATTACHMENT"), 89, false},
    {ZrConstString16(u"NX_VISUALIZE_FLUID_PACKET_DATA"), 90, false},
    {ZrConstString16(u"NX_VISUALIZE_FORCE_FIELDS"), 91, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_VALIDBOUNDS"), 92, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_VALIDBOUNDS"), 93, false},
    {ZrConstString16(u"NX_VISUALIZE_CLOTH_SLEEP_VERTEX"), 94, false},
    {ZrConstString16(u"NX_VISUALIZE_SOFTBODY_SLEEP_VERTEX"), 95, false},
    {ZrConstString16(u"NX_ASYNCHRONOUS_MESH_CREATION"), 96, false},
    {ZrConstString16(u"NX_FORCE_FIELD_CUSTOM_KERNEL_EPSILON"), 97, false},
    {ZrConstString16(u"NX_IMPROVED_SPRING_SOLVER"), 98, false},
    {ZrConstString16(u"NX_DUMMY15"), 15, true},
    {ZrConstString16(u"NX_DUMMY16"), 16, true},
    {ZrConstString16(u"NX_DUMMY17"), 17, true},
    {ZrConstString16(u"NX_DUMMY18"), 18, true},
    {ZrConstString16(u"NX_DUMMY19"), 19, true},
    {ZrConstString16(u"NX_DUMMY20"), 20, true},
    {ZrConstString16(u"NX_DUMMY21"), 21, true},
    {ZrConstString16(u"NX_DUMMY23"), 23, true},
    {ZrConstString16(u"NX_DUMMY24"), 24, true},
    {ZrConstString16(u"NX_DUMMY25"), 25, true},
    {ZrConstString16(u"NX_DUMMY26"), 26, true},
    {ZrConstString16(u"NX_DUMMY30"), 30, true},
    {ZrConstString16(u"NX_DUMMY31"), 31, true},
    {ZrConstString16(u"NX_DUMMY32"), 32, true},
    {ZrConstString16(u"NX_DUMMY46"), 46, true},
};
const Entry s_aFilterOp[] = {
    {ZrConstString16(u"NX_FILTEROP_AND"), 0, false},
    {ZrConstString16(u"NX_FILTEROP_OR"), 1, false},
    {ZrConstString16(u"NX_FILTEROP_XOR"), 2, false},
    {ZrConstString16(u"NX_FILTEROP_NAND"), 3, false},
    {ZrConstString16(u"NX_FILTEROP_NOR"), 4, false},
    {ZrConstString16(u"NX_FILTEROP_NXOR"), 5, false},
    {ZrConstString16(u"NX_FILTEROP_SWAP_AND"), 6, false},
};
const Entry s_aTimeStepMethod[] = {
    {ZrConstString16(u"NX_TIMESTEP_FIXED"), 0, false},
    {ZrConstString16(u"NX_TIMESTEP_VARIABLE"), 1, false},
    {ZrConstString16(u"NX_TIMESTEP_INHERIT"), 2, false},
};
const Entry s_aSimulationType[] = {
    {ZrConstString16(u"NX_SIMULATION_SW"), 0, false},
    {ZrConstString16(u"NX_SIMULATION_HW"), 1, false},
};
const Entry s_aThreadPriority[] = {
    {ZrConstString16(u"NX_TP_HIGH"), 0, false},
    {ZrConstString16(u"NX_TP_ABOVE_NORMAL"), 1, false},
    {ZrConstString16(u"NX_TP_NORMAL"), 2, false},
    {ZrConstString16(u"NX_TP_BELOW_NORMAL"), 3, false},
    {ZrConstString16(u"NX_TP_LOW"), 4, false},
};
const Entry s_aSceneFlags[] = {
    {ZrConstString16(u"NX_SF_DISABLE_SSE"), 0x1, false},
    {ZrConstString16(u"NX_SF_DISABLE_COLLISIONS"), 0x2, false},
    {ZrConstString16(u"NX_SF_SIMULATE_SEPARATE_THREAD"), 0x4, false},
    {ZrConstString16(u"NX_SF_ENABLE_MULTITHREAD"), 0x8, false},
    {ZrConstString16(u"NX_SF_ENABLE_ACTIVETRANSFORMS"), 0x10, false},
    {ZrConstString16(u"NX_SF_RESTRICTED_SCENE"), 0x20, false},
    {ZrConstString16(u"NX_SF_DISABLE_SCENE_MUTEX"), 0x40, false},
    {ZrConstString16(u"NX_SF_FORCE_CONE_FRICTION"), 0x80, false},
    {ZrConstString16(u"NX_SF_SEQUENTIAL_PRIMARY"), 0x100, false},
    {ZrConstString16(u"NX_SF_FLUID_PERFORMANCE_HINT"), 0x200, false},
};
const Entry s_aPruningStructure[] = {
    {ZrConstString16(u"NX_PRUNING_NONE"), 0, false},
    {ZrConstString16(u"NX_PRUNING_OCTREE"), 1, false},
    {ZrConstString16(u"NX_PRUNING_QUADTREE"), 2, false},
    {ZrConstString16(u"NX_PRUNING_DYNAMIC_AABB_TREE"), 3, false},
    {ZrConstString16(u"NX_PRUNING_STATIC_AABB_TREE"), 4, false},
};
const Entry s_aBroadPhaseType[] = {
    {ZrConstString16(u"NX_BP_TYPE_SAP_SINGLE"), 0, false},
    {ZrConstString16(u"NX_BP_TYPE_SAP_MULTI"), 1, false},
};
const Entry s_aCombineMode[] = {
    {ZrConstString16(u"NX_CM_AVERAGE"), 0, false},
    {ZrConstString16(u"NX_CM_MIN"), 1, false},
    {ZrConstString16(u"NX_CM_MULTIPLY"), 2, false},
    {ZrConstString16(u"NX_CM_MAX"), 3, false},
};
const Entry s_aMaterialFlag[] = {
    {ZrConstString16(u"NX_MF_ANISOTROPIC"), 0x1, false},
    {ZrConstString16(u"NX_MF_DISABLE_FRICTION"), 0x10, false},
    {ZrConstString16(u"NX_MF_DISABLE_STRONG_FRICTION"), 0x20, false},
};
const Entry s_aMeshFlags[] = {
    {ZrConstString16(u"NX_MF_FLIPNORMALS"), 0x1, false},
    {ZrConstString16(u"NX_MF_16_BIT_INDICES"), 0x2, false},
    {ZrConstString16(u"NX_MF_HARDWARE_MESH"), 0x4, false},
};
const Entry s_aClothMeshFlags[] = {
    {ZrConstString16(u"NX_CLOTH_MESH_TEARABLE"), 0x100, false},
    {ZrConstString16(u"NX_CLOTH_MESH_WELD_VERTICES"), 0x200, false},
};
const Entry s_aClothVertexFlags[] = {
    {ZrConstString16(u"NX_CLOTH_VERTEX_ATTACHED"), 1, false},
    {ZrConstString16(u"NX_CLOTH_VERTEX_TEARABLE"), 128, false},
};
const Entry s_aActorFlag[] = {
    {ZrConstString16(u"NX_AF_DISABLE_COLLISION"), 0x1, false},
    {ZrConstString16(u"NX_AF_DISABLE_RESPONSE"), 0x2, false},
    {ZrConstString16(u"NX_AF_LOCK_COM"), 0x4, false},
    {ZrConstString16(u"NX_AF_FLUID_DISABLE_COLLISION"), 0x8, false},
    {ZrConstString16(u"NX_AF_CONTACT_MODIFICATION"), 0x10, false},
    {ZrConstString16(u"NX_AF_FORCE_CONE_FRICTION"), 0x20, false},
    {ZrConstString16(u"NX_AF_USER_ACTOR_PAIR_FILTERING"), 0x40, false},
};
const Entry s_aBodyFlag[] = {
    {ZrConstString16(u"NX_BF_DISABLE_GRAVITY"), 0x1, false},
    {ZrConstString16(u"NX_BF_FROZEN_POS_X"), 0x2, false},
    {ZrConstString16(u"NX_BF_FROZEN_POS_Y"), 0x4, false},
    {ZrConstString16(u"NX_BF_FROZEN_POS_Z"), 0x8, false},
    {ZrConstString16(u"NX_BF_FROZEN_ROT_X"), 0x10, false},
    {ZrConstString16(u"NX_BF_FROZEN_ROT_Y"), 0x20, false},
    {ZrConstString16(u"NX_BF_FROZEN_ROT_Z"), 0x40, false},
    {ZrConstString16(u"NX_BF_KINEMATIC"), 0x80, false},
    {ZrConstString16(u"NX_BF_VISUALIZATION"), 0x100, false},
    {ZrConstString16(u"NX_BF_FILTER_SLEEP_VEL"), 0x400, false},
    {ZrConstString16(u"NX_BF_ENERGY_SLEEP_TEST"), 0x800, false},
};
const Entry s_aShapeCompartmentType[] = {
    {ZrConstString16(u"NX_COMPARTMENT_SW_RIGIDBODY"), 0x1, false},
    {ZrConstString16(u"NX_COMPARTMENT_HW_RIGIDBODY"), 0x2, false},
    {ZrConstString16(u"NX_COMPARTMENT_SW_FLUID"), 0x4, false},
    {ZrConstString16(u"NX_COMPARTMENT_HW_FLUID"), 0x8, false},
    {ZrConstString16(u"NX_COMPARTMENT_SW_CLOTH"), 0x10, false},
    {ZrConstString16(u"NX_COMPARTMENT_HW_CLOTH"), 0x20, false},
    {ZrConstString16(u"NX_COMPARTMENT_SW_SOFTBODY"), 0x40, false},
    {ZrConstString16(u"NX_COMPARTMENT_HW_SOFTBODY"), 0x80, false},
};
const Entry s_aShapeFlag[] = {
    {ZrConstString16(u"NX_SF_VISUALIZATION"), 0x8, false},
    {ZrConstString16(u"NX_SF_DISABLE_COLLISION"), 0x10, false},
    {ZrConstString16(u"NX_SF_FEATURE_INDICES"), 0x20, false},
    {ZrConstString16(u"NX_SF_DISABLE_RAYCASTING"), 0x40, false},
    {ZrConstString16(u"NX_SF_POINT_CONTACT_FORCE"), 0x80, false},
    {ZrConstString16(u"NX_SF_FLUID_DRAIN"), 0x100, false},
    {ZrConstString16(u"NX_SF_FLUID_DISABLE_COLLISION"), 0x400, false},
    {ZrConstString16(u"NX_SF_FLUID_TWOWAY"), 0x800, false},
    {ZrConstString16(u"NX_SF_DISABLE_RESPONSE"), 0x1000, false},
    {ZrConstString16(u"NX_SF_DYNAMIC_DYNAMIC_CCD"), 0x2000, false},
    {ZrConstString16(u"NX_SF_DISABLE_SCENE_QUERIES"), 0x4000, false},
    {ZrConstString16(u"NX_SF_CLOTH_DRAIN"), 0x8000, false},
    {ZrConstString16(u"NX_SF_CLOTH_DISABLE_COLLISION"), 0x10000, false},
    {ZrConstString16(u"NX_SF_CLOTH_TWOWAY"), 0x20000, false},
    {ZrConstString16(u"NX_SF_SOFTBODY_DRAIN"), 0x40000, false},
    {ZrConstString16(u"NX_SF_SOFTBODY_DISABLE_COLLISION"), 0x80000, false},
    {ZrConstString16(u"NX_SF_SOFTBODY_TWOWAY"), 0x100000, false},
};
const Entry s_aCapsuleShapeFlag[] = {
    {ZrConstString16(u"NX_SWEPT_SHAPE"), 0x1, false},
};
const Entry s_aMeshShapeFlag[] = {
    {ZrConstString16(u"NX_MESH_SMOOTH_SPHERE_COLLISIONS"), 0x1, false},
    {ZrConstString16(u"NX_MESH_DOUBLE_SIDED"), 0x2, false},
};
const Entry s_aMeshPagingMode[] = {
    {ZrConstString16(u"NX_MESH_PAGING_MANUAL"), 0, false},
    {ZrConstString16(u"NX_MESH_PAGING_FALLBACK"), 1, false},
    {ZrConstString16(u"NX_MESH_PAGING_AUTO"), 2, false},
};
const Entry s_aContactPairFlag[] = {
    {ZrConstString16(u"NX_IGNORE_PAIR"), 0x1, false},
    {ZrConstString16(u"NX_NOTIFY_ON_START_TOUCH"), 0x2, false},
    {ZrConstString16(u"NX_NOTIFY_ON_END_TOUCH"), 0x4, false},
    {ZrConstString16(u"NX_NOTIFY_ON_TOUCH"), 0x8, false},
    {ZrConstString16(u"NX_NOTIFY_ON_IMPACT"), 0x10, false},
    {ZrConstString16(u"NX_NOTIFY_ON_ROLL"), 0x20, false},
    {ZrConstString16(u"NX_NOTIFY_ON_SLIDE"), 0x40, false},
    {ZrConstString16(u"NX_NOTIFY_FORCES"), 0x80, false},
    {ZrConstString16(u"NX_NOTIFY_ON_START_TOUCH_FORCE_THRESHOLD"), 0x100, false},
    {ZrConstString16(u"NX_NOTIFY_ON_END_TOUCH_FORCE_THRESHOLD"), 0x200, false},
    {ZrConstString16(u"NX_NOTIFY_ON_TOUCH_FORCE_THRESHOLD"), 0x400, false},
};
const Entry s_aClothFlag[] = {
    {ZrConstString16(u"NX_CLF_PRESSURE"), 0x1, false},
    {ZrConstString16(u"NX_CLF_STATIC"), 0x2, false},
    {ZrConstString16(u"NX_CLF_DISABLE_COLLISION"), 0x4, false},
    {ZrConstString16(u"NX_CLF_SELFCOLLISION"), 0x8, false},
    {ZrConstString16(u"NX_CLF_VISUALIZATION"), 0x10, false},
    {ZrConstString16(u"NX_CLF_GRAVITY"), 0x20, false},
    {ZrConstString16(u"NX_CLF_BENDING"), 0x40, false},
    {ZrConstString16(u"NX_CLF_BENDING_ORTHO"), 0x80, false},
    {ZrConstString16(u"NX_CLF_DAMPING"), 0x100, false},
    {ZrConstString16(u"NX_CLF_COLLISION_TWOWAY"), 0x200, false},
    {ZrConstString16(u"NX_CLF_TRIANGLE_COLLISION"), 0x800, false},
    {ZrConstString16(u"NX_CLF_TEARABLE"), 0x1000, false},
    {ZrConstString16(u"NX_CLF_HARDWARE"), 0x2000, false},
    {ZrConstString16(u"NX_CLF_COMDAMPING"), 0x4000, false},
    {ZrConstString16(u"NX_CLF_VALIDBOUNDS"), 0x8000, false},
    {ZrConstString16(u"NX_CLF_FLUID_COLLISION"), 0x10000, false},
    {ZrConstString16(u"NX_CLF_DISABLE_DYNAMIC_CCD"), 0x20000, false},
    {ZrConstString16(u"NX_CLF_ADHERE"), 0x40000, false},
};

template <u32 N> constexpr ZrPhysXEnums::Table TableOf(const char* pName, const Entry (&a)[N], bool bFlags)
{
    return ZrPhysXEnums::Table{pName, a, N, bFlags};
}

const ZrPhysXEnums::Table s_aTables[ZrPhysXEnums::TYPE_COUNT] = {
    TableOf("NxParameter", s_aParameter, false),
    TableOf("NxFilterOp", s_aFilterOp, false),
    TableOf("NxTimeStepMethod", s_aTimeStepMethod, false),
    TableOf("NxSimulationType", s_aSimulationType, false),
    TableOf("NxThreadPriority", s_aThreadPriority, false),
    TableOf("NxSceneFlags", s_aSceneFlags, true),
    TableOf("NxPruningStructure", s_aPruningStructure, false),
    TableOf("NxBroadPhaseType", s_aBroadPhaseType, false),
    TableOf("NxCombineMode", s_aCombineMode, false),
    TableOf("NxMaterialFlag", s_aMaterialFlag, true),
    TableOf("NxMeshFlags", s_aMeshFlags, true),
    TableOf("NxClothMeshFlags", s_aClothMeshFlags, true),
    TableOf("NxClothVertexFlags", s_aClothVertexFlags, false),
    TableOf("NxActorFlag", s_aActorFlag, true),
    TableOf("NxBodyFlag", s_aBodyFlag, true),
    TableOf("NxShapeCompartmentType", s_aShapeCompartmentType, true),
    TableOf("NxShapeFlag", s_aShapeFlag, true),
    TableOf("NxCapsuleShapeFlag", s_aCapsuleShapeFlag, true),
    TableOf("NxMeshShapeFlag", s_aMeshShapeFlag, true),
    TableOf("NxMeshPagingMode", s_aMeshPagingMode, false),
    TableOf("NxContactPairFlag", s_aContactPairFlag, true),
    TableOf("NxClothFlag", s_aClothFlag, true),
};

const Entry s_kNoEntry = {ZrConstString16(), 0, false};
} // namespace

const ZrPhysXEnums::Table& ZrPhysXEnums::GetTable(EType eType)
{
    return s_aTables[eType < TYPE_COUNT ? eType : NX_PARAMETER];
}

bool ZrPhysXEnums::Parse(EType eType, const ZrStringBase16& text, u32& value, ZrPhysXStream& reader)
{
    const Table& kTable = GetTable(eType);
    for (u32 i = 0; i < kTable.m_uCount; ++i)
        if (ZrPhysXXml::SameText(kTable.m_pEntries[i].m_kName, text)) {
            value = kTable.m_pEntries[i].m_uValue;
            return true;
        }
    reader.SetErrorText(ZrString8("Unknown %1 value: %2").Arg(kTable.m_pTypeName).Arg(ZrNarrow(text)));
    return false;
}

bool ZrPhysXEnums::ParseFlags(EType eType, const ZrXmlNode* element, u32& value, ZrPhysXStream& reader)
{
    const Table& kTable = GetTable(eType);
    value = 0;
    for (u32 i = 0; i < kTable.m_uCount; ++i) {
        const ZrXmlNode* pChild = ZrPhysXXml::FindFirstChild(element, kTable.m_pEntries[i].m_kName);
        if (!pChild)
            continue;
        bool bSet = false;
        if (!ZrPhysXXml::ParseBool(pChild->GetText(), bSet, reader))
            return false;
        if (bSet)
            value |= kTable.m_pEntries[i].m_uValue;
    }
    return true;
}

bool ZrPhysXEnums::IsIgnoredParameter(u32 value)
{
    const Entry& kEntry = FindParameterEntry(value);
    return kEntry.m_kName.IsEmpty() || kEntry.m_bIgnored;
}

const ZrPhysXEnums::Entry& ZrPhysXEnums::FindParameterEntry(u32 value)
{
    const Table& kTable = GetTable(NX_PARAMETER);
    for (u32 i = 0; i < kTable.m_uCount; ++i)
        if (kTable.m_pEntries[i].m_uValue == value)
            return kTable.m_pEntries[i];
    return s_kNoEntry;
}
