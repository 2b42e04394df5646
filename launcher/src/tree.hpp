// The served tree: files packed into the executable at build time, read-only.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace voq {

struct EmbeddedFile {
  const char* path;            // "game/js/game.js"
  const unsigned char* data;
  std::size_t size;
};

// Written by the build's embed step.
extern const EmbeddedFile embeddedFiles[];
extern const std::size_t embeddedCount;

struct FileView {
  std::string_view name;       // path relative to the root, "js/game.js"
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

class Tree {
 public:
  // Roots the tree at a folder of the packed files; false (and a reason) when it holds nothing.
  bool root(std::string_view folder, std::string* error,
            const EmbeddedFile* files = embeddedFiles, std::size_t count = embeddedCount);

  // A cleaned relative path ("" is the root). Directories answer with their index.html.
  const FileView* find(std::string_view rel) const;
  bool isDir(std::string_view rel) const;
  const std::map<std::string, FileView, std::less<>>& files() const { return files_; }

 private:
  std::map<std::string, FileView, std::less<>> files_;
  std::map<std::string, bool, std::less<>> dirs_;
};

// Turns a request target's path into a tree path: percent-decoded, "." and ".." resolved
// inside the root, no NUL or backslash. False for anything that cannot name a file.
bool cleanPath(std::string_view target, std::string* rel, bool* trailingSlash);

}  // namespace voq
