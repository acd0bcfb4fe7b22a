// The window's tests run anywhere: SDL's offscreen video driver renders through EGL on Mesa and
// the dummy sound driver takes the sound, unless the caller chose others. The glowplug-play
// processes the tests start inherit the same.
//
// Under the sanitizers, Mesa's driver leaves a few allocations behind after it is unloaded, where
// the leak checker can no longer tell whose they are; leaks are checked by the main suite, which
// draws nothing.
#include <cstdlib>

extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

const bool kDriversChosen = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
  return true;
}();

}  // namespace
