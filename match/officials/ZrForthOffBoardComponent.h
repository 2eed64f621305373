// ZrForthOffBoardComponent: the fourth official's electronic board, two two-digit numbers side by side, each digit
// lit in red or green. The board model has four digit meshes (left high, left low, right high, right low); a digit
// shows by putting one of twenty digit textures (ten digits in each colour) into the glow map of its mesh's
// material. Its descriptor names the textures and the meshes. The digits shown are also kept, so that a board
// without a model (headless, made in code) still answers what it shows.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

class ZrComponentsTarget;
class ZrErrorContext;
class ZrGameStream;
class ZrMesh;
class ZrTexture;

class ZrForthOffBoardComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 DIGIT_COUNT = 10;
    static constexpr u32 COLOUR_COUNT = 2;
    static constexpr u32 TEXTURE_COUNT = DIGIT_COUNT * COLOUR_COUNT;
    static constexpr u32 POSITION_COUNT = 4;
    enum EColour : u32
    {
        RED = 0,
        GREEN = 1,
    };
    enum EPosition : u32
    {
        LEFT_HIGH = 0,
        LEFT_LOW = 1,
        RIGHT_HIGH = 2,
        RIGHT_LOW = 3,
    };
    // A position or side that shows nothing.
    static constexpr i32 BLANK = -1;

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "digit" children (value 0-9, color "red"/"green", texture) and "position" children (value "left_high",
        // "left_low", "right_high", "right_low", mesh); others are ignored. Each twice assigned, out of range or
        // missing entry fails with its message through the stream.
        bool StreamLoad(ZrGameStream& stream) override;
        // Twenty "digit" elements (digit 0 to 9, red then green), then the four "position" elements in order.
        bool StreamSave(ZrGameStream& stream) override;

        // Indexed by digit * 2 + colour.
        ZrPath m_akTexturePaths[TEXTURE_COUNT];
        bool m_abTextureSet[TEXTURE_COUNT] = {};
        ZrString8 m_astrMeshNames[POSITION_COUNT];
    };

    ZrForthOffBoardComponent();
    ~ZrForthOffBoardComponent() override;
    static ZrForthOffBoardComponent* FindIn(const ZrComponentsTarget* entity);

    // Loads the twenty textures (any that cannot be loaded fails the init) and takes the four mesh names.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The owner must have a model holding the four named meshes (each missing one fails with one line); a board
    // that names no mesh at all (made in code) attaches without a model and keeps only what it shows. A model that
    // has made no mesh yet (its entity's stream attaches the components first) is searched at the board's first
    // use, where a missing mesh is logged alike and the board shows nothing.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // Nothing for a digit above 9 or a colour above 1; else the position's mesh (when there is one) shows the
    // digit's texture of that colour in its glow map.
    void SetDigit(u32 position, u32 digit, u32 colour);
    // Side 0 the left pair, 1 the right pair, any other nothing: the high position shows min(number / 10, 9), the
    // low one number mod 10, both in the colour. A negative number clears the pair.
    void ShowNumber(i32 number, u32 colour, u32 side);
    // Every position's glow map cleared.
    void Clear();

    // The digit shown at the position, BLANK when none.
    i32 GetShownDigit(u32 position) const { return position < POSITION_COUNT ? m_aiDigits[position] : BLANK; }
    // Its colour (RED when none).
    u32 GetShownColour(u32 position) const { return position < POSITION_COUNT ? m_auColours[position] : RED; }
    // The pair's two digits as a number (high * 10 + low), BLANK unless both show.
    i32 GetShownNumber(u32 side) const;
    // The face's mesh (looked up first when its search waits); null when none.
    ZrMesh* GetPositionMesh(u32 position);
    ZrTexture* GetDigitTexture(u32 digit, u32 colour) const;
    const ZrString8& GetPositionMeshName(u32 position) const;

private:
    // The four faces from the owner's model; false (logged, none kept) when one is missing.
    bool BindMeshes();
    void BindPendingMeshes();

    ZrRefPtr<ZrTexture> m_akTextures[TEXTURE_COUNT];
    ZrString8 m_astrMeshNames[POSITION_COUNT];
    ZrRefPtr<ZrMesh> m_akMeshes[POSITION_COUNT];
    ZrPath m_akTexturePaths[TEXTURE_COUNT];
    bool m_abTextureSet[TEXTURE_COUNT] = {};
    i32 m_aiDigits[POSITION_COUNT] = {BLANK, BLANK, BLANK, BLANK};
    u32 m_auColours[POSITION_COUNT] = {RED, RED, RED, RED};
    bool m_bMeshesPending = false;
};
