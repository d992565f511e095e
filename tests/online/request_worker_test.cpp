// Requests still queued when the game quits: the worker finishes them within its limit and logs the rest.
#include "online/request_worker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "engine/base/log.h"

namespace {

using namespace std::chrono_literals;

TEST(RequestWorker, FinishesEveryQueuedJobBeforeItStops) {
  engine::LogCapture log;
  int ran = 0;
  {
    RequestWorker worker(10s);
    for (int i = 0; i < 200; ++i) worker.Push([&ran] { ++ran; });
  }
  EXPECT_EQ(ran, 200);
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

TEST(RequestWorker, PastTheLimitTheRestIsLoggedAsNotSent) {
  engine::LogCapture log;
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  int ran = 0;
  auto worker = std::make_unique<RequestWorker>(0ms);
  worker->Push([&ran, &started, released] {
    started.set_value();
    released.wait();
    ++ran;
  });
  for (int i = 0; i < 5; ++i) worker->Push([&ran] { ++ran; });
  started.get_future().wait();
  worker->Stop();
  release.set_value();
  worker.reset();
  EXPECT_EQ(ran, 1) << "the running job finishes; none starts after the limit";
  EXPECT_THAT(log.Errors(),
              ::testing::ElementsAre("backend: 5 requests were still queued at shutdown and were not sent"));
}

}  // namespace
