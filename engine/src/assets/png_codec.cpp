// PNG files through libpng: read into 8-bit RGBA rows, as the renderer's textures take them, and written
// from them for screenshots. No video library is needed, so headless runs start without one.
#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "media_decode.h"

namespace engine {

namespace {

// The largest side read: beyond it no texture could hold the picture.
constexpr png_uint_32 kMaxSide = 16384;

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
  char message[256] = "";
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (count > r->bytes->size() - r->at) png_error(png, "the file ends early");
  std::memcpy(out, r->bytes->data() + r->at, count);
  r->at += count;
}

void Failed(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", message);
  png_longjmp(png, 1);
}

void Warned(png_structp, png_const_charp) {}

// libpng reports a failure by jumping back here: the function holds no object that needs destroying
// between the jump's start and its end but the caller's, which outlive it.
bool ReadPng(Reader& reader, DecodedImage& out, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, Failed, Warned);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_read_fn(png, &reader, ReadBytes);
  png_read_info(png, info);
  // Every kind of PNG becomes 8-bit RGBA: palettes, grey and transparency expanded, 16-bit samples cut to
  // their high byte, an opaque alpha added where the file has none; no gamma correction.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
  if (static_cast<size_t>(width) * height > static_cast<size_t>(INT_MAX) / 4)
    png_error(png, "image too large");
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    error = "cannot decode image: not a PNG file";
    return false;
  }
  Reader reader{&bytes};
  std::vector<png_bytep> rows;
  DecodedImage image;
  if (!ReadPng(reader, image, rows)) {
    error = std::string("cannot decode image: ") + (reader.message[0] ? reader.message : "out of memory");
    return false;
  }
  out = std::move(image);
  return true;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error) {
  if (width <= 0 || height <= 0 || width > INT_MAX / 4 / height) {
    error = "no picture";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, width * 4, nullptr)) {
    error = image.message[0] ? image.message : "cannot write the file";
    return false;
  }
  return true;
}

}  // namespace engine
