// ZrAudioDirector: the level component that runs a level's music, ambience and interface sounds under the director
// name "AudioDirector". It reads "Audio\AudioDirectorConfig.xml", which maps player names to player-configurator
// files, prepares those players for scripts, plays and stops their sounds by name, and fades a player's sounds out
// over a time (the day's end fades "LEVEL_MUSIC" and "LEVEL_AMBIENCE"). Headless a fade is a timed stop: volumes,
// cross-fades into other sounds and the building watches come with the sound system.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"

#include <vector>

class ZrDesignerEventComplexPlayerConfigurator;
class ZrDesignerEventSimplePlayer;

class ZrAudioDirector : public ZrDirector
{
public:
    // One fade out asked of the director: the player's sound stops once the time has run.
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

    // The planner's behaviour and normal schedule, then the configuration.
    bool OnTargetAttach() override;
    // Every prepared player stops its sounds; the fades and the prepared players are forgotten.
    bool OnTargetDetach(bool bulk) override;
    // The planner's update, then the running fades.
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
    // "The player you are trying to close has not been prepared !!\n" for a player never prepared.
    void ClosePlayer(ZrLabel8 player);
    // "The player you are trying to use has not been prepared !!\n" for an unprepared player; a sound the player
    // lacks does nothing.
    void PlaySound(ZrLabel8 player, ZrLabel8 sound);
    void StopSound(ZrLabel8 player, ZrLabel8 sound);
    void StopAllSounds(ZrLabel8 player);
    // Every sound the prepared player keeps fades out over the time; an unprepared player does nothing, without a
    // line.
    void FadeOutPlayer(ZrLabel8 player, u32 milliseconds);
    // One kept sound of the player fades out (its configurator hands each back).
    void FadeOutSound(ZrLabel8 player, ZrDesignerEventSimplePlayer* sound, u32 milliseconds);
    const std::vector<FadeOut>& GetFadeOuts() const { return m_kFadeOuts; }
    u32 GetRunningFadeCount() const { return static_cast<u32>(m_kRunning.size()); }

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
    struct Running
    {
        ZrRefPtr<ZrDesignerEventSimplePlayer> m_kSound;
        f32 m_fRemaining;
    };

    Prepared* FindPrepared(ZrLabel8 player);
    const Prepared* FindPrepared(ZrLabel8 player) const;
    ZrDesignerEventSimplePlayer* FindSound(ZrLabel8 player, ZrLabel8 sound);

    std::vector<Configured> m_kConfigured;
    std::vector<Prepared> m_kPrepared;
    std::vector<FadeOut> m_kFadeOuts;
    std::vector<Running> m_kRunning;
};
