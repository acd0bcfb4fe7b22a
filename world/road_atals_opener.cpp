/*
 * Toggles one scene object and plays the matching sound, all from a single flag that starts out
 * false. Nothing is applied before the first call, so until then the object keeps the state it
 * already had.
 */
#include "world/road_atals_opener.h"

#include "core/scene_helpers.h"

namespace glowplug {

void RoadAtalsOpener::reflect(Reflector<RoadAtalsOpener>& r) {
  r.hidden("isRoadAtlasOpened", &RoadAtalsOpener::isRoadAtlasOpened)
      .field("TheMainTovrenka", &RoadAtalsOpener::TheMainTovrenka)
      .required("the opened atlas never shows")
      .field("OpenTheBook", &RoadAtalsOpener::OpenTheBook)
      .required("opening the atlas is silent")
      .field("CloseTheBook", &RoadAtalsOpener::CloseTheBook)
      .required("closing the atlas is silent")
      .field("TheMainAudioSource", &RoadAtalsOpener::TheMainAudioSource)
      .required("the atlas is silent");
  r.op<&RoadAtalsOpener::OpenTheRoadAtlas>("OpenTheRoadAtlas");
}

void RoadAtalsOpener::OpenTheRoadAtlas() {
  // Flipped first because both lines below read the new state: false becomes true, the object is
  // shown and OpenTheBook is the clip chosen.
  isRoadAtlasOpened = !isRoadAtlasOpened;
  setActive(TheMainTovrenka, isRoadAtlasOpened);
  playOneShot(TheMainAudioSource, isRoadAtlasOpened ? OpenTheBook : CloseTheBook);
}

}  // namespace glowplug
