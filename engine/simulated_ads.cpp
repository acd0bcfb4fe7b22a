/*
 * Stands in for an advertising service by using timers on the engine clock. Requests queue
 * closures through later(), and update() delivers those that have come due, so listeners are
 * called from there and not from inside their own request. Loads made before initialisation are
 * parked, then started once it completes. Parked and queued work both carry the generation of the
 * scene that asked and are dropped if another one is current by then.
 */
#include "engine/simulated_ads.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene.h"

namespace glowplug {
namespace {
uint64_t currentGeneration(const Engine& engine) {
  // Work requested without a scene is stamped 0, so it is delivered only if the generation still
  // reads 0.
  return engine.scene() ? engine.scene()->generation() : 0;
}
}  // namespace

void SimulatedAds::later(double delay, std::function<void()> deliver) {
  // A negative delay counts as zero. The sequence number keeps request order among entries with
  // equal due times.
  pending_.push_back({engine_.time().time + std::max(0.0, delay), sequence_++,
                      currentGeneration(engine_), std::move(deliver)});
}

void SimulatedAds::whenInitialized(std::function<void()> request) {
  if (initialized_) {
    request();
  } else {
    waitingForInit_.emplace_back(currentGeneration(engine_), std::move(request));
  }
}

void SimulatedAds::event(const char* type, const std::string& placement) {
  if (engine_.eventsWanted()) engine_.emit(type, {{"placement", placement}});
}

void SimulatedAds::initialize(const std::string& gameId, bool testMode, AdsInitListener* listener) {
  gameId_ = gameId;
  testMode_ = testMode;
  if (initialized_) {
    // Even an immediate answer goes through the queue, so the listener is not called before
    // initialize() has returned.
    later(0, [listener] { listener->onInitializationComplete(); });
    return;
  }
  // The failure leaves initialized_ false, so parked loads go on waiting for a later initialize()
  // that succeeds. This setting is read at the call, whereas failLoad is read when the load comes
  // due.
  if (settings.failInit) {
    later(settings.initDelay, [listener] {
      listener->onInitializationFailed(AdsInitError::InternalError,
                                       "simulated initialisation failure");
    });
    return;
  }
  initializing_ = true;
  later(settings.initDelay, [this, listener] {
    // Set before the listener runs, so a load it requests starts its timer directly instead of
    // being parked.
    initialized_ = true;
    initializing_ = false;
    listener->onInitializationComplete();
    auto waiting = std::move(waitingForInit_);
    waitingForInit_.clear();
    for (auto& [generation, request] : waiting) {
      // A parked load starts its own delay only here: with the default settings, one requested
      // together with initialize() reports after about 0.5 + 1.0 = 1.5 seconds.
      if (generation == currentGeneration(engine_)) request();
    }
  });
}

void SimulatedAds::load(const std::string& placement, AdsLoadListener* listener) {
  whenInitialized([this, placement, listener] {
    later(settings.loadDelay, [this, placement, listener] {
      if (settings.failLoad) {
        listener->onAdLoadFailed(placement, AdsLoadError::NoFill, "simulated: no fill");
        return;
      }
      loaded_.insert(placement);
      event("ad_loaded", placement);
      listener->onAdLoaded(placement);
    });
  });
}

void SimulatedAds::show(const std::string& placement, AdsShowListener* listener) {
  if (!loaded_.count(placement) || settings.failShow) {
    // Decided now and captured, because the placement could finish loading before the failure is
    // delivered. A placement that is not loaded reports NotReady even when failShow is set, and a
    // simulated failure leaves a loaded placement loaded.
    const bool notReady = !loaded_.count(placement);
    later(0, [placement, listener, notReady] {
      listener->onShowFailure(placement,
                              notReady ? AdsShowError::NotReady : AdsShowError::InternalError,
                              notReady ? "placement not loaded" : "simulated show failure");
    });
    return;
  }
  loaded_.erase(placement);  // a loaded advertisement shows once
  later(0, [this, placement, listener] {
    event("ad_shown", placement);
    listener->onShowStart(placement);
  });
  // Timed from the request, not from the start callback. With a showDuration of 0 both entries
  // fall due together, and the sequence number still puts the start first.
  later(settings.showDuration, [this, placement, listener] {
    event("ad_completed", placement);
    listener->onShowComplete(placement, settings.result);
  });
}

void SimulatedAds::loadBanner(const std::string& placement, BannerLoadCallbacks callbacks) {
  whenInitialized([this, placement, callbacks] {
    later(settings.loadDelay, [this, placement, callbacks] {
      if (settings.failLoad) {
        if (callbacks.error) callbacks.error("simulated: no fill");
        return;
      }
      bannerLoaded_ = true;
      event("ad_loaded", placement);
      if (callbacks.loaded) callbacks.loaded();
    });
  });
}

void SimulatedAds::showBanner(const std::string& placement, BannerShowCallbacks callbacks) {
  // Without a loaded banner the request ends silently, with no callback. The flag covers all
  // banner placements and, unlike an entry in loaded_, is not used up by showing.
  if (!bannerLoaded_) return;
  later(0, [this, placement, callbacks] {
    bannerShown_ = true;
    event("ad_shown", placement);
    if (callbacks.shown) callbacks.shown();
  });
}

void SimulatedAds::update() {
  const double now = engine_.time().time;
  const uint64_t generation = currentGeneration(engine_);
  // Only what was due before this update began: callbacks that request more wait for a later
  // frame, so no callback ever runs inside the request that caused it.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    // The small slack keeps clock rounding from holding a due entry back for another frame.
    if (p.due > now + 1e-9) return false;
    due.push_back(std::move(p));
    return true;
  });
  // The list is in request order, which can differ from due order: a 1.0 second load queued at 4.0
  // is due at 5.0, after a zero-delay entry queued at 4.5, and one long frame can collect both.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  // Callbacks may add to pending_ through later(), so the loop walks the separate list.
  for (auto& p : due) {
    if (p.generation == generation) p.deliver();
  }
}

}  // namespace glowplug
