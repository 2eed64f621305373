// ZrPhysXDescription: the compact description from which the zrphysx tool writes a physics scene file
// ("NXUSTREAM2"), the same text for the same description.
//
//   <physics>
//     <parameter name="NX_SKIN_WIDTH" value="0.01"/>          SDK parameters
//     <convex_mesh id="Crate" points="x y z ..." triangles="i j k ..." cooked="false"/>   before the scenes that
//                                          use it; cooked: the "ZRCK" bytes of its hull in place of the geometry
//     <cloth_mesh id="Flag" points="x y z ..." triangles="i j k ..." masses="m ..."/>   masses optional
//     <scene id="StadiumPhysics" gravity="0 0 -9.81" max_timestep="0.016666668" max_iter="8" method="FIXED">
//       <material id="Grass" index="1" restitution="0.6" dynamic_friction="0.4" static_friction="0.4"/>
//       <actor id="Ball" body="dynamic" position="0 0 1" mass="0.43" ccd_threshold="0.05" group="1"
//              contact_report="START_TOUCH TOUCH FORCES">   body: none (static, the default), dynamic or kinematic
//         <plane name="Ground" normal="0 0 1" d="0" material="Grass"/>
//         <box name="Board" center="x y z" size="x y z" material="Wood"/>     size: whole lengths
//         <sphere name="Ball" center="0 0 0" radius="0.126" material="Leather"/>
//         <capsule name="Post" from="x y z" to="x y z" radius="0.06" material="Metal"/>   between two points
//         <convex name="Crate" center="x y z" mesh="Crate" material="Wood"/>
//       </actor>
//       <goal id="Posts01" line="x y z" facing="+x" width="7.32" height="2.44" depth="2" post_radius="0.06"
//             metal="Metal" net="Net"/>   the two posts and the bar at the line, thin boxes of net (sides, back,
//                                          roof) and a goal body box behind it, the goal opening towards "facing"
//       <group_pair group0="1" group1="2" flags="START_TOUCH TOUCH FORCES"/>
//       <collision_pair group0="1" group1="2" enable="false"/>   groups 0 to 31
//       <cloth id="Flag" mesh="Flag" thickness="0.02">          after the actors it attaches to
//         <attach actor="Pole" shape="0" two_way="false" core="false"/>
//       </cloth>
//     </scene>
//   </physics>
// Positions are in metres; every number reads whole. Counts and texts are bounded; anything unknown, or a
// material a shape names that its scene lacks, refuses the description with its reason.
#pragma once

#include "platform/ZrTypes.h"

#include <string>

class ZrPhysXDescription
{
public:
    static constexpr u32 MAX_INPUT_BYTES = 1u << 20;
    static constexpr u32 MAX_ELEMENTS = 4096;

    // The physics scene file of the description; false with the reason in error.
    static bool Convert(const u8* bytes, u32 count, std::string& out, std::string& error);
};
