// Tweens of scale, local position and plain float values; ease-out-quadratic unless told linear.
//
// A tween takes its start value when it is made. It advances at the tween step of every frame from the one it
// was made in (tweens made inside a tween's completion start on the next frame), on scaled time unless set
// unscaled. On reaching its duration it sets the end value exactly, leaves the list, then runs its
// completion, which may start further tweens. Kill stops the tweens of a target where they are, without
// completing them. A tween whose target is gone stops silently.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace engine {

class Transform;

enum class Ease { OutQuad, Linear };

/// Evaluates an ease at progress t in [0, 1].
float Evaluate(Ease ease, float t);

class Tween {
 public:
  Tween() = default;
  Tween& SetEase(Ease ease);
  /// Advances on unscaled time.
  Tween& SetUnscaled(bool unscaled = true);
  /// Makes the end value relative to the start value.
  Tween& SetRelative(bool relative = true);
  Tween& OnComplete(std::function<void()> fn);
  /// On completion (after OnComplete's function), a scale tween of the same transform to `to` over
  /// `duration` starts, with the default ease and this tween's time scale, if the transform still lives:
  /// what starting it from OnComplete does, without a function to keep. For scale tweens.
  Tween& ThenScale(Vec3 to, float duration);
  bool IsActive() const;
  void Kill();

  struct State;

 private:
  friend class Tweens;
  Tween(uint64_t tweens, uint32_t slot, uint32_t generation)
      : tweens_(tweens), slot_(slot), generation_(generation) {}
  // The state while the tween is listed; nullptr once it has finished, or without its engine.
  State* Find() const;
  uint64_t tweens_ = 0;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

class Tweens {
 public:
  /// Tweens the local scale.
  static Tween Scale(Transform& t, Vec3 to, float duration);
  static Tween Scale(Transform& t, float uniform, float duration) {
    return Scale(t, {uniform, uniform, uniform}, duration);
  }
  /// Tweens the local position.
  static Tween LocalMove(Transform& t, Vec3 to, float duration);
  /// Tweens the local y position only.
  static Tween LocalMoveY(Transform& t, float y, float duration);
  /// Tweens a float that lives inside owner (an image's fill amount, say); killed by the key.
  static Tween Float(const Object& owner, const void* key, float* value, float to, float duration);
  /// Stops every tween of the target (a transform, or the key of a float tween) without completing them.
  static int Kill(const void* target);
  static size_t Count();

  // The engine's side.
  Tweens();
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
  void Advance(float deltaTime, float unscaledDeltaTime);

 private:
  friend class Tween;
  // States live in reused slots, listed in creation order: a hit's squash makes no allocation once the slots
  // have grown to the game's need.
  static Tween Add(Tween::State&& s);
  void Free(uint32_t slot);

  uint64_t id_;
  std::vector<Tween::State> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> added_;
  std::vector<uint32_t> completed_;
  bool advancing_ = false;
};

}  // namespace engine
