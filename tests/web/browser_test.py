#!/usr/bin/env python3
"""The browser version in a real browser: headless Chromium plays the site of
build-web/site/ served on 127.0.0.1.

  1. The stored winning play of level 1-1, at 1280x720 with frame statistics: the console
     trace ends in a won `result` with the outcome and score of the native headless run,
     and a screenshot shows the level drawn.
  2. The same play again in the same browser profile, in a phone held sideways (844x390):
     the result is no new record, so the best result of the first load was kept in the
     browser's storage; a screenshot shows the level filling the phone's screen.
  3. Every stored play of content/plays/, one after another in the same browser, at the
     page's fastest pace: each `result` event (outcome, score, stars, frame and time)
     equals the native headless run's. The page and the desktop compute the same physics
     bit for bit, so any difference is a fault; all differences are listed.

Chromium is driven through its DevTools protocol over a pipe (no network port, no
third-party client). Usage: browser_test.py SITE NATIVE_VORNIK CONTENT OUT_DIR
"""
import base64
import functools
import http.server
import json
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

LEVEL = "1:1"
PLAY = "level_1_1.input"
SECONDS = 40
PAGE_BACKGROUND = (0x10, 0x16, 0x1F)


def fail(message):
    print("browser test: FAILED: " + message, flush=True)
    sys.exit(1)


def find_chromium():
    for name in (os.environ.get("VORNIK_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    fail("no chromium on PATH (set VORNIK_CHROMIUM to its path)")


class Browser:
    """Headless Chromium with the DevTools protocol on file descriptors 3 and 4."""

    def __init__(self, profile, extra_args=()):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [find_chromium(), "--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic", "--no-default-browser-check", "--mute-audio",
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--window-size=1280,720", *extra_args, "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        # close_fds would also close the two descriptors made in the child.
        self.process = subprocess.Popen(args, close_fds=False, preexec_fn=child_fds,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.console = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable", session=True)

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def _read(self, timeout):
        """Reads one message; None on time-out."""
        deadline = time.monotonic() + timeout
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                return None
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                fail("chromium ended unexpectedly")
            self.buffer += chunk
        message, _, self.buffer = self.buffer.partition(b"\0")
        return json.loads(message)

    def _take(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append(text)
        elif method == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(params.get("exceptionDetails", {}).get("exception", {}).get("description", ""))[:1500])
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.console.append("log: " + entry.get("level", "") + " " + entry.get("text", ""))

    def call(self, method, params=None, session=False, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.to_browser, data):]
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(max(0.0, deadline - time.monotonic()))
            if reply is None:
                fail(method + ": no answer from chromium in %d s" % timeout)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    fail(method + ": " + json.dumps(reply["error"]))
                return reply.get("result", {})
            self._take(reply)

    def wait_for_console(self, predicate, timeout):
        """Waits until a console line satisfies predicate; returns it (None on time-out)."""
        seen = 0
        deadline = time.monotonic() + timeout
        while True:
            for line in self.console[seen:]:
                if predicate(line):
                    return line
            seen = len(self.console)
            message = self._read(max(0.0, min(1.0, deadline - time.monotonic())))
            if message is not None:
                self._take(message)
            elif time.monotonic() >= deadline:
                return None

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session=True)
        return result.get("result", {}).get("value")

    def open(self, url, width, height):
        self.console = []
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}, session=True)
        self.call("Page.navigate", {"url": url}, session=True)

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"}, session=True)["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data


def png_pixels(data):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def check_level_drawn(data, width, height, what):
    """The page shows the game, not the loading screen or an empty canvas: the picture
    has the page's size, many colours, and almost none of it is the page's background."""
    w, h, rows = png_pixels(data)
    if (w, h) != (width, height):
        fail("%s: the screenshot is %dx%d, expected %dx%d" % (what, w, h, width, height))
    samples = [rows[y][x] for y in range(0, h, 8) for x in range(0, w, 8)]
    colours = len(set(samples))
    background = sum(1 for p in samples if p == PAGE_BACKGROUND) / len(samples)
    black = sum(1 for p in samples if max(p) < 12) / len(samples)
    print("  %s: %d colours, %.0f%% page background, %.0f%% black" % (what, colours, 100 * background, 100 * black))
    if colours < 40 or background > 0.05:
        fail(what + ": the screenshot does not show the level drawn")
    return black


def trace_events(console):
    events = []
    for line in console:
        if line.startswith("trace "):
            events.append(json.loads(line[len("trace "):]))
    return events


def native_result(vornik, content, data_dir, level=LEVEL, play=PLAY, seconds=SECONDS, required=True):
    out = subprocess.run([vornik, "--headless", "--level", level, "--input", os.path.join(content, "plays", play),
                          "--seconds", str(seconds), "--trace", "--data-dir", data_dir],
                         capture_output=True, text=True, check=True).stdout
    results = [json.loads(l) for l in out.splitlines() if '"event":"result"' in l]
    if not results:
        if required:
            fail("the native run of %s gives no result" % play)
        return None
    return results[-1]


# The stored plays: level_S_L.input plays level S:L.
def stored_plays(content):
    plays = []
    for name in sorted(os.listdir(os.path.join(content, "plays"))):
        parts = name[:-len(".input")].split("_") if name.endswith(".input") else []
        if len(parts) == 3 and parts[0] == "level" and parts[1].isdigit() and parts[2].isdigit():
            plays.append(("%s:%s" % (parts[1], parts[2]), name))
    plays.sort(key=lambda p: tuple(int(n) for n in p[0].split(":")))
    return plays


# What a play's result says about the game played; whether it is a new record and the
# coins it earns depend on what the profile held before.
RESULT_KEYS = ("outcome", "score", "stars", "frame", "time")
ALL_PLAYS_SECONDS = 60


def compare_every_play(browser, base, vornik, content, work):
    plays = stored_plays(content)
    if not plays:
        fail("no stored plays in %s" % os.path.join(content, "plays"))
    differences = []
    started = time.monotonic()
    for level, play in plays:
        native = native_result(vornik, content, os.path.join(work, "native-" + play), level, play,
                               ALL_PLAYS_SECONDS, required=False)
        url = "%s/index.html?level=%s&input=%s&seconds=%d&trace=1" % (base, level, play, ALL_PLAYS_SECONDS)
        browser.open(url, 1280, 720)
        done = browser.wait_for_console(lambda l: l == "done" or l.startswith("vornik: "), timeout=ALL_PLAYS_SECONDS * 6 + 60)
        if done != "done":
            fail("%s: the page did not finish its run (%s); console:\n%s" % (play, done, "\n".join(browser.console[-30:])))
        results = [e for e in trace_events(browser.console) if e.get("event") == "result"]
        page = results[-1] if results else None
        pick = lambda r: None if r is None else {k: r.get(k) for k in RESULT_KEYS}
        same = pick(page) == pick(native)
        print("  %-6s %-20s %s  native %s  page %s" % (level, play, "same" if same else "DIFFERENT",
                                                       json.dumps(pick(native)), json.dumps(pick(page))), flush=True)
        if not same:
            differences.append(play)
    print("  every stored play: %d of %d the same in the page, %.0f s" % (len(plays) - len(differences), len(plays),
                                                                       time.monotonic() - started))
    if differences:
        fail("the page plays %d stored plays differently from the desktop: %s" % (len(differences), ", ".join(differences)))


def play_in_page(browser, base, width, height, stats, what, out_dir):
    url = "%s/index.html?level=%s&input=%s&seconds=%d&trace=1%s" % (base, LEVEL, PLAY, SECONDS, "&stats=1" if stats else "")
    print("  %s: %s at %dx%d" % (what, url, width, height), flush=True)
    started = time.monotonic()
    browser.open(url, width, height)
    done = browser.wait_for_console(lambda l: l == "done" or l.startswith("vornik: "), timeout=SECONDS * 6 + 60)
    if done != "done":
        fail("%s: the page did not finish its run (%s); console:\n%s" % (what, done, "\n".join(browser.console[-30:])))
    print("  %s: ran %.1f s" % (what, time.monotonic() - started))
    shot = browser.screenshot(os.path.join(out_dir, "level-%dx%d.png" % (width, height)))
    results = [e for e in trace_events(browser.console) if e.get("event") == "result"]
    if not results:
        fail("%s: no result in the console trace" % what)
    stats_line = next((l for l in browser.console if l.startswith("frames=")), None)
    start_line = next((l for l in browser.console if l.startswith("start:")), None)
    if start_line:
        print("  %s: %s" % (what, start_line))
    return results[-1], shot, stats_line


def main():
    site, vornik, content, out_dir = sys.argv[1:5]
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vornik-web-test-")
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
    handler.log_message = lambda *a: None
    http.server.SimpleHTTPRequestHandler.log_message = lambda *a: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    browser = None
    try:
        native = native_result(vornik, content, os.path.join(work, "native"))
        print("  native headless run: %s" % json.dumps(native))
        if native.get("outcome") != "win":
            fail("the stored play %s does not win natively" % PLAY)
        browser = Browser(os.path.join(work, "profile"))

        first, shot, stats = play_in_page(browser, base, 1280, 720, True, "first load", out_dir)
        print("  first load: %s" % json.dumps(first))
        if (first.get("outcome"), first.get("score")) != ("win", native["score"]):
            fail("first load: the page's result %s differs from the native run's %s" % (first, native))
        if not first.get("newRecord"):
            fail("first load: a fresh profile already had a best result")
        check_level_drawn(shot, 1280, 720, "first load screenshot")
        print("  frame times in the page (1280x720): %s" % stats)
        # The best result reaches the browser's storage before the page goes.
        deadline = time.monotonic() + 30
        while browser.evaluate("vornikStoreBusy()") and time.monotonic() < deadline:
            time.sleep(0.2)

        second, shot, _ = play_in_page(browser, base, 844, 390, False, "second load", out_dir)
        print("  second load: %s" % json.dumps(second))
        if (second.get("outcome"), second.get("score")) != ("win", native["score"]):
            fail("second load: the page's result %s differs from the native run's %s" % (second, native))
        if second.get("newRecord"):
            fail("second load: the best result of the first load was lost on reload")
        black = check_level_drawn(shot, 844, 390, "phone screenshot")
        if black > 0.25:
            fail("phone screenshot: the level does not fill the screen (%.0f%% black)" % (100 * black))

        compare_every_play(browser, base, vornik, content, work)
    finally:
        if browser:
            browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print("browser test: passed")


if __name__ == "__main__":
    main()
