// The asset catalog: loads content by address off the main thread and hands it to the frame loop.
//
// An address is a path under the content folder ("prefabs/main.json", "sprites/crate.png", "sounds/hit.wav",
// "tables/loot.json") or a built-in shape ("builtin:circle", "builtin:rounded-square"). JSON with "$type" is
// a data asset (a table), other JSON is a prefab. A load reads and decodes the file and everything it refers
// to on a worker thread; its completion fraction rises from 0 to 1; the completion callback runs on the frame
// loop in a later frame, never inside the request. A failed load writes one error line naming the address and
// the place, and its callback never runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/settings.h"

namespace engine {

class Scene;

class AssetRequest {
 public:
  enum class Status { Loading, Succeeded, Failed };
  struct State;

  AssetRequest() = default;
  /// From 0 to 1; 1 once the result is ready.
  float PercentComplete() const;
  Status GetStatus() const;
  bool IsDone() const { return GetStatus() != Status::Loading; }
  std::shared_ptr<Asset> Result() const;
  /// Runs fn with the loaded asset on the frame loop; at once (still in a later frame) if already done.
  const AssetRequest& Completed(std::function<void(std::shared_ptr<Asset>)> fn) const;
  /// Runs fn with the error line on the frame loop once the load has failed (in a later frame if it already
  /// has); never for a load that succeeds.
  const AssetRequest& Failed(std::function<void(const std::string& error)> fn) const;

 private:
  friend class AssetCatalog;
  explicit AssetRequest(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

struct AssetCatalogOptions {
  std::filesystem::path contentRoot;
  /// Off: the work is done on the main thread, one file per frame at the completion step (deterministic
  /// tests).
  bool threaded = true;
};

class AssetCatalog {
 public:
  /// A JSON content file (prefab or table) may have at most this many bytes and nest this many levels deep.
  static constexpr size_t kMaxJsonBytes = 4 << 20;
  static constexpr size_t kMaxJsonDepth = 64;
  /// Objects of a prefab may nest this many levels deep.
  static constexpr size_t kMaxObjectDepth = 32;
  /// Any other content file may have at most this many bytes; an image at most this many pixels on a side.
  static constexpr size_t kMaxFileBytes = 64 << 20;
  static constexpr uint32_t kMaxImageSide = 8192;

  /// Starts the catalog of the running engine; returns at once and may be called again.
  static void Initialize();
  /// Replaces the catalog of the running engine (tests, tools).
  static void Configure(AssetCatalogOptions options);
  /// Requests the asset at the address.
  static AssetRequest LoadAsync(const std::string& address);
  /// Loads on the calling thread and returns the asset, or nullptr after logging the error (tools, checks).
  static std::shared_ptr<Asset> LoadNow(const std::string& address);
  /// Builds an asset from the bytes of a file as if they were read at the address, on the calling thread;
  /// what it refers to is loaded from the content folder. It replaces what the catalog held at the address.
  /// nullptr after one error line (tools, checks).
  static std::shared_ptr<Asset> LoadFromMemory(const std::string& address, const std::vector<uint8_t>& bytes);
  /// Calls fn with the address and the error line of every load that fails from now on, on the frame loop,
  /// after the line is written; returns an id for RemoveFailureListener.
  static int AddFailureListener(std::function<void(const std::string& address, const std::string& error)> fn);
  static void RemoveFailureListener(int id);
  /// The asset if it has already been loaded.
  static std::shared_ptr<Asset> Find(const std::string& address);
  static const std::filesystem::path& ContentRoot();
  /// The scene that holds prefab templates; it never runs.
  static Scene& TemplateScene();

  struct Impl;
};

/// The content folder: $CV_CONTENT_DIR, else the folder the build was configured with.
std::filesystem::path DefaultContentRoot();

}  // namespace engine
