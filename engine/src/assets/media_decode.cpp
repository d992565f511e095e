#include "media_decode.h"

#include <cstring>

namespace engine {

namespace {
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool DecodeWav(const std::vector<uint8_t>& bytes, DecodedSound& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  size_t pos = 12;
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = U32(chunk + 4);
    size_t body = pos + 8;
    if (size > bytes.size() - body) {
      error = "chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = static_cast<int>(U32(chunk + 12));
      bits = U16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
    }
    pos = body + size + (size & 1);
  }
  if (format != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 8 || rate <= 0) {
    error = "only 8- or 16-bit PCM is supported";
    return false;
  }
  if (!data) {
    error = "no sample data";
    return false;
  }
  size_t bytesPerSample = static_cast<size_t>(bits / 8);
  size_t count = dataSize / bytesPerSample;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (bits == 16) {
      out.samples[i] = static_cast<int16_t>(U16(data + i * 2));
    } else {
      out.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
    }
  }
  out.channels = channels;
  out.sampleRate = rate;
  out.length = static_cast<float>(static_cast<double>(count / static_cast<size_t>(channels)) / rate);
  return true;
}

}  // namespace engine
