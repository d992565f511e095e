// Decoding of image and sound files into plain memory; safe on a worker thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct DecodedSound {
  int sampleRate = 0;
  int channels = 0;
  float length = 0;
  std::vector<int16_t> samples;
};

/// PNG into 8-bit RGBA rows, top row first.
bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error);
/// Writes 8-bit RGBA rows (top row first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);
/// RIFF WAVE with 8- or 16-bit PCM into 16-bit samples.
bool DecodeWav(const std::vector<uint8_t>& bytes, DecodedSound& out, std::string& error);

}  // namespace engine
