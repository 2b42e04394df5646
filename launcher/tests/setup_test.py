#!/usr/bin/env python3
"""Checks of scripts/bootstrap, the set-up step of scripts/play and scripts/test: as whom it
installs Debian's packages (root itself, or sudo for an ordinary user) and which Node.js each
needs (playing runs on Debian 12's Node 18; the test tools need 20.19 or newer).

Every program it calls is a stand-in on PATH that notes its call; nothing is installed.
  setup_test.py --repo ROOT
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

USER = 65534  # nobody: the ordinary user, when the test runs as root
DEBIAN_NODE = "18.20.4+dfsg-1~deb12u3"
TOOLS = ["bash", "env", "sed", "tr", "sort", "cat", "grep", "dpkg", "id", "touch", "dirname", "mkdir"]

STUBS = {
    "npm": 'echo "npm uid=$(id -u) $*" >> "$FAKE_LOG"; mkdir -p node_modules',
    "dpkg-query": 'for p; do :; done; case " $FAKE_MISSING " in *" $p "*) exit 1 ;; esac; printf "install ok installed"',
    "sudo": 'echo "sudo $*" >> "$FAKE_LOG"; exec env "$@"',
    "apt-get": 'echo "apt-get uid=$(id -u) frontend=${DEBIAN_FRONTEND:-} $*" >> "$FAKE_LOG"',
    "apt-cache": 'printf "nodejs:\\n  Installed: (none)\\n  Candidate: %s\\n" "' + DEBIAN_NODE + '"',
}


class Fail(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Fail(what)


def run_bootstrap(repo, mode, user, node, missing, sudo):
    """(exit status, standard error, the stand-ins' calls) of one run in a fresh copy."""
    tmp = tempfile.mkdtemp(prefix="voq-setup-")
    try:
        root = os.path.join(tmp, "repo")
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(os.path.join(repo, "scripts", "bootstrap"), os.path.join(root, "scripts"))
        shutil.copytree(os.path.join(repo, "scripts", "deps"), os.path.join(root, "scripts", "deps"))
        open(os.path.join(root, "package-lock.json"), "w").close()
        stubs, tools = os.path.join(tmp, "stubs"), os.path.join(tmp, "tools")
        os.makedirs(stubs)
        os.makedirs(tools)
        for name in TOOLS:
            real = shutil.which(name, path="/usr/bin:/bin:/usr/sbin:/sbin")
            check(real, "%s is not installed" % name)
            os.symlink(real, os.path.join(tools, name))
        scripts = dict(STUBS)
        if node:
            scripts["node"] = 'echo "%s"' % node
        if not sudo:
            del scripts["sudo"]
        for name, body in scripts.items():
            path = os.path.join(stubs, name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\n" + body + "\n")
            os.chmod(path, 0o755)
        if not node:
            os.remove(os.path.join(stubs, "npm"))  # Node.js comes with its npm
        log = os.path.join(tmp, "calls.log")
        open(log, "w").close()
        switch = []
        if user and os.getuid() == 0:
            for d, _, files in os.walk(tmp):
                for p in [d] + [os.path.join(d, f) for f in files]:
                    os.lchown(p, USER, USER)
            switch = [shutil.which("setpriv") or "/usr/bin/setpriv", "--reuid=%d" % USER, "--regid=%d" % USER, "--clear-groups"]
        env = {"PATH": stubs + ":" + tools, "HOME": tmp, "FAKE_LOG": log, "FAKE_MISSING": " ".join(missing)}
        p = subprocess.run(switch + [os.path.join(root, "scripts", "bootstrap"), mode], env=env, cwd=tmp,
                           stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        with open(log) as f:
            calls = f.read().splitlines()
        return p.returncode, p.stderr, calls
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repo", required=True)
    args = ap.parse_args()
    root = os.getuid() == 0
    uid = str(USER) if root else str(os.getuid())
    # (what, mode, as an ordinary user, node --version, missing packages, sudo there,
    #  exit status, the calls wanted, pieces of standard error)
    cases = [
        ("play on Node 18 as a user, with sudo", "play", True, "v18.19.0", ["libpng-dev"], True, 0,
         ["sudo apt-get update -qq", "apt-get uid=%s frontend= update -qq" % uid,
          "sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libpng-dev",
          "apt-get uid=%s frontend=noninteractive install -y -qq --no-install-recommends libpng-dev" % uid,
          "npm uid=%s ci --omit=dev --no-audit --no-fund" % uid], []),
        ("play as a user with nothing missing needs no sudo", "play", True, "v18.19.0", [], False, 0,
         ["npm uid=%s ci --omit=dev --no-audit --no-fund" % uid], []),
        ("a user without sudo is told how to install", "play", True, "v20.19.0", ["libpng-dev"], False, 1, [],
         ["needs root", "or install sudo", "playing itself needs no root"]),
        ("test on Node 18 stops at once", "test", True, "v18.19.0", ["wine64"], True, 1, [],
         ["scripts/test needs Node.js 20.19.0 or newer", "is v18.19.0", "Install Node.js 20.19 or newer",
          "Playing (scripts/play) works on Node.js 18"]),
        ("test on Node 20.19 goes on", "test", True, "v20.19.0", [], True, 0,
         ["npm uid=%s ci --no-audit --no-fund" % uid], []),
        ("play on Node 16 stops", "play", True, "v16.20.2", [], True, 1, [], ["needs Node.js 18.0.0 or newer"]),
    ]
    if root:
        cases += [
            ("root installs without sudo", "play", False, "v18.19.0", ["libpng-dev"], False, 0,
             ["apt-get uid=0 frontend= update -qq",
              "apt-get uid=0 frontend=noninteractive install -y -qq --no-install-recommends libpng-dev",
              "npm uid=0 ci --omit=dev --no-audit --no-fund"], []),
            ("test with no Node.js, Debian's being 18: stops before installing", "test", False, None, [], False, 1,
             ["apt-get uid=0 frontend= update -qq"],
             ["scripts/test needs Node.js 20.19.0 or newer; Debian's nodejs here is " + DEBIAN_NODE]),
        ]
    failed = 0
    for what, mode, user, node, missing, sudo, status, calls, says in cases:
        try:
            rc, err, seen = run_bootstrap(args.repo, mode, user, node, missing, sudo)
            check(rc == status, "exit status %d, want %d; standard error:\n%s" % (rc, status, err))
            check(seen == calls, "calls:\n  %s\nwant:\n  %s" % ("\n  ".join(seen), "\n  ".join(calls)))
            for piece in says:
                check(piece in err, "standard error lacks %r:\n%s" % (piece, err))
            print("ok %s" % what)
        except Fail as e:
            failed += 1
            print("FAIL %s: %s" % (what, e))
    if not root:
        print("(the cases as root were not run: not root)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
