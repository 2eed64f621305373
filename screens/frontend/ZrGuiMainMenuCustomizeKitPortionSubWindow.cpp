// ZrGuiMainMenuCustomizeKitPortionSubWindow: the portion buttons, the random and default kits, the companion kits on
// Back, and the random-kit generator (outfield and goalkeeper rules).
#include "screens/frontend/ZrGuiMainMenuCustomizeKitPortionSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiPanel.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeTeamMainSubWindow.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorSettingText.h"

#include <cmath>
#include <cstring>
#include <string>

ZR_SETTING_ASCII(s_strKitRandomPalettes, "ZR_KIT_EDITOR_KIT_RANDOM_COLOR_PALETTES", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(s_strGoalkeeperRandomPalettes, "ZR_KIT_EDITOR_GOALKEEPERKIT_RANDOM_COLOR_PALETTES",
                 ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(s_strShirtBaseCodes, "ZR_KIT_EDITOR_SHIRT_RANDOM_BASE_CODES", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(s_strGoalkeeperBaseCodes, "ZR_KIT_EDITOR_GOALKEEPER_SHIRT_RANDOM_BASE_CODES",
                 ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_UINT(s_uColorsPerPalette, "ZR_KIT_EDITOR_COLORS_PER_PALETTE", ZrSettings::CATEGORY_TUNABLE, 4);

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;
using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
using Page = ZrGuiMainMenuCustomizeKitPortionSubWindow;
constexpr i32 PORTION_LAYERS_KIND = 25;
constexpr i32 PORTION_KIT_TYPE_KIND = 23;
constexpr u32 PORTION_GOALKEEPER_DRESSING = 8;
// The rules read Q[0] to Q[3].
constexpr u32 MIN_PALETTE_COLORS = 4;
const ZrColorAlpha KIT_BLACK(0.0f, 0.0f, 0.0f, 1.0f), KIT_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

// One generation's local Park-Miller steps, read as unsigned.
struct Draws
{
    i32 m_iState;
    u32 Next()
    {
        m_iState = ZrRandNext(m_iState);
        return static_cast<u32>(m_iState);
    }
};

std::vector<ZrColorAlpha> EditorPalette()
{
    std::vector<ZrColorAlpha> palette;
    ZrGuiMainMenuKitEditorSubWindow::LoadSelectColors(palette);
    ZrGuiMainMenuKitEditorSubWindow::SnapColorsTo565(palette);
    return palette;
}

// A listed colour (white when it does not read), replaced by its nearest editor colour when there is a palette.
ZrColorAlpha ListedColor(const std::string& line, const std::vector<ZrColorAlpha>& editor)
{
    ZrColorAlpha color = KIT_WHITE;
    if (!ZrParseColorAlpha8(line.c_str(), &color))
        color = KIT_WHITE;
    return editor.empty() ? color : editor[ZrGuiMainMenuKitEditorSubWindow::FindNearestColor(editor, color)];
}

std::vector<std::string> NonEmptyLines(const char* text, u32 maxLines, const char* setting)
{
    std::vector<std::string> lines;
    for (const std::string& line : ZrKitEditorSettingText::Split(text, '\n', maxLines, setting))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::vector<KitCode> BaseCodes(bool goalkeeper)
{
    std::vector<KitCode> codes;
    const char* setting =
        goalkeeper ? "ZR_KIT_EDITOR_GOALKEEPER_SHIRT_RANDOM_BASE_CODES" : "ZR_KIT_EDITOR_SHIRT_RANDOM_BASE_CODES";
    for (const std::string& line :
         NonEmptyLines(goalkeeper ? s_strGoalkeeperBaseCodes.CStr() : s_strShirtBaseCodes.CStr(),
                       Page::MAX_BASE_CODES, setting)) {
        KitCode code;
        if (KitCode::FromText(line.c_str(), code))
            codes.push_back(code);
    }
    return codes;
}

bool SimilarToAny(const ZrColorAlpha& color, const std::vector<ZrColorAlpha>& used)
{
    for (const ZrColorAlpha& u : used)
        if (ZrGuiMainMenuKitEditorSubWindow::IsSimilarColor(color, u))
            return true;
    return false;
}

void SwitchOutlinesOn(KitCode& code)
{
    code.SetColor(KitCode::SHIRT_TEXT_SLOT + 1, KIT_BLACK);
    code.SetColor(KitCode::SHORTS_TEXT_SLOT + 1, KIT_BLACK);
    code.SetValueToBuffer(KitCode::SHIRT_OUTLINE_BIT, 1, 1);
    code.SetValueToBuffer(KitCode::SHORTS_OUTLINE_BIT, 1, 1);
}

void ColorPatternedLayers(KitCode& code, const ZrColorAlpha (&shirt)[6], const ZrColorAlpha (&other)[2])
{
    for (u32 t = 1; t <= 6; ++t)
        if (code.GetPattern(0, t) != KitCode::NO_PATTERN)
            code.SetPortionColor(0, t, shirt[t - 1]);
    for (u32 portion = 1; portion <= 2; ++portion)
        for (u32 t = 1; t <= 2; ++t)
            if (code.GetPattern(portion, t) != KitCode::NO_PATTERN)
                code.SetPortionColor(portion, t, other[t - 1]);
}

// The two main colours of a kit code, as the kit clash test reads them.
void AddMainColors(const u8* code, std::vector<ZrColorAlpha>& used)
{
    const ZrKitColorClash::Kit kit = ZrGuiMainMenuCustomizeTeamMainSubWindow::KitColours(code);
    for (const ZrColor& c : {kit.m_kFirst, kit.m_kSecond}) {
        const ZrColorAlpha color(c.m_fR, c.m_fG, c.m_fB, 1.0f);
        bool known = false;
        const f32 epsilon = std::ldexp(1.0f, -23);
        for (const ZrColorAlpha& u : used)
            known = known || (std::fabs(u.m_fR - color.m_fR) < epsilon && std::fabs(u.m_fG - color.m_fG) < epsilon &&
                              std::fabs(u.m_fB - color.m_fB) < epsilon && std::fabs(u.m_fA - color.m_fA) < epsilon);
        if (!known)
            used.push_back(color);
    }
}
} // namespace

//-----------------------------------------------------------------------------
// the generator
//-----------------------------------------------------------------------------

std::vector<std::vector<ZrColorAlpha>> Page::ReadOutfieldPalettes()
{
    const std::vector<ZrColorAlpha> editor = EditorPalette();
    const u32 perPalette = s_uColorsPerPalette;
    std::vector<std::vector<ZrColorAlpha>> palettes;
    std::vector<ZrColorAlpha> current;
    for (const std::string& line :
         NonEmptyLines(s_strKitRandomPalettes.CStr(), MAX_PALETTE_LINES, "ZR_KIT_EDITOR_KIT_RANDOM_COLOR_PALETTES")) {
        current.push_back(ListedColor(line, editor));
        if (perPalette > 0 && current.size() == perPalette) {
            SnapColorsTo565(current);
            // A palette shorter than the rules read is refused.
            if (current.size() >= MIN_PALETTE_COLORS)
                palettes.push_back(current);
            current.clear();
        }
    }
    // An incomplete last group is left out.
    return palettes;
}

u32 Page::DrawSeed()
{
    return g_kRandomizerGameMainMenu.Draw() ^ SEED_CONSTANT;
}

bool Page::GenerateKit(KitCode& code, u32 kitIndex, const std::vector<ZrColorAlpha>& used, bool avoid, u32 seed)
{
    const bool goalkeeper = kitIndex == 1 || kitIndex == 3;
    Draws draws{static_cast<i32>(seed)};
    if (!goalkeeper) {
        std::vector<std::vector<ZrColorAlpha>> palettes = ReadOutfieldPalettes();
        if (avoid)
            for (size_t i = palettes.size(); i-- > 0;) {
                bool similar = false;
                for (const ZrColorAlpha& c : palettes[i])
                    similar = similar || SimilarToAny(c, used);
                if (similar)
                    palettes.erase(palettes.begin() + static_cast<std::ptrdiff_t>(i));
            }
        const std::vector<KitCode> bases = BaseCodes(false);
        if (palettes.empty() || bases.empty()) {
            ZR_LOG_ERROR("%s\n", NO_COLORS_MESSAGE);
            return false;
        }
        const bool coin = (draws.Next() & 1u) != 0;
        const std::vector<ZrColorAlpha>& q = palettes[draws.Next() % palettes.size()];
        code = bases[draws.Next() % bases.size()];
        const ZrColorAlpha shirt[6] = {q[0], q[1], q[2], q[3], q[0], q[1]};
        const ZrColorAlpha other[2] = {q[0], q[1]};
        ColorPatternedLayers(code, shirt, other);
        const ZrColorAlpha text = coin ? q.back() : KIT_WHITE;
        code.SetColor(KitCode::SHIRT_TEXT_SLOT, text);
        code.SetColor(KitCode::SHORTS_TEXT_SLOT, text);
        bool black = true, white = true;
        for (const ZrColorAlpha& u : used) {
            if (IsSimilarColor(u, KIT_BLACK))
                black = false;
            else if (IsSimilarColor(u, KIT_WHITE))
                white = false;
        }
        std::vector<ZrColorAlpha> candidates = {q.back()};
        if (black)
            candidates.push_back(KIT_BLACK);
        if (white)
            candidates.push_back(KIT_WHITE);
        const ZrColorAlpha base = candidates[draws.Next() % candidates.size()];
        code.SetColor(0, base);
        code.SetColor(KitCode::SHORTS_SLOT, base);
        code.SetColor(KitCode::SOCKS_SLOT, base);
        SwitchOutlinesOn(code);
        return true;
    }
    const std::vector<ZrColorAlpha> editor = EditorPalette();
    std::vector<ZrColorAlpha> colors;
    for (const std::string& line : NonEmptyLines(s_strGoalkeeperRandomPalettes.CStr(), MAX_PALETTE_LINES,
                                                 "ZR_KIT_EDITOR_GOALKEEPERKIT_RANDOM_COLOR_PALETTES"))
        colors.push_back(ListedColor(line, editor));
    SnapColorsTo565(colors);
    if (avoid)
        for (size_t i = colors.size(); i-- > 0;)
            if (SimilarToAny(colors[i], used))
                colors.erase(colors.begin() + static_cast<std::ptrdiff_t>(i));
    const std::vector<KitCode> bases = BaseCodes(true);
    if (colors.empty() || bases.empty()) {
        ZR_LOG_ERROR("%s\n", NO_COLORS_MESSAGE);
        return false;
    }
    const bool coin = (draws.Next() & 1u) != 0;
    const ZrColorAlpha c = colors[draws.Next() % colors.size()];
    code = bases[draws.Next() % bases.size()];
    const ZrColorAlpha shirt[6] = {c, c, c, c, c, c};
    const ZrColorAlpha other[2] = {c, c};
    ColorPatternedLayers(code, shirt, other);
    const ZrColorAlpha text = coin ? KIT_BLACK : KIT_WHITE;
    code.SetColor(KitCode::SHIRT_TEXT_SLOT, text);
    code.SetColor(KitCode::SHORTS_TEXT_SLOT, text);
    code.SetColor(0, c);
    code.SetColor(KitCode::SHORTS_SLOT, c);
    code.SetColor(KitCode::SOCKS_SLOT, c);
    SwitchOutlinesOn(code);
    return true;
}

void Page::MakeCompanionKits(const u8* currentKit, const u8 (&kits)[4][KitCode::BYTES], u8 (&out)[4][KitCode::BYTES])
{
    KitCode codes[4];
    for (KitCode& code : codes)
        std::memcpy(code.m_auData, currentKit, KitCode::BYTES);
    std::vector<ZrColorAlpha> used;
    for (u32 k : {0u, 2u, 1u, 3u}) {
        if (k == 0)
            std::memcpy(codes[0].m_auData, kits[0], KitCode::BYTES);
        else
            GenerateKit(codes[k], k, used, true, DrawSeed());
        AddMainColors(codes[k].m_auData, used);
    }
    for (u32 k = 0; k < 4; ++k)
        std::memcpy(out[k], codes[k].m_auData, KitCode::BYTES);
}

//-----------------------------------------------------------------------------
// the page
//-----------------------------------------------------------------------------

Page::ZrGuiMainMenuCustomizeKitPortionSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuButtonsSubWindow(owner, BUTTON_BACK, MODE_PLAYER)
{
}

bool Page::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuButtonsSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPageWidget<ZrGuiPanel>("kitChoiceClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    const char* edits[3] = {"editShirtBtn", "editShortsBtn", "editSocksBtn"};
    for (u32 p = 0; p < 3; ++p)
        if (!(m_apEditButtons[p] = AddButton(edits[p], PORTION_LAYERS_KIND)))
            return false;
    m_pBackButton = FindButton("kitChoiceBackBtn", clip, true);
    m_pRandomButton = m_pBackButton ? FindButton("kitChoiceRandomBtn", clip, true) : nullptr;
    m_pDefaultButton = m_pRandomButton ? FindButton("kitChoiceDefaultBtn", clip, true) : nullptr;
    if (!m_pDefaultButton)
        return false;
    m_pBackButton->EnableEventHandler(ZrBind<&Page::OnBackButtonEvent>(this), true);
    m_pRandomButton->EnableEventHandler(ZrBind<&Page::OnRandomEvent>(this), true);
    m_pDefaultButton->EnableEventHandler(ZrBind<&Page::OnDefaultEvent>(this), true);
    return true;
}

void Page::Shutdown()
{
    ZrGuiMainMenuButtonsSubWindow::Shutdown();
    if (m_pBackButton)
        m_pBackButton->EnableEventHandler(ZrBind<&Page::OnBackButtonEvent>(this), false);
    if (m_pRandomButton)
        m_pRandomButton->EnableEventHandler(ZrBind<&Page::OnRandomEvent>(this), false);
    if (m_pDefaultButton)
        m_pDefaultButton->EnableEventHandler(ZrBind<&Page::OnDefaultEvent>(this), false);
    m_pBackButton = m_pRandomButton = m_pDefaultButton = nullptr;
    for (ZrGuiButton*& button : m_apEditButtons)
        button = nullptr;
}

void Page::BeginOpen(u32 transition)
{
    const Parameters* parameters = GetNewGameParameters();
    if (ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent(); player && parameters) {
        const u32 index = parameters->m_uCurrentKitIndex < 4 ? parameters->m_uCurrentKitIndex : 0;
        KitCode code;
        std::memcpy(code.m_auData, parameters->m_aKits[index], KitCode::BYTES);
        player->SetGenerationCode(code);
        if (index == 1 || index == 3)
            player->SetDressingMode(player->GetDressingMode() | PORTION_GOALKEEPER_DRESSING);
    }
    ZrGuiMainMenuButtonsSubWindow::BeginOpen(transition);
}

void Page::OnButtonClicked(ZrGuiButton* button, i32 argument)
{
    ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(button, argument);
    Parameters* parameters = GetNewGameParameters();
    for (u32 p = 0; p < 3 && parameters; ++p)
        if (button && button == m_apEditButtons[p]) {
            parameters->SetEditedPortion(p);
            if (GetPlayerComponent())
                parameters->SetEditedPortions(parameters->m_uEditedPortions | (1u << p));
        }
}

void Page::DressAllPortions()
{
    ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent();
    for (u32 bit : {1u, 2u, 4u})
        player->SetDressingMode(player->GetDressingMode() | bit);
}

void Page::OnRandom()
{
    Parameters* parameters = GetNewGameParameters();
    ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent();
    if (!parameters || !player)
        return;
    KitCode code;
    std::memcpy(code.m_auData, parameters->m_aCurrentKit, KitCode::BYTES);
    const u32 index = parameters->m_uCurrentKitIndex < 4 ? parameters->m_uCurrentKitIndex : 0;
    DressAllPortions();
    parameters->SetEditedPortions(ZrGuiMainMenuCustomizeTeamMainSubWindow::ALL_PORTIONS);
    parameters->SetEditedLayer(NO_LAYER);
    std::vector<ZrColorAlpha> used;
    if (parameters->m_bCompanionKitsMade)
        for (u32 k = 0; k < 4; ++k)
            if (k != index)
                AddMainColors(parameters->m_aKits[k], used);
    GenerateKit(code, index, used, parameters->m_bCompanionKitsMade, DrawSeed());
    parameters->SetKit(index, code.m_auData);
    parameters->SetCurrentKit(code.m_auData);
    player->SetGenerationCode(code);
}

void Page::OnDefault()
{
    Parameters* parameters = GetNewGameParameters();
    ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent();
    if (!parameters || !player)
        return;
    const u32 index = parameters->m_uCurrentKitIndex < 4 ? parameters->m_uCurrentKitIndex : 0;
    KitCode code;
    std::memcpy(code.m_auData, parameters->m_aDefaultKits[index], KitCode::BYTES);
    parameters->SetDefaultsRestored(true);
    DressAllPortions();
    parameters->SetEditedPortions(ZrGuiMainMenuCustomizeTeamMainSubWindow::ALL_PORTIONS);
    parameters->SetEditedLayer(NO_LAYER);
    parameters->SetKit(index, code.m_auData);
    parameters->SetCurrentKit(code.m_auData);
    player->SetGenerationCode(code);
}

void Page::OnBack(ZrGuiButton*, i32)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    if (parameters->m_bCompanionKitsMade) {
        SetRequest(PORTION_KIT_TYPE_KIND);
        return;
    }
    const u32 all = ZrGuiMainMenuCustomizeTeamMainSubWindow::ALL_PORTIONS;
    if ((parameters->m_uEditedPortions & all) == all && !parameters->m_bDefaultsRestored) {
        // The kits are stored before the flag is raised, so the flag's listeners see the finished kits.
        u8 kits[4][KitCode::BYTES];
        MakeCompanionKits(parameters->m_aCurrentKit, parameters->m_aKits, kits);
        for (u32 k = 0; k < 4; ++k)
            parameters->SetKit(k, kits[k]);
        parameters->SetCompanionKitsMade(true);
    }
    SetRequest(ZrGuiMainMenuCustomizeTeamMainSubWindow::KIND);
}

void Page::OnBackButtonEvent(ZrGuiWidget*, i32)
{
    if (GetState() == STATE_OPEN)
        OnBack(nullptr, 0);
}

void Page::OnRandomEvent(ZrGuiWidget*, i32)
{
    OnRandom();
}

void Page::OnDefaultEvent(ZrGuiWidget*, i32)
{
    OnDefault();
}
