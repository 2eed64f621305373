// The pitches' area highlight: one model of the area shows at a time, its meshes glowing in the kind's colour.
#include "screens/training/ZrTrainingSectorHighlighter.h"

#include "app/ZrLevel.h"
#include "core/ZrColor.h"
#include "core/ZrVec3.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "screens/training/ZrGuiTrainingSettings.h"

namespace
{
void Colour(ZrModel& model, const ZrColor& colour)
{
    for (ZrMesh* mesh : model.GetMeshes())
        if (ZrMaterial* material = mesh ? mesh->GetMaterial() : nullptr)
            material->SetEmittanceColor(colour);
}
} // namespace

ZrTrainingSectorHighlighter::~ZrTrainingSectorHighlighter() { Hide(); }

const ZrColor& ZrTrainingSectorHighlighter::KindColour(u32 kind)
{
    switch (kind) {
    case KIND_FIT: return g_kColourTrainingSelect;
    case KIND_ERASE: return g_kColourTrainingDelete;
    default: return g_kColourTrainingSuggestion;
    }
}

void ZrTrainingSectorHighlighter::SetAreaModels(u32 area, ZrModel* highlight, ZrModel* selection)
{
    auto found = m_kAreas.find(area);
    if (found != m_kAreas.end()) {
        Leave(found->second.m_kHighlight.Get());
        Leave(found->second.m_kSelection.Get());
        if (m_pShown == found->second.m_kHighlight.Get() || m_pShown == found->second.m_kSelection.Get())
            m_pShown = nullptr;
    }
    AreaModels& models = m_kAreas[area];
    models.m_kHighlight = highlight;
    models.m_kSelection = selection;
    if (highlight)
        highlight->SetVisible(false);
    if (selection)
        selection->SetVisible(false);
}

ZrModel* ZrTrainingSectorHighlighter::GetHighlightModel(u32 area) const
{
    auto found = m_kAreas.find(area);
    return found == m_kAreas.end() ? nullptr : found->second.m_kHighlight.Get();
}

ZrModel* ZrTrainingSectorHighlighter::GetSelectionModel(u32 area) const
{
    auto found = m_kAreas.find(area);
    return found == m_kAreas.end() ? nullptr : found->second.m_kSelection.Get();
}

bool ZrTrainingSectorHighlighter::IsInLevel(const ZrModel* model) const
{
    return model && m_pLevel && m_pLevel->IsAttached(model);
}

void ZrTrainingSectorHighlighter::Leave(ZrModel* model)
{
    if (!model)
        return;
    if (IsInLevel(model))
        m_pLevel->DetachEntity(model);
    model->SetVisible(false);
}

void ZrTrainingSectorHighlighter::Show(u32 kind, u32 area, const ZrVec3& position, u8 slot)
{
    Hide();
    m_uSlot = slot;
    m_uKind = kind;
    ZrModel* model = kind == KIND_HIGHLIGHT ? GetHighlightModel(area) : GetSelectionModel(area);
    if (!model)
        return;
    model->Prop_SetTranslation(ZrVec3(position.m_fX, position.m_fY, position.m_fZ + g_fTrainingExerciseGuiZOffset));
    model->SetVisible(true);
    Colour(*model, KindColour(kind));
    if (m_pLevel && !m_pLevel->IsAttached(model) && !m_pLevel->AttachEntity(model))
        return;
    m_pShown = model;
}

void ZrTrainingSectorHighlighter::Hide()
{
    for (auto& entry : m_kAreas) {
        Leave(entry.second.m_kHighlight.Get());
        Leave(entry.second.m_kSelection.Get());
    }
    m_pShown = nullptr;
    m_uSlot = NO_SLOT;
}

void ZrTrainingSectorHighlighter::Restore()
{
    for (auto& entry : m_kAreas) {
        ZrModel* selection = entry.second.m_kSelection.Get();
        ZrModel* highlight = entry.second.m_kHighlight.Get();
        if (!IsInLevel(selection))
            continue;
        if (highlight)
            selection->Prop_SetTransform(highlight->Prop_GetTransform());
        m_pLevel->DetachEntity(selection);
        m_pLevel->AttachEntity(selection);
        if (highlight)
            highlight->SetVisible(true);
        return;
    }
}
