// PNG reading and writing through libpng; no time stamps or text chunks, so the
// same pixels always give the same bytes.
#pragma once
#include <string>

#include "raster.hpp"

namespace art {

// Writes the pixels (with alpha = true, else opaque) in the smallest form we make: indexed where
// the colours fit a palette. Throws std::runtime_error on failure.
void writePng(const std::string &path, const Image &im, bool alpha = true);
// Plain RGBA (or RGB), for the 256 x 256 image inside the .ico, which icon readers expect so.
std::string encodePng(const Image &im, bool alpha = true);
// Reads any 8-bit PNG into RGBA. Also reports whether the file had an alpha channel.
Image readPng(const std::string &path, bool *hadAlpha = nullptr);

// Creates the parent folders of a path.
void makeParents(const std::string &path);

}  // namespace art
