// ZrFlashKindColorStatic: the game's colour static kind (registered from gui/): method 256 [red × 65536 + green × 256
// + blue] fills the node with that colour, opaque, in place of its style's fill.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <cmath>

namespace ZrFxColorStaticKindImpl
{
constexpr u32 METHOD_SET_COLOR = 256;

class ColorStaticKind : public ZrFxNodeKind
{
public:
    ColorStaticKind() : ZrFxNodeKind("ColorStatic") {}
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code != METHOD_SET_COLOR)
            return false;
        // A colour outside 0..0xFFFFFF is refused: the node keeps what it shows.
        if (count >= 1 && args[0].GetType() == ZrFxValue::TYPE_NUMBER && args[0].GetNumber() >= 0 &&
            args[0].GetNumber() <= 16777215.0) {
            const u32 rgb = static_cast<u32>(std::trunc(args[0].GetNumber()));
            view.SetNodeFill(node, true, rgb << 8 | 0xFFu);
        }
        return true;
    }
};

ColorStaticKind s_kColorStaticKind;
} // namespace ZrFxColorStaticKindImpl
