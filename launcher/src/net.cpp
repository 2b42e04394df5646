// Serving, probing and listening over Boost.Beast.
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "platform.hpp"
#include "voq.hpp"

namespace voq {

namespace asio = boost::asio;
namespace beast = boost::beast;
using boost::system::error_code;

// Caps per request; a larger header or body makes http::read fail, which the connection loop
// answers with 400.
constexpr std::size_t kHeaderLimit = 64 * 1024;
constexpr std::uint64_t kBodyLimit = 1024 * 1024;

// Used only for requests that could not be parsed: an HTTP/1.1 400 with no body and Connection:
// close, then the sending side is shut so the client sees the end.
static void answerAndClose(tcp::socket& socket, http::status status) {
  Response res{status, 11};
  res.keep_alive(false);
  res.content_length(0);
  error_code ec;
  http::write(socket, res, ec);
  socket.shutdown(tcp::socket::shutdown_send, ec);
}

// Serves one connection on its own thread until an error or a request without keep-alive; the
// buffer lives across requests, so bytes read past one request start the next.
void serveConnection(tcp::socket socket, const Routes& routes) try {
  beast::flat_buffer buffer;
  error_code ec;
  socket.set_option(tcp::no_delay(true), ec);
  for (;;) {
    // A fresh parser each round, since a Beast parser handles exactly one message.
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    parser.body_limit(kBodyLimit);
    http::read(socket, buffer, parser, ec);
    if (ec) {
      // A malformed or oversized request gets a bare 400; a closed connection gets nothing.
      if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
          ec != http::error::end_of_stream && ec != http::error::partial_message)
        answerAndClose(socket, http::status::bad_request);
      break;
    }
    const Request& req = parser.get();  // the parser takes HTTP/1.0 and 1.1 only
    Response res = routes.handle(req);
    // Serialized from a span body, so file bytes go to the socket without a copy; HEAD gets only
    // the header, with the same Content-Length.
    http::response_serializer<http::span_body<const char>> sr{res};
    if (req.method() == http::verb::head) http::write_header(socket, sr, ec);
    else http::write(socket, sr, ec);
    if (ec) break;
    if (!res.keep_alive()) {
      socket.shutdown(tcp::socket::shutdown_send, ec);
      break;
    }
  }
  socket.close(ec);
} catch (const std::exception&) {
}

// Accepts forever, handing each socket to a detached thread; routes is passed by reference, so it
// must outlive every connection.
void serve(tcp::acceptor& acceptor, const Routes& routes) try {
  for (;;) {
    error_code ec;
    tcp::socket socket(acceptor.get_executor());
    acceptor.accept(socket, ec);
    if (ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor ||
        ec == asio::error::invalid_argument || !acceptor.is_open())
      return;  // the listener is gone: serving stops
    if (ec) {  // out of descriptors and the like: let the load pass
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // Marked so the browser processes started later do not inherit the connection.
    keepFromChildren(socket.native_handle());
    try {
      std::thread(serveConnection, std::move(socket), std::cref(routes)).detach();
    } catch (const std::exception&) {
      // No thread to spare: the socket closes with this scope.
    }
  }
} catch (const std::exception&) {
  // Serving stopped; the watchdog still ends the process.
}

namespace {

// One request on a fresh connection, bounded as a whole: connect, write and reading
// the answer's header all share one deadline.
struct Probe {
  asio::io_context io;
  tcp::socket socket{io};
  beast::flat_buffer buffer;
  http::request<http::empty_body> req;
  http::response_parser<http::empty_body> parser;
  bool done = false;

  // Connect, write and header read run as one chain on a private io_context, and run_for bounds
  // the whole chain by timeout; host must be a numeric address, since no name is resolved.
  bool run(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout) {
    error_code ec;
    auto address = asio::ip::make_address(host, ec);
    if (ec) return false;
    req.set(http::field::host, host + ":" + std::to_string(port));
    parser.skip(true);  // the body is never read
    socket.async_connect(tcp::endpoint(address, port), [this](error_code ec) {
      if (ec) return;
      http::async_write(socket, req, [this](error_code ec, std::size_t) {
        if (ec) return;
        http::async_read_header(socket, buffer, parser, [this](error_code ec, std::size_t) {
          if (!ec) done = true;
        });
      });
    });
    io.run_for(timeout);
    // On timeout the socket is closed to cancel the pending step, and io.run drains its handler so
    // none runs after this Probe is gone.
    if (!done) {
      socket.close(ec);
      io.run();
    }
    socket.close(ec);
    return done;
  }
};

}  // namespace

// GET /__ping: only a 204 counts; its X-VOQ value is the build, an answer without it reads as
// "old", and any failure gives an empty string.
std::string runningBuild(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout) try {
  Probe p;
  p.req.method(http::verb::get);
  p.req.target("/__ping");
  p.req.version(11);
  p.req.set(http::field::connection, "close");
  if (!p.run(host, port, timeout)) return {};
  const auto& res = p.parser.get();
  if (res.result() != http::status::no_content) return {};
  std::string build(res["X-VOQ"]);
  return build.empty() ? "old" : build;
} catch (const std::exception&) {
  return {};  // no sockets at all: nothing can be running for us
}

// Sends POST /__quit with the marker header; whether it was obeyed is learned only from later
// pings.
void askToQuit(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout) try {
  Probe p;
  p.req.method(http::verb::post);
  p.req.target("/__quit");
  p.req.version(11);
  p.req.set("X-VOQ-Quit", std::string(1, requestMarker));
  p.req.set(http::field::connection, "close");
  p.req.content_length(0);
  p.run(host, port, timeout);
} catch (const std::exception&) {
}

// Example: a different build answers, so it is asked to quit and waitForGone probes up to 30
// times, about 3 s; an "old" one is not asked and gets 105 probes, about 10.5 s.
Handover decideHandover(std::string_view running, std::string_view own) {
  if (running.empty()) return {Handover::Serve, false, 0};
  if (running == own) return {Handover::OpenWindow, false, 0};
  if (running == "old") return {Handover::Wait, false, 105};
  return {Handover::Wait, true, 30};
}

// Returns how many sleeps passed; it equals bound when the probe still answered at the end.
int waitForGone(int bound, const std::function<std::string()>& probe,
                const std::function<void(std::chrono::milliseconds)>& sleep) {
  int counter = 0;
  while (counter < bound) {
    if (probe().empty()) break;
    sleep(std::chrono::milliseconds(100));
    ++counter;
  }
  return counter;
}

Listening listenWith(const std::function<Listening(std::uint16_t)>& attempt) {
  // Tries kPort, kPort+1, kPort+2, then 0 for any free port; if all of them fail, a last attempt
  // on 0 supplies the error that is returned.
  for (std::uint16_t port : {kPort, std::uint16_t(kPort + 1), std::uint16_t(kPort + 2), std::uint16_t(0)}) {
    Listening l = attempt(port);
    if (l.acceptor) return l;
  }
  return attempt(0);
}

Listening listenOn(asio::io_context& io, std::uint16_t port) try {
  Listening l;
  auto acceptor = std::make_unique<tcp::acceptor>(io);
  // A reference, so the error of the first failing step is what the caller receives.
  error_code& ec = l.error;
  acceptor->open(tcp::v4(), ec);
  if (!ec) prepareListener(*acceptor, ec);
  if (!ec) acceptor->bind(tcp::endpoint(asio::ip::address_v4::loopback(), port), ec);
  if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return l;
  keepFromChildren(acceptor->native_handle());
  l.acceptor = std::move(acceptor);
  return l;
} catch (const boost::system::system_error& e) {
  return Listening{nullptr, e.code()};
}

Listening listen(asio::io_context& io) {
  return listenWith([&io](std::uint16_t port) { return listenOn(io, port); });
}

}  // namespace voq
