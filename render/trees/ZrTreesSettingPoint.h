// ZrTreesSettingPoint and ZrTreesSettingController: interpolation points that carry an optional projected colour
// of the trees, and the entity through which the interpolation system reads and writes it in the trees manager's
// render information. Only points with a colour (flag bit 0) change it.
#pragma once

#include "animation/ZrInterpolator.h"
#include "app/ZrEntity.h"

class ZrTreesSettingController : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrTreesSettingPoint : public ZrInterpolationPoint
{
public:
    static constexpr u32 FLAG_PROJECTED_COLOUR = 0x1;

    ZrTreesSettingPoint();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // An optional "projected_color" child whose "value" is the colour; false only when that colour is unreadable.
    bool Load(ZrGameStream& stream) override;
    // The child only when the point carries a colour.
    bool Save(ZrGameStream& stream) override;
    void AddChangeFlags(const ZrInterpolationPoint& source, u32 bits) override;
    void Capture(ZrObject* target) override;
    void Apply(ZrObject* target) override;
    void BeginBlend() override;
    void Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount) override;

    const f32* GetProjectedColour() const { return m_kProjectedColour; }
    void SetProjectedColour(f32 r, f32 g, f32 b)
    {
        m_kProjectedColour[0] = r;
        m_kProjectedColour[1] = g;
        m_kProjectedColour[2] = b;
        m_uMask |= FLAG_PROJECTED_COLOUR;
    }

    // The trees manager's projected colour (three floats); nothing without a manager.
    static bool GetTreesProjectedColour(f32* colour);
    static void SetTreesProjectedColour(const f32* colour);

private:
    f32 m_kProjectedColour[3] = {1, 1, 1};
};
