// ZrTacticalEditorPlayerOptionsPanel: one player's own mentality, marking or tackling.
#include "screens/match/tactics/ZrTacticalEditorPlayerOptionsPanel.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrFormationData.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"

#include <algorithm>

namespace
{
using Options = ZrTacticalEditorPlayerOptionsPanel::Options;
const Options OPTIONS_MENTALITY = {"ZR_GUI_TACTICAL_EDITOR_MENTALITY", 4,
                                   {{0, "ZR_GUI_TACTICAL_EDITOR_DEFENSIVE"},
                                    {1, "ZR_GUI_TACTICAL_EDITOR_SLIDER_STANDARD_SETTING"},
                                    {2, "ZR_GUI_TACTICAL_EDITOR_OFFENSIVE"},
                                    {3, "ZR_GUI_TACTICAL_EDITOR_TEAM"}}};
const Options OPTIONS_MARKING = {"ZR_GUI_TACTICAL_EDITOR_MARKING", 3,
                                 {{2, "ZR_GUI_TACTICAL_EDITOR_ZONE"},
                                  {1, "ZR_GUI_TACTICAL_EDITOR_MAN_TO_MAN"},
                                  {0, "ZR_GUI_TACTICAL_EDITOR_TEAM"},
                                  {0, nullptr}}};
const Options OPTIONS_TACKLING = {"ZR_GUI_TACTICAL_EDITOR_TACKLING", 4,
                                  {{0, "ZR_GUI_SUB_SETTINGS1"},
                                   {1, "ZR_GUI_TACTICAL_EDITOR_SLIDER_STANDARD_SETTING"},
                                   {2, "ZR_GUI_SUB_SETTINGS3"},
                                   {3, "ZR_GUI_TACTICAL_EDITOR_TEAM"}}};

i32 OptionsValueOf(const ZrGuiWidget* button)
{
    if (!button || button->GetUserValue().GetType() != ZrRttiType<u32>::Get())
        return 0;
    return static_cast<i32>(ZrRttiArg::GetIntegerValue(&button->GetUserValue()));
}
} // namespace

ZrTacticalEditorPlayerOptionsPanel::~ZrTacticalEditorPlayerOptionsPanel()
{
    BindHandlers(false);
}

const ZrTacticalEditorPlayerOptionsPanel::Options* ZrTacticalEditorPlayerOptionsPanel::OptionsOf(u32 state)
{
    return state == ZrGuiInterfaceTacticalEditor::STATE_MENTALITY   ? &OPTIONS_MENTALITY
           : state == ZrGuiInterfaceTacticalEditor::STATE_DEFENDING ? &OPTIONS_MARKING
           : state == ZrGuiInterfaceTacticalEditor::STATE_TACKLING  ? &OPTIONS_TACKLING
                                                                    : nullptr;
}

f32 ZrTacticalEditorPlayerOptionsPanel::OffsetX(f32 offsetX, f32 screenX)
{
    return screenX > 0.5f ? -offsetX : offsetX;
}

void ZrTacticalEditorPlayerOptionsPanel::SetVisible(bool visible)
{
    if (!visible)
        AttachToPiece(nullptr, 0.0f);
    ZrTacticalEditorSubPanel::SetVisible(visible);
}

void ZrTacticalEditorPlayerOptionsPanel::FindChildren()
{
    for (u32 i = 0; i < 4; ++i)
        m_apButtons[i] = FindNumbered<ZrGuiRadioButton>("Button", i + 1);
}

void ZrTacticalEditorPlayerOptionsPanel::BindHandlers(bool bind)
{
    if (bind == m_bBound)
        return;
    m_bBound = bind;
    for (ZrGuiRadioButton* button : m_apButtons)
        if (button) {
            if (bind)
                button->AddButtonHandler(ZrGuiButton::EVENT_CLICK,
                                         ZrBind<&ZrTacticalEditorPlayerOptionsPanel::OnOptionClicked>(this), 959);
            else
                button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                            ZrBind<&ZrTacticalEditorPlayerOptionsPanel::OnOptionClicked>(this), 959);
        }
}

void ZrTacticalEditorPlayerOptionsPanel::AttachToPiece(ZrMovableObject* piece, f32 screenX)
{
    if (m_pPiece && m_pPiece != piece)
        m_pPiece->SetPlinthMode(1);
    m_pPiece = piece;
    if (!piece) {
        if (GetEditor())
            GetEditor()->RefreshTokens();
        return;
    }
    piece->SetPlinthMode(4);
    // Read at each use: a changed tunable takes effect at the next opening.
    ZrVec3 offset(0.0f, 0.0f, 0.0f);
    ZrSettings::GetVec3("ZR_GAME_TACTICAL_EDITOR_PLAYER_OPTIONS_PANEL_OFFSET", ZrSettings::RIGHTS_MASK, &offset);
    f32 scale = 1.0f;
    ZrSettings::GetFloat("ZR_GAME_TACTICAL_EDITOR_PLAYER_OPTIONS_PANEL_SCALE", ZrSettings::RIGHTS_MASK, &scale);
    m_kOffset = ZrVec3(OffsetX(offset.m_fX, screenX), offset.m_fY, scale);
    // Drawn over the editor's pitch: the box's centre at the piece's place plus the offset, in pitch fractions.
    if (auto* box = FindQuiet<ZrGuiPanel>("OptionsBox")) {
        const ZrVec2 at = piece->GetPosition();
        ZrFlashValue args[3];
        args[0].SetNumber(std::clamp(at.m_fX + m_kOffset.m_fX, 0.0f, 1.0f));
        args[1].SetNumber(std::clamp(at.m_fY + m_kOffset.m_fY, 0.0f, 1.0f));
        args[2].SetString(ZrString16(u"OptionsPitch"));
        box->CallFlashMethod(258, args, 3);
    }
    if (GetEditor())
        GetEditor()->RefreshTokens();
}

void ZrTacticalEditorPlayerOptionsPanel::Open(ZrMovableObject* piece, f32 screenX)
{
    AttachToPiece(piece, screenX);
    const Options* options = OptionsOf(GetEditor() ? GetEditor()->GetState() : 0);
    if (!options) {
        ZR_LOG_ERROR("Invalid player options panel state");
    } else {
        if (auto* title = FindQuiet<ZrGuiLabel>("title"))
            title->SetTextId(ZrConstString8(options->m_pTitle));
        for (u32 i = 0; i < options->m_uShown; ++i)
            if (ZrGuiRadioButton* button = m_apButtons[i]) {
                ZrRttiArg value;
                value.Set<u32>(ZrRttiType<u32>::Get(), static_cast<u32>(options->m_aOptions[i].m_iValue));
                button->SetUserValue(value);
                button->SetTextKey(ZrConstString8(options->m_aOptions[i].m_pTextId));
            }
        ShowButtons(options->m_uShown);
    }
    SetVisible(true);
    m_pPiece = piece;
    SelectCurrentOption();
}

void ZrTacticalEditorPlayerOptionsPanel::ShowButtons(u32 count)
{
    for (u32 i = 0; i < 4; ++i)
        if (m_apButtons[i])
            m_apButtons[i]->SetVisible(i < count);
}

void ZrTacticalEditorPlayerOptionsPanel::SelectCurrentOption()
{
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (!records || !m_pPiece)
        return;
    const ZrFormationData& tactic = records->GetWorkingTactic();
    const u32 slot = m_pPiece->GetSlot();
    i32 value = 0;
    switch (GetEditor()->GetState()) {
    case ZrGuiInterfaceTacticalEditor::STATE_MENTALITY: value = tactic.GetMentalityTypeOfPosition(slot); break;
    case ZrGuiInterfaceTacticalEditor::STATE_DEFENDING: value = tactic.GetPressingTypeOfPosition(slot); break;
    case ZrGuiInterfaceTacticalEditor::STATE_TACKLING: value = tactic.GetTacklingTypeOfPosition(slot); break;
    default: ZR_LOG_ERROR("Invalid player options panel state"); break;
    }
    SelectOptionValue(value);
}

void ZrTacticalEditorPlayerOptionsPanel::SelectOptionValue(i32 value)
{
    for (ZrGuiRadioButton* button : m_apButtons)
        if (button && button->ReadVisible() && OptionsValueOf(button) == value)
            button->SetSelected(true);
}

void ZrTacticalEditorPlayerOptionsPanel::OnOptionClicked(ZrGuiWidget* button, i32)
{
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (records && m_pPiece) {
        const ZrFormationData& tactic = records->GetWorkingTactic();
        const u32 slot = m_pPiece->GetSlot();
        const i8 value = static_cast<i8>(OptionsValueOf(button));
        switch (GetEditor()->GetState()) {
        case ZrGuiInterfaceTacticalEditor::STATE_MENTALITY: tactic.SetMentalityTypeOfPosition(slot, value); break;
        case ZrGuiInterfaceTacticalEditor::STATE_DEFENDING: tactic.SetPressingTypeOfPosition(slot, value); break;
        case ZrGuiInterfaceTacticalEditor::STATE_TACKLING: tactic.SetTacklingTypeOfPosition(slot, value); break;
        default: ZR_LOG_ERROR("Invalid player options panel state"); break;
        }
    }
    SetVisible(false);
}
