#!/usr/bin/env python3
"""Checks of the Windows launcher (build-windows/bin/VOQTheGame.exe).

  windows_exe_test.py --exe EXE --game TREE --case pe     subsystem, imports, resources, version
  windows_exe_test.py --exe EXE --game TREE --case wine   runs it under wine64: /__ping and /
The wine case runs in a private network namespace (ctest starts it under `unshare -n`).
"""
import argparse
import http.client
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "ws2_32.dll", "mswsock.dll", "msvcrt.dll", "advapi32.dll",
               "shell32.dll", "ntdll.dll"}


class Fail(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Fail(what)


class PE:
    def __init__(self, data):
        self.data = data
        check(data[:2] == b"MZ", "not an MZ executable")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        check(data[pe:pe + 4] == b"PE\0\0", "no PE signature")
        self.machine, nsec, _, _, _, optsize, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", data, opt)[0]
        check(self.magic == 0x20B, "not PE32+")
        self.subsystem = struct.unpack_from("<H", data, opt + 68)[0]
        ndirs = struct.unpack_from("<I", data, opt + 108)[0]
        self.dirs = [struct.unpack_from("<II", data, opt + 112 + 8 * i) for i in range(ndirs)]
        self.sections = []
        for i in range(nsec):
            s = opt + optsize + 40 * i
            vsize, va, rawsize, rawptr = struct.unpack_from("<IIII", data, s + 8)
            self.sections.append((va, max(vsize, rawsize), rawptr))

    def off(self, rva):
        for va, size, raw in self.sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise Fail("address %#x is in no section" % rva)

    def cstr(self, rva):
        o = self.off(rva)
        return self.data[o:self.data.index(b"\0", o)].decode()

    def imports(self):
        rva, size = self.dirs[1]
        out, o = [], self.off(rva)
        while True:
            name = struct.unpack_from("<IIIII", self.data, o)[3]
            if name == 0:
                return out
            out.append(self.cstr(name))
            o += 20

    def resources(self):
        """{type: {id: bytes}} for numeric types and ids (first language)."""
        rva, size = self.dirs[2]
        if not rva:
            return {}
        base = self.off(rva)

        def entries(o):
            named, ids = struct.unpack_from("<HH", self.data, base + o + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + o + 16 + 8 * i)
                yield name, target

        out = {}
        for tname, t in entries(0):
            for nname, n in entries(t & 0x7FFFFFFF):
                for _, leaf in entries(n & 0x7FFFFFFF):
                    drva, dsize = struct.unpack_from("<II", self.data, base + leaf)
                    o = self.off(drva)
                    out.setdefault(tname, {}).setdefault(nname, self.data[o:o + dsize])
        return out


def release_version(changelog):
    """The installer's version: the top entry of the Debian changelog."""
    with open(changelog) as f:
        m = re.match(r"^\S+ \((\d+\.\d+\.\d+)\) ", f.readline())
    check(m, "%s: no x.y.z version on its top line" % changelog)
    return m.group(1)


def version_info(data):
    """((file version, product version) as 4-tuples, {string name: value}) of a VS_VERSIONINFO block."""
    def block(o):
        length, vlen, kind = struct.unpack_from("<HHH", data, o)
        end = data.index(b"\0\0", o + 6)
        while (end - o - 6) % 2:  # the key ends on a whole UTF-16 character
            end = data.index(b"\0\0", end + 1)
        key = data[o + 6:end].decode("utf-16-le")
        value = (end + 2 + 3) & ~3
        size = vlen * 2 if kind == 1 else vlen
        children = (value + size + 3) & ~3
        return key, data[value:value + size], kind, children, o + length

    key, fixed, _, o, end = block(0)
    check(key == "VS_VERSION_INFO", "version block key %r" % key)
    sig, _, fms, fls, pms, pls = struct.unpack_from("<IIIIII", fixed, 0)
    check(sig == 0xFEEF04BD, "no VS_FIXEDFILEINFO")
    split = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings = {}
    while o < end:
        key, _, _, table, next_o = block(o)
        if key == "StringFileInfo":
            _, _, _, entry, table_end = block(table)  # the one language table
            while entry < table_end:
                name, value, _, _, after = block(entry)
                strings[name] = value.decode("utf-16-le").rstrip("\0")
                entry = (after + 3) & ~3
        o = (next_o + 3) & ~3
    return (split(fms, fls), split(pms, pls)), strings


def case_pe(args):
    pe = PE(open(args.exe, "rb").read())
    check(pe.machine == 0x8664, "machine %#x, not amd64" % pe.machine)
    check(pe.subsystem == 2, "subsystem %d, not the GUI subsystem (2)" % pe.subsystem)
    dlls = {d.lower() for d in pe.imports()}
    check(dlls <= SYSTEM_DLLS, "imports beyond the system: %s" % sorted(dlls - SYSTEM_DLLS))
    check({"user32.dll", "ws2_32.dll", "kernel32.dll"} <= dlls, "imports: %s" % sorted(dlls))

    res = pe.resources()
    check(RT_VERSION in res and 1 in res[RT_VERSION], "no version information (id 1)")
    fixed, strings = version_info(res[RT_VERSION][1])
    want = release_version(args.changelog)
    numbers = tuple(int(n) for n in want.split(".")) + (0,)
    check(fixed == (numbers, numbers), "fixed file and product versions %s, want %s" % (fixed, numbers))
    for key, value in (("FileVersion", want), ("ProductVersion", want), ("ProductName", "VOQ The Game"),
                       ("FileDescription", "VOQ The Game"), ("OriginalFilename", "VOQTheGame.exe")):
        check(strings.get(key) == value, "version string %s is %r, want %r" % (key, strings.get(key), value))
    check(RT_MANIFEST in res and 1 in res[RT_MANIFEST], "no application manifest (id 1)")
    manifest = res[RT_MANIFEST][1].decode("utf-8")
    for part in ('name="VOQTheGame"', 'version="1.0.0.0"', 'processorArchitecture="amd64"', 'type="win32"'):
        check(part in manifest, "manifest identity lacks %s" % part)
    check(">true</dpiAware>" in manifest.replace(" ", ""), "manifest is not dpiAware")

    check(RT_GROUP_ICON in res, "no icon group: build/winres/voq.ico was missing when the exe was built")
    group = next(iter(res[RT_GROUP_ICON].values()))
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    check(kind == 1 and count == 5, "icon group of %d images, want 5" % count)
    sizes = []
    for i in range(count):
        w, h, _, _, planes, bits, nbytes, iid = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        w, h = w or 256, h or 256
        check(bits == 32, "%dx%d image has %d bits" % (w, h, bits))
        image = res[RT_ICON][iid]
        check(len(image) == nbytes, "icon %d size mismatch" % iid)
        if w == 256:
            check(image[:8] == b"\x89PNG\r\n\x1a\n", "the 256 image is not stored as PNG")
        sizes.append((w, h))
    check(sorted(sizes) == [(16, 16), (32, 32), (48, 48), (64, 64), (256, 256)], "icon sizes %s" % sizes)


# A request's limit only stops a stuck exe: under wine on a busy machine one answer took over 2 s.
def request(method, path, headers=None):
    try:
        c = http.client.HTTPConnection("127.0.0.1", 47321, timeout=30)
        c.request(method, path, headers=headers or {})
        r = c.getresponse()
        return r.status, {k.lower(): v for k, v in r.getheaders()}, r.read()
    except (OSError, http.client.HTTPException):
        return None


def case_wine(args):
    wine = shutil.which("wine64") or ("/usr/lib/wine/wine64" if os.path.exists("/usr/lib/wine/wine64") else None)
    check(wine, "wine64 is not installed (Debian package wine64)")
    wineserver = os.path.join(os.path.dirname(os.path.realpath(wine)), "wineserver")
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    tmp = tempfile.mkdtemp(prefix="voq-wine-")
    # With no Edge or Chrome in the prefix the exe falls back to rundll32, which wine hands to
    # xdg-open: keep that from starting a real browser.
    os.makedirs(os.path.join(tmp, "bin"))
    with open(os.path.join(tmp, "bin", "xdg-open"), "w") as f:
        f.write("#!/bin/sh\necho \"$*\" >> \"$HOME/opened.log\"\n")
    os.chmod(os.path.join(tmp, "bin", "xdg-open"), 0o755)
    env = {"PATH": os.path.join(tmp, "bin") + ":/usr/bin:/bin", "HOME": tmp, "WINEPREFIX": os.path.join(tmp, "prefix"), "WINEDEBUG": "-all",
           "WINEDLLOVERRIDES": "mscoree,mshtml=", "DISPLAY": ""}
    log = open(os.path.join(tmp, "wine.log"), "w+")
    p = subprocess.Popen([wine, args.exe], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    try:
        end, r = time.time() + 90, None
        while time.time() < end and p.poll() is None:
            r = request("GET", "/__ping")
            if r and r[0] == 204:
                break
            time.sleep(0.2)
        if not (r and r[0] == 204):
            log.seek(0)
            raise Fail("no /__ping answer under wine (exit %s):\n%s" % (p.poll(), log.read()[-3000:]))
        build = r[1].get("x-voq", "")
        check(len(build) == 10 and build.isdigit(), "X-VOQ %r" % build)
        r = request("GET", "/")
        want = open(os.path.join(args.game, "index.html"), "rb").read()
        check(r and r[0] == 200 and r[2] == want, "/ is not the embedded index.html: %s" % (r and r[:2],))
        check(r[1].get("cache-control") == "no-cache", "Cache-Control %r" % r[1].get("cache-control"))
        # No browser in the prefix: the address went to rundll32 url.dll,FileProtocolHandler.
        opened, end = "", time.time() + 20
        while time.time() < end and "http://127.0.0.1:47321/" not in opened:
            time.sleep(0.2)
            if os.path.exists(os.path.join(tmp, "opened.log")):
                opened = open(os.path.join(tmp, "opened.log")).read()
        check("http://127.0.0.1:47321/" in opened, "the default browser was not handed the address: %r" % opened)
        r = request("GET", "/", {"Host": "rebound.example"})
        check(r and r[0] == 403, "foreign Host not refused")
        r = request("POST", "/__quit", {"X-VOQ-Quit": args.marker})
        check(r and r[0] == 204, "quit refused")
        try:
            code = p.wait(15)
        except subprocess.TimeoutExpired:
            raise Fail("still running 15 s after /__quit")
        check(code == 0, "exit status %s" % code)
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        subprocess.run([wineserver, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--game", required=True)
    ap.add_argument("--marker", default="V")
    ap.add_argument("--changelog", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                        "packaging", "linux", "changelog"))
    ap.add_argument("--case", required=True, choices=["pe", "wine"])
    args = ap.parse_args()
    if not os.path.isfile(args.exe):
        print("FAIL: %s is missing; build it first: scripts/test does (cmake -S . -B build-windows "
              "-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake && cmake --build build-windows)" % args.exe)
        return 1
    try:
        {"pe": case_pe, "wine": case_wine}[args.case](args)
    except Fail as e:
        print("FAIL %s: %s" % (args.case, e))
        return 1
    print("ok %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
