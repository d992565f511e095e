// TipsUI: the item detail popup of the collected-item strip, and the first-time tips panel it sits on. The
// panel stays up the first time for a profile that has never seen it and is hidden every later time; the
// popup (a separate object, so it works while the panel is hidden) shows a row's item and removes one take.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/live_instance.h"
#include "engine/base/math.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

class TipsUI : public engine::Component {
 public:
  /// The popup's background per quality: entry 品质 - 1.
  std::vector<engine::Color> Colors;
  /// The detail popup, with an image whose colour is the quality colour.
  engine::Handle<engine::GameObject> 信息;
  engine::Handle<engine::Text> 信息_名字;
  engine::Handle<engine::Text> 信息_描述;
  engine::Handle<engine::Image> 信息图标;
  /// The popup of the running content, from its wake-up until it is destroyed.
  static TipsUI* Instance() { return LiveInstance<TipsUI>::Get(); }
  /// What the popup's remove button runs: the action of the row clicked last; never cleared.
  std::function<void()> RemoveAction;

  /// Fills the popup, tints it by quality, shows it and pops it (1.1 then 1 over 0.15 s each, scaled time).
  void Show信息(const std::string& name, const std::string& Desc, int 品质,
                const std::shared_ptr<engine::Sprite>& icon);
  /// Runs RemoveAction when one is set; the popup stays open.
  void RemoveItem();

 protected:
  void Awake() override;
  /// First time for the profile: marks it seen and keeps the panel up; else hides the panel.
  void Start() override;
  void OnDestroy() override;
};
