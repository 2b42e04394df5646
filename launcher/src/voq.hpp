// The launcher's portable core: routes, handover, listening, the app window's arguments.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>

#include "tree.hpp"

namespace voq {

namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

extern const char buildId[];          // ten digits, written by the embed step
extern const char requestMarker;      // one character, shared with the page
extern const char supportAddress[];

constexpr const char* kTitle = "VOQ The Game";
constexpr std::uint16_t kPort = 47321;
constexpr std::chrono::milliseconds kClientTimeout{800};

// The two values the threads share; nothing else is shared and nothing is locked.
extern std::atomic<std::int64_t> lastPing;  // wall-clock ns since the epoch
extern std::atomic<std::int32_t> windowOpen;
std::int64_t wallNanos();

// ---- routes
using Request = http::request<http::string_body>;
using Response = http::response<http::span_body<const char>>;

struct Routes {
  const Tree* tree = nullptr;
  std::string build;
  char marker = 0;
  std::map<std::string, std::string, std::less<>> links;
  std::function<std::string(const std::string&)> openURL;  // error text, empty when started
  std::function<void()> quitSoon;
  std::atomic<std::int64_t>* lastPing = nullptr;

  Response handle(const Request& req) const;
};

bool loopbackHost(std::string_view host);
std::string_view contentType(std::string_view name, const unsigned char* data, std::size_t size);
// Byte ranges: 0 = none or ignored, 1 = one satisfiable range, -1 = unsatisfiable.
int parseRange(std::string_view header, std::size_t size, std::size_t* first, std::size_t* count);
std::string queryValue(std::string_view query, std::string_view key);

// ---- server
void serve(tcp::acceptor& acceptor, const Routes& routes);  // returns when accepting fails for good
void serveConnection(tcp::socket socket, const Routes& routes);

// ---- client
std::string runningBuild(const std::string& host = "127.0.0.1", std::uint16_t port = kPort,
                         std::chrono::milliseconds timeout = kClientTimeout);
void askToQuit(const std::string& host = "127.0.0.1", std::uint16_t port = kPort,
               std::chrono::milliseconds timeout = kClientTimeout);

// ---- handover
struct Handover {
  enum Kind { Serve, OpenWindow, Wait } kind = Serve;
  bool askQuit = false;
  int probes = 0;
};
Handover decideHandover(std::string_view running, std::string_view own);
// Probes until nothing answers or the bound is reached; returns the probes made.
int waitForGone(int bound, const std::function<std::string()>& probe,
                const std::function<void(std::chrono::milliseconds)>& sleep);

// ---- listening
struct Listening {
  std::unique_ptr<tcp::acceptor> acceptor;
  boost::system::error_code error;
};
Listening listenWith(const std::function<Listening(std::uint16_t)>& attempt);
Listening listenOn(boost::asio::io_context& io, std::uint16_t port);
Listening listen(boost::asio::io_context& io);

// ---- app window
using Env = std::function<std::string(const char*)>;  // "" when unset
std::string winJoin(std::string_view dir, std::string_view tail);
std::vector<std::string> windowsCandidates(const Env& env);
std::string windowsProfileFolder(const Env& env);
std::vector<std::string> posixCandidates(std::string_view pathVar);
std::string posixProfileFolder(const Env& env);
std::vector<std::string> windowSwitches(const std::string& address, const std::string& profile);
// Linux adds a window class of its own, which the menu entry's StartupWMClass names.
constexpr const char* kWindowClass = "voq-the-game";
std::vector<std::string> posixWindowSwitches(const std::string& address, const std::string& profile);
std::string quoteWindowsArg(std::string_view arg);
std::string windowsCommandLine(const std::vector<std::string>& args);
bool exists(const std::string& path);

// ---- showing the game: the app window's candidates in order, then the default browser.
// A way that ends with a non-zero status before the page has checked in has not shown the
// game (Chromium started as root without its sandbox switch does so): the next way is tried.
struct Way {
  std::string program;
  std::vector<std::string> args;
  bool window = false;  // an app window of our own (the window-open flag), else the default browser
};
using Waiter = std::function<int()>;  // blocks until the program ends; its status, non-zero for a signal
struct ShowSteps {
  std::function<bool(const std::string&)> usable;               // window candidates only
  std::function<Waiter(const Way&, std::string* error)> start;  // empty when it could not start
  std::function<bool()> checkedIn;                              // the page has pinged since the start
  std::function<void(const std::string&)> report;
  std::function<void(std::function<void()>)> background;        // runs a wait apart from the caller
  std::atomic<std::int32_t>* windowOpen = nullptr;
};
// Starts the first way that starts and returns; a way that fails is followed by the next.
void showGame(std::vector<Way> ways, const std::string& address, ShowSteps steps);

}  // namespace voq
