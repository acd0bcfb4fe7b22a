// Assets: materials, audio clips and video clips from the scene file and every piece file it
// uses, merged by name. The same definition written in several places makes one asset; two
// different definitions of one name are a conflict, since references name assets only.
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/scene_loader_internal.h"

namespace glowplug::loading {

namespace {

// Turns the asset entries of one scene or piece file into materials, audio clips and video clips
// held by the scene. Control passes from the object holding the lists to each list and then to
// each entry, while a JSON pointer grows along the way to name the place of a problem. The assets_
// map remembers names across files, so repeats are recognised whichever file comes first. Problems
// are gathered instead of thrown, so one bad entry doesn't hide the next. A video's sound is only
// queued here and must be resolved after all assets are in.
struct AssetList {
  const char* key;
  const char* kind;
};
// Lists are read in this order, whatever the file's order. The kind strings are compared in
// defineAsset, so a new kind needs its own branches there: the last else builds a VideoClip.
constexpr AssetList kAssetLists[] = {
    {"materials", "Material"}, {"clips", "AudioClip"}, {"videos", "VideoClip"}};

}  // namespace

void SceneBuilder::collectAssets(const json& assets, const std::string& where, const Frame& frame) {
  if (!assets.is_object()) {
    problem(frame, where, "",
            "expected {\"materials\": [...], \"clips\": [...], \"videos\": [...]}, got " +
                describeJson(assets));
    return;
  }
  checkKeys(*this, assets, {"materials", "clips", "videos"}, "the assets", where, frame);
  for (const auto& list : kAssetLists) {
    if (assets.contains(list.key)) {
      collectAssetList(assets[list.key], list.kind, where + "/" + list.key, frame);
    }
  }
}

void SceneBuilder::collectAssetList(const json& list, const std::string& kind,
                                    const std::string& where, const Frame& frame) {
  if (!list.is_array()) {
    problem(frame, where, "", "expected a list of assets, got " + describeJson(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // With `where` as "/assets/clips", the third entry is reported at "/assets/clips/2", since
    // JSON pointers count from 0.
    defineAsset(list[i], kind, where + "/" + std::to_string(i), frame);
  }
}

// The file of a clip or video: optional, but when given it must be a file in the data folder.
bool SceneBuilder::checkAssetFile(const json& entry, const std::string& where, const Frame& frame,
                                  std::string& file) {
  if (!entry.contains("file")) return true;
  const std::string at = where + "/file";
  if (!entry["file"].is_string()) {
    problem(frame, at, "", "expected a file path, got " + describeJson(entry["file"]));
    return false;
  }
  file = entry["file"].get<std::string>();
  std::filesystem::path full;
  // locate refuses absolute paths and ".." parts before it looks at the disk, so
  // "sounds/../hum.wav" is Outside even though it would land inside the folder.
  switch (data_.locate(file, full)) {
    case DataFolder::Check::Ok:
      return true;
    case DataFolder::Check::Outside:
      problem(frame, at, "", "asset path outside the data folder: " + inQuotes(file));
      return false;
    case DataFolder::Check::Missing:
      problem(frame, at, "",
              "missing file " + inQuotes(file) + " (looked in " + data_.label(data_.root()) + ")");
      return false;
    case DataFolder::Check::Loop:
      problem(frame, at, "", loopMessage(file));
      return false;
  }
  return false;
}

void SceneBuilder::defineAsset(const json& entry, const std::string& kind, const std::string& where,
                               const Frame& frame) {
  // The order of these tests matters: each makes the next one legal. Indexing a const object by a
  // key it lacks is undefined in the JSON library, and get<std::string> throws on a non-string.
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
      entry["name"].get<std::string>().empty()) {
    problem(frame, where, "", "an asset entry needs a \"name\" string, got " + describeJson(entry));
    return;
  }
  const std::string name = entry["name"].get<std::string>();
  const std::string context = kind + " " + inQuotes(name);
  const bool isMaterial = kind == "Material";
  // Comparing this count with the one after the checks shows whether this entry had a problem, so
  // the checks needn't pass a result back.
  const size_t before = problems_.size();
  if (isMaterial) {
    checkKeys(*this, entry, {"name", "color", "emission"}, "a material", where, frame, context);
  } else if (kind == "VideoClip") {
    checkKeys(*this, entry, {"name", "length", "file", "sound"}, "a video", where, frame, context);
  } else {
    checkKeys(*this, entry, {"name", "length", "file"}, "a clip", where, frame, context);
  }
  const std::string place = frame.file + " " + where;
  // try_emplace leaves an existing entry alone, so the first definition stays the one later ones
  // are compared with. The map covers all kinds: a material and a clip can't share a name.
  auto [it, fresh] = assets_.try_emplace(name, AssetDefinition{kind, entry, place});
  if (!fresh) {
    // Entries are compared as written, not by effect: leaving out "emission" in one file and
    // writing false in another is a conflict.
    if (it->second.kind != kind || it->second.definition != entry) {
      problem(frame, where, context,
              "conflicts with the asset of that name defined at " + it->second.place +
                  " (the same name must have the same definition everywhere)");
    }
    return;
  }
  Color color;
  bool emission = false;
  double length = 0;
  std::string file;
  if (isMaterial) {
    if (entry.contains("color")) {
      try {
        PlainValues plain;
        Codec<Color>::fromJson(entry["color"], color, plain);
      } catch (const ValueError& e) {
        problem(frame, where + "/color", context, e.what());
      }
    }
    if (entry.contains("emission")) {
      if (entry["emission"].is_boolean()) {
        emission = entry["emission"].get<bool>();
      } else {
        problem(frame, where + "/emission", context,
                "expected true or false, got " + describeJson(entry["emission"]));
      }
    }
  } else {
    // A missing length becomes JSON null, which is not a number, so absent, mistyped and negative
    // lengths share one message. Zero is accepted.
    const json lengthValue = entry.contains("length") ? entry["length"] : json();
    if (!lengthValue.is_number() || lengthValue.get<double>() < 0) {
      problem(frame, where + "/length", context,
              "a clip needs a \"length\" in seconds (0 or more), got " + describeJson(lengthValue));
    } else {
      length = lengthValue.get<double>();
    }
    checkAssetFile(entry, where, frame, file);
  }
  // A faulty entry adds no asset to the scene, though its name stays taken in assets_.
  if (problems_.size() != before) return;
  if (isMaterial) {
    auto material = std::make_unique<Material>(name);
    // Without a "color" key the material keeps the colour its constructor gave it.
    if (entry.contains("color")) material->color = color;
    if (emission) material->enableKeyword("_EMISSION");
    scene_->addAsset(std::move(material));
  } else if (kind == "AudioClip") {
    scene_->addAsset(std::make_unique<AudioClip>(name, length, file));
  } else {
    // The cast holds because the object was made as a VideoClip on this very line; the reference
    // is needed because ownership has moved to the scene.
    auto& video =
        static_cast<VideoClip&>(scene_->addAsset(std::make_unique<VideoClip>(name, length, file)));
    addVideoSound(video, entry, where, frame, context);
  }
}

// A video's own sound track is an audio clip asset, named here and found once every asset of
// the scene is known (it may be defined after the video, or in another file).
void SceneBuilder::addVideoSound(VideoClip& video, const json& entry, const std::string& where,
                                 const Frame& frame, const std::string& context) {
  if (!entry.contains("sound")) return;
  if (!entry["sound"].is_string()) {
    problem(frame, where + "/sound", context,
            "expected the name of an audio clip, got " + describeJson(entry["sound"]));
    return;
  }
  // Only pointers to the video and the frame are kept, so both must outlive the call to
  // resolveVideoSounds.
  videoSounds_.push_back({&video, entry["sound"].get<std::string>(), &frame, where + "/sound"});
}

}  // namespace glowplug::loading
