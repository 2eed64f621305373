// ZrKitEditorPlayerEntityComponent: dresses the kit editor's footballer in the kit being designed. Least form: the
// kit generation code with its twenty colour slots (RGB 5-6-5) and the component keeping the current code; the
// texture baking, dressing modes and shirt texts come with the front-end menus.
#pragma once

#include "core/ZrColor.h"
#include "scene/ZrComponent.h"
#include "world/ZrPlayerMeshCollection.h"

class ZrKitEditorPlayerEntityComponent : public ZrComponent
{
public:
    class GenerationCode : public ZrPlayerMeshCollection::GenerationCode
    {
    public:
        static constexpr u32 COLOR_SLOTS = 20;
        // Slot n is the 16 bits at 64 + 16n: bytes 8 + 2n (high) and 9 + 2n.
        static constexpr u32 FIRST_COLOR_BIT = 64;
        static constexpr u32 SHIRT_TEXT_SLOT = 8;
        static constexpr u32 SHORTS_SLOT = 10;
        static constexpr u32 SHORTS_TEXT_SLOT = 14;
        static constexpr u32 SOCKS_SLOT = 16;

        ZR_RTTI_DECLARE_CLASS();

        // Each channel x 255 truncated (not clamped; the low byte counts), kept to 5-6-5; alpha is not stored. A slot
        // outside the colour area logs one line and writes nothing.
        void SetColor(u32 slot, const ZrColorAlpha& color);
        // Each field widened to a byte by repeating its top bits, / 255; alpha 1. Outside the area: (0, 0, 0, 1).
        ZrColorAlpha GetColor(u32 slot) const;

        void SetShirtColor(u32 layer, const ZrColorAlpha& color) { SetColor(layer, color); }
        ZrColorAlpha GetShirtColor(u32 layer) const { return GetColor(layer); }
        void SetShirtTextColor(const ZrColorAlpha& color) { SetColor(SHIRT_TEXT_SLOT, color); }
        ZrColorAlpha GetShirtTextColor() const { return GetColor(SHIRT_TEXT_SLOT); }
        void SetShortsColor(u32 layer, const ZrColorAlpha& color) { SetColor(SHORTS_SLOT + layer, color); }
        ZrColorAlpha GetShortsColor(u32 layer) const { return GetColor(SHORTS_SLOT + layer); }
        void SetShortsTextColor(const ZrColorAlpha& color) { SetColor(SHORTS_TEXT_SLOT, color); }
        ZrColorAlpha GetShortsTextColor() const { return GetColor(SHORTS_TEXT_SLOT); }
        void SetSocksColor(u32 layer, const ZrColorAlpha& color) { SetColor(SOCKS_SLOT + layer, color); }
        ZrColorAlpha GetSocksColor(u32 layer) const { return GetColor(SOCKS_SLOT + layer); }

        // The count bits from firstBit agree in both codes.
        bool IsRangeEqual(const GenerationCode& other, u32 firstBit, u32 count) const;
        // All twenty colour slots agree (bits 64 to 383); details, placement, outlines and head do not count.
        static bool HasSameColors(const GenerationCode& a, const GenerationCode& b);

        // The 5-6-5 value of a colour and the colour of a value.
        static u16 ToColor565(const ZrColorAlpha& color);
        static ZrColorAlpha FromColor565(u32 value);
    };

    // The visibility state: bit 0 asks for the player to be shown, bit 1 says he is; 4 just attached.
    enum EVisibility : u32
    {
        VISIBILITY_HIDDEN = 0,
        VISIBILITY_SHOW_REQUESTED = 1,
        VISIBILITY_HIDE_REQUESTED = 2,
        VISIBILITY_SHOWN = 3,
        VISIBILITY_ATTACHED = 4,
    };

    ZrKitEditorPlayerEntityComponent() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Just attached: the next update hides the owner.
    bool OnTargetAttach() override;
    // The visibility state machine; the owner shows only once the kit is in place.
    void Update(ZrUpdateContext& context) override;

    // Sets or clears bit 0 of the visibility state; the update carries it out.
    void RequestShow(bool show) { m_uVisibilityState = show ? (m_uVisibilityState | 1u) : (m_uVisibilityState & ~1u); }
    bool IsShowRequested() const { return (m_uVisibilityState & 1u) != 0; }
    u32 GetVisibilityState() const { return m_uVisibilityState; }

    const GenerationCode& GetGenerationCode() const { return m_kGenerationCode; }
    // Takes the code; answers whether its colours differ from the previous code's.
    bool SetGenerationCode(const GenerationCode& code);

private:
    GenerationCode m_kGenerationCode;
    u32 m_uVisibilityState = VISIBILITY_HIDDEN;
};
