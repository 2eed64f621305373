// EnBoneLODController: the older level-of-detail controller of a skinned character, with a set of bones and a set
// of (geometry, skin instance) pairs per LOD; it still loads, saves, clones and switches by itself.
#pragma once

#include "engine/main/EnRefArray.h"
#include "engine/main/EnSkinInstance.h"
#include "engine/main/EnTimeController.h"

#include <memory>
#include <vector>

class EnGeometry;
class EnNode;
class EnStream;

namespace EnClassRecords
{
inline constexpr EnRTTI EnBoneLODController{"EnBoneLODController", &EnTimeController};
} // namespace EnClassRecords

class EnBoneLODController : public EnTimeController
{
    EN_DECLARE_RTTI(EnBoneLODController)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static constexpr i32 NO_LOD = -1;

    // A geometry shown at one LOD with the skin instance it uses there.
    struct SkinPair
    {
        EnGeometry* m_pkGeometry = nullptr; // not counted: the scene graph owns it
        EnPointer<EnSkinInstance> m_spSkin;
    };
    using BoneSet = std::vector<EnNode*>; // not counted
    using SkinSet = std::vector<SkinPair>;

    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnBoneLODController() = default;
    ~EnBoneLODController() override;

    // Shows LOD n (or, for NO_LOD, hides every shape and takes every bone out of the selective update); false for
    // the current LOD, a LOD out of range or a controller without LODs, which change nothing.
    bool SetLOD(i32 iLOD);
    i32 GetLOD() const { return m_iLOD; }
    u32 GetNumberOfLODs() const { return m_uNumLODs; }
    void SetNumberOfLODs(u32 n) { m_uNumLODs = n; }

    // Set k: the bones that LOD k and every finer LOD animate. A set given as null stays null.
    void SetBoneSet(u32 uIndex, const BoneSet* pkBones);
    const BoneSet* GetBoneSet(u32 uIndex) const;
    u32 GetBoneSetCount() const { return u32(m_kBoneSets.size()); }
    void SetSkinSet(u32 uIndex, const SkinSet* pkPairs);
    const SkinSet* GetSkinSet(u32 uIndex) const;
    u32 GetSkinSetCount() const { return u32(m_kSkinSets.size()); }
    void AddShape(EnGeometry* pkGeometry) { m_kShapes.push_back(pkGeometry); }
    u32 GetShapeCount() const { return u32(m_kShapes.size()); }
    EnGeometry* GetShapeAt(u32 i) const { return i < m_kShapes.size() ? m_kShapes[i] : nullptr; }

    // The process-wide requested bone LOD that drives every update (NO_LOD: none); nothing in the game sets it.
    static void SetRequestedBoneLOD(i32 iLOD) { ms_iRequestedBoneLOD = iLOD; }
    static i32 GetRequestedBoneLOD() { return ms_iRequestedBoneLOD; }

    void Update(f32 fTime) override;
    bool HasRequiredTargetType() const override;
    void PostLinkObject(EnStream& kStream) override;

    // Files of 20.3.0.9 and older: every bone LOD controller of a node becomes an EnSkinningLODController over
    // meshes converted from its geometry (it lives here: the skinning LOD controller's library sits below this one).
    static void ConvertLoadCallback(EnStream& kStream, EnRefArray<EnObject>& kTopObjects);
    // The walk: children first, then each bone LOD controller of the node converted and removed from its chain.
    static void ConvertBoneLODControllers(EnStream& kStream, EnObject* pkObject, EnRefArray<EnObject>& kTopObjects);
    // Nothing without a node target or bone sets.
    static void ConvertBoneLODController(EnStream& kStream, EnBoneLODController* pkController,
                                         EnRefArray<EnObject>& kTopObjects);

private:
    void DropLoadHolds();
    // The stored LOD shown again: after linking and on a clone.
    void ReapplyLOD();

    static i32 ms_iRequestedBoneLOD;

    i32 m_iLOD = NO_LOD;
    u32 m_uNumLODs = 0;
    std::vector<std::unique_ptr<BoneSet>> m_kBoneSets;
    std::vector<std::unique_ptr<SkinSet>> m_kSkinSets;
    std::vector<EnGeometry*> m_kShapes; // not counted
    // From linking to the post-link pass the bones and shapes are held, so none is freed while this still names it.
    bool m_bLoadHolds = false;
    // While IsEqual compares the bones (a bone set may hold the node this controller sits on).
    bool m_bComparing = false;
};
