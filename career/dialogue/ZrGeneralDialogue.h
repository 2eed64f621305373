// ZrGeneralDialogue: a set of named dialogue parts placed around a speaker; ZrDialogueObject: one part (a node in
// the world with a 3D interface whose movie is shown, hidden and paused); ZrDialogueTextBalloon: a dialogue over the
// speaker's pelvis showing a text in its balloon; ZrDialogueQuestionBalloon: a dialogue without the texture step.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "rtti/ZrRefObject.h"

#include <map>

class ZrEntity;
class ZrGui3dInterface;
class ZrGuiMovie;
class ZrSceneGraphNode;
class ZrSceneObject;

class ZrDialogueObject : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The node shows or hides the part through this visibility bit.
    static constexpr u8 VISIBLE_BIT = 0x80;

    ZrDialogueObject() = default;
    ZrDialogueObject(ZrSceneObject* object, ZrSceneGraphNode* node, ZrGui3dInterface* gui);
    ~ZrDialogueObject() override;

    // Node bit, movie visible and movie not paused, as one.
    void Show(bool visible);
    bool IsNodeVisible() const;
    // The interface's first movie (the part shows one), or null.
    ZrGuiMovie* GetMovie() const;

    ZrRefPtr<ZrSceneObject> m_kObject;
    ZrSceneGraphNode* m_pNode = nullptr;
    ZrRefPtr<ZrGui3dInterface> m_pInterface;
    ZrMat3 m_kRotation = ZrMat3::IDENTITY;
    ZrVec3 m_vOffset{0.0f, 0.0f, 0.0f};
    f32 m_fScale = 1.0f;
};

class ZrDialogueInteractiveObject : public ZrDialogueObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    using ZrDialogueObject::ZrDialogueObject;

    u32 m_uInteraction = 0;
};

class ZrGeneralDialogue : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The rotation of -90 degrees about the vertical axis between a speaker and his dialogue parts.
    static ZrMat3 SpeakerTurn();

    virtual void Nothing() {}
    // Each part whose movie renders to a texture gives it to its object's mesh as the base texture; true.
    virtual bool ApplyMovieTextures(ZrEntity* speaker);
    // Stores the part under the label (replacing and releasing a previous one) and hides it.
    virtual void SetPart(ZrLabel8 label, ZrDialogueObject* part);
    virtual void Show(bool visible);
    // True when the first part's node is hidden; true without parts (mend: it read a part that does not exist).
    virtual bool IsHidden() const;
    // Every part placed relative to the speaker and shown, then the movie textures.
    virtual bool Place(ZrEntity* speaker);
    virtual void Hide();

    ZrDialogueObject* GetPart(ZrLabel8 label) const;
    u32 GetPartCount() const { return u32(m_kParts.size()); }

protected:
    // The speaker's local rotation and translation (identity and the origin without a scene graph).
    static void SpeakerTransform(ZrEntity* speaker, ZrMat3* rotation, ZrVec3* translation);

    // Ordered by the label's value, so that walks see one order on every run.
    std::map<u32, ZrRefPtr<ZrDialogueObject>> m_kParts;
};

class ZrDialogueTextBalloon : public ZrGeneralDialogue
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The balloon's text goes to the first part's "ZrGuiTextBalloon" widget for a journalist or a player under
    // dialogue control; then the base operation.
    bool ApplyMovieTextures(ZrEntity* speaker) override;
    // Over the speaker's "Bip01 Pelvis" node.
    bool Place(ZrEntity* speaker) override;
    void SetText(const ZrStringBase16& text);
    const ZrString16& GetText() const { return m_strText; }

    ZrString16 m_strText;
};

class ZrDialogueQuestionBalloon : public ZrGeneralDialogue
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool ApplyMovieTextures(ZrEntity* speaker) override;
};
