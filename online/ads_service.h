// The rewarded-video advertising service the game talks to. Here it is a stand-in with the same behaviour:
// a placement becomes ready a load time after initialisation and after each show, and a shown advert reports
// finished, skipped or failed on the frame loop. Headless (and in tests) the outcome is chosen beforehand;
// with a window, a full-screen advert panel with a countdown and a close control decides it.
#pragma once

#include <functional>
#include <memory>
#include <string>

enum class ShowResult { Finished, Skipped, Failed };

/// The show options: the result callback.
struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

/// What presents an advert and reports how the viewing ended; the window's panel is one.
class AdvertPresenter {
 public:
  virtual ~AdvertPresenter() = default;
  /// Shows the advert; done reports the outcome later, on the frame loop.
  virtual void Present(const std::string& placementId, std::function<void(ShowResult)> done) = 0;
};

class AdsService {
 public:
  /// Seconds of frame time a placement takes to become ready.
  static constexpr float kLoadSeconds = 1.f;

  /// The service of the running engine.
  static AdsService& Get();

  void Initialize(const std::string& gameId, bool testMode);
  bool IsInitialized() const { return initialized_; }
  /// What the last initialisation gave.
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }
  bool IsReady(const std::string& placementId) const;
  void Show(const std::string& placementId, ShowOptions options);

  /// Without a presenter, every advert ends with this outcome in the next frame.
  void SetHeadlessOutcome(ShowResult outcome) { headlessOutcome_ = outcome; }
  void SetPresenter(std::shared_ptr<AdvertPresenter> presenter) { presenter_ = std::move(presenter); }
  int ShowCount() const { return shows_; }

 private:
  void StartLoading();
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  double readyAt_ = -1;  // frame time at which the placement is ready; -1 while not loading
  bool showing_ = false;
  int shows_ = 0;
  ShowResult headlessOutcome_ = ShowResult::Finished;
  std::shared_ptr<AdvertPresenter> presenter_;
};
