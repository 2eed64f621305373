// EnTimeController: the shared part of every controller: timing fields, chain membership, stream and clone steps.
#include "engine/main/EnTimeController.h"

#include "core/ZrMutex.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnObjectNET.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cfloat>
#include <cmath>

namespace
{
// The one-entry memo shared by every controller: the many controllers of one animated object that share key range,
// phase and frequency cycle the time once per frame. The play direction is part of the key, as it changes the result.
struct CycleMemo
{
    f32 m_fHi = 0.0f;
    f32 m_fLo = 0.0f;
    f32 m_fTime = 0.0f;
    u16 m_uCycle = 0xFFFF; // no cycle type: the first call fills the memo
    bool m_bBackwards = false;
    f32 m_fResult = 0.0f;
};
CycleMemo s_kMemo;
ZrMutex s_kMemoLock;
} // namespace


EnTimeController::EnTimeController()
    : m_fLoKeyTime(FLT_MAX), m_fHiKeyTime(-FLT_MAX), m_fStartTime(-FLT_MAX), m_fLastTime(-FLT_MAX),
      m_fLastScaledTime(-FLT_MAX)
{
}

EnTimeController::~EnTimeController() = default;

void EnTimeController::Start(f32 fTime)
{
    m_uFlags |= FLAG_ACTIVE;
    m_fLastTime = -FLT_MAX;
    if (m_uFlags & FLAG_APP_INIT)
        m_fStartTime = fTime;
}

void EnTimeController::Stop()
{
    m_uFlags &= ~FLAG_ACTIVE;
    m_fLastTime = -FLT_MAX;
    if (m_uFlags & FLAG_APP_INIT)
        m_fStartTime = -FLT_MAX;
}

void EnTimeController::SetTarget(EnObjectNET* pkTarget)
{
    if (pkTarget == m_pkTarget)
        return;
    EnPointer<EnTimeController> spKeep(this);
    if (m_pkTarget && m_pkTarget->GetControllers())
        m_pkTarget->RemoveController(this);
    m_pkTarget = pkTarget;
    if (pkTarget) {
        bool bInChain = false;
        for (EnTimeController* pk = pkTarget->GetControllers(); pk; pk = pk->GetNext())
            if (pk == this)
                bInChain = true;
        if (!bInChain)
            pkTarget->PrependController(this);
    }
}

f32 EnTimeController::ComputeScaledTime(f32 fTime)
{
    if (m_fStartTime == -FLT_MAX)
        m_fStartTime = fTime;
    f32 fStep;
    if (m_fLastTime == -FLT_MAX) {
        m_fScaledTime = 0.0f;
        fStep = (m_uFlags & FLAG_APP_INIT) ? 0.0f : fTime;
    } else {
        fStep = fTime - m_fLastTime;
    }
    m_fScaledTime = m_fFrequency * fStep + m_fScaledTime;
    const f32 t = m_fScaledTime + m_fPhase;
    m_fLastTime = fTime;

    const u16 uCycle = u16((m_uFlags & FLAG_CYCLE_MASK) >> 1);
    const bool bBackwards = (m_uFlags & FLAG_BACKWARDS) != 0;
    ZrMutexScope kGuard(s_kMemoLock);
    if (s_kMemo.m_fHi == m_fHiKeyTime && s_kMemo.m_fLo == m_fLoKeyTime && s_kMemo.m_fTime == t &&
        s_kMemo.m_uCycle == uCycle && s_kMemo.m_bBackwards == bBackwards)
        return s_kMemo.m_fResult;
    s_kMemo.m_fHi = m_fHiKeyTime;
    s_kMemo.m_fLo = m_fLoKeyTime;
    s_kMemo.m_fTime = t;
    s_kMemo.m_uCycle = uCycle;
    s_kMemo.m_bBackwards = bBackwards;

    const f32 fLo = m_fLoKeyTime, fHi = m_fHiKeyTime;
    f32 r = t;
    if (fHi != -FLT_MAX && fLo != FLT_MAX) {
        const f32 fSpan = fHi - fLo;
        if (uCycle == LOOP) {
            if (fSpan == 0.0f) {
                r = fLo;
            } else {
                r = fLo + std::fmod(t - fLo, fSpan);
                if (r < fLo)
                    r += fSpan;
            }
        } else if (uCycle == REVERSE) {
            if (fSpan == 0.0f) {
                r = fLo;
            } else {
                f32 w = std::fmod(t, 2.0f * fSpan);
                if (w < 0.0f)
                    w += 2.0f * fSpan;
                if (w > fSpan)
                    w = 2.0f * fSpan - w;
                r = fLo + w;
            }
        }
    }
    if (r > fHi)
        r = fHi;
    else if (r < fLo)
        r = fLo;
    if (bBackwards)
        r = fHi - (r - fLo);
    s_kMemo.m_fResult = r;
    return r;
}

bool EnTimeController::SkipUpdate(f32 fTime)
{
    if (!(m_uFlags & FLAG_ACTIVE))
        return true;
    const bool bForced = (m_uFlags & FLAG_FORCE_UPDATE) != 0;
    if (fTime == m_fLastTime && !bForced)
        return true;
    if (m_uFlags & FLAG_COMPARE_SCALED) {
        const f32 fScaled = ComputeScaledTime(fTime);
        if (fScaled == m_fLastScaledTime && !bForced)
            return true;
        m_fLastScaledTime = fScaled;
    }
    m_uFlags &= u16(~FLAG_FORCE_UPDATE);
    return false;
}

void EnTimeController::StartAnimations(EnObjectNET* pkObject, f32 fTime)
{
    if (!pkObject)
        return;
    for (EnTimeController* pk = pkObject->GetControllers(); pk; pk = pk->GetNext())
        pk->Start(fTime);
    auto* pkSpatial = EnDynamicCast<EnAVObject>(pkObject);
    if (!pkSpatial)
        return;
    for (auto* pkPos = pkSpatial->GetPropertyList().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement && pkPos->m_pkElement->GetControllers())
            StartAnimations(pkPos->m_pkElement, fTime);
    if (auto* pkNode = EnDynamicCast<EnNode>(pkObject))
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            if (EnAVObject* pkChild = pkNode->GetAt(i))
                StartAnimations(pkChild, fTime);
}

EnTimeController* EnTimeController::GetNextStreamable() const
{
    EnTimeController* pk = m_spNext;
    while (pk && !pk->IsStreamable())
        pk = pk->GetNext();
    return pk;
}

void EnTimeController::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.ReadLinkID();
    kStream.Read(m_uFlags);
    kStream.Read(m_fFrequency);
    kStream.Read(m_fPhase);
    kStream.Read(m_fLoKeyTime);
    kStream.Read(m_fHiKeyTime);
    kStream.ReadLinkID();
    m_uFlags = u16((m_uFlags | FLAG_LOADED) & ~FLAG_BIT7);
}

void EnTimeController::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    EnTimeController* pkNext = EnDynamicCast<EnTimeController>(kStream.ResolveLinkID());
    // A chain that leads back to this controller would be walked (cloned, updated) without end: the file is
    // damaged. Links are set in order, so each one closing a loop is seen here.
    for (EnTimeController* pk = pkNext; pk; pk = pk->m_spNext)
        if (pk == this) {
            kStream.SetDamaged("a controller chain leads back to itself");
            pkNext = nullptr;
            break;
        }
    m_spNext = pkNext;
    m_pkTarget = EnDynamicCast<EnObjectNET>(kStream.ResolveLinkID());
    if (m_pkTarget)
        kStream.NoteLinkedController(this);
}

bool EnTimeController::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    if (EnTimeController* pkNext = GetNextStreamable())
        pkNext->RegisterStreamables(kStream);
    return true;
}

void EnTimeController::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.SaveLinkID(GetNextStreamable());
    kStream.Write(m_uFlags);
    kStream.Write(m_fFrequency);
    kStream.Write(m_fPhase);
    kStream.Write(m_fLoKeyTime);
    kStream.Write(m_fHiKeyTime);
    kStream.SaveLinkID(m_pkTarget);
}

bool EnTimeController::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTimeController*>(pkOther);
    return m_uFlags == pk->m_uFlags && m_fFrequency == pk->m_fFrequency && m_fPhase == pk->m_fPhase &&
           m_fLoKeyTime == pk->m_fLoKeyTime && m_fHiKeyTime == pk->m_fHiKeyTime &&
           (m_pkTarget == nullptr) == (pk->m_pkTarget == nullptr);
}

void EnTimeController::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    static const char* const CYCLES[] = {"LOOP", "REVERSE", "CLAMP"};
    u32 uCycle = (m_uFlags & FLAG_CYCLE_MASK) >> 1;
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTimeController"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fFrequency", m_fFrequency));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fPhase", m_fPhase));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fLoKeyTime", m_fLoKeyTime));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fHiKeyTime", m_fHiKeyTime));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fStartTime", m_fStartTime));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fLastTime", m_fLastTime));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_pkTarget", m_pkTarget));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("anim type", (m_uFlags & FLAG_APP_INIT) ? "APP_INIT" : "APP_TIME"));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("cycle type", uCycle < 3 ? CYCLES[uCycle] : nullptr));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("Active", IsActive()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("Play Backwards", (m_uFlags & FLAG_BACKWARDS) != 0));
}

void EnTimeController::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnTimeController*>(pkClone);
    pk->m_uFlags = m_uFlags;
    pk->m_fFrequency = m_fFrequency;
    pk->m_fPhase = m_fPhase;
    pk->m_fLoKeyTime = m_fLoKeyTime;
    pk->m_fHiKeyTime = m_fHiKeyTime;
    pk->m_fStartTime = m_fStartTime;
    pk->m_fLastTime = m_fLastTime;
    pk->m_fScaledTime = m_fScaledTime;
    pk->m_fLastScaledTime = m_fLastScaledTime;
    pk->m_pkTarget = static_cast<EnObjectNET*>(kProcess.FindClone(m_pkTarget));
    if (m_spNext)
        pk->m_spNext = static_cast<EnTimeController*>(m_spNext->CreateClone(kProcess));
}

void EnTimeController::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    if (m_spNext)
        m_spNext->ProcessClone(kProcess);
}
