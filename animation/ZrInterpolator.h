// ZrInterpolationPoint, ZrInterpolationTarget, ZrInterpolator, ZrInterpolatorComponent: authored settings bound to
// key frames, blended on each key-frame line by where the line's value lies between two of them, averaged over the
// lines attribute by attribute and written into the object the interpolator drives.
#pragma once

#include "animation/ZrKeyFrame.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrGameStream;
class ZrRttiGenericClass;
class ZrUpdateContext;

// The blendable setting; concrete points say which attributes exist and how they are captured, blended and applied.
// A weight array of length 1 weighs every attribute alike, else entry i weighs attribute i.
class ZrInterpolationPoint : public ZrRefObject
{
public:
    explicit ZrInterpolationPoint(u32 attributeCount = 0);
    ~ZrInterpolationPoint() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Reads (writes) the point's attributes from (into) the stream's current element.
    virtual bool Load(ZrGameStream& stream);
    virtual bool Save(ZrGameStream& stream);
    // ORs the bits into the mask; concrete points also copy those attributes from the source.
    virtual void AddChangeFlags(const ZrInterpolationPoint& source, u32 bits);
    // Reads the object's current values and sets the bits of the attributes it could read.
    virtual void Capture(ZrObject* target);
    virtual void Apply(ZrObject* target);
    virtual void BeginBlend();
    virtual void Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount);
    virtual void AfterAccumulate(const ZrInterpolationPoint& point);
    virtual void EndBlend();
    virtual void FinishPair(const ZrInterpolationPoint& p, const ZrInterpolationPoint& q, f32 t);

    // This point becomes the blend of p and q at t.
    void Interpolate(const ZrInterpolationPoint& p, const ZrInterpolationPoint& q, f32 t);
    // This point becomes the per-attribute mean of the points that define each attribute.
    void Average(const std::vector<ZrInterpolationPoint*>& points);

    u32 GetMask() const { return m_uMask; }
    void SetMask(u32 mask) { m_uMask = mask; }
    bool HasAttribute(u32 bits) const { return (m_uMask & bits) == bits; }
    u32 GetAttributeCount() const { return u32(m_kWeights.size()); }

    // The weight of attribute index in the array: the only one, else its own.
    static f32 WeightOf(const f32* weights, u32 count, u32 index)
    {
        return count == 1 ? weights[0] : (index < count ? weights[index] : 0.0f);
    }

protected:
    u32 m_uMask = 0;
    f32 m_fSharedWeight = 0.0f;
    std::vector<f32> m_kWeights;
};

class ZrInterpolationTarget : public ZrObject
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The required "key_frame", then the point's own attributes from the same element.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrRefPtr<ZrInterpolationPoint> m_kPoint;
        std::vector<ZrString8> m_kKeyFrameNames;
    };

    ZrInterpolationTarget();
    ~ZrInterpolationTarget() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Takes the point and asks the scene for the key frame by name.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    ZrKeyFrame* GetKeyFrame() const { return m_kKeyFrame.Get(); }
    void SetKeyFrame(ZrKeyFrame* keyFrame) { m_kKeyFrame = keyFrame; }
    ZrInterpolationPoint* GetPoint() const { return m_kPoint.Get(); }
    void SetPoint(ZrInterpolationPoint* point) { m_kPoint = point; }
    f32 GetKeyFrameValue() const { return m_kKeyFrame ? m_kKeyFrame->GetValue() : -1.0f; }

private:
    ZrRefPtr<ZrKeyFrame> m_kKeyFrame;
    ZrRefPtr<ZrInterpolationPoint> m_kPoint;
};

class ZrInterpolator : public ZrObject
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The required "point_type" (a kind of ZrInterpolationPoint) and the "target" children.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        std::vector<ZrRefPtr<ZrInterpolationTarget>> m_kTargets;
        const ZrRttiGenericClass* m_pPointClass = nullptr;
    };

    struct Bracket
    {
        ZrInterpolationTarget* m_pLower = nullptr;
        ZrInterpolationTarget* m_pUpper = nullptr;
        f32 m_fT = 0.0f;
    };

    // Most "target" children one interpolator reads.
    static constexpr u32 MAX_TARGETS = 4096;

    ZrInterpolator();
    ~ZrInterpolator() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Blends each line's bracketing targets, averages the lines and applies the result to the driven object.
    virtual void Update(ZrUpdateContext& context);

    // Binds the driven object (null unbinds; the old object gets its captured values back).
    void SetTarget(ZrObject* object);
    ZrObject* GetTarget() const { return m_pTarget; }
    // A new point of the point class; null when the class makes none.
    ZrRefPtr<ZrInterpolationPoint> CreatePoint() const;
    static ZrRefPtr<ZrInterpolationPoint> CreatePoint(const ZrRttiGenericClass* pointClass);

    void SetPointClass(const ZrRttiGenericClass* pointClass);
    void AddTarget(ZrInterpolationTarget* target) { m_kTargets.emplace_back(target); }
    u32 GetTargetCount() const { return u32(m_kTargets.size()); }
    u32 GetGroupCount() const { return u32(m_kGroups.size()); }
    ZrInterpolationPoint* GetCurrentPoint() const { return m_kCurrentPoint.Get(); }

    // The targets around x among those defining every bit of mask; false when a side is missing on a line that
    // does not wrap.
    static bool FindBracket(const std::vector<ZrRefPtr<ZrInterpolationTarget>>& targets, f32 x, u32 mask,
                            bool cyclic, Bracket& out);

private:
    struct Group
    {
        ZrKeyFrameLine* m_pLine = nullptr;
        std::vector<ZrRefPtr<ZrInterpolationTarget>> m_kTargets;
        u32 m_uMask = 0;
        ZrRefPtr<ZrInterpolationPoint> m_kResult;
        bool m_bCyclic = false;
    };

    void Unbind();
    void BuildGroups();
    void FillMissingAttributes(Group& group);

    // Groups in the order their lines were first met.
    std::vector<Group> m_kGroups;
    ZrRefPtr<ZrInterpolationPoint> m_kCapturedPoint;
    ZrRefPtr<ZrInterpolationPoint> m_kCurrentPoint;
    std::vector<ZrRefPtr<ZrInterpolationTarget>> m_kTargets;
    std::vector<ZrInterpolationPoint*> m_kGroupResults;
    const ZrRttiGenericClass* m_pPointClass = nullptr;
    ZrObject* m_pTarget = nullptr;
};

// Runs an interpolator on its owner: the first update after an attach binds it.
class ZrInterpolatorComponent : public ZrComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrRefPtr<ZrInterpolator> m_kInterpolator;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void Update(ZrUpdateContext& context) override;
    void PreUpdate(ZrUpdateContext&) override {}
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    ZrInterpolator* GetInterpolator() const { return m_kInterpolator.Get(); }
    void SetInterpolator(ZrInterpolator* interpolator) { m_kInterpolator = interpolator; }
    bool IsBound() const { return m_bBound; }

private:
    ZrRefPtr<ZrInterpolator> m_kInterpolator;
    bool m_bBound = false;
};

// Loads an interpolator (its descriptor, registered with the stream's scene) from the stream's current element; the
// owners that embed one (switches, the interpolator component) call it. Null with the stream's error on failure.
ZrRefPtr<ZrInterpolator> ZrLoadEmbeddedInterpolator(ZrGameStream& stream);
// Writes the interpolator's descriptor into the stream's current save element.
bool ZrSaveEmbeddedInterpolator(ZrGameStream& stream, ZrInterpolator* interpolator);
