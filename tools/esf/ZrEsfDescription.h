// ZrEsfDescription: the small XML description from which the zresf tool writes a scene file with the engine stream:
// nodes with names and transforms, string and integer extra data, collision data with one volume, height maps,
// triangle meshes (skinned or not, with colours and texture coordinates), material, texturing and vertex-colour
// properties, ambient and directional lights, and transform controllers.
//
//   <esf>                                        its <node> children are the file's top-level objects, in order
//     <node name="Root" translation="0 0 0" rotation="1 0 0 0 1 0 0 0 1" scale="1" hidden="false">
//       <string name="Group" value="Collidable"/>
//       <integer name="RenderPriority" value="3"/>
//       <collision><box center="0 0 0" extents="1 2 3"/></collision>
//          (or <sphere center="0 0 0" radius="1"/>, <capsule center="0 0 0" axis="1 0 0" extent="1" radius="1"/>;
//          mode="USE_ABV" and propagation="ALWAYS" by default, the other modes NOTEST, USE_OBB, USE_TRI,
//          USE_ENBOUND and propagations ON_SUCCESS, ON_FAILURE, NEVER; a mode but USE_ABV may go without volume)
//       <height_map center="0 0" radius="2.5" heights="0"/>   one height for every point, or one per point by rows
//       <mesh name="Legs" positions="x y z ..." normals="..." indices="0 1 2 ..." bones="Hip Knee" root="Kit"/>
//          (normals and indices optional; bones and root, node names of the file, make it a skinned mesh;
//          strip="true" makes a triangle strip, index_bits="8" or "32" its indices' size, 16 by default;
//          vertex_bones="0 1 ..." gives each vertex its bone of "bones", its position in that bone's space)
//          (a mesh or primitive with collision="USE_OBB" or "USE_TRI" has collision data of its own that tests
//          its tree or its triangles and never propagates)
//       <material diffuse="r g b" ambient="r g b" specular="r g b" emissive="r g b" shine="10" alpha="1"
//                 texture="Environment\Ground\PitchGrass.dds" vertex_colour="false" alpha_test="128"/>
//          (the node's standard material: colours 0..1, a base map named as the data folder holds it, an alpha test)
//       <box center="0 0 0" size="x y z" tile="1"/>       primitives, each one mesh of the node ("name" names it),
//       <roof center="0 0 0" size="x y z"/>               textured in metres over "tile": a box, a wedge roof whose
//       <cylinder center radius height sides/>             ridge runs along x, an upright cylinder or capsule, a
//       <capsule center radius height sides/>              grid facing up, upright walls along x y points, and lines
//       <sphere center radius rings="8" segments="16"/>    (a sphere: rings x segments quads of two triangles)
//       <plane center size="x y" cells="m n"/>             on the ground (x y points, or an arc of a circle in
//       <outline points="x y x y ..." base="0" height="1"/> degrees) "width" wide at height "z"
//       <lines points="x y x y ..." width="0.12" z="0.01" closed="false"/>
//       <arc center="x y" radius="9.15" start="0" stop="360" segments="32" width="0.12" z="0.01"/>
//          (a mesh also takes colors="r g b a ..." from 0 to 1 and uvs="u v ...", one set per vertex)
//       <part name="L0_Shirt" uv_sets="2"> <box .../> <cylinder .../> </part>
//          (unnamed primitives made one mesh; uv_sets 2 adds a second set of texture coordinates, a copy of the first;
//          a primitive's back_decal="x0 z0 x1 z1" makes the part's second set a decal on its back instead: the corners
//          of its top left and bottom right seen from behind, every vertex not facing back lying outside it)
//       <part name="L0_Arm" root="Player"> <material .../> <cylinder bone="UpperArm" lower_bone="Forearm" .../> </part>
//          (a part's own material is its mesh's, which goes with the mesh wherever it is taken alone)
//          (skinned: each primitive's vertices weighted to its bone, or from the bone at its top to the lower bone at
//          its bottom; the skin-to-bone transforms are the bind pose the file's nodes stand in)
//       <texturing apply="modulate" base="Crate.dds"/>   the base map with its apply mode (replace, decal, modulate)
//       <vertex_colors source="amb_diff"/>               where lighting takes vertex colours: ignore, emissive, amb_diff
//       <light type="directional" name="Sun" ambient="r g b" diffuse="r g b" specular="r g b" dimmer="1"
//              direction="x y z"/>                        ambient or directional; lights its node's tree
//       <controller frequency="1" phase="0" start="0" stop="2" cycle="loop"/>   a transform controller
//          (no interpolator yet: it moves nothing but marks the tree animated; cycle loop, reverse or clamp)
//       <markers name="Seat" start="x y z" step="x y z" count="n" rows="m" row_step="x y z"/>
//          (n x m empty child nodes "Seat0", "Seat1", ..., row by row: the placement markers of an impostor set)
//       <particles name="Rain" max="10000">   a world-space particle system of unlit, alpha-blended facing quads,
//                                                a child of the node
//         <box_emitter name="Cloud" at="0 0 25" size="120 80 0" birth_rate="3000" speed="9" declination="180"
//                      radius="0.02" life_span="3" color="180 190 210 140"/>   (one; emits from a child node "name";
//                      speed_var, radius_var, life_span_var also; the colour in bytes; declination in degrees)
//         <ground_collider z="0" size="140 100" bounce="0" die="true"/>   a plane under the node
//         <sphere_collider at="0 0 5" radius="1" bounce="1" die="false"/>   a sphere in the node's space
//         <spawner min="1" max="1" percentage="1" life_span="0" life_span_var="0" generations="1" speed_chaos="0"
//                  dir_chaos="0" death="false"/>   (death="true": particles dying of age spawn; a collider with
//                  spawn="true" spawns through the last spawner before it)
//         <turbulence magnitude="1" frequency="2"/> <air_field direction="1 0 0" magnitude="1" air_friction="0.5"/>
//         <gravity axis="0 0 -1" strength="9.8" decay="0" spherical="false"/>   forces placed at the node
//         <drag axis="1 0 0" percentage="0.5" range="10" range_falloff="20"/>   (everywhere by default)
//         <bomb axis="0 0 1" delta_v="1" decay="0"/>
//         <gravity_field direction="0 0 -1" magnitude="1"/> <vortex_field direction="0 0 1" magnitude="1"/>
//         <radial_field magnitude="1"/> <drag_field magnitude="1"/>
//         <controller class="EnPSEmitterSpeedCtlr" target="Cloud" keys="0 1 2 3" frequency="1" cycle="clamp"/>
//            (a force's or emitter's value controller on the force or emitter named "target", through linear keys
//            "time value ...", stepped "time 0|1 ..." for EnPSForceActiveCtlr; or EnPSResetOnLoopCtlr alone)
//       </particles>
//          (masters="A B" makes it a mesh particle system: generation g's particles each show a copy of the g-th
//          named node of the file, later generations the last's; pool_size="3" copies kept per generation, -1 the
//          maximum, auto_fill="true" fills the pools at load)
//       <older_particles name="Sparks" max="40" world_space="true">   an older particle system (max up to 65535):
//         its modifiers in order, each with name, order and active:
//         <box_emitter size="x y z" .../> <sphere_emitter emitter_radius="2" .../>   (speed, speed_var, declination,
//              declination_var, planar_angle, planar_angle_var, color="r g b a" as floats, radius, radius_var,
//              life_span, life_span_var, object="a node of the file")
//         <colour keys="t r g b a ..."/> <spawn min max percentage generations speed_chaos dir_chaos life_span
//         life_span_var/> <age_death spawn="a spawn written before"/> <grow_fade grow grow_generation fade
//         fade_generation/> <gravity axis strength decay spherical object/> <air_field magnitude direction
//         air_friction inherit_velocity object/>
//         <colliders> <planar bounce size="w h" die spawn object/> <sphere bounce radius die spawn object/> </colliders>
//            (loop_to="0" links the last collider back to the one of that index, a chain a damaged file may hold)
//         <mesh_update> <node .../> </mesh_update>   the masters an older mesh system shows, held by it alone
//         <controller class="EnPSysGravityStrengthCtlr" modifier="Gravity" value="4" keys="t v ..." frequency="1"/>
//            (any older particle controller, head of the chain first; bool controllers take value true or false)
//       </older_particles>   (<esf version="20.3.0.9"> stamps the file with that older version, in which it is
//                             converted at load; mesh="true" makes an older mesh system with pool_size and
//                             generations; <older_particles> may also stand at the top, a top-level object)
//       <skeleton file="Skeleton.xml"/>   the one <node> tree of a <skeleton> file beside the description
//       <node .../>
//       <switch name="Either" index="0"> <node .../> <node .../> </switch>   shows its index-th child only
//     </node>
//     <dds file="Base.dds" width="4" height="4" texels="r g b a ..."/>   a texture written beside the scene
//   </esf>
// Every attribute but name is optional. The text is ASCII; anything else, an unknown element or attribute, or a
// number that does not read whole refuses the description with its line of text.
#pragma once

#include "engine/frame/EnPixelData.h"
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
    // Bones of one skinned part: as many as the skinning shader's bone matrices.
    static constexpr u32 MAX_PART_BONES = 30;
    static constexpr float MAX_HEIGHT_MAP_RADIUS = 256.0f;

    // A texture the description asks to be written beside the scene file (by ZrTextureUtils::SaveTexture): one
    // level of RGBA32 texels.
    struct SideFile
    {
        std::string m_strName;
        EnPointer<EnPixelData> m_spPixels;
    };

    // The top-level objects of the description (and its side files when asked); false with the reason in error.
    // The engine must be running.
    static bool Read(const u8* bytes, u32 count, std::vector<EnPointer<EnObject>>& objects, std::string& error,
                     std::vector<SideFile>* files = nullptr);
    // The same, refusing a base map that is no file under textureRoot (the data folder) when it is set.
    static bool Read(const u8* bytes, u32 count, const std::string& textureRoot,
                     std::vector<EnPointer<EnObject>>& objects, std::string& error,
                     std::vector<SideFile>* files = nullptr);
    // The same, with <skeleton file="..."/> read from the folder includeRoot (the description's own).
    static bool Read(const u8* bytes, u32 count, const std::string& textureRoot, const std::string& includeRoot,
                     std::vector<EnPointer<EnObject>>& objects, std::string& error,
                     std::vector<SideFile>* files = nullptr, u32* version = nullptr);
    // The scene file of the objects, the same bytes for the same objects.
    // version 0 stamps the stream's current version; another (the description's) stamps that one.
    static bool Save(const std::vector<EnPointer<EnObject>>& objects, std::vector<u8>& file, u32 version = 0);
};
