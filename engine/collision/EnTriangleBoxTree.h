// EnTriangleBoxTree: a tree of oriented boxes over a mesh's triangles, moving with its object over one query; its
// nodes test and find contacts against another tree's nodes, down to the leaves' triangles.
#pragma once

#include "engine/collision/EnOrientedBox.h"
#include "engine/main/EnTransform.h"
#include "platform/ZrTypes.h"

class EnAVObject;
class EnPick;
class EnTriangleBoxTree;
struct EnIntersectionRecord;

// An interior node: a box around a group of triangles and two children (both or none).
class EnTriangleBoxTreeNode
{
public:
    // Nodes this deep split their triangles into halves by order, not by position: a mesh whose splits fall one
    // triangle against the rest would otherwise give a tree (and a build and queries that recurse) as deep as its
    // triangle count. A tree is at most this depth plus 16 levels deep.
    static constexpr i32 BALANCED_DEPTH = 40;

    explicit EnTriangleBoxTreeNode(EnTriangleBoxTree* pkOwner = nullptr) : m_pkOwner(pkOwner) {}
    virtual ~EnTriangleBoxTreeNode();
    EnTriangleBoxTreeNode(const EnTriangleBoxTreeNode&) = delete;
    EnTriangleBoxTreeNode& operator=(const EnTriangleBoxTreeNode&) = delete;

    virtual bool IsLeaf() const { return false; }
    virtual bool TestIntersect(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkScene0, EnAVObject* pkScene1,
                               i32 iDepth0, i32 iDepth1, u32 uStamp0, u32 uStamp1);
    virtual i32 FindIntersections(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkReported0, EnAVObject* pkReported1,
                                  EnAVObject* pkScene0, EnAVObject* pkScene1, i32 iDepth0, i32 iDepth1,
                                  u32 uStamp0, u32 uStamp1, bool& bFound);
    // Every leaf triangle the ray crosses becomes a hit of the request, in world space; always 0.
    virtual i32 FindPickHits(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick, bool& bFound,
                             EnAVObject* pkScene, u32 uStamp);

    // Builds the subtree over all uCount (at least 2) triangles of the index list.
    void Build(EnTriangleBoxTree* pkOwner, u16 uCount, const u16* puIndices, const EnPoint3* pkPositions,
               EnPoint3* pkVertices, i32 iThreshold);
    void UpdateWorldBox(const EnTransform& kTransform);
    bool HasChildren() const { return m_pkChild0 || m_pkChild1; }

    // Moving boxes over the owner's span, each with its owner's velocity.
    bool BoxesOverlap(const EnTriangleBoxTreeNode* pkOther) const;
    bool FindBoxContactPoint(const EnTriangleBoxTreeNode* pkOther, f32& fTime, EnPoint3& kPoint) const;
    void GetBoxNormal(const EnPoint3& kPoint, EnPoint3& kNormal) const;
    bool RayHitsBox(const EnPoint3& kOrigin, const EnPoint3& kDirection) const;

    // Both sides' collide callbacks; 2 when either says 2, else 1 when either is not 0, else 0.
    static i32 ReportIntersection(EnIntersectionRecord& kRecord);

    const EnOrientedBox& GetModelBox() const { return m_kModelBox; }
    const EnOrientedBox& GetWorldBox() const { return m_kWorldBox; }
    EnTriangleBoxTree* GetOwner() const { return m_pkOwner; }
    EnTriangleBoxTreeNode* GetChild0() const { return m_pkChild0; }
    EnTriangleBoxTreeNode* GetChild1() const { return m_pkChild1; }

    // Places the world box by the scene object's transform (identity for none) when the stamp is a new one.
    void Refresh(EnAVObject* pkScene, u32 uStamp);

protected:
    i32 FindBoxContact(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkReported0, EnAVObject* pkReported1,
                       EnAVObject* pkScene0, EnAVObject* pkScene1, bool& bFound);
    void BuildRange(EnTriangleBoxTree* pkOwner, const u16* puIndices, const EnPoint3* pkPositions,
                    EnPoint3* pkVertices, const f32* pfAreas, const EnPoint3* pkCentroids, i32 iFirst, i32 iLast,
                    i32* piIn, i32* piOut, i32 iThreshold, i32 iDepth);
    void FitBox(EnTriangleBoxTree* pkOwner, const u16* puIndices, const EnPoint3* pkPositions, const f32* pfAreas,
                const EnPoint3* pkCentroids, i32 iFirst, i32 iLast, const i32* piPermutation);
    void Partition(const EnPoint3* pkCentroids, i32 iFirst, i32 iLast, const i32* piIn, i32& iLeftEnd,
                   i32& iRightStart, i32* piOut, bool bHalves) const;

    EnOrientedBox m_kModelBox;
    EnOrientedBox m_kWorldBox;
    EnTriangleBoxTree* m_pkOwner = nullptr;
    EnTriangleBoxTreeNode* m_pkChild0 = nullptr;
    EnTriangleBoxTreeNode* m_pkChild1 = nullptr;
    u32 m_uStamp = 0;
};

// A leaf: a flat box around one triangle and the triangle's vertices in the world vertex array.
class EnTriangleBoxTreeLeaf : public EnTriangleBoxTreeNode
{
public:
    EnTriangleBoxTreeLeaf(EnTriangleBoxTree* pkOwner, const u16* puIndices, const EnPoint3* pkPositions,
                          EnPoint3* pkVertices, u16 uTriangle);

    bool IsLeaf() const override { return true; }
    bool TestIntersect(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkScene0, EnAVObject* pkScene1, i32 iDepth0,
                       i32 iDepth1, u32 uStamp0, u32 uStamp1) override;
    i32 FindIntersections(EnTriangleBoxTreeNode* pkOther, EnAVObject* pkReported0, EnAVObject* pkReported1,
                          EnAVObject* pkScene0, EnAVObject* pkScene1, i32 iDepth0, i32 iDepth1, u32 uStamp0,
                          u32 uStamp1, bool& bFound) override;
    i32 FindPickHits(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick, bool& bFound,
                     EnAVObject* pkScene, u32 uStamp) override;

    // First touch of the two leaves' triangles over this leaf's owner's span; the point at that time.
    bool FindContactTime(const EnTriangleBoxTreeLeaf* pkOther, f32& fTime, EnPoint3& kPoint) const;

    const EnPoint3* const* GetVertices() const { return m_apkVertex; }

private:
    i32 FindTriangleContact(EnTriangleBoxTreeLeaf* pkOther, EnAVObject* pkReported0, EnAVObject* pkReported1,
                            EnAVObject* pkScene0, EnAVObject* pkScene1, bool& bFound);

    const EnPoint3* m_apkVertex[3] = {};
};

// Edges of a moving triangle swept against a motionless one.
namespace EnSweptTriangle
{
bool FirstContact(const EnPoint3* const* ppkA, const EnPoint3* const* ppkB, const EnPoint3& kW, f32 fT,
                  f32& fBestTime, EnPoint3& kBestPoint);
bool EdgeFirstContact(const EnPoint3& kP, const EnPoint3& kQ, const EnPoint3* const* ppkB, const EnPoint3& kN,
                      f32 fK, const EnPoint3& kW, f32 fT, f32& fBestTime, EnPoint3& kBestPoint);
bool EdgePlaneChord(f32 fT, const EnPoint3& kN, f32 fK, const EnPoint3& kW, const EnPoint3& kP, const EnPoint3& kQ,
                    f32& fTimeA, EnPoint3& kPointA, f32& fTimeB, EnPoint3& kPointB);
void Barycentric(const EnPoint3& kB0, const EnPoint3& kB1, const EnPoint3& kB2, const EnPoint3& kPoint,
                 f32 afWeight[3]);
} // namespace EnSweptTriangle

class EnTriangleBoxTree
{
public:
    // A leaf root for fewer than two triangles, else an interior node over all of them.
    EnTriangleBoxTree(u16 uCount, const u16* puIndices, const EnPoint3* pkPositions, EnPoint3* pkVertices,
                      i32 iThreshold);
    virtual ~EnTriangleBoxTree();
    EnTriangleBoxTree(const EnTriangleBoxTree&) = delete;
    EnTriangleBoxTree& operator=(const EnTriangleBoxTree&) = delete;

    virtual bool TestIntersect(EnTriangleBoxTree* pkOther, EnAVObject* pkScene0, EnAVObject* pkScene1, i32 iDepth0,
                               i32 iDepth1);
    virtual i32 FindIntersections(EnTriangleBoxTree* pkOther, EnAVObject* pkReported0, EnAVObject* pkReported1,
                                  EnAVObject* pkScene0, EnAVObject* pkScene1, i32 iDepth0, i32 iDepth1,
                                  bool& bFound);
    // The ray against the tree placed by the scene object; found holds the last leaf's answer.
    virtual i32 FindPickHits(const EnPoint3& kOrigin, const EnPoint3& kDirection, EnPick& kPick, bool& bFound,
                             EnAVObject* pkScene);

    // A different transform bumps the stamp; an equal one changes nothing.
    void SetWorldTransform(const EnTransform& kTransform);

    f32 m_fTime = 0.0f;
    EnTriangleBoxTreeNode* m_pkRoot = nullptr;
    bool m_bTransformChanged = false;
    EnPoint3 m_kVelocity;
    EnTransform m_kWorld;
    u32 m_uStamp = 0;
};
