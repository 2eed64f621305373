// ZrTreeKitGrass: the kit's ground grass: the cell grid culled around the camera, the atlas rectangles of the
// blade pictures and the grass wind's sway.
#include "platform/treekit/ZrTreeKit.h"

#include <algorithm>
#include <cmath>

namespace ZrTreeKit
{
void CGrassWind::Advance(float seconds)
{
    m_fTime += seconds;
    // Primary distance and frequency lie between their low and high values by strength (parameters 3 to 6).
    const float s = std::min(std::max(m_fStrength, 0.0f), 1.0f);
    const float distance = m_afParameters[3] + (m_afParameters[4] - m_afParameters[3]) * s;
    const float frequency = m_afParameters[5] + (m_afParameters[6] - m_afParameters[5]) * s;
    const float swing = distance * s * (0.5f + 0.5f * std::sin(m_fTime * frequency));
    const float length = std::sqrt(m_vDirection.x * m_vDirection.x + m_vDirection.y * m_vDirection.y);
    const float dx = length > 0 ? m_vDirection.x / length : 0.0f, dy = length > 0 ? m_vDirection.y / length : 0.0f;
    m_afSway[0] = dx * swing;
    m_afSway[1] = dy * swing;
}

CGrass::~CGrass()
{
    for (SGrassCell* cell : m_aCells) {
        cell->~SGrassCell();
        Free(cell);
    }
}

bool CGrass::Init(const char* texture, int rows, int columns, float cellSize)
{
    if (rows < 1 || columns < 1 || !(cellSize > 0.0f)) {
        ReportError("CGrass::Init, bad atlas (%d x %d) or cell size (%g)", rows, columns, double(cellSize));
        return false;
    }
    m_kTexture.Set(texture ? texture : "");
    m_iRows = rows;
    m_iColumns = columns;
    // A new grid: every cell goes (the render interface took their buffers back), so the next cull makes the
    // visible ones anew.
    for (SGrassCell* cell : m_aCells) {
        cell->~SGrassCell();
        Free(cell);
    }
    m_aCells.clear();
    m_fCellSize = cellSize;
    m_aAtlasRects.clear();
    for (int picture = 0; picture < rows * columns; ++picture) {
        const float u0 = float(picture % columns) / float(columns), u1 = float(picture % columns + 1) / float(columns);
        const float v0 = float(picture / columns) / float(rows), v1 = float(picture / columns + 1) / float(rows);
        const float rects[8] = {u0, v0, u1, v1, u1, v0, u0, v1};
        for (float f : rects)
            m_aAtlasRects.push_back(f);
    }
    return true;
}

const float* CGrass::GetAtlasRect(int picture, int which) const
{
    if (picture < 0 || picture >= m_iRows * m_iColumns || which < 0 || which > 1)
        return nullptr;
    return m_aAtlasRects.data() + picture * 8 + which * 4;
}

void CGrass::Cull(const CView& view, CGrassCullResults& results)
{
    results.m_aVisible.clear();
    results.m_aNewlyVisible.clear();
    results.m_aReleasedBuffers.clear();
    if (m_iColumns < 1 || !(m_fCellSize > 0.0f))
        return;
    struct SCandidate
    {
        i32 m_iCol, m_iRow;
        float m_fDistance;
    };
    CArray<SCandidate> candidates;
    const Vec3& eye = view.GetCameraPos();
    const float half = m_fCellSize * 0.5f;
    const float halfHeight = (m_fHighZ - m_fLowZ) * 0.5f;
    const float radius = std::sqrt(2.0f * half * half + halfHeight * halfHeight);
    const i32 reach = i32(std::ceil(m_fFadeEnd / m_fCellSize)) + 1;
    const i32 c0 = i32(std::floor(eye.x / m_fCellSize)), r0 = i32(std::floor(eye.y / m_fCellSize));
    for (i32 r = r0 - reach; r <= r0 + reach; ++r)
        for (i32 c = c0 - reach; c <= c0 + reach; ++c) {
            const Vec3 centre{(float(c) + 0.5f) * m_fCellSize, (float(r) + 0.5f) * m_fCellSize,
                              (m_fLowZ + m_fHighZ) * 0.5f};
            const float dx = centre.x - eye.x, dy = centre.y - eye.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance - radius > m_fFadeEnd || !view.SphereIsVisible(centre, radius))
                continue;
            candidates.push_back({c, r, distance});
        }
    // Nearest first up to the reserve, ties by row then column, so the choice never depends on the walk.
    std::sort(candidates.begin(), candidates.end(), [](const SCandidate& a, const SCandidate& b) {
        if (a.m_fDistance != b.m_fDistance)
            return a.m_fDistance < b.m_fDistance;
        return a.m_iRow != b.m_iRow ? a.m_iRow < b.m_iRow : a.m_iCol < b.m_iCol;
    });
    if (candidates.size() > m_uMaxVisibleCells)
        candidates.resize(m_uMaxVisibleCells, SCandidate{0, 0, 0});
    std::sort(candidates.begin(), candidates.end(), [](const SCandidate& a, const SCandidate& b) {
        return a.m_iRow != b.m_iRow ? a.m_iRow < b.m_iRow : a.m_iCol < b.m_iCol;
    });

    CArray<SGrassCell*> kept;
    kept.reserve(candidates.size());
    for (const SCandidate& k : candidates) {
        SGrassCell* found = nullptr;
        for (SGrassCell*& cell : m_aCells)
            if (cell && cell->m_iCol == k.m_iCol && cell->m_iRow == k.m_iRow && cell->m_afBounds[2] - cell->m_afBounds[0] == m_fCellSize) {
                found = cell;
                cell = nullptr;
                break;
            }
        if (!found) {
            found = new (Alloc(sizeof(SGrassCell))) SGrassCell;
            found->m_iCol = k.m_iCol;
            found->m_iRow = k.m_iRow;
            found->m_afBounds[0] = float(k.m_iCol) * m_fCellSize;
            found->m_afBounds[1] = float(k.m_iRow) * m_fCellSize;
            found->m_afBounds[2] = found->m_afBounds[0] + m_fCellSize;
            found->m_afBounds[3] = found->m_afBounds[1] + m_fCellSize;
            results.m_aNewlyVisible.push_back(found);
        }
        kept.push_back(found);
    }
    for (SGrassCell* cell : m_aCells) {
        if (!cell)
            continue;
        if (cell->m_pBuffer)
            results.m_aReleasedBuffers.push_back(cell->m_pBuffer);
        cell->~SGrassCell();
        Free(cell);
    }
    m_aCells.Swap(kept);
    for (SGrassCell* cell : m_aCells)
        results.m_aVisible.push_back(cell);
}
} // namespace ZrTreeKit
