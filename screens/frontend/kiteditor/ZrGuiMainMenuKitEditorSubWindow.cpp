// ZrGuiMainMenuKitEditorSubWindow: showing and hiding the kit editor's player and logo as pages open and close, the
// camera framing, and the colour palette services.
#include "screens/frontend/kiteditor/ZrGuiMainMenuKitEditorSubWindow.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "data/ZrKitColorClash.h"
#include "game/flow/ZrGuiMainMenuManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrScreenSpaceCameraController.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorSettingText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
ZR_SETTING_VEC3(s_kPlayerScreenPos, "ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_POS", ZrSettings::CATEGORY_TUNABLE, 0, 0, 0);
ZR_SETTING_VEC3(s_kLogoScreenPos, "ZR_KIT_EDITOR_DEFAULT_LOGO_SCREEN_POS", ZrSettings::CATEGORY_TUNABLE, 0, 0, 0);
ZR_SETTING_VEC3(s_kShirtScreenPos, "ZR_KIT_EDITOR_DEFAULT_SHIRT_SCREEN_POS", ZrSettings::CATEGORY_TUNABLE, 0, 0, 0);
ZR_SETTING_VEC3(s_kShortsScreenPos, "ZR_KIT_EDITOR_DEFAULT_SHORTS_SCREEN_POS", ZrSettings::CATEGORY_TUNABLE, 0, 0, 0);
ZR_SETTING_VEC3(s_kSocksScreenPos, "ZR_KIT_EDITOR_DEFAULT_SOCKS_SCREEN_POS", ZrSettings::CATEGORY_TUNABLE, 0, 0, 0);
ZR_SETTING_ASCII(s_strPlayerViewport, "ZR_KIT_EDITOR_DEFAULT_PLAYER_SCREEN_VIEWPORT", ZrSettings::CATEGORY_TUNABLE,
                 "");
ZR_SETTING_ASCII(s_strLogoViewport, "ZR_KIT_EDITOR_DEFAULT_LOGO_VIEWPORT", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(s_strSelectColors, "ZR_KIT_EDITOR_SELECT_COLORS", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_BOOL(s_bLogoForceHide, "ZR_KIT_EDITOR_LOGO_FORCE_HIDE", ZrSettings::CATEGORY_TUNABLE, false);

constexpr f32 PAGE_PI = 3.14159265359f;
// The palette setting is outside input: at most this many colours.
constexpr u32 MAX_SELECT_COLORS = 256;

// One finite number, read whole ("nan" and "inf" read as numbers, and would reach the camera's viewport).
bool ReadViewportNumber(const std::string& text, f32& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuKitEditorSubWindow, "ZrGuiMainMenuKitEditorSubWindow",
                             ZrGuiMainMenuAnimatedSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuKitEditorSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrGuiMainMenuKitEditorSubWindow::ZrGuiMainMenuKitEditorSubWindow(ZrGuiMainMenu* owner, u32 buttons, i32 mode)
    : ZrGuiMainMenuAnimatedSubWindow(owner, buttons), m_iEditorMode(mode)
{
}

void ZrGuiMainMenuKitEditorSubWindow::Shutdown()
{
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
    m_pPlayerComponent = nullptr;
    m_pLogoComponent = nullptr;
    m_pCameraController = nullptr;
}

//-----------------------------------------------------------------------------
// the entities and the camera
//-----------------------------------------------------------------------------

void ZrGuiMainMenuKitEditorSubWindow::SetKitEditorPlayerEntity(ZrKitEditorPlayerEntity* entity)
{
    ZrKitEditorPlayerEntityComponent* previous = m_pPlayerComponent;
    m_pPlayerComponent = entity ? entity->GetKitEditorComponent() : nullptr;
    if (entity && !m_pPlayerComponent)
        ZR_LOG_WARNING("%s", "Unable to find the kit editor player component\n");
    if (GetState() != STATE_OPEN)
        return;
    if (previous)
        previous->RequestShow(false);
    if (!m_pPlayerComponent)
        return;
    if (m_iEditorMode == MODE_PLAYER) {
        m_pPlayerComponent->RequestShow(true);
        TargetPlayer();
    } else {
        m_pPlayerComponent->RequestShow(false);
    }
}

void ZrGuiMainMenuKitEditorSubWindow::SetKitEditorLogoEntity(ZrKitEditorLogoEntity* entity)
{
    ZrKitEditorLogoEntityComponent* previous = m_pLogoComponent;
    m_pLogoComponent = entity ? entity->GetLogoComponent() : nullptr;
    if (entity && !m_pLogoComponent)
        ZR_LOG_WARNING("%s", "Unable to find the kit editor logo component\n");
    if (GetState() != STATE_OPEN)
        return;
    if (previous)
        previous->RequestShow(false);
    if (!m_pLogoComponent)
        return;
    if (ShowsLogo()) {
        m_pLogoComponent->RequestShow(true);
        if (m_iEditorMode == MODE_LOGO)
            TargetLogo();
    } else {
        m_pLogoComponent->RequestShow(false);
    }
}

void ZrGuiMainMenuKitEditorSubWindow::SetCameraController(ZrCameraController* controller)
{
    m_pCameraController = ZrRttiKindCast<ZrScreenSpaceCameraController>(controller);
    if (GetState() == STATE_OPEN && m_pCameraController)
        UpdateCamera();
}

void ZrGuiMainMenuKitEditorSubWindow::BeginOpen(u32 transition)
{
    const i32 mode = GetEditorMode();
    if (mode != MODE_KEEP)
        m_iEditorMode = mode;
    if (m_pCameraController)
        UpdateCamera();
    if (m_iEditorMode == MODE_PLAYER && m_pPlayerComponent) {
        if (!m_pPlayerComponent->IsShowRequested()) {
            m_pPlayerComponent->RequestShow(true);
            if (m_pCameraController)
                m_pCameraController->Snap();
        }
        TargetPlayer();
        // The crest beside him comes with him, framed by his camera.
        if (ShowsLogo() && m_pLogoComponent && !s_bLogoForceHide)
            m_pLogoComponent->RequestShow(true);
    } else if (m_iEditorMode == MODE_LOGO && m_pLogoComponent) {
        if (!s_bLogoForceHide && !m_pLogoComponent->IsShowRequested()) {
            m_pLogoComponent->RequestShow(true);
            if (m_pCameraController)
                m_pCameraController->Snap();
        }
        TargetLogo();
    }
    ZrGuiMainMenuAnimatedSubWindow::BeginOpen(transition);
}

void ZrGuiMainMenuKitEditorSubWindow::OnClosed()
{
    i32 next = MODE_NONE;
    bool nextShowsLogo = false;
    if (ZrGuiMainMenu* menu = GetOwner()) {
        // The menu's switch closes this page before the next becomes current: the next is the pending page (the
        // current one is still this page, and the footballer stayed on the nation page after the club page).
        const u32 pending = menu->GetPendingSubWindowIndex();
        const u32 kind = pending != ZrGuiMainMenu::NO_SUB_WINDOW ? pending : menu->GetCurrentSubWindowIndex();
        if (auto* page = ZrRttiKindCast<ZrGuiMainMenuKitEditorSubWindow>(menu->GetSubWindow(kind))) {
            next = page->GetMode();
            nextShowsLogo = page->ShowsLogo();
        }
    }
    if (m_iEditorMode == MODE_PLAYER && next != MODE_PLAYER && m_pPlayerComponent)
        m_pPlayerComponent->RequestShow(false);
    if (ShowsLogo() && !nextShowsLogo && m_pLogoComponent)
        m_pLogoComponent->RequestShow(false);
    ZrGuiMainMenuAnimatedSubWindow::OnClosed();
}

void ZrGuiMainMenuKitEditorSubWindow::GetViewSettings(ZrVec3& position, ZrMat3& orientation, Viewport& viewport)
{
    const bool logo = m_iEditorMode == MODE_LOGO;
    position = logo ? s_kLogoScreenPos : s_kPlayerScreenPos;
    viewport = ParseViewport((logo ? s_strLogoViewport : s_strPlayerViewport).CStr());
    // Level and upright onto the kit scene, which stands the footballer up the z axis facing -y: the angles
    // (pi, -pi/2, 0) look along +z, up from under his feet.
    orientation.FromEulerXYZ(-PAGE_PI / 2.0f, -PAGE_PI / 2.0f, 0.0f);
}

void ZrGuiMainMenuKitEditorSubWindow::UpdateCamera()
{
    ZrGuiMainMenu* menu = GetOwner();
    if (!menu)
        return;
    // The movie's shape against the screen's, so that the screen position follows the movie's layout.
    f32 k = 1.0f;
    const ZrGuiMovie* movie = menu->GetMenuMovie();
    const ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr;
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    if (flash && renderer && flash->GetNativeHeight() && renderer->GetScreenWidth())
        k = (static_cast<f32>(flash->GetNativeWidth()) * static_cast<f32>(renderer->GetStoredHeight())) /
            (static_cast<f32>(flash->GetNativeHeight()) * static_cast<f32>(renderer->GetScreenWidth()));
    ZrVec3 position;
    ZrMat3 orientation;
    Viewport viewport;
    GetViewSettings(position, orientation, viewport);
    if (!m_pCameraController)
        return;
    if (ZrCamera* camera = ZrRttiKindCast<ZrCamera>(m_pCameraController->GetOwner())) {
        camera->SetViewport(viewport.m_fLeft, viewport.m_fRight, 1.0f - viewport.m_fTop, 1.0f - viewport.m_fBottom);
        ZrGuiMainMenuManager::ApplyCameraLens(camera);
    }
    m_pCameraController->SetScreenPosition((position.m_fX - 0.5f) * k + 0.5f, position.m_fY);
    m_pCameraController->SetOrientation(orientation);
    m_pCameraController->SetScale(position.m_fZ);
    if (m_iEditorMode == MODE_PLAYER)
        TargetPlayer();
    else if (m_iEditorMode == MODE_LOGO)
        TargetLogo();
    else
        m_pCameraController->SetTarget(nullptr);
}

void ZrGuiMainMenuKitEditorSubWindow::TargetPlayer()
{
    if (m_pCameraController)
        m_pCameraController->SetTarget(
            m_pPlayerComponent ? ZrRttiKindCast<ZrEntity>(m_pPlayerComponent->GetOwner()) : nullptr);
}

void ZrGuiMainMenuKitEditorSubWindow::TargetLogo()
{
    if (m_pCameraController)
        m_pCameraController->SetTarget(m_pLogoComponent ? ZrRttiKindCast<ZrEntity>(m_pLogoComponent->GetOwner())
                                                        : nullptr);
}

//-----------------------------------------------------------------------------
// services
//-----------------------------------------------------------------------------

void ZrGuiMainMenuKitEditorSubWindow::GetPartScreenPosition(ZrVec3& position) const
{
    const ZrMainMenuNewGameParametersWithEvents* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    switch (parameters->m_uEditedPortion) {
    case 0: position = s_kShirtScreenPos; break;
    case 1: position = s_kShortsScreenPos; break;
    case 2: position = s_kSocksScreenPos; break;
    default: break;
    }
}

ZrGuiMainMenuKitEditorSubWindow::Viewport ZrGuiMainMenuKitEditorSubWindow::ParseViewport(const char* text)
{
    const std::vector<std::string> pieces = ZrKitEditorSettingText::Split(text, ',', 5, "a kit editor viewport");
    Viewport viewport;
    f32 values[4];
    if (pieces.size() != 4)
        return viewport;
    for (u32 i = 0; i < 4; ++i)
        if (!ReadViewportNumber(pieces[i], values[i]))
            return viewport;
    viewport.m_fLeft = values[0];
    viewport.m_fRight = values[1];
    viewport.m_fTop = values[2];
    viewport.m_fBottom = values[3];
    return viewport;
}

void ZrGuiMainMenuKitEditorSubWindow::LoadSelectColors(std::vector<ZrColorAlpha>& colors)
{
    colors.clear();
    for (const std::string& line : ZrKitEditorSettingText::Split(s_strSelectColors.CStr(), '\n', MAX_SELECT_COLORS,
                                                                 "ZR_KIT_EDITOR_SELECT_COLORS")) {
        ZrColorAlpha color;
        if (!ZrParseColorAlpha8(line.c_str(), &color))
            color = ZrColorAlpha(1.0f, 0.0f, 1.0f, 1.0f);
        colors.push_back(color);
    }
}

void ZrGuiMainMenuKitEditorSubWindow::SnapColorsTo565(std::vector<ZrColorAlpha>& colors)
{
    for (ZrColorAlpha& color : colors) {
        i32 r = 0, g = 0, b = 0, a = 0;
        color.ToUint(r, g, b, a);
        color = ZrColorAlpha(static_cast<f32>((static_cast<u32>(r) & 0xFF) >> 3) / 31.0f,
                             static_cast<f32>((static_cast<u32>(g) & 0xFF) >> 2) / 63.0f,
                             static_cast<f32>((static_cast<u32>(b) & 0xFF) >> 3) / 31.0f,
                             static_cast<f32>(a) / 255.0f);
    }
}

u32 ZrGuiMainMenuKitEditorSubWindow::FindNearestColor(const std::vector<ZrColorAlpha>& colors,
                                                      const ZrColorAlpha& color)
{
    u32 best = 0;
    f32 bestDistance = 0.0f;
    const ZrColor wanted(color.m_fR, color.m_fG, color.m_fB);
    for (u32 i = 0; i < colors.size(); ++i) {
        const f32 distance =
            ZrKitColorClash::Distance(ZrColor(colors[i].m_fR, colors[i].m_fG, colors[i].m_fB), wanted);
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

//-----------------------------------------------------------------------------
// the customisation pages' services
//-----------------------------------------------------------------------------

ZrKitEditorPlayerEntity* ZrGuiMainMenuKitEditorSubWindow::GetPlayerEntity() const
{
    return m_pPlayerComponent ? ZrRttiKindCast<ZrKitEditorPlayerEntity>(m_pPlayerComponent->GetOwner()) : nullptr;
}

ZrKitEditorLogoEntity* ZrGuiMainMenuKitEditorSubWindow::GetLogoEntity() const
{
    return m_pLogoComponent ? ZrRttiKindCast<ZrKitEditorLogoEntity>(m_pLogoComponent->GetOwner()) : nullptr;
}

bool ZrGuiMainMenuKitEditorSubWindow::IsSimilarColor(const ZrColorAlpha& a, const ZrColorAlpha& b)
{
    return ZrKitColorClash::Distance(ZrColor(a.m_fR, a.m_fG, a.m_fB), ZrColor(b.m_fR, b.m_fG, b.m_fB)) < 0.8f;
}

ZrGuiWidget* ZrGuiMainMenuKitEditorSubWindow::FindPageObject(const char* name, ZrGuiWidget* parent, bool recursive)
{
    return parent ? ZrRttiKindCast<ZrGuiWidget>(parent->FindChildByName(ZrString8(name), recursive)) : nullptr;
}

void ZrGuiMainMenuKitEditorSubWindow::LogMissingWidget(const char* name)
{
    ZR_LOG_ERROR("Unable to find %s GUI widget\n", name);
}

void ZrGuiMainMenuKitEditorSubWindow::ShowChoice(ZrGuiWidget* widget, bool visible, bool checked)
{
    if (!widget)
        return;
    widget->SetVisible(visible);
    if (visible)
        widget->SetFlashPropertyBool(513, checked);
}

namespace
{
// strtoul's reading of one piece: blanks, a sign, then digits in the base the prefix names; false without digits.
bool ReadNumberPiece(const std::string& piece, bool& negative, unsigned long long& value)
{
    size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
        ++i;
    negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-'))
        negative = piece[i++] == '-';
    u32 base = 10;
    if (i + 1 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X') && i + 2 < piece.size() &&
        std::isxdigit(static_cast<unsigned char>(piece[i + 2]))) {
        base = 16;
        i += 2;
    } else if (i < piece.size() && piece[i] == '0') {
        base = 8;
    }
    value = 0;
    bool digits = false;
    for (; i < piece.size(); ++i) {
        const char c = piece[i];
        const i32 d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
        if (d >= static_cast<i32>(base))
            break;
        digits = true;
        // Past 2^33 the value is refused anyway; stop growing it.
        if (value < (1ull << 33))
            value = value * base + static_cast<u32>(d);
    }
    return digits;
}
} // namespace

std::vector<u32> ZrGuiMainMenuKitEditorSubWindow::ReadGroupNumbers(const char* text, const char* setting)
{
    std::vector<u32> numbers;
    const std::string all = text ? text : "";
    size_t start = 0;
    for (u32 pieces = 0;; ++pieces) {
        if (pieces == MAX_GROUP_ITEMS) {
            ZR_LOG_WARNING("%s holds more than %u entries; the rest are ignored\n", setting, MAX_GROUP_ITEMS);
            break;
        }
        const size_t end = all.find(',', start);
        const std::string piece = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool negative = false;
        unsigned long long value = 0;
        if (ReadNumberPiece(piece, negative, value) && !negative && value <= 0xFFFFFFFFull)
            numbers.push_back(static_cast<u32>(value));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return numbers;
}

bool ZrGuiMainMenuKitEditorSubWindow::ReadSignedNumber(const char* text, i32& value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadNumberPiece(text ? text : "", negative, magnitude))
        return false;
    if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull)
        return false;
    value = negative ? static_cast<i32>(-static_cast<long long>(magnitude)) : static_cast<i32>(magnitude);
    return true;
}

// Composed keys are open records written by the language or settings files: read with every right.
ZrString16 ZrGuiMainMenuKitEditorSubWindow::LookUpText(const ZrStringBase8& key)
{
    const ZrString8 name(key);
    ZrStringBase16 view;
    if (ZrSettings::GetType(name.CStr()) != ZrSettings::TYPE_UCS2 ||
        !ZrSettings::GetValue64(name.CStr(), ZrSettings::RIGHTS_MASK, &view))
        return ZrString16();
    return ZrString16(view);
}

ZrString8 ZrGuiMainMenuKitEditorSubWindow::LookUpSetting(const ZrStringBase8& key)
{
    const ZrString8 name(key);
    ZrStringBase8 view;
    if (ZrSettings::GetType(name.CStr()) != ZrSettings::TYPE_ASCII ||
        !ZrSettings::GetValue64(name.CStr(), ZrSettings::RIGHTS_MASK, &view))
        return ZrString8();
    return ZrString8(view);
}
