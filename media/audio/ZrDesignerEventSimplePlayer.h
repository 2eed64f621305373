// ZrDesignerEventSimplePlayer: plays one designer event for the game under a sound name (the crowd, a door, the menu
// music). Headless there is no event to start: the player keeps whether it plays and is paused, and counts what it
// was asked, which is what the screens and directors need of it.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

class ZrDesignerEventComplexPlayerConfigurator;

class ZrDesignerEventSimplePlayer : public ZrRefObject
{
public:
    explicit ZrDesignerEventSimplePlayer(const ZrStringBase8& name);
    ~ZrDesignerEventSimplePlayer() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Play();
    void Stop();
    bool IsPlaying() const { return m_bPlaying; }
    // Only a playing sound pauses; IsPaused is false for one that does not play.
    void SetPaused(bool paused);
    bool IsPaused() const { return m_bPlaying && m_bPaused; }

    // The event plays as soon as it can (the configurator's "play_auto").
    void SetPlayAuto(bool playAuto) { m_bPlayAuto = playAuto; }
    bool IsPlayAuto() const { return m_bPlayAuto; }
    // 2D (the configuration's mode "2d") or 3D.
    void Set2D(bool flat) { m_b2D = flat; }
    bool Is2D() const { return m_b2D; }
    void SetNotMoving(bool notMoving) { m_bNotMoving = notMoving; }
    bool IsNotMoving() const { return m_bNotMoving; }
    void SetOffset(const ZrVec3& offset) { m_vOffset = offset; }
    const ZrVec3& GetOffset() const { return m_vOffset; }

    // The node that made and keeps the player; not held.
    void SetConfigurator(ZrDesignerEventComplexPlayerConfigurator* configurator) { m_pConfigurator = configurator; }
    ZrDesignerEventComplexPlayerConfigurator* GetConfigurator() const { return m_pConfigurator; }

    const ZrString8& GetName() const { return m_strName; }
    ZrLabel8 GetNameLabel() const { return m_kNameLabel; }
    u32 GetPlayCount() const { return m_uPlayCount; }
    u32 GetStopCount() const { return m_uStopCount; }

private:
    ZrString8 m_strName;
    ZrLabel8 m_kNameLabel;
    ZrDesignerEventComplexPlayerConfigurator* m_pConfigurator = nullptr;
    ZrVec3 m_vOffset = ZrVec3(0.0f, 0.0f, 0.0f);
    u32 m_uPlayCount = 0;
    u32 m_uStopCount = 0;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bPlayAuto = false;
    bool m_b2D = false;
    bool m_bNotMoving = false;
};
