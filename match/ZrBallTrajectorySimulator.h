// ZrBallTrajectorySimulator: predicts a kicked ball's flight by stepping a world of its own (a second SDK scene with
// copies of the ball and of the match scene's tagged actors) at a fixed step on a task worker, one motion record a
// step. The ball starts a run at each kick and takes the records as they appear; a run ends when the ball sleeps,
// the time limit passes, or the records fill their reservation. The records depend only on the inputs: the same
// kick gives the same records on any worker, machine and thread count.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "core/ZrVec3.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"

#include <atomic>
#include <vector>

class ZrBallPhysicsActor;
class ZrPhysicsActor;
class ZrPhysicsScene;
class ZrTaskWorkflow;

class ZrBallTrajectorySimulator
{
public:
    // The pitch test's margin, and the velocity change beyond free flight in one step that counts as a contact
    // (a bounce, a post, a net, a board) where the physics layer does not report the ball's contacts.
    static constexpr f32 PITCH_MARGIN = 0.18f;
    static constexpr f32 CONTACT_VELOCITY_CHANGE = 0.5f;
    // The copy's fixed step takes at most this many sub-iterations.
    static constexpr u32 MAX_ITERATIONS = 8;
    // A ball this close above the ground touches it.
    static constexpr f32 GROUND_TOUCH_DISTANCE = 0.01f;
    // The named touches a run keeps; later ones still mark their records but go unnamed.
    static constexpr u32 MAX_CONTACTS = 256;

    // A touch the world reported in a run: the record whose step it began in, the other body's name as the ball
    // names it ("Pitch", "Posts01", "Posts02", "Net", else the body's own) and the ball copy's velocity after it.
    struct Contact
    {
        u32 m_uRecord = 0;
        ZrString8 m_strName;
        ZrVec3 m_kVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    };

    ZrBallTrajectorySimulator();
    ~ZrBallTrajectorySimulator();
    ZrBallTrajectorySimulator(const ZrBallTrajectorySimulator&) = delete;
    ZrBallTrajectorySimulator& operator=(const ZrBallTrajectorySimulator&) = delete;

    // A world of its own over the match scene's file: a copy of each actor of the scene whose tags hold the tag,
    // and a copy of the ball with its coefficients and both frictions on. The pitch (copied) and the reach height give the
    // records' phases. False after one error line naming the owner.
    bool Initialize(const ZrStringBase8& owner, ZrPhysicsScene* scene, ZrBallPhysicsActor* ball, ZrLabel8 tag,
                    const ZrPitchInfo& pitch, f32 reachHeight);
    bool IsInitialized() const { return m_spScene.Get() != nullptr; }
    // Whether the world's contact reports give the records' contacts and the roll's touches (else the stand-ins).
    bool AreContactsReported() const { return m_bContactsReported; }

    // Stops and waits for a run in progress, then simulates from the pose and velocities with the curve handed to
    // the ball's spin force at every step: the first record at the start time, one per step after it. The run
    // goes to a task worker, or runs here when there is no task scheduler (the records are the same).
    void Start(const ZrMat3& rotation, const ZrVec3& translation, const ZrVec3& linearVelocity,
               const ZrVec3& angularVelocity, const ZrVec3& curve, f32 startTime, f32 timeStep);
    // Appends the records made since the last take; finished tells whether the run has ended (read before the
    // count, so a finished run's records are all taken). Answers the number appended.
    u32 TakePoints(std::vector<ZrMotionRecord>& out, bool& finished);
    // The run's named touches in record order, once it has finished (false, nothing appended, before).
    bool TakeContacts(std::vector<Contact>& out) const;
    void RequestStop() { m_bStopRequested.store(true); }
    // Stops the run, waits for it and releases the world.
    void Shutdown();

    // A record's phase from its position, whether a contact happened in its step and the previous phase.
    static u32 Classify(const ZrPitchInfo& pitch, f32 reachHeight, const ZrVec3& position, bool contact,
                        u32 previous);
    // Where the physics layer does not report the ball's contacts: a ball touching the pitch (the ground plane z = 0) gets the touch
    // report of its weight, so that its roll is braked. Answers the force it adds.
    static ZrVec3 ApplyGroundTouch(ZrBallPhysicsActor* ball, ZrPhysicsScene* scene);
    ZrBallPhysicsActor* GetBallCopy() const { return m_pBall; }
    ZrPhysicsScene* GetScene() const { return m_spScene.Get(); }
    u32 GetCapacity() const { return u32(m_kPoints.capacity()); }

private:
    // The task's body: steps until a step says stop.
    void Run();
    // One step; false when the run ends.
    bool StepOnce();
    void WaitForRun();
    ZrMotionRecord MakeRecord(f32 time, u32 phase) const;
    // The world's contact delegate: the ball copy's records reach its roll friction; a start of touch marks the step.
    static void OnSceneContact(void* object, void* scene, void* record);

    ZrTaskMemberJob<ZrBallTrajectorySimulator> m_kJob;
    ZrTaskWorkflow* m_pWorkflow = nullptr;
    ZrMat3 m_kStartRotation;
    ZrVec3 m_kStartTranslation = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kLinearVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kAngularVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kCurve = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fStartTime = 0.0f;
    f32 m_fTimeStep = 0.0f;
    // Owned by the scene copy.
    ZrBallPhysicsActor* m_pBall = nullptr;
    ZrRefPtr<ZrPhysicsScene> m_spScene;
    ZrPitchInfo m_kPitch;
    f32 m_fReachHeight = 0.0f;
    ZrString8 m_strOwner;
    std::atomic<u32> m_uPointCount{0};
    std::atomic<u32> m_uPointsRead{0};
    std::vector<ZrMotionRecord> m_kPoints;
    // Written by the run only, read once it has finished.
    std::vector<Contact> m_kContacts;
    // The body the ball copy touched last in the step being simulated (names a rebound whose start went unreported).
    ZrString8 m_strStepTouch;
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<bool> m_bFinished{true};
    bool m_bContactsReported = false;
    bool m_bTouchStarted = false; // in the step being simulated
    // Whether the last fetch reported a touch of the ball, whose roll friction acts in the next step.
    bool m_bTouching = false;
};
