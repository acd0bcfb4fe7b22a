// A surface look shared by every renderer that uses it: a colour and shader keywords. Lamps,
// scales and screens glow while the keyword "_EMISSION" is enabled, so lighting one lamp's
// material lights every object drawn with it.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/asset.h"
#include "engine/math.h"

namespace glowplug {

class Material : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "Material";

  explicit Material(std::string name) : Asset(std::move(name)) {}
  std::string_view kind() const override { return kAssetKind; }

  Color color;  // base colour; its alpha is the opacity of glass

  void enableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void disableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
  }
  bool isKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }
  const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

 private:
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace glowplug
