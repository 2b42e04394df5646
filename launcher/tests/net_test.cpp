// Probing, handover, listening and the server over real loopback sockets (ephemeral ports).
#include <gtest/gtest.h>

#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <thread>

#include "voq.hpp"

using namespace voq;
namespace asio = boost::asio;
using namespace std::chrono_literals;

namespace {

// A peer on an ephemeral port that answers each connection with `reply`.
struct FakePeer {
  asio::io_context io;
  tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
  // Called on the peer's thread for each accepted connection, with the request head read so far.
  // The socket closes when it returns, so a reply that writes nothing reaches the client as a
  // plain close.
  std::function<void(tcp::socket&, const std::string& request)> reply;
  // Filled on the peer's thread and read by the test after the client call returns. Each
  // connection adds one entry, so a count of 1 means the client connected exactly once.
  std::vector<std::string> requests;
  std::thread thread;

  explicit FakePeer(std::function<void(tcp::socket&, const std::string&)> r) : reply(std::move(r)) {
    // The thread starts in the constructor body, after every member has been initialized,
    // including stopping and portNumber, which are declared further down.
    thread = std::thread([this] {
      for (;;) {
        tcp::socket s(io);
        boost::system::error_code ec;
        acceptor.accept(s, ec);
        // The destructor's wake-up connection lands here with stopping already set, so it is
        // accepted and dropped without being read or recorded.
        if (ec || stopping) return;
        asio::streambuf buf;
        // Reads up to the blank line that ends the head. The error is ignored, so a client that
        // closes early still leaves whatever bytes arrived in requests.
        asio::read_until(s, buf, "\r\n\r\n", ec);
        std::string req(asio::buffers_begin(buf.data()), asio::buffers_end(buf.data()));
        requests.push_back(req);
        reply(s, req);
      }
    });
  }
  ~FakePeer() {
    // A blocking accept is not woken by close: wake it with one last connection.
    stopping = true;
    boost::system::error_code ec;
    tcp::socket poke(io);
    // Connecting to our own port makes the pending accept return. join then also waits for any
    // reply still running, such as a peer sleeping 2.5 s.
    poke.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port()), ec);
    thread.join();
  }
  std::atomic<bool> stopping{false};
  std::uint16_t port() { return portNumber; }
  // Read once, after the acceptor is bound to port 0, so port() names the ephemeral port the
  // system picked, and still does while the destructor runs.
  std::uint16_t portNumber = acceptor.local_endpoint().port();
};

// Write errors are dropped because the client may already have given up and closed its side.
void say(tcp::socket& s, const std::string& text) {
  boost::system::error_code ec;
  asio::write(s, asio::buffer(text), ec);
}

}  // namespace

TEST(RunningBuild, ReadsTheAnswerOfTheRunningLauncher) {
  // Only a 204 counts as a launcher, and its X-VOQ value, matched by header name in any case, is
  // the running build. A 204 with no X-VOQ or an empty one reads as "old". Any other status, a
  // non-HTTP line or an immediate close reads as "", meaning nothing is running.
  struct Case {
    const char* name;
    std::string answer;
    const char* want;
  } cases[] = {
      {"204 with X-VOQ", "HTTP/1.1 204 No Content\r\nX-VOQ: 1234567890\r\n\r\n", "1234567890"},
      {"header name case", "HTTP/1.1 204 No Content\r\nx-voq: abc\r\n\r\n", "abc"},
      {"204 without X-VOQ", "HTTP/1.1 204 No Content\r\nCache-Control: no-store\r\n\r\n", "old"},
      {"204 with empty X-VOQ", "HTTP/1.1 204 No Content\r\nX-VOQ: \r\n\r\n", "old"},
      {"200 with X-VOQ", "HTTP/1.1 200 OK\r\nX-VOQ: 1234567890\r\nContent-Length: 2\r\n\r\nok", ""},
      {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", ""},
      {"403", "HTTP/1.1 403 Forbidden\r\nX-VOQ: 1\r\nContent-Length: 0\r\n\r\n", ""},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", ""},
      {"closes at once", "", ""},
  };
  for (const auto& c : cases) {
    // A fresh peer per case, so requests holds only this case's probe.
    FakePeer peer([&](tcp::socket& s, const std::string&) { say(s, c.answer); });
    EXPECT_EQ(runningBuild("127.0.0.1", peer.port()), c.want) << c.name;
    ASSERT_EQ(peer.requests.size(), 1u) << c.name;
    // rfind at position 0 checks that the request begins with the ping line.
    EXPECT_EQ(peer.requests[0].rfind("GET /__ping HTTP/1.1\r\n", 0), 0u) << peer.requests[0];
  }
}

TEST(RunningBuild, NothingListeningIsNoLauncher) {
  std::uint16_t port;
  {
    FakePeer gone([](tcp::socket&, const std::string&) {});
    port = gone.port();
  }
  // The peer's destructor has run, so nothing listens on its port any more, and runningBuild
  // answers as it does when no launcher is running.
  EXPECT_EQ(runningBuild("127.0.0.1", port), "");
}

// A peer that never answers, or answers a byte at a time, is given 800 ms in all.
TEST(RunningBuild, SlowPeersAreBoundedAsAWhole) {
  struct Case {
    const char* name;
    std::function<void(tcp::socket&)> act;
  } cases[] = {
      {"silent", [](tcp::socket&) { std::this_thread::sleep_for(2500ms); }},
      {"trickle",
       [](tcp::socket& s) {
         // The whole answer is 46 bytes sent at 60 ms each, about 2.8 s. Every byte comes quickly,
         // yet the answer ends long after 800 ms, so only a deadline over the whole exchange
         // yields "".
         for (char c : std::string("HTTP/1.1 204 No Content\r\nX-VOQ: 1234567890\r\n\r\n")) {
           say(s, std::string(1, c));
           std::this_thread::sleep_for(60ms);
         }
       }},
  };
  for (const auto& c : cases) {
    FakePeer peer([&](tcp::socket& s, const std::string&) { c.act(s); });
    // The clock is read before peer leaves scope, so the destructor's wait for the sleep or
    // trickle to finish is not counted.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runningBuild("127.0.0.1", peer.port()), "") << c.name;
    auto took = std::chrono::steady_clock::now() - start;
    // At least 750 ms shows the client kept waiting instead of failing early. Under 2 s shows it
    // did not wait for the peer to finish.
    EXPECT_GE(took, 750ms) << c.name;
    EXPECT_LT(took, 2000ms) << c.name;  // the peers take 2.5 s or more
  }
}

TEST(AskToQuit, PostsTheMarkerAndIgnoresTheAnswer) {
  // askToQuit returns nothing, so whatever the peer answers, a plain close included, only the
  // request it sent is checked.
  for (std::string answer : {"HTTP/1.1 204 No Content\r\n\r\n", "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", ""}) {
    FakePeer peer([&](tcp::socket& s, const std::string&) { say(s, answer); });
    askToQuit("127.0.0.1", peer.port());
    ASSERT_EQ(peer.requests.size(), 1u);
    const std::string& req = peer.requests[0];
    EXPECT_EQ(req.rfind("POST /__quit HTTP/1.1\r\n", 0), 0u) << req;
    // The header must carry exactly the shared one-character marker between the name and the line
    // end.
    EXPECT_NE(req.find(std::string("\r\nX-VOQ-Quit: ") + requestMarker + "\r\n"), std::string::npos) << req;
    EXPECT_NE(req.find("\r\nContent-Length: 0\r\n"), std::string::npos) << req;
  }
}

TEST(Handover, DecidesByTheRunningBuild) {
  // Empty means nothing answered, so this launcher serves. The same build means the running one
  // already serves, so only a window opens. "old", which runningBuild gives for a 204 without
  // X-VOQ, is waited out for 105 probes without a quit request. Any other value, of any length or
  // case, is asked to quit and waited out for 30. Comparison is exact, so "OLD" is not "old".
  struct Case {
    const char* running;
    Handover::Kind kind;
    bool askQuit;
    int probes;
  } cases[] = {
      {"", Handover::Serve, false, 0},
      {"1234567890", Handover::OpenWindow, false, 0},
      {"old", Handover::Wait, false, 105},
      {"1234567891", Handover::Wait, true, 30},
      {"123456789", Handover::Wait, true, 30},
      {"12345678901", Handover::Wait, true, 30},
      {"OLD", Handover::Wait, true, 30},
  };
  for (const auto& c : cases) {
    Handover h = decideHandover(c.running, "1234567890");
    EXPECT_EQ(h.kind, c.kind) << c.running;
    EXPECT_EQ(h.askQuit, c.askQuit) << c.running;
    EXPECT_EQ(h.probes, c.probes) << c.running;
  }
}

TEST(Handover, WaitEndsWhenNothingAnswersOrAtTheBound) {
  struct Case {
    int answering;  // probes that still find a launcher
    int bound;
    int probes, sleeps;
  } cases[] = {{0, 30, 1, 0}, {3, 30, 4, 3}, {29, 30, 30, 29}, {1000, 30, 30, 30}, {1000, 105, 105, 105}};
  for (const auto& c : cases) {
    int probes = 0, sleeps = 0;
    int counter = waitForGone(
        c.bound, [&] { return ++probes <= c.answering ? std::string("x") : std::string(); },
        [&](std::chrono::milliseconds d) {
          EXPECT_EQ(d, 100ms);
          ++sleeps;
        });
    EXPECT_EQ(probes, c.probes);
    EXPECT_EQ(sleeps, c.sleeps);
    EXPECT_EQ(counter, c.sleeps);
  }
}

TEST(Listen, TriesThePortsInOrderThenOnceMore) {
  asio::io_context io;
  struct Case {
    // The fixed ports are tried in order, then 0 for any free port. When that also fails, it is
    // tried once more, five attempts in all, and the last error comes back with no acceptor.
    std::vector<std::uint16_t> free;  // attempts that succeed, by port
    std::vector<std::uint16_t> tried;
  } cases[] = {
      {{47321}, {47321}},
      {{47322}, {47321, 47322}},
      {{47323}, {47321, 47322, 47323}},
      {{0}, {47321, 47322, 47323, 0}},
      {{}, {47321, 47322, 47323, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint16_t> tried;
    Listening l = listenWith([&](std::uint16_t port) {
      tried.push_back(port);
      Listening out;
      if (std::find(c.free.begin(), c.free.end(), port) != c.free.end())
        out.acceptor = std::make_unique<tcp::acceptor>(io);
      else
        out.error = asio::error::address_in_use;
      return out;
    });
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ(bool(l.acceptor), !c.free.empty());
    if (c.free.empty()) EXPECT_EQ(l.error, asio::error::address_in_use);
  }
}

TEST(Listen, ATakenPortFailsAndPortZeroPicksAFreeOne) {
  asio::io_context io;
  Listening first = listenOn(io, 0);
  ASSERT_TRUE(first.acceptor) << first.error.message();
  auto at = first.acceptor->local_endpoint();
  // listenOn binds the IPv4 loopback address only.
  EXPECT_EQ(at.address().to_string(), "127.0.0.1");
  EXPECT_NE(at.port(), 0);
  // Binding the same port while first still holds it must fail with address_in_use, so a second
  // launcher cannot share the port with the first.
  Listening second = listenOn(io, at.port());
  EXPECT_FALSE(second.acceptor) << "the port is held; no one may share it";
  EXPECT_EQ(second.error, asio::error::address_in_use);
}

// ---- the server itself, with bad input
namespace {

struct Server {
  asio::io_context io;
  Tree tree;
  Routes routes;
  Listening l;
  std::thread thread;
  // Receives the ping time stored by these routes, kept apart from the global lastPing.
  std::atomic<std::int64_t> ping{0};
  std::uint16_t port = 0;

  Server() {
    std::string err;
    // Uses root's default arguments, the files embedded in this binary.
    EXPECT_TRUE(tree.root("game", &err)) << err;
    routes.tree = &tree;
    routes.build = buildId;
    routes.marker = 'V';
    routes.lastPing = &ping;
    l = listenOn(io, 0);
    port = l.acceptor->local_endpoint().port();
    // serve returns only when accepting fails for good. The thread is detached, and server() never
    // destroys the Server, so the references the thread holds stay valid.
    thread = std::thread([this] { serve(*l.acceptor, routes); });
    thread.detach();
  }

  // Sends raw bytes and reads until the peer closes or a full head (and Content-Length body) arrives.
  std::string exchange(const std::string& raw, bool closeAfter = true) {
    tcp::socket s(io);
    s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port));
    boost::system::error_code ec;
    asio::write(s, asio::buffer(raw), ec);
    // Shutting the send side gives the server end of input right after raw. That is what turns a
    // half request or empty input into a silent close instead of a wait.
    if (closeAfter) s.shutdown(tcp::socket::shutdown_send, ec);
    std::string out;
    char buf[65536];
    // Only an error ends the loop, normally end of file once the server closes after the send side
    // is shut or after a Connection: close.
    for (;;) {
      std::size_t n = s.read_some(asio::buffer(buf), ec);
      out.append(buf, n);
      if (ec) break;
    }
    return out;
  }
};

// Text up to the first CRLF. With no CRLF it is the whole answer, so a silent close yields "".
std::string statusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// One server for all cases; like the launcher's, it lives as long as the process.
Server& server() {
  // Allocated once and never deleted, so the detached serve thread never sees its Server
  // destroyed, not even at exit.
  static Server* s = new Server;
  return *s;
}

}  // namespace

TEST(Server, MalformedRequestsGetABareAnswerOrNothing) {
  Server& srv = server();
  // The NUL case passes the length 36 explicitly, because building the string from the literal
  // alone would stop at the NUL. BREW still gets 204 because the ping route takes any method. A 30
  // KiB path is within the limits and gets 404, while a 100 KiB path or a 200 KiB header gets 400.
  struct Case {
    const char* name;
    std::string raw;
    const char* want;  // status line, "" for a silent close
  } cases[] = {
      {"garbage", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 binary hello\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"no version", "GET /\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"version 2.0", "GET / HTTP/2.0\r\nHost: localhost\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"version 1.9", "GET / HTTP/1.9\r\nHost: localhost\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"version 0.9", "GET / HTTP/0.9\r\nHost: localhost\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"no such method", "BREW /__ping HTTP/1.1\r\nHost: localhost\r\n\r\n", "HTTP/1.1 204 No Content"},
      {"huge header", "GET / HTTP/1.1\r\nHost: localhost\r\nX-Big: " + std::string(200 * 1024, 'a') + "\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"huge path", "GET /" + std::string(100 * 1024, 'p') + " HTTP/1.1\r\nHost: localhost\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"long path within limits", "GET /" + std::string(30 * 1024, 'p') + " HTTP/1.1\r\nHost: localhost\r\n\r\n",
       "HTTP/1.1 404 Not Found"},
      {"NUL in header", std::string("GET / HTTP/1.1\r\nHost: local\0host\r\n\r\n", 36), "HTTP/1.1 400 Bad Request"},
      {"huge body", "POST /__ping HTTP/1.1\r\nHost: localhost\r\nContent-Length: 99999999999\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"bad length", "POST /__ping HTTP/1.1\r\nHost: localhost\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"half a request", "GET / HTTP/1.1\r\nHost: loc", ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    std::string answer = srv.exchange(c.raw);
    EXPECT_EQ(statusLine(answer), c.want) << c.name;
  }
  // And it still serves.
  std::string ok = srv.exchange("GET /__ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(statusLine(ok), "HTTP/1.1 204 No Content");
}

TEST(Server, PathEscapesNeverLeaveTheTree) {
  Server& srv = server();
  // Each spelling of a way out of the root must get 404 and must not carry the text of a system
  // file. These cover raw paths, percent encoding in either case, backslashes, a NUL, a doubled
  // slash and a drive letter. The double-encoded one decodes once to a literal %2e, not to "..".
  for (const char* path : {"/../../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2fetc%2fpasswd",
                           "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", "/..\\..\\etc\\passwd", "/%5c..%5c..%5cetc%5cpasswd",
                           "/etc/passwd%00.html", "//etc/passwd", "/%2fetc%2fpasswd", "/C:/Windows/win.ini",
                           "/index.html/../../etc/passwd", "/proc/self/environ", "/%252e%252e/etc/passwd"}) {
    std::string answer = srv.exchange(std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 404 Not Found") << path;
    EXPECT_EQ(answer.find("root:"), std::string::npos) << path;
  }
  std::string absolute = srv.exchange("GET /etc/passwd HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_EQ(statusLine(absolute), "HTTP/1.1 404 Not Found");
}

TEST(Server, KeepAliveAndHeadAnswers) {
  Server& srv = server();
  // Three pipelined requests on one connection: the server must answer them in order and keep the
  // connection open until the third asks to close it.
  std::string both = srv.exchange(
      "HEAD / HTTP/1.1\r\nHost: localhost\r\n\r\n"
      "GET /__ping HTTP/1.1\r\nHost: localhost\r\n\r\n"
      "GET / HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
  const Tree& t = srv.tree;
  const FileView* index = t.find("index.html");
  ASSERT_NE(index, nullptr);
  std::string page(reinterpret_cast<const char*>(index->data), index->size);
  std::size_t a = both.find("HTTP/1.1 200 OK"), b = both.find("HTTP/1.1 204 No Content"),
              c = both.find("HTTP/1.1 200 OK", a + 1);
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  // The first match of the page's bytes is at the very end, so the HEAD answer carried none of
  // them.
  EXPECT_EQ(both.find(page), both.size() - page.size()) << "only the GET carries the page";
  // The HEAD answer still states the full page length, as the GET does.
  EXPECT_NE(both.substr(a, b - a).find("Content-Length: " + std::to_string(index->size)), std::string::npos);
}

TEST(Server, HundredsOfSimultaneousConnections) {
  Server& srv = server();
  constexpr int kConnections = 400;
  std::vector<std::unique_ptr<tcp::socket>> idle;
  boost::system::error_code ec;
  // Each of the 400 connections sends only the request line, then holds open mid-request.
  for (int i = 0; i < kConnections; ++i) {  // open and say half a request, then hold
    auto s = std::make_unique<tcp::socket>(srv.io);
    s->connect(tcp::endpoint(asio::ip::address_v4::loopback(), srv.port), ec);
    ASSERT_FALSE(ec) << i << " " << ec.message();
    asio::write(*s, asio::buffer(std::string("GET / HTTP/1.1\r\n")), ec);
    idle.push_back(std::move(s));
  }
  std::vector<std::thread> clients;
  std::atomic<int> ok{0};
  // All 50 pings must be answered while 400 connections wait mid-request, so an unfinished request
  // does not hold up the others.
  for (int i = 0; i < 50; ++i)
    clients.emplace_back([&] {
      if (statusLine(srv.exchange("GET /__ping HTTP/1.1\r\nHost: localhost\r\n\r\n")) == "HTTP/1.1 204 No Content") ++ok;
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(ok.load(), 50);
  for (auto& s : idle) {  // the held ones finish their requests and are answered too
    asio::write(*s, asio::buffer(std::string("Host: localhost\r\nConnection: close\r\n\r\n")), ec);
  }
  int answered = 0;
  for (auto& s : idle) {
    asio::streambuf buf;
    // Only the status line is read; each held connection must answer 200 once its head is
    // complete.
    asio::read_until(*s, buf, "\r\n", ec);
    std::string line(asio::buffers_begin(buf.data()), asio::buffers_end(buf.data()));
    if (line.rfind("HTTP/1.1 200 OK", 0) == 0) ++answered;
  }
  EXPECT_EQ(answered, kConnections);
}
