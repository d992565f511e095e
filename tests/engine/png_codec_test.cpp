// PNG files read into 8-bit RGBA whatever their kind (grey, palette, transparency, 16-bit samples), files
// that are not whole PNGs refused with a reason, and screenshots written and read back unchanged.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/media_decode.h"

using namespace engine;

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG of one row per entry of rows (each row's bytes as stored, without its filter byte).
std::vector<uint8_t> Png(uint32_t width, uint8_t depth, uint8_t colourType,
                         const std::vector<std::vector<uint8_t>>& rows,
                         const std::vector<uint8_t>& palette = {},
                         const std::vector<uint8_t>& transparency = {}) {
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, width);
  Put32(header, static_cast<uint32_t>(rows.size()));
  header.insert(header.end(), {depth, colourType, 0, 0, 0});
  Chunk(out, "IHDR", header);
  if (!palette.empty()) Chunk(out, "PLTE", palette);
  if (!transparency.empty()) Chunk(out, "tRNS", transparency);
  std::vector<uint8_t> raw;
  for (const auto& row : rows) {
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  EXPECT_EQ(compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  packed.resize(size);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

struct KindCase {
  const char* name;
  std::vector<uint8_t> file;
  std::vector<uint8_t> rgba;  // the two pixels of the first row
};

class PngKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PngKinds, EveryKindReadsAsEightBitRgba) {
  const KindCase& c = GetParam();
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodeImage(c.file, image, error)) << error;
  EXPECT_EQ(image.width, 2);
  ASSERT_EQ(image.rgba.size(), static_cast<size_t>(image.width * image.height * 4));
  EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 8), c.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngKinds,
    ::testing::Values(
        KindCase{"Rgba", Png(2, 8, 6, {{10, 20, 30, 40, 50, 60, 70, 80}}), {10, 20, 30, 40, 50, 60, 70, 80}},
        KindCase{"Rgb", Png(2, 8, 2, {{10, 20, 30, 40, 50, 60}}), {10, 20, 30, 255, 40, 50, 60, 255}},
        KindCase{"Grey", Png(2, 8, 0, {{0, 200}}), {0, 0, 0, 255, 200, 200, 200, 255}},
        // Two bits a sample, 0 and 3: black and white.
        KindCase{"TwoBitGrey", Png(2, 2, 0, {{0x30}}), {0, 0, 0, 255, 255, 255, 255, 255}},
        KindCase{"GreyWithAlpha", Png(2, 8, 4, {{100, 0, 100, 255}}), {100, 100, 100, 0, 100, 100, 100, 255}},
        // 16-bit samples keep their high byte.
        KindCase{"SixteenBitRgb",
                 Png(2, 16, 2, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0, 0, 0, 0xFF, 0xFF}}),
                 {0x12, 0x56, 0x9A, 255, 0, 0, 0xFF, 255}},
        // Palette entry 1 is half transparent, entry 0 opaque (no tRNS entry).
        KindCase{"PaletteWithTransparency",
                 Png(2, 8, 3, {{1, 0}}, {255, 0, 0, 0, 0, 255}, {128}),
                 {0, 0, 255, 255, 255, 0, 0, 128}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(PngFiles, WhatIsNotAWholePngIsRefusedWithAReason) {
  const std::vector<uint8_t> good = Png(2, 8, 6, {{1, 2, 3, 4, 5, 6, 7, 8}});
  DecodedImage image;
  std::string error;
  EXPECT_FALSE(DecodeImage({}, image, error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(DecodeImage(std::vector<uint8_t>(good.begin(), good.begin() + 40), image, error));
  EXPECT_NE(error.find("cannot decode image"), std::string::npos);
  EXPECT_GT(error.size(), std::string("cannot decode image: ").size()) << "the cause is given";
  // A side beyond any texture is refused before anything is allocated for it.
  error.clear();
  EXPECT_FALSE(DecodeImage(Png(20000, 8, 0, {std::vector<uint8_t>(20000, 0)}), image, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(image.rgba.empty());
}

TEST(PngFiles, AWrittenPictureReadsBackUnchanged) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 3 * 2 * 4; ++i) rgba.push_back(static_cast<uint8_t>(i * 11));
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "cv_png_round_trip.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(path, 3, 2, rgba.data(), error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedImage image;
  ASSERT_TRUE(DecodeImage(bytes, image, error)) << error;
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.rgba, rgba);
  EXPECT_FALSE(WritePng((std::filesystem::path(::testing::TempDir()) / "no-such-dir" / "x.png").string(), 3,
                        2, rgba.data(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
