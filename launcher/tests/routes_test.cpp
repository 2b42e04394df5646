// The route table and the file service, called directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "voq.hpp"

using namespace voq;

// the build's paths, from the source CMake writes for this test (voq_test_paths)
namespace voq_test {
// Points at the game folder on disk. The embedded-tree test walks it to compare each file with
// what the routes serve.
extern const char *const game_dir;
}

namespace {

// Sizes below are sizeof minus one, which drops each literal's closing NUL.
const unsigned char kIndex[] = "<!doctype html><title>t</title>";
const unsigned char kScript[] = "window.X = 1;\n";
const unsigned char kPng[] = "\x89PNG\r\n\x1a\nrest";
// Same leading bytes as kPng but under a name with no extension, so its type can only come from
// its first bytes.
const unsigned char kNoName[] = "\x89PNG\r\n\x1a\nsniffed";
const unsigned char kIconIndex[] = "<html>icons</html>";
// Rooted at "game", only the first five entries count, with the folder prefix removed.
// "outside.txt" and "gamex/secret.txt" lie outside; the second shares the letters but not the
// folder, and no path may reach either one.
const EmbeddedFile kFiles[] = {
    {"game/index.html", kIndex, sizeof kIndex - 1},
    {"game/js/game.js", kScript, sizeof kScript - 1},
    {"game/assets/a.png", kPng, sizeof kPng - 1},
    {"game/assets/picture", kNoName, sizeof kNoName - 1},
    {"game/icons/index.html", kIconIndex, sizeof kIconIndex - 1},
    {"outside.txt", kScript, sizeof kScript - 1},
    {"gamex/secret.txt", kScript, sizeof kScript - 1},
};

// Routes wired to recorders: openURL logs each address and returns openError, where empty means
// started. quitSoon counts its calls, and ping receives the heartbeat time.
struct Fixture : ::testing::Test {
  Tree tree;
  std::atomic<std::int64_t> ping{0};
  std::vector<std::string> opened;
  std::string openError;
  int quits = 0;
  Routes routes;

  void SetUp() override {
    std::string err;
    ASSERT_TRUE(tree.root("game", &err, kFiles, std::size(kFiles))) << err;
    routes.tree = &tree;
    routes.build = "0123456789";
    routes.marker = 'V';
    routes.links = {{"support", "https://example.test/support/"}};
    routes.openURL = [this](const std::string& a) {
      opened.push_back(a);
      return openError;
    };
    routes.quitSoon = [this] { ++quits; };
    routes.lastPing = &ping;
  }

  // Builds an HTTP/1.1 request and calls handle directly, with no socket. The method is set as raw
  // text, so lowercase and unknown spellings reach handle as written. Host defaults to a loopback
  // address with a port; host=false leaves it out.
  Response ask(std::string_view method, std::string_view target,
               std::vector<std::pair<std::string, std::string>> headers = {}, bool host = true) {
    Request req;
    req.method_string(method);
    req.target(target);
    req.version(11);
    if (host) req.set(http::field::host, "127.0.0.1:47321");
    for (auto& [k, v] : headers) req.set(k, v);
    return routes.handle(req);
  }
};

// Copies the span body so it can be compared as text.
std::string body(const Response& res) { return std::string(res.body().data(), res.body().size()); }

}  // namespace

TEST_F(Fixture, PingAnswersEveryMethodAndCountsAsHeartbeat) {
  for (const char* method : {"GET", "HEAD", "POST", "PUT", "get"}) {
    // ping is zeroed and before is read first, so ping ≥ before shows handle stored a current wall
    // time. This holds for every method, unknown spellings included, and whatever the query
    // string.
    ping = 0;
    std::int64_t before = wallNanos();
    Response res = ask(method, "/__ping?x=1");
    EXPECT_EQ(res.result(), http::status::no_content) << method;
    EXPECT_EQ(res[http::field::cache_control], "no-store");
    EXPECT_EQ(res["X-VOQ"], "0123456789");
    EXPECT_EQ(res.count(http::field::content_length), 0u) << "204 carries no length";
    EXPECT_GE(ping.load(), before) << method;
  }
}

TEST_F(Fixture, OpenNeedsPostTheExactMarkerAndAKnownLink) {
  // Opening needs all of these: an uppercase POST, an X-VOQ-Open header (name in any case) whose
  // value is exactly the marker, and a to value naming a known link in its exact case. Other query
  // parameters may come first. Everything else gets 403, and every answer has no-store and no
  // body.
  struct Case {
    const char* method;
    const char* target;
    const char* header;  // null: no header
    const char* value;
    http::status want;
  } cases[] = {
      {"POST", "/__open?to=support", "X-VOQ-Open", "V", http::status::no_content},
      {"POST", "/__open?to=support", "x-voq-open", "V", http::status::no_content},  // name case is free
      {"POST", "/__open?a=1&to=support", "X-VOQ-OPEN", "V", http::status::no_content},
      {"GET", "/__open?to=support", "X-VOQ-Open", "V", http::status::forbidden},
      {"post", "/__open?to=support", "X-VOQ-Open", "V", http::status::forbidden},
      {"POST", "/__open?to=support", nullptr, nullptr, http::status::forbidden},
      {"POST", "/__open?to=support", "X-VOQ-Open", "v", http::status::forbidden},
      {"POST", "/__open?to=support", "X-VOQ-Open", "VV", http::status::forbidden},
      {"POST", "/__open?to=support", "X-VOQ-Open", "", http::status::forbidden},
      {"POST", "/__open?to=Support", "X-VOQ-Open", "V", http::status::forbidden},
      {"POST", "/__open?to=home", "X-VOQ-Open", "V", http::status::forbidden},
      {"POST", "/__open", "X-VOQ-Open", "V", http::status::forbidden},
      {"POST", "/__open?to=", "X-VOQ-Open", "V", http::status::forbidden},
      {"POST", "/__open?To=support", "X-VOQ-Open", "V", http::status::forbidden},
  };
  for (const auto& c : cases) {
    opened.clear();
    std::vector<std::pair<std::string, std::string>> h;
    if (c.header) h.emplace_back(c.header, c.value);
    Response res = ask(c.method, c.target, h);
    SCOPED_TRACE(std::string(c.method) + " " + c.target + " " + (c.header ? c.header : "-"));
    EXPECT_EQ(res.result(), c.want);
    EXPECT_EQ(res[http::field::cache_control], "no-store");
    EXPECT_EQ(res.body().size(), 0u);
    // openURL is reached only on success, and then with the link's address, not its key.
    if (c.want == http::status::no_content) {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0], "https://example.test/support/");
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
}

TEST_F(Fixture, OpenAnswers500WhenTheBrowserCannotStart) {
  // A non-empty error from openURL turns the answer into 500, even though the call was made.
  openError = "no such program";
  Response res = ask("POST", "/__open?to=support", {{"X-VOQ-Open", "V"}});
  EXPECT_EQ(res.result(), http::status::internal_server_error);
  EXPECT_EQ(res[http::field::cache_control], "no-store");
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Fixture, QuitNeedsPostAndTheExactMarker) {
  struct Case {
    const char* method;
    const char* header;
    const char* value;
    bool quits;
  } cases[] = {
      {"POST", "X-VOQ-Quit", "V", true},   {"POST", "x-voq-quit", "V", true},
      {"GET", "X-VOQ-Quit", "V", false},   {"POST", nullptr, nullptr, false},
      {"POST", "X-VOQ-Quit", "W", false},  {"POST", "X-VOQ-Quit", "VV", false},
      {"POST", "X-VOQ-Open", "V", false},  {"Post", "X-VOQ-Quit", "V", false},
  };
  for (const auto& c : cases) {
    quits = 0;
    std::vector<std::pair<std::string, std::string>> h;
    if (c.header) h.emplace_back(c.header, c.value);
    Response res = ask(c.method, "/__quit?now=1", h);
    SCOPED_TRACE(std::string(c.method) + " " + (c.header ? c.header : "-") + " " + (c.value ? c.value : ""));
    EXPECT_EQ(res.result(), c.quits ? http::status::no_content : http::status::forbidden);
    // Quit answers carry no Cache-Control at all, unlike ping and open.
    EXPECT_EQ(res.count(http::field::cache_control), 0u);
    EXPECT_EQ(res.body().size(), 0u);
    EXPECT_EQ(quits, c.quits ? 1 : 0);
  }
}

TEST_F(Fixture, ControlRoutesMatchTheWholePathOnly) {
  // Routes match the whole path exactly. A trailing slash, extra letters, a leading folder or
  // uppercase get the missing-file answer, 404 with no-cache, and no control action runs.
  for (const char* target : {"/__ping/", "/__pingx", "/__quit/", "/__open/?to=support", "/x/__ping", "/__PING"}) {
    ping = 0;
    quits = 0;
    Response res = ask("POST", target, {{"X-VOQ-Quit", "V"}, {"X-VOQ-Open", "V"}});
    EXPECT_EQ(res.result(), http::status::not_found) << target;
    EXPECT_EQ(res[http::field::cache_control], "no-cache") << target;
    EXPECT_EQ(ping.load(), 0) << target;
    EXPECT_EQ(quits, 0) << target;
    EXPECT_TRUE(opened.empty()) << target;
  }
}

TEST_F(Fixture, EveryRouteRefusesHostsThatAreNotLoopback) {
  struct Case {
    const char* host;
    bool ok;
  } cases[] = {
      {"127.0.0.1", true},      {"127.0.0.1:47321", true}, {"localhost", true},     {"LocalHost:8080", true},
      {"[::1]", true},          {"[::1]:47322", true},     {"evil.example", false}, {"evil.example:47321", false},
      {"127.0.0.1.evil.example", false}, {"localhost.", false}, {"127.0.0.2", false}, {"", false},
      {"127.0.0.1:", false},    {"127.0.0.1:80x", false},  {"[::1]x", false},       {"[::2]", false},
      {"localhost:47321:1", false}, {"local host", false},
  };
  for (const auto& c : cases) {
    // Every route, control or file, is checked. A refused host must get an empty 403 and trigger
    // no ping, quit or open, even with both markers set.
    for (const char* target : {"/__ping", "/__quit", "/__open?to=support", "/", "/js/game.js"}) {
      ping = 0;
      quits = 0;
      opened.clear();
      Request req;
      req.method(http::verb::post);
      req.target(target);
      req.version(11);
      req.set(http::field::host, c.host);
      req.set("X-VOQ-Quit", "V");
      req.set("X-VOQ-Open", "V");
      Response res = routes.handle(req);
      SCOPED_TRACE(std::string(c.host) + " " + target);
      if (c.ok) {
        EXPECT_NE(res.result(), http::status::forbidden);
      } else {
        EXPECT_EQ(res.result(), http::status::forbidden);
        EXPECT_EQ(res.body().size(), 0u);
        EXPECT_EQ(ping.load(), 0);
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(opened.empty());
      }
    }
  }
  EXPECT_EQ(ask("GET", "/", {}, false).result(), http::status::forbidden) << "no Host at all";
}

TEST_F(Fixture, FilesAreServedWithNoCacheAndTheirType) {
  // The root and a folder answer with their index.html, and the query string is ignored. A
  // percent-escaped letter is decoded. The file with no extension is typed as PNG from its bytes.
  struct Case {
    const char* target;
    std::string_view want;
    const char* type;
  } cases[] = {
      {"/", {reinterpret_cast<const char*>(kIndex), sizeof kIndex - 1}, "text/html; charset=utf-8"},
      {"/?v=2", {reinterpret_cast<const char*>(kIndex), sizeof kIndex - 1}, "text/html; charset=utf-8"},
      {"/js/game.js", {reinterpret_cast<const char*>(kScript), sizeof kScript - 1}, "text/javascript; charset=utf-8"},
      {"/assets/a.png", {reinterpret_cast<const char*>(kPng), sizeof kPng - 1}, "image/png"},
      {"/assets/picture", {reinterpret_cast<const char*>(kNoName), sizeof kNoName - 1}, "image/png"},
      {"/icons/", {reinterpret_cast<const char*>(kIconIndex), sizeof kIconIndex - 1}, "text/html; charset=utf-8"},
      {"/js/%67ame.js", {reinterpret_cast<const char*>(kScript), sizeof kScript - 1}, "text/javascript; charset=utf-8"},
  };
  for (const auto& c : cases) {
    Response res = ask("GET", c.target);
    SCOPED_TRACE(c.target);
    EXPECT_EQ(res.result(), http::status::ok);
    EXPECT_EQ(res[http::field::cache_control], "no-cache");
    EXPECT_EQ(res[http::field::content_type], c.type);
    EXPECT_EQ(body(res), c.want);
    // Content-Length equals the body size on every 200.
    EXPECT_EQ(res[http::field::content_length], std::to_string(c.want.size()));
  }
}

TEST_F(Fixture, MissingPathsAnswer404) {
  for (const char* target : {"/nothing.js", "/js/", "/js", "/js/game.js/", "/assets/", "/game/index.html",
                             "/outside.txt", "/../outside.txt", "/..%2foutside.txt", "/%2e%2e/gamex/secret.txt",
                             "/js/game.js%00.png", "/js\\game.js", "/%zz", "/%4", "js/game.js", "",
                             "http://127.0.0.1:47321/js/game.js"}) {
    // Each target gets 404 with no body: folders without index.html, a file with a trailing slash,
    // the rooted folder name itself, files outside the root, a NUL or backslash, bad escapes, and
    // targets not starting with "/", including the empty and absolute forms.
    Response res = ask("GET", target);
    EXPECT_EQ(res.result(), http::status::not_found) << target;
    EXPECT_EQ(res[http::field::cache_control], "no-cache") << target;
    EXPECT_EQ(res.body().size(), 0u) << target;
  }
}

TEST_F(Fixture, DotSegmentsStayInsideTheTree) {
  for (const char* target : {"/js/../js/game.js", "/../../js/game.js", "/%2e%2e/js/game.js", "/./js//game.js",
                             "/js/%2E%2E/js/game.js", "/assets/..%2Fjs%2Fgame.js"}) {
    // Dot segments resolve after decoding, so %2E%2E acts as ".." and %2F as a separator. ".." at
    // the root stays there, and "." and doubled slashes drop out; each target reaches js/game.js.
    Response res = ask("GET", target);
    EXPECT_EQ(res.result(), http::status::ok) << target;
    EXPECT_EQ(body(res), std::string(reinterpret_cast<const char*>(kScript))) << target;
  }
}

TEST_F(Fixture, ByteRanges) {
  const std::string all(reinterpret_cast<const char*>(kScript));  // 14 bytes
  struct Case {
    const char* range;
    http::status status;
    std::string body;
    const char* contentRange;
  } cases[] = {
      {"bytes=0-3", http::status::partial_content, all.substr(0, 4), "bytes 0-3/14"},
      {"bytes=7-", http::status::partial_content, all.substr(7), "bytes 7-13/14"},
      {"bytes=-4", http::status::partial_content, all.substr(10), "bytes 10-13/14"},
      {"bytes=5-100", http::status::partial_content, all.substr(5), "bytes 5-13/14"},
      {"bytes=-100", http::status::partial_content, all, "bytes 0-13/14"},
      {"bytes=13-13", http::status::partial_content, all.substr(13), "bytes 13-13/14"},
      {"bytes=14-", http::status::range_not_satisfiable, "", "bytes */14"},
      {"bytes=-0", http::status::range_not_satisfiable, "", "bytes */14"},
      {"bytes=4-2", http::status::ok, all, nullptr},
      {"bytes=0-1,4-5", http::status::ok, all, nullptr},
      {"items=0-3", http::status::ok, all, nullptr},
      {"bytes=a-b", http::status::ok, all, nullptr},
  };
  for (const auto& c : cases) {
    Response res = ask("GET", "/js/game.js", {{"Range", c.range}});
    SCOPED_TRACE(c.range);
    EXPECT_EQ(res.result(), c.status);
    EXPECT_EQ(body(res), c.body);
    EXPECT_EQ(res[http::field::cache_control], "no-cache");
    if (c.contentRange) EXPECT_EQ(res[http::field::content_range], c.contentRange);
    else EXPECT_EQ(res.count(http::field::content_range), 0u);
  }
}

TEST(Tree, RootingFailsWithoutTheFolder) {
  // Neither path starts with the folder "game/": a longer folder name, or the name deeper down,
  // does not root the tree.
  const EmbeddedFile files[] = {{"gamex/index.html", kIndex, 3}, {"other/game/index.html", kIndex, 3}};
  Tree t;
  std::string err;
  EXPECT_FALSE(t.root("game", &err, files, std::size(files)));
  // The reason names the folder that was asked for.
  EXPECT_NE(err.find("game"), std::string::npos);
  // No files at all fails as well.
  EXPECT_FALSE(t.root("game", &err, files, 0));
}

TEST(ContentType, ByExtensionElseByFirstBytes) {
  // The named cases pass empty data, so their type comes from the extension alone, matched in any
  // case.
  const unsigned char none[] = "";
  const unsigned char id3[] = "ID3\x04\x00";
  const unsigned char woff[] = "wOF2\x00\x01";
  const unsigned char ttf[] = {0, 1, 0, 0, 0, 9};
  const unsigned char html[] = "  <!DOCTYPE html><p>";
  const unsigned char bin[] = {1, 2, 3, 0};
  const unsigned char text[] = "plain words\n";
  struct Case {
    const char* name;
    const unsigned char* data;
    std::size_t size;
    const char* want;
  } cases[] = {
      {"a.html", none, 0, "text/html; charset=utf-8"},
      {"a.js", none, 0, "text/javascript; charset=utf-8"},
      {"a.png", none, 0, "image/png"},
      {"a.JPG", none, 0, "image/jpeg"},
      {"a.mp3", none, 0, "audio/mpeg"},
      {"a.ttf", none, 0, "font/ttf"},
      {"a.woff2", none, 0, "font/woff2"},
      {"manifest.webmanifest", none, 0, "application/manifest+json"},
      {"a.txt", none, 0, "text/plain; charset=utf-8"},
      {"music", id3, 5, "audio/mpeg"},
      {"font", woff, 6, "font/woff2"},
      {"font", ttf, 6, "font/ttf"},
      {"page", html, sizeof html - 1, "text/html; charset=utf-8"},
      {"blob", bin, 4, "application/octet-stream"},
      {"notes", text, sizeof text - 1, "text/plain; charset=utf-8"},
      {"dir.v2/blob", bin, 4, "application/octet-stream"},
  };
  // Names without a known extension are typed by their first bytes. Leading spaces before a
  // doctype still give HTML, and the small binary blob falls back to octet-stream. The dot in
  // "dir.v2/" belongs to a folder, not the file name, so it gives no extension.
  for (const auto& c : cases) EXPECT_EQ(contentType(c.name, c.data, c.size), c.want) << c.name;
}

// Every file of the built tree comes back byte for byte, in whole and in ranges.
TEST(EmbeddedTree, ServesEveryBuiltFileByteForByte) {
  namespace fs = std::filesystem;
  Tree tree;
  std::string err;
  ASSERT_TRUE(tree.root("game", &err)) << err;
  // No links, marker or callbacks are set, since only file routes are used here.
  Routes routes;
  routes.tree = &tree;
  routes.build = buildId;
  std::size_t seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(voq_test::game_dir)) {
    if (!entry.is_regular_file()) continue;
    // Relative to the folder and with forward slashes, the same form the tree's keys use.
    std::string rel = fs::relative(entry.path(), voq_test::game_dir).generic_string();
    if (!tree.find(rel)) continue;  // a stray file the build did not register
    ++seen;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string want = ss.str();
    // localhost is a loopback host, so handle serves the file.
    Request req{http::verb::get, "/" + rel, 11};
    req.set(http::field::host, "localhost");
    Response res = routes.handle(req);
    ASSERT_EQ(res.result(), http::status::ok) << rel;
    ASSERT_EQ(body(res), want) << rel;
    // For a file over 2 bytes, bytes 1 through size-2 drop the first and last byte; a 10-byte file
    // asks "bytes=1-8" and gets 8 bytes. At size 2 the range would be reversed ("1-0") and
    // ignored, so smaller files skip this check.
    if (want.size() > 2) {
      req.set(http::field::range, "bytes=1-" + std::to_string(want.size() - 2));
      Response part = routes.handle(req);
      ASSERT_EQ(part.result(), http::status::partial_content) << rel;
      EXPECT_EQ(body(part), want.substr(1, want.size() - 2)) << rel;
    }
  }
  // seen counts only files the tree holds, so equality means every embedded file was found on
  // disk.
  EXPECT_EQ(seen, tree.files().size()) << "every embedded file is on disk";
  EXPECT_NE(tree.find("index.html"), nullptr);
  // The build id written by the embed step is exactly ten digits.
  EXPECT_EQ(std::string(buildId).size(), 10u);
  EXPECT_EQ(std::string(buildId).find_first_not_of("0123456789"), std::string::npos);
}
