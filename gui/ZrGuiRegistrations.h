// ZrGuiRegistrations: what the GUI library sets up before the entry function runs and every part of it shares: the
// name ids of the layout attributes, elements and values, the GUI settings, the four GUI event ids and the engine
// libraries the GUI uses.
//
// Sections: name ids; settings (category 1); event ids.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrEventId;

//-----------------------------------------------------------------------------
// Name ids
//-----------------------------------------------------------------------------
// One object per name, its length counted from the text.
#define ZR_GUI_NAME_IDS(ENTRY)                                                                                            \
    ENTRY(aboveSelection) ENTRY(alignement) ENTRY(alwaysSelected) ENTRY(autoScroll) ENTRY(automaticResize) ENTRY(autoSelect) ENTRY(auxEnable)     \
    ENTRY(cancel) ENTRY(castShadow) ENTRY(clickSound) ENTRY(confirm) ENTRY(defaultText) ENTRY(delay) ENTRY(draggable) ENTRY(drift) ENTRY(dropDownType)    \
    ENTRY(elementClass) ENTRY(elementType) ENTRY(elementHint) ENTRY(fillEveryLine) ENTRY(fillTime) ENTRY(forcedCase) ENTRY(framesPerIcon)         \
    ENTRY(group) ENTRY(header) ENTRY(headerIcon) ENTRY(headerText) ENTRY(hint) ENTRY(icon) ENTRY(iconButton) ENTRY(ignoreDepth) ENTRY(itemAbove)         \
    ENTRY(liveDragging) ENTRY(maxChars) ENTRY(maximum) ENTRY(maxWidth) ENTRY(minimum) ENTRY(name) ENTRY(offsetX) ENTRY(overSound) ENTRY(pitchClip)       \
    ENTRY(ps3_shortcut) ENTRY(rightmostType) ENTRY(scaleItems) ENTRY(scroll) ENTRY(scrollBar) ENTRY(scrollingPause) ENTRY(scrollSound)           \
    ENTRY(scrollingSpeed) ENTRY(selectable) ENTRY(selected) ENTRY(showAsPassword) ENTRY(skinPrefix) ENTRY(skinType) ENTRY(snapping)              \
    ENTRY(soundConfig) ENTRY(startingIcon) ENTRY(text) ENTRY(textIcon) ENTRY(title) ENTRY(type) ENTRY(visible) ENTRY(widthPercent) ENTRY(xbox_shortcut)  \
    ENTRY(A) ENTRY(B) ENTRY(Select) ENTRY(Start) ENTRY(X) ENTRY(Y) ENTRY(ZR_GUI_EMPTY) ENTRY(centre) ENTRY(center) ENTRY(left) ENTRY(right) ENTRY(SoundConfigUI)     \
    ENTRY(Sounddef) ENTRY(eventID) ENTRY(soundID)

// The shared XML names the GUI declares with the program's others.
#define ZR_SHARED_XML_NAME_IDS(ENTRY) ENTRY(false) ENTRY(extent) ENTRY(far) ENTRY(face_id) ENTRY(farfadedistance)

namespace ZrGuiName
{
#define ZR_GUI_NAME_DECLARE(n) extern const ZrConstString16 n;
ZR_GUI_NAME_IDS(ZR_GUI_NAME_DECLARE)
#undef ZR_GUI_NAME_DECLARE
} // namespace ZrGuiName

namespace ZrXmlName
{
#define ZR_XML_NAME_DECLARE(n) extern const ZrConstString16 n##_;
ZR_SHARED_XML_NAME_IDS(ZR_XML_NAME_DECLARE)
#undef ZR_XML_NAME_DECLARE
} // namespace ZrXmlName

// The GUI's name ids in declaration order (for tools and tests).
u32 ZrGuiNameIdCount();
const ZrConstString16& ZrGuiNameIdAt(u32 index);

//-----------------------------------------------------------------------------
// Settings (category 1)
//-----------------------------------------------------------------------------
extern bool g_bGuiRemovingSpecialCharacters;      // ZR_GUI_REMOVING_SPECIAL_CHARACTERS, true
extern u32 g_uGuiMovie3dDefaultRenderPriority;    // ZR_GUI_MOVIE_3D_DEFAULT_RENDER_PRIORITY, 1024
extern u32 g_uGuiStatusIconButtonDefaultFillTime; // ZR_GUI_STATUS_ICON_BUTTON_DEFAULT_FILL_TIME, 1000
extern u32 g_uGuiMatchResultDefaultNumFrames;     // ZR_GUI_MATCHRESULT_DEFAULT_NUM_FRAMES, 10 (read by nothing)
extern u32 g_uGuiMultiIconDefaultNumFrames;       // ZR_GUI_MULTIICON_DEFAULT_NUM_FRAMES, 10

//-----------------------------------------------------------------------------
// Event ids
//-----------------------------------------------------------------------------
// Posted by widgets that show a hint outside a tooltip bar (data: a ZrGuiHintText), and when they remove it.
extern ZrEventId g_kEventGuiShowHintText;   // "ZR_GUI_SHOW_HINT_TEXT"
extern ZrEventId g_kEventGuiRemoveHintText; // "ZR_GUI_REMOVE_HINT_TEXT"
extern ZrEventId g_kEventGuiResetHintText;  // "ZR_GUI_RESET_HINT_TEXT"
extern ZrEventId g_kEventGuiSelectTraining; // "ZR_GUI_SELECT_TRAINING"
