// EnTimeSyncController: the shader time controllers.
#include "engine/main/EnTimeSyncController.h"

#include "engine/main/EnObjectNET.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnViewerStrings.h"

#include <cfloat>

EnShaderTimeController::EnShaderTimeController()
{
    SetKeyTimes(-FLT_MAX, FLT_MAX);
}

EnShaderTimeController::~EnShaderTimeController() = default;

EnTimeSyncController::EnTimeSyncController()
{
    // The time is copied as it comes: no scaled time to compare before an update.
    m_uFlags = u16(m_uFlags & ~FLAG_COMPARE_SCALED);
    SetKeyTimes(0.0f, 0.0f);
}

EnTimeSyncController::~EnTimeSyncController() = default;

EnObject* EnTimeSyncController::CreateClone(EnCloningProcess& kProcess)
{
    EnTimeSyncController* pkClone = new EnTimeSyncController;
    EnTimeController::CopyMembers(pkClone, kProcess);
    return pkClone;
}

bool EnTimeSyncController::RegisterStreamables(EnStream& kStream)
{
    // Only a streamable controller may enter the stream: the owner's saved chain links no other.
    if (EnTimeController* pkNext = GetNextStreamable())
        pkNext->RegisterStreamables(kStream);
    return true;
}

void EnTimeSyncController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAppendViewerString(*pkStrings, EnViewerTitleString(GetClassName()));
}

void EnTimeSyncController::Update(f32 fTime)
{
    if (!m_pkTarget || !m_spTimeData || SkipUpdate(fTime))
        return;
    m_spTimeData->SetValue(fTime);
}

void EnTimeSyncController::SetTarget(EnObjectNET* pkTarget)
{
    EnTimeController::SetTarget(pkTarget);
    if (!pkTarget)
        return;
    const EnFixedString kName(TIME_DATA_NAME);
    if (auto* pkFound = EnDynamicCast<EnFloatExtraData>(pkTarget->GetExtraData(kName))) {
        m_spTimeData = pkFound;
        return;
    }
    m_spTimeData = new EnFloatExtraData(0.0f);
    m_spTimeData->SetName(kName);
    pkTarget->AddExtraData(kName, m_spTimeData);
}

bool EnTimeSyncController::HasRequiredTargetType() const
{
    return EnDynamicCast<EnRenderObject>(m_pkTarget) != nullptr;
}
