// The extra-data controllers: single-interpolator controllers whose real target is a named extra-data object of
// their target: a float, one element or three consecutive elements of a float array, or a colour. The extra-data
// name is the controller ID, so several controllers of one class on one target stay apart.
#pragma once

#include "engine/animation/EnInterpController.h"
#include "engine/main/EnExtraData.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnFloatExtraDataController{"EnFloatExtraDataController", &EnExtraDataController};
inline constexpr EnRTTI EnFloatsExtraDataController{"EnFloatsExtraDataController", &EnExtraDataController};
inline constexpr EnRTTI EnFloatsExtraDataPoint3Controller{"EnFloatsExtraDataPoint3Controller",
                                                          &EnExtraDataController};
inline constexpr EnRTTI EnColorExtraDataController{"EnColorExtraDataController", &EnExtraDataController};
} // namespace EnClassRecords

class EnExtraDataController : public EnSingleInterpController
{
    EN_DECLARE_RTTI(EnExtraDataController)
    EN_DECLARE_STREAM

public:
    const EnFixedString& GetExtraDataName() const { return m_kExtraDataName; }
    void SetExtraDataName(const EnFixedString& k)
    {
        m_kExtraDataName = k;
        CacheExtraData();
    }
    EnExtraData* GetCachedExtraData() const { return m_spExtraData; }
    // The target's extra data of the name, or null.
    void CacheExtraData();
    void SetTarget(EnObjectNET* pkTarget) override;
    void PostLinkObject(EnStream& kStream) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
    const char* GetCtlrID() override { return m_kExtraDataName.GetString(); }
    // A named object carrying an extra-data entry of exactly this name.
    bool IsRequiredTargetType(EnObjectNET* pkTarget) const override;

protected:
    void CopyMembers(EnExtraDataController* pkClone, EnCloningProcess& kProcess);

    EnFixedString m_kExtraDataName;
    EnPointer<EnExtraData> m_spExtraData; // neither streamed nor cloned
};

#define EN_DECLARE_EXTRA_DATA_CONTROLLER(className)                                                                \
    EN_DECLARE_RTTI(className)                                                                                     \
public:                                                                                                            \
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                    \
    EnObject* CreateClone(EnCloningProcess& kProcess) override;                                                    \
    void Update(f32 fTime) override;                                                                               \
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;                                                         \
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;                                                   \
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;                         \
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,        \
                                                 u8 uArraySize) const override;                                    \
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex = 0) const override;                 \
    using EnInterpController::UpdateValue;

class EnFloatExtraDataController : public EnExtraDataController
{
    EN_DECLARE_EXTRA_DATA_CONTROLLER(EnFloatExtraDataController)
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;
    f32 GetTargetValue() const;
};

// Element m_iFloatsExtraDataIndex of a floats array (-1 by default: reads 0, writes nothing).
class EnFloatsExtraDataController : public EnExtraDataController
{
    EN_DECLARE_EXTRA_DATA_CONTROLLER(EnFloatsExtraDataController)
    EN_DECLARE_STREAM

public:
    // "name[index]", made on the first request.
    const char* GetCtlrID() override;
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;
    f32 GetTargetValue() const;
    i32 GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(i32 i) { m_iFloatsExtraDataIndex = i; }

private:
    i32 m_iFloatsExtraDataIndex = -1;
    EnFixedString m_kCtlrID;
};

// Elements index to index + 2 of a floats array as a point.
class EnFloatsExtraDataPoint3Controller : public EnExtraDataController
{
    EN_DECLARE_EXTRA_DATA_CONTROLLER(EnFloatsExtraDataPoint3Controller)
    EN_DECLARE_STREAM

public:
    const char* GetCtlrID() override;
    bool UpdateValue(f32 fTime, const EnPoint3& kValue, u16 uIndex) override;
    EnPoint3 GetTargetValue() const;
    i32 GetFloatsExtraDataIndex() const { return m_iFloatsExtraDataIndex; }
    void SetFloatsExtraDataIndex(i32 i) { m_iFloatsExtraDataIndex = i; }

private:
    i32 m_iFloatsExtraDataIndex = -1;
    EnFixedString m_kCtlrID;
};

class EnColorExtraDataController : public EnExtraDataController
{
    EN_DECLARE_EXTRA_DATA_CONTROLLER(EnColorExtraDataController)
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    bool UpdateValue(f32 fTime, const EnColorA& kValue, u16 uIndex) override;
    EnColorA GetTargetValue() const;
};

#undef EN_DECLARE_EXTRA_DATA_CONTROLLER
