// ZrKitEditorPlayerEntityComponent: dresses the kit editor's footballer in the kit being designed. For every part of
// the kit whose description changed it runs one function of the kit script, which bakes the part's textures in four
// key colours on the task system and hands them back through the deferred record; finished groups go into the kit
// materials of shirt, shorts and socks, and the user's twenty colours (RGB 5-6-5) replace the key colours, so a
// change of colours alone generates nothing. The player shows only once the whole kit is in place.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"
#include "world/ZrPlayerMeshCollection.h"

#include <utility>
#include <vector>

class ZrBakingSequence;
class ZrKitEditorMaterial;
class ZrMaterial;
class ZrMesh;
class ZrModel;
class ZrScriptObject;
class ZrTaskContext;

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

        //--- the customisation pages' accessors per portion (0 shirt, 1 shorts, 2 socks; other values socks)
        static constexpr u32 NO_PATTERN = 255;
        static constexpr u32 SHIRT_OUTLINE_BIT = 499;
        static constexpr u32 SHORTS_OUTLINE_BIT = 500;
        static constexpr u32 LOGO_PLACEMENT_BIT = 496;
        // Layers 1 to 7 of the shirt, 1 to 3 of shorts and socks.
        static u32 LayerCount(u32 portion);
        // The portion's first colour slot (its base); layer L's colour is slot offset + L.
        static u32 ColorOffset(u32 portion);
        // The 8-bit pattern of layer 1..count; 255 (nothing written) for a layer out of range.
        u32 GetPattern(u32 portion, u32 layer) const;
        void SetPattern(u32 portion, u32 layer, u32 pattern);
        ZrColorAlpha GetPortionColor(u32 portion, u32 slot) const { return GetColor(ColorOffset(portion) + slot); }
        void SetPortionColor(u32 portion, u32 slot, const ZrColorAlpha& color)
        {
            SetColor(ColorOffset(portion) + slot, color);
        }
        // Whether the portion has a text (shirt and shorts).
        static bool HasText(u32 portion) { return portion == 0 || portion == 1; }
        ZrColorAlpha GetTextFill(u32 portion) const;
        void SetTextFill(u32 portion, const ZrColorAlpha& color);
        // Slot 9 or 15 with the outline bit: alpha above 0.5 sets the bit; read with alpha 1 when it is set, else 0.
        ZrColorAlpha GetTextOutline(u32 portion) const;
        void SetTextOutline(u32 portion, const ZrColorAlpha& color);

        // Exactly "0x" and 200 hexadecimal digits; anything else is refused with one line, the code unchanged.
        static bool FromText(const char* text, GenerationCode& code);
        // "0x" and 200 upper-case digits.
        ZrString8 ToText() const;
    };

    // Carries the baked textures of the kit's three parts until each is complete; scripts hand their baking
    // sequences in through SetBackingSequence.
    class DeferredTextureUpdateData : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();

        static constexpr u32 GROUP_COUNT = 3;
        static constexpr u32 MAP_COUNT = 11;
        static constexpr u32 COMPLETE = 0x7FF;
        enum EState : i32
        {
            STATE_ARRIVING = 0,
            STATE_REGENERATING = 2,
            STATE_IDLE = 3,
        };

        DeferredTextureUpdateData();
        ~DeferredTextureUpdateData();
        DeferredTextureUpdateData(const DeferredTextureUpdateData&) = delete;
        DeferredTextureUpdateData& operator=(const DeferredTextureUpdateData&) = delete;

        // Takes the sequence for slot (group, map) and clears its ready bit; idle becomes arriving. A group or map
        // out of range is logged and ignored (scripts are outside input).
        void SetBackingSequence(i32 group, i32 map, ZrBakingSequence* sequence);
        ZrBakingSequence* GetSequence(u32 group, u32 map) const;
        u32 GetReadyMask(u32 group) const { return group < GROUP_COUNT ? m_auReady[group] : 0; }
        i32 GetState() const { return m_iState; }
        void SetState(i32 state) { m_iState = state; }
        ZrTaskContext* GetTaskContext() const { return m_kTaskContext.Get(); }

    private:
        friend class ZrKitEditorPlayerEntityComponent;
        i32 m_iState = STATE_IDLE;
        ZrRefPtr<ZrBakingSequence> m_akSlots[GROUP_COUNT][MAP_COUNT];
        u32 m_auReady[GROUP_COUNT] = {};
        ZrRefPtr<ZrTaskContext> m_kTaskContext;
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
    // The kit's parts, in the order of the deferred groups.
    enum EPart : u32
    {
        PART_SHIRT = 0,
        PART_SHORTS = 1,
        PART_SOCKS = 2,
        PART_COUNT = 3,
    };
    static constexpr u32 LOGO_BYTES = 48;
    // Bounds of the outside input.
    static constexpr u32 MAX_DRESSING_MODES = 32;

    ZrKitEditorPlayerEntityComponent();
    ~ZrKitEditorPlayerEntityComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The script, the three parts' kit materials, the dressing meshes, then every texture generated.
    bool OnTargetAttach() override;
    // Each part's mesh gets its own material back; materials and script released.
    bool OnTargetDetach(bool bulk) override;
    // The deferred textures, then the visibility state machine; the owner shows only once the kit is in place.
    void Update(ZrUpdateContext& context) override;

    // Runs the texture script of every changed field; colours alone are written at once without a script.
    void SetGenerationCode(const GenerationCode& code);
    void SetLogoGenerationCode(const u8* code);
    void SetPlayerName(const ZrStringBase8& name);
    void SetShirtNumber(i32 number);
    void SetDressingMode(u32 mode);
    const GenerationCode& GetGenerationCode() const { return m_kGenerationCode; }
    // A model built from its scene graph alone (the menu's kit scene) wraps no mesh: the graph's mesh of the name
    // is wrapped (taking its own copy of the texture and colours it inherits), so that its material can be set.
    // The model's mesh of the name, or null when the graph has none.
    static ZrMesh* WrapGraphMesh(ZrModel* model, const ZrString8& name);
    const u8* GetLogoGenerationCode() const { return m_aLogoCode; }
    u32 GetDressingMode() const { return m_uDressingMode; }

    // Sets or clears bit 0 of the visibility state; the update carries it out.
    void RequestShow(bool show) { m_uVisibilityState = show ? (m_uVisibilityState | 1u) : (m_uVisibilityState & ~1u); }
    bool IsShowRequested() const { return (m_uVisibilityState & 1u) != 0; }
    u32 GetVisibilityState() const { return m_uVisibilityState; }

    DeferredTextureUpdateData& GetDeferredData() { return m_kDeferred; }
    ZrKitEditorMaterial* GetKitMaterial(u32 part) const;
    ZrMaterial* GetReplacedMaterial(u32 part) const;
    // The dressing modes of a mesh (bit k for mode k); 0 for a mesh not in the map.
    u32 GetDressingMask(const ZrMesh* mesh) const;
    u32 GetDressingMeshCount() const { return u32(m_kDressingMeshes.size()); }
    // Every script function run, oldest first (names only); tests and the benchmark read it.
    const std::vector<ZrString8>& GetScriptCalls() const { return m_kScriptCalls; }
    void ClearScriptCalls() { m_kScriptCalls.clear(); }

    // The twenty colours into the kit materials.
    void ApplyColors();
    void LoadDressingMeshes(ZrModel* model);
    void ApplyDressingMode();
    // True once every group is complete (and, after a regeneration, applied with the colours).
    bool UpdateDeferred();

private:
    struct Part
    {
        ZrString8 m_strMesh;
        ZrRefPtr<ZrKitEditorMaterial> m_kMaterial;
        ZrRefPtr<ZrMaterial> m_kReplaced;
    };
    ZrModel* GetModel() const;
    void GenerateAllTextures();
    void RunTextureScript(const char* function);
    void GenerateLogoTexture();
    void GenerateFaceAndSkin();
    bool CallScript(const char* function, ZrPlayerMeshCollection::Descriptor* descriptor, ZrModel* model);
    void ApplyGroup(u32 group);

    Part m_akParts[PART_COUNT];
    u8 m_aLogoCode[LOGO_BYTES] = {};
    GenerationCode m_kGenerationCode;
    ZrRefPtr<ZrScriptObject> m_kScript;
    ZrString8 m_strPlayerName;
    i32 m_iShirtNumber = 0;
    DeferredTextureUpdateData m_kDeferred;
    u32 m_uVisibilityState = VISIBILITY_HIDDEN;
    u32 m_uDressingMode = 0;
    std::vector<std::pair<ZrMesh*, u32>> m_kDressingMeshes;
    std::vector<ZrString8> m_kScriptCalls;
};
