// The app window's candidates, switches and command line, and the order in which the ways of
// showing the game are tried; the same on every platform so the Windows rules are tested here too.
#include <filesystem>
#include <memory>

#include "voq.hpp"

namespace voq {

std::string winJoin(std::string_view dir, std::string_view tail) {
  if (dir.empty()) return std::string(tail);  // an unset variable leaves a relative path
  std::string out(dir);
  if (out.back() != '\\' && out.back() != '/') out += '\\';
  out += tail;
  return out;
}

std::vector<std::string> windowsCandidates(const Env& env) {
  const std::string x86 = env("ProgramFiles(x86)"), pf = env("ProgramFiles"), local = env("LOCALAPPDATA");
  const char* edge = "Microsoft\\Edge\\Application\\msedge.exe";
  const char* chrome = "Google\\Chrome\\Application\\chrome.exe";
  return {winJoin(x86, edge), winJoin(pf, edge),     winJoin(local, edge),
          winJoin(pf, chrome), winJoin(x86, chrome), winJoin(local, chrome)};
}

std::string windowsProfileFolder(const Env& env) {
  return winJoin(env("LOCALAPPDATA"), "VOQTheGame\\window");
}

std::vector<std::string> posixCandidates(std::string_view pathVar) {
  static const char* const names[] = {"microsoft-edge", "microsoft-edge-stable", "google-chrome",
                                      "google-chrome-stable", "chromium", "chromium-browser"};
  std::vector<std::string> dirs;
  for (;;) {
    std::size_t colon = pathVar.find(':');
    std::string dir(pathVar.substr(0, colon));
    dirs.push_back(dir.empty() ? "." : dir);
    if (colon == std::string_view::npos) break;
    pathVar.remove_prefix(colon + 1);
  }
  std::vector<std::string> out;
  for (const char* name : names)
    for (const auto& dir : dirs) out.push_back(dir + "/" + name);
  return out;
}

std::string posixProfileFolder(const Env& env) {
  std::string data = env("XDG_DATA_HOME");
  if (data.empty()) {
    std::string home = env("HOME");
    data = home.empty() ? ".local/share" : home + "/.local/share";
  }
  return data + "/VOQTheGame/window";
}

std::vector<std::string> windowSwitches(const std::string& address, const std::string& profile) {
  return {"--app=" + address,
          "--user-data-dir=" + profile,
          "--window-size=1280,760",
          "--no-first-run",
          "--no-default-browser-check",
          "--disable-sync",
          "--disable-features=Translate,msEdgeSidebarV2,msImplicitSignin",
          "--autoplay-policy=no-user-gesture-required"};
}

std::vector<std::string> posixWindowSwitches(const std::string& address, const std::string& profile) {
  auto out = windowSwitches(address, profile);
  out.push_back(std::string("--class=") + kWindowClass);
  return out;
}

// The rules CommandLineToArgvW and the C runtime use to split a command line.
std::string quoteWindowsArg(std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(arg);
  std::string out = "\"";
  std::size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote itself escaped.
    out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');  // before the closing quote
  out += '"';
  return out;
}

std::string windowsCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& a : args) {
    if (!line.empty()) line += ' ';
    line += quoteWindowsArg(a);
  }
  return line;
}

bool exists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::u8string u8(path.begin(), path.end());
  auto st = std::filesystem::status(std::filesystem::path(u8), ec);
  if (ec || !std::filesystem::exists(st)) return false;
  return !std::filesystem::is_directory(st);
}

namespace {

struct Showing {
  std::vector<Way> ways;
  std::string address;
  ShowSteps steps;
};

void showFrom(const std::shared_ptr<const Showing>& s, std::size_t from) {
  const std::string byHand = "open " + s->address + " in a browser";
  for (std::size_t i = from; i < s->ways.size(); ++i) {
    const Way& way = s->ways[i];
    if (way.window && !s->steps.usable(way.program)) continue;
    std::string error;
    Waiter wait = s->steps.start(way, &error);
    if (!wait) {
      // A candidate that cannot be started is passed over silently; the last way is not.
      if (!way.window) s->steps.report(way.program + " could not be started (" + error + "); " + byHand + ".");
      continue;
    }
    if (way.window) s->steps.windowOpen->exchange(1);
    s->steps.background([s, i, wait] {
      const Way& way = s->ways[i];
      const int status = wait();
      if (way.window) s->steps.windowOpen->exchange(0);
      // Status 0 before the page checks in: the address went to a browser already running.
      if (status == 0 || s->steps.checkedIn()) return;
      const bool last = i + 1 == s->ways.size();
      s->steps.report(way.program + " ended (exit status " + std::to_string(status) +
                      ") before the game showed; " +
                      (last ? "nothing else can show it: " : "trying the next way. If no window comes, ") +
                      "open " + s->address + " in a browser.");
      if (!last) showFrom(s, i + 1);
    });
    return;
  }
}

}  // namespace

void showGame(std::vector<Way> ways, const std::string& address, ShowSteps steps) {
  showFrom(std::make_shared<const Showing>(Showing{std::move(ways), address, std::move(steps)}), 0);
}

}  // namespace voq
