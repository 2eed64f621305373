// ZrAudioDirector: the level component that runs a level's music, ambience and interface sounds under the director
// name "AudioDirector". It reads "Audio\AudioDirectorConfig.xml", which maps player names to player-configurator
// files, prepares those players for scripts, plays and stops their sounds by name, cross-fades two sounds through
// their events' volume modifiers, watches buildings that start cross-fades as they open and close (or when their
// activity matches), follows the camera's zoom with the playground music and ducks the effects under modal
// windows. ZrAudioDirectorCrossFade is one running cross-fade, ZrAudioDirectorWatchEvent one building watch.
// Main thread only; the director's lock guards its maps and lists against re-entrant script calls.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrBuildingEntity;
class ZrDesignerEventComplexPlayerConfigurator;
class ZrDesignerEventModifier;
class ZrDesignerEventSimplePlayer;
class ZrEventMessage;
class ZrLevel;

// Milliseconds counted on the director's update time, so that a cross-fade's steps follow the updates exactly.
struct ZrAudioDirectorTimer
{
    void Start(u32 milliseconds)
    {
        m_fElapsed = 0.0f;
        m_uLength = milliseconds;
        m_bRunning = true;
    }
    void Advance(f32 milliseconds)
    {
        if (m_bRunning)
            m_fElapsed += milliseconds;
    }
    bool HasElapsed() const { return m_bRunning && m_fElapsed >= static_cast<f32>(m_uLength); }
    u32 GetElapsed() const { return static_cast<u32>(m_fElapsed); }
    bool IsRunning() const { return m_bRunning; }

    f32 m_fElapsed = 0.0f;
    u32 m_uLength = 0;
    bool m_bRunning = false;
};

class ZrAudioDirectorCrossFade : public ZrRefObject
{
public:
    enum EState : i32
    {
        STATE_FADING_OUT = 1,
        STATE_FADING_IN = 2,
    };
    enum EMode : i32
    {
        MODE_STOP_AND_PLAY = 0,
        MODE_PAUSE_OLD = 1,
        MODE_RESUME_NEW = 2,
    };

    ZrAudioDirectorCrossFade(ZrDesignerEventSimplePlayer* from, ZrDesignerEventSimplePlayer* to, u32 duration,
                             f32 overlap, bool music, bool ambience, i32 mode);
    ~ZrAudioDirectorCrossFade() override;

    // One step of the update's milliseconds; true once finished.
    bool Update(f32 milliseconds);

    ZrDesignerEventSimplePlayer* GetFrom() const { return m_kFrom.Get(); }
    ZrDesignerEventSimplePlayer* GetTo() const { return m_kTo.Get(); }
    u32 GetFadeInStart() const { return m_uFadeInStart; }
    i32 GetState() const { return m_iState; }
    bool IsMusic() const { return m_bMusic; }
    bool IsAmbience() const { return m_bAmbience; }

private:
    ZrDesignerEventModifier* TakeModifier(ZrDesignerEventSimplePlayer* player, bool& made);
    void ReleaseFromModifier();

    ZrRefPtr<ZrDesignerEventSimplePlayer> m_kFrom;
    ZrRefPtr<ZrDesignerEventSimplePlayer> m_kTo;
    ZrRefPtr<ZrDesignerEventModifier> m_kFromModifier;
    ZrRefPtr<ZrDesignerEventModifier> m_kToModifier;
    u32 m_uDuration = 0;
    u32 m_uFadeInStart = 0;
    i32 m_iState = STATE_FADING_OUT;
    i32 m_iMode = MODE_STOP_AND_PLAY;
    bool m_bMadeFromModifier = false;
    bool m_bMadeToModifier = false;
    bool m_bMusic = false;
    bool m_bAmbience = false;
    ZrAudioDirectorTimer m_kFadeOutTimer;
    ZrAudioDirectorTimer m_kFadeInTimer;
};

class ZrAudioDirectorWatchEvent : public ZrRefObject
{
public:
    ZrLabel8 m_kFromPlayer;
    ZrLabel8 m_kFromSound;
    ZrLabel8 m_kToPlayer;
    ZrLabel8 m_kToSound;
    ZrLabel8 m_kBuilding;
    ZrLabel8 m_kActivity;
    u32 m_uDuration = 0;
    f32 m_fOverlap = 0.0f;
    i32 m_iMode = 0;
    ZrLevel* m_pLevel = nullptr;
    // Mended: the building is held and its closed flag read through it, looked up again at every poll.
    ZrRefPtr<ZrBuildingEntity> m_kBuildingEntity;
    bool m_bMusic = false;
    bool m_bAmbience = false;
    bool m_bLastValue = false;
    bool m_bActivityWatch = false;
};

class ZrAudioDirector : public ZrDirector
{
public:
    // One fade out asked of the director (the record the day's end leaves).
    struct FadeOut
    {
        ZrLabel8 m_kPlayer;
        ZrLabel8 m_kSound;
        u32 m_uMilliseconds = 0;
    };

    ZrAudioDirector();
    ~ZrAudioDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrAudioDirector* FindInLevel(const ZrComponentsTarget* level);

    // The planner's behaviour and normal schedule, then the configuration and the four events.
    bool OnTargetAttach() override;
    // Every prepared player stops its sounds; watches, cross-fades and prepared players are forgotten.
    bool OnTargetDetach(bool bulk) override;
    // The planner's update, the zoom's music volume, the watches, the cross-fades.
    void Update(ZrUpdateContext& context) override;

    // Reads the configuration; "Error parsing %s. Last error = %s\n" or "Unexpected tag %s looking for <players />\n"
    // leave the director without players. Children are read from the last: the walk stops at the first without
    // "name" or "value", and of two entries of one name the one nearer the start wins.
    bool LoadConfiguration(const ZrPath& path);
    u32 GetConfiguredPlayerCount() const { return static_cast<u32>(m_kConfigured.size()); }

    // The player's configurator, loaded from its configured file on first request; null after "The player you are
    // trying to use is not defined in AudioDirectorConfig.xml !!\n", or while a file that failed to load stays
    // prepared without a configurator.
    ZrDesignerEventComplexPlayerConfigurator* PreparePlayer(ZrLabel8 player);
    bool IsPlayerPrepared(ZrLabel8 player) const { return FindPrepared(player) != nullptr; }
    // Sets the category's volume when it differs by at least FLT_EPSILON.
    void SetCategoryVolume(const ZrString8& path, f32 volume);
    // "The player you are trying to close has not been prepared !!\n" for a player never prepared.
    void ClosePlayer(ZrLabel8 player);
    // "The player you are trying to use has not been prepared !!\n" for an unprepared player; a sound the player
    // lacks does nothing.
    void PlaySound(ZrLabel8 player, ZrLabel8 sound);
    void StopSound(ZrLabel8 player, ZrLabel8 sound);
    void StopAllSounds(ZrLabel8 player);
    // The from sound fades out over the duration and the to sound (none for "None") fades in from the fade-in start
    // (duration less duration x overlap); null for an unprepared player (its line) or a sound a player lacks.
    ZrAudioDirectorCrossFade* CrossFadeSounds(ZrLabel8 fromPlayer, ZrLabel8 fromSound, ZrLabel8 toPlayer,
                                              ZrLabel8 toSound, u32 duration, f32 overlap, bool music, bool ambience,
                                              i32 mode, bool lockHeld);
    // Watches of a building of the level: a sound watch, and activity watches of the music and of the ambience.
    void CreateCrossFadeSoundEvent(ZrLabel8 fromPlayer, ZrLabel8 fromSound, ZrLabel8 toPlayer, ZrLabel8 toSound,
                                   u32 duration, f32 overlap, ZrLabel8 building, i32 mode);
    void CreateCrossFadeMusicActivityEvent(ZrLabel8 player, ZrLabel8 fromSound, ZrLabel8 toSound, u32 duration,
                                           f32 overlap, ZrLabel8 building, ZrLabel8 activity, i32 mode);
    void CreateCrossFadeAmbienceActivityEvent(ZrLabel8 player, ZrLabel8 fromSound, ZrLabel8 toSound, u32 duration,
                                              f32 overlap, ZrLabel8 building, ZrLabel8 activity, i32 mode);
    void CleanCrossFadeEvents();
    // Every sound the prepared player keeps fades out into nothing over the time; an unprepared player does nothing,
    // without a line.
    void FadeOutPlayer(ZrLabel8 player, u32 milliseconds);
    // One kept sound of the player fades out (its configurator hands each back).
    void FadeOutSound(ZrLabel8 player, ZrDesignerEventSimplePlayer* sound, u32 milliseconds);

    // The four events' work.
    void OnEntitiesSelected();
    void OnModalWindowsShown();
    void OnModalWindowsRemoved();
    void OnLevelLoaded();

    const std::vector<FadeOut>& GetFadeOuts() const { return m_kFadeOuts; }
    u32 GetRunningFadeCount() const { return static_cast<u32>(m_kCrossFades.size()); }
    u32 GetWatchCount() const { return static_cast<u32>(m_kWatches.size()); }
    bool IsMusicFadeRunning() const { return m_bMusicFadeRunning; }
    bool IsAmbienceFadeRunning() const { return m_bAmbienceFadeRunning; }
    const ZrAudioDirectorWatchEvent* GetWatch(u32 index) const { return m_kWatches[index].Get(); }

private:
    struct Configured
    {
        ZrLabel8 m_kPlayer;
        ZrString8 m_strPath;
    };
    struct Prepared
    {
        ZrLabel8 m_kPlayer;
        ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> m_kConfigurator;
    };
    class LockScope;

    Prepared* FindPrepared(ZrLabel8 player);
    const Prepared* FindPrepared(ZrLabel8 player) const;
    ZrDesignerEventSimplePlayer* FindSound(ZrLabel8 player, ZrLabel8 sound);
    ZrLevel* GetDirectorLevel() const;
    ZrBuildingEntity* FindBuilding(ZrLabel8 building, bool* otherEntity) const;
    void AddWatch(ZrAudioDirectorWatchEvent* watch, ZrLabel8 building);
    bool PollWatch(ZrAudioDirectorWatchEvent& watch);
    void Subscribe(bool subscribe);
    static void OnEvent(void* self, const ZrEventMessage& message);

    std::vector<Configured> m_kConfigured;
    std::vector<Prepared> m_kPrepared;
    std::vector<ZrRefPtr<ZrAudioDirectorWatchEvent>> m_kWatches;
    std::vector<ZrRefPtr<ZrAudioDirectorCrossFade>> m_kCrossFades;
    bool m_bMusicFadeRunning = false;
    bool m_bAmbienceFadeRunning = false;
    bool m_bSubscribed = false;
    ZrRecursiveLock m_kLock;
    std::vector<FadeOut> m_kFadeOuts;
};
