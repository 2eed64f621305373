// EnShadowWriteFragments: the three small node libraries of the shadow-write materials, one per light type, with the
// fragments that write depth (or depth and its square) into a shadow map; the materials search them before the
// standard library.
#pragma once

class EnMaterialNodeLibrary;

// New libraries (reference count 0), in the order their fragments are added:
// point (version 2): "WriteDepthToColor" (distance form), "TeeFloat4" (four blanks);
EnMaterialNodeLibrary* CreatePointShadowWriteLibrary();
// spot (version 3): "WriteDepthToColor" (biased), "WriteVSMDepthToColor" (with the PS3 rescale), "TeeFloat4" (six);
EnMaterialNodeLibrary* CreateSpotShadowWriteLibrary();
// directional (version 3): "WriteDepthToColor" (biased, with the view-vector input), "WriteVSMDepthToColor" (one
// block), "TeeFloat4" (four blanks).
EnMaterialNodeLibrary* CreateDirectionalShadowWriteLibrary();

// The generators; each form is its own fragment.
void CreateFragmentWriteDepthToColorDistance(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentWriteDepthToColorBiased(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentWriteDepthToColorBiasedWithView(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentWriteVSMDepthToColorRescaled(EnMaterialNodeLibrary* pkLibrary);
void CreateFragmentWriteVSMDepthToColor(EnMaterialNodeLibrary* pkLibrary);
// Four-blank form (point and directional libraries, and the blur library).
void CreateFragmentTeeFloat4(EnMaterialNodeLibrary* pkLibrary);
// Six-blank form (spot library).
void CreateFragmentTeeFloat4SixBlank(EnMaterialNodeLibrary* pkLibrary);
