// ZrAudioDirector: the level component that runs a level's music, ambience and interface sounds under the director
// name "AudioDirector". Headless there is no sound to fade: it keeps the players scripts prepare and records every
// fade out it is asked for, which is what the day's end needs of it.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrLabel.h"

#include <vector>

class ZrAudioDirector : public ZrDirector
{
public:
    // One fade out asked of the director.
    struct FadeOut
    {
        ZrLabel8 m_kPlayer;
        u32 m_uMilliseconds = 0;
    };

    ZrAudioDirector();
    ~ZrAudioDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrAudioDirector* FindInLevel(const ZrComponentsTarget* level);

    // The planner's behaviour and normal schedule.
    bool OnTargetAttach() override;

    // The player becomes prepared; its configurator comes with the sound players, so there is nothing to return yet.
    void PreparePlayer(ZrLabel8 player);
    bool IsPlayerPrepared(ZrLabel8 player) const;
    // "The player you are trying to close has not been prepared !!\n" for a player never prepared.
    void ClosePlayer(ZrLabel8 player);
    // Fades every sound of the player out over the time, through the audio manager's player of that name when it has
    // one; an unprepared player does nothing, without a line.
    void FadeOutPlayer(ZrLabel8 player, u32 milliseconds);
    const std::vector<FadeOut>& GetFadeOuts() const { return m_kFadeOuts; }

private:
    std::vector<ZrLabel8> m_kPrepared;
    std::vector<FadeOut> m_kFadeOuts;
};
