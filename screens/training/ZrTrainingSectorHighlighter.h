// ZrTrainingSectorHighlighter: the model of an exercise's area that follows the pointer or the keys over a pitch's
// sector grid. Per area it holds a highlight model and a selection model; one of them shows at a time, raised over
// the sector and coloured by what the placement there would do.
#pragma once

#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "scene/ZrModel.h"

#include <map>

class ZrColor;
class ZrLevel;
class ZrVec3;

class ZrTrainingSectorHighlighter
{
public:
    static constexpr u8 NO_SLOT = 255;
    // What the shown model tells: the exercise fits, it does not, the highlight model itself, the slot is erased.
    enum EKind : u32
    {
        KIND_FIT = 0,
        KIND_REFUSED = 1,
        KIND_HIGHLIGHT = 2,
        KIND_ERASE = 3,
    };

    explicit ZrTrainingSectorHighlighter(ZrLevel* level) : m_pLevel(level) {}
    // Whatever shows leaves the level.
    ~ZrTrainingSectorHighlighter();
    ZrTrainingSectorHighlighter(const ZrTrainingSectorHighlighter&) = delete;
    ZrTrainingSectorHighlighter& operator=(const ZrTrainingSectorHighlighter&) = delete;

    // The area's two models (either may be null), hidden; the area's earlier ones are let go.
    void SetAreaModels(u32 area, ZrModel* highlight, ZrModel* selection);
    // Hides what showed; then the area's highlight model for KIND_HIGHLIGHT, its selection model for every other
    // kind, at the position raised by ZR_TRAININGEXERCISEGUI_Z_OFFSET, shown in the kind's colour, joins the level.
    // An area without the model shows nothing but the slot is remembered.
    void Show(u32 kind, u32 area, const ZrVec3& position, u8 slot);
    // Every model in the level leaves it and hides; no slot.
    void Hide();
    // The first selection model in the level takes its highlight model's transform and joins the level again, and
    // that highlight model shows.
    void Restore();
    // The level went: the models are no longer in it.
    void ForgetLevel() { m_pLevel = nullptr; }

    u8 GetSlot() const { return m_uSlot; }
    // The model shown last; null when none shows.
    ZrModel* GetShownModel() const { return m_pShown; }
    u32 GetShownKind() const { return m_uKind; }
    ZrModel* GetHighlightModel(u32 area) const;
    ZrModel* GetSelectionModel(u32 area) const;
    // KIND_FIT the choosing colour, KIND_ERASE the delete colour, any other the suggestion colour.
    static const ZrColor& KindColour(u32 kind);

private:
    struct AreaModels
    {
        ZrRefPtr<ZrModel> m_kHighlight;
        ZrRefPtr<ZrModel> m_kSelection;
    };
    bool IsInLevel(const ZrModel* model) const;
    void Leave(ZrModel* model);

    ZrLevel* m_pLevel;
    u8 m_uSlot = NO_SLOT;
    u32 m_uKind = KIND_FIT;
    ZrModel* m_pShown = nullptr;
    std::map<u32, AreaModels> m_kAreas;
};
