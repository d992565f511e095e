// The program: boots the engine and runs the frame loop.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace {
void Usage() {
  engine::Log::Info("usage: chroma_volley [--frames N] [--seed N]");
}
}  // namespace

int main(int argc, char** argv) {
  int64_t frames = 600;
  engine::EngineOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::strtoll(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && i + 1 < argc) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else {
      Usage();
      return arg == "--help" ? 0 : 2;
    }
  }
  options.headless = true;
  engine::Engine engine(options);
  engine::Log::Info("Chroma Volley: no window yet, running the engine headless for " + std::to_string(frames) +
                    " frames");
  engine.Boot();
  engine.Run(frames);
  engine::Log::Info("Chroma Volley: ran " + std::to_string(engine.FrameCount()) + " frames");
  return 0;
}
