// ZrGeneralDialogue: placing, showing and hiding dialogue parts around a speaker.
#include "career/dialogue/ZrGeneralDialogue.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "gui/ZrGui3dInterface.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "world/ZrPeopleEntities.h"

#include <cmath>

namespace
{
constexpr u16 DIALOGUE_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

ZrVec3 Sum(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDialogueObject, "ZrDialogueObject", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDialogueObject, DIALOGUE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDialogueInteractiveObject, "ZrDialogueInteractiveObject", ZrDialogueObject,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrDialogueInteractiveObject, DIALOGUE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGeneralDialogue, "ZrGeneralDialogue", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGeneralDialogue, DIALOGUE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDialogueTextBalloon, "ZrDialogueTextBalloon", ZrGeneralDialogue, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDialogueTextBalloon, DIALOGUE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDialogueQuestionBalloon, "ZrDialogueQuestionBalloon", ZrGeneralDialogue,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrDialogueQuestionBalloon, DIALOGUE_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// ZrDialogueObject
//-----------------------------------------------------------------------------

ZrDialogueObject::ZrDialogueObject(ZrSceneObject* object, ZrSceneGraphNode* node, ZrGui3dInterface* gui)
    : m_kObject(object), m_pNode(node), m_pInterface(gui)
{
}

ZrDialogueObject::~ZrDialogueObject() = default;

void ZrDialogueObject::Show(bool visible)
{
    if (m_pNode)
        m_pNode->SetVisible(visible, VISIBLE_BIT);
    if (m_pInterface) {
        m_pInterface->SetMovieVisible(visible);
        m_pInterface->SetMoviePaused(!visible);
    }
}

bool ZrDialogueObject::IsNodeVisible() const
{
    return m_pNode && m_pNode->IsVisible(VISIBLE_BIT);
}

//-----------------------------------------------------------------------------
// ZrGeneralDialogue
//-----------------------------------------------------------------------------

ZrMat3 ZrGeneralDialogue::SpeakerTurn()
{
    const f32 theta = -1.57079632679f;
    const f32 c = std::cos(theta);
    const f32 s = std::sin(theta);
    return ZrMat3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

void ZrGeneralDialogue::SpeakerTransform(ZrEntity* speaker, ZrMat3* rotation, ZrVec3* translation)
{
    ZrSceneGraphNode* root = speaker ? speaker->GetSceneGraphRoot() : nullptr;
    *rotation = root ? root->GetLocalRotation() : ZrMat3::IDENTITY;
    *translation = root ? root->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

bool ZrGeneralDialogue::ApplyMovieTextures(ZrEntity*)
{
    // The part object's mesh shows the movie's texture once the renderer draws movies into textures.
    bool all = true;
    for (const auto& entry : m_kParts) {
        const ZrGui3dInterface* gui = entry.second->m_pInterface.Get();
        all = all && gui && gui->IsMovieToTexture();
    }
    return all;
}

void ZrGeneralDialogue::SetPart(ZrLabel8 label, ZrDialogueObject* part)
{
    ZrRefPtr<ZrDialogueObject>& slot = m_kParts[label.m_uValue];
    slot = part;
    if (part)
        part->Show(false);
}

void ZrGeneralDialogue::Show(bool visible)
{
    for (const auto& entry : m_kParts)
        entry.second->Show(visible);
}

bool ZrGeneralDialogue::IsHidden() const
{
    return m_kParts.empty() || !m_kParts.begin()->second->IsNodeVisible();
}

bool ZrGeneralDialogue::Place(ZrEntity* speaker)
{
    ZrMat3 rotation;
    ZrVec3 translation;
    SpeakerTransform(speaker, &rotation, &translation);
    const ZrMat3 turn = SpeakerTurn();
    const ZrMat3 turned = rotation.Multiply(turn);
    for (const auto& entry : m_kParts) {
        ZrDialogueObject* part = entry.second.Get();
        if (part->m_pNode) {
            part->m_pNode->SetLocalRotation(rotation.Multiply(part->m_kRotation.Multiply(turn)));
            part->m_pNode->SetLocalTranslation(Sum(translation, turned.Transform(part->m_vOffset)));
        }
        part->Show(true);
    }
    return ApplyMovieTextures(speaker);
}

void ZrGeneralDialogue::Hide()
{
    Show(false);
}

ZrDialogueObject* ZrGeneralDialogue::GetPart(ZrLabel8 label) const
{
    const auto found = m_kParts.find(label.m_uValue);
    return found == m_kParts.end() ? nullptr : found->second.Get();
}

//-----------------------------------------------------------------------------
// Balloons
//-----------------------------------------------------------------------------

bool ZrDialogueTextBalloon::ApplyMovieTextures(ZrEntity* speaker)
{
    const ZrPersonAiComponent* ai = ZrAiAgentEntity::DynamicCast(speaker) ? ZrPersonAiComponent::FindIn(speaker) : nullptr;
    const bool underControl = ai && ai->IsInDialogueState();
    if ((ZrJournalistEntity::DynamicCast(speaker) || underControl) && !m_kParts.empty()) {
        const ZrGui3dInterface* gui = m_kParts.begin()->second->m_pInterface.Get();
        if (ZrGuiWidget* balloon = gui ? gui->FindLayoutWidget(ZrString8("ZrGuiTextBalloon")) : nullptr)
            balloon->SetTextProperty(ZrGuiWidget::PROPERTY_TEXT, m_strText);
    }
    return ZrGeneralDialogue::ApplyMovieTextures(speaker);
}

bool ZrDialogueTextBalloon::Place(ZrEntity* speaker)
{
    ZrMat3 rotation;
    ZrVec3 translation;
    SpeakerTransform(speaker, &rotation, &translation);
    const ZrSceneGraphNode* pelvis = speaker ? speaker->GetSceneGraphNode(ZrString8("Bip01 Pelvis")) : nullptr;
    const ZrVec3 t = pelvis ? pelvis->GetWorldTranslation() : translation;
    const ZrMat3 turn = SpeakerTurn();
    const ZrMat3 turned = rotation.Multiply(turn);
    for (const auto& entry : m_kParts) {
        ZrDialogueObject* part = entry.second.Get();
        if (part->m_pNode) {
            // The world bounding radius comes with the node's bounds; a part without them has none.
            const f32 r = 0.0f;
            part->m_pNode->SetLocalRotation(rotation.Multiply(part->m_kRotation.Multiply(turn)));
            part->m_pNode->SetLocalTranslation(
                Sum(ZrVec3(t.m_fX - r, t.m_fY, t.m_fZ - r), turned.Transform(part->m_vOffset)));
        }
        part->Show(true);
    }
    return ApplyMovieTextures(speaker);
}

void ZrDialogueTextBalloon::SetText(const ZrStringBase16& text)
{
    m_strText = ZrString16(text);
}

bool ZrDialogueQuestionBalloon::ApplyMovieTextures(ZrEntity*)
{
    return IsHidden();
}
