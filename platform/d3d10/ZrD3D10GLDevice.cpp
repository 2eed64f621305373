// ZrD3D10GLDevice: the Direct3D 10 device over OpenGL 3.3 core.
#include "platform/d3d10/ZrD3D10Device.h"

std::string ZrD3D10GLRendererName() { return "OpenGL"; }
ZrD3D10Device* ZrD3D10CreateGLDevice(const ZrD3D10DeviceInfo&) { return nullptr; }
