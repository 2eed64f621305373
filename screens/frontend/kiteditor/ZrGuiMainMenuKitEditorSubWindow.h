// ZrGuiMainMenuKitEditorSubWindow: the base of the main-menu pages that show the kit editor's scene behind them:
// each page shows the player, the logo or neither; opening a page shows its object, frames it with the front end's
// screen-space camera and hides what the page before showed unless this one shows the same. It also gives the pages
// the camera settings of each kit part and the selectable colours.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrVec3.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

#include <vector>

class ZrKitEditorLogoEntityComponent;
class ZrKitEditorPlayerEntityComponent;
class ZrMat3;
class ZrScreenSpaceCameraController;

class ZrGuiMainMenuKitEditorSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EEditorMode : i32
    {
        MODE_PLAYER = 0,
        MODE_LOGO = 1,
        MODE_NONE = 2,
        // GetEditorMode's answer to keep the page's mode.
        MODE_KEEP = 3,
    };
    // A viewport as left, right, top, bottom.
    struct Viewport
    {
        f32 m_fLeft = 0.0f, m_fRight = 1.0f, m_fTop = 1.0f, m_fBottom = 0.0f;
    };

    ZrGuiMainMenuKitEditorSubWindow(ZrGuiMainMenu* owner, u32 buttons, i32 mode);

    void Shutdown() override;
    void SetKitEditorPlayerEntity(ZrKitEditorPlayerEntity* entity) override;
    void SetKitEditorLogoEntity(ZrKitEditorLogoEntity* entity) override;
    // Kept only when it is a ZrScreenSpaceCameraController.
    void SetCameraController(ZrCameraController* controller) override;
    void BeginOpen(u32 transition) override;
    void OnClosed() override;

    // The logo's position and viewport in mode 1, else the player's; the orientation from (-pi/2, -pi/2, 0), level
    // onto the kit scene (z up).
    virtual void GetViewSettings(ZrVec3& position, ZrMat3& orientation, Viewport& viewport);
    virtual void UpdateCamera();
    virtual void TargetPlayer();
    virtual void TargetLogo();
    virtual i32 GetEditorMode() { return MODE_KEEP; }
    // A player page that also shows the crest, at its place in the kit scene beside the footballer.
    virtual bool ShowsCrestBesideThePlayer() const { return false; }
    // Whether the page shows the logo while it is open: its mode is the logo's, or it shows the crest beside the
    // footballer.
    bool ShowsLogo() const
    {
        return m_iEditorMode == MODE_LOGO || (m_iEditorMode == MODE_PLAYER && ShowsCrestBesideThePlayer());
    }

    i32 GetMode() const { return m_iEditorMode; }
    ZrKitEditorPlayerEntityComponent* GetPlayerComponent() const { return m_pPlayerComponent; }
    ZrKitEditorLogoEntityComponent* GetLogoComponent() const { return m_pLogoComponent; }
    ZrScreenSpaceCameraController* GetScreenSpaceController() const { return m_pCameraController; }
    // The components' owners when they are the kit editor's entities; else null.
    ZrKitEditorPlayerEntity* GetPlayerEntity() const;
    ZrKitEditorLogoEntity* GetLogoEntity() const;

    //--- for the pages
    // The framing of the edited portion (shirt, shorts, socks); nothing for another portion or without parameters.
    void GetPartScreenPosition(ZrVec3& position) const;
    // ZR_KIT_EDITOR_SELECT_COLORS, one colour per line; a line that does not read gives magenta.
    static void LoadSelectColors(std::vector<ZrColorAlpha>& colors);
    // Each colour as an RGB 5-6-5 field keeps it: red (R >> 3) / 31, green (G >> 2) / 63, blue (B >> 3) / 31.
    static void SnapColorsTo565(std::vector<ZrColorAlpha>& colors);
    // The nearest by the weighted colour distance, the first on ties; 0 for an empty list.
    static u32 FindNearestColor(const std::vector<ZrColorAlpha>& colors, const ZrColorAlpha& color);
    // "left, right, top, bottom"; (0, 1, 1, 0) when the text does not read as four numbers.
    static Viewport ParseViewport(const char* text);
    // Distance below 0.8: alike enough that a random kit avoids it.
    static bool IsSimilarColor(const ZrColorAlpha& a, const ZrColorAlpha& b);
    // The customisation pages' widget of class T named name below parent (direct children unless recursive); a miss
    // logs "Unable to find %s GUI widget" and answers null.
    template <class T>
    static T* FindPageWidget(const char* name, ZrGuiWidget* parent, bool recursive = false)
    {
        T* found = dynamic_cast<T*>(FindPageObject(name, parent, recursive));
        if (!found)
            LogMissingWidget(name);
        return found;
    }
    // A thumbnail or option: visibility, and when shown its selected state (property 513).
    static void ShowChoice(ZrGuiWidget* widget, bool visible, bool checked);
    // The comma-separated numbers of a group setting (settings are outside input): each piece read as strtoul reads
    // it (base from its prefix, leading blanks and a sign allowed) is kept when it has digits and lies in 0..2^32-1;
    // at most MAX_GROUP_ITEMS pieces are read.
    static std::vector<u32> ReadGroupNumbers(const char* text, const char* setting);
    // An integer setting's text read the same way into a signed 32-bit value; false when it holds none.
    static bool ReadSignedNumber(const char* text, i32& value);
    // The language text of a composed key, empty when absent.
    static ZrString16 LookUpText(const ZrStringBase8& key);
    // An 8-bit setting of a composed key, empty when absent.
    static ZrString8 LookUpSetting(const ZrStringBase8& key);
    static constexpr u32 MAX_GROUP_ITEMS = 256;

private:
    static ZrGuiWidget* FindPageObject(const char* name, ZrGuiWidget* parent, bool recursive);
    static void LogMissingWidget(const char* name);

    i32 m_iEditorMode;
    ZrKitEditorPlayerEntityComponent* m_pPlayerComponent = nullptr;
    ZrKitEditorLogoEntityComponent* m_pLogoComponent = nullptr;
    ZrScreenSpaceCameraController* m_pCameraController = nullptr;
};
