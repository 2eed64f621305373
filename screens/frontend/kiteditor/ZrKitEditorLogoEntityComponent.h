// ZrKitEditorLogoEntityComponent: shows the team logo being designed on the kit editor's logo entity: a movie drawn
// into a 512 x 512 texture that the logo model's shape meshes wear, only the chosen shape's mesh shown, and the
// movie told which logo to draw through its three functions. Shown and hidden at once as the pages ask.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrFlashRenderedTexture;
class ZrModel;

class ZrKitEditorLogoEntityComponent : public ZrComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The 48-byte team-logo code, a bit string read most significant bit first: colour i (RGB 5-6-5) at bit
    // 16 (i + 1), the shape index in bits 368-371. Least form of the GUI's logo code (its crest value and layers
    // come with the logo texture layer): the bits, the colours and the text form.
    class GenerationCode : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();

        static constexpr u32 BYTES = 48;
        static constexpr u32 BITS = BYTES * 8;
        static constexpr u32 SHAPE_BIT = 368;
        static constexpr u32 COLOR_COUNT = 22;

        GenerationCode();
        bool operator==(const GenerationCode& other) const;
        bool operator!=(const GenerationCode& other) const { return !(*this == other); }

        // A count outside 1..32 or a field past the last bit answers 0 (logged) and changes nothing.
        u32 GetValueFromBuffer(u32 offset, u32 count) const;
        void SetValueToBuffer(u32 offset, u32 count, u32 value);
        ZrColorAlpha GetLogoColor(u32 index) const;
        void SetLogoColor(u32 index, const ZrColorAlpha& color);
        u32 GetShapeIndex() const { return GetValueFromBuffer(SHAPE_BIT, 4); }
        void SetShapeIndex(u32 shape) { SetValueToBuffer(SHAPE_BIT, 4, shape); }

        //--- the logo pages' fields: thirteen layers (symbol and colour L), the base colour 0, the outline
        static constexpr u32 LAYER_COUNT = 13;
        static constexpr u32 NO_SYMBOL = 255;
        static constexpr u32 OUTLINE_SLOT = 14;
        static constexpr u32 OUTLINE_BIT = 372;
        static constexpr u32 NO_OUTLINE = 15;
        // The 8-bit symbol of layer 1..13 at bit 248 + 8L; 255 for a layer out of range.
        u32 GetSymbol(u32 layer) const;
        void SetSymbol(u32 layer, u32 symbol);
        // Colour 14 with alpha 1, or transparent while the outline selector is 15 (no outline).
        ZrColorAlpha GetOutline() const;
        // Colour 14; the selector becomes 14 for alpha 0.5 and above, else 15.
        void SetOutline(const ZrColorAlpha& color);

        // Exactly "0x" and 96 hexadecimal digits; anything else is refused with one line, the code unchanged.
        static bool FromText(const char* text, GenerationCode& code);
        // "0x" and 96 upper-case digits.
        ZrString8 ToText() const;

        u8 m_auData[BYTES];
    };

    // The values of the player component's visibility state.
    enum EVisibility : u32
    {
        VISIBILITY_HIDDEN = 0,
        VISIBILITY_SHOW_REQUESTED = 1,
        VISIBILITY_HIDE_REQUESTED = 2,
        VISIBILITY_SHOWN = 3,
        VISIBILITY_ATTACHED = 4,
    };
    static constexpr u32 TEXTURE_SIZE = 512;
    static constexpr u32 MAX_SHAPES = 64;

    ZrKitEditorLogoEntityComponent();
    ~ZrKitEditorLogoEntityComponent() override;

    // The shape-mesh names and the default code; the movie waits for LoadMovie.
    bool OnTargetAttach() override;
    // The movie goes back to the Flash manager.
    bool OnTargetDetach(bool bulk) override;
    // Advances the movie; unless hidden or shown: the owner shown with bit 0 (state 3), else hidden (state 0).
    void Update(ZrUpdateContext& context) override;

    // The movie into its texture, the texture onto every shape mesh's base map, then shape and logo; false
    // (logged) without a movie.
    bool LoadMovie();
    // Nothing for the stored code; otherwise the shape shown and the logo drawn anew.
    void SetLogoGenerationCode(const GenerationCode& code);
    const GenerationCode& GetLogoGenerationCode() const { return m_kCode; }

    void RequestShow(bool show) { m_uVisibilityState = show ? (m_uVisibilityState | 1u) : (m_uVisibilityState & ~1u); }
    bool IsShowRequested() const { return (m_uVisibilityState & 1u) != 0; }
    u32 GetVisibilityState() const { return m_uVisibilityState; }
    ZrFlashRenderedTexture* GetMovie() const { return m_pMovie; }
    const std::vector<ZrString8>& GetShapeNames() const { return m_kShapeNames; }
    // The movie functions called, oldest first (tests read them).
    const std::vector<ZrString8>& GetMovieCalls() const { return m_kMovieCalls; }
    void ClearMovieCalls() { m_kMovieCalls.clear(); }

    // Only the mesh of the code's shape shown; an index past the names hides them all.
    void ApplyShape();
    // "ZrGuiTeamLogoSetLogoWithParams" [logo, 0.5, 0.5, 1, 1, 0], "ZrGuiTeamLogoSetShadeAlpha" [0],
    // "ZrGuiTeamLogoSetBackground" [].
    void ApplyLogoToMovie();

private:
    ZrModel* GetModel() const;
    void Invoke(const char* function, void* values, u32 count);

    u32 m_uVisibilityState = VISIBILITY_HIDDEN;
    ZrFlashRenderedTexture* m_pMovie = nullptr;
    GenerationCode m_kCode;
    std::vector<ZrString8> m_kShapeNames;
    std::vector<ZrString8> m_kMovieCalls;
};
