// ZrDesignerEventSimplePlayer: plays one designer event for the game under a sound name (the crowd, a door, the menu
// music). It follows an owner in 3D with the velocity for the doppler effect, keeps looping sounds silent while the
// listener is beyond a hearing distance and restarts them in step when it comes back, holds a sound back while all
// blocking flags are set, and drives attached parameters. An updatable of the audio manager while any of this needs
// doing. Main thread only.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "media/audio/ZrDesignerEventManager.h"

#include <vector>

class EnPoint3;
class ZrAttachedParameter;
class ZrAttachedParameterConfig;
class ZrDesignerEvent;
class ZrDesignerEventComplexPlayerConfigurator;
class ZrDesignerEventInstance;
class ZrSceneObject;

class ZrDesignerEventSimplePlayer : public ZrAudioUpdatable
{
public:
    enum EFlag : u32
    {
        FLAG_FOLLOW = 1,
        FLAG_ATTACHED_PARAMETERS = 4,
        FLAG_PLAY_AUTO = 8,
    };
    enum EMotion : u32
    {
        MOTION_NOT_MOVING = 1,
        MOTION_OFFSET = 2,
    };

    explicit ZrDesignerEventSimplePlayer(const ZrStringBase8& name);
    ~ZrDesignerEventSimplePlayer() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetEvent(ZrDesignerEvent* event);
    ZrDesignerEvent* GetEvent() const { return m_pEvent; }
    ZrDesignerEventInstance* GetInstance() const { return m_kInstance.Get(); }
    void SetConfigurator(ZrDesignerEventComplexPlayerConfigurator* configurator);
    ZrDesignerEventComplexPlayerConfigurator* GetConfigurator() const { return m_pConfigurator; }
    void SetPlayAuto(bool playAuto);
    bool IsPlayAuto() const { return (m_uFlags & FLAG_PLAY_AUTO) != 0; }
    void Follow(ZrSceneObject* owner);
    ZrSceneObject* GetOwner() const { return m_pOwner; }
    void SetNotMoving(bool notMoving);
    bool IsNotMoving() const { return (m_uMotion & MOTION_NOT_MOVING) != 0; }
    void SetOffset(const ZrVec3& offset);
    const ZrVec3& GetOffset() const { return m_vOffset; }
    void SetHearingDistance(f32 distance);
    f32 GetHearingDistanceSquared() const { return m_fHearingDistanceSquared; }
    void SetPositionSource(const ZrVec3* source)
    {
        Wake();
        m_pPositionSource = source;
    }
    void AddBlockingFlag(const bool* flag);
    void AddAttachedParameter(const ZrAttachedParameterConfig& config);

    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetPaused(bool paused);
    bool IsPaused() const;
    bool Is2D() const;
    bool IsLooping() const;
    bool IsOutOfRange() const { return m_bOutOfRange; }
    bool WasStartedByRange() const { return m_bStartedByRange; }
    bool IsRegistered() const { return m_bRegistered; }
    bool IsWaitingForTurn() const { return m_bWaitingForTurn; }
    u32 GetUpdateTurn() const { return m_uUpdateTurn; }
    u32 GetFlags() const { return m_uFlags; }
    u32 GetMotion() const { return m_uMotion; }
    void Update(ZrUpdateContext& context) override;
    // The instance released its handle: unregister, and report to the configurator.
    void OnInstanceReleased();

    const ZrString8& GetName() const { return m_strName; }
    ZrLabel8 GetNameLabel() const { return m_kNameLabel; }

private:
    static constexpr u64 NO_LAYOUT_STAMP = 0;

    void Register();
    void Unregister();
    // A player waiting out of range with no sound and nothing held back does nothing until its turn: the manager
    // then passes it in the other updates. Every change from outside wakes it first.
    bool CanWaitForTurn() const;
    void WaitForTurn(bool wait);
    void Wake() { if (m_bWaitingForTurn) WaitForTurn(false); }
    void StartPlay(u64 now, bool resume);
    void UpdateAttributes(u64 now, bool allParameters);
    void ApplyParameters(bool all);
    void ApplyMoreParameters(bool all);
    bool IsInRange() const;
    bool AllBlocked() const;
    ZrVec3 SourcePosition() const;
    ZrVec3 OwnerPosition() const;
    // Finds the owner's translation again after the node layout changed.
    void FindOwnerTranslation() const;
    // The position plus the offset turned with the owner: apart from the update, which most players pass without it.
    [[gnu::noinline]] ZrVec3 AddTurnedOffset(const ZrVec3& position) const;

    // The fields every update reads come first, so that a player waiting out of range costs one cache line.
    ZrRefPtr<ZrDesignerEventInstance> m_kInstance;
    ZrSceneObject* m_pOwner = nullptr;
    // Where the owner's engine root keeps its world translation: read in place, and found again through the owner
    // only when the node layout changed (a graph, root or node made or destroyed), so that following an owner costs
    // one read instead of the walk from owner to graph, root node and engine object.
    mutable const EnPoint3* m_pOwnerTranslation = nullptr;
    mutable u64 m_uOwnerLayoutStamp = NO_LAYOUT_STAMP;
    u32 m_uFlags = 0;
    u32 m_uUpdateTurn = 0xFFFFFFFFu;
    f32 m_fHearingDistanceSquared = 0.0f;
    bool m_bHeldBack = false;
    bool m_bOutOfRange = false;
    bool m_bWaitingForRange = false;
    bool m_bStartedByRange = false;
    bool m_bRegistered = false;
    bool m_bReportedOutOfRange = false;
    bool m_bWaitingForTurn = false;
    u32 m_uMotion = 0;
    u64 m_uLastUpdateCycles = 0;
    ZrVec3 m_vLastPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    const ZrVec3* m_pPositionSource = nullptr;
    // One per parameter name (the label's value as the key), in the order added; a list, as a player has few and
    // walks them every update. The first lies in the player itself (most players have one at most), so that the
    // update reads no list of its own.
    struct Attached
    {
        u32 m_uKey = 0;
        ZrRefPtr<ZrAttachedParameter> m_kParameter;
    };
    Attached m_kFirstAttached;
    std::vector<Attached> m_kMoreAttached;
    ZrDesignerEvent* m_pEvent = nullptr;
    ZrDesignerEventComplexPlayerConfigurator* m_pConfigurator = nullptr;
    ZrVec3 m_vOffset = ZrVec3(0.0f, 0.0f, 0.0f);
    u64 m_uStartCycles = 0;

public:
    ZrString8 m_strName;

private:
    ZrLabel8 m_kNameLabel;
    std::vector<const bool*> m_kBlockingFlags;
};
