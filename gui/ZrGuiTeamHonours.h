// ZrGuiTeamHonours: a trophy cabinet (title, count, ten lines, background, main icon and ten trophies) and
// ZrGuiPlayerShortInfo, a compact player card (role icon, fatigue gauge); each builds its children at its first
// registration, so that layouts declare only the outer widget.
#pragma once

#include "gui/ZrGuiChildren.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiTeamHonours : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EHonoursCode : u32
    {
        METHOD_CHILDREN = 514,
    };
    static constexpr u32 LINE_COUNT = 10, TROPHY_COUNT = 10;

    // First registration: N"Title", N"Num", N"Label0".."Label9", N"BgName", N"IconName", N"IconName0".."IconName9",
    // then 514 [N"Title", N"BgName", N"IconName", N"Label", N"Num"].
    void OnRegisterInternal() override;

    ZrGuiLabel* GetTitle() const { return m_kTitle.Get(); }
    ZrGuiLabel* GetCount() const { return m_kCount.Get(); }
    ZrGuiMultiIcon* GetBackground() const { return m_kBackground.Get(); }
    ZrGuiMultiIcon* GetMainIcon() const { return m_kMainIcon.Get(); }
    ZrGuiMultiIcon* GetTrophy(u32 index) const { return index < TROPHY_COUNT ? m_akTrophies[index].Get() : nullptr; }
    void SetFramesPerIcon(u32 frames) { m_uFramesPerIcon = frames; }

private:
    ZrRefPtr<ZrGuiLabel> m_kTitle, m_kCount;
    ZrRefPtr<ZrGuiMultiIcon> m_kBackground, m_kMainIcon;
    ZrRefPtr<ZrGuiMultiIcon> m_akTrophies[TROPHY_COUNT];
    u32 m_uFramesPerIcon = ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON;
};

class ZrGuiPlayerShortInfo : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EShortInfoCode : u32
    {
        METHOD_FATIGUE = 512,
        METHOD_ROLE = 513,
        FATIGUE_MAXIMUM = 100,
    };

    // First registration: N"Role" (513 [name]), then N"Fatigue" with maximum 100 (512 [name]).
    void OnRegisterInternal() override;

    ZrGuiMultiIcon* GetRole() const { return m_kRole.Get(); }
    ZrGuiStatusIndicator* GetFatigue() const { return m_kFatigue.Get(); }

private:
    ZrRefPtr<ZrGuiMultiIcon> m_kRole;
    ZrRefPtr<ZrGuiStatusIndicator> m_kFatigue;
};
