// ZrGuiRegistrations: the GUI's name ids, settings and event ids, and the engine libraries it uses (each library's
// registration object comes with its header; the first object in the process records the library).
#include "gui/ZrGuiRegistrations.h"

#include "core/ZrSettings.h"
#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnAnimationSDM.h"
#include "engine/material/EnCommonMaterialLibrary.h"
#include "engine/mesh/EnMeshSDM.h"
#include "rtti/ZrEventId.h"

namespace ZrGuiName
{
#define ZR_GUI_NAME_DEFINE(n) const ZrConstString16 n(u## #n);
ZR_GUI_NAME_IDS(ZR_GUI_NAME_DEFINE)
#undef ZR_GUI_NAME_DEFINE
} // namespace ZrGuiName

namespace ZrXmlName
{
#define ZR_XML_NAME_DEFINE(n) const ZrConstString16 n##_(u## #n);
ZR_SHARED_XML_NAME_IDS(ZR_XML_NAME_DEFINE)
#undef ZR_XML_NAME_DEFINE
} // namespace ZrXmlName

namespace
{
// The animation key types this file's libraries read, registered at its start.
const bool s_bKeyTypes = (EnAnimationKey::RegisterAll(), true);

#define ZR_GUI_NAME_ENTRY(n) &ZrGuiName::n,
const ZrConstString16* const s_apGuiNames[] = {ZR_GUI_NAME_IDS(ZR_GUI_NAME_ENTRY)};
#undef ZR_GUI_NAME_ENTRY
} // namespace

u32 ZrGuiNameIdCount()
{
    return static_cast<u32>(sizeof(s_apGuiNames) / sizeof(s_apGuiNames[0]));
}

const ZrConstString16& ZrGuiNameIdAt(u32 index)
{
    return *s_apGuiNames[index < ZrGuiNameIdCount() ? index : 0];
}

ZR_SETTING_BOOL(g_bGuiRemovingSpecialCharacters, "ZR_GUI_REMOVING_SPECIAL_CHARACTERS", ZrSettings::CATEGORY_TUNABLE,
                true);
ZR_SETTING_UINT(g_uGuiMovie3dDefaultRenderPriority, "ZR_GUI_MOVIE_3D_DEFAULT_RENDER_PRIORITY",
                ZrSettings::CATEGORY_TUNABLE, 1024);
ZR_SETTING_UINT(g_uGuiStatusIconButtonDefaultFillTime, "ZR_GUI_STATUS_ICON_BUTTON_DEFAULT_FILL_TIME",
                ZrSettings::CATEGORY_TUNABLE, 1000);
ZR_SETTING_UINT(g_uGuiMatchResultDefaultNumFrames, "ZR_GUI_MATCHRESULT_DEFAULT_NUM_FRAMES",
                ZrSettings::CATEGORY_TUNABLE, 10);
ZR_SETTING_UINT(g_uGuiMultiIconDefaultNumFrames, "ZR_GUI_MULTIICON_DEFAULT_NUM_FRAMES", ZrSettings::CATEGORY_TUNABLE,
                10);

ZrEventId g_kEventGuiShowHintText("ZR_GUI_SHOW_HINT_TEXT");
ZrEventId g_kEventGuiRemoveHintText("ZR_GUI_REMOVE_HINT_TEXT");
ZrEventId g_kEventGuiResetHintText("ZR_GUI_RESET_HINT_TEXT");
ZrEventId g_kEventGuiSelectTraining("ZR_GUI_SELECT_TRAINING");
