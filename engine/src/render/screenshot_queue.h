// Screenshots asked for by frame: the window platform takes them from its back buffer before presenting,
// and what is left at the end of a frame is rendered offscreen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Engine;

class ScreenshotQueue {
 public:
  /// The running engine's queue, made (with its end-of-frame hook) on first use.
  static ScreenshotQueue& Of(Engine& engine);
  /// The engine's queue if one was made.
  static ScreenshotQueue* Find(Engine& engine);

  void Add(std::string path, uint64_t frame);
  /// The paths due at this frame (asked for it or an earlier one), removed from the queue.
  std::vector<std::string> TakeDue(uint64_t frame);
  size_t Pending() const { return pending_.size(); }

 private:
  struct Request {
    std::string path;
    uint64_t frame;
  };
  std::vector<Request> pending_;
};

}  // namespace engine
