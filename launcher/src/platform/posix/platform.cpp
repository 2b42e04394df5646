// Linux layer: standard error for messages, browsers from PATH, xdg-open for links.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "../../platform.hpp"

extern char** environ;

namespace voq {

static std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

void platformInit() { signal(SIGPIPE, SIG_IGN); }

void messageBox(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

// Starts a program with separate arguments; 0 and the pid, or the errno of the start.
static int start(const std::string& program, const std::vector<std::string>& args, bool search, pid_t* pid) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return search ? posix_spawnp(pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                : posix_spawn(pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
}

std::string openURL(const std::string& address) {
  pid_t pid = 0;
  if (int err = start("xdg-open", {address}, true, &pid)) return std::strerror(err);
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap it, never wait for it
  return {};
}

// Waits for a started child; its exit status, or 128 + the signal that ended it.
static int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return 1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

void launchWindow(const std::string& address) {
  // For players without one of the browsers below: the address to open by hand.
  messageBox(kTitle, "the game is at " + address);

  const std::string profile = posixProfileFolder(env);
  std::error_code ec;
  std::filesystem::create_directories(profile, ec);

  // One browser is tried once, however many PATH entries lead to it (/bin and /usr/bin, or
  // google-chrome and google-chrome-stable): one that failed would only fail again.
  std::vector<Way> ways;
  std::set<std::filesystem::path> seen;
  for (const auto& candidate : posixCandidates(env("PATH"))) {
    auto real = std::filesystem::canonical(candidate, ec);
    if (!ec && !seen.insert(real).second) continue;
    ways.push_back({candidate, posixWindowSwitches(address, profile), true});
  }
  ways.push_back({"xdg-open", {address}, false});

  ShowSteps steps;
  steps.usable = [](const std::string& path) { return exists(path) && access(path.c_str(), X_OK) == 0; };
  steps.start = [](const Way& way, std::string* error) -> Waiter {
    pid_t pid = 0;
    if (int err = start(way.program, way.args, !way.window, &pid)) {
      *error = std::strerror(err);
      return {};
    }
    return [pid] { return waitFor(pid); };
  };
  const std::int64_t since = lastPing.load();
  steps.checkedIn = [since] { return lastPing.load() != since; };
  steps.report = [](const std::string& text) { messageBox(kTitle, text); };
  steps.background = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
  steps.windowOpen = &windowOpen;
  showGame(std::move(ways), address, std::move(steps));
}

void endProcess() { std::_Exit(0); }

void prepareListener(tcp::acceptor& acceptor, boost::system::error_code& ec) {
  // Lets a new launcher take the port while old connections linger; never SO_REUSEPORT.
  acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
}

void keepFromChildren(tcp::socket::native_handle_type handle) {
  int flags = fcntl(handle, F_GETFD);
  if (flags >= 0) fcntl(handle, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace voq
