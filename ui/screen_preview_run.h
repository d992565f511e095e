// ScreenPreviewRun: the program's --screen option. Logs in as a new player on a backend in memory, opens the
// named screen in the chosen language with its sample data, writes its picture and ends the run.
#pragma once

#include <memory>
#include <string>

#include "core/language.h"
#include "engine/loop/task.h"
#include "engine/scene/component.h"
#include "online/backend_client.h"
#include "ui/screen_preview.h"

class ScreenPreviewRun : public engine::Component {
 public:
  ScreenPreview::Screen screen = ScreenPreview::Screen::Start;
  int variant = 0;
  /// None leaves the new player without a language (the start screen then asks for one).
  语言枚举 language = 语言枚举::English;
  /// The PNG to write.
  std::string picture;
  /// The backend the game's client talks to; the sample leaderboard is written to it.
  std::shared_ptr<BackendTransport> transport;

  /// Set when the screen could not be reached; the picture is then not written.
  static inline bool failed = false;
  /// Set when the screen has no state of that number.
  static inline bool noSuchState = false;

 protected:
  void Start() override;

 private:
  engine::Task Run();
  void Fail(const std::string& why);
};
