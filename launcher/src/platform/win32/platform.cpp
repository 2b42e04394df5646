// Windows layer: MessageBoxW, Edge or Chrome from the known folders, rundll32 for links.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../../platform.hpp"

namespace voq {

// Converts UTF-8 to UTF-16 in two calls: the first only measures, the second fills a buffer of
// that size; empty input returns early since there is nothing to measure.
static std::wstring wide(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// The reverse of wide, with the same measure-then-fill steps.
static std::string narrow(const std::wstring& s) {
  if (s.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

static std::string env(const char* name) {
  std::wstring wname = wide(name);
  // With no buffer the call returns the length including the terminator, and 0 when the variable
  // is unset.
  DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  // The second call returns the length without the terminator, so resize drops the trailing NUL.
  n = GetEnvironmentVariableW(wname.c_str(), value.data(), n);
  value.resize(n);
  return narrow(value);
}

static std::string lastError() {
  DWORD code = GetLastError();
  wchar_t* text = nullptr;
  // The system allocates text; when the code has no message it stays null and "error N" is used
  // instead, and trailing line breaks and spaces are trimmed below.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = text ? narrow(text) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out;
}

void platformInit() {}

void messageBox(const std::string& title, const std::string& text) {
  MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(), 0x40);
}

// CreateProcessW with one command line; every argument quoted so it arrives as one.
static bool start(const std::string& program, const std::vector<std::string>& args, bool search,
                  PROCESS_INFORMATION* pi) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::wstring line = wide(windowsCommandLine(all));
  std::wstring app = wide(program);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // With search the program name is looked up from the command line, otherwise program must be a
  // full path; no handles are inherited.
  return CreateProcessW(search ? nullptr : app.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, pi) != 0;
}

std::string openURL(const std::string& address) {
  PROCESS_INFORMATION pi{};
  if (!start("rundll32", {"url.dll,FileProtocolHandler", address}, true, &pi)) return lastError();
  // Both handles are closed at once, because the opened link is never waited for.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return {};
}

void launchWindow(const std::string& address) {
  const std::string profile = windowsProfileFolder(env);
  std::error_code ec;
  // Built from a wide path so a profile under a non-ASCII user folder is created as written; a
  // failure is ignored.
  std::filesystem::create_directories(std::filesystem::path(wide(profile)), ec);

  std::vector<Way> ways;
  for (const auto& candidate : windowsCandidates(env))
    ways.push_back({candidate, windowSwitches(address, profile), true});
  // The fallback hands the address to the URL handler and, unlike the candidates, is not marked as
  // a window.
  ways.push_back({"rundll32", {"url.dll,FileProtocolHandler", address}, false});

  ShowSteps steps;
  steps.usable = [](const std::string& path) { return exists(path); };
  steps.start = [](const Way& way, std::string* error) -> Waiter {
    PROCESS_INFORMATION pi{};
    if (!start(way.program, way.args, !way.window, &pi)) {
      *error = lastError();
      return {};
    }
    CloseHandle(pi.hThread);
    HANDLE process = pi.hProcess;
    // The waiter blocks until the process ends, then returns its exit code and closes the handle;
    // code stays 1 if it cannot be read.
    return [process] {
      WaitForSingleObject(process, INFINITE);
      DWORD code = 1;
      GetExitCodeProcess(process, &code);
      CloseHandle(process);
      return static_cast<int>(code);
    };
  };
  const std::int64_t since = lastPing.load();
  // True once any ping has arrived after this launch started.
  steps.checkedIn = [since] { return lastPing.load() != since; };
  // No console here: the lines reach a standard error that was redirected, else nowhere.
  steps.report = [](const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kTitle, text.c_str());
    std::fflush(stderr);
  };
  steps.background = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
  steps.windowOpen = &windowOpen;
  showGame(std::move(ways), address, std::move(steps));
}

void endProcess() { ExitProcess(0); }

void prepareListener(tcp::acceptor& acceptor, boost::system::error_code& ec) {
  // No other program may bind the port while we hold it; never SO_REUSEADDR here.
  BOOL on = TRUE;
  // A failure is turned into an error_code, so listenOn stops and the next port is tried.
  if (setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                 reinterpret_cast<const char*>(&on), sizeof on) != 0)
    ec = boost::system::error_code(WSAGetLastError(), boost::asio::error::get_system_category());
}

void keepFromChildren(tcp::socket::native_handle_type handle) {
  SetHandleInformation(reinterpret_cast<HANDLE>(static_cast<SOCKET>(handle)), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace voq
