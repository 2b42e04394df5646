/*
 * Parses JSON text into Json trees and pulls a marked value out of a larger data file. A
 * recursive-descent Reader moves one cursor p over a borrowed string. value() picks a branch from
 * the first non-space character. Objects and arrays loop until their closing bracket, so a comma
 * just before it is accepted. String escapes are not decoded: the character after a backslash is
 * kept as it is. parseJson allows one trailing ';', so the text that markedBlock returns for
 * "const X = {...};" parses whole.
 */
#include "json.hpp"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace places {

namespace {
// Reader holds only a reference, so the text must outlive it. p is both the read position and the
// offset reported by fail().
struct Reader {
  const std::string &s;
  size_t p = 0;
  [[noreturn]] void fail(const char *what) { throw std::runtime_error(std::string("json: ") + what + " at " + std::to_string(p)); }
  void ws() {
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
  }
  bool eat(char c) {
    ws();
    if (p < s.size() && s[p] == c) return ++p, true;
    return false;
  }
  Json value() {
    ws();
    if (p >= s.size()) fail("unexpected end");
    Json j;
    char c = s[p];
    if (c == '{') {
      ++p, j.kind = Json::Obj;
      while (!eat('}')) {
        ws();
        if (p >= s.size() || s[p] != '"') fail("expected key");
        std::string k = string();
        if (!eat(':')) fail("expected ':'");
        j.obj[k] = value();
        // After a member there must be a comma or a visible '}'. The '}' is left for the loop test
        // to eat, which is why {"a":1,} is accepted.
        if (!eat(',') && !(ws(), p < s.size() && s[p] == '}')) fail("expected ',' or '}'");
      }
    } else if (c == '[') {
      ++p, j.kind = Json::Arr;
      while (!eat(']')) {
        j.arr.push_back(value());
        if (!eat(',') && !(ws(), p < s.size() && s[p] == ']')) fail("expected ',' or ']'");
      }
    } else if (c == '"') {
      j.kind = Json::Str, j.str = string();
    } else if (s.compare(p, 4, "true") == 0) {
      j.kind = Json::Bool, j.b = true, p += 4;
    } else if (s.compare(p, 5, "false") == 0) {
      j.kind = Json::Bool, p += 5;
    } else if (s.compare(p, 4, "null") == 0) {
      p += 4;
    } else {
      // Takes the longest run of digits, signs, dots and exponent letters, then converts it with
      // std::stod.
      size_t q = p;
      while (q < s.size() && (std::isdigit(static_cast<unsigned char>(s[q])) || s[q] == '-' || s[q] == '+' || s[q] == '.' || s[q] == 'e' || s[q] == 'E')) ++q;
      if (q == p) fail("unexpected character");
      j.kind = Json::Num, j.num = std::stod(s.substr(p, q - p)), p = q;
    }
    return j;
  }
  std::string string() {
    std::string out;
    ++p;
    while (p < s.size() && s[p] != '"') {
      // The escaped character is copied literally: \" yields '"' and \n yields 'n'.
      if (s[p] == '\\' && p + 1 < s.size()) ++p;
      out += s[p++];
    }
    if (p >= s.size()) fail("unterminated string");
    ++p;
    return out;
  }
};
}  // namespace

const Json &Json::operator[](const std::string &k) const {
  auto it = obj.find(k);
  // A non-object also throws here, because kind is checked along with the lookup.
  if (kind != Obj || it == obj.end()) throw std::runtime_error("json: missing member " + k);
  return it->second;
}
const Json &Json::operator[](size_t i) const {
  if (kind != Arr || i >= arr.size()) throw std::runtime_error("json: index out of range");
  return arr[i];
}
// lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
int Json::i() const { return int(std::lround(d())); }
double Json::d() const {
  if (kind != Num) throw std::runtime_error("json: not a number");
  return num;
}

Json parseJson(const std::string &text) {
  Reader r{text};
  Json j = r.value();
  r.ws();
  // One ';' is allowed after the value, then only whitespace may follow.
  if (r.p < text.size() && text[r.p] == ';') ++r.p;
  r.ws();
  if (r.p != text.size()) r.fail("trailing text");
  return j;
}

std::string markedBlock(const std::string &file, const std::string &begin, const std::string &end) {
  // Uses the first occurrence of each marker. The block starts after the begin marker's line and
  // ends at the newline before the end marker. For example, "//B\nconst X = [1];\n//E" yields
  // "[1];".
  size_t b = file.find(begin), e = file.find(end);
  if (b == std::string::npos || e == std::string::npos || e < b) throw std::runtime_error("marker " + begin + " not found");
  b = file.find('\n', b);
  e = file.rfind('\n', e);
  std::string block = file.substr(b + 1, e - b - 1);
  size_t v = block.find_first_of("{[");
  if (v == std::string::npos) throw std::runtime_error("no value after " + begin);
  return block.substr(v);
}

}  // namespace places
