// The load on a running chroma_volley_server: many clients at once, each logging in and making a seeded mix
// of reads and writes, then every acknowledged write read back. Shared by the load test and its benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cv_test {

struct LoadFigures {
  std::size_t requests = 0;
  /// Requests that got no answer or an error answer.
  std::size_t errors = 0;
  /// Acknowledged values or statistics not found when read back afterwards.
  std::size_t lostWrites = 0;
  std::size_t acknowledgedWrites = 0;
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  /// The first few problems, for a failure message.
  std::vector<std::string> problems;
};

/// Runs clients threads at once against the server on the loopback port, each logging in and then making
/// operations mixed calls; the read-back afterwards is not timed.
LoadFigures RunServerLoad(int port, int clients, int operations, std::uint32_t seed);

}  // namespace cv_test
