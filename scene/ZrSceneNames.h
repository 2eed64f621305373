// ZrSceneNames: the constant names of the scene framework: attribute, element and value texts of the XML forms of
// descriptors and object streams, grouped by the readers that compare them (length first, then content), the
// engine's event ids and the names of the debug render modes. Each text is defined once; a reader of another
// group uses the same constant.
//
// Sections:
//   1. Application framework: descriptors of entities, cameras and environments, input, XML object streams
//   2. Animation: simple animation, key frames, interpolators, replay time lines
//   3. Rendering: shadows, effects, textures, baking, materials, split shadows, probes, shader libraries
//   4. World objects and people: kits, faces, buildings, weather
//   5. Interface: fonts, logos, widgets
//   6. Club screens: highlights
//   7. Training: exercise definitions
//   8. Audio: designer event players
//   9. Scene framework: descriptors of scene objects, materials, lights, models and scene graphs
//   10. Debug render modes (8-bit)
//   11. Event ids
#pragma once

#include "core/ZrString.h"

class ZrEventId;

namespace ZrSceneNames
{
//-----------------------------------------------------------------------------
// 1. Application framework: descriptors of entities, cameras and environments, input, XML object streams
//-----------------------------------------------------------------------------

inline constexpr ZrConstString16 NAME_REVISION_ID{u"revision_id"};
inline constexpr ZrConstString16 NAME_VERSION{u"version"};
inline constexpr ZrConstString16 NAME_FRUSTUM{u"frustum"};
inline constexpr ZrConstString16 NAME_LEFT{u"left"};
inline constexpr ZrConstString16 NAME_RIGHT{u"right"};
inline constexpr ZrConstString16 NAME_TOP{u"top"};
inline constexpr ZrConstString16 NAME_BOTTOM{u"bottom"};
inline constexpr ZrConstString16 NAME_NEAR{u"near"};
inline constexpr ZrConstString16 NAME_FAR{u"far"};
inline constexpr ZrConstString16 NAME_ORTHO{u"ortho"};
inline constexpr ZrConstString16 NAME_ESF{u"esf"};
inline constexpr ZrConstString16 NAME_ATTACHMENT{u"attachment"};
inline constexpr ZrConstString16 NAME_CHILD_NODE{u"child_node"};
inline constexpr ZrConstString16 NAME_PARENT_NODE{u"parent_node"};
inline constexpr ZrConstString16 NAME_SCENE_OBJECT{u"scene_object"};
inline constexpr ZrConstString16 NAME_COMPONENTS{u"components"};
inline constexpr ZrConstString16 NAME_COMPONENT{u"component"};
inline constexpr ZrConstString16 NAME_AXIS{u"axis"};
inline constexpr ZrConstString16 NAME_BUTTON_CODE{u"buttonCode"};
inline constexpr ZrConstString16 NAME_BUTTON_CODE_HIGH{u"buttonCodeHigh"};
inline constexpr ZrConstString16 NAME_BUTTON_CODE_LOW{u"buttonCodeLow"};
inline constexpr ZrConstString16 NAME_CHANNEL{u"channel"};
inline constexpr ZrConstString16 NAME_KEYBOARD_AXIS{u"KEYBOARD_AXIS"};
inline constexpr ZrConstString16 NAME_KEYBOARD_BUTTON{u"KEYBOARD_BUTTON"};
inline constexpr ZrConstString16 NAME_STATE{u"state"};
inline constexpr ZrConstString16 NAME_TRIGGER{u"trigger"};
inline constexpr ZrConstString16 NAME_BINDING{u"binding"};
inline constexpr ZrConstString16 NAME_TYPE{u"type"};
inline constexpr ZrConstString16 NAME_CLASS{u"class"};
inline constexpr ZrConstString16 NAME_VALUE{u"value"};
inline constexpr ZrConstString16 NAME_DEFAULT{u"default"};
inline constexpr ZrConstString16 NAME_CLEAR_PARAMS{u"clear_params"};
inline constexpr ZrConstString16 NAME_EXT_PARAMS{u"ext_params"};
inline constexpr ZrConstString16 NAME_PARAMS{u"params"};
inline constexpr ZrConstString16 NAME_PARAM{u"param"};
inline constexpr ZrConstString16 NAME_PATH{u"path"};
inline constexpr ZrConstString16 NAME_STREAM{u"stream"};
inline constexpr ZrConstString16 NAME_TRANSLATION{u"translation"};
inline constexpr ZrConstString16 NAME_ROTATION{u"rotation"};
inline constexpr ZrConstString16 NAME_SCALE{u"scale"};
inline constexpr ZrConstString16 NAME_MODEL_ROTATION{u"model_rotation"};
inline constexpr ZrConstString16 NAME_X{u"x"};
inline constexpr ZrConstString16 NAME_Y{u"y"};
inline constexpr ZrConstString16 NAME_Z{u"z"};

//-----------------------------------------------------------------------------
// 2. Animation: simple animation, key frames, interpolators, replay time lines
//-----------------------------------------------------------------------------

inline constexpr ZrConstString16 NAME_TAG{u"tag"};
inline constexpr ZrConstString16 NAME_CUMULATIVE{u"cumulative"};
inline constexpr ZrConstString16 NAME_PLAY_ON_ATTACH{u"play_on_attach"};
inline constexpr ZrConstString16 NAME_SEQUENCE{u"sequence"};
inline constexpr ZrConstString16 NAME_TOLERANCE{u"tolerance"};
inline constexpr ZrConstString16 NAME_KEY_FRAME{u"key_frame"};
inline constexpr ZrConstString16 NAME_TARGET{u"target"};
inline constexpr ZrConstString16 NAME_TIME_LINE_TYPE{u"timeLineType"};
inline constexpr ZrConstString16 NAME_OPT_DIRECTION{u"optDirection"};
inline constexpr ZrConstString16 NAME_OPT_ORIENT{u"optOrient"};
inline constexpr ZrConstString16 NAME_OPT_DISTANCE{u"optDistance"};

//-----------------------------------------------------------------------------
// 3. Rendering: shadows, effects, textures, baking, materials, split shadows, probes, shader libraries
//-----------------------------------------------------------------------------

// Defined with the rendering code, read by other subsystems: the weather line's fog variable, the fonts file's
// element and style, the player meshes' goalkeeper switch, the materials' per-pixel switch, the visibility
// switches' tag, the logo layer's size, the game stream's root and the movies' path.
inline constexpr ZrConstString16 NAME_FOG{u"fog"};
inline constexpr ZrConstString16 NAME_FONT{u"font"};
inline constexpr ZrConstString16 NAME_FORCE_GOALKEEPER{u"force_goalkeeper"};
inline constexpr ZrConstString16 NAME_SHOW_TAG{u"show_tag"};
inline constexpr ZrConstString16 NAME_SIZE_X{u"sizeX"};
inline constexpr ZrConstString16 NAME_SIZE_Y{u"sizeY"};
inline constexpr ZrConstString16 NAME_STYLE{u"style"};
inline constexpr ZrConstString16 NAME_SWF{u"swf"};

inline constexpr ZrConstString16 NAME_SLOPE_MULTIPLIER{u"slope_multiplier"};
inline constexpr ZrConstString16 NAME_DEPTH_BIAS{u"depth_bias"};
inline constexpr ZrConstString16 NAME_PSSM{u"pssm"};
inline constexpr ZrConstString16 NAME_RENDER_BACKFACES{u"render_backfaces"};
inline constexpr ZrConstString16 NAME_UNAFFECTED_CASTER{u"unaffected_caster"};
inline constexpr ZrConstString16 NAME_UNAFFECTED_RECEIVER{u"unaffected_receiver"};
inline constexpr ZrConstString16 NAME_STATIC{u"static"};
inline constexpr ZrConstString16 NAME_ID{u"id"};
inline constexpr ZrConstString16 NAME_AMBIENT_LIGHT{u"Ambient Light"};
inline constexpr ZrConstString16 NAME_POINT_LIGHT{u"Point Light"};
inline constexpr ZrConstString16 NAME_DIRECTIONAL_LIGHT{u"Directional Light"};
inline constexpr ZrConstString16 NAME_SPOT_LIGHT{u"Spot Light"};
inline constexpr ZrConstString16 NAME_TEXTURE_EFFECT{u"Texture Effect"};
inline constexpr ZrConstString16 NAME_SHADOW{u"shadow"};
inline constexpr ZrConstString16 NAME_ACTIVE{u"active"};
inline constexpr ZrConstString16 NAME_AFFECTED{u"affected"};
inline constexpr ZrConstString16 NAME_TEXTURE{u"texture"};
inline constexpr ZrConstString16 NAME_MODEL_SCALE{u"model_scale"};
inline constexpr ZrConstString16 NAME_MODEL_TRANSLATE{u"model_translate"};
inline constexpr ZrConstString16 NAME_FILTER{u"filter"};
inline constexpr ZrConstString16 NAME_CLAMP{u"clamp"};
inline constexpr ZrConstString16 NAME_MAX_ANISOTROPY{u"max_anisotropy"};
inline constexpr ZrConstString16 NAME_TEXTURE_TYPE{u"texture_type"};
inline constexpr ZrConstString16 NAME_PROJECTED_LIGHT{u"Projected light"};
inline constexpr ZrConstString16 NAME_PROJECTED_SHADOW{u"Projected shadow"};
inline constexpr ZrConstString16 NAME_FOG_MAP{u"Fog map"};
inline constexpr ZrConstString16 NAME_COORD_GEN{u"coord_gen"};
inline constexpr ZrConstString16 NAME_WORLD_PARALLEL{u"World parallel"};
inline constexpr ZrConstString16 NAME_WORLD_PERSPECTIVE{u"World perspective"};
inline constexpr ZrConstString16 NAME_BKCOLOR{u"bkcolor"};
inline constexpr ZrConstString16 NAME_BORDER_COLOR{u"border_color"};
inline constexpr ZrConstString16 NAME_QUALITY{u"quality"};
inline constexpr ZrConstString16 NAME_HIGH{u"high"};
inline constexpr ZrConstString16 NAME_HIGHEST{u"highest"};
inline constexpr ZrConstString16 NAME_DXT1A{u"dxt1a"};
inline constexpr ZrConstString16 NAME_DXT1C{u"dxt1c"};
inline constexpr ZrConstString16 NAME_DXT3{u"dxt3"};
inline constexpr ZrConstString16 NAME_DXT5{u"dxt5"};
inline constexpr ZrConstString16 NAME_RGB{u"rgb"};
inline constexpr ZrConstString16 NAME_RGBA{u"rgba"};
inline constexpr ZrConstString16 NAME_WIDTH{u"width"};
inline constexpr ZrConstString16 NAME_HEIGHT{u"height"};
inline constexpr ZrConstString16 NAME_MIN_ENV_CONTRIB{u"min_env_contrib"};
inline constexpr ZrConstString16 NAME_BLUE_WAVELENGTH{u"blue_wavelength"};
inline constexpr ZrConstString16 NAME_GREEN_WAVELENGTH{u"green_wavelength"};
inline constexpr ZrConstString16 NAME_CUSTOM_FAR_PLANE{u"custom_far_plane"};
inline constexpr ZrConstString16 NAME_DISTANCE{u"distance"};
inline constexpr ZrConstString16 NAME_SLICES{u"slices"};
inline constexpr ZrConstString16 NAME_SLICE{u"slice"};
inline constexpr ZrConstString16 NAME_INDEX{u"index"};
inline constexpr ZrConstString16 NAME_LAMBDA{u"lambda"};
inline constexpr ZrConstString16 NAME_DEPH_BIAS_MULTIPLIER{u"deph_bias_multiplier"};
inline constexpr ZrConstString16 NAME_TRANSITION{u"transition"};
inline constexpr ZrConstString16 NAME_SIZE_CONSTANT{u"size_constant"};
inline constexpr ZrConstString16 NAME_SIZE_MULTIPLIER{u"size_multiplier"};
inline constexpr ZrConstString16 NAME_NOISE_SCALE{u"noise_scale"};
inline constexpr ZrConstString16 NAME_POSITION{u"position"};
inline constexpr ZrConstString16 NAME_MAP_SIZE{u"map_size"};
inline constexpr ZrConstString16 NAME_PROBE{u"probe"};
inline constexpr ZrConstString16 NAME_NAME{u"name"};
inline constexpr ZrConstString16 NAME_MANAGER{u"manager"};
inline constexpr ZrConstString16 NAME_EFFECT{u"effect"};
inline constexpr ZrConstString16 NAME_ENABLED{u"enabled"};
inline constexpr ZrConstString16 NAME_LIBRARY{u"library"};
inline constexpr ZrConstString16 NAME_FRAGMENT{u"fragment"};
inline constexpr ZrConstString16 NAME_INPUTS{u"inputs"};
inline constexpr ZrConstString16 NAME_OUTPUTS{u"outputs"};
inline constexpr ZrConstString16 NAME_CODE{u"code"};
inline constexpr ZrConstString16 NAME_DESC{u"desc"};
inline constexpr ZrConstString16 NAME_RESOURCE{u"resource"};
inline constexpr ZrConstString16 NAME_SEMANTIC{u"semantic"};
inline constexpr ZrConstString16 NAME_LABEL{u"label"};
inline constexpr ZrConstString16 NAME_VARIABLE{u"variable"};
inline constexpr ZrConstString16 NAME_COUNT{u"count"};
inline constexpr ZrConstString16 NAME_LANG{u"lang"};
inline constexpr ZrConstString16 NAME_PLATFORM{u"platform"};
inline constexpr ZrConstString16 NAME_SRT{u"srt"};

//-----------------------------------------------------------------------------
// 4. World objects and people: kits, faces, buildings, weather
//-----------------------------------------------------------------------------

inline constexpr ZrConstString16 NAME_ARM_BAND{u"arm_band"};
inline constexpr ZrConstString16 NAME_ARMS_COVERED{u"arms_covered"};
inline constexpr ZrConstString16 NAME_BANDAGE{u"bandage"};
inline constexpr ZrConstString16 NAME_SCRIMMAGE_VEST{u"scrimmage_vest"};
inline constexpr ZrConstString16 NAME_TEAM_KIT{u"team_kit"};
inline constexpr ZrConstString16 NAME_SHIRT_NUMBER{u"shirt_number"};
inline constexpr ZrConstString16 NAME_HAT{u"hat"};
inline constexpr ZrConstString16 NAME_DRESSING_MODE{u"dressing_mode"};
inline constexpr ZrConstString16 NAME_DRESSING_BLOCK{u"dressingBlock"};
inline constexpr ZrConstString16 NAME_DRESSING_ROW{u"dressingRow"};
inline constexpr ZrConstString16 NAME_OUTLINE_COLOR_TOP{u"outline_color_top"};
inline constexpr ZrConstString16 NAME_OUTLINE_COLOR_BOTTOM{u"outline_color_bottom"};
inline constexpr ZrConstString16 NAME_TEXT_COLOR_TOP{u"text_color_top"};
inline constexpr ZrConstString16 NAME_TEXT_COLOR_BOTTOM{u"text_color_bottom"};
inline constexpr ZrConstString16 NAME_MAP_ITEM_TYPE{u"map_item_type"};
inline constexpr ZrConstString16 NAME_SQUAD_ROW_ID{u"squad_row_id"};
inline constexpr ZrConstString16 NAME_LOD_MIN{u"lod_min"};
inline constexpr ZrConstString16 NAME_LOD_MAX{u"lod_max"};
inline constexpr ZrConstString16 NAME_SCRIPT{u"script"};
inline constexpr ZrConstString16 NAME_INTERNAL{u"internal"};
inline constexpr ZrConstString16 NAME_LOADER{u"loader"};
inline constexpr ZrConstString16 NAME_CLOUDS{u"clouds"};
inline constexpr ZrConstString16 NAME_RAIN{u"rain"};
inline constexpr ZrConstString16 NAME_AVERAGE{u"average"};
inline constexpr ZrConstString16 NAME_DARK{u"dark"};
inline constexpr ZrConstString16 NAME_LIGHT{u"light"};
inline constexpr ZrConstString16 NAME_VARIANCE{u"variance"};
inline constexpr ZrConstString16 NAME_LINEAR_FOG_FUNCTION{u"linear_fog_function"};
inline constexpr ZrConstString16 NAME_DEPTH{u"depth"};
inline constexpr ZrConstString16 NAME_COLOR{u"color"};
inline constexpr ZrConstString16 NAME_RADIUS{u"radius"};
inline constexpr ZrConstString16 NAME_EXTENT{u"extent"};

//-----------------------------------------------------------------------------
// 5. Interface: fonts, logos, widgets
//-----------------------------------------------------------------------------

inline constexpr ZrConstString16 NAME_SOURCE{u"source"};
inline constexpr ZrConstString16 NAME_ORIGINAL_NAME{u"originalName"};
inline constexpr ZrConstString16 NAME_CONVERTED_NAME{u"convertedName"};
inline constexpr ZrConstString16 NAME_BOLD{u"bold"};
inline constexpr ZrConstString16 NAME_ITALIC{u"italic"};
inline constexpr ZrConstString16 NAME_LOGO_CODE{u"logoCode"};
inline constexpr ZrConstString16 NAME_POS_Y{u"posY"};
inline constexpr ZrConstString16 NAME_TRUE{u"true"};
inline constexpr ZrConstString16 NAME_ALPHA{u"alpha"};
inline constexpr ZrConstString16 NAME_RENDER_PRIORITY{u"render_priority"};

//-----------------------------------------------------------------------------
// 6. Club screens: highlights
//-----------------------------------------------------------------------------

inline constexpr ZrConstString16 NAME_INTENSITY{u"intensity"};
inline constexpr ZrConstString16 NAME_TRANSITION_TIME{u"transition_time"};

//-----------------------------------------------------------------------------
// 7. Training: exercise definitions
//-----------------------------------------------------------------------------

inline constexpr ZrConstString16 NAME_SHORT_NAME{u"short_name"};

//-----------------------------------------------------------------------------
// 8. Audio: designer event players
//-----------------------------------------------------------------------------

inline constexpr ZrConstString16 NAME_PROJECT{u"project"};
inline constexpr ZrConstString16 NAME_GROUP{u"group"};
inline constexpr ZrConstString16 NAME_EVENT{u"event"};
inline constexpr ZrConstString16 NAME_MODE{u"mode"};

//-----------------------------------------------------------------------------
// 9. Scene framework: descriptors of scene objects, materials, lights, models and scene graphs
//-----------------------------------------------------------------------------

inline constexpr ZrConstString16 NAME_ELEMENT{u"element"};
inline constexpr ZrConstString16 NAME_OBJECT{u"object"};
inline constexpr ZrConstString16 NAME_ALPHA_SRC_FUNC{u"alpha_src_func"};
inline constexpr ZrConstString16 NAME_ALPHA_DST_FUNC{u"alpha_dst_func"};
inline constexpr ZrConstString16 NAME_ALWAYS{u"always"};
inline constexpr ZrConstString16 NAME_AMBIENT{u"ambient"};
inline constexpr ZrConstString16 NAME_ANIMATED{u"animated"};
inline constexpr ZrConstString16 NAME_ANISOTROPIC{u"anisotropic"};
inline constexpr ZrConstString16 NAME_APPLY_MODE{u"apply_mode"};
inline constexpr ZrConstString16 NAME_BASE{u"base"};
inline constexpr ZrConstString16 NAME_BILERP{u"bilerp"};
inline constexpr ZrConstString16 NAME_BILERP_MIPNEAREST{u"bilerp_mipnearest"};
inline constexpr ZrConstString16 NAME_BLEND{u"blend"};
inline constexpr ZrConstString16 NAME_BOUNDING_VOLUME{u"bounding_volume"};
inline constexpr ZrConstString16 NAME_BUMP{u"bump"};
inline constexpr ZrConstString16 NAME_CLAMP_MODE{u"clamp_mode"};
inline constexpr ZrConstString16 NAME_CLAMP_S_CLAMP_T{u"clamp_s_clamp_t"};
inline constexpr ZrConstString16 NAME_CLAMP_S_WRAP_T{u"clamp_s_wrap_t"};
inline constexpr ZrConstString16 NAME_CLONE{u"clone"};
inline constexpr ZrConstString16 NAME_CONST_ATTENUATION{u"const_attenuation"};
inline constexpr ZrConstString16 NAME_DECAL{u"decal"};
inline constexpr ZrConstString16 NAME_DECAL0{u"decal0"};
inline constexpr ZrConstString16 NAME_DECAL1{u"decal1"};
inline constexpr ZrConstString16 NAME_DECAL2{u"decal2"};
inline constexpr ZrConstString16 NAME_DETAIL{u"detail"};
inline constexpr ZrConstString16 NAME_DIFFUSE{u"diffuse"};
inline constexpr ZrConstString16 NAME_DIMMER{u"dimmer"};
inline constexpr ZrConstString16 NAME_EXPONENT{u"exponent"};
inline constexpr ZrConstString16 NAME_DST_ALPHA{u"dst_alpha"};
inline constexpr ZrConstString16 NAME_DST_COLOR{u"dst_color"};
inline constexpr ZrConstString16 NAME_DST_FUNC{u"dst_func"};
inline constexpr ZrConstString16 NAME_EMITTANCE{u"emittance"};
inline constexpr ZrConstString16 NAME_EQUAL{u"equal"};
inline constexpr ZrConstString16 NAME_FAST_UPDATE{u"fast_update"};
inline constexpr ZrConstString16 NAME_FILTER_MODE{u"filter_mode"};
inline constexpr ZrConstString16 NAME_GLOW{u"glow"};
inline constexpr ZrConstString16 NAME_GREATER{u"greater"};
inline constexpr ZrConstString16 NAME_GREATER_EQUAL{u"greater_equal"};
inline constexpr ZrConstString16 NAME_HIDE_TAG{u"hide_tag"};
inline constexpr ZrConstString16 NAME_HYSTERESIS{u"hysteresis"};
inline constexpr ZrConstString16 NAME_INNER_ANGLE{u"inner_angle"};
inline constexpr ZrConstString16 NAME_INV_DST_ALPHA{u"inv_dst_alpha"};
inline constexpr ZrConstString16 NAME_INV_DST_COLOR{u"inv_dst_color"};
inline constexpr ZrConstString16 NAME_INV_SRC_ALPHA{u"inv_src_alpha"};
inline constexpr ZrConstString16 NAME_INV_SRC_COLOR{u"inv_src_color"};
inline constexpr ZrConstString16 NAME_KEY_VALUE{u"key_value"};
inline constexpr ZrConstString16 NAME_LESS_EQUAL{u"less_equal"};
inline constexpr ZrConstString16 NAME_LINEAR_ATTENUATION{u"linear_attenuation"};
inline constexpr ZrConstString16 NAME_LOAD_FLAGS{u"load_flags"};
inline constexpr ZrConstString16 NAME_LOD{u"lod"};
inline constexpr ZrConstString16 NAME_LODS{u"lods"};
inline constexpr ZrConstString16 NAME_LOD_RANGES{u"lod_ranges"};
inline constexpr ZrConstString16 NAME_ONE{u"one"};
inline constexpr ZrConstString16 NAME_ON_ATTACH{u"on_attach"};
inline constexpr ZrConstString16 NAME_ON_DETACH{u"on_detach"};
inline constexpr ZrConstString16 NAME_ON_UPDATE{u"on_update"};
inline constexpr ZrConstString16 NAME_OUTER_ANGLE{u"outer_angle"};
inline constexpr ZrConstString16 NAME_QUADRATIC_ATTENUATION{u"quadratic_attenuation"};
inline constexpr ZrConstString16 NAME_REPLACE{u"replace"};
inline constexpr ZrConstString16 NAME_ROOT{u"root"};
inline constexpr ZrConstString16 NAME_SCENE_GRAPH{u"scene_graph"};
inline constexpr ZrConstString16 NAME_SCENE_PATH{u"scene_path"};
inline constexpr ZrConstString16 NAME_SHADOW_CASTER{u"shadow_caster"};
inline constexpr ZrConstString16 NAME_SHADOW_LODS{u"shadow_lods"};
inline constexpr ZrConstString16 NAME_SHADOW_RECEIVER{u"shadow_receiver"};
inline constexpr ZrConstString16 NAME_SHINENESS{u"shineness"};
inline constexpr ZrConstString16 NAME_SPECULAR{u"specular"};
inline constexpr ZrConstString16 NAME_SRC_ALPHA{u"src_alpha"};
inline constexpr ZrConstString16 NAME_SRC_ALPHA_SAT{u"src_alpha_sat"};
inline constexpr ZrConstString16 NAME_SRC_COLOR{u"src_color"};
inline constexpr ZrConstString16 NAME_SRC_FUNC{u"src_func"};
inline constexpr ZrConstString16 NAME_TEST{u"test"};
inline constexpr ZrConstString16 NAME_TEST_FUNC{u"test_func"};
inline constexpr ZrConstString16 NAME_TEST_REF{u"test_ref"};
inline constexpr ZrConstString16 NAME_TEXTURES{u"textures"};
inline constexpr ZrConstString16 NAME_TRILERP{u"trilerp"};
inline constexpr ZrConstString16 NAME_UV_SET{u"uv_set"};
inline constexpr ZrConstString16 NAME_VISIBLE{u"visible"};
inline constexpr ZrConstString16 NAME_WRAP_S_CLAMP_T{u"wrap_s_clamp_t"};
inline constexpr ZrConstString16 NAME_WRAP_S_WRAP_T{u"wrap_s_wrap_t"};
inline constexpr ZrConstString16 NAME_WRITE{u"write"};
inline constexpr ZrConstString16 NAME_ZBUFFER{u"zbuffer"};
inline constexpr ZrConstString16 NAME_ZERO{u"zero"};
inline constexpr ZrConstString16 NAME_CASTER_SHOW_TAG{u"caster_show_tag"};
inline constexpr ZrConstString16 NAME_CASTER_HIDE_TAG{u"caster_hide_tag"};
inline constexpr ZrConstString16 NAME_RECEIVER_SHOW_TAG{u"receiver_show_tag"};
inline constexpr ZrConstString16 NAME_RECEIVER_HIDE_TAG{u"receiver_hide_tag"};
// Material value names not used elsewhere.
inline constexpr ZrConstString16 NAME_LESS{u"less"};
inline constexpr ZrConstString16 NAME_NOT_EQUAL{u"not_equal"};
inline constexpr ZrConstString16 NAME_NEVER{u"never"};
inline constexpr ZrConstString16 NAME_NEAREST{u"nearest"};
inline constexpr ZrConstString16 NAME_NEAREST_MIPNEAREST{u"nearest_mipnearest"};
inline constexpr ZrConstString16 NAME_NEAREST_MIPLERP{u"nearest_miplerp"};
inline constexpr ZrConstString16 NAME_MODULATE{u"modulate"};
inline constexpr ZrConstString16 NAME_FORCE_PER_PIXEL_LIGHTING{u"force_per_pixel_lighting"};
inline constexpr ZrConstString16 NAME_MAX_ANISO{u"max_aniso"};
inline constexpr ZrConstString16 NAME_GLOSS{u"gloss"};
inline constexpr ZrConstString16 NAME_NORMAL{u"normal"};
inline constexpr ZrConstString16 NAME_PARALLAX{u"parallax"};

//-----------------------------------------------------------------------------
// 10. Debug render modes (8-bit)
//-----------------------------------------------------------------------------

// Declared for the render-mode manager; nothing reads them yet.
inline constexpr u32 DEBUG_RENDER_MODE_COUNT = 11;
inline constexpr ZrConstString8 DEBUG_RENDER_MODE_NAMES[DEBUG_RENDER_MODE_COUNT] = {
    "default", "wireframe", "material only", "base map only", "normal map only", "dark map only", "gloss map only",
    "glow map only", "mipmap levels", "LOD viewer", "depth complexity viewer"
};
inline constexpr ZrConstString8 DEBUG_RENDER_MODE_HELP_MIPMAP_LEVELS{
    "Colours the mipmap level each texel is read from"};
inline constexpr ZrConstString8 DEBUG_RENDER_MODE_HELP_DEPTH_COMPLEXITY{
    "Brighter where more surfaces are drawn over each other"};
} // namespace ZrSceneNames

//-----------------------------------------------------------------------------
// 11. Event ids
//-----------------------------------------------------------------------------

extern ZrEventId g_kEventEngineCursorInBorder;        // "ZR_ENGINE_CURSOR_IN_BORDER"
extern ZrEventId g_kEventEngineCursorLeftBorder;      // "ZR_ENGINE_CURSOR_LEFT_BORDER"
extern ZrEventId g_kEventEngineLevelLoaded;           // "ZR_ENGINE_LEVEL_LOADED"
extern ZrEventId g_kEventEngineMatchReplayLoopRestart; // "ZR_ENGINE_MATCH_REPLAY_LOOP_RESTART"
