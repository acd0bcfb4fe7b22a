// Scene assets: materials, audio clips and video clips, named in scene data and shared by every
// component that refers to them. Each scene load makes them anew from the scene data.
#pragma once

#include <string>
#include <string_view>

namespace glowplug {

class Asset {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  virtual std::string_view kind() const = 0;

 private:
  std::string name_;
};

}  // namespace glowplug
