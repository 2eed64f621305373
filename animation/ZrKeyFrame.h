// ZrKeyFrame, ZrKeyFrameLine: a line measures one slowly changing quantity of the world (time of day, season,
// weather) as a float, with hysteresis; key frames are named marks on it that interpolators blend between.
#pragma once

#include "core/ZrRefPtr.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrKeyFrameLine;

class ZrKeyFrame : public ZrObject
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The required "value", in [0, FLT_MAX].
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        f32 m_fValue = -1.0f;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    f32 GetValue() const { return m_fValue; }
    void SetValue(f32 value) { m_fValue = value; }
    ZrKeyFrameLine* GetLine() const { return m_pLine; }
    void SetLine(ZrKeyFrameLine* line) { m_pLine = line; }

private:
    f32 m_fValue = -1.0f;
    ZrKeyFrameLine* m_pLine = nullptr;
};

class ZrKeyFrameLine : public ZrLevelComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The optional "tolerance" and only "key_frame" children, listed from the last to the first.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        std::vector<ZrRefPtr<ZrKeyFrame>> m_kKeyFrames;
        f32 m_fTolerance = 0.0f;
    };

    ZrKeyFrameLine();
    ~ZrKeyFrameLine() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // True when the values wrap around with period 1.
    virtual bool IsCyclic() const = 0;
    virtual f32 ComputeValue(ZrUpdateContext& context) = 0;

    // The forced value when set, else the computed one; the current value moves only by more than the tolerance.
    f32 GetValue(ZrUpdateContext& context);
    // 0 counts as set; below 0 clears.
    void SetForcedValue(f32 value) { m_fForcedValue = value; }
    void ClearForcedValue() { m_fForcedValue = -1.0f; }
    f32 GetForcedValue() const { return m_fForcedValue; }
    f32 GetTolerance() const { return m_fTolerance; }
    void SetTolerance(f32 tolerance) { m_fTolerance = tolerance; }

    // Takes a reference and becomes the key frame's line.
    void AddKeyFrame(ZrKeyFrame* keyFrame);
    void ClearKeyFrames();
    u32 GetKeyFrameCount() const { return u32(m_kKeyFrames.size()); }
    ZrKeyFrame* GetKeyFrame(u32 index) const { return index < m_kKeyFrames.size() ? m_kKeyFrames[index].Get() : nullptr; }

private:
    std::vector<ZrRefPtr<ZrKeyFrame>> m_kKeyFrames;
    f32 m_fForcedValue = -1.0f;
    f32 m_fCurrentValue = -1.0f;
    f32 m_fTolerance = 0.0f;
};
