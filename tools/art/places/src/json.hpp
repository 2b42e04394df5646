// A small JSON reader for the placement blocks of the page's data files.
// Accepts trailing commas (the page's tables use them); numbers are doubles.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace places {

struct Json {
  enum Kind { Null, Bool, Num, Str, Arr, Obj } kind = Null;
  double num = 0;
  bool b = false;
  std::string str;
  std::vector<Json> arr;
  std::map<std::string, Json> obj;

  const Json &operator[](const std::string &k) const;  // throws when missing
  const Json &operator[](size_t i) const;              // throws when out of range
  bool has(const std::string &k) const { return kind == Obj && obj.count(k); }
  size_t size() const { return kind == Arr ? arr.size() : obj.size(); }
  int i() const;  // whole number (rounded)
  double d() const;
};

// Throws std::runtime_error with the offset of the first error.
Json parseJson(const std::string &text);

// The text between the line holding `begin` and the line holding `end`, from the first
// '{' or '[' on: the value of a marked block such as "const X = {...};".
std::string markedBlock(const std::string &file, const std::string &begin, const std::string &end);

}  // namespace places
