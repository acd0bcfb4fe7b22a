/*
 * Holds the GLSL for the scene's passes as string constants. The world vertex shader places
 * instances of the unit meshes and the glyph one takes corners already in the world; both feed the
 * same outputs to the world fragment shader, which a define can switch to pictures or letters.
 * Shadow, sky and particles have shader pairs of their own. No source states a GLSL version, so
 * one has to go in front when compiling, ahead of the define too.
 */
#include "frontend/scene_shaders.h"

namespace glowplug::render::shaders {

// Instance attributes: 2 to 5 the model matrix's columns, 6 the colour, 7 the glow and picture.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vParams;
out vec2 vUv;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The matrix is rotation times scale, so its inverse transpose divides each column by its
  // squared length.
  vec3 c0 = aModel0.xyz, c1 = aModel1.xyz, c2 = aModel2.xyz;
  vNormal = c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12)) +
            c2 * (aNormal.z / max(dot(c2, c2), 1e-12));
  vWorld = world.xyz;
  vColor = aColor;
  vParams = aParams;
  vUv = abs(aNormal.y) > 0.5 ? aPosition.xz + 0.5 : aPosition.xy + 0.5;
  gl_Position = uViewProjection * world;
}
)";

// Compiles picture() in and the lighting out, while fog and soft clipping still apply. The pattern
// arrives with 1 added: pattern 0 comes as 1 and falls under the 1.5 test, pattern 1 comes as 2
// and gives snow, and higher ones give the test card.
const char* const kPictureDefine = "#define PICTURE 1\n";

// A letter's corner: already in the world, with the face's normal and its place in the atlas.
const char* const kGlyphVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
layout(location = 8) in vec2 aUv;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vParams;
out vec2 vUv;
void main() {
  vWorld = aPosition;
  vNormal = aNormal;
  vColor = aColor;
  vParams = aParams;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Adds the letter atlas, whose red channel scales alpha. Pixels left under 0.01 are discarded; the
// others are lit like the shapes, so letters darken with the face they are on.
const char* const kGlyphDefine = "#define GLYPHS 1\n";

// A surface is lit unless params.x is over 0.5. sunShadow() averages four lookups, fades out near
// the map's edge and counts what lies outside as lit; faces turned from the sun skip it. A lamp
// weakens smoothly to 0 at its range: at half of it, 0.75 squared leaves 0.5625. With the wrap, a
// surface edge-on to a lamp still gets 0.2 / 1.2, about 0.17. Fog is mixed in before softClip(),
// which turns 1.0 into about 0.93.
const char* const kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vParams;
in vec2 vUv;
uniform vec3 uCamera;
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform vec3 uAmbientAbove;
uniform vec3 uAmbientBelow;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform float uReflection;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPosition[16];   // xyz, range
uniform vec4 uLightColor[16];      // rgb, cosine of the inner cone
uniform vec4 uLightDirection[16];  // xyz, cosine of the outer cone
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;  // metres along the normal
uniform float uShadowBias;    // depth
out vec4 fragColor;
#ifdef GLYPHS
uniform sampler2D uGlyphs;
#endif

#ifdef PICTURE
float hash21(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

vec3 palette(float t) { return 0.5 + 0.5 * cos(6.28318 * (t + vec3(0.0, 0.33, 0.67))); }

// What a playing screen shows: a programme of drifting figures, snow, or a test card.
vec3 picture(vec2 uv, float pattern, float t, float seed) {
  float scan = 0.9 + 0.1 * sin(uv.y * 240.0);
  if (pattern < 1.5) {
    vec3 c = mix(palette(seed) * 0.35, palette(seed + 0.3) * 0.6, uv.y);
    for (int i = 0; i < 4; ++i) {
      float fi = float(i);
      vec2 centre = 0.5 + 0.32 * vec2(sin(t * (0.5 + 0.17 * fi) + seed * 40.0 + fi * 2.1),
                                      cos(t * (0.37 + 0.11 * fi) + seed * 17.0 + fi * 1.3));
      c = mix(c, palette(seed + 0.2 * fi + 0.1 * sin(t)), smoothstep(0.16, 0.12, length(uv - centre)));
    }
    return c * scan;
  }
  if (pattern < 2.5) {
    float n = hash21(floor(uv * vec2(96.0, 72.0)) + floor(t * 30.0) * vec2(7.13, 3.71) + seed * 100.0);
    float bar = 0.75 + 0.25 * smoothstep(0.0, 0.1, abs(fract(uv.y - t * 0.3) - 0.5));
    return vec3(n * 0.85 + 0.1) * bar;
  }
  vec3 c = palette(seed + floor(uv.x * 7.0) / 7.0 + t * 0.05) * step(0.25, uv.y);
  c += vec3(0.8) * step(0.5, fract(uv.x * 6.0 + t * 0.8)) * step(uv.y, 0.2) * step(0.05, uv.y);
  float ring = abs(length((uv - 0.5) * vec2(1.3, 1.0)) - 0.3 - 0.05 * sin(t * 2.0));
  return mix(c, vec3(1.0), smoothstep(0.02, 0.01, ring)) * scan;
}
#endif

float sunShadow(vec3 world, vec3 n) {
  if (uShadows == 0) return 1.0;
  vec3 c = (uShadowMatrix * vec4(world + n * uShadowOffset, 1.0)).xyz * 0.5 + 0.5;
  vec2 edge = min(c.xy, 1.0 - c.xy);
  if (min(edge.x, edge.y) <= 0.0 || c.z >= 1.0) return 1.0;
  float texel = 1.0 / float(textureSize(uShadowMap, 0).x);
  float lit = 0.0;
  for (int y = -1; y <= 1; y += 2) {
    for (int x = -1; x <= 1; x += 2) {
      lit += texture(uShadowMap, vec3(c.xy + vec2(x, y) * texel * 0.75, c.z - uShadowBias));
    }
  }
  return mix(1.0, lit * 0.25, smoothstep(0.0, 0.05, min(edge.x, edge.y)));
}

vec3 lamps(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 d = uLightPosition[i].xyz - vWorld;
    float r = length(d);
    vec3 l = d / max(r, 1e-4);
    float reach = clamp(1.0 - (r * r) / (uLightPosition[i].w * uLightPosition[i].w), 0.0, 1.0);
    float cone = smoothstep(uLightDirection[i].w, uLightColor[i].w, dot(-l, uLightDirection[i].xyz));
    // A little wrap, so a lamp also lights what stands beside it.
    float facing = clamp((dot(n, l) + 0.2) / 1.2, 0.0, 1.0);
    sum += uLightColor[i].rgb * (reach * reach * cone * facing);
  }
  return sum;
}

// Linear up to 0.8, then easing towards 1, so noon does not burn the colours out.
vec3 softClip(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 toCamera = uCamera - vWorld;
  float dist = length(toCamera);
  vec3 v = toCamera / max(dist, 1e-4);
  vec3 color;
  float alpha = vColor.a;
#ifdef GLYPHS
  alpha *= texture(uGlyphs, vUv).r;
  if (alpha < 0.01) discard;
#endif
#ifdef PICTURE
  color = picture(clamp(vUv, 0.0, 1.0), vParams.y, vParams.z, vParams.w);
#else
  if (vParams.x > 0.5) {
    color = vColor.rgb;
  } else {
    vec3 l = -uSunDirection;
    float ndl = max(dot(n, l), 0.0);
    float shade = ndl > 0.0 ? sunShadow(vWorld, n) : 1.0;
    vec3 light = mix(uAmbientBelow, uAmbientAbove, n.y * 0.5 + 0.5) + uSunLight * (ndl * shade) +
                 lamps(n);
    float highlight = ndl > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), 48.0) : 0.0;
    vec3 sky = mix(uSkyHorizon, uSkyZenith, clamp(reflect(-v, n).y, 0.0, 1.0));
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
    color = vColor.rgb * light +
            uReflection * (uSunLight * (shade * highlight * 0.25) + sky * (fresnel * 0.1));
  }
#endif
  color = mix(uFogColor, color, exp(-uFogDensity * dist));
  fragColor = vec4(softClip(color), alpha);
}
)";

// Position and matrix sit at the same locations as in the world vertex shader, so the same vertex
// arrays serve both. The world position must be worked out alike in both, or shadows would part
// from their shapes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Empty because the shadow map needs depth alone, which is written without the shader's help.
const char* const kShadowFragment = R"(
void main() {}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
// screen, with no vertex buffer. The depth comes out as exactly 1, so the depth test must let
// equal values pass.
const char* const kSkyVertex = R"(
out vec2 vScreen;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vScreen = corner;
  gl_Position = vec4(corner, 1.0, 1.0);  // on the far plane, behind everything drawn
}
)";

// With fog on, the sky is the flat fog colour that distant shapes fade into. Otherwise the square
// root makes the zenith colour come in quickly above the horizon: at dir.y 0.25 the mix is already
// half. Below it the colour darkens to 0.55 of itself by dir.y -0.25. uSunDirection points away
// from the sun, hence the minus.
const char* const kSkyFragment = R"(
in vec2 vScreen;
uniform vec3 uForward;  // the camera's axes, right and up scaled by the half field of view
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + vScreen.x * uRight + vScreen.y * uUp);
  vec3 c;
  if (uFog != 0) {
    c = uFogColor;
  } else if (dir.y >= 0.0) {
    c = mix(uSkyHorizon, uSkyZenith, sqrt(dir.y));
    float toSun = dot(dir, -uSunDirection);
    c += uSunLight * (smoothstep(0.9994, 0.9997, toSun) + 0.15 * pow(max(toSun, 0.0), 64.0));
  } else {
    c = uSkyHorizon * mix(1.0, 0.55, clamp(-dir.y * 4.0, 0.0, 1.0));
  }
  fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// Vertices 0 to 3 become the corners of a strip, spread along the camera's axes so that the square
// faces the viewer. The size is the full width: 0.2 reaches 0.1 m each way. vClear is the share of
// light that gets through the fog, about 0.37 at density 0.02 and 50 m.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCentre;  // xyz, size in metres
layout(location = 1) in vec4 aColor;   // premultiplied; alpha 0 adds light
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCamera;
uniform float uFogDensity;
out vec2 vCorner;
out vec4 vColor;
out float vClear;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float((gl_VertexID >> 1) & 1) * 2.0 - 1.0);
  vec3 world = aCentre.xyz + (corner.x * uRight + corner.y * uUp) * (aCentre.w * 0.5);
  vCorner = corner;
  vColor = aColor;
  vClear = exp(-uFogDensity * length(world - uCamera));
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Fog is added in proportion to alpha, as the colour is premultiplied: with alpha 0.6 and vClear
// 0.25 it adds 0.45 of the fog colour. A flame, with alpha 0, is dimmed by fog but takes on none
// of its colour. The disc scales colour and alpha together, which keeps the result premultiplied.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vClear;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  float disc = smoothstep(1.0, 0.25, length(vCorner));
  vec3 rgb = vColor.rgb * vClear + uFogColor * (vColor.a * (1.0 - vClear));
  fragColor = vec4(rgb, vColor.a) * disc;
}
)";

}  // namespace glowplug::render::shaders
