// ZrFxKindCheckBox: the check box kind's mark: the box's click (the button family's states, then 513 toggled and
// 512 [checked] and 516 [0] sent) belongs to the instance; the kind shows the theme's mark inside the box while 513
// is true and puts the text (518, case 519) beside the box.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr u32 CHECK_CHECKED = 513;

struct CheckData : ZrFxKindData
{
    i32 m_iMark = -1;
};

class ZrFxCheckBoxKind : public ZrFxNodeKind
{
public:
    ZrFxCheckBoxKind() : ZrFxNodeKind("CheckBox") {}

    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        auto data = std::make_unique<CheckData>();
        const ZrFxMovieDef::Node& self = view.GetNode(node);
        // The box is the node's height square at its left; the mark sits inside it, the text after it.
        const f32 box = self.m_fHeight;
        ZrFxMovieDef::Template mark = view.GetMovieDef()->ResolveTemplate("CheckMark", "Shape");
        mark.m_strKind = "Shape";
        const f32 size = std::max(1.0f, box * 0.6f);
        data->m_iMark = view.CreateNode(static_cast<i32>(node), self.m_strName + "Mark", mark, (box - size) / 2,
                                        (box - size) / 2, size, size);
        view.SetKindData(node, std::move(data));
        view.SetNodeTextLayout(node, -(box + 4), 0, false);
        Sync(view, node);
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue&) override
    {
        if (code == CHECK_CHECKED)
            Sync(view, node);
    }

private:
    static void Sync(ZrFxMovieView& view, u32 node)
    {
        auto* data = dynamic_cast<CheckData*>(view.GetKindData(node));
        if (!data || data->m_iMark < 0)
            return;
        const ZrFxValue* checked = view.FindProperty(node, CHECK_CHECKED);
        view.SetNodeVisible(static_cast<u32>(data->m_iMark),
                            checked && checked->GetType() == ZrFxValue::TYPE_BOOL && checked->GetBool());
    }
};

ZrFxCheckBoxKind s_kCheckBoxKind;
} // namespace
