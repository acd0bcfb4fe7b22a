// GLSL 3.30 sources of the scene renderer's programs (gl::Program adds the #version line).
#pragma once

namespace glowplug::render::shaders {

// Shapes: lit by the sun (with its shadow map), the ambient, the nearest lamps and the sky's
// reflection; glowing ones in their own light; fog over everything. With kPictureDefine in front
// of the fragment source it draws playing screens instead: a program of their own, because
// llvmpipe runs both sides of a branch and the picture would cost every pixel of the town.
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kPictureDefine;
// Letters painted on faces: kGlyphVertex with kGlyphDefine in front of kWorldFragment, so they
// are lit like the shapes; the glyph atlas's coverage is their alpha.
extern const char* const kGlyphVertex;
extern const char* const kGlyphDefine;
// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky behind everything: a gradient that follows the sun, or the fog.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing particles, premultiplied so that smoke and flames share one draw.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

inline constexpr int kMaxLights = 16;

}  // namespace glowplug::render::shaders
