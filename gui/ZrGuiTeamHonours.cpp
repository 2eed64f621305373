// ZrGuiTeamHonours and ZrGuiPlayerShortInfo: the children they build at their first registration.
#include "gui/ZrGuiTeamHonours.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTeamHonours, "ZrGuiTeamHonours", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiTeamHonours, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiPlayerShortInfo, "ZrGuiPlayerShortInfo", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiPlayerShortInfo, 6, nullptr)

namespace
{
ZrFlashValue HonoursName(const ZrStringBase8& name)
{
    ZrFlashValue value;
    value.SetString(ZrGuiWidget::Descriptor::Widen(name));
    return value;
}

ZrRefPtr<ZrGuiMultiIcon> HonoursIcon(ZrGuiObject* parent, const ZrStringBase8& name, u32 frames)
{
    ZrRefPtr<ZrGuiMultiIcon> icon = ZrGuiMakeChild<ZrGuiMultiIcon>(parent, name);
    icon->SetFramesPerIcon(frames);
    return icon;
}
} // namespace

void ZrGuiTeamHonours::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (!first || m_kTitle)
        return;
    m_kTitle = ZrGuiMakeChild<ZrGuiLabel>(this, ZrGuiChildName(this, "Title"));
    m_kCount = ZrGuiMakeChild<ZrGuiLabel>(this, ZrGuiChildName(this, "Num"));
    for (u32 i = 0; i < LINE_COUNT; ++i)
        ZrGuiMakeChild<ZrGuiLabel>(this, ZrGuiChildName(this, ("Label" + std::to_string(i)).c_str()));
    m_kBackground = HonoursIcon(this, ZrGuiChildName(this, "BgName"), ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON);
    m_kMainIcon = HonoursIcon(this, ZrGuiChildName(this, "IconName"), ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON);
    for (u32 i = 0; i < TROPHY_COUNT; ++i)
        m_akTrophies[i] = HonoursIcon(this, ZrGuiChildName(this, ("IconName" + std::to_string(i)).c_str()),
                                      m_uFramesPerIcon);
    const ZrFlashValue prefixes[5] = {HonoursName(ZrGuiChildName(this, "Title")),
                                      HonoursName(ZrGuiChildName(this, "BgName")),
                                      HonoursName(ZrGuiChildName(this, "IconName")),
                                      HonoursName(ZrGuiChildName(this, "Label")),
                                      HonoursName(ZrGuiChildName(this, "Num"))};
    CallFlashMethod(METHOD_CHILDREN, prefixes, 5);
}

void ZrGuiPlayerShortInfo::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (!first || m_kRole)
        return;
    m_kRole = HonoursIcon(this, ZrGuiChildName(this, "Role"), ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON);
    const ZrFlashValue role = HonoursName(m_kRole->GetName());
    CallFlashMethod(METHOD_ROLE, &role, 1);
    m_kFatigue = ZrGuiMakeChild<ZrGuiStatusIndicator>(this, ZrGuiChildName(this, "Fatigue"));
    m_kFatigue->SetMaximum(FATIGUE_MAXIMUM);
    const ZrFlashValue fatigue = HonoursName(m_kFatigue->GetName());
    CallFlashMethod(METHOD_FATIGUE, &fatigue, 1);
}
