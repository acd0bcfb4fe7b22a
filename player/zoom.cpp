#include "player/zoom.h"

#include "engine/camera.h"
#include "engine/engine.h"

namespace glowplug {

void Zoom::onFrame() {
  if (!cameraPlayer) return;
  const float change = engine().time().dt() * SmoothTime;
  float& fov = cameraPlayer->fieldOfView;
  // No clamp: the last frame may pass the target by less than one frame's change.
  if (isZoom && fov > ZoomFOV) fov -= change;
  if (!isZoom && fov < NormalFOV) fov += change;
}

void Zoom::Zooming() {
  isZoom = !isZoom;
}

void Zoom::reflect(Reflector<Zoom>& r) {
  r.hidden("isZoom", &Zoom::isZoom)
      .hidden("NormalFOV", &Zoom::NormalFOV)
      .hidden("ZoomFOV", &Zoom::ZoomFOV)
      .hidden("SmoothTime", &Zoom::SmoothTime)
      .field("cameraPlayer", &Zoom::cameraPlayer);
  r.op<&Zoom::Zooming>("Zooming");
}

}  // namespace glowplug
