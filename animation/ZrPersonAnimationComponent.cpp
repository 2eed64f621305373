// ZrPersonAnimationComponent: activation, the look-up of records, the steps and their sequences, the tags, the
// locomotion plays and queries, the drag and drop states, and the class record with its script methods.
#include "animation/ZrPersonAnimationComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>

namespace
{
using C = ZrPersonAnimationComponent;
using L = ZrLabel8;
constexpr u16 PERSON_ANIMATION_FLAGS = 6;
constexpr f32 EPSILON = 1.1920929e-07f;
constexpr f32 FAST_TIME_OBJ_INTERACTION = 0.05f;
constexpr size_t FIRED_TAGS_KEPT = 16;

const ZrFsmState<C> s_kXmlLoaded("xml loaded state", &C::UpdateXmlLoadedState);
const ZrFsmState<C> s_kDrag("drag the character", &C::UpdateDragState);
const ZrFsmState<C> s_kDrop("drop the character", &C::UpdateDropState);
const ZrFsmState<C> s_kNever("shold never be here", &C::UpdateNeverState);

void BuildPersonAnimation(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<C, &C::ScriptRestartMethod>(type, "Restart");
    ZrRttiRegisterMethod<C, &C::IsBusy>(type, "IsBusy");
    ZrRttiRegisterMethod<C, &C::IsActing>(type, "IsActing");
    ZrRttiRegisterMethod<C, &C::IsStanding>(type, "IsStanding");
    // The callers' names.
    ZrRttiRegisterMethod<C, &C::IsKickingBallWithFoot>(type, "IsKickingBallWithFoot");
    ZrRttiRegisterMethod<C, &C::IsTurningOrFinishingTurn>(type, "IsTurningOrFinishingTurn");
    ZrRttiRegisterMethod<C, &C::GetAnimationEndTime>(type, "GetAnimationEndTime");
    ZrRttiRegisterMethod<C, &C::SetBallInHands>(type, "SetBallInHands");
    ZrRttiRegisterMethod<C, &C::SetBlendWeight>(type, "SetBlendWeight");
    ZrRttiRegisterMethod<C, &C::GetEventTime>(type, "GetEventTime");
    ZrRttiRegisterMethod<C, &C::GetJumpAbility>(type, "GetJumpAbility");
    ZrRttiRegisterMethod<C, &C::PlayAnimationForSpeed>(type, "PlayAnimationForSpeed");
    ZrRttiRegisterMethod<C, &C::SetFrequency>(type, "SetFrequency");
    ZrRttiRegisterMethod<C, &C::ScriptGetBlendWeight>(type, "GetBlendWeight");
    ZrRttiRegisterMethod<C, &C::GetUpBodyAnimation>(type, "GetUpBodyAnimation");
    ZrRttiRegisterMethod<C, &C::StopUpBodyAnimation>(type, "StopUpBodyAnimation");
}

std::string SequenceName(const ZrEngineControllerSequence* sequence)
{
    const ZrEngineSequenceData* data = sequence ? sequence->GetSequenceData() : nullptr;
    return data ? std::string(data->GetName().CStr()) : std::string();
}

bool IsOneOf(L label, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        if (label == L(text))
            return true;
    return false;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersonAnimationComponent, "ZrPersonAnimationComponent", ZrFsmComponent,
                             RTTI_MODULE_GAME, ZrPersonAnimationComponent::CLASS_INDEX, PERSON_ANIMATION_FLAGS,
                             BuildPersonAnimation)

ZrPersonAnimationComponent::OwnerQuery ZrPersonAnimationComponent::s_pfnOwnerQuery = nullptr;
ZrPersonAnimationComponent::GenderQuery ZrPersonAnimationComponent::s_pfnGenderQuery = nullptr;
ZrPersonAnimationComponent::SoundHandler ZrPersonAnimationComponent::s_pfnSoundHandler = nullptr;
ZrPersonAnimationComponent::EndHandler ZrPersonAnimationComponent::s_pfnEndHandler = nullptr;
ZrPersonAnimationComponent::TagActionHandler ZrPersonAnimationComponent::s_pfnTagActionHandler = nullptr;

ZrPersonAnimationComponent::ZrPersonAnimationComponent()
    : m_kCharacterState("standing"), m_kObjectLabel("none")
{
}

ZrPersonAnimationComponent::~ZrPersonAnimationComponent()
{
    if (m_kManager)
        m_kManager->RemoveTagListener(this);
}

ZrPersonAnimationComponent* ZrPersonAnimationComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? static_cast<ZrPersonAnimationComponent*>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& ZrPersonAnimationComponent::XmlLoadedState() { return s_kXmlLoaded; }
const ZrFsmStateBase& ZrPersonAnimationComponent::DragState() { return s_kDrag; }
const ZrFsmStateBase& ZrPersonAnimationComponent::DropState() { return s_kDrop; }
const ZrFsmStateBase& ZrPersonAnimationComponent::NeverState() { return s_kNever; }

void ZrPersonAnimationComponent::ScriptRestartMethod()
{
    Restart();
}

f32 ZrPersonAnimationComponent::ScriptGetBlendWeight(ZrLabel8 info) const
{
    f32 weight = -1.0f;
    return GetBlendWeight(info, weight) ? weight : -1.0f;
}

f32 ZrPersonAnimationComponent::Setting(const char* key, f32 fallback)
{
    f32 value = fallback;
    if (ZrSettings::Find(key))
        ZrSettings::GetFloat(key, 1, &value);
    return value;
}

u32 ZrPersonAnimationComponent::SettingUint(const char* key, u32 fallback)
{
    u32 value = fallback;
    if (ZrSettings::Find(key))
        ZrSettings::GetValue32(key, 1, &value);
    return value;
}

f32 ZrPersonAnimationComponent::GetCharacterBaseFrequency()
{
    return Setting("ZR_CHARACTER_BASE_FREQ", 1.0f);
}

f32 ZrPersonAnimationComponent::GetActionBlendTime()
{
    return Setting("ZR_CHARACTER_ACTION_BLEND_TIME", 0.15f);
}

//-----------------------------------------------------------------------------
// Activation and update
//-----------------------------------------------------------------------------

bool ZrPersonAnimationComponent::Activate()
{
    if (m_kManager)
        return true;
    // A person the database cannot animate gets no manager of its own.
    ZrIds* ids = ZrIds::Instance();
    if (!ids)
        return false;
    auto* entity = ZrRttiKindCast<ZrEntity>(GetOwner());
    if (!entity)
        return false;
    ZrEngineControllerManager* manager = entity->GetControllerManager();
    // A skeleton with the accumulation root plays through a cumulative manager, so the gaits' root motion never
    // carries it off the entity; that motion moves the person only when his AI walks by it, else it is dropped (his
    // AI places him, as the match does).
    ZrPersonAnimationOwner owner;
    const bool rootMotion = m_bRootMotion || (DescribeOwner(owner) && owner.m_bRootMotion);
    const bool cumulative = entity->GetSceneGraphNode(ZrString8("Bip01 NonAccum")) != nullptr;
    if (!manager && entity->GetSceneGraphRoot())
        manager = entity->CreateControllerManager(cumulative);
    if (!manager)
        return false;
    manager->SetRootMotionTaken(rootMotion);
    m_kManager = manager;
    manager->AddTagListener(this);
    if (ids->GetLoadRequestCount() == 0 && !ids->AreAnimationsLoaded())
        ids->Create();
    if (!RestartCharacterState()) {
        manager->RemoveTagListener(this);
        m_kManager = nullptr;
        return false;
    }
    StopFaceSequence(0.0f);
    m_pFaceRecord = nullptr;
    SetupHeadRotation();
    return true;
}

void ZrPersonAnimationComponent::SetRootMotion(bool on)
{
    // Taken at the next activation, where the manager is made.
    m_bRootMotion = on;
}

bool ZrPersonAnimationComponent::MovesByRootMotion() const
{
    return m_kManager && m_kManager->IsRootMotionTaken();
}

ZrVec3 ZrPersonAnimationComponent::TakeDroppedRootTravel()
{
    return m_kManager ? m_kManager->TakeDroppedTravel() : ZrVec3(0.0f, 0.0f, 0.0f);
}

bool ZrPersonAnimationComponent::Deactivate()
{
    if (!m_kManager)
        return true;
    m_kLooped = nullptr;
    m_kOneShot = nullptr;
    m_kOverlay = nullptr;
    m_fOverlayStop = NO_TIME;
    m_kBase.clear();
    m_kLayers.clear();
    for (ZrRefPtr<ZrEngineControllerSequence>& head : m_kHead)
        head = nullptr;
    m_kFace = nullptr;
    m_pHeadStep = nullptr;
    m_pFaceRecord = nullptr;
    m_kManager->RemoveTagListener(this);
    m_kManager->DeactivateAll(0.0f);
    m_kManager = nullptr;
    ResetToState(&s_kXmlLoaded, m_fTime, m_fTime);
    return true;
}

void ZrPersonAnimationComponent::Update(ZrUpdateContext& context)
{
    if (!m_kManager)
        return;
    m_fTime = context.GetUpdateTime();
    const f32 step = context.GetUpdateTimeDelta();
    if (step == 0.0f)
        return;
    m_fFrameStep = step;
    if (m_kOverlay && m_fOverlayStop < m_fTime)
        StopOverlay(Setting("ZR_CHARACTER_STANDARD_BLEND_TIME", 0.1f));
    RunCurrentFsmState();
}

bool ZrPersonAnimationComponent::Restart()
{
    StopAllSequences(0.0f);
    ClearPreviousFsmState();
    ClearNextFsmState();
    m_bHeadRotationActive = false;
    m_bHeadRotationAllowed = true;
    m_kObjectLabel = L("none");
    m_bFacialExpressionEnabled = true;
    m_kCharacterState = L("standing");
    StopOverlay(0.0f);
    ClearAnimation();
    m_kUpBodyAnimation = L();
    m_kUpBodyVariant = L();
    m_bResumeAtNextStep = false;
    StopFaceSequence(0.0f);
    m_pFaceRecord = nullptr;
    m_pHeadStep = nullptr;
    return RestartCharacterState();
}

void ZrPersonAnimationComponent::RestartFrom(const ZrPersonAnimationComponent& other)
{
    Restart();
    m_fTime = other.m_fTime;
    m_bFacialExpressionEnabled = other.m_bFacialExpressionEnabled;
    m_uMood = other.m_uMood;
}

f32 ZrPersonAnimationComponent::GetFsmParameter(ZrLabel8 label) const
{
    if (label == L("Walk"))
        return m_fWalk;
    if (label == L("Speed"))
        return m_fSpeed;
    return 0.0f;
}

bool ZrPersonAnimationComponent::OnAnimationTag(ZrEngineSequenceDataTag* tag, u32)
{
    if (!tag || !GetOwner() || !s_pfnSoundHandler)
        return false;
    if (tag->GetType() == ZrEngineSequenceDataTag::TAG_SOUND)
        return s_pfnSoundHandler(GetOwner(), SOUND_START, tag->GetName().CStr());
    if (tag->GetType() == ZrEngineSequenceDataTag::TAG_SOUND_END)
        return s_pfnSoundHandler(GetOwner(), SOUND_END, tag->GetName().CStr());
    return false;
}

//-----------------------------------------------------------------------------
// States and look-up
//-----------------------------------------------------------------------------

void ZrPersonAnimationComponent::StoreCharacterState(ZrLabel8 state)
{
    if (state != L("keep_same_state"))
        m_kCharacterState = state;
}

bool ZrPersonAnimationComponent::SetCharacterState(ZrLabel8 state)
{
    StoreCharacterState(state);
    ++m_uCharacterStateRestarts;
    RestartCharacterState();
    return true;
}

bool ZrPersonAnimationComponent::PlayAnimation(ZrLabel8 animation, ZrLabel8 object)
{
    m_kPlayedFirst = animation;
    m_kPlayedSecond = object;
    ++m_uPlayCount;
    return PlayAnimationAs(animation, m_kCharacterState, object);
}

bool ZrPersonAnimationComponent::PlayAnimationAs(ZrLabel8 animation, ZrLabel8 state, ZrLabel8 object)
{
    L variant;
    const ZrIds::AnimationRecord* record = FindAnimation(animation, state, object, variant);
    return PlayAnimationRecord(animation, variant, record);
}

bool ZrPersonAnimationComponent::DescribeOwner(ZrPersonAnimationOwner& out) const
{
    return s_pfnOwnerQuery && GetOwner() && s_pfnOwnerQuery(GetOwner(), out);
}

const ZrIds::AnimationRecord* ZrPersonAnimationComponent::FindAnimation(ZrLabel8 animation, ZrLabel8 state,
                                                                        ZrLabel8 object, ZrLabel8& variant) const
{
    const ZrIds* ids = ZrIds::Instance();
    const ZrIds::TargetTable* table = ids ? ids->FindAnimation(animation) : nullptr;
    if (!table)
        return nullptr;
    ZrPersonAnimationOwner owner;
    if (!DescribeOwner(owner) || !owner.m_bAgent)
        return nullptr;
    const auto has = [table](L target) { return table->count(target.m_uValue) != 0; };
    L target;
    if (owner.m_kVisualMode != L("Default") && owner.m_kVisualMode != L() && has(owner.m_kVisualMode)) {
        target = owner.m_kVisualMode;
    } else if (has(owner.m_kEntityLabel)) {
        target = owner.m_kEntityLabel;
    } else {
        const L goalkeepers("Goalkeepers"), players("Players"), people("People");
        for (auto it = owner.m_kGroups.rbegin(); it != owner.m_kGroups.rend(); ++it) {
            if (!has(*it))
                continue;
            if (target == L() || *it == goalkeepers || (*it == players && target != goalkeepers) || target == people)
                target = *it;
        }
        if (target == L()) {
            const auto inGroup = [&owner](L group) {
                return std::find(owner.m_kGroups.begin(), owner.m_kGroups.end(), group) != owner.m_kGroups.end();
            };
            target = inGroup(goalkeepers) ? goalkeepers : inGroup(players) ? players : people;
        }
    }
    const auto foundTarget = table->find(target.m_uValue);
    if (foundTarget == table->end())
        return nullptr;
    L gender;
    if (owner.m_bPerson && owner.m_kGender == L("Men"))
        gender = L("male");
    else if (owner.m_bPerson && owner.m_kGender == L("Women"))
        gender = L("female");
    else if (owner.m_bPerson && owner.m_kGender == L("Kids"))
        gender = L("kid");
    else
        return nullptr;
    const auto foundGender = foundTarget->second.find(gender.m_uValue);
    if (foundGender == foundTarget->second.end())
        return nullptr;
    const ZrIds::StateTable& states = foundGender->second;
    variant = object == L() ? L("generic") : object;
    const ZrIds::AnimationRecord* record = nullptr;
    for (L key : {m_kAnimation, state, IsSitting() ? L("sit") : L("standing")}) {
        const auto found = key == L() ? states.end() : states.find(key.m_uValue);
        if (found != states.end()) {
            record = &found->second;
            break;
        }
    }
    if (record)
        variant = ResolveVariantLabel(variant);
    return record;
}

ZrLabel8 ZrPersonAnimationComponent::ResolveVariantLabel(ZrLabel8 variant) const
{
    if (variant != L("generic"))
        return variant;
    if (m_kObjectLabel != L("none"))
        return m_kObjectLabel;
    ZrPersonAnimationOwner owner;
    const L style = DescribeOwner(owner) && owner.m_bPerson ? owner.m_kWalkStyle : L("normal");
    return style != L("normal") && style != L() ? style : variant;
}

bool ZrPersonAnimationComponent::PlayAnimationRecord(ZrLabel8 animation, ZrLabel8 variant,
                                                     const ZrIds::AnimationRecord* record)
{
    if (!record)
        return false;
    if (record->m_uFlags & FLAG_UP_BODY)
        return PlayUpBodyAnimation(animation, variant, record);
    if ((record->m_uFlags & FLAG_FORCED) && !HasFlag(FLAG_STATE_NOT_STOPPABLE))
        return StartAnimation(animation, variant, record);
    if (IsBusy())
        return false;
    if (MustFinishFirst(animation)) {
        RequestExit();
        return false;
    }
    return StartAnimation(animation, variant, record);
}

bool ZrPersonAnimationComponent::MustFinishFirst(ZrLabel8 animation) const
{
    if (!m_pRecord || m_uStep + 1 >= m_pRecord->m_kSteps.size())
        return false;
    for (const ZrIds::Condition& condition : m_pRecord->m_kPreConditions)
        if (condition.m_kName == L("no_exit_if") && condition.m_kType == animation)
            return false;
    return true;
}

void ZrPersonAnimationComponent::RequestExit()
{
    RequestNextFsmState(&s_kNever);
}

bool ZrPersonAnimationComponent::IsBusy() const
{
    if (m_iBusyOverride >= 0)
        return m_iBusyOverride != 0;
    if (m_kObjectLabel == L("ball") && HasFlag(FLAG_CONTROL_BALL_FOOT))
        return false;
    if (!m_kOneShot)
        return false;
    return m_kOneShot->GetState() != ZrEngineControllerSequence::STATE_INACTIVE;
}

bool ZrPersonAnimationComponent::PlayUpBodyAnimation(ZrLabel8 animation, ZrLabel8 variant,
                                                     const ZrIds::AnimationRecord* record)
{
    if (!record || record->m_kSteps.empty() || !m_kManager)
        return false;
    const ZrIds::AnimationStep& step = record->m_kSteps.back();
    Collected sequences = CollectStepSequences(step, variant);
    if (sequences.empty())
        return false;
    if (m_kOverlay)
        StopSequence(m_kOverlay.Get(), step.m_fEaseInTime);
    const ZrIds::SequenceEntry* entry = sequences.front().second;
    m_kOverlay = m_kManager->ActivateSequence(sequences.front().first.Get(), entry->m_iPriority, entry->m_fWeight,
                                              step.m_fEaseInTime, GetCharacterBaseFrequency(), 0.0f, -1.0f);
    m_fOverlayStop = step.m_bLooped ? NO_TIME
                                    : m_fTime + sequences.front().first->GetLength() -
                                          Setting("ZR_CHARACTER_STANDARD_BLEND_TIME", 0.1f);
    m_kUpBodyAnimation = animation;
    m_kUpBodyVariant = variant;
    return true;
}

void ZrPersonAnimationComponent::StopUpBodyAnimation()
{
    if (m_kOverlay)
        StopOverlay(Setting("ZR_CHARACTER_STANDARD_BLEND_TIME", 0.1f));
}

void ZrPersonAnimationComponent::StopOverlay(f32 blend)
{
    if (m_kOverlay)
        StopSequence(m_kOverlay.Get(), blend);
    m_kOverlay = nullptr;
    m_fOverlayStop = NO_TIME;
    m_kUpBodyAnimation = L();
    m_kUpBodyVariant = L();
}

bool ZrPersonAnimationComponent::StartAnimation(ZrLabel8 animation, ZrLabel8 variant,
                                                const ZrIds::AnimationRecord* record)
{
    const L oldAnimation = m_kAnimation, oldVariant = m_kVariant;
    const ZrIds::AnimationRecord* oldRecord = m_pRecord;
    m_kAnimation = animation;
    m_kVariant = variant;
    m_pRecord = record;
    if (!record || record->m_kSteps.empty()) {
        // The AI hears which request failed.
        TellAnimationEnd(false);
        m_kAnimation = oldAnimation;
        m_kVariant = oldVariant;
        m_pRecord = oldRecord;
        return false;
    }
    const u32 oldStep = m_uStep;
    PrepareSteps();
    if (!RunStep()) {
        TellAnimationEnd(false);
        m_kAnimation = oldAnimation;
        m_kVariant = oldVariant;
        m_pRecord = oldRecord;
        m_uStep = oldStep;
        return false;
    }
    m_kPreviousAnimation = oldAnimation;
    m_kPreviousVariant = oldVariant;
    m_pPreviousRecord = oldRecord;
    return true;
}

bool ZrPersonAnimationComponent::RestartCharacterState()
{
    const L animation = GetActionStateAnimation(m_kCharacterState);
    L variant;
    const ZrIds::AnimationRecord* record = FindAnimation(animation, m_kCharacterState, L(), variant);
    if (!record)
        return false;
    return StartAnimation(animation, variant, record);
}

ZrLabel8 ZrPersonAnimationComponent::GetActionStateAnimation(ZrLabel8 state) const
{
    const ZrIds* ids = ZrIds::Instance();
    const ZrIds::ActionStateInfo* info = ids ? ids->FindActionState(state) : nullptr;
    return info ? info->m_kAnimationName : L();
}

ZrRefPtr<ZrEngineSequenceData> ZrPersonAnimationComponent::LoadSequenceData(const ZrPath& path)
{
    ZrSequenceManager* sequences = ZrSequenceManager::Instance();
    if (!sequences && !m_bReportedNoSequences) {
        // Once a person: without it none of his sequences loads and he stands unposed.
        m_bReportedNoSequences = true;
        ZR_LOG_WARNING("No sequence manager loads the person's animation %s; he stays unposed.\n",
                     ZrToUtf8(path).CStr());
    }
    if (!sequences || !m_kManager)
        return nullptr;
    ZrRefPtr<ZrEngineSequenceData> data = sequences->LoadSequence(path, nullptr);
    if (data && !m_kManager->AddSequenceData(data.Get()))
        return nullptr;
    return data;
}

void ZrPersonAnimationComponent::StopAllSequences(f32 blend)
{
    for (Started& started : m_kBase)
        StopSequence(started.m_kSequence.Get(), blend);
    for (Started& started : m_kLayers)
        StopSequence(started.m_kSequence.Get(), blend);
    StopSequence(m_kLooped.Get(), blend);
    StopSequence(m_kOneShot.Get(), blend);
    m_kBase.clear();
    m_kLayers.clear();
    m_kLooped = nullptr;
    m_kOneShot = nullptr;
}

void ZrPersonAnimationComponent::ClearAnimation()
{
    m_kPreviousAnimation = m_kAnimation;
    m_kPreviousVariant = m_kVariant;
    m_pPreviousRecord = m_pRecord;
    m_kAnimation = L();
    m_kVariant = L();
    m_pRecord = nullptr;
    m_kTimeline.clear();
    m_fNextTagTime = NO_TIME;
    m_kStepDurations.clear();
}

//-----------------------------------------------------------------------------
// Steps
//-----------------------------------------------------------------------------

const ZrIds::AnimationStep* ZrPersonAnimationComponent::GetCurrentStep() const
{
    return m_pRecord && m_uStep < m_pRecord->m_kSteps.size() ? &m_pRecord->m_kSteps[m_uStep] : nullptr;
}

bool ZrPersonAnimationComponent::IsLastStep() const
{
    return !m_pRecord || m_uStep + 1 == m_pRecord->m_kSteps.size();
}

bool ZrPersonAnimationComponent::IsCompleteSequenceStep() const
{
    const ZrIds::AnimationStep* step = GetCurrentStep();
    return step && step->m_kSpecial == L("complete_sequence");
}

bool ZrPersonAnimationComponent::IsRepeatSequenceStep() const
{
    const ZrIds::AnimationStep* step = GetCurrentStep();
    return step && step->m_kSpecial == L("repeat_sequence");
}

void ZrPersonAnimationComponent::PrepareSteps()
{
    const u32 count = m_pRecord ? u32(m_pRecord->m_kSteps.size()) : 0;
    m_uStep = 0;
    if (count && (m_pRecord->m_uFlags & FLAG_RANDOM_SEQUENCE))
        m_uStep = NextRandom() % count;
    if (m_bResumeAtNextStep) {
        if (m_uStep + 1 < count)
            ++m_uStep;
        m_bResumeAtNextStep = false;
    }
    m_kStepDurations.assign(count, 0.0f);
    for (u32 i = 0; i < count; ++i) {
        const ZrIds::AnimationStep& step = m_pRecord->m_kSteps[i];
        if (i + 1 == count && step.m_bLooped)
            continue;
        std::vector<const ZrIds::SequenceEntry*> entries = step.FindEntries(m_kVariant);
        if (entries.empty())
            entries = step.FindEntries(L("generic"));
        if (entries.empty())
            continue;
        ZrRefPtr<ZrEngineSequenceData> data = LoadSequenceData(entries.front()->m_kFile);
        m_kStepDurations[i] = data ? data->GetTimeRatio() : 0.0f;
    }
}

f32 ZrPersonAnimationComponent::GetAnimationLength(ZrLabel8 animation, ZrLabel8 variant) const
{
    L resolved = variant;
    return GetRecordLength(FindAnimation(animation, m_kCharacterState, variant, resolved), resolved);
}

f32 ZrPersonAnimationComponent::GetRecordLength(const ZrIds::AnimationRecord* record, ZrLabel8 variant)
{
    ZrSequenceManager* sequences = ZrSequenceManager::Instance();
    if (!record || !sequences)
        return 0.0f;
    f32 length = 0.0f;
    for (const ZrIds::AnimationStep& step : record->m_kSteps) {
        std::vector<const ZrIds::SequenceEntry*> entries = step.FindEntries(variant);
        if (entries.empty())
            entries = step.FindEntries(L("generic"));
        const ZrRefPtr<ZrEngineSequenceData> data =
            entries.empty() ? nullptr : sequences->LoadSequence(entries.front()->m_kFile, nullptr);
        if (data)
            length += data->GetLength();
    }
    return length;
}

void ZrPersonAnimationComponent::AdvanceStep()
{
    const u32 count = m_pRecord ? u32(m_pRecord->m_kSteps.size()) : 0;
    if (count && (m_pRecord->m_uFlags & FLAG_RANDOM_SEQUENCE))
        m_uStep = NextRandom() % count;
    else
        ++m_uStep;
}

ZrPersonAnimationComponent::Collected ZrPersonAnimationComponent::CollectStepSequences(
    const ZrIds::AnimationStep& step, ZrLabel8 variant)
{
    ZrPersonAnimationOwner owner;
    const bool heels = DescribeOwner(owner) && owner.m_bPerson && owner.m_kGender == L("Women") && owner.m_bHighHeel;
    Collected found = CollectStepSequences(step, variant, heels);
    if (found.empty() && variant != L("generic"))
        found = CollectStepSequences(step, L("generic"), heels);
    // A woman in heels plays the flat-shoed sequences where the data has none for heels, rather than none at all.
    if (found.empty() && heels)
        found = CollectStepSequences(step, variant, false);
    if (found.empty() && heels && variant != L("generic"))
        found = CollectStepSequences(step, L("generic"), false);
    return found;
}

ZrPersonAnimationComponent::Collected
ZrPersonAnimationComponent::CollectStepSequences(const ZrIds::AnimationStep& step, ZrLabel8 variant, bool highHeels)
{
    std::vector<const ZrIds::SequenceEntry*> entries = step.FindEntries(variant);
    if (entries.empty())
        entries = step.FindEntries(L("generic"));
    std::vector<const ZrIds::SequenceEntry*> taken;
    if (m_pRecord && (m_pRecord->m_uFlags & FLAG_RANDOM) && !entries.empty()) {
        const u32 start = NextRandom() % u32(entries.size());
        for (u32 k = 0; k < entries.size(); ++k) {
            const ZrIds::SequenceEntry* entry = entries[(start + k) % entries.size()];
            if (entry->m_bHighHeels == highHeels) {
                taken.push_back(entry);
                break;
            }
        }
    } else {
        for (const ZrIds::SequenceEntry* entry : entries)
            if (entry->m_bHighHeels == highHeels)
                taken.push_back(entry);
    }
    Collected out;
    for (const ZrIds::SequenceEntry* entry : taken) {
        ZrRefPtr<ZrEngineSequenceData> data = LoadSequenceData(entry->m_kFile);
        if (data)
            out.emplace_back(data, entry);
    }
    return out;
}

bool ZrPersonAnimationComponent::RunStep()
{
    if (!m_kManager)
        return false;
    if (!GetCurrentStep()) {
        ZR_LOG_ERROR("%s", "Missing sequence data in the current state!");
        return false;
    }
    const bool first = m_uStep == 0 || !IsInFsmState(s_kXmlLoaded);
    const u32 start = m_uStep;
    Collected sequences = CollectStepSequences(*GetCurrentStep(), m_kVariant);
    while (sequences.empty()) {
        AdvanceStep();
        if (!GetCurrentStep() || m_uStep == start) {
            m_uStep = start;
            if (!first)
                OnAnimationEnd();
            return false;
        }
        sequences = CollectStepSequences(*GetCurrentStep(), m_kVariant);
    }
    const ZrIds::AnimationStep& step = *GetCurrentStep();
    const f32 offset = GetFsmParameter(step.m_kSkill);

    // The blend: the step's, or the entries' largest ease-in; none over layers or non-zero priorities.
    f32 blend = step.m_fEaseInTime;
    bool forceBlend = !m_kLayers.empty();
    f32 largest = -1.0f;
    for (const auto& taken : sequences) {
        if (taken.second->m_iPriority != 0)
            forceBlend = true;
        if (taken.second->m_fEaseInTime < NO_TIME)
            largest = std::max(largest, taken.second->m_fEaseInTime);
    }
    if (forceBlend)
        blend = 0.0f;
    else if (largest >= 0.0f)
        blend = largest;

    // Of the entries related to a tag of the playing sequence, the nearest wins.
    const ZrIds::SequenceEntry* winner = nullptr;
    {
        ZrEngineControllerSequence* playing = m_kOneShot ? m_kOneShot.Get() : m_kLooped.Get();
        f32 best = NO_TIME;
        for (size_t i = 0; i < sequences.size(); ++i) {
            const ZrIds::SequenceEntry* entry = sequences[i].second;
            if (entry->m_kInfo != L("previous_tag_related") || entry->m_strRelatedTag.IsEmpty())
                continue;
            bool compared = false;
            if (playing && playing->GetSequenceData()) {
                const f32 key = playing->GetSequenceData()->GetTextKeyTime(entry->m_strRelatedTag.CStr());
                if (key > NO_TAG_TIME) {
                    compared = true;
                    const f32 distance = std::fabs(key - std::max(0.0f, playing->GetLastScaledTime()));
                    if (distance < best) {
                        best = distance;
                        winner = entry;
                    }
                }
            }
            if (!compared && !winner && i + 1 == sequences.size())
                winner = entry;
        }
    }

    if (m_pRecord->m_bUpBodyAnimationDisabled)
        StopOverlay(Setting("ZR_CHARACTER_STANDARD_BLEND_TIME", 0.1f));
    for (Started& started : m_kBase)
        if (started.m_kSequence != m_kLooped)
            StopSequence(started.m_kSequence.Get(), blend);
    for (Started& started : m_kLayers)
        StopSequence(started.m_kSequence.Get(), 0.0f);
    m_kBase.clear();
    m_kLayers.clear();

    ZrRefPtr<ZrEngineControllerSequence> reference;
    bool morphed = false;
    f32 duration = -1.0f;
    for (const auto& taken : sequences) {
        const ZrIds::SequenceEntry* entry = taken.second;
        ZrEngineSequenceData* data = taken.first.Get();
        if (entry->m_kInfo == L("previous_tag_related") && winner && entry != winner)
            continue;
        f32 startFrame = entry->m_fStartTime;
        if (!entry->m_strStartTime.IsEmpty()) {
            if (entry->m_strStartTime == "start")
                startFrame = 0.0f;
            else if (entry->m_strStartTime == "end")
                startFrame = data->GetLength();
            else {
                const f32 key = data->GetTextKeyTime(entry->m_strStartTime.CStr());
                startFrame = key > NO_TAG_TIME ? key : 0.0f;
            }
        }
        const f32 frequency = entry->m_fFrequency + offset;
        const f32 easeIn = entry->m_fEaseInTime < NO_TIME ? entry->m_fEaseInTime : blend;
        ZrRefPtr<ZrEngineControllerSequence> sequence;
        if (!forceBlend && entry->m_kBlendType == L("morph") && entry->m_bTimeReference && m_kLooped) {
            sequence = m_kManager->MorphFromSequenceWrapper(m_kLooped.Get(), data, easeIn, entry->m_iPriority,
                                                            m_kLooped->GetWeight(), entry->m_fWeight, frequency,
                                                            -1.0f);
            morphed = morphed || sequence;
        }
        if (!sequence) {
            sequence = m_kManager->ActivateSequence(data, entry->m_iPriority, entry->m_fWeight,
                                                    entry->m_iPriority != 0 ? 0.0f : easeIn, frequency, startFrame,
                                                    -1.0f);
            if (!sequence) {
                ZR_LOG_ERROR("Failed to run animation sequence: %s.\n", data->GetName().CStr());
                sequence = m_kLooped;
            }
        }
        if (!reference || entry->m_bTimeReference)
            reference = reference ? (entry->m_bTimeReference ? sequence : reference) : sequence;
        if (entry->m_fDuration < NO_TIME && sequence && sequence->GetFrequency() != 0.0f)
            duration = entry->m_fDuration / sequence->GetFrequency();
        Started started{taken.first, sequence, entry};
        (entry->m_iPriority == 0 ? m_kBase : m_kLayers).push_back(started);
        m_bTurnAllowed = entry->m_kInfo != L("no_turn_allowed");
    }

    const auto animating = [](const ZrEngineControllerSequence* s) {
        return IsSequenceRunning(s) || IsSequenceStarting(s);
    };
    if (!morphed && m_kLooped && m_kLooped != reference && animating(m_kLooped.Get()))
        m_kLooped->Deactivate(blend, false, false);
    if (m_kOneShot && m_kOneShot != reference && animating(m_kOneShot.Get()))
        m_kOneShot->Deactivate(blend, false, false);
    m_kOneShot = nullptr;

    f32 end = NO_TIME;
    if (step.m_bLooped) {
        if (reference)
            m_kLooped = reference;
    } else {
        if (reference)
            m_kOneShot = reference;
        const f32 length = duration >= 0.0f ? duration : (m_kOneShot ? m_kOneShot->GetTimeRatio() : 0.0f);
        end = m_fTime - step.m_fEaseOutTime + length;
    }
    BuildTagTimeline(step);
    if (first) {
        EnterState(&s_kXmlLoaded, m_fTime);
        ClearNextFsmState();
    }
    SetEndTime(end);
    m_bHeadRotationAllowed = m_pRecord->m_bHeadRotationAvailable;
    if (m_pRecord->m_bFacialExpressionAvailable)
        EnableFaceExpression();
    else
        DisableFaceExpression();
    if (m_pRecord->m_kActionState != L() && m_pRecord->m_kActionState != L("sit") &&
        m_pRecord->m_kActionState != L("keep_same_state"))
        m_kCharacterState = m_pRecord->m_kActionState;
    return true;
}

bool ZrPersonAnimationComponent::UpdateXmlLoadedState()
{
    const ZrIds::AnimationStep* step = GetCurrentStep();
    if (!step) {
        ZR_LOG_ERROR("%s", "Missing sequence data in the current state!");
        return true;
    }
    FireDueTags();
    if (step->m_bLooped) {
        if (!HasNextFsmState() || (m_kLooped && !IsSequenceRunning(m_kLooped.Get())))
            return true;
        if (step->m_kSpecial == L("complete_sequence")) {
            if (GetEndTime() >= NO_TIME) {
                SetEndTime(GetActiveSequenceEndTime());
                return true;
            }
            if (m_fTime >= GetEndTime() - EPSILON) {
                FireRemainingTags();
                OnStepEnd();
            }
            return true;
        }
        OnStepEnd();
        return true;
    }
    if (m_fTime >= GetEndTime() - EPSILON) {
        FireRemainingTags();
        OnStepEnd();
    } else if (m_pRecord->m_bAnimationStoppable && HasNextFsmState() &&
               (!m_kOneShot || IsSequenceRunning(m_kOneShot.Get()))) {
        OnStepEnd();
    }
    return true;
}

void ZrPersonAnimationComponent::OnStepEnd()
{
    const ZrIds::AnimationStep* step = GetCurrentStep();
    if (!step || !m_pRecord)
        return;
    const bool random = (m_pRecord->m_uFlags & FLAG_RANDOM_SEQUENCE) != 0;
    if (step->m_kSpecial == L("repeat_sequence") && !HasNextFsmState()) {
        if (random)
            AdvanceStep();
        RunStep();
        return;
    }
    if (random || IsLastStep()) {
        OnAnimationEnd();
        return;
    }
    AdvanceStep();
    RunStep();
}

bool ZrPersonAnimationComponent::TellAnimationEnd(bool naturalEnd)
{
    return s_pfnEndHandler && GetOwner() && s_pfnEndHandler(GetOwner(), *this, naturalEnd);
}

void ZrPersonAnimationComponent::OnAnimationEnd()
{
    if (TellAnimationEnd(true)) {
        // The AI took over: the ended sequences fade out and the record's switch, if any, follows.
        const ZrIds::AnimationStep* step = GetCurrentStep();
        const f32 blend = step ? step->m_fEaseOutTime : 0.0f;
        for (Started& started : m_kLayers)
            StopSequence(started.m_kSequence.Get(), blend);
        for (Started& started : m_kBase)
            StopSequence(started.m_kSequence.Get(), blend);
        m_kLayers.clear();
        m_kBase.clear();
        m_bResumeAtNextStep = true;
        m_kOneShot = nullptr;
        const ZrIds::Condition* switchTo = nullptr;
        if (m_pRecord)
            for (const ZrIds::Condition& condition : m_pRecord->m_kPostConditions)
                if (condition.m_kName == L("switch_to_animation")) {
                    switchTo = &condition;
                    break;
                }
        if (switchTo) {
            const bool keep = switchTo->m_kInfo == L("keep_special_state");
            const L animation = switchTo->m_kType;
            if (PlayAnimation(animation, keep ? m_kVariant : L("generic"))) {
                if (!keep)
                    m_kVariant = L("generic");
                return;
            }
        }
        m_bResumeAtNextStep = false;
        RestartCharacterState();
        return;
    }
    // No AI took over: the character state's animation follows.
    const ZrFsmStateBase* pending = GetNextFsmState();
    const bool stance = HasFlag(FLAG_STANCE);
    if (!RestartCharacterState())
        return;
    if (!stance && pending && pending != &s_kNever)
        RequestNextFsmState(pending);
}

//-----------------------------------------------------------------------------
// Tags
//-----------------------------------------------------------------------------

void ZrPersonAnimationComponent::BuildTagTimeline(const ZrIds::AnimationStep& step)
{
    m_kTimeline.clear();
    const f32 endTime = GetActiveSequenceEndTime();
    for (const auto& tag : step.m_kTags) {
        const std::string name(tag.first.CStr());
        if (std::any_of(m_kTimeline.begin(), m_kTimeline.end(), [&name](const auto& e) { return e.first == name; }))
            continue;
        f32 time;
        if (name == "start") {
            time = m_fTime + step.m_fEaseInTime + FAST_TIME_OBJ_INTERACTION;
        } else if (name == "end") {
            time = endTime - step.m_fEaseOutTime - FAST_TIME_OBJ_INTERACTION;
        } else {
            time = GetActiveSequenceTagTime(name.c_str(), m_fTime);
            if (time <= NO_TAG_TIME) {
                ZR_LOG_ERROR("Tag %s not found in %s.\n", name.c_str(), SequenceName(GetActiveSequence()).c_str());
                time = endTime - step.m_fEaseOutTime - FAST_TIME_OBJ_INTERACTION;
            }
        }
        m_kTimeline.emplace_back(name, time);
    }
    std::stable_sort(m_kTimeline.begin(), m_kTimeline.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    m_fNextTagTime = m_kTimeline.empty() ? NO_TIME : m_kTimeline.back().second;
}

void ZrPersonAnimationComponent::FireDueTags()
{
    const ZrIds::AnimationStep* step = GetCurrentStep();
    size_t guard = m_kTimeline.size();
    while (!m_kTimeline.empty() && m_kTimeline.back().second - m_fTime <= EPSILON && guard-- > 0) {
        std::pair<std::string, f32> entry = m_kTimeline.back();
        m_kTimeline.pop_back();
        FireTagActions(entry.first);
        const ZrEngineControllerSequence* active = GetActiveSequence();
        if (step && step->m_bLooped && active && active->GetTimeRatio() > 0.0f) {
            entry.second += active->GetTimeRatio();
            const auto at = std::find_if(m_kTimeline.begin(), m_kTimeline.end(),
                                         [&entry](const auto& e) { return e.second < entry.second; });
            m_kTimeline.insert(at, entry);
        }
    }
    m_fNextTagTime = m_kTimeline.empty() ? NO_TIME : m_kTimeline.back().second;
}

void ZrPersonAnimationComponent::FireRemainingTags()
{
    const ZrIds::AnimationStep* step = GetCurrentStep();
    const f32 limit = GetActiveSequenceEndTime() + (step ? step->m_fEaseOutTime : 0.0f);
    while (!m_kTimeline.empty()) {
        const std::pair<std::string, f32> entry = m_kTimeline.back();
        m_kTimeline.pop_back();
        if (entry.second <= limit)
            FireTagActions(entry.first);
    }
    m_fNextTagTime = NO_TIME;
}

void ZrPersonAnimationComponent::FireTagActions(const std::string& tag)
{
    // The person AI carries out the tag's actions; until it does, the last tags fired are kept (a few: a person
    // plays for a whole career).
    if (m_kFiredTags.size() >= FIRED_TAGS_KEPT)
        m_kFiredTags.erase(m_kFiredTags.begin());
    m_kFiredTags.push_back(tag);
    const ZrIds::AnimationStep* step = GetCurrentStep();
    if (!step || !s_pfnTagActionHandler || !GetOwner())
        return;
    // The handler may start another animation, which changes the step: its actions are copied first.
    std::vector<ZrIds::TagEntry> actions;
    for (const auto& entry : step->m_kTags)
        if (tag == entry.first.CStr())
            actions.push_back(entry.second);
    for (const ZrIds::TagEntry& action : actions)
        s_pfnTagActionHandler(GetOwner(), *this, action);
}

//-----------------------------------------------------------------------------
// Queries
//-----------------------------------------------------------------------------

ZrEngineControllerSequence* ZrPersonAnimationComponent::GetActiveSequence() const
{
    return m_kOneShot ? m_kOneShot.Get() : m_kLooped.Get();
}

f32 ZrPersonAnimationComponent::GetActiveSequenceEndTime() const
{
    const ZrEngineControllerSequence* active = GetActiveSequence();
    if (!active)
        return m_fTime;
    const ZrIds::AnimationStep* step = GetCurrentStep();
    return m_fTime + active->GetTimeRatio() - std::max(0.0f, active->GetLastScaledTime()) -
           (step ? step->m_fEaseOutTime : 0.0f);
}

f32 ZrPersonAnimationComponent::GetSequenceTagTime(const ZrEngineControllerSequence* sequence, const char* tag,
                                                   f32 time) const
{
    const f32 found = sequence ? sequence->GetTextKeyTime(tag, time) : NO_TAG_TIME;
    if (found <= NO_TAG_TIME)
        ZR_LOG_WARNING("Tag %s not found in sequence %s!\n", tag, SequenceName(sequence).c_str());
    return found;
}

f32 ZrPersonAnimationComponent::GetActiveSequenceTagTime(const char* tag, f32 time) const
{
    return GetSequenceTagTime(GetActiveSequence(), tag, time);
}

f32 ZrPersonAnimationComponent::GetAnimationDuration() const
{
    f32 sum = 0.0f;
    for (f32 duration : m_kStepDurations)
        sum += duration;
    const ZrEngineControllerSequence* active = GetActiveSequence();
    if (m_pRecord && IsLastStep() && m_uStep < m_kStepDurations.size() && m_kStepDurations[m_uStep] == 0.0f &&
        active)
        sum += active->GetLastScaledTime();
    return sum;
}

bool ZrPersonAnimationComponent::IsTurningOrFinishingTurn() const
{
    return IsTurning() || (IsPreviousTurning() && IsSequenceEnding(GetActiveSequence()));
}

bool ZrPersonAnimationComponent::IsTurning45() const
{
    return IsOneOf(m_kAnimation, {"TURN45LEFT", "TURN45RIGHT", "TURN45LEFTSTANCESLOWRUN", "TURN45RIGHTSTANCESLOWRUN"});
}

bool ZrPersonAnimationComponent::IsTurning180() const
{
    return IsOneOf(m_kAnimation, {"TURN180LEFT", "TURN180RIGHT", "TURN180LEFTSTANCESLOWRUN",
                                  "TURN180RIGHTSTANCESLOWRUN", "TURN180STANCEWALK"});
}

bool ZrPersonAnimationComponent::IsStepping() const
{
    return IsOneOf(m_kAnimation, {"STEPFORWARD", "STEPBACKWARD", "STEPLEFT", "STEPRIGHT"});
}

bool ZrPersonAnimationComponent::IsSitting() const
{
    const ZrIds* ids = ZrIds::Instance();
    const ZrIds::ActionStateInfo* info = ids ? ids->FindActionState(m_kCharacterState) : nullptr;
    return info && info->m_kAnimationType == L("sit");
}

bool ZrPersonAnimationComponent::HasGender(ZrLabel8 gender) const
{
    if (s_pfnGenderQuery) {
        ZrLabel8 own;
        return s_pfnOwnerQuery && GetOwner() && s_pfnGenderQuery(GetOwner(), own) && own == gender;
    }
    ZrPersonAnimationOwner owner;
    return DescribeOwner(owner) && owner.m_bPerson && owner.m_kGender == gender;
}

bool ZrPersonAnimationComponent::IsMale() const
{
    return HasGender(L("Men"));
}

bool ZrPersonAnimationComponent::IsFemale() const
{
    return HasGender(L("Women"));
}

bool ZrPersonAnimationComponent::IsKid() const
{
    return HasGender(L("Kids"));
}

u32 ZrPersonAnimationComponent::GetTaskState() const
{
    if (m_iTaskStateOverride >= 0)
        return u32(m_iTaskStateOverride);
    if (IsInFsmState(s_kDrag))
        return TASK_STATE_DRAG;
    if (IsInFsmState(s_kDrop))
        return TASK_STATE_DROP;
    if (IsInFsmState(s_kXmlLoaded))
        return TASK_STATE_XML_LOADED;
    return TASK_STATE_NONE;
}

u32 ZrPersonAnimationComponent::GetCurrentGaitAnimation() const
{
    if (m_kAnimation == L("WALK"))
        return GAIT_ANIMATION_WALK;
    if (m_kAnimation == L("SLOWRUN"))
        return GAIT_ANIMATION_SLOW_RUN;
    if (m_kAnimation == L("RUN"))
        return GAIT_ANIMATION_RUN;
    if (m_kAnimation == L("STANCE"))
        return GAIT_ANIMATION_STANCE;
    return GAIT_ANIMATION_NONE;
}

//-----------------------------------------------------------------------------
// Locomotion
//-----------------------------------------------------------------------------

bool ZrPersonAnimationComponent::PlayReady()
{
    if (IsBusy())
        return false;
    if (m_kObjectLabel == L("ball") || m_kObjectLabel == L("ball_in_hands"))
        return Play("STANCE");
    return Play("READY");
}

bool ZrPersonAnimationComponent::PlayMexicanWave()
{
    f32 remaining = -1.0f;
    if (m_kAnimation == L("MEXICANWAVE")) {
        if (m_uStep <= 1)
            return true;
        if (m_kOneShot) {
            remaining = m_kOneShot->GetTimeRatio() - m_kOneShot->GetLastScaledTime();
            m_kOneShot->Deactivate(0.0f, false, false);
            m_kOneShot = nullptr;
        }
    }
    if (!Play("MEXICANWAVE"))
        return false;
    if (remaining >= 0.0f && m_kOneShot && m_kOneShot->GetFrequency() != 0.0f) {
        m_kOneShot->SetStartFrame(remaining / m_kOneShot->GetFrequency());
        SetEndTime(m_kOneShot->GetTimeRatio() + m_fTime - remaining);
    }
    return true;
}

void ZrPersonAnimationComponent::SetWalkParameter(f32 value)
{
    const f32 limit = Setting("ZR_ANIMATION_SPEED_FREQUENCY_LIMIT", 0.3f);
    m_fWalk = std::clamp(value, -limit, limit);
    if (m_kAnimation == L("WALK") && m_kLooped)
        m_kLooped->SetFrequency(GetCharacterBaseFrequency() + m_fWalk);
}

void ZrPersonAnimationComponent::SetActiveSequenceFrequency(f32 frequency)
{
    if (!(frequency > 0.0f) || !m_kManager)
        return;
    ZrEngineControllerSequence* active = GetActiveSequence();
    if (!active)
        return;
    const f32 lastTime = active->GetLastTime();
    const f32 offset = active->GetOffset();
    active->Deactivate(0.0f, false, false);
    active->Reactivate(m_kManager.Get(), active->GetPriority(), active->GetWeight(), 0.0f, frequency,
                       ZrEngineControllerSequence::UNSET_TIME, false, true);
    active->SetLastTime(lastTime);
    active->SetOffset(offset);
    if (active == m_kOneShot.Get())
        SetEndTime(GetActiveSequenceEndTime());
}

f32 ZrPersonAnimationComponent::GetActionStateSpeed(ZrLabel8 state, bool useBall) const
{
    ZrIds* ids = ZrIds::Instance();
    const ZrIds::ActionStateInfo* info = ids ? ids->FindActionState(state) : nullptr;
    if (!info)
        return 0.0f;
    if (!useBall)
        return info->m_fSpeedValue;
    const bool ball = m_kObjectLabel == L("ball");
    const f32 base = ball ? info->m_fSpeedValueWithBall : info->m_fSpeedValue;
    const f32 factor = ids->GetFrequencyFactor(state, ball);
    if (info->m_kFrequencyUsed == L("Walk"))
        return (factor + m_fWalk) * base;
    if (info->m_kFrequencyUsed == L("Speed"))
        return (factor + m_fSpeed) * base;
    return factor * base;
}

//-----------------------------------------------------------------------------
// Sequences and weights
//-----------------------------------------------------------------------------

bool ZrPersonAnimationComponent::IsSequenceRunning(const ZrEngineControllerSequence* sequence)
{
    return sequence && sequence->GetState() == EnControllerSequence::ANIMATING;
}

bool ZrPersonAnimationComponent::IsSequenceStarting(const ZrEngineControllerSequence* sequence)
{
    const u32 state = sequence ? sequence->GetState() : 0;
    return state == 2 || state == 5;
}

bool ZrPersonAnimationComponent::IsSequenceEnding(const ZrEngineControllerSequence* sequence)
{
    const u32 state = sequence ? sequence->GetState() : 0;
    return state == 3 || state == 4 || state == 6;
}

bool ZrPersonAnimationComponent::IsSequenceStopped(const ZrEngineControllerSequence* sequence)
{
    return !sequence || sequence->GetState() == ZrEngineControllerSequence::STATE_INACTIVE;
}

void ZrPersonAnimationComponent::StopSequence(ZrEngineControllerSequence* sequence, f32 easeOut)
{
    if (!IsSequenceStopped(sequence))
        sequence->Deactivate(easeOut, false, false);
}

void ZrPersonAnimationComponent::SetSequenceWeight(ZrEngineControllerSequence* sequence, f32 weight)
{
    if (sequence)
        sequence->SetWeight(std::clamp(weight, 0.0f, 1.0f));
}

bool ZrPersonAnimationComponent::SetEntryWeight(ZrLabel8 info, f32 weight)
{
    for (std::vector<Started>* list : {&m_kBase, &m_kLayers})
        for (Started& started : *list)
            if (started.m_kSequence && started.m_pEntry && started.m_pEntry->m_kInfo == info) {
                SetSequenceWeight(started.m_kSequence.Get(), weight);
                return true;
            }
    return false;
}

bool ZrPersonAnimationComponent::GetEntryWeight(ZrLabel8 info, f32& weight) const
{
    for (const std::vector<Started>* list : {&m_kBase, &m_kLayers})
        for (const Started& started : *list)
            if (started.m_kSequence && started.m_pEntry && started.m_pEntry->m_kInfo == info) {
                weight = started.m_kSequence->GetWeight();
                return true;
            }
    return false;
}

//-----------------------------------------------------------------------------
// Head and face
//-----------------------------------------------------------------------------

ZrEngineControllerSequence* ZrPersonAnimationComponent::ActivateStepSequence(const ZrIds::AnimationStep& step,
                                                                             ZrLabel8 variant)
{
    Collected sequences = m_kManager ? CollectStepSequences(step, variant, false) : Collected();
    if (sequences.empty()) {
        ZR_LOG_ERROR("%s", "Missing sequence data pointer in the head rotation");
        return nullptr;
    }
    const ZrIds::SequenceEntry* entry = sequences.front().second;
    return m_kManager->ActivateSequence(sequences.front().first.Get(), entry->m_iPriority, entry->m_fWeight,
                                        step.m_fEaseInTime, GetCharacterBaseFrequency(), 0.0f, -1.0f);
}

bool ZrPersonAnimationComponent::SetupHeadRotation()
{
    L variant;
    const ZrIds::AnimationRecord* record = FindAnimation(L("HEADROTATION"), L("standing"), L(), variant);
    if (!record || record->m_kSteps.empty())
        return false;
    m_pHeadStep = &record->m_kSteps.front();
    const char* const directions[4] = {"up", "down", "left", "right"};
    for (u32 i = 0; i < 4; ++i) {
        StopSequence(m_kHead[i].Get(), m_pHeadStep->m_fEaseInTime);
        m_kHead[i] = ActivateStepSequence(*m_pHeadStep, L(directions[i]));
        StopSequence(m_kHead[i].Get(), 0.0f);
    }
    return true;
}

bool ZrPersonAnimationComponent::EnsureHeadSequences()
{
    if (!m_pHeadStep || !m_kManager)
        return false;
    for (const ZrRefPtr<ZrEngineControllerSequence>& head : m_kHead)
        if (!head)
            return false;
    const i32 priority = m_pHeadStep->m_kEntries.empty() ? 0 : m_pHeadStep->m_kEntries.front().second.m_iPriority;
    for (ZrRefPtr<ZrEngineControllerSequence>& head : m_kHead) {
        if (!IsSequenceStopped(head.Get()) && !IsSequenceEnding(head.Get()))
            continue;
        head->Deactivate(0.0f, false, false);
        head->Reactivate(m_kManager.Get(), priority, head->GetWeight(), m_pHeadStep->m_fEaseInTime, -1.0f,
                         ZrEngineControllerSequence::UNSET_TIME, false, false);
    }
    return true;
}

void ZrPersonAnimationComponent::StopHeadRotation()
{
    const f32 t = m_pHeadStep ? m_pHeadStep->m_fEaseOutTime : 0.0f;
    for (ZrRefPtr<ZrEngineControllerSequence>& head : m_kHead) {
        if (!m_kManager || !(IsSequenceRunning(head.Get()) || IsSequenceStarting(head.Get())))
            continue;
        head->Deactivate(t, false, false);
        head->Reactivate(m_kManager.Get(), i32(SettingUint("ZR_SEQUENCE_PRIORITY_STANDARD", 0u)), head->GetWeight(),
                         0.0f, -1.0f, ZrEngineControllerSequence::UNSET_TIME, false, false);
        head->Deactivate(t, false, false);
    }
}

void ZrPersonAnimationComponent::HeadTargets(f32 angle, f32 max, f32& first, f32& second)
{
    if (angle > max + EPSILON)
        angle = max;
    else if (angle < -max - EPSILON)
        angle = -max;
    const f32 a = (angle / max + 0.5f) * 0.5f;
    const f32 b = (0.5f - angle / max) * 0.5f;
    if (a <= -EPSILON) {
        first = 0.0f;
        second = b - a;
    } else if (b <= -EPSILON) {
        first = a - b;
        second = 0.0f;
    } else {
        first = a;
        second = b;
    }
}

f32 ZrPersonAnimationComponent::GetHeadMaxAngle(bool horizontal)
{
    return horizontal ? Setting("ZR_HEAD_HORIZ_ROTATION_MAX_ANGLE", 1.570796f)
                      : Setting("ZR_HEAD_VERT_ROTATION_MAX_ANGLE", 1.570796f);
}

void ZrPersonAnimationComponent::SetHeadRotation(f32 horizontal, f32 vertical)
{
    if (!m_bHeadRotationActive || !m_bHeadRotationAllowed) {
        StopHeadRotation();
        return;
    }
    if (!EnsureHeadSequences())
        return;
    enum { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };
    f32 current[4], target[4];
    for (u32 i = 0; i < 4; ++i)
        current[i] = target[i] = m_kHead[i]->GetWeight();
    const bool keepHorizontal = std::fabs(horizontal - NO_TIME) <= EPSILON;
    const bool keepVertical = std::fabs(vertical - NO_TIME) <= EPSILON;
    if (!keepHorizontal)
        HeadTargets(horizontal, GetHeadMaxAngle(true), target[LEFT], target[RIGHT]);
    if (!keepVertical)
        HeadTargets(vertical, GetHeadMaxAngle(false), target[UP], target[DOWN]);
    f32 sum = target[0] + target[1] + target[2] + target[3];
    if (std::fabs(sum) <= EPSILON)
        sum = 1.0f;
    const f32 speed = Setting("ZR_HEAD_ROTATION_SPEAD", 0.05f);
    for (u32 i = 0; i < 4; ++i) {
        // A pair without an angle keeps its weights: the normalisation would move it too.
        if ((i >= LEFT && keepHorizontal) || (i < LEFT && keepVertical))
            continue;
        const f32 wanted = target[i] / sum;
        const f32 next = std::fabs(wanted - current[i]) < speed - EPSILON
                             ? wanted
                             : std::clamp(wanted, current[i] - speed, current[i] + speed);
        SetSequenceWeight(m_kHead[i].Get(), next);
    }
}

ZrLabel8 ZrPersonAnimationComponent::GetMoodLabel(u32 index)
{
    static const char* const moods[9] = {"depressed", "sad",          "unmotivated", "neutral", "serene",
                                         "happy",     "enthusiastic", "motivated",   "angry"};
    return L(index < 9 ? moods[index] : "generic");
}

bool ZrPersonAnimationComponent::PlayFaceExpression()
{
    if (!m_pFaceRecord) {
        L variant;
        m_pFaceRecord = FindAnimation(L("FACEEXPRESSION"), L("standing"), L(), variant);
        if (!m_pFaceRecord || m_pFaceRecord->m_kSteps.empty()) {
            m_pFaceRecord = nullptr;
            StopFaceSequence(0.0f);
            return false;
        }
    }
    const ZrIds::AnimationStep& step = m_pFaceRecord->m_kSteps.front();
    StopSequence(m_kFace.Get(), step.m_fEaseInTime);
    m_kFace = ActivateStepSequence(step, GetMoodLabel(m_uMood));
    return m_kFace.Get() != nullptr;
}

bool ZrPersonAnimationComponent::SetMood(u32 index)
{
    if (index == m_uMood && m_kFace)
        return true;
    m_uMood = index;
    // Without a model to move the mood waits for the face's next start: no face to play yet is no fault.
    if (!m_kManager)
        return false;
    return m_bFacialExpressionEnabled ? PlayFaceExpression() : true;
}

void ZrPersonAnimationComponent::EnableFaceExpression()
{
    if (!m_bFacialExpressionEnabled || !m_kFace)
        m_bFacialExpressionEnabled = PlayFaceExpression();
}

void ZrPersonAnimationComponent::DisableFaceExpression()
{
    m_bFacialExpressionEnabled = false;
    StopFaceSequence(m_pFaceRecord && !m_pFaceRecord->m_kSteps.empty() ? m_pFaceRecord->m_kSteps.front().m_fEaseOutTime
                                                                       : 0.0f);
}

void ZrPersonAnimationComponent::StopFaceSequence(f32 easeOut)
{
    StopSequence(m_kFace.Get(), easeOut);
    m_kFace = nullptr;
}

//-----------------------------------------------------------------------------
// Drag and drop
//-----------------------------------------------------------------------------

void ZrPersonAnimationComponent::EnterFsm(const ZrFsmStateBase& state, f32 start, f32 end, bool keepPrevious)
{
    if (keepPrevious && IsInFsmState(state))
        SetStateTimes(start, end);
    else
        EnterState(&state, start, end - start);
    ClearNextFsmState();
}

void ZrPersonAnimationComponent::SetStateEnd(f32 end)
{
    SetEndTime(end);
}

bool ZrPersonAnimationComponent::StartDrag()
{
    if (IsInFsmState(s_kDrag))
        return false;
    DisableFaceExpression();
    m_bHeadRotationAllowed = false;
    PlayDragSequence(true);
    return true;
}

bool ZrPersonAnimationComponent::Drop()
{
    if (!IsInFsmState(s_kDrag))
        return false;
    PlayDropSequence(true);
    return true;
}

bool ZrPersonAnimationComponent::Land()
{
    if (!IsInFsmState(s_kDrag) && !IsInFsmState(s_kDrop))
        return false;
    PlayDropSequence(false);
    return true;
}

bool ZrPersonAnimationComponent::AttachAnimatedObject(ZrEntity* object)
{
    const ZrIds::AnimationStep* step = GetCurrentStep();
    if (!step || !object)
        return false;
    const std::vector<const ZrIds::SequenceEntry*> entries = step->FindEntries(L("animated_object"));
    ZrEngineControllerManager* manager = object->GetControllerManager();
    ZrSequenceManager* sequences = ZrSequenceManager::Instance();
    if (entries.empty() || !manager || !sequences)
        return false;
    ZrSceneObject* scene = object->GetSceneObject();
    ZrRefPtr<ZrEngineSequenceData> data =
        sequences->LoadSequence(entries.front()->m_kFile, scene ? scene->GetSceneGraph() : nullptr);
    if (!data || !manager->AddSequenceData(data.Get()))
        return false;
    manager->DeactivateAll(0.0f);
    const ZrEngineControllerSequence* active = GetActiveSequence();
    const f32 frequency = active ? active->GetFrequency() : GetCharacterBaseFrequency();
    const f32 start = active ? active->GetLastScaledTime() : 0.0f;
    if (!manager->ActivateSequence(data.Get(), 0, 1.0f, 0.0f, frequency, start, -1.0f))
        return false;
    // The object's graph now has a manager to follow each frame (its rescan request).
    if (scene) {
        scene->SetAnimated(true);
        if (ZrSceneGraph* graph = scene->GetSceneGraph())
            graph->RequestUpdate(ZrSceneGraph::UPDATE_RESCAN);
    }
    return true;
}

bool ZrPersonAnimationComponent::PlayUpBodyStanding(ZrLabel8 animation)
{
    L variant;
    const ZrIds::AnimationRecord* record = FindAnimation(animation, L("standing"), L(), variant);
    return record && PlayUpBodyAnimation(animation, variant, record);
}

f32 ZrPersonAnimationComponent::GetJumpAbility() const
{
    L variant;
    return !IsBusy() && FindAnimation(L("JUMP"), m_kCharacterState, L(), variant) ? 1.0f : 0.0f;
}

bool ZrPersonAnimationComponent::PlayDragSequence(bool lift)
{
    const ZrIds* ids = ZrIds::Instance();
    const f32 blend = lift ? Setting("ZR_FLOAT_MIN_DRAG_HEIGHT", 2.5f) /
                                 Setting("ZR_FLOAT_SELECTED_ENTITIES_TRANFORMATION_SPEED", 5.0f)
                           : GetActionBlendTime();
    ZrRefPtr<ZrEngineSequenceData> data = ids ? LoadSequenceData(lift ? ids->m_kDragStart : ids->m_kDragLoop)
                                              : ZrRefPtr<ZrEngineSequenceData>();
    StopAllSequences(blend);
    ClearAnimation();
    m_uStep = lift ? 0 : 1;
    m_fLastBlend = blend;
    if (data && m_kManager)
        m_kOneShot = m_kManager->ActivateSequence(data.Get(), 0, 1.0f, blend, GetCharacterBaseFrequency(), 0.0f, -1.0f);
    if (lift) {
        EnterFsm(s_kDrag, m_fTime, m_fTime + (m_kOneShot ? m_kOneShot->GetTimeRatio() : 0.0f));
        if (s_pfnSoundHandler && GetOwner())
            s_pfnSoundHandler(GetOwner(), SOUND_STOP_ALL, "");
    }
    m_kCharacterState = L("standing");
    return true;
}

bool ZrPersonAnimationComponent::PlayDropSequence(bool fall)
{
    const ZrIds* ids = ZrIds::Instance();
    const f32 blend = fall ? GetActionBlendTime() : Setting("ZR_CHARACTER_FAST_BLEND_TIME", 0.05f);
    ZrRefPtr<ZrEngineSequenceData> data = ids ? LoadSequenceData(fall ? ids->m_kDrop : ids->m_kDropEnd)
                                              : ZrRefPtr<ZrEngineSequenceData>();
    StopAllSequences(blend);
    ClearAnimation();
    m_fLastBlend = blend;
    if (data && m_kManager)
        m_kOneShot = m_kManager->ActivateSequence(data.Get(), 0, 1.0f, blend, GetCharacterBaseFrequency(), 0.0f, -1.0f);
    const f32 end = m_fTime + (m_kOneShot ? m_kOneShot->GetTimeRatio() : 0.0f);
    EnterFsm(s_kDrop, m_fTime, end, !fall);
    m_uStep = fall ? 0 : 1;
    return true;
}

bool ZrPersonAnimationComponent::UpdateDragState()
{
    if (m_uStep == 0 && m_fTime - GetEndTime() >= -EPSILON)
        PlayDragSequence(false);
    return true;
}

bool ZrPersonAnimationComponent::UpdateDropState()
{
    if (m_fTime - GetEndTime() < -EPSILON)
        return true;
    if (m_uStep == 0) {
        PlayDropSequence(false);
        return true;
    }
    StopSequence(m_kOneShot.Get(), Setting("ZR_CHARACTER_FAST_BLEND_TIME", 0.05f));
    m_kOneShot = nullptr;
    RestartCharacterState();
    m_bHeadRotationAllowed = true;
    return true;
}

//-----------------------------------------------------------------------------
// Bake scenes and visual modes
//-----------------------------------------------------------------------------

bool ZrPersonAnimationComponent::ShowFrame(f32 frame)
{
    m_fShownFrame = frame;
    ZrEngineControllerSequence* active = GetActiveSequence();
    if (!active)
        return true;
    active->SetStartFrame(frame);
    return true;
}

void ZrPersonAnimationComponent::TakeOverState(const ZrPersonAnimationComponent& other)
{
    m_iStandingOverride = other.m_iStandingOverride;
    m_iTurningOverride = other.m_iTurningOverride;
    m_iTaskStateOverride = other.m_iTaskStateOverride;
    m_kPlayedFirst = other.m_kPlayedFirst;
    m_kPlayedSecond = other.m_kPlayedSecond;
    m_fShownFrame = other.m_fShownFrame;
    m_kCharacterState = other.m_kCharacterState;
    m_kObjectLabel = other.m_kObjectLabel;
    m_fSpeed = other.m_fSpeed;
    m_fWalk = other.m_fWalk;
    m_fTime = other.m_fTime;
    m_bFacialExpressionEnabled = other.m_bFacialExpressionEnabled;
    m_uMood = other.m_uMood;
}

bool ZrPersonAnimationComponent::DropModel()
{
    m_pBoundModel = nullptr;
    return true;
}

bool ZrPersonAnimationComponent::BindModel(ZrSceneObject* model)
{
    m_pBoundModel = model;
    ++m_uBinds;
    return model != nullptr;
}
