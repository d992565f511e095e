#include "engine/render/screenshot.h"

#include <algorithm>
#include <memory>

#include "engine/loop/engine.h"
#include "screenshot_queue.h"

namespace engine {

Color32 Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Color32 Picture::AtScreen(Vec2 screenPoint) const {
  if (!(screenPoint.x >= 0) || !(screenPoint.y >= 0) || screenPoint.x >= static_cast<float>(width) ||
      screenPoint.y >= static_cast<float>(height)) {
    return {0, 0, 0, 0};
  }
  int x = static_cast<int>(screenPoint.x);
  int row = height - 1 - static_cast<int>(screenPoint.y);
  return At(x, row);
}

bool Picture::IsUniform() const {
  if (rgba.size() < 4) return true;
  for (size_t i = 4; i + 3 < rgba.size(); i += 4) {
    if (!std::equal(rgba.begin() + static_cast<std::ptrdiff_t>(i),
                    rgba.begin() + static_cast<std::ptrdiff_t>(i) + 4, rgba.begin())) {
      return false;
    }
  }
  return true;
}

ScreenshotQueue* ScreenshotQueue::Find(Engine& engine) {
  return engine.FindService<ScreenshotQueue>();
}

ScreenshotQueue& ScreenshotQueue::Of(Engine& engine) {
  if (auto* q = Find(engine)) return *q;
  ScreenshotQueue& q = engine.SetService(std::make_shared<ScreenshotQueue>());
  ScreenshotQueue* raw = &q;
  Engine* e = &engine;
  // Whatever the window did not take is rendered offscreen once the frame is complete.
  engine.AddPhaseHook(FramePhase::Render, [raw, e] {
    for (const std::string& path : raw->TakeDue(e->FrameCount())) {
      Picture p = Screenshot::Render();
      if (!p.Empty()) Screenshot::SavePng(p, path);
    }
  });
  return q;
}

void ScreenshotQueue::Add(std::string path, uint64_t frame) {
  pending_.push_back({std::move(path), frame});
}

std::vector<std::string> ScreenshotQueue::TakeDue(uint64_t frame) {
  std::vector<std::string> due;
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [frame](const Request& r) { return r.frame > frame; });
  for (auto it = split; it != pending_.end(); ++it) due.push_back(std::move(it->path));
  pending_.erase(split, pending_.end());
  return due;
}

void Screenshot::Request(const std::string& path, uint64_t frame) {
  ScreenshotQueue::Of(Engine::Current()).Add(path, frame);
}

size_t Screenshot::Pending() {
  auto* q = Engine::Exists() ? ScreenshotQueue::Find(Engine::Current()) : nullptr;
  return q ? q->Pending() : 0;
}

}  // namespace engine
