// ZrBallEntity: the football of a match or a training exercise. It is free (moved by physics), kicked (carried along
// the records of its precomputed flight), controlled (carried to its owner's ball point) or teleported (placed, free
// again at the next update); it keeps its owner and last toucher, measures its motion each update, plays its sounds
// through the match sound component, finds where a lofted ball will land and shows its marker there, and wears a golden
// model in replays. It is made from its description file (Create). Without a physics actor every actor step is
// skipped; without a trajectory simulator a kick is refused.
#pragma once

#include "platform/ZrTypes.h"
#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "match/ZrBallTrajectorySimulator.h"
#include "match/ZrMotionRecord.h"

#include <memory>
#include <vector>

class ZrActivity;
class ZrBallPhysicsActor;
class ZrBallTrajectorySimulator;
struct ZrPitchInfo;
class ZrGameStream;
class ZrWeatherManager;
class ZrMatchSoundComponent;
class ZrParameterTable;
class ZrPhysicsActor;
class ZrPhysicsContactPair;
class ZrPhysicsScene;
class ZrPlayerEntity;
class ZrSceneObject;
class ZrUpdateContext;

class ZrBallEntity : public ZrEntity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The ball's authoring data: the pitch type ("pitch" of the ball's element) and the tag of the scene its
    // trajectory simulator copies ("tag" of an optional "trajectory_simulator" child, which must not be empty).
    class Descriptor : public ZrEntity::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        // Each only when not empty.
        bool StreamSave(ZrGameStream& stream) override;

        ZrString8 Prop_GetPitchType() const { return m_strPitchType; }
        void Prop_SetPitchType(const ZrString8& name) { m_strPitchType = name; }
        ZrString8 Prop_GetTrajectorySceneTag() const { return m_strTrajectorySceneTag; }
        void Prop_SetTrajectorySceneTag(const ZrString8& tag) { m_strTrajectorySceneTag = tag; }

        ZrString8 m_strPitchType;
        ZrString8 m_strTrajectorySceneTag;
    };

    enum EState : u32
    {
        STATE_FREE = 0,
        STATE_KICKED = 1,
        STATE_CONTROLLED = 2,
        STATE_TELEPORTED = 3,
    };

    // Sound intensities and the landing marker follow the ball's settings (match/ZrBallSettings.h).
    // The match action of a post hit.
    static constexpr u32 ACTION_POST_HIT = 31;
    // The physical ball's radius.
    static constexpr f32 BALL_RADIUS = 0.126f;
    // Below this height the free ball's spin is dropped.
    static constexpr f32 SPIN_MIN_HEIGHT = 0.4f;
    // The bounce sound's "material" parameter: the pitch's.
    static constexpr f32 BOUNCE_MATERIAL = 9.0f;
    // The landing marker's update priority in its activity.
    static constexpr u32 PRIORITY_BALL_TARGET = 2000;

    // Out of line: the simulator's type is complete only there.
    ZrBallEntity();
    ~ZrBallEntity() override;

    // The ball of the description file for a physical ball or not, made with the pitch's, the competition's and the
    // weather's parameters, given a replay time line when asked and attached to the activity with the priority;
    // null after one line. A physical ball needs the pitch utility and a pitch of the type, a physics actor in its
    // physics-objects component and the pitch's physics scene in the activity's level. A description path that is
    // valid and not empty stands in for the description file of its kind.
    static ZrRefPtr<ZrBallEntity> Create(ZrLabel8 pitchType, bool physical, ZrActivity* activity, u32 priority,
                                         bool withReplay, bool competition, const ZrPath& description = ZrPath());
    // The named parameters the description files read: "PitchType" and "TrajSimTag" for a physical ball on the
    // named pitch, "Competition" ("CHL_" or empty) and, with the level's weather manager, "Weather".
    static void FillCreationParameters(ZrParameterTable* table, const ZrStringBase8* pitchName, bool competition,
                                       const ZrWeatherManager* weather);

    // The base's, then the pitch type and the trajectory scene tag hashed into their labels.
    bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The base's, then in a match activity that is not reduced the landing marker joins the activity, hidden.
    bool AttachToLevel() override;
    // The marker leaves the activity, then the base's.
    bool DetachFromLevel(bool value) override;
    ZrLabel8 GetPitchType() const { return m_kPitchType; }
    ZrLabel8 GetTrajectorySceneTag() const { return m_kTrajectorySceneTag; }
    void SetTrajectorySceneTag(ZrLabel8 tag) { m_kTrajectorySceneTag = tag; }

    // The ball's body, attached to the match's physics scene: kept, and with a trajectory scene tag a trajectory
    // simulator made over its scene for the pitch (the records' phases read the animation database's reach height,
    // 0 without it). False after one error line; the actor stays without a simulator.
    bool ActivatePhysics(ZrBallPhysicsActor* actor, const ZrPitchInfo& pitch);
    // The physical ball's actor (from its physics-objects component) joins the level's scene of the pitch and the
    // physics is activated with it; false with one line when a piece is missing.
    bool JoinPhysicsScene(const ZrPitchInfo& pitch, const ZrActivity* activity);
    // Undoes it: the physics deactivated and the body out of its scene.
    void LeavePhysicsScene();
    // The simulator shut down and freed, the actor dropped.
    void DeactivatePhysics();
    ZrBallPhysicsActor* GetPhysicsActor() const { return m_pPhysicsActor; }
    ZrBallTrajectorySimulator* GetTrajectorySimulator() const { return m_pSimulator.get(); }
    // The actor's velocity; zero without one (the setter does nothing then).
    ZrVec3 GetLinearVelocity() const;
    void SetLinearVelocity(const ZrVec3& velocity);
    // The physical velocity set directly, with no simulated flight; sounds "BALL_SHOT".
    void ApplyShotVelocity(const ZrVec3& velocity);
    ZrEntity* GetBallTarget() const { return m_kBallTarget.Get(); }
    // The physical ball's radius with a physics actor, else the radius of its scene graph's world bounding sphere.
    f32 GetRadius() const;

    // The replays' golden ball in place of the ball's own model (once; false when its file cannot be had), and the
    // own model back.
    bool SetGoldenModel();
    bool RestoreModel();
    bool HasGoldenModel() const { return m_kSavedModel.Get() != nullptr; }

    EState GetState() const { return m_eState; }
    // The only way the state changes: leaving a kick carries the last record's velocities, leaving control makes the
    // owner the last toucher; the first bounce index restarts.
    void SetState(EState state);

    // The player controlling the ball; null while it is free.
    ZrPlayerEntity* GetOwnerPlayer() const { return m_pOwner; }
    // Anything but a player frees the ball like null and answers false. A player takes control and becomes the
    // last toucher; a goalkeeper's save ending in his hands sounds "BALL_KEEPER_CATCH", a take into the hands
    // without a save nothing, any other touch "BALL_TOUCH".
    bool SetOwnerPlayer(ZrEntity* player);
    // The last player who had the ball (an owner becomes it); null before anyone touched it.
    ZrPlayerEntity* GetLastToucher() const { return m_pLastToucher; }
    // A touch without a change of state; anything but a player leaves the last toucher as it was.
    void SetLastTouchPlayer(ZrEntity* player);
    // The officials' and tests' direct write (null clears).
    void SetLastToucher(ZrPlayerEntity* player) { m_pLastToucher = player; }
    ZrPlayerEntity* GetLastShooter() const { return m_pLastShooter; }

    // Placed at the point with physics off for exactly one update, its motion and kick flags cleared.
    void Teleport(const ZrVec3& position);
    // Teleport, first letting go of its owner, toucher and shooter, with a foot kick and no spin.
    void ResetAndTeleport(const ZrVec3& position);
    // Teleport where it is.
    void Stop();

    // The state's step and the measured motion (with a delta above 0), then the landing marker shown where the
    // kicked step found a landing (hidden while showing is off).
    void OnUpdate(ZrUpdateContext& context) override;
    // With a delta above 0: the previous position becomes the last measured one, the translation is measured and
    // the speed is the displacement's length over the delta. Nothing changes otherwise.
    void MeasureMotion(f32 deltaTime);
    const ZrVec3& GetMeasuredPosition() const { return m_kPosition; }
    const ZrVec3& GetPreviousPosition() const { return m_kPreviousPosition; }
    f32 GetSpeed() const { return m_fSpeed; }
    // The ball lies at least about 0.63 m from the point (squared 0.4) and moves away from it: its measured position
    // is farther from the point than the previous measured one by more than 0.0025 squared metres.
    bool IsBehind(const ZrVec3& point) const;
    // Written by player code: the pass calculation's target when it kicks the ball; zeroed by a teleport.
    const ZrVec3& GetPlayerVector() const { return m_kPlayerVector; }
    void SetPlayerVector(const ZrVec3& point) { m_kPlayerVector = point; }
    f32 GetControlValue() const { return m_fControlValue; }
    void SetControlValue(f32 value) { m_fControlValue = value; }
    bool IsTouched() const { return m_bTouched; }
    void SetTouched(bool touched) { m_bTouched = touched; }
    bool IsShot() const { return m_bIsShot; }
    bool IsKeeperDeflection() const { return m_bKeeperDeflection; }
    bool IsFootKick() const { return m_bFootKick; }
    const ZrVec3& GetSpin() const { return m_kSpin; }
    f32 GetKickTime() const { return m_fKickTime; }
    u32 GetKickCount() const { return m_uKickCount; }

    //--- kicks and their records
    // The flight simulated whole from the ball's pose (the ground speed scaled, the height speed kept), then played
    // back from the next update; a keeper deflection keeps the last toucher; its sound. Refused with one warning
    // without a trajectory simulator or with a time step not above 0.
    bool KickTo(const ZrVec3& velocity, const ZrVec3& angularVelocity, const ZrVec3& spin, f32 horizontalScale,
                bool isShot, bool keeperDeflection, bool footKick, bool shotFlag);
    bool HasTrajectorySimulator() const;
    // Takes what the simulator has made until it has made something or finished; answers finished (false with one
    // error line without a simulator).
    bool PullTrajectoryRecords();
    bool IsTrajectoryPending() const { return m_bPending; }
    bool IsShotFlag() const { return m_bShotFlag; }
    // The keeper's save ends the shot's travel.
    void ClearShotFlag() { m_bShotFlag = false; }
    // Reachable record i (phases 1 and 2); false for an empty list or i past the last.
    bool GetMotionRecordAt(u32 index, ZrMotionRecord& out) const;
    bool GetTrajectoryRecordAt(u32 index, ZrMotionRecord& out) const;
    u32 GetTrajectoryCount() const { return u32(m_kTrajectory.size()); }
    u32 GetReachableCount() const { return u32(m_kReachable.size()); }
    u32 GetFirstBounceIndex() const { return m_uFirstBounceIndex; }
    // Both lists and the flight's touches emptied, the kick's velocities zeroed, the marker invalid.
    void ClearTrajectory();
    // The touches of the kick's flight, in record order, as its world reported them; each is the ball's contact
    // (OnContact) when the played time reaches its record.
    u32 GetTrajectoryContactCount() const { return u32(m_kTrajectoryContacts.size()); }
    const ZrBallTrajectorySimulator::Contact* GetTrajectoryContact(u32 index) const
    {
        return index < m_kTrajectoryContacts.size() ? &m_kTrajectoryContacts[index] : nullptr;
    }
    // Records the trajectory simulator produced, appended to the trajectory; those of phase 1 or 2 also to the
    // reachable records, the first contact among them setting the first bounce index (reachable count - 2).
    void TakeTrajectoryRecords(const std::vector<ZrMotionRecord>& records);
    // The first reachable record not earlier than the time (a binary search; one record answers itself).
    bool FindReachableRecordAtTime(f32 time, ZrMotionRecord& out, u32& index) const;
    // Between the first and the last index, the reachable record nearest the point on the ground (the point's
    // height counted), walking two cursors towards each other; the index is set to 0 first.
    bool FindClosestReachableRecordInRange(u32 last, const ZrVec3& point, u32 first, ZrMotionRecord& out,
                                           u32& index) const;
    // From the record being played (or the one at the ball's time when the lists differ) to the last.
    bool FindClosestReachableRecord(const ZrVec3& point, ZrMotionRecord& out, u32& index) const;
    bool GetClosestReachablePosition(const ZrVec3& point, ZrVec3& out) const;
    // The same walk over the whole trajectory.
    bool FindClosestTrajectoryRecord(u32 last, const ZrVec3& point, u32 first, ZrMotionRecord& out, u32& index) const;
    // Kicked with records: the one being played (an index past the end reads the last).
    bool GetCurrentMotionRecord(ZrMotionRecord& out, u32& index) const;
    bool GetCurrentMotionRecord(ZrMotionRecord& out) const;
    // The first record not earlier than the time, by the uniform step; a time past the last gives the last, one
    // before the first fails.
    bool FindTrajectoryIndexAtTime(f32 time, u32& index) const;
    bool GetTrajectoryRecordAtTime(f32 time, u32& index, ZrMotionRecord& out) const;
    // From the record being played: the last record at or above the height before the flight first goes below it
    // after having risen above it (the point where a falling ball comes down to a head or chest).
    bool FindDescentPoint(f32 height, ZrVec3& position, f32& time) const;
    // The same at the animation database's reach height without the hands-only animations.
    bool FindDescentPoint(ZrVec3& position, f32& time) const;
    // Whether the ball's squared ground distance to the point grows by more than 0.0025, measured over the last
    // update, or over the next record while kicked; never within 0.4 (squared ground distance) of it.
    bool IsMovingAwayFrom(const ZrVec3& point) const;

    //--- the landing marker
    // Where a lofted flight (records in time order, the one being played at current) comes down to the marker's
    // height; false for a flat flight (below 0.5 m at its highest), one that does not come down to 0.5 m, or one
    // with no record after its arc's start.
    static bool FindBallTarget(const std::vector<ZrMotionRecord>& records, u32 current, ZrVec3& out);
    bool IsBallTargetValid() const { return m_bBallTargetValid; }
    const ZrVec3& GetBallTargetPosition() const { return m_kBallTargetPosition; }
    bool IsShowBallTarget() const { return m_bShowBallTarget; }
    void SetShowBallTarget(bool show) { m_bShowBallTarget = show; }

    //--- sounds
    static f32 SoundIntensity(const ZrVec3& velocity);
    // Negative (no sound) at 0.5 m/s or less.
    static f32 BounceIntensity(f32 verticalVelocity);
    // A contact of the ball with the named bodies ("Posts01"/"Posts02", "Pitch", "Net"): a post hit is logged as
    // the owner's (else the last toucher's) action and sounds "BALL_POST"; a pitch bounce "BALL_BOUNCE"; the net
    // "BALL_NET". The velocity is the ball's at the contact.
    void OnContact(const ZrStringBase8& first, const ZrStringBase8& second, const ZrVec3& velocity);
    // The ball's contacts so far (live touches of a free ball, a kicked flight's as they are played) and the other
    // body's name of the last one, for the officials and player code.
    u32 GetContactCount() const { return m_uContactCount; }
    const ZrString8& GetLastContactName() const { return m_strLastContact; }
    // The name a contact record gives the actor's other body: the first of "Posts01", "Posts02", "Pitch" and "Net"
    // its tag list holds, else "Net" when a touched shape of it is a net shape (the name holds "_Net") and none is a
    // post or the bar ("_Post", "_Bar"), else its name; empty when the actor is not one of the pair.
    static ZrString8 ContactName(const ZrPhysicsContactPair& pair, const ZrPhysicsActor* actor);
    // Whether the ball's contacts come from its scene's reports (else a ground touch stand-in brakes its roll).
    bool AreContactsReported() const { return m_spContactScene.Get() != nullptr; }
    // A reported pair's sounds: at the start of a touch of the ball's body with anything but a player's body, the
    // sound of the other body's name (OnContact). While kicked along a flight whose world reports its touches, the
    // flight's touches are the ball's (the live body only follows the records' velocities), so the live one's are
    // left out.
    void OnContactReport(const ZrPhysicsContactPair& pair);
    // Set while the match activity routes the scene's reports (it calls OnContactReport); the ball's own delegate then
    // only feeds the roll friction.
    void SetContactsRoutedByMatch(bool routed) { m_bContactsRoutedByMatch = routed; }
    bool AreContactsRoutedByMatch() const { return m_bContactsRoutedByMatch; }
    // The update time less the last kick's (the time of the last update when never kicked).
    f32 GetTimeSinceKick() const { return m_fNow - m_fKickTime; }
    // The ball's clock: the update time of its last update, the clock of its records.
    f32 GetClock() const { return m_fNow; }

private:
    // The scene's contact delegate: the ball's records reach the actor's roll friction, a start of touch the sounds.
    static void OnSceneContact(void* object, void* scene, void* record);
    ZrMatchSoundComponent* Sounds();
    void Play(const char* event, f32 intensity, bool onlyWhenNotPlaying);
    // The bounce sound's "material" parameter, bound once.
    void BindBounceMaterial();
    bool InstallModel(ZrSceneObject* model);
    void Step();
    void StepFree();
    void StepControlled();
    void StepKicked();
    // The flight's touches whose records the played time has reached.
    void PlayTrajectoryContacts();
    void UpdateBallTarget();

    bool m_bShowBallTarget = true;
    // Owned by the match.
    ZrPlayerEntity* m_pLastToucher = nullptr;
    ZrPlayerEntity* m_pLastShooter = nullptr;
    ZrVec3 m_kSpin = ZrVec3(0.0f, 0.0f, 0.0f);
    bool m_bFootKick = true;
    ZrPlayerEntity* m_pOwner = nullptr;
    ZrVec3 m_kPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kPreviousPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fSpeed = 0.0f;
    bool m_bTouched = false;
    bool m_bIsShot = false;
    bool m_bShotFlag = false;
    bool m_bKeeperDeflection = false;
    ZrVec3 m_kPlayerVector = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fControlValue = 0.0f;
    f32 m_fKickTime = 0.0f;
    f32 m_fNow = 0.0f;
    f32 m_fDeltaTime = 0.0f;
    f32 m_fInverseTimeStep = 0.0f;
    u32 m_uCurrentRecord = 0;
    u32 m_uKickCount = 0;
    ZrVec3 m_kKickVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kKickAngularVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    EState m_eState = STATE_FREE;
    u32 m_uFirstBounceIndex = 0;
    std::vector<ZrMotionRecord> m_kTrajectory;
    std::vector<ZrMotionRecord> m_kReachable;
    bool m_bPending = false;
    std::vector<ZrBallTrajectorySimulator::Contact> m_kTrajectoryContacts;
    u32 m_uContactsPlayed = 0;
    u32 m_uContactCount = 0;
    ZrString8 m_strLastContact;
    // Owned by the entity's physics objects; the simulator by the ball.
    ZrBallPhysicsActor* m_pPhysicsActor = nullptr;
    std::unique_ptr<ZrBallTrajectorySimulator> m_pSimulator;
    // The scene whose contact delegates hold the ball, while it reports the actor's contacts.
    ZrRefPtr<ZrPhysicsScene> m_spContactScene;
    ZrRefPtr<ZrPhysicsActor> m_spJoinedActor; // the body Create added to the level's scene
    bool m_bContactsRoutedByMatch = false;
    // The velocities a state takes on entering (a kick's last record's when it ends).
    ZrVec3 m_kCarriedLinearVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kCarriedAngularVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    // Found on first use among the level's components.
    ZrMatchSoundComponent* m_pSounds = nullptr;
    bool m_bBounceMaterialBound = false;
    ZrLabel8 m_kPitchType;
    ZrLabel8 m_kTrajectorySceneTag;
    ZrRefPtr<ZrEntity> m_kBallTarget;
    bool m_bBallTargetValid = false;
    ZrVec3 m_kBallTargetPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrRefPtr<ZrSceneObject> m_kSavedModel;
};
