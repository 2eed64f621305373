// ZrTrainingExerciseCube: the 3D box of a training menu that presents one exercise: a mesh of a scene file wearing a
// movie rendered into a texture, on which the exercise's title and up to three trained skills show. The menu that
// creates the cubes attaches them to its level, moves them and fills them from the exercise definitions.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

class ZrGuiMovie;
class ZrLevel;
class ZrMesh;
class ZrModel;
class ZrTransform;
struct ZrTrainingGuiExercise;

class ZrTrainingExerciseCube : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 SKILL_ROWS = 3;

    // Builds the model on the scene's first node (logged and left without one when the scene has none), finds the
    // mesh and loads the face movie; the model starts hidden.
    ZrTrainingExerciseCube(const ZrPath& scene, const ZrString8& meshName, const ZrPath& guiFile);
    ~ZrTrainingExerciseCube() override;

    // The movie runs and shows, and the model shows, exactly when shown.
    void Show(bool shown);
    void SetTransform(const ZrTransform& transform);
    // Shown, with the exercise's title and its first three skill records; a super-level exercise changes only the
    // title (its first skill's name).
    void ShowExercise(const ZrTrainingGuiExercise& exercise);
    // Attaching: false without a model or a level, or when attached already. Detaching: false when not attached;
    // it also lets the mesh, model and movie go.
    bool AttachToLevel(ZrLevel* level);
    bool DetachFromLevel();

    ZrModel* GetModel() const { return m_kModel.Get(); }
    ZrMesh* GetMesh() const { return m_kMesh.Get(); }
    ZrGuiMovie* GetMovie() const { return m_kMovie.Get(); }
    ZrLevel* GetLevel() const { return m_pLevel; }

private:
    void ApplyTexture();

    ZrLevel* m_pLevel = nullptr;
    u8 m_auFlags[2] = {1, 1};
    ZrRefPtr<ZrMesh> m_kMesh;
    ZrRefPtr<ZrModel> m_kModel;
    ZrRefPtr<ZrGuiMovie> m_kMovie;
};
