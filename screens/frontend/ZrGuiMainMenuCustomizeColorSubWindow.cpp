// ZrGuiMainMenuCustomizeColorSubWindow: the palette (with a transparent entry for a kit text outline), the colour
// the edited selector names, the preview on the player or the logo, and the player's turn to the edited part.
#include "screens/frontend/ZrGuiMainMenuCustomizeColorSubWindow.h"

#include "core/ZrMat3.h"
#include "gui/ZrGuiColorPicker.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"

#include <cstring>

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;
constexpr i32 COLOR_KIT_LAYERS_KIND = 25;
constexpr i32 COLOR_LOGO_LAYERS_KIND = 20;
} // namespace

ZrGuiMainMenuCustomizeColorSubWindow::ZrGuiMainMenuCustomizeColorSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuKitEditorSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_NONE)
{
}

//-----------------------------------------------------------------------------
// the colour model's selectors
//-----------------------------------------------------------------------------

ZrColorAlpha ZrGuiMainMenuCustomizeColorSubWindow::ReadKitColor(const KitCode& code, u32 portion, i32 layer)
{
    if ((portion == 0 || portion == 1) && layer == LAYER_OUTLINE)
        return code.GetTextOutline(portion);
    if ((portion == 0 || portion == 1) && layer == LAYER_TEXT)
        return code.GetTextFill(portion);
    return code.GetColor(KitCode::ColorOffset(portion <= 1 ? portion : 2));
}

void ZrGuiMainMenuCustomizeColorSubWindow::WriteKitColor(KitCode& code, u32 portion, i32 layer,
                                                         const ZrColorAlpha& color)
{
    if ((portion == 0 || portion == 1) && layer == LAYER_OUTLINE)
        code.SetTextOutline(portion, color);
    else if ((portion == 0 || portion == 1) && layer == LAYER_TEXT)
        code.SetTextFill(portion, color);
    else
        code.SetColor(KitCode::ColorOffset(portion <= 1 ? portion : 2), color);
}

ZrColorAlpha ZrGuiMainMenuCustomizeColorSubWindow::ReadLogoColor(const LogoCode& code, i32 layer)
{
    return layer == LAYER_OUTLINE ? code.GetOutline() : code.GetLogoColor(0);
}

void ZrGuiMainMenuCustomizeColorSubWindow::WriteLogoColor(LogoCode& code, i32 layer, const ZrColorAlpha& color)
{
    if (layer == LAYER_OUTLINE)
        code.SetOutline(color);
    else
        code.SetLogoColor(0, color);
}

//-----------------------------------------------------------------------------
// the page
//-----------------------------------------------------------------------------

bool ZrGuiMainMenuCustomizeColorSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuKitEditorSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPageWidget<ZrGuiPanel>("modifyColorsClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    m_pPicker = FindPageWidget<ZrGuiColorPicker>("colorsPicker", clip);
    if (!m_pPicker)
        return false;
    m_pPicker->AddColorHandler(ZrBind<&ZrGuiMainMenuCustomizeColorSubWindow::OnPickerEvent>(this));
    return true;
}

void ZrGuiMainMenuCustomizeColorSubWindow::Shutdown()
{
    if (m_pPicker)
        m_pPicker->RemoveColorHandler(ZrBind<&ZrGuiMainMenuCustomizeColorSubWindow::OnPickerEvent>(this));
    m_pPicker = nullptr;
    m_kPalette.clear();
    m_uColorIndex = 0;
    m_uPaletteKind = PALETTE_NONE;
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void ZrGuiMainMenuCustomizeColorSubWindow::OnPickerEvent(ZrGuiWidget*, i32 value)
{
    if (value >= 0)
        OnColorChosen(static_cast<u32>(value));
}

void ZrGuiMainMenuCustomizeColorSubWindow::OnColorChosen(u32 index)
{
    if (index == m_uColorIndex || index >= m_kPalette.size())
        return;
    m_uColorIndex = index;
    Preview();
}

bool ZrGuiMainMenuCustomizeColorSubWindow::IsLogo() const
{
    const Parameters* parameters = GetNewGameParameters();
    return parameters && parameters->m_uEditedPortion == Parameters::PORTION_LOGO;
}

void ZrGuiMainMenuCustomizeColorSubWindow::SetUpPalette()
{
    const Parameters* parameters = GetNewGameParameters();
    if (!m_pPicker || !parameters)
        return;
    const u32 kind =
        parameters->m_iEditedLayer == LAYER_OUTLINE && !IsLogo() ? PALETTE_WITH_TRANSPARENT : PALETTE_ONLY;
    if (kind == m_uPaletteKind)
        return;
    m_uPaletteKind = kind;
    LoadSelectColors(m_kPalette);
    if (kind == PALETTE_WITH_TRANSPARENT)
        m_kPalette.push_back(ZrColorAlpha(0.0f, 0.0f, 0.0f, 0.0f));
    m_pPicker->SetPalette(m_kPalette);
}

void ZrGuiMainMenuCustomizeColorSubWindow::BeginOpen(u32 transition)
{
    SetUpPalette();
    if (const Parameters* parameters = GetNewGameParameters()) {
        ZrColorAlpha color;
        if (IsLogo()) {
            LogoCode code;
            std::memcpy(code.m_auData, parameters->m_aCurrentLogo, LogoCode::BYTES);
            color = ReadLogoColor(code, parameters->m_iEditedLayer);
        } else {
            KitCode code;
            std::memcpy(code.m_auData, parameters->m_aCurrentKit, KitCode::BYTES);
            color = ReadKitColor(code, parameters->m_uEditedPortion, parameters->m_iEditedLayer);
            if (ZrKitEditorPlayerEntity* player = GetPlayerEntity()) {
                if (parameters->m_uEditedPortion == Parameters::PORTION_SHIRT)
                    player->RotateTo(ZrKitEditorPlayerEntity::VIEW_BACK);
                else if (parameters->m_uEditedPortion == Parameters::PORTION_SHORTS)
                    player->RotateTo(ZrKitEditorPlayerEntity::VIEW_SIDE);
            }
        }
        // Alpha does not count: an outline that is off shows its nearest colour, which Confirm switches on.
        m_uColorIndex = FindNearestColor(m_kPalette, color);
        if (m_pPicker)
            m_pPicker->SetSelectedIndex(m_uColorIndex);
    }
    ZrGuiMainMenuKitEditorSubWindow::BeginOpen(transition);
    Preview();
}

void ZrGuiMainMenuCustomizeColorSubWindow::BeginClose(u32 transition)
{
    ZrGuiMainMenuAnimatedSubWindow::BeginClose(transition);
    if (GetNewGameParameters() && !IsLogo())
        if (ZrKitEditorPlayerEntity* player = GetPlayerEntity())
            player->RotateTo(0);
}

i32 ZrGuiMainMenuCustomizeColorSubWindow::GetEditorMode()
{
    if (!GetNewGameParameters())
        return MODE_KEEP;
    return IsLogo() ? MODE_LOGO : MODE_PLAYER;
}

void ZrGuiMainMenuCustomizeColorSubWindow::GetViewSettings(ZrVec3& position, ZrMat3& orientation, Viewport& viewport)
{
    ZrGuiMainMenuKitEditorSubWindow::GetViewSettings(position, orientation, viewport);
    if (!IsLogo())
        GetPartScreenPosition(position);
}

void ZrGuiMainMenuCustomizeColorSubWindow::TargetPlayer()
{
    ZrGuiMainMenuKitEditorSubWindow::TargetPlayer();
    Preview();
}

void ZrGuiMainMenuCustomizeColorSubWindow::TargetLogo()
{
    ZrGuiMainMenuKitEditorSubWindow::TargetLogo();
    Preview();
}

void ZrGuiMainMenuCustomizeColorSubWindow::Preview()
{
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters || m_uColorIndex >= m_kPalette.size() ||
        (GetState() != STATE_OPENING && GetState() != STATE_OPEN))
        return;
    const ZrColorAlpha& color = m_kPalette[m_uColorIndex];
    if (IsLogo()) {
        ZrKitEditorLogoEntityComponent* logo = GetLogoComponent();
        if (!logo)
            return;
        LogoCode code;
        std::memcpy(code.m_auData, parameters->m_aCurrentLogo, LogoCode::BYTES);
        WriteLogoColor(code, parameters->m_iEditedLayer, color);
        logo->SetLogoGenerationCode(code);
        if (ZrKitEditorLogoEntity* entity = GetLogoEntity())
            entity->m_uFlags &= ~ZrKitEditorLogoEntity::FLAG_SPIN;
        return;
    }
    if (ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent()) {
        KitCode code;
        std::memcpy(code.m_auData, parameters->m_aCurrentKit, KitCode::BYTES);
        WriteKitColor(code, parameters->m_uEditedPortion, parameters->m_iEditedLayer, color);
        player->SetGenerationCode(code);
    }
}

i32 ZrGuiMainMenuCustomizeColorSubWindow::BackRequest() const
{
    return IsLogo() ? COLOR_LOGO_LAYERS_KIND : COLOR_KIT_LAYERS_KIND;
}

void ZrGuiMainMenuCustomizeColorSubWindow::OnBack(ZrGuiButton*, i32)
{
    if (GetNewGameParameters())
        SetRequest(BackRequest());
}

void ZrGuiMainMenuCustomizeColorSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    if (m_uColorIndex < m_kPalette.size()) {
        const ZrColorAlpha& color = m_kPalette[m_uColorIndex];
        if (IsLogo()) {
            LogoCode code;
            std::memcpy(code.m_auData, parameters->m_aCurrentLogo, LogoCode::BYTES);
            WriteLogoColor(code, parameters->m_iEditedLayer, color);
            parameters->SetCurrentLogo(code.m_auData);
        } else {
            KitCode code;
            std::memcpy(code.m_auData, parameters->m_aCurrentKit, KitCode::BYTES);
            WriteKitColor(code, parameters->m_uEditedPortion, parameters->m_iEditedLayer, color);
            parameters->SetCurrentKit(code.m_auData);
        }
    }
    SetRequest(BackRequest());
}
