// ZrPlayersPresentationInformation: the information board of a presented player's scene: a movie drawn into a
// texture that the named meshes of the scene show, filled with the descriptor's fixed texts, played "opening" or
// "closing" and reporting "opened" and "closed" back through two delegate lists.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrDelegateList.h"
#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "scene/ZrDescriptor.h"

#include <map>
#include <vector>

class ZrFlashMovie;
class ZrFlashRenderedTexture;
class ZrMesh;

class ZrPlayersPresentationInformation : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        Descriptor() = default;
        Descriptor(const Descriptor& other);

        // "swf", "alpha", "width", "height" and "enabled" (each must read), then the children from the last to the
        // first: "affected" names a mesh, "static" an id and its text; a repeated id or another element fails.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrPath m_kSwf;
        f32 m_fAlpha = 1.0f;
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        bool m_bEnabled = false;
        std::vector<ZrString8> m_kAffected;
        std::map<u32, ZrString16> m_kStatic;
    };

    ZrPlayersPresentationInformation();
    ~ZrPlayersPresentationInformation() override;

    // Loads the movie (on the device's thread: from another thread as a waited main-thread task) and asks the
    // scene to link the affected names.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // "MainClip.gotoAndPlay" with "opening" or "closing"; "MainClip.gotoAndStop" with "opened" or "closed". Without
    // a movie the end is reported at once, so that a board that cannot show never holds the presentation up.
    void PlayOpening(bool open);
    void ShowOpened(bool open);
    // A linked object: its first mesh is bound now, or when the movie has loaded.
    void OnLinked(ZrObject* target);
    // A board shown again keeps its meshes hidden until its movie has drawn into its texture since: an undrawn
    // target reads as a black board. Called each frame by the presentation, and after a bake draws the movie.
    void RefreshMeshes();
    bool AreMeshesShown() const { return m_bMeshesShown; }

    // What the movie reported last ("opened" true, "closed" false).
    bool IsOpen() const { return m_bOpen; }
    ZrFlashRenderedTexture* GetMovie() const { return m_pMovie; }
    u32 GetPendingMeshCount() const { return u32(m_kPendingMeshes.size()); }
    // The text variable of a static entry: "MainClip.textClip%1.text%1.text" with both numbers filled.
    static ZrString8 StaticTextPath(u32 id);

    // Function0 delegates.
    ZrDelegateList m_kOnOpened;
    ZrDelegateList m_kOnClosed;

private:
    void LoadMovie();
    bool LoadMovieLocked();
    // The bound meshes shown or hidden with the movie.
    void ShowMeshes(bool visible);
    void BindMesh(ZrMesh* mesh);
    void Play(bool open, bool animated);
    // Hidden until the next draw into the texture.
    void AwaitDraw();
    u32 GetDrawCount() const;
    void ReportOpened();
    void ReportClosed();
    static void OnMovieCommand(void* object, ZrFlashMovie* movie, const ZrString16& command,
                               const ZrString16& arguments);

    ZrFlashRenderedTexture* m_pMovie = nullptr; // the Flash manager's
    ZrMutex m_kLock;
    ZrRefPtr<Descriptor> m_kDescriptor; // held until the movie is loaded
    std::vector<ZrRefPtr<ZrMesh>> m_kPendingMeshes;
    std::vector<ZrRefPtr<ZrMesh>> m_kBoundMeshes;
    ZrTaskMemberJob<ZrPlayersPresentationInformation> m_kLoadJob;
    bool m_bLoadResult = false;
    bool m_bOpen = false;
    bool m_bHolding = false;
    bool m_bAwaitingDraw = true;
    bool m_bMeshesShown = false;
    u32 m_uDrawsWhenShown = 0;
};
