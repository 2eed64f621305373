// ZrDesignerEventManager: the program's single front end to the sound event system (platform/sound): set-up of the
// output device and speaker mode, the device queries of the audio settings, the event projects loaded once each, the
// categories with their start volumes, the wave-bank records, the updatable audio objects driven once per update,
// the 3D listener that follows the game camera and the root player configurator. Main thread only, except the file
// and memory callbacks.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiObject.h"

#include <unordered_map>
#include <vector>

namespace ZrSound
{
class EventSystem;
class System;
} // namespace ZrSound

class ZrAudioDynamicSound;
class ZrCamera;
class ZrDesignerEventCategory;
class ZrDesignerEventComplexPlayerConfigurator;
class ZrDesignerEventFSB;
class ZrDesignerEventProject;
class ZrStream;
class ZrUpdateContext;

// The user's effects volume ("ZR_AUDIO_SFX_VOLUME"), which the modal windows' ducking returns to.
extern f32 g_fAudioSfxVolume;

// A reference-counted audio object whose Update the manager calls once per audio update while it is registered.
class ZrAudioUpdatable : public ZrRefObject
{
public:
    virtual void Update(ZrUpdateContext& context) = 0;
};

// The names under which the sound system's file callbacks reach the program's streams: "ZrDesignerEventManagerStream:"
// and a counter in eight upper-case hexadecimal digits, or "ZrDesignerEventManagerFileStream:" and a file's path.
class ZrDesignerEventStreamRegistry
{
public:
    static ZrDesignerEventStreamRegistry* Get() { return s_pInstance; }
    static void Create();
    static void Destroy();

    // The name stays valid while registered.
    const char* RegisterStream(ZrStream* stream);
    void UnregisterStream(const char* name);
    // The registered stream of that name, or null.
    ZrStream* Find(const char* name) const;

private:
    u32 m_uCounter = 0;
    std::unordered_map<std::string, ZrRefPtr<ZrStream>> m_kStreams;
    static ZrDesignerEventStreamRegistry* s_pInstance;
};

class ZrDesignerEventManager : public ZrRttiVirtualObject
{
public:
    enum ESpeakerMode : i32
    {
        SPEAKER_MODE_OFF = 0,
        SPEAKER_MODE_MONO = 1,
        SPEAKER_MODE_STEREO = 2,
        SPEAKER_MODE_QUAD = 3,
        SPEAKER_MODE_SURROUND = 4,
        SPEAKER_MODE_5POINT1 = 5,
        SPEAKER_MODE_7POINT1 = 6,
        SPEAKER_MODE_PROLOGIC = 7,
        SPEAKER_MODE_DEVICE = 8,
        SPEAKER_MODE_FROM_SETTINGS = 9,
    };

    struct DeviceInfo
    {
        ZrString8 m_strName;
        ESpeakerMode m_eSpeakerMode;
        u32 m_uCaps;
    };

    ~ZrDesignerEventManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // One manager at a time; CreateInstance is a no-op while one exists.
    static void CreateInstance();
    static void DestroyInstance();
    static ZrDesignerEventManager* Get() { return s_pInstance; }
    // Plays a sound event by name with default start parameters: the root configurator's player of that name. Nothing
    // without a manager, a configurator or such a player. The GUI's widgets play their sounds through it.
    static void PlaySound(const ZrStringBase8& name);

    // Sets the sound system up on the device (-1: the settings' device) in the speaker mode; false after one line.
    bool Initialize(i32 device, ESpeakerMode mode);
    // Releases everything; the manager reads not initialised afterwards.
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }

    i32 GetDeviceCount(bool cached);
    ZrString8 GetDeviceName(i32 index, bool cached);
    u32 GetDeviceCaps(i32 index);
    ESpeakerMode GetDeviceSpeakerMode(bool cached, i32 index);
    ESpeakerMode GetSpeakerMode();
    void RefreshDeviceList();
    const std::vector<DeviceInfo>& GetDevices() const { return m_kDevices; }
    const ZrString8& GetDeviceNameInUse() const { return m_strDeviceName; }
    i32 GetDeviceIndex() const { return m_iDeviceIndex; }
    i32 GetMaxChannels() const { return m_iMaxChannels; }
    ESpeakerMode GetSpeakerModeField() const { return m_eSpeakerMode; }

    // Projects by the label of their file's base name.
    ZrDesignerEventProject* LoadProject(const ZrStringBase16& fileName);
    ZrDesignerEventProject* GetProject(const ZrStringBase8& name);
    ZrDesignerEventProject* FindProject(const ZrStringBase8& name);
    bool UnloadProject(const ZrStringBase8& name);
    // "master\sfx": a top-level category and its sub-categories; null when the system has none of that name.
    ZrDesignerEventCategory* GetCategory(const ZrStringBase8& path);
    ZrDesignerEventFSB* GetWaveBank(const ZrStringBase8& name);

    // The turn of the ten an updatable waits for: its Update runs only in that turn's updates (it declares that the
    // others would do nothing), or in every one. Any updatable starts at every turn.
    static constexpr u32 EVERY_TURN = 0xFFFFFFFFu;
    void AddUpdatable(ZrAudioUpdatable* updatable);
    void SetUpdatableTurn(const ZrAudioUpdatable* updatable, u32 turn);
    void RemoveUpdatable(ZrAudioUpdatable* updatable);
    void RemoveUpdatableLater(ZrAudioUpdatable* updatable);
    void ProcessUpdatables(ZrUpdateContext& context);
    u32 GetUpdatableCount() const { return static_cast<u32>(m_kUpdatables.size()) - m_uEmptySlots; }
    bool IsUpdatable(const ZrAudioUpdatable* updatable) const;
    // The listener, the sound system's update, the updatables.
    void Update(ZrUpdateContext& context);

    // The sounds a video writes itself; these three may run on the video worker thread.
    ZrAudioDynamicSound* CreateDynamicSound(u32 rate, u32 channels, f32 seconds);
    void ReleaseDynamicSound(ZrAudioDynamicSound* sound);
    void ReleaseAllDynamicSounds();

    void SetPlayerConfigurator(ZrDesignerEventComplexPlayerConfigurator* configurator);
    ZrDesignerEventComplexPlayerConfigurator* GetPlayerConfigurator() const { return m_kRootConfigurator.Get(); }
    // Forgets the player configurations and every instance; projects, categories and banks stay.
    void ResetAll();

    static u32 TakeUpdateTurn();
    static u32 GetUpdateTurn() { return s_uCurrentTurn; }
    // The update time of the last ProcessUpdatables: what a start outside an update counts from.
    // The last update's time in clock cycles.
    u64 GetLastUpdateCycles() const { return m_uLastUpdateCycles; }

    // The camera the listener follows, not held: its screen clears it before the camera goes. The changed flag tells
    // the screens the listener was placed anew.
    void SetListenerCamera(ZrCamera* camera) { m_pListenerCamera = camera; }
    ZrCamera* GetListenerCamera() const { return m_pListenerCamera; }
    // The listener camera's world position (zero without one); inside Update's walk the one the update placed.
    ZrVec3 GetListenerPosition() const;
    void SetListenerChanged(bool changed) { m_bListenerChanged = changed; }
    bool IsListenerChanged() const { return m_bListenerChanged; }

    ZrSound::EventSystem* GetEventSystem() const { return m_pEventSystem; }
    ZrSound::System* GetLowLevelSystem() const { return m_pSystem; }

private:
    ZrDesignerEventManager();
    void ReleaseEventSystem();
    // Forgets every updatable; inside the walk their slots empty and the references wait for its end.
    void DropUpdatables();
    void CompactUpdatables();

    i32 m_iMaxChannels = 0;
    ESpeakerMode m_eSpeakerMode = SPEAKER_MODE_OFF;
    ZrString8 m_strDeviceName;
    i32 m_iDeviceIndex = -1;
    std::vector<DeviceInfo> m_kDevices;
    ZrSound::System* m_pSystem = nullptr;
    ZrSound::EventSystem* m_pEventSystem = nullptr;
    bool m_bInitialized = false;

    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventProject>> m_kProjects;
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventCategory>> m_kCategories;
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventFSB>> m_kWaveBanks;
    // Each registered updatable with the turns it runs in (bit n: turn n), read by the walk without reaching the
    // object: one test per slot passed.
    struct UpdatableSlot
    {
        ZrRefPtr<ZrAudioUpdatable> m_kObject;
        u32 m_uTurnMask;
    };
    static u32 TurnMask(u32 turn) { return turn == EVERY_TURN ? ~0u : turn < 32 ? 1u << turn : 0u; }
    std::vector<UpdatableSlot> m_kUpdatables;
    std::vector<ZrRefPtr<ZrAudioUpdatable>> m_kPendingRemovals;
    std::vector<ZrRefPtr<ZrAudioUpdatable>> m_kWalkReleases;
    u32 m_uEmptySlots = 0;
    bool m_bWalkingUpdatables = false;
    ZrCamera* m_pListenerCamera = nullptr;
    ZrCamera* m_pWalkListener = nullptr;
    ZrVec3 m_vWalkListenerPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    bool m_bListenerChanged = false;
    ZrVec3 m_vLastListenerPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    u64 m_uLastListenerCycles = 0;
    u64 m_uLastUpdateCycles = 0;
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> m_kRootConfigurator;
    ZrMutex m_kDynamicSoundLock;
    std::unordered_map<ZrAudioDynamicSound*, ZrRefPtr<ZrAudioDynamicSound>> m_kDynamicSounds;

    static ZrDesignerEventManager* s_pInstance;
    // The turn of the ten that this update's walk serves; it moves on after the walk.
    static u32 s_uCurrentTurn;
};
