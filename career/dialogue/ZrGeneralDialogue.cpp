// ZrGeneralDialogue: placing, showing and hiding dialogue parts around a speaker.
#include "career/dialogue/ZrGeneralDialogue.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrGui3dInterface.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "gui/ZrGuiTextBalloon.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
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
    for (u32 i = 0; m_pInterface && i < m_pInterface->GetItemCount(); ++i) {
        ZrGuiMovie* movie = m_pInterface->GetItem(i).m_kMovie.Get();
        if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr) {
            flash->SetVisible(visible);
            flash->SetPaused(!visible);
        }
    }
}

ZrGuiMovie* ZrDialogueObject::GetMovie() const
{
    return m_pInterface && m_pInterface->GetItemCount() ? m_pInterface->GetItem(0).m_kMovie.Get() : nullptr;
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
    for (const auto& entry : m_kParts) {
        const ZrDialogueObject* part = entry.second.Get();
        auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(part->GetMovie());
        ZrFlashRenderedTexture* rendered = texture ? texture->GetRenderedTexture() : nullptr;
        ZrMesh* mesh = rendered ? part->m_pInterface->GetItem(0).m_kMesh.Get() : nullptr;
        if (ZrMaterial* material = mesh ? mesh->GetMaterial() : nullptr)
            material->SetTexture(ZrMaterial::BASE_MAP, rendered->GetTexture());
    }
    return true;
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
        ZrGuiMovie* movie = m_kParts.begin()->second->GetMovie();
        ZrGuiObject* found = movie ? movie->FindChildByName(ZrConstString8("ZrGuiTextBalloon"), true) : nullptr;
        if (auto* balloon = ZrRttiKindCast<ZrGuiTextBalloon>(found))
            balloon->SetPropertyString(ZrGuiTextBalloon::PROPERTY_BALLOON_TEXT, m_strText);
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
            const f32 r = part->m_pNode->GetWorldBoundingSphere().m_fRadius;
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
