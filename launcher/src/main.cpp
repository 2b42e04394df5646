// The entry sequence: root the tree, hand over, listen, serve, open the window, watch.
#include <thread>

#include "platform.hpp"
#include "voq.hpp"

using namespace voq;
using namespace std::chrono_literals;

int main() try {
  platformInit();

  Tree tree;
  std::string error;
  if (!tree.root("game", &error)) {
    messageBox(kTitle, "Game files are missing: " + error);
    endProcess();
  }

  const std::string own = buildId;
  const std::string running = runningBuild();
  // An empty answer means nothing serves the port; the same build means a copy of this launcher
  // already serves it, so only a window is opened before exiting.
  Handover h = decideHandover(running, own);
  if (h.kind == Handover::OpenWindow) {
    launchWindow("http://127.0.0.1:" + std::to_string(kPort) + "/");
    endProcess();
  }
  if (h.kind == Handover::Wait) {
    if (h.askQuit) askToQuit();
    // Probes every 100 ms until nothing answers or h.probes tries pass; the server is started
    // afterwards either way.
    waitForGone(h.probes, [] { return runningBuild(); }, [](auto d) { std::this_thread::sleep_for(d); });
    std::this_thread::sleep_for(200ms);
  }

  boost::asio::io_context io;
  Listening l = listen(io);
  if (!l.acceptor) {
    messageBox(kTitle, "Could not start the game server: " + l.error.message());
    endProcess();
  }

  // Static because the detached serving threads keep a reference to it, so it must outlive them.
  static Routes routes;
  routes.tree = &tree;
  routes.build = own;
  routes.marker = requestMarker;
  routes.links = {{"support", supportAddress}};
  routes.openURL = openURL;
  routes.quitSoon = [] {
    std::thread([] {
      std::this_thread::sleep_for(150ms);
      endProcess();
    }).detach();
  };
  routes.lastPing = &lastPing;

  tcp::acceptor& acceptor = *l.acceptor;
  std::thread([&acceptor] { serve(acceptor, routes); }).detach();

  boost::system::error_code ec;
  // The real port is read back, since listen may have fallen back to kPort+1, kPort+2 or a
  // system-chosen port.
  tcp::endpoint local = acceptor.local_endpoint(ec);
  const std::string address =
      "http://" + local.address().to_string() + ":" + std::to_string(local.port()) + "/";

  // Stamped before the window starts, so the watchdog's nine seconds count from now.
  lastPing.store(wallNanos());
  launchWindow(address);

  // A 20 s grace for the window to load, then a check every 2 s: while windowOpen is set the
  // process stays; otherwise more than 9 s without a /__ping ends it.
  std::this_thread::sleep_for(20s);
  for (;;) {
    std::this_thread::sleep_for(2s);
    if (windowOpen.load()) continue;
    if (wallNanos() - lastPing.load() > std::chrono::nanoseconds(9s).count()) break;
  }
  endProcess();
} catch (...) {
  endProcess();  // every other error is ignored: the status stays 0
}
