// EnControllerManager: sequence data, activation from the pool, the update's rank sort and blended prefix, and the
// retirement of sequences nobody else holds.
#include "engine/animation/EnControllerManager.h"

#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

#include <cstring>
#include <utility>

EnObject* EnControllerManager::CreateObject(const char* const*, u32)
{
    return new EnControllerManager;
}

EnControllerManager::EnControllerManager(EnAVObject* pkTarget, bool bCumulative, EnPoseBinding* pkBinding,
                                         bool bMoveAccumTransform)
{
    Init(pkTarget, bCumulative, pkBinding, bMoveAccumTransform);
}

EnControllerManager::~EnControllerManager()
{
    SetPoolSizeLimit(0);
    for (size_t i = m_kActive.size(); i-- > 0;)
        if (m_kActive[i])
            RetireSequence(m_kActive[i]);
    m_kActive.clear();
    RemoveAllSequenceData();
    m_pkSkinLOD = nullptr;
}

void EnControllerManager::Init(EnAVObject* pkTarget, bool bCumulative, EnPoseBinding* pkBinding,
                               bool bMoveAccumTransform)
{
    SetTarget(pkTarget);
    m_bMoveAccumTransform = bMoveAccumTransform;
    if (!m_spPalette) {
        auto* pk = new EnDefaultAVObjectPalette;
        pk->SetScene(pkTarget);
        m_spPalette = pk;
    }
    m_pkSkinLOD = FindSkinningLODController(pkTarget);
    EnNode* pkRoot = nullptr;
    if (bCumulative) {
        pkRoot = FindAccumRoot(pkTarget);
        m_bCumulative = pkRoot != nullptr;
    }
    m_spBinding = pkBinding ? pkBinding : new EnPoseBinding(pkRoot);
    m_spBlender = new EnPoseBlender;
    m_spBlender->Init(this, m_spBinding);
    m_spHandler = new EnMultiTargetPoseHandler(this, bMoveAccumTransform);
}

//-----------------------------------------------------------------------------
// sequence data
//-----------------------------------------------------------------------------

bool EnControllerManager::AddSequenceData(EnSequenceData* pkData)
{
    // Before Init (a manager loaded without a target) there is nothing to bind, blend or apply with.
    if (!pkData || !IsStarted())
        return false;
    m_kData.push_back(pkData);
    std::vector<const EnEvaluator*> kEvaluators;
    for (u32 i = 0; i < pkData->GetEvaluatorCount(); ++i)
        if (const EnEvaluator* pk = pkData->GetEvaluatorAt(i))
            kEvaluators.push_back(pk);
    if (!kEvaluators.empty())
        m_spBinding->AddBindings(kEvaluators.data(), u32(kEvaluators.size()));
    if (pkData->GetAccumRootName().IsNull() && !m_spBinding->GetAccumRootName().IsNull())
        pkData->SetAccumRootName(m_spBinding->GetAccumRootName());
    if (pkData->GetEvaluatorCount() > m_usLargestEvaluators)
        m_usLargestEvaluators = u16(pkData->GetEvaluatorCount() < 0xFFFF ? pkData->GetEvaluatorCount() : 0xFFFF);
    u32 uBases = 0;
    const u32 uSize = pkData->GetScratchPadBufferSize(m_bCumulative, m_spPalette, uBases);
    if (uSize > m_uLargestScratchPad)
        m_uLargestScratchPad = uSize;
    if (uBases > m_usLargestBasisCount)
        m_usLargestBasisCount = u16(uBases < 0xFFFF ? uBases : 0xFFFF);
    if (m_spHandler)
        m_spHandler->RebuildTargets();
    return true;
}

EnPointer<EnSequenceData> EnControllerManager::RemoveSequenceData(EnSequenceData* pkData)
{
    if (!pkData)
        return nullptr;
    pkData->RemoveStateListener(nullptr, this);
    for (size_t i = 0; i < m_kData.size(); ++i)
        if (m_kData[i] == pkData) {
            EnPointer<EnSequenceData> sp = m_kData[i];
            m_kData.erase(m_kData.begin() + i);
            return sp;
        }
    return nullptr;
}

void EnControllerManager::RemoveAllSequenceData()
{
    for (const auto& sp : m_kData)
        if (sp)
            sp->RemoveStateListener(nullptr, this);
    m_kData.clear();
}

bool EnControllerManager::OwnsSequenceData(const EnSequenceData* pkData) const
{
    if (!pkData)
        return false;
    for (const auto& sp : m_kData)
        if (sp == pkData)
            return true;
    return false;
}

EnSequenceData* EnControllerManager::GetSequenceDataByName(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (const auto& sp : m_kData)
        if (sp && !sp->GetName().IsNull() && std::strcmp(sp->GetName().GetString(), pcName) == 0)
            return sp;
    return nullptr;
}

//-----------------------------------------------------------------------------
// activation
//-----------------------------------------------------------------------------

EnControllerSequence* EnControllerManager::ActivateSequence(EnSequenceData* pkData, i32 iPriority, f32 fWeight,
                                                            f32 fEaseInTime, EnControllerSequence* pkTimeSync,
                                                            f32 fFrequency, f32 fStartTime, bool bBlendIn,
                                                            bool bHoldStartFrame)
{
    if (!OwnsSequenceData(pkData) || !IsStarted())
        return nullptr;
    if (pkTimeSync && !pkData->CanSyncTo(pkTimeSync->GetTextKeys()))
        return nullptr;
    EnPointer<EnControllerSequence> sp = TakeFromPool();
    if (sp) {
        EnControllerSequence& k = *sp;
        k.m_fUnboundedTime = k.m_fLastScaledTime = k.m_fOffset = EnControllerSequence::UNSET;
        k.m_fEaseStart = k.m_fEaseEnd = EnControllerSequence::UNSET;
        k.m_fEaseSpinner = k.m_fTransSpinner = 0.0f;
    } else {
        sp = new EnControllerSequence;
    }
    EnControllerSequence& k = *sp;
    k.m_iActivationID = i32(++m_uActivationCounter);
    k.m_spSeqData = pkData;
    k.m_iPriority = iPriority;
    k.SetWeight(fWeight);
    k.m_fDuration = pkData->GetDuration();
    if (pkData->GetCycleType() == EnSequenceData::LOOP || pkData->GetCycleType() == EnSequenceData::CLAMP)
        k.m_uCycleType = pkData->GetCycleType();
    k.m_spTextKeys = pkData->GetTextKeys();
    k.m_fFrequency = fFrequency == DATA_FREQUENCY ? pkData->GetFrequency() : fFrequency;
    k.m_fStartFrame = fStartTime != EnControllerSequence::UNSET ? fStartTime / k.m_fFrequency
                                                                 : EnControllerSequence::UNSET;
    k.m_bHoldStartFrame = false;
    if (fEaseInTime > 0.0f) {
        if (bBlendIn) {
            k.m_eState = EnControllerSequence::TRANSDEST;
            k.m_bHoldStartFrame = bHoldStartFrame;
        } else {
            k.m_eState = EnControllerSequence::EASINGIN;
        }
        k.m_fEaseStart = EnControllerSequence::UNSET;
        k.m_fEaseEnd = fEaseInTime;
    } else {
        k.m_eState = EnControllerSequence::ANIMATING;
    }
    k.m_fLastTime = EnControllerSequence::UNSET;
    k.m_spPartner = pkTimeSync;
    m_kActive.push_back(sp);
    if (!k.m_pkOwner)
        k.m_pkOwner = this;
    if (!k.m_spPoseBuffer)
        k.m_spPoseBuffer = new EnPoseBuffer(m_spBinding);
    else if (!k.m_spPoseBuffer->GrowToBinding(false, false))
        k.m_spPoseBuffer->InvalidateAllItems();
    if (!k.m_spScratchPad)
        k.m_spScratchPad = new EnScratchPad(&k);
    else
        k.m_spScratchPad->Reinit(&k);
    for (u32 i = 0; i < pkData->GetStateListenerCount(); ++i) {
        const EnSequenceData::StateListener& kPair = pkData->GetStateListenerAt(i);
        if (!kPair.m_pkManager || kPair.m_pkManager == this)
            k.AddStateListener(kPair.m_pkListener);
    }
    k.Notify();
    return sp;
}

EnControllerSequence* EnControllerManager::ActivateSequence(const char* pcName, i32 iPriority, f32 fWeight,
                                                            f32 fEaseInTime, EnControllerSequence* pkTimeSync,
                                                            f32 fFrequency, f32 fStartTime, bool bBlendIn,
                                                            bool bHoldStartFrame)
{
    EnSequenceData* pk = GetSequenceDataByName(pcName);
    return pk ? ActivateSequence(pk, iPriority, fWeight, fEaseInTime, pkTimeSync, fFrequency, fStartTime, bBlendIn,
                                 bHoldStartFrame)
              : nullptr;
}

bool EnControllerManager::DeactivateAll(f32 fEaseOutTime)
{
    bool bResult = false;
    // A listener told of a stop may activate another sequence: the list is walked as it was.
    const std::vector<EnPointer<EnControllerSequence>> kActive = m_kActive;
    for (const auto& sp : kActive)
        if (sp)
            bResult = sp->Deactivate(fEaseOutTime, false, false, true);
    return bResult;
}

EnControllerSequence* EnControllerManager::BlendFromSequence(EnControllerSequence* pkSource,
                                                             EnSequenceData* pkDestination, f32 fDuration,
                                                             f32 fDestStartTime, i32 iPriority, f32 fSourceWeight,
                                                             f32 fDestWeight, EnControllerSequence* pkTimeSync,
                                                             f32 fDestFrequency)
{
    if (!pkSource || pkSource->GetState() == EnControllerSequence::INACTIVE)
        return nullptr;
    return pkSource->StartBlend(pkDestination, fDuration, fDestStartTime, iPriority, fSourceWeight, fDestWeight,
                                pkTimeSync, fDestFrequency);
}

EnControllerSequence* EnControllerManager::MorphFromSequence(EnControllerSequence* pkSource,
                                                             EnSequenceData* pkDestination, f32 fDuration,
                                                             i32 iPriority, f32 fSourceWeight, f32 fDestWeight,
                                                             f32 fDestFrequency)
{
    if (!pkSource || pkSource->GetState() == EnControllerSequence::INACTIVE)
        return nullptr;
    return pkSource->StartMorph(pkDestination, fDuration, iPriority, fSourceWeight, fDestWeight, fDestFrequency);
}

//-----------------------------------------------------------------------------
// retiring and the pool
//-----------------------------------------------------------------------------

void EnControllerManager::RetireInactiveSequences(bool bForce)
{
    for (size_t i = m_kActive.size(); i-- > 0;) {
        EnControllerSequence* pk = m_kActive[i];
        if (pk && pk->GetState() == EnControllerSequence::INACTIVE && (bForce || pk->GetRefCount() == 1))
            RetireSequence(pk);
    }
}

void EnControllerManager::RetireSequence(EnControllerSequence* pkSequence)
{
    if (!pkSequence)
        return;
    // Held here: the active array may hold the last reference.
    EnPointer<EnControllerSequence> sp = pkSequence;
    if (m_spHandler)
        m_spHandler->ForgetSequence(pkSequence);
    if (m_pkAppliedController == pkSequence)
        m_pkAppliedController = nullptr;
    if (m_pkAppliedPose && m_pkAppliedPose == pkSequence->GetPoseBuffer())
        m_pkAppliedPose = nullptr;
    // The active array's reference and this one.
    if (sp->GetRefCount() == 2) {
        sp->ResetForPool();
        AddToPool(sp);
    }
    EnPointer<EnSequenceData> spData = sp->m_spSeqData;
    sp->m_spSeqData = nullptr;
    sp->m_pkOwner = nullptr;
    for (size_t i = 0; i < m_kActive.size(); ++i)
        if (m_kActive[i] == pkSequence) {
            m_kActive.erase(m_kActive.begin() + i);
            break;
        }
    if (spData && spData->IsTemporary())
        RemoveSequenceData(spData);
}

void EnControllerManager::SetPoolSizeLimit(u16 uLimit)
{
    m_usPoolLimit = uLimit;
    while (m_kPool.size() > uLimit)
        m_kPool.pop_back();
}

bool EnControllerManager::AddToPool(EnControllerSequence* pkSequence)
{
    if (!pkSequence || m_kPool.size() >= m_usPoolLimit)
        return false;
    m_kPool.push_back(pkSequence);
    return true;
}

EnPointer<EnControllerSequence> EnControllerManager::TakeFromPool()
{
    if (m_kPool.empty())
        return nullptr;
    EnPointer<EnControllerSequence> sp = m_kPool.back();
    m_kPool.pop_back();
    return sp;
}

//-----------------------------------------------------------------------------
// update
//-----------------------------------------------------------------------------

bool EnControllerManager::RanksAbove(const EnControllerSequence& a, const EnControllerSequence& b)
{
    const bool bA = a.GetState() != EnControllerSequence::INACTIVE;
    const bool bB = b.GetState() != EnControllerSequence::INACTIVE;
    if (bA != bB)
        return bA;
    if (!bA)
        return false;
    if (a.GetPriority() != b.GetPriority())
        return a.GetPriority() > b.GetPriority();
    if (a.GetEaseSpinner() != b.GetEaseSpinner())
        return a.GetEaseSpinner() > b.GetEaseSpinner();
    return a.GetEaseSpinner() * a.GetTransitionSpinner() * a.GetWeight() >
           b.GetEaseSpinner() * b.GetTransitionSpinner() * b.GetWeight();
}

void EnControllerManager::Update(f32 fTime)
{
    if (!IsActive() || !IsStarted())
        return;
    m_pkAppliedPose = nullptr;
    m_pkAppliedController = nullptr;
    m_uAppliedCount = 0;
    const u16 usLOD = m_pkSkinLOD ? u16(m_pkSkinLOD->GetCurrentBoneLOD()) : 0;
    // A sequence's listener may change the list while told: the walk keeps what it started with.
    {
        const std::vector<EnPointer<EnControllerSequence>> kActive = m_kActive;
        for (const auto& sp : kActive)
            if (sp)
                sp->Update(fTime, usLOD, true);
    }
    std::vector<EnPointer<EnControllerSequence>> kLive;
    for (const auto& sp : m_kActive)
        if (sp)
            kLive.push_back(sp);
    if (kLive.empty())
        return;
    m_kActive = std::move(kLive);
    const size_t n = m_kActive.size();
    for (bool bSwapped = true; bSwapped;) {
        bSwapped = false;
        for (size_t i = 0; i + 1 < n; ++i)
            if (RanksAbove(*m_kActive[i + 1], *m_kActive[i])) {
                std::swap(m_kActive[i], m_kActive[i + 1]);
                bSwapped = true;
            }
    }
    // The blended prefix: complete levels cut off what lies below the second, or below a fully eased top.
    bool bHaveLevel = false;
    i32 c = 0;
    f32 w = 0.0f;
    u32 uLevels = 0, k = 0;
    for (; k < n; ++k) {
        const EnControllerSequence& s = *m_kActive[k];
        if (s.GetState() == EnControllerSequence::INACTIVE)
            break;
        if (bHaveLevel && s.GetPriority() < c && (w >= 1.0f || uLevels >= 2))
            break;
        const EnPoseBuffer* pkBuffer = s.GetPoseBuffer();
        const bool bComplete = !pkBuffer || !pkBuffer->GetPoseBinding() ||
                               pkBuffer->GetNumValidItems() == pkBuffer->GetPoseBinding()->GetNumTotalItems();
        if (bComplete && (!bHaveLevel || s.GetPriority() != c)) {
            if (!bHaveLevel)
                w = s.GetEaseSpinner();
            bHaveLevel = true;
            ++uLevels;
            c = s.GetPriority();
        }
    }
    if (k > 1) {
        std::vector<EnControllerSequence*> kRaw;
        for (u32 i = 0; i < k; ++i)
            kRaw.push_back(m_kActive[i]);
        EnPoseBuffer* pkResult = nullptr;
        EnControllerSequence* pkControlling = nullptr;
        if (m_spBlender->Blend(kRaw.data(), k, usLOD, pkResult, pkControlling)) {
            m_pkAppliedPose = pkResult;
            m_pkAppliedController = pkControlling;
            m_uAppliedCount = k;
        }
    } else if (k == 1) {
        m_pkAppliedPose = m_kActive[0]->GetPoseBuffer();
        m_pkAppliedController = m_kActive[0];
        m_uAppliedCount = 1;
    }
    if (m_spHandler && m_pkAppliedPose)
        m_spHandler->Update(fTime, i16(usLOD), m_pkAppliedPose, m_pkAppliedController);
    for (size_t i = m_kActive.size(); i-- > 0;) {
        EnControllerSequence* pk = m_kActive[i];
        if (pk && pk->GetState() == EnControllerSequence::INACTIVE && pk->GetRefCount() == 1)
            RetireSequence(pk);
    }
}

bool EnControllerManager::HasRequiredTargetType() const
{
    return EnDynamicCast<EnAVObject>(GetTarget()) != nullptr;
}

//-----------------------------------------------------------------------------
// the target's subtree
//-----------------------------------------------------------------------------

EnNode* EnControllerManager::FindAccumRoot(EnAVObject* pkObject)
{
    auto* pkNode = EnDynamicCast<EnNode>(pkObject);
    if (!pkNode)
        return nullptr;
    static const char SUFFIX[] = " NonAccum";
    constexpr size_t SUFFIX_LENGTH = sizeof SUFFIX - 1;
    const char* pcName = pkNode->GetName().GetString();
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i) {
        EnAVObject* pkChild = pkNode->GetAt(i);
        const char* pcChild = pkChild ? pkChild->GetName().GetString() : nullptr;
        if (!pcName || !pcChild)
            continue;
        const size_t uLength = std::strlen(pcChild);
        if (uLength >= SUFFIX_LENGTH && std::strcmp(pcChild + uLength - SUFFIX_LENGTH, SUFFIX) == 0 &&
            uLength - SUFFIX_LENGTH == std::strlen(pcName) && std::strncmp(pcChild, pcName, std::strlen(pcName)) == 0)
            return pkNode;
    }
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
        if (EnNode* pk = FindAccumRoot(pkNode->GetAt(i)))
            return pk;
    return nullptr;
}

EnSkinningLODController* EnControllerManager::FindSkinningLODController(EnAVObject* pkObject)
{
    if (!pkObject)
        return nullptr;
    for (EnTimeController* pk = pkObject->GetControllers(); pk; pk = pk->GetNext())
        if (auto* pkLOD = EnDynamicCast<EnSkinningLODController>(pk))
            return pkLOD;
    if (auto* pkNode = EnDynamicCast<EnNode>(pkObject))
        for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
            if (EnSkinningLODController* pk = FindSkinningLODController(pkNode->GetAt(i)))
                return pk;
    return nullptr;
}

//-----------------------------------------------------------------------------
// stream and clones
//-----------------------------------------------------------------------------

void EnControllerManager::StreamLoad(EnStream& kStream)
{
    EnTimeController::StreamLoad(kStream);
    u8 uCumulative = 0;
    kStream.Read(uCumulative);
    m_bCumulative = uCumulative != 0;
    kStream.ReadMultipleLinkIDs();
    if (kStream.GetFileVersion() > EnStreamVersion(10, 1, 0, 103))
        m_spPalette = EnDynamicCast<EnAVObjectPalette>(kStream.ReadLinkedObject());
    if (kStream.GetFileVersion() > EnStreamVersion(20, 5, 0, 0))
        m_spBinding = EnDynamicCast<EnPoseBinding>(kStream.ReadLinkedObject());
}

void EnControllerManager::StreamLink(EnStream& kStream)
{
    EnTimeController::StreamLink(kStream);
    const u32 n = kStream.GetNextLinkCount();
    m_kLoadedData.clear();
    for (u32 i = 0; i < n; ++i)
        if (auto* pk = EnDynamicCast<EnSequenceData>(kStream.ResolveLinkID()))
            m_kLoadedData.push_back(pk);
}

void EnControllerManager::PostLinkObject(EnStream& kStream)
{
    EnTimeController::PostLinkObject(kStream);
    // The palette drops what the load frees before the pose handler looks names up in it.
    if (m_spPalette)
        m_spPalette->PostLinkObject(kStream);
    std::vector<EnPointer<EnSequenceData>> kData = std::move(m_kLoadedData);
    m_kLoadedData.clear();
    auto* pkTarget = EnDynamicCast<EnAVObject>(GetTarget());
    // A target the load frees (only a damaged file) leaves the manager without one, and so without data.
    if (!pkTarget || !kStream.IsUnderTopObject(pkTarget))
        return;
    EnPointer<EnPoseBinding> spBinding = m_spBinding;
    Init(pkTarget, m_bCumulative, spBinding, false);
    for (const auto& sp : kData)
        AddSequenceData(sp);
}

bool EnControllerManager::RegisterStreamables(EnStream& kStream)
{
    if (!EnTimeController::RegisterStreamables(kStream))
        return false;
    for (const auto& sp : m_kData)
        if (sp && !sp->IsTemporary())
            sp->RegisterStreamables(kStream);
    if (m_spPalette)
        m_spPalette->RegisterStreamables(kStream);
    if (m_spBinding)
        m_spBinding->RegisterStreamables(kStream);
    return true;
}

void EnControllerManager::StreamSave(EnStream& kStream)
{
    EnTimeController::StreamSave(kStream);
    kStream.Write(u8(m_bCumulative ? 1 : 0));
    u32 uSaved = 0;
    for (const auto& sp : m_kData)
        uSaved += sp && !sp->IsTemporary();
    kStream.Write(uSaved);
    for (const auto& sp : m_kData)
        if (sp && !sp->IsTemporary())
            kStream.SaveLinkID(sp);
    kStream.SaveLinkID(m_spPalette);
    kStream.SaveLinkID(m_spBinding);
}

bool EnControllerManager::IsEqual(EnObject* pkOther)
{
    if (!EnTimeController::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnControllerManager*>(pkOther);
    if (m_kData.size() != pk->m_kData.size())
        return false;
    const auto Same = [](EnObject* a, EnObject* b) { return a == b || (a && b && a->IsEqual(b)); };
    for (size_t i = 0; i < m_kData.size(); ++i)
        if (!Same(m_kData[i], pk->m_kData[i]))
            return false;
    return Same(m_spBinding, pk->m_spBinding);
}

void EnControllerManager::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTimeController::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnControllerManager"));
}

EnObject* EnControllerManager::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnControllerManager;
    EnTimeController::CopyMembers(pk, kProcess);
    if (m_spPalette)
        pk->m_spPalette = static_cast<EnAVObjectPalette*>(m_spPalette->CreateClone(kProcess));
    return pk;
}

void EnControllerManager::ProcessClone(EnCloningProcess& kProcess)
{
    EnTimeController::ProcessClone(kProcess);
    auto* pkClone = static_cast<EnControllerManager*>(kProcess.FindClone(this));
    if (!pkClone || pkClone == this)
        return;
    if (m_spPalette)
        m_spPalette->ProcessClone(kProcess);
    // The clone shares the pose binding and the data; its target is the clone of this one's.
    pkClone->Init(EnDynamicCast<EnAVObject>(pkClone->GetTarget()), m_bCumulative, m_spBinding, false);
    pkClone->SetPoolSizeLimit(m_usPoolLimit);
    for (const auto& sp : m_kData)
        if (sp && !sp->IsTemporary())
            pkClone->AddSequenceData(sp);
}
