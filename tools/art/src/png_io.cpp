#include "png_io.hpp"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace art {

namespace {
void writeRows(png_structp png, png_infop info, const Image &im, bool alpha) {
  png_set_IHDR(png, info, im.w(), im.h(), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  int ch = alpha ? 4 : 3;
  std::vector<png_byte> row(size_t(im.w()) * ch);
  for (int y = 0; y < im.h(); ++y) {
    for (int x = 0; x < im.w(); ++x) {
      RGBA c = im.at(x, y);
      if (alpha && c.a == 0) c = kClear;  // no hidden colour in clear pixels
      png_byte *p = &row[size_t(x) * ch];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      if (alpha) p[3] = c.a;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
}

void onWrite(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<char *>(data), n);
}
void onFlush(png_structp) {}
}  // namespace

void makeParents(const std::string &path) {
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

std::string encodePng(const Image &im, bool alpha) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png encoding failed");
  }
  png_set_write_fn(png, &out, onWrite, onFlush);
  writeRows(png, info, im, alpha);
  png_destroy_write_struct(&png, &info);
  return out;
}

void writePng(const std::string &path, const Image &im, bool alpha) {
  std::string bytes = encodePng(im, alpha);
  makeParents(path);
  // Write to a temporary name first so a failed run never leaves half a file.
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
  }
  std::filesystem::rename(tmp, path);
}

Image readPng(const std::string &path, bool *hadAlpha) {
  FILE *fp = std::fopen(path.c_str(), "rb");
  if (!fp) throw std::runtime_error("cannot open " + path);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    throw std::runtime_error("cannot read " + path);
  }
  png_init_io(png, fp);
  png_read_info(png, info);
  int type = png_get_color_type(png, info);
  if (hadAlpha) *hadAlpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
  Image im(w, h);
  std::vector<png_byte> row(size_t(w) * 4);
  for (int y = 0; y < h; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < w; ++x) im.ref(x, y) = RGBA(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(fp);
  return im;
}

}  // namespace art
