/*
 * Answers each HTTP request the local server reads, with the helpers it uses. Routes::handle
 * rejects any Host that is not a loopback name, then serves three control endpoints (/__ping,
 * /__open, /__quit) and otherwise files from the embedded tree, with at most one byte range per
 * request. The file path goes through cleanPath, the range through parseRange and the type through
 * contentType, and each body is a span into the tree's data rather than a copy. lastPing and
 * windowOpen are process-wide atomics; a ping stamps lastPing with wallNanos through the
 * Routes::lastPing pointer.
 */
#include <cstring>

#include "voq.hpp"

namespace voq {

std::atomic<std::int64_t> lastPing{0};
std::atomic<std::int32_t> windowOpen{0};

std::int64_t wallNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// ASCII-only case folding; bytes outside A to Z are compared as they are.
static bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A page on another site can reach us through DNS rebinding, but its requests then
// carry that site's name in Host; only loopback names get an answer.
bool loopbackHost(std::string_view host) {
  std::string_view name = host, port;
  if (!host.empty() && host.front() == '[') {
    std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    name = host.substr(0, close + 1);
    port = host.substr(close + 1);
  } else if (std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    port = host.substr(colon);
  }
  if (!port.empty()) {
    if (port.size() < 2 || port.size() > 6 || port.front() != ':') return false;
    for (char c : port.substr(1))
      if (c < '0' || c > '9') return false;
  }
  return name == "127.0.0.1" || name == "[::1]" || iequals(name, "localhost");
}

// "img.v/a" has no extension because its last dot precedes the last slash; "a.tar.gz" gives "gz".
static std::string_view extensionOf(std::string_view name) {
  std::size_t slash = name.rfind('/');
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot + 1);
}

std::string_view contentType(std::string_view name, const unsigned char* data, std::size_t size) {
  static const std::pair<std::string_view, std::string_view> byExtension[] = {
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},
      {"mp3", "audio/mpeg"},
      {"ttf", "font/ttf"},
      {"woff2", "font/woff2"},
      {"woff", "font/woff"},
      {"webmanifest", "application/manifest+json"},
      {"txt", "text/plain; charset=utf-8"},
  };
  // The extension wins, compared case-insensitively; the byte checks below run only when it is
  // missing or not in the table.
  std::string_view ext = extensionOf(name);
  for (const auto& [e, type] : byExtension)
    if (!ext.empty() && iequals(ext, e)) return type;

  // Else from the first bytes.
  auto starts = [&](std::string_view magic) {
    return size >= magic.size() && std::memcmp(data, magic.data(), magic.size()) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts("\xff\xd8\xff")) return "image/jpeg";
  if (starts("GIF8")) return "image/gif";
  if (starts("ID3") || (size >= 2 && data[0] == 0xff && (data[1] & 0xe0) == 0xe0)) return "audio/mpeg";
  if (starts("wOF2")) return "font/woff2";
  if (starts(std::string_view("\x00\x01\x00\x00", 4))) return "font/ttf";
  // Leading whitespace is skipped before looking for an HTML start, which is matched
  // case-insensitively.
  std::size_t i = 0;
  while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
  std::string_view head(reinterpret_cast<const char*>(data) + i, std::min<std::size_t>(size - i, 14));
  if (iequals(head.substr(0, 14), "<!doctype html") || iequals(head.substr(0, 5), "<html"))
    return "text/html; charset=utf-8";
  // Any control byte other than tab, newline, carriage return or form feed in the first 512 bytes
  // marks the data as binary.
  for (std::size_t j = 0; j < std::min<std::size_t>(size, 512); ++j)
    if (data[j] < 0x20 && data[j] != '\t' && data[j] != '\n' && data[j] != '\r' && data[j] != '\f')
      return "application/octet-stream";
  return "text/plain; charset=utf-8";
}

static bool parseNumber(std::string_view s, std::size_t* out) {
  // At most 18 digits, so the value stays below 10^18 and cannot overflow a 64-bit size_t.
  if (s.empty() || s.size() > 18) return false;
  std::size_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  *out = n;
  return true;
}

static std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Returns 1 with first and count set, -1 when the range cannot be satisfied, and 0 when the header
// is ignored and the whole file is served. With size 1000, "bytes=-200" gives 800 and 200,
// "bytes=900-2000" is clipped to 900 and 100, and "bytes=1000-" gives -1.
int parseRange(std::string_view header, std::size_t size, std::size_t* first, std::size_t* count) {
  header = trim(header);
  if (header.substr(0, 6) != "bytes=") return 0;
  std::string_view ranges = trim(header.substr(6));
  if (ranges.find(',') != std::string_view::npos) return 0;  // several ranges: the whole file
  std::size_t dash = ranges.find('-');
  if (dash == std::string_view::npos) return 0;
  std::string_view a = trim(ranges.substr(0, dash)), b = trim(ranges.substr(dash + 1));
  std::size_t x = 0, y = 0;
  if (a.empty()) {  // the last y bytes
    if (!parseNumber(b, &y)) return 0;
    if (y == 0 || size == 0) return -1;
    if (y > size) y = size;
    *first = size - y;
    *count = y;
    return 1;
  }
  if (!parseNumber(a, &x)) return 0;
  if (!b.empty() && (!parseNumber(b, &y) || y < x)) return 0;
  if (x >= size) return -1;
  std::size_t last = b.empty() || y >= size ? size - 1 : y;
  *first = x;
  *count = last - x + 1;
  return 1;
}

// An escape is decoded only when two hex digits follow it; otherwise the percent sign is kept as
// it is.
static std::string percentDecode(std::string_view s, bool plusIsSpace) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+' && plusIsSpace) c = ' ';
    else if (c == '%' && i + 2 < s.size()) {
      auto hex = [](char h) {
        return h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      };
      int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        c = static_cast<char>(hi * 16 + lo);
        i += 2;
      }
    }
    out += c;
  }
  return out;
}

// The first pair whose decoded key matches wins; a key without '=' yields an empty value, as does
// a missing key. "to=sup%70ort&x=1" with key "to" gives "support".
std::string queryValue(std::string_view query, std::string_view key) {
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    std::size_t eq = pair.find('=');
    std::string k = percentDecode(pair.substr(0, eq), true);
    if (k == key) return eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
  }
  return {};
}

// A 204 carries no Content-Length; every other status gets an explicit zero.
static Response bare(http::status status, unsigned version, bool keepAlive) {
  Response res{status, version};
  res.keep_alive(keepAlive);
  if (status != http::status::no_content) res.content_length(0);
  return res;
}

Response Routes::handle(const Request& req) const {
  const unsigned version = req.version();
  const bool keep = req.keep_alive();
  // The Host check comes before any route, so every endpoint, ping and quit included, answers 403
  // to any other name.
  if (!loopbackHost(req[http::field::host])) return bare(http::status::forbidden, version, keep);

  std::string_view target = req.target();
  std::size_t q = target.find('?');
  std::string_view rawPath = target.substr(0, q);
  std::string_view query = q == std::string_view::npos ? std::string_view() : target.substr(q + 1);
  // Only the control endpoints match on this lenient decoding; files go through cleanPath on the
  // raw path.
  std::string path = percentDecode(rawPath, false);
  std::string_view method = req.method_string();

  if (path == "/__ping") {
    if (lastPing) lastPing->store(wallNanos());
    Response res = bare(http::status::no_content, version, keep);
    res.set(http::field::cache_control, "no-store");
    res.set("X-VOQ", build);
    return res;
  }
  if (path == "/__open") {
    std::string to = queryValue(query, "to");
    auto link = links.find(to);
    http::status status = http::status::forbidden;
    // Allowed only for POST with the one-character marker in X-VOQ-Open and a key present in
    // links; the address opened comes from links, never from the query, and a failed open gives
    // 500.
    if (method == "POST" && req["X-VOQ-Open"] == std::string_view(&marker, 1) && link != links.end())
      status = openURL && openURL(link->second).empty() ? http::status::no_content
                                                        : http::status::internal_server_error;
    Response res = bare(status, version, keep);
    res.set(http::field::cache_control, "no-store");
    return res;
  }
  if (path == "/__quit") {
    if (method == "POST" && req["X-VOQ-Quit"] == std::string_view(&marker, 1)) {
      if (quitSoon) quitSoon();
      return bare(http::status::no_content, version, keep);
    }
    return bare(http::status::forbidden, version, keep);
  }

  // The file service.
  std::string rel;
  bool trailing = false;
  const FileView* file = nullptr;
  // A directory serves its index.html, the root one as "index.html"; a file name with a trailing
  // slash gets 404.
  if (tree && cleanPath(rawPath, &rel, &trailing)) {
    if (tree->isDir(rel)) file = tree->find(rel.empty() ? std::string("index.html") : rel + "/index.html");
    else if (!trailing) file = tree->find(rel);
  }
  if (!file) {
    Response res = bare(http::status::not_found, version, keep);
    res.set(http::field::cache_control, "no-cache");
    return res;
  }
  const char* bytes = reinterpret_cast<const char*>(file->data);
  std::size_t first = 0, count = file->size;
  int range = 0;
  if (auto h = req.find(http::field::range); h != req.end())
    range = parseRange(h->value(), file->size, &first, &count);
  // An unsatisfiable range gets 416, with the full size in Content-Range.
  if (range < 0) {
    Response res = bare(http::status::range_not_satisfiable, version, keep);
    res.set(http::field::cache_control, "no-cache");
    res.set(http::field::content_range, "bytes */" + std::to_string(file->size));
    return res;
  }
  Response res{range > 0 ? http::status::partial_content : http::status::ok, version};
  res.keep_alive(keep);
  res.set(http::field::cache_control, "no-cache");
  res.set(http::field::content_type, contentType(file->name, file->data, file->size));
  res.set(http::field::accept_ranges, "bytes");
  if (range > 0)
    res.set(http::field::content_range, "bytes " + std::to_string(first) + "-" +
                                            std::to_string(first + count - 1) + "/" +
                                            std::to_string(file->size));
  // The body points into the embedded bytes, which must outlive the response.
  res.body() = boost::beast::span<const char>(bytes + first, count);
  res.content_length(count);
  return res;
}

}  // namespace voq
