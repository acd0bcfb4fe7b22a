// The player's mouse, keyboard and fingers as the game's input. Every event becomes input queued
// for the next frame's input phase, so the frame loop stays the engine's own.
//
// - The mouse is the pointer -1 on the canvas: a drag on the look area looks, a click on a
//   button clicks it. Tab toggles mouse look: the pointer stays down on the look area and the
//   mouse's movement drags it, with the cursor hidden (Tab or Escape gives the cursor back).
// - Fingers of a touch screen are pointers 0, 1, 2…, each taking the lowest free number: the
//   look control finds its finger in the touch list by that number.
// - W/S and A/D set "Vertical" and "Horizontal" when a key changes (so an on-screen joystick
//   still works while no key is pressed); the left and right arrows set "CarSteeringAxis"; the up
//   and down arrows hold the accelerator and the brake of the car the player sits in; Space and
//   Left Shift are the keys "space" and "left shift".
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/runner/autopilot.h"
#include "frontend/letterbox.h"

namespace glowplug {

class Engine;

class InputMapper {
 public:
  InputMapper(Engine& engine, SDL_Window* window);

  // Handles one event; false when the player asks to close the game.
  bool handle(const SDL_Event& event, const Letterbox& box);
  // Once a frame, after the events: the arrow keys work the pedals.
  void update();

 private:
  Vec2 canvasPoint(float windowX, float windowY, const Letterbox& box) const;
  void onMouseButton(const SDL_MouseButtonEvent& e, const Letterbox& box);
  void onMouseMotion(const SDL_MouseMotionEvent& e, const Letterbox& box);
  void onFinger(const SDL_TouchFingerEvent& e, const Letterbox& box);
  void onKey(const SDL_KeyboardEvent& e);
  void applyAxes();
  void setMouseLook(bool on);
  bool held(SDL_Keycode key) const { return held_.contains(key); }

  Engine& engine_;
  SDL_Window* window_;
  Autopilot pedals_;  // the arrow keys' fingers on the pedal sliders
  std::set<SDL_Keycode> held_;
  std::map<SDL_FingerID, int> fingers_;   // touch-screen finger -> pointer id
  std::map<std::string, float> keyAxes_;  // per axis, what the keys last set it to
  bool mouseDown_ = false;
  bool mouseLook_ = false;
  Vec2 lookPoint_;           // where the mouse-look pointer is on the canvas
  bool pedalsHeld_ = false;  // the arrow keys have fingers on the pedals
  int framesToLiftPedals_ = -1;
  uint64_t pedalScene_ = 0;  // generation of the scene the pedal fingers are in  // after the
                             // arrows are let go: frames until the fingers lift
};

}  // namespace glowplug
