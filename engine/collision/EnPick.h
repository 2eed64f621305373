// EnPick: the engine's pick request (what to find and report, and the hit records it collected); EnPickHit: one hit
// of a ray on a volume or a mesh triangle. The ray tests, the mesh picker and the triangle trees fill them.
#pragma once

#include "engine/main/EnAVObject.h"
#include "engine/main/EnPoint3.h"
#include "platform/ZrTypes.h"

#include <memory>
#include <vector>

struct EnPickHit
{
    // The object hit (counted) and a second reference a reset gives up.
    EnPointer<EnAVObject> m_spObject;
    EnPointer<EnObject> m_spOther;
    EnPoint3 m_kPoint;
    // Along the ray; -1 for a miss.
    f32 m_fDistance = -1.0f;
    // The ray starts inside the volume.
    bool m_bInside = false;
    i32 m_iTriangle = -1;
    i32 m_aiVertex[3] = {-1, -1, -1};
    i32 m_iSubmesh = -1;
    f32 m_afTexture[2] = {};
    EnPoint3 m_kNormal;
    f32 m_afColor[4] = {};

    // Takes the object, gives up the second reference, and forgets the triangle.
    void Reset(EnAVObject* pkObject = nullptr);
};

class EnPick
{
public:
    EN_DECLARE_ENGINE_NEW

    enum ECoordinates : u32
    {
        MODEL_COORDINATES = 0,
        WORLD_COORDINATES = 1,
    };

    EnPick() = default;
    EnPick(const EnPick&) = delete;
    EnPick& operator=(const EnPick&) = delete;

    // The next hit record, reset for the object: a record past the ones in use is reused before a new one is made.
    EnPickHit* AddHit(EnAVObject* pkObject);
    // Forgets the hits; their records stay for reuse.
    void ClearResults() { m_uUsed = 0; }
    u32 GetHitCount() const { return m_uUsed; }
    const EnPickHit* GetHit(u32 u) const { return u < m_uUsed ? m_kRecords[u].get() : nullptr; }
    // Records made so far, in use or not.
    u32 GetRecordCount() const { return u32(m_kRecords.size()); }

    // 0: stop at the first hit; otherwise every hit.
    bool m_bFindAll = false;
    u32 m_eCoordinates = WORLD_COORDINATES;
    bool m_bCullBackFaces = true;
    bool m_bReturnTexture = false;
    bool m_bReturnNormal = true;
    bool m_bUseVertexNormals = false;
    bool m_bReturnColor = false;

private:
    std::vector<std::unique_ptr<EnPickHit>> m_kRecords;
    u32 m_uUsed = 0;
};

// The ray against one triangle (eps 0.00001 on the determinant); a back face only without culling. On a hit the
// point, the ray parameter t and the weights u, v of vertices 1 and 2. The ray has no far end.
bool EnRayTriangleIntersect(const EnPoint3& kOrigin, const EnPoint3& kDirection, const EnPoint3& kV0,
                            const EnPoint3& kV1, const EnPoint3& kV2, bool bCull, EnPoint3& kPoint, f32& fT, f32& fU,
                            f32& fV);
