// ZrMatchSoundComponent: the one place the match and the training matches play their sounds by name (the ball's
// touches and kicks, the whistle, the crowd). Attached to the level, it takes the audio director's set of sound
// players for the kind of day: the match day's (ZR_GAME_MATCH_SOUND_PLAYER) or the training's
// (ZR_GAME_MATCH_TRAINING_SOUND_PLAYER). Without either director it plays nothing.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"

class ZrComponentsTarget;
class ZrDesignerEventComplexPlayerConfigurator;
class ZrEntity;

class ZrMatchSoundComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchSoundComponent();
    ~ZrMatchSoundComponent() override;

    static ZrMatchSoundComponent* FindInLevel(const ZrComponentsTarget* level);

    // The base's attach, then the set of sound players; true also when a director is missing.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The label of the set chosen at attach; the empty label when none was chosen.
    ZrLabel8 GetSoundSet() const { return m_kSoundSet; }
    // Null until a set was prepared.
    ZrDesignerEventComplexPlayerConfigurator* GetSoundPlayers() const { return m_kSoundPlayers.Get(); }

    // The player of the event's name plays (placed at the emitter when one is given); with only-when-not-playing a
    // player already playing is left alone. An unknown name plays nothing and reports nothing. When the started event
    // has a parameter (its first), the parameter takes the value. True when it started.
    bool PlaySound(const ZrStringBase8& event, ZrEntity* emitter, bool onlyWhenNotPlaying, f32 parameter = 0.0f);

private:
    ZrLabel8 m_kSoundSet;
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> m_kSoundPlayers;
};
