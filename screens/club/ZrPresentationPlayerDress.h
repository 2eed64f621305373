// ZrPresentationPlayerDress: the presented footballer wears his club's kit: the kit model's shirt, shorts and socks
// (both levels of detail) take the base colours of the squad's first kit, its goalkeeper kit for a goalkeeper, lit
// as before, in place of the model's plain red key texture. A part that prints texts (his shirt's number and name,
// decal maps the player script laid on it) keeps its decals over a base map of the kit's colour, so the texts keep
// their own colours. The presentation's scenes and its baked pictures dress him alike.
#pragma once

#include "core/ZrColor.h"
#include "platform/ZrTypes.h"

class EnAVObject;
class ZrEntity;
class ZrParameterTable;
class ZrPlayerData;
class ZrSceneObject;

class ZrPresentationPlayerDress
{
public:
    struct Colours
    {
        ZrColor m_kShirt;
        ZrColor m_kShorts;
        ZrColor m_kSocks;
    };

    // The kit's three base colours (colour slots 0, 10 and 16 of the stored kit); false for a player without a
    // squad or a kit.
    static bool GetKitColours(const ZrPlayerData& player, Colours& out);
    // The same for one of his squad's kits (0 the first, 1 the second; its goalkeeper kit or its outfield kit), as
    // a match dresses its sides in the kits chosen against a clash.
    static bool GetKitColours(const ZrPlayerData& player, u32 kit, bool goalkeeper, Colours& out);
    // Dresses the engine tree under root; the number of kit parts dressed.
    static u32 Dress(EnAVObject* root, const Colours& colours);
    // The entity's model in the player's kit; the number of kit parts dressed (0 without a kit or a model).
    static u32 DressPlayer(ZrEntity* entity, const ZrPlayerData& player);
    // The same for a model of his own (his training dresses).
    static u32 DressModel(ZrSceneObject* model, const ZrPlayerData& player);
    // The model in one of his squad's kits (a match's choice).
    static u32 DressModelInKit(ZrSceneObject* model, const ZrPlayerData& player, u32 kit, bool goalkeeper);
    // The same for the player a bake scene's "playerRowId" names ("0x" and hexadecimal digits); 0 without one.
    static u32 DressFromParameters(ZrEntity* entity, const ZrParameterTable* parameters);
};
