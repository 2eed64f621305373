// ZrFlashScriptTargets: the shown movies searched for a scripted session's widget, and the pointer's pixel for it.
#include "gui/ZrFlashScriptTargets.h"

#include "app/ZrInputManager.h"
#include "app/ZrInputScript.h"
#include "app/ZrRendererManager.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"

#include <cmath>
#include <vector>

namespace
{
// The movie file's name without folder and type.
std::string MovieName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The node of the path, else the first shown node of that name (a person names a button, not its parents).
i32 FindShownNode(const ZrFxMovieView& view, const std::string& widget)
{
    const i32 node = view.FindPath(widget);
    if (node >= 0)
        return view.IsNodeVisible(static_cast<u32>(node)) ? node : -1;
    for (u32 n = 0; n < view.GetNodeCount(); ++n)
        if (view.GetNode(n).m_strName == widget && !view.IsRemoved(n) && view.IsNodeVisible(n))
            return static_cast<i32>(n);
    return -1;
}

// The node's centre where the pointer must be, in the units the movie's input handler takes: record units of the
// viewport for a flat movie; for one on a plane of the scene, the screen point whose ray meets the plane there.
bool NodePointer(const ZrFxMovieView& view, u32 node, f32* x, f32* y)
{
    f32 sx, sy, sw, sh;
    view.GetNodeStageRect(node, sx, sy, sw, sh);
    ZrFxViewport viewport;
    view.GetViewport(viewport);
    const f32 aspect = viewport.m_fAspectRatio != 0.0f ? viewport.m_fAspectRatio : 1.0f;
    if (!view.Is3D()) {
        f32 scaleX, scaleY, offsetX, offsetY;
        view.GetStageTransform(scaleX, scaleY, offsetX, offsetY);
        *x = ((offsetX + (sx + sw / 2) * scaleX) / aspect + static_cast<f32>(viewport.m_iLeft)) * aspect;
        *y = offsetY + (sy + sh / 2) * scaleY + static_cast<f32>(viewport.m_iTop);
        return std::isfinite(*x) && std::isfinite(*y);
    }
    // The pixel whose ray meets the plane at the centre, found against the movie's own way back from a pixel to the
    // stage (what its input takes): Newton's steps from the viewport's centre, the slopes by one-pixel differences.
    const f64 targetX = sx + sw / 2, targetY = sy + sh / 2;
    f64 pixelX = viewport.m_iWidth * aspect / 2.0, pixelY = viewport.m_iHeight / 2.0;
    bool met = false;
    for (u32 k = 0; k < 32 && !met; ++k) {
        f32 x0, y0, x1, y1, x2, y2;
        if (!view.UnprojectToStage(f32(pixelX), f32(pixelY), x0, y0) ||
            !view.UnprojectToStage(f32(pixelX + 1.0), f32(pixelY), x1, y1) ||
            !view.UnprojectToStage(f32(pixelX), f32(pixelY + 1.0), x2, y2))
            return false;
        const f64 ex = x0 - targetX, ey = y0 - targetY;
        if (std::fabs(ex) < 0.05 && std::fabs(ey) < 0.05) {
            met = true;
            break;
        }
        const f64 a = x1 - x0, b = x2 - x0, c = y1 - y0, d = y2 - y0;
        const f64 det = a * d - b * c;
        if (!(std::fabs(det) > 1e-12))
            return false;
        pixelX -= (d * ex - b * ey) / det;
        pixelY -= (a * ey - c * ex) / det;
    }
    if (!met)
        return false;
    // The movie's input takes the pointer over the aspect and back (the handler's x / aspect - left, then the
    // plane's x * aspect): the pixel is the pointer's own, shifted by the viewport's left edge.
    *x = static_cast<f32>(pixelX + static_cast<f64>(viewport.m_iLeft) * aspect);
    *y = static_cast<f32>(pixelY + static_cast<f64>(viewport.m_iTop));
    // The 3D router hands the movie the pointer's place on the renderer's screen.
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    const ZrInputManager* input = ZrInputManager::Instance();
    if (renderer && input && renderer->GetScreenWidth() && renderer->GetStoredHeight()) {
        *x *= static_cast<f32>(input->GetWindowWidth()) / static_cast<f32>(renderer->GetScreenWidth());
        *y *= static_cast<f32>(input->GetWindowHeight()) / static_cast<f32>(renderer->GetStoredHeight());
    }
    return std::isfinite(*x) && std::isfinite(*y);
}
} // namespace

std::string ZrFlashScriptTargets::DescribeShownMovies()
{
    std::string names;
    if (ZrFlashManager* flash = ZrFlashManager::Get())
        for (ZrFlashMovie* movie : flash->GetMovies())
            if (movie && movie->GetView() && movie->IsVisible() && !movie->IsSuppressed())
                names.append(" ").append(MovieName(movie->GetView()->GetMovieDef()->GetPath()));
    return names.empty() ? std::string(" none") : names;
}

bool ZrFlashScriptTargets::FindWidgetPoint(const std::string& movie, const std::string& widget, f32* x, f32* y,
                                           bool enabled)
{
    ZrFlashManager* flash = ZrFlashManager::Get();
    if (!flash)
        return false;
    for (ZrFlashMovie* candidate : flash->GetMovies()) {
        ZrFxMovieView* view = candidate ? candidate->GetView() : nullptr;
        if (!view || !candidate->IsVisible() || candidate->IsSuppressed() || flash->IsPendingDestruction(candidate) ||
            !SameName(MovieName(view->GetMovieDef()->GetPath()), movie))
            continue;
        candidate->Lock();
        const i32 node = FindShownNode(*view, widget);
        const bool found = node >= 0 && (!enabled || !view->IsNodeDisabled(static_cast<u32>(node))) &&
                           NodePointer(*view, static_cast<u32>(node), x, y);
        candidate->Unlock();
        if (found)
            return true;
    }
    return false;
}


void ZrFlashScriptTargets::Install()
{
    ZrInputScriptPlayer::s_pFindWidget = &FindWidgetPoint;
    ZrInputScriptPlayer::s_pDescribeMovies = &DescribeShownMovies;
}

void ZrFlashScriptTargets::Uninstall()
{
    ZrInputScriptPlayer::s_pFindWidget = nullptr;
    ZrInputScriptPlayer::s_pDescribeMovies = nullptr;
}
