// EnTimeController: the shared part of every controller: timing fields, chain membership, stream and clone steps.
#include "engine/main/EnTimeController.h"

#include "engine/main/EnObjectNET.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cfloat>


EnTimeController::EnTimeController()
    : m_fLoKeyTime(FLT_MAX), m_fHiKeyTime(-FLT_MAX), m_fStartTime(-FLT_MAX), m_fLastTime(-FLT_MAX)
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
    m_spNext = EnDynamicCast<EnTimeController>(kStream.ResolveLinkID());
    m_pkTarget = EnDynamicCast<EnObjectNET>(kStream.ResolveLinkID());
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
