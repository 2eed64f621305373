// ZrEsfDescription: the small XML description from which the zresf tool writes a scene file with the engine stream:
// nodes with names and transforms, string and integer extra data, collision data with one volume, height maps and
// triangle meshes, skinned or not, and transform controllers.
//
//   <esf>                                        its <node> children are the file's top-level objects, in order
//     <node name="Root" translation="0 0 0" rotation="1 0 0 0 1 0 0 0 1" scale="1" hidden="false">
//       <string name="Group" value="Collidable"/>
//       <integer name="RenderPriority" value="3"/>
//       <collision><box center="0 0 0" extents="1 2 3"/></collision>
//          (or <sphere center="0 0 0" radius="1"/>, <capsule center="0 0 0" axis="1 0 0" extent="1" radius="1"/>)
//       <height_map center="0 0" radius="2.5" heights="0"/>   one height for every point, or one per point by rows
//       <mesh name="Legs" positions="x y z ..." normals="..." indices="0 1 2 ..." bones="Hip Knee" root="Kit"/>
//          (normals and indices optional; bones and root, node names of the file, make it a skinned mesh)
//       <material diffuse="r g b" ambient="r g b" specular="r g b" emissive="r g b" shine="10" alpha="1"
//                 texture="Environment\Ground\PitchGrass.dds" vertex_colour="false" alpha_test="128"/>
//          (the node's standard material: colours 0..1, a base map named as the data folder holds it, an alpha test)
//       <box center="0 0 0" size="x y z" tile="1"/>       primitives, each one mesh of the node ("name" names it),
//       <roof center="0 0 0" size="x y z"/>               textured in metres over "tile": a box, a wedge roof whose
//       <cylinder center radius height sides/>             ridge runs along x, an upright cylinder or capsule, a
//       <capsule center radius height sides/>              grid facing up, upright walls along x y points, and lines
//       <plane center size="x y" cells="m n"/>             on the ground (x y points, or an arc of a circle in
//       <outline points="x y x y ..." base="0" height="1"/> degrees) "width" wide at height "z"
//       <lines points="x y x y ..." width="0.12" z="0.01" closed="false"/>
//       <arc center="x y" radius="9.15" start="0" stop="360" segments="32" width="0.12" z="0.01"/>
//       <controller frequency="1" phase="0" start="0" stop="2" cycle="loop"/>   a transform controller
//          (no interpolator yet: it moves nothing but marks the tree animated; cycle loop, reverse or clamp)
//       <node .../>
//     </node>
//   </esf>
// Every attribute but name is optional. The text is ASCII; anything else, an unknown element or attribute, or a
// number that does not read whole refuses the description with its line of text.
#pragma once

#include "engine/main/EnObject.h"

#include <string>
#include <vector>

class ZrEsfDescription
{
public:
    // Bounds that keep a description's objects small: nesting depth, node count, height-map radius.
    static constexpr u32 MAX_DEPTH = 64;
    static constexpr u32 MAX_NODES = 65536;
    // Vertices of one <mesh>, so its 16-bit indices can name them all.
    static constexpr u32 MAX_MESH_VERTICES = 65535;
    static constexpr u32 MAX_BONES = 256;
    static constexpr float MAX_HEIGHT_MAP_RADIUS = 256.0f;

    // The top-level objects of the description; false with the reason in error. The engine must be running.
    static bool Read(const u8* bytes, u32 count, std::vector<EnPointer<EnObject>>& objects, std::string& error);
    // The same, refusing a material's texture that is no file under textureRoot (the data folder) when it is set.
    static bool Read(const u8* bytes, u32 count, const std::string& textureRoot,
                     std::vector<EnPointer<EnObject>>& objects, std::string& error);
    // The scene file of the objects, the same bytes for the same objects.
    static bool Save(const std::vector<EnPointer<EnObject>>& objects, std::vector<u8>& file);
};
