// ZrTrainingExerciseCube: the exercise cube of the training menus (scene mesh, face movie, title and skill rows).
#include "screens/training/ZrTrainingExerciseCube.h"

#include "app/ZrEsfManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrSkillsManager.h"
#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrEsf.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrTransform.h"
#include "screens/club/ZrGuiRegisteredInterfaces.h"
#include "screens/training/ZrTrainingGuiDefinitions.h"
#include "training/ZrTrainingExerciseData.h"

#include <cstdio>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExerciseCube, "ZrTrainingExerciseCube", ZrObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingExerciseCube, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
constexpr u32 EXERCISE_LEVEL_SUPER = 3;

ZrGuiWidget* FindWidget(ZrGuiMovie* movie, const char* name)
{
    return movie ? ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8(name), true)) : nullptr;
}

ZrGuiLabel* FindLabel(ZrGuiMovie* movie, const char* name)
{
    return ZrRttiKindCast<ZrGuiLabel>(FindWidget(movie, name));
}
} // namespace

ZrTrainingExerciseCube::ZrTrainingExerciseCube(const ZrPath& scene, const ZrString8& meshName, const ZrPath& guiFile)
{
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(scene);
    EnNode* node = esf && esf->GetObjectCount() > 0 ? EnDynamicCast<EnNode>(esf->GetObjectAt(0)) : nullptr;
    if (!node) {
        ZR_LOG_ERROR("%s", "Cannot find cube1x1\n");
    } else {
        m_kModel = new ZrModel();
        m_kModel->AttachEngineObject(node, -1, -1, ZrModel::NO_RENDER_PRIORITY, true);
        m_kMesh = m_kModel->GetMeshByName(meshName);
        if (!m_kMesh)
            ZR_LOG_ERROR("%s", "Cannot find cube1x1 meshes\n");
    }
    // The layout reader logs a file that does not load; only a movie rendered into a texture is kept.
    ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(guiFile);
    if (ZrRttiKindCast<ZrGuiMovieToTexture>(movie.Get()))
        m_kMovie = movie;
    ApplyTexture();
    if (ZrMaterial* material = m_kMesh ? m_kMesh->GetMaterial() : nullptr)
        material->SetAlpha(1.0f);
    if (ZrFlashMovie* flash = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr) {
        flash->SetVisible(true);
        flash->SetPaused(false);
    }
    if (m_kModel)
        m_kModel->SetVisible(false);
}

ZrTrainingExerciseCube::~ZrTrainingExerciseCube() { DetachFromLevel(); }

void ZrTrainingExerciseCube::ApplyTexture()
{
    auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(m_kMovie.Get());
    ZrFlashRenderedTexture* rendered = texture ? texture->GetRenderedTexture() : nullptr;
    ZrMaterial* material = m_kMesh ? m_kMesh->GetMaterial() : nullptr;
    if (rendered && material)
        material->SetTexture(ZrMaterial::BASE_MAP, rendered->GetTexture());
}

void ZrTrainingExerciseCube::Show(bool shown)
{
    if (ZrFlashMovie* flash = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr) {
        flash->SetPaused(!shown);
        flash->SetVisible(shown);
    }
    if (m_kModel)
        m_kModel->SetVisible(shown);
}

void ZrTrainingExerciseCube::SetTransform(const ZrTransform& transform)
{
    if (m_kModel)
        m_kModel->Prop_SetTransform(transform);
}

void ZrTrainingExerciseCube::ShowExercise(const ZrTrainingGuiExercise& exercise)
{
    ApplyTexture();
    Show(true);
    ZrGuiLabel* title = FindLabel(m_kMovie.Get(), "Title");
    if (exercise.m_uLevel == EXERCISE_LEVEL_SUPER) {
        const u32 column = exercise.m_kSkills.empty() ? ZrTrainingGuiSkill::NO_COLUMN : exercise.m_kSkills[0].m_uColumn;
        if (title)
            title->SetTextId(ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(column)));
        return;
    }
    if (title)
        title->SetText(exercise.m_strName);
    const ZrTrainingExerciseData* data = ZrTrainingExerciseData::Instance();
    const u8 intensity = data ? data->GetIntensity(exercise.m_uLevel, exercise.m_uType) : 0;
    ZrGuiExerciseDefinitions::SetIntensityBar(ZrRttiKindCast<ZrGuiStatusIndicator>(FindWidget(m_kMovie.Get(), "IntensityBar")),
                                              exercise.m_uLevel, intensity);
    for (u32 row = 0; row < SKILL_ROWS; ++row) {
        char label[8];
        char bar[12];
        std::snprintf(label, sizeof(label), "Skill%u", row + 1);
        std::snprintf(bar, sizeof(bar), "Skill%uBar", row + 1);
        ZrGuiLabel* text = FindLabel(m_kMovie.Get(), label);
        ZrGuiWidget* indicator = FindWidget(m_kMovie.Get(), bar);
        const bool filled = row < exercise.m_kSkills.size();
        if (filled && text) {
            const ZrTrainingGuiSkill& skill = exercise.m_kSkills[row];
            if (skill.m_bIsEffect)
                text->SetText(skill.m_strText);
            else
                text->SetTextId(ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(skill.m_uColumn)));
        }
        if (filled)
            ZrGuiExerciseDefinitions::SetSkillBar(ZrRttiKindCast<ZrGuiStatusIndicator>(indicator),
                                                  exercise.m_kSkills[row].m_uSkillLevel, intensity);
        if (text)
            text->SetVisible(filled);
        if (indicator)
            indicator->SetVisible(filled);
    }
}

bool ZrTrainingExerciseCube::AttachToLevel(ZrLevel* level)
{
    if (!level || !m_kModel || m_pLevel)
        return false;
    if (!level->AttachEntity(m_kModel.Get()))
        return false;
    m_pLevel = level;
    return true;
}

bool ZrTrainingExerciseCube::DetachFromLevel()
{
    if (!m_pLevel)
        return false;
    const bool detached = m_kModel && m_pLevel->IsAttached(m_kModel.Get()) && m_pLevel->DetachEntity(m_kModel.Get());
    m_pLevel = nullptr;
    m_kMesh = nullptr;
    m_kModel = nullptr;
    m_kMovie = nullptr;
    return detached;
}
