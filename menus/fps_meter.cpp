#include "menus/fps_meter.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui_text.h"

namespace glowplug {

void FPS_meter::reflect(Reflector<FPS_meter>& r) {
  r.hidden("FPS", &FPS_meter::FPS)
      .hidden("time", &FPS_meter::time)
      .hidden("FrameCount", &FPS_meter::FrameCount)
      .field("updateTime", &FPS_meter::updateTime)
      .field("FPS_Text", &FPS_meter::FPS_Text);
}

void FPS_meter::onFrame() {
  FrameCount += 1;
  time += engine().time().dt();
  if (time < updateTime) return;
  // An exact half goes to the even neighbour, so 60.5 reads as 60 and 61.5 as 62.
  FPS = static_cast<int>(mathf::roundHalfEven(static_cast<double>(FrameCount / time)));
  time -= updateTime;  // the overshoot counts towards the next reading
  FrameCount = 0;
  if (FPS_Text) FPS_Text->setText(std::to_string(FPS));
}

}  // namespace glowplug
