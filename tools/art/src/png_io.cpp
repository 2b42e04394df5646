#include "png_io.hpp"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace art {

namespace {
void onWrite(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<char *>(data), n);
}
void onFlush(png_structp) {}

// The pixel as stored: clear pixels carry no hidden colour, so they are all one colour.
RGBA stored(RGBA c, bool alpha) {
  if (!alpha) c.a = 255;
  return c.a == 0 ? kClear : c;
}
uint32_t key(RGBA c) { return (uint32_t(c.a) << 24) | c.rgb(); }

// Up to 256 colours: the palette in key order (the clear and see-through ones first, so the tRNS
// chunk stays short), else empty.
std::vector<RGBA> paletteOf(const Image &im, bool alpha) {
  std::set<uint32_t> seen;
  for (int y = 0; y < im.h(); ++y)
    for (int x = 0; x < im.w(); ++x)
      if (seen.insert(key(stored(im.at(x, y), alpha))).second && seen.size() > 256) return {};
  std::vector<RGBA> pal;
  for (uint32_t k : seen) pal.push_back(RGBA(uint8_t(k >> 16), uint8_t(k >> 8), uint8_t(k), uint8_t(k >> 24)));
  return pal;
}

// One encoding: indexed when a palette is given, else RGB(A); `filters` is libpng's filter mask.
std::string encodeWith(const Image &im, bool alpha, const std::vector<RGBA> &pal, int filters) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::map<uint32_t, png_byte> index;
  std::vector<png_color> colours;
  std::vector<png_byte> trans;
  for (const RGBA &c : pal) {
    index[key(c)] = png_byte(colours.size());
    colours.push_back({c.r, c.g, c.b});
    if (c.a < 255) trans.push_back(c.a);
  }
  const bool indexed = !pal.empty();
  const int ch = indexed ? 1 : alpha ? 4 : 3;
  std::vector<png_byte> row(size_t(im.w()) * ch);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png encoding failed");
  }
  png_set_write_fn(png, &out, onWrite, onFlush);
  png_set_IHDR(png, info, im.w(), im.h(), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    png_set_PLTE(png, info, colours.data(), int(colours.size()));
    if (!trans.empty()) png_set_tRNS(png, info, trans.data(), int(trans.size()), nullptr);
  }
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  png_write_info(png, info);
  for (int y = 0; y < im.h(); ++y) {
    for (int x = 0; x < im.w(); ++x) {
      RGBA c = stored(im.at(x, y), alpha);
      png_byte *p = &row[size_t(x) * ch];
      if (indexed) {
        p[0] = index[key(c)];
      } else {
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
        if (alpha) p[3] = c.a;
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
}  // namespace

void makeParents(const std::string &path) {
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

std::string encodePng(const Image &im, bool alpha) {
  return encodeWith(im, alpha, {}, PNG_ALL_FILTERS);
}

void writePng(const std::string &path, const Image &im, bool alpha) {
  // The pages fetch these over slow links: a palette wherever the colours fit, and of no filtering
  // (best for flat pixel art) and libpng's choice per row (gradients), the smaller.
  std::vector<RGBA> pal = paletteOf(im, alpha);
  std::string bytes = encodeWith(im, alpha, pal, PNG_FILTER_NONE);
  if (std::string other = encodeWith(im, alpha, pal, PNG_ALL_FILTERS); other.size() < bytes.size())
    bytes = std::move(other);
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
