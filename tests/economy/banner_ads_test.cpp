// The banner: its anchor is set at start, it loads 6 s later and shows once loaded; an error is
// logged and leaves the scene without a banner.
#include <gtest/gtest.h>

#include <string>

#include "tests/economy/ads_scene.h"

namespace glowplug::test {
namespace {

TEST(BannerAds, AnchorSetAtStartAndLoadAskedSixSecondsLater) {
  AdsScene w;
  w.service.settings.loadDelay = 0;  // the load request itself shows on the frame it is made
  w.start();
  w.banner->PositionOfBanner = BannerPosition::TopRight;
  w.untilFrame(1);
  EXPECT_EQ(w.service.bannerPosition(), BannerPosition::TopRight);
  // Each reply comes with the service's delivery in the frame after the request.
  w.untilFrame(385);  // the request goes out in this frame, 6 s after the start in frame 1
  EXPECT_EQ(w.timesLoaded("Banner_Android"), 0);
  w.untilFrame(386);
  EXPECT_EQ(w.timesLoaded("Banner_Android"), 1);
  EXPECT_FALSE(w.service.bannerShown());
  w.untilFrame(387);
  EXPECT_TRUE(w.service.bannerShown());
}

TEST(BannerAds, ErrorIsLoggedAndNoBannerAppearsForTheRestOfTheScene) {
  AdsScene w;
  w.service.settings.failLoad = true;
  w.start();
  w.untilFrame(449);
  EXPECT_EQ(w.log.back(), "Banner:simulated: no fill@449");
  w.service.settings.failLoad = false;
  w.untilFrame(64 * 120);
  EXPECT_FALSE(w.service.bannerShown());
  EXPECT_EQ(w.timesLoaded("Banner_Android"), 0);
  // The rewarded placement's retry goes on logging; the banner's one line stays the only one.
  int bannerLines = 0;
  for (const std::string& line : w.log) bannerLines += line.starts_with("Banner:") ? 1 : 0;
  EXPECT_EQ(bannerLines, 1);
}

}  // namespace
}  // namespace glowplug::test
