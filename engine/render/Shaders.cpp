#include "engine/render/Shaders.h"

namespace engine {
namespace {

// Texture coordinates follow the meshes: (0, 0) is the picture's bottom left. Pictures go up top
// row first, so sampling flips v.
#define PICTURE_SAMPLING \
  "vec4 picture(sampler2D s, vec2 uv) { return texture(s, vec2(uv.x, 1.0 - uv.y)); }\n"

const char* kMeshVertex = R"(#version 330 core
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPos = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv;
  gl_Position = u_viewProj * world;
}
)";

// unlit / transparent:
//   _BaseMap     picture, multiplied by _BaseColor
//   _BaseColor   tint, alpha included
//   _BaseMap_ST  xy scale and zw offset of _BaseMap's coordinates
const char* kUnlitFragment = "#version 330 core\n" PICTURE_SAMPLING R"(
in vec2 v_uv;
uniform sampler2D _BaseMap;
uniform vec4 _BaseColor;
uniform vec4 _BaseMap_ST;
out vec4 fragColor;
void main() {
  fragColor = picture(_BaseMap, v_uv * _BaseMap_ST.xy + _BaseMap_ST.zw) * _BaseColor;
}
)";

// lit: as unlit, shaded by the directional light (Lambert) plus the ambient colour.
const char* kLitFragment = "#version 330 core\n" PICTURE_SAMPLING R"(
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D _BaseMap;
uniform vec4 _BaseColor;
uniform vec4 _BaseMap_ST;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 fragColor;
void main() {
  vec4 base = picture(_BaseMap, v_uv * _BaseMap_ST.xy + _BaseMap_ST.zw) * _BaseColor;
  float diffuse = max(dot(normalize(v_normal), -u_lightDir), 0.0);
  fragColor = vec4(base.rgb * (u_ambient + u_lightColor * diffuse), base.a);
}
)";

// case: the phone case with its paint.
//   _BaseMap, _BaseColor, _BaseMap_ST   the unpainted case, as in lit
//   render_texture  the paint surface, laid over the case by its alpha (same coordinates, no ST)
//   Nor             the relief layer: its brightness is a height; the height's slope tilts the
//                   shading normal, so relief pictures read as bumps. A flat picture changes
//                   nothing
//   _BumpScale      how strongly the relief tilts the normal (default 1)
//   Texture2D_a3d613f4f88749d2987689b189d1772a
//                   the drying layer: its alpha is how dry the paint is there (0 wet, 1 dry).
//                   Wet paint (and glue, shown as paint) has a glossy highlight that fades as
//                   the layer dries; unset, everything painted is wet
//   _WetGloss       strength of the wet highlight (default 0.6)
//   _Shininess      tightness of the wet highlight (default 48)
const char* kCaseFragment = "#version 330 core\n" PICTURE_SAMPLING R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D _BaseMap;
uniform vec4 _BaseColor;
uniform vec4 _BaseMap_ST;
uniform sampler2D render_texture;
uniform sampler2D Nor;
uniform sampler2D Texture2D_a3d613f4f88749d2987689b189d1772a;
uniform float _BumpScale;
uniform float _WetGloss;
uniform float _Shininess;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
out vec4 fragColor;

float height(vec2 uv) { return dot(picture(Nor, uv).rgb, vec3(0.299, 0.587, 0.114)); }

// Surface frame from screen derivatives, so meshes need no tangents.
vec3 reliefNormal(vec3 n, vec2 uv) {
  vec2 texel = 1.0 / vec2(textureSize(Nor, 0));
  float dhdu = (height(uv + vec2(texel.x, 0.0)) - height(uv - vec2(texel.x, 0.0))) * 0.5;
  float dhdv = (height(uv + vec2(0.0, texel.y)) - height(uv - vec2(0.0, texel.y))) * 0.5;
  vec3 dp1 = dFdx(v_worldPos), dp2 = dFdy(v_worldPos);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float len = max(dot(t, t), dot(b, b));
  if (len < 1e-20) return n;
  float inv = inversesqrt(len);
  vec3 tilted = vec3(-dhdu, -dhdv, 0.0) * _BumpScale * 16.0;
  return normalize(n + (t * tilted.x + b * tilted.y) * inv);
}

void main() {
  vec4 base = picture(_BaseMap, v_uv * _BaseMap_ST.xy + _BaseMap_ST.zw) * _BaseColor;
  vec4 paint = picture(render_texture, v_uv);
  vec3 albedo = mix(base.rgb, paint.rgb, paint.a);
  vec3 n = reliefNormal(normalize(v_normal), v_uv);
  vec3 toLight = -u_lightDir;
  float diffuse = max(dot(n, toLight), 0.0);
  float dry = picture(Texture2D_a3d613f4f88749d2987689b189d1772a, v_uv).a;
  float wet = paint.a * (1.0 - dry);
  vec3 halfway = normalize(toLight + normalize(u_cameraPos - v_worldPos));
  float gloss = pow(max(dot(n, halfway), 0.0), _Shininess) * _WetGloss * wet;
  vec3 color = albedo * (u_ambient + u_lightColor * diffuse) + u_lightColor * gloss;
  fragColor = vec4(color, max(base.a, paint.a));
}
)";

// ui: screen-space quads and text, in pixels from the top left.
//   u_texture      picture, multiplied by the vertex colour
//   u_fill         radial fill 0..1: the part of the turn shown (1 shows all)
//   u_fillStart    angle the fill starts at, radians, 0 pointing right, counter-clockwise
//   u_fillClockwise 1 fills clockwise, 0 counter-clockwise
const char* kUiVertex = R"(#version 330 core
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_local = a_normal.xy;
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0,
                     0.0, 1.0);
}
)";

const char* kUiFragment = "#version 330 core\n" PICTURE_SAMPLING R"(
in vec2 v_uv;
in vec2 v_local;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_fill;
uniform float u_fillStart;
uniform float u_fillClockwise;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
  if (u_fill < 1.0) {
    float turn = atan(v_local.y, v_local.x) - u_fillStart;
    if (u_fillClockwise > 0.5) turn = -turn;
    if (mod(turn, TAU) > u_fill * TAU) discard;
  }
  fragColor = picture(u_texture, v_uv) * v_color;
}
)";

#undef PICTURE_SAMPLING

}  // namespace

const std::vector<ShaderSource>& builtinShaders() {
  static const std::map<std::string, glm::vec4> kBaseVectors = {
      {"_BaseColor", glm::vec4(1.0f)}, {"_BaseMap_ST", glm::vec4(1, 1, 0, 0)}};
  static const std::vector<ShaderSource> shaders = {
      {"unlit", kMeshVertex, kUnlitFragment, false, {}, kBaseVectors, {}},
      {"lit", kMeshVertex, kLitFragment, false, {}, kBaseVectors, {}},
      {"transparent", kMeshVertex, kUnlitFragment, true, {}, kBaseVectors, {}},
      {"case",
       kMeshVertex,
       kCaseFragment,
       false,
       {{"render_texture", DefaultTexture::Clear},
        {"Nor", DefaultTexture::Grey},
        {"Texture2D_a3d613f4f88749d2987689b189d1772a", DefaultTexture::Clear}},
       kBaseVectors,
       {{"_BumpScale", 1.0f}, {"_WetGloss", 0.6f}, {"_Shininess", 48.0f}}},
      {"ui", kUiVertex, kUiFragment, true, {}, {}, {{"u_fill", 1.0f}}},
  };
  return shaders;
}

}  // namespace engine
