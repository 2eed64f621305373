// ZrEngineUtils: small operations on engine scene trees that several parts of the program share (depth-first
// searches, attaching with an effect carried along, the forward vector of a rotation) and the highlight effect:
// one ZrEnHighlightMaterial per base material, and the four per-object constants it reads.
#pragma once

#include "core/ZrMat3.h"
#include "engine/main/EnRefObject.h"

class EnAVObject;
class EnFragmentMaterial;
class EnMaterialNodeLibrary;
class EnNode;
class EnObject;
class EnObjectNET;
class EnTimeController;
class ZrEnHighlightMaterial;
class EnRTTI;

class ZrEngineUtils : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // The node library the highlight material is generated from.
    static constexpr const char* HIGHLIGHT_LIBRARY_PATH = "Shaders\\HighlightMaterialNodeLibrary.xml";

    // Searches test the object first, then a node's children from the last to the first.
    // The first object of the class record (or a subclass) in the tree, or null.
    static EnObject* FindFirstOfClass(EnObject* object, const EnRTTI* record);
    // The first mesh in the tree, or null.
    static EnObject* FindFirstMesh(EnObject* object);
    // The first controller of the class (or a subclass): the object's own, then its properties', then the children.
    static EnTimeController* FindController(EnObject* object, const EnRTTI* record);
    // Appends the object under the parent; an object whose effect state holds a dynamic effect gets a clone of the
    // effect beside it, affecting a new node that holds the object.
    static void AttachUnderNode(EnNode* parent, EnAVObject* object);
    // The first column of the rotation: elements 0, 3 and 6.
    static void FillForwardComponent(const ZrMat3& matrix, ZrVec3& result);

    // The names live from the engine application's material set-up to its teardown, and with them the list that
    // keeps every highlight material made.
    static void StartMaterials();
    static void StopMaterials();
    // The registry's "<base>_H" material when it is a highlight material (null with one line when it is another
    // material), else a new one generated from the node library.
    static ZrEnHighlightMaterial* GetHighlightMaterial(EnFragmentMaterial* base);
    // The node library in use for new highlight materials (loaded from HIGHLIGHT_LIBRARY_PATH when null); tests and
    // the renderer set-up may hand one in.
    static void SetHighlightNodeLibrary(EnMaterialNodeLibrary* library);
    // How the library file is read: the renderer set-up installs the XML reader; without one no library loads.
    // The loader answers null after its own line.
    using NodeLibraryLoader = EnPointer<EnMaterialNodeLibrary> (*)(const char* path);
    static void SetNodeLibraryLoader(NodeLibraryLoader loader);
    // Where each new highlight material goes once made: the Direct3D 9 renderer manager's material set-up, which
    // installs itself; null hands nothing on.
    using MaterialSetup = void (*)(EnFragmentMaterial* material);
    static void SetMaterialSetup(MaterialSetup setup);
    static u32 GetHighlightMaterialCount();

    // The four constants on the mesh's engine object: true only when all were added (removed).
    static bool ApplyHighlight(EnObjectNET* mesh, ZrEnHighlightMaterial* material);
    static bool RemoveHighlight(EnObjectNET* mesh, ZrEnHighlightMaterial* material);
    // Each does nothing when the object does not carry its constant.
    static void SetHighlightColor(EnObjectNET* mesh, const ZrVec3& color);
    static void SetHighlightExponent(EnObjectNET* mesh, f32 exponent);
    static void SetGlowColor(EnObjectNET* mesh, const ZrVec3& color);
    static void SetGlowFactor(EnObjectNET* mesh, f32 factor);
};
