// ZrPlatformGL: what the OpenGL devices behind the Direct3D interfaces share about their contexts: an OpenGL 3.3
// core context on an SDL window, refused where the tests stand in for a driver without it.
#pragma once

// A 3.3 core context on the window (an SDL_Window), current on return; null when none opens, or when the
// environment's BTV_GL_UNAVAILABLE (not "0") stands in for a driver without one. ZrPlatformGLError says why.
void* ZrPlatformCreateGLContext(void* sdlWindow);
const char* ZrPlatformGLError();
