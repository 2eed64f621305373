// EnOrientedBox: a centre, three orthonormal axes and three half extents, the geometry of the box volume and of the
// triangle tree's nodes; fitted to points or to a mesh's positions.
#pragma once

#include "engine/main/EnPoint3.h"
#include "platform/ZrTypes.h"

class EnMesh;
class EnStream;

// centre + b0 axis0 + b1 axis1 + b2 axis2 with |bi| <= extent i; the axes of unit length.
struct EnOrientedBox
{
    EnPoint3 m_kCenter;
    EnPoint3 m_akAxis[3] = {EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f)};
    f32 m_afExtent[3] = {1.0f, 1.0f, 1.0f};

    // All fifteen floats exactly.
    bool operator==(const EnOrientedBox& k) const;
    bool operator!=(const EnOrientedBox& k) const { return !(*this == k); }

    // Centre and axes through the point reader and writer, then the extents: 60 bytes.
    void StreamLoad(EnStream& kStream);
    void StreamSave(EnStream& kStream) const;

    // When some span is empty: world axes and half spans (0.1 where not positive), the centre untouched, true.
    // Otherwise the box is left as it is and false.
    bool SetFromMinMax(f32 fMinX, f32 fMaxX, f32 fMinY, f32 fMaxY, f32 fMinZ, f32 fMaxZ);
    // Encloses the points: axis-aligned around their mean when they are flat along a world axis, else along the
    // eigenvectors of their covariance.
    void FitPoints(u16 uCount, const EnPoint3* pkPoints);
    // The same over the float3 positions of every submesh's region; false (box untouched) when the mesh has no
    // such positions or none at all.
    bool FitMeshPositions(const EnMesh* pkMesh);
};
