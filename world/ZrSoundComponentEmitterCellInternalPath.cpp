// ZrSoundComponentEmitterCellInternalPath: the nearest point over the boxes of the scene object's collision object.
#include "world/ZrSoundComponentEmitterCellInternalPath.h"

#include "engine/collision/EnBoundingVolume.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"

namespace
{
// The point of the box nearest to p: its centre moved along each axis by the clamped projection.
ZrVec3 NearestPointOfBox(const EnBoxBV& box, const ZrVec3& p)
{
    const EnPoint3& c = box.m_kCenter;
    ZrVec3 q(c.m_fX, c.m_fY, c.m_fZ);
    const ZrVec3 d(p.m_fX - c.m_fX, p.m_fY - c.m_fY, p.m_fZ - c.m_fZ);
    for (u32 i = 0; i < 3; ++i) {
        const EnPoint3& a = box.m_akAxis[i];
        const f32 e = box.m_afExtent[i];
        f32 t = d.m_fX * a.m_fX + d.m_fY * a.m_fY + d.m_fZ * a.m_fZ;
        t = t < -e ? -e : (t > e ? e : t);
        q.m_fX += t * a.m_fX;
        q.m_fY += t * a.m_fY;
        q.m_fZ += t * a.m_fZ;
    }
    return q;
}
} // namespace

ZrVec3 ZrSoundComponentEmitterCellInternalPath::GetPosition(const ZrVec3& listener) const
{
    ZrVec3 result(0.0f, 0.0f, 0.0f);
    ZrSceneGraph* graph = m_pSceneObject ? m_pSceneObject->GetSceneGraph() : nullptr;
    const ZrCollisionObject* collision = graph ? graph->GetCollisionObject(false) : nullptr;
    if (!collision)
        return result;
    f32 best = 3.4028235e38f;
    for (u32 i = 0; i < collision->GetElementCount(); ++i) {
        for (const ZrRefPtr<ZrBoundingVolume>& volume : ZrCollisionObject::GetVolumes(collision->GetElement(i), true)) {
            const ZrBoxBoundingVolume* box = volume ? ZrRttiKindCast<const ZrBoxBoundingVolume>(volume.Get()) : nullptr;
            if (!box || !box->GetBox())
                continue;
            const ZrVec3 q = NearestPointOfBox(*box->GetBox(), listener);
            const f32 dx = q.m_fX - listener.m_fX, dy = q.m_fY - listener.m_fY;
            // Heights are ignored; a tie keeps the first box.
            const f32 distance = dx * dx + dy * dy;
            if (distance < best) {
                best = distance;
                result = q;
            }
        }
    }
    return result;
}
