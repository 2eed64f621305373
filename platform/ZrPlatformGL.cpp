// ZrPlatformGL: see the header.
#include "platform/ZrPlatformGL.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace
{
const char* s_pcRefused = "refused by BTV_GL_UNAVAILABLE";
bool s_bRefused = false;

// Under the leak checker the driver's libraries stay mapped to the end: once unloaded, what they keep would be
// reported without names, where no suppression reaches it.
void PinDriverLibraries()
{
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL") ||
                         std::strstr(name, "libgallium") || std::strstr(name, "libGLX") ||
                         std::strstr(name, "libglapi") || std::strstr(name, "libGLdispatch")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
} // namespace

void* ZrPlatformCreateGLContext(void* sdlWindow)
{
    const char* refuse = std::getenv("BTV_GL_UNAVAILABLE");
    s_bRefused = refuse && *refuse && std::strcmp(refuse, "0") != 0;
    // The window loaded the GL libraries already: they stay, even when no context follows.
    if (sdlWindow)
        PinDriverLibraries();
    if (s_bRefused || !sdlWindow)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        PinDriverLibraries();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    PinDriverLibraries();
    return context;
}

const char* ZrPlatformGLError() { return s_bRefused ? s_pcRefused : SDL_GetError(); }
