// Fuzz target: raw bytes through the request parser, the route table and the tree lookup.
// Whatever comes in, an answer's body must lie inside one embedded file.
#include <cstdint>
#include <cstdlib>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>

#include "voq.hpp"

using namespace voq;

namespace {

struct Setup {
  Tree tree;
  Routes routes;
  std::atomic<std::int64_t> ping{0};
  Setup() {
    std::string err;
    if (!tree.root("game", &err)) std::abort();
    routes.tree = &tree;
    routes.build = buildId;
    routes.marker = 'V';
    routes.links = {{"support", "https://example.test/"}};
    routes.openURL = [](const std::string&) { return std::string(); };
    routes.quitSoon = [] {};
    routes.lastPing = &ping;
  }
};

void mustLieInTree(const Tree& tree, const char* p, std::size_t n) {
  for (const auto& [name, f] : tree.files()) {
    const char* b = reinterpret_cast<const char*>(f.data);
    if (p >= b && p + n <= b + f.size) return;
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup s;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // Several requests may follow each other on one connection.
  std::size_t used = 0;
  for (int i = 0; i < 4 && used < size; ++i) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(64 * 1024);
    parser.body_limit(1024 * 1024);
    parser.eager(true);
    boost::system::error_code ec;
    std::size_t n = parser.put(boost::asio::buffer(data + used, size - used), ec);
    if (ec == http::error::need_more) {
      parser.put_eof(ec);
    }
    if (ec || !parser.is_done() || n == 0) break;
    used += n;
    Response res = s.routes.handle(parser.get());
    if (res.body().size()) mustLieInTree(s.tree, res.body().data(), res.body().size());
    if (res.result() == http::status::ok && res.body().size() == 0 && res[http::field::content_length] != "0")
      std::abort();
  }

  // The same bytes as a bare target: a cleaned path never climbs or escapes.
  std::string rel;
  bool trailing = false;
  if (cleanPath(text, &rel, &trailing)) {
    if (!rel.empty() && (rel.front() == '/' || rel.back() == '/')) std::abort();
    if (rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos) std::abort();
    if (rel == ".." || rel.rfind("../", 0) == 0 || rel.find("/../") != std::string::npos ||
        (rel.size() >= 3 && rel.compare(rel.size() - 3, 3, "/..") == 0))
      std::abort();
    if (const FileView* f = s.tree.find(rel)) mustLieInTree(s.tree, reinterpret_cast<const char*>(f->data), f->size);
  }
  std::size_t first = 0, count = 0;
  if (parseRange(text, 1000, &first, &count) == 1 && (count == 0 || first + count > 1000)) std::abort();
  loopbackHost(text);
  queryValue(text, "to");
  return 0;
}
