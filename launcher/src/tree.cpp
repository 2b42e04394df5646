/*
 * Indexes the embedded files under one folder and cleans request paths for lookup in that index.
 * Tree::root fills a map from relative path to FileView plus a set of directory prefixes, and find
 * and isDir then only read them. cleanPath turns a request target into a relative path that find
 * can take, or refuses it.
 */
#include "tree.hpp"

#include <vector>

namespace voq {

// Two passes: the first creates every key and records each parent directory, so "game/img/a/b.png"
// gives "img/a/b.png" with "img" and "img/a"; the second stores views whose names are those keys.
// Paths outside the folder are skipped, and for a duplicate path the last entry wins.
bool Tree::root(std::string_view folder, std::string* error, const EmbeddedFile* files,
                std::size_t count) {
  files_.clear();
  dirs_.clear();
  std::string prefix(folder);
  prefix += '/';
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view path(files[i].path);
    if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size()) continue;
    std::string rel(path.substr(prefix.size()));
    files_[rel] = FileView{};
    for (std::size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1))
      dirs_[rel.substr(0, slash)] = true;
  }
  // Names point into the map's own keys, which never move.
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view path(files[i].path);
    if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size()) continue;
    auto it = files_.find(path.substr(prefix.size()));
    it->second = FileView{it->first, files[i].data, files[i].size};
  }
  if (files_.empty()) {
    if (error) *error = "open " + std::string(folder) + ": file does not exist";
    return false;
  }
  // The empty path is the root, so "/" counts as a directory and serves index.html.
  dirs_[""] = true;
  return true;
}

const FileView* Tree::find(std::string_view rel) const {
  auto it = files_.find(rel);
  return it == files_.end() ? nullptr : &it->second;
}

bool Tree::isDir(std::string_view rel) const { return dirs_.find(rel) != dirs_.end(); }

static int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Fails on a target not starting with '/', a bad escape, or a NUL or backslash, literal or
// decoded; '..' never climbs above the root. "/a/%2e%2e/../b/" gives "b" with trailingSlash set,
// and "/" gives an empty rel.
bool cleanPath(std::string_view target, std::string* rel, bool* trailingSlash) {
  if (target.empty() || target.front() != '/') return false;
  std::string decoded;
  decoded.reserve(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    char c = target[i];
    if (c == '%') {
      if (i + 2 >= target.size()) return false;
      int hi = hexValue(target[i + 1]), lo = hexValue(target[i + 2]);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    if (c == '\0' || c == '\\') return false;
    decoded += c;
  }
  std::vector<std::string_view> parts;
  std::string_view rest(decoded);
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  rel->clear();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) *rel += '/';
    *rel += parts[i];
  }
  if (trailingSlash) *trailingSlash = decoded.size() > 1 && decoded.back() == '/';
  return true;
}

}  // namespace voq
