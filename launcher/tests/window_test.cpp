// Browser candidates, the window's arguments and their quoting, and `exists`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "voq.hpp"

using namespace voq;

namespace voq_test {
// Read as the path of the desktop menu entry file by TheMenuEntryNamesTheWindowClass.
extern const char *const desktop_entry;
}

namespace {

// The map is captured by value, so the Env outlives its argument; a name not in the map reads as
// an empty string, the same as a variable set to "".
Env envOf(std::map<std::string, std::string> vars) {
  return [vars](const char* name) {
    auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
  };
}

// How the C runtime and CommandLineToArgvW split what follows the program name.
std::vector<std::string> splitWindowsArgs(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Whitespace at the end stops the split here, so it never adds an empty argument.
    if (i >= line.size()) return out;
    std::string arg;
    // Flips on each unescaped quote; while it is on, spaces and tabs stay inside the argument.
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      if (line[i] == '\\') {
        std::size_t n = 0;
        while (i < line.size() && line[i] == '\\') ++n, ++i;
        // A run of n backslashes before a quote gives n/2 backslashes, and an odd n makes the
        // quote literal: \\\" gives one backslash and a quote. Backslashes not before a quote are
        // kept as they are.
        if (i < line.size() && line[i] == '"') {
          arg.append(n / 2, '\\');
          if (n % 2) arg += '"', ++i;
        } else {
          arg.append(n, '\\');
        }
      } else if (line[i] == '"') {
        // A quote only toggles quoting and adds nothing, so "" yields an empty argument, which is
        // still pushed.
        quoted = !quoted;
        ++i;
      } else {
        arg += line[i++];
      }
    }
    out.push_back(arg);
  }
}

}  // namespace

// Edge is tried under ProgramFiles(x86), ProgramFiles, then LOCALAPPDATA; Chrome swaps the first
// two, ProgramFiles before (x86).
TEST(Candidates, WindowsOrderFromTheEnvironment) {
  auto env = envOf({{"ProgramFiles(x86)", "C:\\Program Files (x86)"},
                    {"ProgramFiles", "C:\\Program Files"},
                    {"LOCALAPPDATA", "C:\\Users\\p\\AppData\\Local"}});
  std::vector<std::string> want = {
      "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe",
      "C:\\Program Files\\Microsoft\\Edge\\Application\\msedge.exe",
      "C:\\Users\\p\\AppData\\Local\\Microsoft\\Edge\\Application\\msedge.exe",
      "C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe",
      "C:\\Program Files (x86)\\Google\\Chrome\\Application\\chrome.exe",
      "C:\\Users\\p\\AppData\\Local\\Google\\Chrome\\Application\\chrome.exe",
  };
  EXPECT_EQ(windowsCandidates(env), want);
  EXPECT_EQ(windowsProfileFolder(env), "C:\\Users\\p\\AppData\\Local\\VOQTheGame\\window");
}

// An unset variable contributes no prefix at all, leaving the bare relative suffix in its slot,
// and an empty LOCALAPPDATA counts as unset.
TEST(Candidates, UnsetVariablesLeaveRelativePaths) {
  auto env = envOf({{"ProgramFiles", "D:\\Apps\\"}});  // a trailing separator is not doubled
  std::vector<std::string> want = {
      "Microsoft\\Edge\\Application\\msedge.exe",
      "D:\\Apps\\Microsoft\\Edge\\Application\\msedge.exe",
      "Microsoft\\Edge\\Application\\msedge.exe",
      "D:\\Apps\\Google\\Chrome\\Application\\chrome.exe",
      "Google\\Chrome\\Application\\chrome.exe",
      "Google\\Chrome\\Application\\chrome.exe",
  };
  EXPECT_EQ(windowsCandidates(env), want);
  EXPECT_EQ(windowsProfileFolder(env), "VOQTheGame\\window");
  EXPECT_EQ(windowsProfileFolder(envOf({{"LOCALAPPDATA", ""}})), "VOQTheGame\\window");
}

// Names form the outer loop and path entries the inner one: six names times two folders gives 12,
// so each name's entries sit next to each other.
TEST(Candidates, LinuxNamesInOrderAlongThePath) {
  auto c = posixCandidates("/opt/fake:/usr/bin");
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0], "/opt/fake/microsoft-edge");
  EXPECT_EQ(c[1], "/usr/bin/microsoft-edge");
  EXPECT_EQ(c[2], "/opt/fake/microsoft-edge-stable");
  EXPECT_EQ(c[4], "/opt/fake/google-chrome");
  EXPECT_EQ(c[6], "/opt/fake/google-chrome-stable");
  EXPECT_EQ(c[8], "/opt/fake/chromium");
  EXPECT_EQ(c[11], "/usr/bin/chromium-browser");
  EXPECT_EQ(posixCandidates("::/bin")[0], "./microsoft-edge") << "an empty entry is the working folder";
}

// XDG_DATA_HOME wins, then HOME plus .local/share, and with neither set the path is relative.
TEST(Candidates, LinuxProfileFolder) {
  EXPECT_EQ(posixProfileFolder(envOf({{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}})),
            "/x/data/VOQTheGame/window");
  EXPECT_EQ(posixProfileFolder(envOf({{"HOME", "/home/p"}})), "/home/p/.local/share/VOQTheGame/window");
  EXPECT_EQ(posixProfileFolder(envOf({})), ".local/share/VOQTheGame/window");
}

// The profile path is passed raw, space included; quoting is left to windowsCommandLine.
TEST(Window, EightSwitchesInOrder) {
  std::vector<std::string> want = {"--app=http://127.0.0.1:47322/",
                                   "--user-data-dir=C:\\Users\\A B\\VOQTheGame\\window",
                                   "--window-size=1280,760",
                                   "--no-first-run",
                                   "--no-default-browser-check",
                                   "--disable-sync",
                                   "--disable-features=Translate,msEdgeSidebarV2,msImplicitSignin",
                                   "--autoplay-policy=no-user-gesture-required"};
  EXPECT_EQ(windowSwitches("http://127.0.0.1:47322/", "C:\\Users\\A B\\VOQTheGame\\window"), want);
}

// Only empty arguments and those with a space or tab get quoted. Trailing backslashes are doubled
// only when a closing quote follows them, as in the Program Files case, so "end\\" stays as it is.
// An embedded quote gets a backslash, and any backslashes before it are doubled first.
TEST(Window, EachArgumentReachesTheProgramWhole) {
  struct Case {
    std::string arg, quoted;
  } cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"tab\there", "\"tab\there\""},
      {"C:\\Program Files\\x\\", "\"C:\\Program Files\\x\\\\\""},
      {"C:\\no\\spaces\\", "C:\\no\\spaces\\"},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"\\\\server\\share dir", "\"\\\\server\\share dir\""},
      {"end\\\\", "end\\\\"},
      {"--user-data-dir=C:\\Users\\A B\\VOQTheGame\\window", "\"--user-data-dir=C:\\Users\\A B\\VOQTheGame\\window\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quoteWindowsArg(c.arg), c.quoted) << c.arg;

  // Round trip: the joined command line, split the way Windows splits it, must give back every
  // argument unchanged.
  std::vector<std::string> args;
  for (const auto& c : cases) args.push_back(c.arg);
  // A profile path with quotes and a trailing backslash tests both rules inside one switch.
  auto sw = windowSwitches("http://127.0.0.1:47321/", "C:\\Users\\Q \"R\"\\AppData\\Local\\VOQTheGame\\window\\");
  args.insert(args.end(), sw.begin(), sw.end());
  EXPECT_EQ(splitWindowsArgs(windowsCommandLine(args)), args);
}

TEST(Exists, FilesOnlyAndNeverEmpty) {
  namespace fs = std::filesystem;
  // The gtest random seed keeps the folder name apart from other runs' folders.
  fs::path dir = fs::temp_directory_path() / ("voq-exists-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A directory whose name looks like a program checks that exists rejects folders.
  fs::create_directories(dir / "folder.exe");
  std::ofstream(dir / "browser.exe") << "x";
  std::ofstream(dir / "empty.exe");
  EXPECT_TRUE(exists((dir / "browser.exe").string()));
  EXPECT_TRUE(exists((dir / "empty.exe").string())) << "an empty file is still a file";
  EXPECT_FALSE(exists((dir / "folder.exe").string())) << "a directory is not a browser";
  EXPECT_FALSE(exists((dir / "missing.exe").string()));
  // A path that goes through a regular file as if it were a folder must not count.
  EXPECT_FALSE(exists((dir / "browser.exe" / "below").string()));
  EXPECT_FALSE(exists(""));
  fs::remove_all(dir);
}

// The POSIX switches are the shared eight plus the window class, appended last.
TEST(Window, LinuxAddsAClassOfItsOwn) {
  auto sw = posixWindowSwitches("http://127.0.0.1:47321/", "/home/p/.local/share/VOQTheGame/window");
  auto want = windowSwitches("http://127.0.0.1:47321/", "/home/p/.local/share/VOQTheGame/window");
  want.push_back("--class=voq-the-game");
  EXPECT_EQ(sw, want);
}

TEST(Window, TheMenuEntryNamesTheWindowClass) {
  std::ifstream entry(voq_test::desktop_entry);
  ASSERT_TRUE(entry) << voq_test::desktop_entry;
  std::vector<std::string> classes;
  for (std::string line; std::getline(entry, line);)
    if (line.rfind("StartupWMClass=", 0) == 0) classes.push_back(line.substr(15));
  // The entry must have exactly one such line, equal to kWindowClass.
  EXPECT_EQ(classes, std::vector<std::string>{kWindowClass}) << "docks tie the window to the entry by it";
}

// Each way's part in a run of showGame: whether it is there, starts, and how it ends.
namespace {

// One scripted way: window is copied into its Way, usable answers steps.usable, starts false makes
// start fail, status is what its waiter returns, and pings marks the page as checked in.
struct Part {
  std::string name;
  bool window = true;
  bool usable = true;
  bool starts = true;
  int status = 0;
  bool pings = false;  // the page checks in before the program ends
};

// flagAfter stays -1 unless runShow reads the flag after showGame returns.
struct Shown {
  std::vector<std::string> started;
  std::vector<int> flagWhileRunning;
  std::vector<std::string> reports;
  int flagAfter = -1;
};

// The lambdas are copied into steps and into the waiters, so shared state sits behind shared_ptr
// and every copy writes to one record.
Shown runShow(const std::vector<Part>& parts) {
  auto run = std::make_shared<Shown>();
  auto pinged = std::make_shared<bool>(false);
  auto flag = std::make_shared<std::atomic<std::int32_t>>(0);
  std::vector<Way> ways;
  // Every way gets the same single argument "--x"; only its name and window flag vary.
  for (const auto& p : parts) ways.push_back({p.name, {"--x"}, p.window});
  ShowSteps steps;
  // A name with no Part is unusable.
  steps.usable = [parts](const std::string& name) {
    for (const auto& p : parts)
      if (p.name == name) return p.usable;
    return false;
  };
  // An unknown program, or one with starts false, returns an empty Waiter. The latter also sets
  // the error text that a report repeats.
  steps.start = [parts, run, pinged, flag](const Way& way, std::string* error) -> Waiter {
    for (const auto& p : parts) {
      if (p.name != way.program) continue;
      if (!p.starts) {
        *error = "No such file or directory";
        return {};
      }
      run->started.push_back(p.name);
      return [p, run, pinged, flag] {
        // Records the window-open flag at the moment the program "runs". The cases expect 1 for
        // window ways and 0 for xdg-open.
        run->flagWhileRunning.push_back(flag->load());
        if (p.pings) *pinged = true;
        return p.status;
      };
    }
    return {};
  };
  steps.checkedIn = [pinged] { return *pinged; };
  steps.report = [run](const std::string& text) { run->reports.push_back(text); };
  // Running the work inline makes showGame finish the whole chain before it returns, so the
  // records are complete and in order.
  steps.background = [](std::function<void()> work) { work(); };  // the whole chain in this thread
  steps.windowOpen = flag.get();
  showGame(ways, "http://127.0.0.1:47321/", steps);
  // The cases expect 0 here: the flag is cleared once showing is over.
  run->flagAfter = flag->load();
  return *run;
}

}  // namespace

// Unusable ways are skipped without starting. A nonzero exit before check-in moves on to the next
// way and adds a report. A check-in, or an exit with status 0, ends the run silently. A failure of
// the last way reports that nothing else can show the game.
TEST(Show, AWayThatEndsBeforeThePageChecksInIsFollowedByTheNext) {
  const Part missing{"edge", true, false}, broken{"chrome", true, true, false};
  const Part root{"chromium", true, true, true, 1}, crash{"chromium-browser", true, true, true, 139};
  const Part shown{"chromium", true, true, true, 1, true}, handed{"chromium", true, true, true, 0};
  const Part opener{"xdg-open", false}, openerFails{"xdg-open", false, true, true, 4};
  const Part noOpener{"xdg-open", false, true, false};
  struct Case {
    const char* what;
    std::vector<Part> parts;
    std::vector<std::string> started;
    std::vector<int> flags;    // the window-open flag while each started program runs
    std::vector<std::string> reports;  // a piece of each report, in order
  } cases[] = {
      {"refused at once (root): the default browser next", {missing, broken, root, opener},
       {"chromium", "xdg-open"}, {1, 0},
       {"chromium ended (exit status 1) before the game showed; trying the next way"}},
      {"each failing candidate in turn, then the default browser fails too", {root, crash, openerFails},
       {"chromium", "chromium-browser", "xdg-open"}, {1, 1, 0},
       {"chromium ended (exit status 1)", "chromium-browser ended (exit status 139)",
        "xdg-open ended (exit status 4) before the game showed; nothing else can show it"}},
      {"ended after the page checked in: the game was shown", {shown, opener}, {"chromium"}, {1}, {}},
      {"ended with status 0: handed to a browser already running", {handed, opener}, {"chromium"}, {1}, {}},
      {"no candidate at all: the default browser", {missing, opener}, {"xdg-open"}, {0}, {}},
      {"nothing can be started", {missing, broken, noOpener}, {}, {},
       {"xdg-open could not be started (No such file or directory)"}},
  };
  for (const auto& c : cases) {
    // Tags each failure with the case it came from.
    SCOPED_TRACE(c.what);
    Shown run = runShow(c.parts);
    EXPECT_EQ(run.started, c.started);
    EXPECT_EQ(run.flagWhileRunning, c.flags);
    EXPECT_EQ(run.flagAfter, 0);
    // ASSERT keeps the index below within reports, but a mismatch ends the whole test, not just
    // this case.
    ASSERT_EQ(run.reports.size(), c.reports.size());
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
      EXPECT_NE(run.reports[i].find(c.reports[i]), std::string::npos) << run.reports[i];
      // Every report, whatever its cause, must give the address for opening the game by hand.
      EXPECT_NE(run.reports[i].find("open http://127.0.0.1:47321/ in a browser"), std::string::npos)
          << "the address to open by hand: " << run.reports[i];
    }
  }
}
