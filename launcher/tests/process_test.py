#!/usr/bin/env python3
"""Process tests of the real Linux launcher.

Each case runs in a private network namespace (ctest starts it under `unshare -n`), so port
47321 is ours alone, and with a fake browser first on PATH.
  process_test.py --launcher BIN --other BIN --case NAME
"""
import argparse
import http.client
import os
import resource
import shutil
import signal
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

PORT = 47321
MARKER = os.environ.get("VOQ_MARKER", "V")

# A browser stand-in: logged as "browser" (chromium) or "browser/<name>". The names in
# FAKE_REFUSE end at once as Chromium does when started as root without its sandbox switch.
FAKE_BROWSER = """#!/bin/sh
name=${0##*/}
kind=browser; [ "$name" = chromium ] || kind=browser/$name
echo "$(/usr/bin/date +%s.%N) $$ $kind $*" >> "$FAKE_LOG"
case " $FAKE_REFUSE " in
  *" $name "*)
    echo "ERROR:zygote_host_impl_linux.cc(103)] Running as root without --no-sandbox is not supported." >&2
    exit 1 ;;
esac
case "$FAKE_BROWSER" in
  stay:*) exec /usr/bin/sleep "${FAKE_BROWSER#stay:}" ;;
esac
"""
FAKE_XDG_OPEN = """#!/bin/sh
echo "$(/usr/bin/date +%s.%N) $$ xdg-open $*" >> "$FAKE_LOG"
exit "${FAKE_XDG_STATUS:-0}"
"""


class Fail(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Fail(what)


class World:
    def __init__(self, launcher, other, browser=True):
        self.launcher, self.other = launcher, other
        self.dir = tempfile.mkdtemp(prefix="voq-proc-")
        self.bin = os.path.join(self.dir, "bin")
        os.makedirs(self.bin)
        self.log = os.path.join(self.dir, "calls.log")
        open(self.log, "w").close()
        self.put("xdg-open", FAKE_XDG_OPEN)
        if browser:
            self.put("chromium", FAKE_BROWSER)
        self.procs = []

    def put(self, name, text):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def start(self, exe=None, browser="exit", files=None, env=None):
        env = dict({"PATH": self.bin, "HOME": os.path.join(self.dir, "home"), "FAKE_LOG": self.log,
                    "FAKE_BROWSER": browser}, **(env or {}))
        err_path = os.path.join(self.dir, "stderr-%d.log" % len(self.procs))
        err = open(err_path, "w+")
        limit = None
        if files:  # too few descriptors for any socket
            limit = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (files, files))
        p = subprocess.Popen([exe or self.launcher], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=err, cwd=self.dir, preexec_fn=limit)
        p.err, p.err_path = err, err_path
        p.started = time.time()
        self.procs.append(p)
        return p

    def calls(self, kind=None):
        out = []
        with open(self.log) as f:
            for line in f:
                t, pid, what, rest = (line.rstrip("\n").split(" ", 3) + [""])[:4]
                if kind is None or what == kind:
                    out.append((float(t), int(pid), rest.split(" ") if rest else []))
        return out

    def wait_calls(self, kind, n, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            c = self.calls(kind)
            if len(c) >= n:
                return c
            time.sleep(0.05)
        raise Fail("expected %d %s calls, saw %d" % (n, kind, len(self.calls(kind))))

    def close(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        for _, pid, _ in self.calls():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)


def request(method, path, port=PORT, headers=None, timeout=2.0):
    """(status, headers, body) or None when nothing answers."""
    try:
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
        c.request(method, path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r.status, {k.lower(): v for k, v in r.getheaders()}, body
    except (OSError, http.client.HTTPException):
        return None


def ping(port=PORT):
    r = request("GET", "/__ping", port)
    return r[1].get("x-voq", "") if r and r[0] == 204 else None


def wait_ping(port=PORT, timeout=10, build=None):
    end = time.time() + timeout
    while time.time() < end:
        b = ping(port)
        if b is not None and (build is None or b == build):
            return b
        time.sleep(0.05)
    raise Fail("nothing answered /__ping on %d within %ss" % (port, timeout))


def listening(port):
    s = socket.socket()
    s.settimeout(0.5)
    try:
        s.connect(("127.0.0.1", port))
        return True
    except OSError:
        return False
    finally:
        s.close()


def wait_exit(p, timeout):
    try:
        return p.wait(timeout)
    except subprocess.TimeoutExpired:
        raise Fail("launcher still running after %ss" % timeout)


def stderr_of(p):
    # its own descriptor: seeking the launcher's shared one could place its next line over the first
    with open(p.err_path) as f:
        return f.read()


class Peer:
    """A program on 47321 that is not a launcher of this kind."""

    def __init__(self, mode):
        self.mode, self.requests = mode, []
        peer = self

        class Handler(socketserver.BaseRequestHandler):
            def handle(self):
                data = b""
                while b"\r\n\r\n" not in data:
                    chunk = self.request.recv(4096)
                    if not chunk:
                        return
                    data += chunk
                peer.requests.append(data.split(b"\r\n", 1)[0].decode())
                if peer.mode == "old":  # answers the heartbeat, names no build
                    self.request.sendall(b"HTTP/1.1 204 No Content\r\nCache-Control: no-store\r\n\r\n")
                elif peer.mode == "404":
                    self.request.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                elif peer.mode == "silent":
                    time.sleep(5)

        socketserver.ThreadingTCPServer.allow_reuse_address = True
        socketserver.ThreadingTCPServer.daemon_threads = True
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", PORT), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


# ---- cases

def case_same_build(w):
    """A second start of the same build opens a window on the running one and ends."""
    a = w.start(browser="stay:60")
    build = wait_ping()
    first = w.wait_calls("browser", 1)[0][2]
    b = w.start(browser="stay:60")
    check(wait_exit(b, 5) == 0, "second start ends with status 0")
    calls = w.wait_calls("browser", 2)
    check(calls[1][2][0] == "--app=http://127.0.0.1:47321/", "window on the running server: %s" % calls[1][2])
    check(calls[1][2][1] == first[1] and first[1].endswith("/home/.local/share/VOQTheGame/window"),
          "same profile folder: %s" % calls[1][2][1])
    check(os.path.isdir(first[1].split("=", 1)[1]), "profile folder created")
    check(a.poll() is None and ping() == build, "the first one goes on serving")
    check(not listening(PORT + 1), "only one server")


def case_other_build(w):
    """A start of another build asks the running one to quit and takes its place."""
    a = w.start(browser="exit")
    own = wait_ping()
    b = w.start(w.other, browser="exit")
    check(wait_exit(a, 5) == 0, "the running one ends with status 0")
    other = wait_ping(build=None, timeout=5)
    check(other != own and len(other) == 10 and other.isdigit(), "builds differ: %s %s" % (own, other))
    check(b.poll() is None, "the new one serves")
    calls = w.wait_calls("browser", 2)
    check(calls[1][2][0] == "--app=http://127.0.0.1:47321/", "new one took 47321: %s" % calls[1][2][0])
    check(not listening(PORT + 1), "only one server")


def case_old_waited(w):
    """An "old" launcher is not asked to quit; once it goes, the new one takes its port."""
    peer = Peer("old")
    a = w.start(browser="exit")
    time.sleep(2)
    check(not listening(PORT + 1) and not w.calls("browser"), "still waiting for the old one")
    peer.stop()
    wait_ping(timeout=5)
    check(w.wait_calls("browser", 1)[0][2][0] == "--app=http://127.0.0.1:47321/", "took 47321")
    check(all(r.startswith("GET /__ping ") for r in peer.requests), "only probes: %s" % set(peer.requests))
    check(len(peer.requests) >= 10, "probed while waiting: %d" % len(peer.requests))


def case_old_bounded(w):
    """An "old" launcher that never goes is waited for 105 probes, then sidestepped."""
    peer = Peer("old")
    a = w.start(browser="exit")
    wait_ping(PORT + 1, timeout=20)
    waited = time.time() - a.started
    check(waited >= 10.5, "waited %.1fs, at least 105 probes of 100 ms" % waited)
    check(w.wait_calls("browser", 1)[0][2][0] == "--app=http://127.0.0.1:47322/", "serves on 47322")
    check(all(r.startswith("GET /__ping ") for r in peer.requests), "never asked to quit")
    check(106 <= len(peer.requests) <= 107, "probes: %d" % len(peer.requests))
    peer.stop()


def case_squatter(w):
    """A program on 47321 that does not answer 204 is sidestepped at once."""
    for mode in ("404", "silent"):
        peer = Peer(mode)
        a = w.start(browser="exit")
        wait_ping(PORT + 1, timeout=5)
        took = time.time() - a.started
        check(took < 3, "%s squatter: sidestepped after %.1fs" % (mode, took))
        check(peer.requests == ["GET /__ping HTTP/1.1"], "%s: one probe only: %s" % (mode, peer.requests))
        a.kill()
        a.wait()
        peer.stop()


def case_no_heartbeat(w):
    """No heartbeat and no browser of its own: it ends at the first test, 22 s after the window."""
    a = w.start(browser="exit")
    wait_ping()
    opened = w.wait_calls("browser", 1)[0][0]
    # The probe above was a heartbeat; from here on nothing pings.
    check(wait_exit(a, 40) == 0, "exit status 0")
    after = time.time() - opened
    check(21 <= after <= 25, "ended %.1fs after the window opened" % after)


def case_heartbeat(w):
    """The heartbeat alone keeps it alive; once it stops, the launcher ends 9 to 11 s later."""
    a = w.start(browser="exit")
    wait_ping()
    end = time.time() + 32
    last = time.time()
    while time.time() < end:
        check(ping() is not None, "still serving")
        last = time.time()
        time.sleep(2)
    check(a.poll() is None, "alive past the first watchdog test")
    check(wait_exit(a, 20) == 0, "exit status 0")
    after = time.time() - last
    check(8.5 <= after <= 12, "ended %.1fs after the last heartbeat" % after)


def case_browser_alive(w):
    """A running browser of its own keeps it alive without any heartbeat."""
    a = w.start(browser="stay:32")
    wait_ping()
    browser = w.wait_calls("browser", 1)[0]
    time.sleep(29)
    check(a.poll() is None, "alive while its browser runs")
    check(wait_exit(a, 10) == 0, "exit status 0")
    after = time.time() - (browser[0] + 32)
    check(-0.5 <= after <= 3, "ended %.1fs after its browser" % after)


def case_default_browser(w):
    """Without a browser the default one gets the address; /__open and /__quit work live."""
    a = w.start()
    wait_ping()
    calls = w.wait_calls("xdg-open", 1)
    check(calls[0][2] == ["http://127.0.0.1:47321/"], "default browser: %s" % calls[0][2])
    r = request("POST", "/__open?to=support", headers={"X-VOQ-Open": MARKER})
    check(r and r[0] == 204, "open answers 204: %s" % (r and r[0]))
    calls = w.wait_calls("xdg-open", 2)
    check(calls[1][2][0].startswith("https://"), "support page opened: %s" % calls[1][2])
    r = request("POST", "/__quit", headers={"X-VOQ-Quit": MARKER + "x"})
    check(r and r[0] == 403 and a.poll() is None, "a wrong marker is refused")
    r = request("GET", "/__quit", headers={"X-VOQ-Quit": MARKER})
    check(r and r[0] == 403 and a.poll() is None, "a GET is refused")
    r = request("GET", "/", headers={"Host": "rebound.example:47321"})
    check(r and r[0] == 403, "a foreign Host is refused")
    r = request("POST", "/__quit", headers={"X-VOQ-Quit": MARKER})
    check(r and r[0] == 204, "quit answers 204 first")
    check(wait_exit(a, 2) == 0, "ends with status 0 right after")
    check("http://127.0.0.1:47321/" in stderr_of(a), "the address is on standard error")


def wait_text(p, text, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        if text in stderr_of(p):
            return
        time.sleep(0.05)
    raise Fail("standard error never said %r:\n%s" % (text, stderr_of(p)))


def case_refused(w):
    """A browser that ends at once before the page checks in (Chromium as root) has not shown the
    game: the next candidate, then the default browser, and standard error says what failed and
    where the game is."""
    address = "http://127.0.0.1:47321/"
    # A second PATH entry that leads to the same chromium (as /bin does to /usr/bin): tried once.
    again = os.path.join(w.dir, "again")
    os.makedirs(again)
    os.symlink(os.path.join(w.bin, "chromium"), os.path.join(again, "chromium"))
    rows = [  # (what, candidates on PATH besides chromium, refusing, xdg-open's status, what comes next)
        ("the next candidate", ["google-chrome"], "google-chrome", 0, "browser"),
        ("the default browser", [], "chromium", 0, "xdg-open"),
        ("nothing else", [], "chromium", 3, None),
    ]
    for what, extra, refusing, xdg_status, then in rows:
        for name in extra:
            w.put(name, FAKE_BROWSER)
        open(w.log, "w").close()
        a = w.start(browser="stay:60", env={"FAKE_REFUSE": refusing, "FAKE_XDG_STATUS": str(xdg_status),
                                            "PATH": w.bin + ":" + again})
        # No /__ping from here until the launcher has moved on: that would be a page checking in.
        refused = w.wait_calls("browser" if refusing == "chromium" else "browser/" + refusing, 1)[0][2]
        check(refused[0] == "--app=" + address and "--class=voq-the-game" in refused,
              "%s: the app window's switches, with the window class: %s" % (what, refused))
        line = "VOQ The Game: %s/%s ended (exit status 1) before the game showed" % (w.bin, refusing)
        if then:
            nxt = w.wait_calls(then, 1)[0][2]
            check(nxt[-1] == address or nxt[0] == "--app=" + address, "%s got the address: %s" % (then, nxt))
            check(line + "; trying the next way. If no window comes, open %s in a browser." % address
                  in stderr_of(a), "%s: the failure and the address on standard error:\n%s" % (what, stderr_of(a)))
        else:
            wait_text(a, "VOQ The Game: xdg-open ended (exit status 3) before the game showed; nothing else can "
                         "show it: open %s in a browser." % address)
            check(line in stderr_of(a), "%s: the browser's failure too:\n%s" % (what, stderr_of(a)))
        if then == "browser":
            check(not w.calls("xdg-open"), "%s: no default browser: %s" % (what, w.calls()))
        else:
            check(len(w.calls("browser")) == 1, "%s: one chromium, tried once: %s" % (what, w.calls("browser")))
        check(a.poll() is None and ping() is not None, "%s: still serving" % what)
        a.kill()
        a.wait()
        for _, pid, _ in w.calls():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        for name in extra:
            os.remove(os.path.join(w.bin, name))


def case_no_socket(w):
    """No socket can be had: the server message, and status 0."""
    a = w.start(browser="exit", files=4)
    check(wait_exit(a, 10) == 0, "exit status 0")
    text = stderr_of(a)
    check("VOQ The Game: Could not start the game server: " in text, "message: %r" % text)
    check(not w.calls(), "no window")


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--launcher", required=True)
    ap.add_argument("--other", required=True)
    ap.add_argument("--case", required=True, choices=sorted(CASES))
    args = ap.parse_args()
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    # The many probes use ephemeral client ports; keep them off the game's ports, or a client
    # socket that happens to sit on 47322 pushes the launcher to 47323.
    with open("/proc/sys/net/ipv4/ip_local_reserved_ports", "w") as f:
        f.write("%d-%d\n" % (PORT, PORT + 2))
    # The cases rest on how fast a peer answers (the launcher gives each probe 800 ms): the case, its
    # peers and the launchers it starts run ahead of the machine's other work, so a loaded machine
    # does not decide them. Without the right to raise priority they run as they are.
    try:
        os.nice(-10)
    except OSError:
        pass
    w = World(os.path.abspath(args.launcher), os.path.abspath(args.other), browser=args.case != "default_browser")
    try:
        CASES[args.case](w)
    except Fail as e:
        print("FAIL %s: %s" % (args.case, e))
        for p in w.procs:
            print("-- launcher stderr:\n" + stderr_of(p))
        print("-- calls:\n" + open(w.log).read())
        return 1
    finally:
        w.close()
    print("ok %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
