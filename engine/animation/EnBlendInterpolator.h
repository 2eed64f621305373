// EnBlendInterpolator: mixes the values of several child interpolators by priority, weight and ease spinner; the six
// subclasses blend one value type each (transform, quaternion, point3, float, colour, bool).
#pragma once

#include "engine/animation/EnInterpolator.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnBlendTransformInterpolator{"EnBlendTransformInterpolator", &EnBlendInterpolator};
inline constexpr EnRTTI EnBlendQuaternionInterpolator{"EnBlendQuaternionInterpolator", &EnBlendInterpolator};
inline constexpr EnRTTI EnBlendPoint3Interpolator{"EnBlendPoint3Interpolator", &EnBlendInterpolator};
inline constexpr EnRTTI EnBlendFloatInterpolator{"EnBlendFloatInterpolator", &EnBlendInterpolator};
inline constexpr EnRTTI EnBlendColorInterpolator{"EnBlendColorInterpolator", &EnBlendInterpolator};
inline constexpr EnRTTI EnBlendBoolInterpolator{"EnBlendBoolInterpolator", &EnBlendInterpolator};
} // namespace EnClassRecords

class EnBlendInterpolator : public EnInterpolator
{
    EN_DECLARE_RTTI(EnBlendInterpolator)

public:
    static constexpr u8 INVALID_INDEX = 255;
    static constexpr u8 ms_ucArrayGrowBy = 2;

    struct InterpArrayItem
    {
        EnPointer<EnInterpolator> m_spInterpolator;
        f32 m_fWeight = 0.0f;
        f32 m_fNormalizedWeight = 0.0f;
        i8 m_cPriority = 0;
        f32 m_fEaseSpinner = 0.0f;
        f32 m_fUpdateTime = -FLT_MAX;
        void Clear();
    };

    EnBlendInterpolator() = default;
    EnBlendInterpolator(bool bManagerControlled, f32 fWeightThreshold, u8 uArraySize);
    ~EnBlendInterpolator() override;

    virtual u8 AddInterpInfo(EnInterpolator* pkInterpolator, f32 fWeight, i8 cPriority = 0, f32 fEaseSpinner = 1.0f);
    virtual EnPointer<EnInterpolator> RemoveInterpInfo(u8 uIndex);
    virtual bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator) const = 0;
    virtual bool ReallocateArrays();

    void Collapse() override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    void StreamLoad(EnStream& kStream) override;
    // Every object is loaded by now: children that lead back to this interpolator fail the load as damaged.
    void StreamLink(EnStream& kStream) override;
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

    void ComputeNormalizedWeights();
    u8 GetHighestWeightedIndex() const;

    u8 GetArraySize() const { return m_ucArraySize; }
    u8 GetInterpCount() const { return m_ucInterpCount; }
    u8 GetSingleIdx() const { return m_ucSingleIdx; }
    i8 GetHighPriority() const { return m_cHighPriority; }
    i8 GetNextPriority() const { return m_cNextHighPriority; }
    EnInterpolator* GetInterpolator(u8 u) const { return u < m_ucArraySize ? m_pkInterpArray[u].m_spInterpolator.Get() : nullptr; }
    f32 GetWeight(u8 u) const { return u < m_ucArraySize ? m_pkInterpArray[u].m_fWeight : 0.0f; }
    f32 GetNormalizedWeight(u8 u) const { return u < m_ucArraySize ? m_pkInterpArray[u].m_fNormalizedWeight : 0.0f; }
    void SetWeight(u8 u, f32 f);
    void SetPriority(u8 u, i8 c);
    void SetEaseSpinner(u8 u, f32 f);
    void SetUpdateTime(u8 u, f32 f);
    void SetSingleUpdateTime(f32 f) { m_fSingleTime = f; }
    void SetWeightThreshold(f32 f) { m_fWeightThreshold = f, Dirty(); }
    bool GetManagerControlled() const { return (m_uFlags & MANAGER_CONTROLLED) != 0; }
    void SetOnlyUseHighestWeight(bool b);
    bool GetOnlyUseHighestWeight() const { return (m_uFlags & ONLY_HIGHEST) != 0; }

protected:
    enum : u8 { MANAGER_CONTROLLED = 1, ONLY_HIGHEST = 2, WEIGHTS_DIRTY = 4 };

    void Dirty();
    void ComputePriorities();
    // The new object of a clone gets the base's part.
    void CopyBlendMembers(EnBlendInterpolator& k, EnCloningProcess& kProcess);
    // The single child's answer at the time it is asked for (the single time when manager-controlled); 0 unset.
    bool SingleTime(f32 fTime, f32& fAt) const;
    // Calls the child of every weighted entry at its time; a child without value takes its weight from the total.
    template <class F>
    f32 Blend(f32 fTime, F&& fnEach)
    {
        f32 fTotal = 1.0f;
        for (u8 u = 0; u < m_ucArraySize; ++u) {
            InterpArrayItem& k = m_pkInterpArray[u];
            if (!k.m_spInterpolator || !(k.m_fNormalizedWeight > 0.0f))
                continue;
            const f32 fAt = GetManagerControlled() ? k.m_fUpdateTime : fTime;
            if (fAt == -FLT_MAX || !fnEach(*k.m_spInterpolator, fAt, k.m_fNormalizedWeight))
                fTotal -= k.m_fNormalizedWeight;
        }
        return fTotal;
    }

    u8 m_uFlags = 0;
    u8 m_ucArraySize = 0;
    u8 m_ucInterpCount = 0;
    u8 m_ucSingleIdx = INVALID_INDEX;
    i8 m_cHighPriority = -128;
    i8 m_cNextHighPriority = -128;
    InterpArrayItem* m_pkInterpArray = nullptr;
    EnInterpolator* m_pkSingleInterpolator = nullptr;
    f32 m_fWeightThreshold = 0.0f;
    f32 m_fSingleTime = -FLT_MAX;
    f32 m_fHighSumOfWeights = -FLT_MAX;
    f32 m_fNextHighSumOfWeights = -FLT_MAX;
    f32 m_fHighEaseSpinner = -FLT_MAX;
};

#define EN_DECLARE_BLEND_INTERPOLATOR(className, valueType, query)                                                 \
    class className : public EnBlendInterpolator                                                                   \
    {                                                                                                              \
        EN_DECLARE_RTTI(className)                                                                                 \
                                                                                                                   \
    public:                                                                                                        \
        using EnInterpolator::Update;                                                                              \
        static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                \
        className() = default;                                                                                     \
        className(bool bManagerControlled, f32 fWeightThreshold = 0.0f, u8 uArraySize = 2)                         \
            : EnBlendInterpolator(bManagerControlled, fWeightThreshold, uArraySize)                                \
        {                                                                                                          \
        }                                                                                                          \
        EnObject* CreateClone(EnCloningProcess& kProcess) override;                                                \
        bool InterpolatorIsCorrectType(EnInterpolator* pk) const override { return pk && pk->query(); }            \
        bool query() const override { return true; }                                                               \
        bool Update(f32 fTime, EnObjectNET* pkTarget, valueType& kValue) override;                                 \
        void StreamLoad(EnStream& kStream) override;                                                               \
        void StreamSave(EnStream& kStream) override;                                                               \
        bool IsEqual(EnObject* pkOther) override;                                                                  \
        void GetViewerStrings(EnViewerStringArray* pkStrings) override;                                            \
                                                                                                                   \
    private:                                                                                                       \
        bool Blended(f32 fTime, EnObjectNET* pkTarget, valueType& kValue);                                         \
        /* The stored value, after the base's part. */                                                             \
        void CopyValue(className& k) const;                                                                        \
        void LoadValue(EnStream& kStream);                                                                         \
        void SaveValue(EnStream& kStream) const;                                                                   \
        bool EqualValue(const className& k) const;

EN_DECLARE_BLEND_INTERPOLATOR(EnBlendTransformInterpolator, EnQuatTransform, IsTransformValueSupported)
};
EN_DECLARE_BLEND_INTERPOLATOR(EnBlendQuaternionInterpolator, EnQuaternion, IsQuaternionValueSupported)
    EnQuaternion m_kQuaternionValue{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
};
EN_DECLARE_BLEND_INTERPOLATOR(EnBlendPoint3Interpolator, EnPoint3, IsPoint3ValueSupported)
    EnPoint3 m_kPoint3Value{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    u8 m_bValidValue = 0;
};
EN_DECLARE_BLEND_INTERPOLATOR(EnBlendFloatInterpolator, f32, IsFloatValueSupported)
    f32 m_fFloatValue = -FLT_MAX;
};
EN_DECLARE_BLEND_INTERPOLATOR(EnBlendColorInterpolator, EnColorA, IsColorValueSupported)
    EnColorA m_kColorValue{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    u8 m_bValidValue = 0;
};
EN_DECLARE_BLEND_INTERPOLATOR(EnBlendBoolInterpolator, bool, IsBoolValueSupported)
    u8 m_bBoolValue = 2;
};

#undef EN_DECLARE_BLEND_INTERPOLATOR
