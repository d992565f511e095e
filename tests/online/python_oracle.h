// Runs Python's json module as an independent judge of the stored JSON texts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace oracle {

inline std::filesystem::path TempFile(const std::string& stem, const std::string& bytes) {
  static int counter = 0;
  auto path = std::filesystem::temp_directory_path() /
              ("cv_oracle_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + stem);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

/// Runs the script with the given files as arguments (their contents passed as raw bytes) and returns what it
/// printed, without the final newline.
inline std::string RunPython(const std::string& script, const std::vector<std::string>& inputs = {}) {
  std::vector<std::filesystem::path> files{TempFile("script.py", script)};
  std::string command = "PYTHONIOENCODING=utf-8 python3 '" + files[0].string() + "'";
  for (const auto& input : inputs) {
    files.push_back(TempFile("input", input));
    command += " '" + files.back().string() + "'";
  }
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr) << "python3 could not be started";
  if (pipe) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0) << "python3 failed: " << out;
  }
  for (const auto& f : files) std::filesystem::remove(f);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

/// Python's text of a value with the writer settings of the stored values: no white space, non-ASCII kept.
inline const char* kDump = "json.dumps(value, separators=(',', ':'), ensure_ascii=False)";

}  // namespace oracle
