// ZrFxKindCursorHandler: the cursor position handler kind: its properties 256 and 257 answer where the node stands
// on its movie's stage, the point of a cursor movie that the game puts on the pointer's pixel.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

namespace ZrFxCursorHandlerKindImpl
{
constexpr u32 POSITION_X = 256, POSITION_Y = 257;

class CursorPositionHandlerKind : public ZrFxNodeKind
{
public:
    CursorPositionHandlerKind() : ZrFxNodeKind("CursorPositionHandler") {}
    bool OnGetProperty(const ZrFxMovieView& view, u32 node, u32 code, ZrFxValue& out) const override
    {
        if (code != POSITION_X && code != POSITION_Y)
            return false;
        f32 x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        view.GetNodeStageRect(node, x, y, w, h);
        out = ZrFxValue::Number(code == POSITION_X ? x : y);
        return true;
    }
};

CursorPositionHandlerKind s_kCursorPositionHandlerKind;
} // namespace ZrFxCursorHandlerKindImpl
