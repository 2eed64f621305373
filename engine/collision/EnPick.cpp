// EnPick: hit records reused across picks, and the ray-triangle test of the mesh picker and the triangle trees.
#include "engine/collision/EnPick.h"

void EnPickHit::Reset(EnAVObject* pkObject)
{
    m_spObject = pkObject;
    m_spOther.Release();
    m_iTriangle = -1;
    for (i32& i : m_aiVertex)
        i = -1;
    m_iSubmesh = -1;
}

EnPickHit* EnPick::AddHit(EnAVObject* pkObject)
{
    if (m_uUsed >= m_kRecords.size())
        m_kRecords.push_back(std::make_unique<EnPickHit>());
    EnPickHit* pkHit = m_kRecords[m_uUsed++].get();
    pkHit->Reset(pkObject);
    return pkHit;
}

bool EnRayTriangleIntersect(const EnPoint3& kOrigin, const EnPoint3& kDirection, const EnPoint3& kV0,
                            const EnPoint3& kV1, const EnPoint3& kV2, bool bCull, EnPoint3& kPoint, f32& fT, f32& fU,
                            f32& fV)
{
    const f32 fEps = 0.00001f;
    const EnPoint3 kE1 = kV1 - kV0;
    const EnPoint3 kE2 = kV2 - kV0;
    const EnPoint3 kP = kDirection.Cross(kE2);
    const f32 fDet = kE1.Dot(kP);
    f32 fU0 = 0.0f, fV0 = 0.0f, fT0 = 0.0f;
    if (fDet >= fEps) {
        const EnPoint3 kT = kOrigin - kV0;
        fU0 = kT.Dot(kP);
        if (fU0 < 0.0f || fU0 > fDet)
            return false;
        const EnPoint3 kQ = kT.Cross(kE1);
        fV0 = kDirection.Dot(kQ);
        if (fV0 < 0.0f || fU0 + fV0 > fDet)
            return false;
        fT0 = kE2.Dot(kQ);
        if (fT0 < 0.0f)
            return false;
    } else if (fDet <= -fEps && !bCull) {
        // Seen from behind every quantity has the determinant's sign.
        const EnPoint3 kT = kOrigin - kV0;
        fU0 = kT.Dot(kP);
        if (fU0 > 0.0f || fU0 < fDet)
            return false;
        const EnPoint3 kQ = kT.Cross(kE1);
        fV0 = kDirection.Dot(kQ);
        if (fV0 > 0.0f || fU0 + fV0 < fDet)
            return false;
        fT0 = kE2.Dot(kQ);
        if (fT0 > 0.0f)
            return false;
    } else {
        return false;
    }
    fU = fU0 / fDet;
    fV = fV0 / fDet;
    fT = fT0 / fDet;
    kPoint = kOrigin + kDirection * fT;
    return true;
}
