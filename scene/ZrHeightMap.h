// ZrHeightMap: a regular grid of ground heights sampled once from an object's collision geometry and queried with
// bilinear interpolation; an engine extra-data object streamed in scene files under the class name "ZrHeightMap".
#pragma once

#include "core/ZrRefPtr.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnPoint3.h"

#include <vector>

class EnAVObject;
class ZrSceneObject;

class ZrHeightMap : public EnExtraData
{
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static constexpr EnRTTI ms_RTTI{"ZrHeightMap", &EnClassRecords::EnExtraData};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // A grid point whose ray hit nothing.
    static constexpr f32 NO_GROUND = 3.4028235e38f;

    ZrHeightMap() = default;

    // The object's map, built over its collision root on the first request; null (logged) without a root.
    static EnPointer<ZrHeightMap> GetForSceneObject(ZrSceneObject* object);
    // Samples the grid over the node's world bound and attaches the map to it as "ZrHeightMap"; false (logged, nothing
    // built) for a bound of radius 0.
    bool Build(EnAVObject* node);
    // Sizes the grid for a bound: n = ceil(2r), cell = 2r / n; false for a radius that gives no cell.
    bool SetGrid(f32 centerX, f32 centerY, f32 radius);
    // Interpolated grid position; coordinates are clamped to the grid.
    EnPoint3 GetPosition(f32 x, f32 y) const;

    u32 GetCellCount() const { return m_uCells; }
    f32 GetCellSize() const { return m_fCellSize; }
    f32 GetOriginX() const { return m_fOriginX; }
    f32 GetOriginY() const { return m_fOriginY; }
    const EnPoint3& GetPoint(u32 column, u32 row) const { return m_kPoints[row * (m_uCells + 1) + column]; }
    void SetPoint(u32 column, u32 row, const EnPoint3& point) { m_kPoints[row * (m_uCells + 1) + column] = point; }
    u32 GetPointCount() const { return u32(m_kPoints.size()); }

    static EnObject* CreateObject(const char* const*, u32);
    // The engine stream's factory entry for "ZrHeightMap", filled while the scene module runs.
    static void RegisterCreator();
    static void UnregisterCreator();

private:
    f32 m_fOriginX = 0.0f;
    f32 m_fOriginY = 0.0f;
    f32 m_fOriginZ = 0.0f;
    u32 m_uCells = 0;
    f32 m_fCellSize = 0.0f;
    std::vector<EnPoint3> m_kPoints;
};
