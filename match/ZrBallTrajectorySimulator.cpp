// ZrBallTrajectorySimulator: the world copy, a run's start, its step loop on a task worker, the records' phases and
// their lock-free hand-over to the ball.
#include "match/ZrBallTrajectorySimulator.h"

#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrDelegateList.h"
#include "core/ZrLogger.h"
#include "core/ZrQuaternion.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrBallTrajectorySettings.h"
#include "physics/ZrPhysXTypes.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrTagList.h"

#include <algorithm>
#include <cmath>

ZrBallTrajectorySimulator::ZrBallTrajectorySimulator()
    : m_kJob(this, &ZrBallTrajectorySimulator::Run), m_kStartRotation(ZrMat3::IDENTITY)
{
    m_kContacts.reserve(MAX_CONTACTS);
}

ZrBallTrajectorySimulator::~ZrBallTrajectorySimulator()
{
    Shutdown();
}

bool ZrBallTrajectorySimulator::Initialize(const ZrStringBase8& owner, ZrPhysicsScene* scene,
                                           ZrBallPhysicsActor* ball, ZrLabel8 tag, const ZrPitchInfo& pitch,
                                           f32 reachHeight)
{
    Shutdown();
    m_strOwner = ZrString8(owner);
    if (!ball) {
        ZR_LOG_ERROR("Cannot find a physics actor in %s\n", m_strOwner.CStr());
        return false;
    }
    if (!scene || ball->GetPhysicsScene() != scene) {
        ZR_LOG_ERROR("The %s is not attached to a physics scene\n", ball->GetDebugName().CStr());
        return false;
    }
    ZrRefPtr<ZrPhysicsScene> copy =
        scene->GetStreamScene() ? ZrPhysicsScene::Create(scene->GetStreamScene(), false) : nullptr;
    if (!copy) {
        ZR_LOG_ERROR("Cannot create a copy of %s\n", scene->GetDebugName().CStr());
        return false;
    }
    // The file's own actors go: only the tagged ones of the live scene, and the ball, are copied.
    copy->DetachAllPhysicsObjects();
    ZrBallPhysicsActor* ballCopy = nullptr;
    for (u32 i = 0; i < scene->GetPhysicsObjectCount(); ++i) {
        ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(scene->GetPhysicsObject(i));
        if (!actor || (actor != ball && !ZrTagList::HasTag(actor->GetTags(), tag)))
            continue;
        ZrRttiVirtualClass* type =
            actor == ball ? ZrBallPhysicsActor::GetStaticRtti() : ZrPhysicsActor::GetStaticRtti();
        ZrRefPtr<ZrPhysicsActor> made = ZrPhysicsActor::CreateFromStream(type, actor->GetStreamActor());
        if (!made) {
            ZR_LOG_ERROR("Cannot create a copy of %s\n", actor->GetDebugName().CStr());
            return false;
        }
        // Placed by the file's descriptions, as the live actor was: a setter now would write those shared
        // descriptions.
        made->SetName(actor->GetName());
        made->SetTags(actor->GetTags());
        if (actor == ball) {
            // The copy always flies as a free ball: the live ball's flags follow its state (off while kicked).
            ballCopy = static_cast<ZrBallPhysicsActor*>(made.Get());
            ballCopy->EnableAirFriction(true);
            ballCopy->EnableRollFriction(true);
            ballCopy->SetAirDensity(ball->GetAirDensity());
            ballCopy->SetDragCoefficient(ball->GetDragCoefficient());
            ballCopy->SetRollFrictionCoefficient(ball->GetRollFrictionCoefficient());
        }
        if (!copy->AttachPhysicsObject(made.Get())) {
            ZR_LOG_ERROR("Cannot create a copy of %s\n", actor->GetDebugName().CStr());
            return false;
        }
    }
    if (!ballCopy) {
        ZR_LOG_ERROR("Cannot find %s in %s. Is it tagged properly?\n", ball->GetDebugName().CStr(),
                     scene->GetDebugName().CStr());
        return false;
    }
    if (!copy->Initialize())
        return false;
    m_spScene = copy;
    m_pBall = ballCopy;
    m_bContactsReported = ballCopy->AreContactsReported();
    if (m_bContactsReported)
        copy->GetContactDelegates().Add(ZrDelegate(this, &ZrBallTrajectorySimulator::OnSceneContact));
    m_kPitch = pitch;
    m_fReachHeight = reachHeight;
    return true;
}

void ZrBallTrajectorySimulator::WaitForRun()
{
    if (!m_pWorkflow)
        return;
    m_pWorkflow->Wait();
    m_pWorkflow->Release();
    m_pWorkflow = nullptr;
}

void ZrBallTrajectorySimulator::Shutdown()
{
    RequestStop();
    if (m_pWorkflow) {
        if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
            scheduler->CancelWorkflow(m_pWorkflow);
    }
    WaitForRun();
    m_pBall = nullptr;
    if (m_spScene) {
        m_spScene->GetContactDelegates().Remove(ZrDelegate(this, &ZrBallTrajectorySimulator::OnSceneContact));
        m_spScene->DetachAllPhysicsObjects();
        m_spScene->Deinitialize();
        m_spScene = nullptr;
    }
    m_bFinished.store(true);
}

u32 ZrBallTrajectorySimulator::Classify(const ZrPitchInfo& pitch, f32 reachHeight, const ZrVec3& position,
                                        bool contact, u32 previous)
{
    if (previous == ZrMotionRecord::PHASE_LEFT_PITCH)
        return ZrMotionRecord::PHASE_LEFT_PITCH;
    const bool inside = ZrPitchUtility::IsInsidePitch(pitch, position, PITCH_MARGIN);
    const u32 byHeight = position.m_fZ <= reachHeight ? ZrMotionRecord::PHASE_REACHABLE : ZrMotionRecord::PHASE_TOO_HIGH;
    switch (previous) {
    case ZrMotionRecord::PHASE_START:
    case ZrMotionRecord::PHASE_OUTSIDE:
        return inside ? byHeight : ZrMotionRecord::PHASE_OUTSIDE;
    case ZrMotionRecord::PHASE_REACHABLE:
    case ZrMotionRecord::PHASE_CONTACT:
    case ZrMotionRecord::PHASE_TOO_HIGH:
        if (contact && previous != ZrMotionRecord::PHASE_CONTACT)
            return ZrMotionRecord::PHASE_CONTACT;
        return inside ? byHeight : ZrMotionRecord::PHASE_LEFT_PITCH;
    default:
        return ZrMotionRecord::PHASE_START;
    }
}

ZrMotionRecord ZrBallTrajectorySimulator::MakeRecord(f32 time, u32 phase) const
{
    ZrMotionRecord record;
    record.m_fTime = time;
    record.m_kLinearVelocity = m_pBall->GetLinearVelocity();
    record.m_kAngularVelocity = m_pBall->GetAngularVelocity();
    record.m_kPosition = m_pBall->GetTranslation();
    const ZrQuaternion rotation = m_pBall->GetRotationQuat();
    record.m_afRotation[0] = rotation.m_fW;
    record.m_afRotation[1] = rotation.m_fX;
    record.m_afRotation[2] = rotation.m_fY;
    record.m_afRotation[3] = rotation.m_fZ;
    record.m_uPhase = phase;
    return record;
}

void ZrBallTrajectorySimulator::Start(const ZrMat3& rotation, const ZrVec3& translation, const ZrVec3& linearVelocity,
                                      const ZrVec3& angularVelocity, const ZrVec3& curve, f32 startTime, f32 timeStep)
{
    RequestStop();
    WaitForRun();
    if (!m_pBall || !(timeStep > 0.0f))
        return;
    m_kStartRotation = rotation;
    m_kStartTranslation = translation;
    m_kLinearVelocity = linearVelocity;
    m_kAngularVelocity = angularVelocity;
    m_kCurve = curve;
    m_fStartTime = startTime;
    m_fTimeStep = timeStep;
    m_uPointCount.store(0);
    m_uPointsRead.store(0);
    m_kPoints.clear();
    m_kContacts.clear();
    m_strStepTouch = ZrString8();
    const f32 limit = g_fBallTrajectorySimulatorMaxSimulationTime > 0.0f ? g_fBallTrajectorySimulatorMaxSimulationTime
                                                                         : 0.0f;
    m_kPoints.reserve(std::max<size_t>(1, size_t(std::floor(limit / timeStep))));
    m_spScene->SetUpdateTimings(timeStep, MAX_ITERATIONS, true);
    // A fresh SDK body each run, so that nothing of the last run (contacts, sleep counters) changes this one.
    const ZrRefPtr<ZrBallPhysicsActor> held(m_pBall);
    m_spScene->DetachPhysicsObject(m_pBall);
    m_spScene->AttachPhysicsObject(m_pBall);
    m_pBall->SetRotation(rotation);
    m_pBall->SetTranslation(translation);
    m_pBall->SetLinearVelocity(linearVelocity);
    m_pBall->SetAngularVelocity(angularVelocity);
    m_pBall->WakeUp(0.4f);
    m_bTouching = false;
    m_bStopRequested.store(false);
    m_bFinished.store(false);
    m_kPoints.push_back(MakeRecord(startTime, Classify(m_kPitch, m_fReachHeight, translation, false,
                                                       ZrMotionRecord::PHASE_START)));
    m_uPointCount.store(1);
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTask* task = scheduler ? ZrTask::Create() : nullptr;
    if (task) {
        task->SetJob(&m_kJob);
        task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
        m_pWorkflow = ZrTaskWorkflow::CreateWithTask(task);
        task->Release();
    }
    if (m_pWorkflow && scheduler->SubmitWorkflow(m_pWorkflow))
        return;
    if (m_pWorkflow) {
        m_pWorkflow->Release();
        m_pWorkflow = nullptr;
    }
    // No worker to take it: the same run here, with the same records.
    Run();
}

void ZrBallTrajectorySimulator::Run()
{
    while (StepOnce()) {
    }
    m_bFinished.store(true);
}

bool ZrBallTrajectorySimulator::StepOnce()
{
    if (m_bStopRequested.load())
        return false;
    const ZrVec3 before = m_pBall->GetLinearVelocity();
    const f32 mass = m_pBall->GetMass();
    // The forces the copy adds this step, to tell a contact from free flight.
    const ZrVec3 air = m_pBall->ComputeAirFriction(before);
    const ZrVec3 spin = m_pBall->ComputeSpinForce(m_kCurve, before);
    ZrPhysicsManager* manager = ZrPhysicsManager::Get();
    if (manager)
        manager->LockSdk();
    m_pBall->ApplyAirFriction();
    m_pBall->ApplySpin(m_kCurve);
    // With reports the roll friction is added at the fetch, for the next step.
    const ZrVec3 rolling = m_bContactsReported ? ZrVec3(0.0f, 0.0f, 0.0f) : ApplyGroundTouch(m_pBall, m_spScene.Get());
    const bool frictionPending = m_bTouching;
    m_bTouchStarted = false;
    m_bTouching = false;
    m_strStepTouch = ZrString8();
    const size_t namedBefore = m_kContacts.size();
    m_spScene->Simulate(m_fTimeStep);
    m_spScene->FetchResults();
    if (manager)
        manager->UnlockSdk();
    const ZrVec3 gravity = ZrPhysXTypes::ToZrVec3(m_spScene->GetNxScene()->GetGravity());
    const f32 inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    const ZrVec3 after = m_pBall->GetLinearVelocity();
    const f32 dt = m_fTimeStep;
    const ZrVec3 force(air.m_fX + spin.m_fX + rolling.m_fX, air.m_fY + spin.m_fY + rolling.m_fY,
                       air.m_fZ + spin.m_fZ + rolling.m_fZ);
    const ZrVec3 change(after.m_fX - (before.m_fX + (gravity.m_fX + force.m_fX * inverseMass) * dt),
                        after.m_fY - (before.m_fY + (gravity.m_fY + force.m_fY * inverseMass) * dt),
                        after.m_fZ - (before.m_fZ + (gravity.m_fZ + force.m_fZ * inverseMass) * dt));
    // A rebound within one step leaves no touch at its end to report: the velocity change still tells it, where no
    // reported roll friction took part in the step.
    const bool changed = change.Length() > CONTACT_VELOCITY_CHANGE;
    const bool contact = m_bContactsReported ? m_bTouchStarted || (!frictionPending && changed) : changed;
    const u32 count = m_uPointCount.load();
    // A contact told by the velocity's change, without a start of its own: the body touched in the step names it.
    if (contact && count > 1 && m_kContacts.size() == namedBefore && !m_strStepTouch.IsEmpty() &&
        m_kContacts.size() < MAX_CONTACTS) {
        Contact touch;
        touch.m_uRecord = count;
        touch.m_strName = m_strStepTouch;
        touch.m_kVelocity = after;
        m_kContacts.push_back(touch);
    }
    const u32 previous = m_kPoints[count - 1].m_uPhase;
    const f32 time = m_fStartTime + f32(count) * dt;
    const ZrMotionRecord record =
        MakeRecord(time, Classify(m_kPitch, m_fReachHeight, m_pBall->GetTranslation(), contact, previous));
    if (m_bStopRequested.load())
        return false;
    if (m_kPoints.size() >= m_kPoints.capacity()) {
        ZR_LOG_WARNING("%s", "TrajectoryPoints container is full! Simulation will be stopped and next points "
                             "discarded! (increase the container capacity if necessay)\n");
        return false;
    }
    m_kPoints.push_back(record);
    m_uPointCount.store(count + 1);
    return !(m_pBall->IsSleeping() || time - m_fStartTime > g_fBallTrajectorySimulatorMaxSimulationTime);
}

void ZrBallTrajectorySimulator::OnSceneContact(void* object, void*, void* record)
{
    auto* self = static_cast<ZrBallTrajectorySimulator*>(object);
    const auto* pair = static_cast<const ZrPhysicsContactPair*>(record);
    if (!self->m_pBall || !self->m_pBall->OnContactPair(*pair))
        return;
    const bool started = pair->IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH);
    if (started || pair->IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH))
        self->m_strStepTouch = ZrBallEntity::ContactName(*pair, self->m_pBall);
    if (started) {
        self->m_bTouchStarted = true;
        // Each run's body is new, so what it lay on at the kick starts a touch in the first step: that is the ball
        // leaving it, no touch of the flight.
        const u32 record = self->m_uPointCount.load();
        if (record > 1 && self->m_kContacts.size() < MAX_CONTACTS) {
            Contact touch;
            // Reported at the step's fetch, before its record is written.
            touch.m_uRecord = record;
            touch.m_strName = self->m_strStepTouch;
            touch.m_kVelocity = self->m_pBall->GetLinearVelocity();
            self->m_kContacts.push_back(touch);
        }
    }
    if (pair->IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_TOUCH))
        self->m_bTouching = true;
}

bool ZrBallTrajectorySimulator::TakeContacts(std::vector<Contact>& out) const
{
    if (!m_bFinished.load())
        return false;
    out.insert(out.end(), m_kContacts.begin(), m_kContacts.end());
    return true;
}

ZrVec3 ZrBallTrajectorySimulator::ApplyGroundTouch(ZrBallPhysicsActor* ball, ZrPhysicsScene* scene)
{
    if (!ball || !scene || !scene->GetNxScene() || !ball->IsRollFrictionEnabled())
        return ZrVec3(0.0f, 0.0f, 0.0f);
    if (ball->GetTranslation().m_fZ > ball->GetRadius() + GROUND_TOUCH_DISTANCE)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    // The pitch carries the ball's weight.
    const ZrVec3 gravity = ZrPhysXTypes::ToZrVec3(scene->GetNxScene()->GetGravity());
    const f32 mass = ball->GetMass();
    const ZrVec3 normal(-gravity.m_fX * mass, -gravity.m_fY * mass, -gravity.m_fZ * mass);
    const ZrVec3 force = ZrBallPhysicsActor::ComputeRollFriction(ball->GetLinearVelocity(), mass, normal.Length(),
                                                                 ball->GetRollFrictionCoefficient(),
                                                                 g_fBallEntityTrajSimTimeStep);
    ball->OnContact(ball, nullptr, normal, ZrBallPhysicsActor::CONTACT_TOUCH);
    return force;
}

u32 ZrBallTrajectorySimulator::TakePoints(std::vector<ZrMotionRecord>& out, bool& finished)
{
    finished = m_bFinished.load();
    const u32 count = m_uPointCount.load();
    u32 read = m_uPointsRead.load();
    while (read < count && !m_uPointsRead.compare_exchange_weak(read, count)) {
    }
    if (read >= count)
        return 0;
    out.insert(out.end(), m_kPoints.begin() + read, m_kPoints.begin() + count);
    return count - read;
}
