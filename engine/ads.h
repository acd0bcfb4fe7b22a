// The advertising service as the game sees it: initialisation, placements loaded and shown by
// identifier with listeners, and a banner. Callbacks always arrive later, inside the frame loop,
// never inside the request; those meant for an unloaded scene are dropped.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/codec.h"

namespace glowplug {

// Defines the contract between the game and an advertising backend: result enums with their text
// names, listener interfaces, and the abstract service that accepts requests. A caller initialises
// the service, loads a placement and shows it, handing over a listener or a struct of functions
// with the request. The outcome comes back through that object when update runs, so a returning
// call says nothing about success. Enums and name tables are tied by position alone and have to
// change together.
enum class AdsInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdsLoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class AdsShowError {
  Unknown,
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError,
  Timeout
};
// Unknown comes last here, while the error enums put it first, so a value-initialised
// ShowCompletion reads as Completed, not Unknown.
enum class ShowCompletion { Completed, Skipped, Unknown };
enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
  Center
};

template <>
struct EnumNames<AdsInitError> {
  static constexpr std::string_view typeName = "AdsInitError";
  // Names follow the enumerators' order. The size is written out: a surplus name fails to compile,
  // but a forgotten one leaves an empty string at the end.
  static constexpr std::array<std::string_view, 4> names = {
      "UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT", "AD_BLOCKER_DETECTED"};
};
template <>
struct EnumNames<AdsLoadError> {
  static constexpr std::string_view typeName = "AdsLoadError";
  // These texts are not mere respellings of the enumerators: Initialize pairs with
  // INITIALIZE_FAILED and Internal with INTERNAL_ERROR.
  static constexpr std::array<std::string_view, 6> names = {
      "UNKNOWN", "INITIALIZE_FAILED", "INTERNAL_ERROR", "INVALID_ARGUMENT", "NO_FILL", "TIMEOUT"};
};
template <>
struct EnumNames<AdsShowError> {
  static constexpr std::string_view typeName = "AdsShowError";
  static constexpr std::array<std::string_view, 9> names = {
      "UNKNOWN",          "NOT_INITIALIZED", "NOT_READY",       "VIDEO_PLAYER_ERROR",
      "INVALID_ARGUMENT", "NO_CONNECTION",   "ALREADY_SHOWING", "INTERNAL_ERROR",
      "TIMEOUT"};
};
template <>
struct EnumNames<ShowCompletion> {
  static constexpr std::string_view typeName = "ShowCompletion";
  static constexpr std::array<std::string_view, 3> names = {"COMPLETED", "SKIPPED", "UNKNOWN"};
};
template <>
struct EnumNames<BannerPosition> {
  static constexpr std::string_view typeName = "BannerPosition";
  static constexpr std::array<std::string_view, 7> names = {
      "TOP_LEFT",      "TOP_CENTER",   "TOP_RIGHT", "BOTTOM_LEFT",
      "BOTTOM_CENTER", "BOTTOM_RIGHT", "CENTER"};
};

class AdsInitListener {
 public:
  virtual ~AdsInitListener() = default;
  virtual void onInitializationComplete() = 0;
  virtual void onInitializationFailed(AdsInitError error, const std::string& message) = 0;
};

class AdsLoadListener {
 public:
  virtual ~AdsLoadListener() = default;
  virtual void onAdLoaded(const std::string& placement) = 0;
  virtual void onAdLoadFailed(const std::string& placement, AdsLoadError error,
                              const std::string& message) = 0;
};

class AdsShowListener {
 public:
  virtual ~AdsShowListener() = default;
  virtual void onShowFailure(const std::string& placement, AdsShowError error,
                             const std::string& message) = 0;
  virtual void onShowStart(const std::string& placement) = 0;
  virtual void onShowClick(const std::string& placement) = 0;
  // Arrival alone does not mean the ad was watched to its end; a reward has to depend on `state`
  // being Completed.
  virtual void onShowComplete(const std::string& placement, ShowCompletion state) = 0;
};

// Members left unset are empty functions, and calling an empty std::function throws, so an
// implementation has to test them first.
struct BannerLoadCallbacks {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> error;
};
struct BannerShowCallbacks {
  std::function<void()> clicked;
  std::function<void()> hidden;
  std::function<void()> shown;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  // The listener is called after this returns, so the pointer must stay valid beyond the call.
  virtual void initialize(const std::string& gameId, bool testMode, AdsInitListener* listener) = 0;
  virtual bool isInitialized() const = 0;
  virtual void load(const std::string& placement, AdsLoadListener* listener) = 0;
  virtual void show(const std::string& placement, AdsShowListener* listener) = 0;
  virtual void setBannerPosition(BannerPosition position) = 0;
  // Callbacks come by value and can outlive the caller's struct; anything they capture by
  // reference must still exist when they run.
  virtual void loadBanner(const std::string& placement, BannerLoadCallbacks callbacks) = 0;
  virtual void showBanner(const std::string& placement, BannerShowCallbacks callbacks) = 0;
  virtual void hideBanner() = 0;
  // Delivers the callbacks due by the engine's current time; called by the frame loop.
  virtual void update() = 0;
};

}  // namespace glowplug
