#!/usr/bin/env python3
"""The browser version as a phone meets it, in headless Chromium with a phone's screen
(touch, device scale 3) and the browser's real rule that sound starts only in a gesture:

  1. The site's server sends the game compressed (gzip), with the right types, ETags
     and a no-cache policy; the manifest says full screen, held sideways, with the
     icons it names; the favicon is there.
  2. A first load held sideways (640x360, the smallest supported phone) shows the game
     with no warning or error in the console; the first touch starts the sound inside
     that touch (its audio context runs, no "not allowed to start" warning).
  3. Voice control with the microphone refused: switching it on in the settings shows
     the no-microphone notice and stores nothing; with it given (Chromium's test device,
     which plays a tone), voice control is stored on once sound arrives, and the capture
     is let go again; a given microphone that delivers only silence is none.
  4. Real touches: taps on "Episode 1" and on its first level open that level (its
     intro first); in a level a one-finger drag pans the camera, a two-finger pinch
     zooms it and a tap fires (each seen in the game's trace).
  5. Held upright (390x844) the turn-the-phone card covers the game, which pauses; turned
     back, the card goes and the game resumes.
  6. The offline copy is one cache; a new build served replaces it (the old cache is
     removed); with the server stopped, a reload plays from it.

Screenshots go to OUT_DIR. Usage: phone_test.py SITE OUT_DIR
"""
import base64
import gzip
import json
import os
import shutil
import sys
import tempfile
import threading
import time
import urllib.request
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web_site"))
import browser_test  # noqa: E402  (the DevTools client and the PNG reader)
import serve  # noqa: E402

# Chromium's notice that SDL's sound output (SDL 2.26, as Debian builds it, plays
# through a ScriptProcessorNode and has no AudioWorklet form) uses a deprecated node:
# the one warning the game cannot avoid with the libraries it is built from.
ALLOWED_WARNINGS = ("The ScriptProcessorNode is deprecated",)

# Game screen points (1920x1080, y up) of what the test touches.
SETTINGS_BUTTON = (1805, 965)
VOICE_TOGGLE = (1100, 800)
NOTICE_OK = (960, 410)
SEASON_BUTTON = (960, 560)
FIRST_LEVEL_BUTTON = (510, 675)  # the level select's first cell, top left of its grid


def fail(message):
    print("phone test: FAILED: " + message, flush=True)
    sys.exit(1)


class PhoneBrowser(browser_test.Browser):
    """The same client, keeping each console line's level too."""

    def __init__(self, profile, extra_args=()):
        self.levels = []
        super().__init__(profile, extra_args=["--autoplay-policy=user-gesture-required",
                                              "--use-fake-device-for-media-stream", *extra_args])

    def _take(self, message):
        method = message.get("method")
        params = message.get("params", {})
        before = len(self.console)
        super()._take(message)
        if len(self.console) > before:
            if method == "Runtime.consoleAPICalled":
                level = params.get("type", "log")
            elif method == "Log.entryAdded":
                level = params.get("entry", {}).get("level", "info")
            else:
                level = "error"
            self.levels.append((level, self.console[-1]))

    def phone(self, width, height):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 3, "mobile": True,
                   "screenOrientation": {"type": "landscapePrimary" if width > height else "portraitPrimary",
                                         "angle": 90 if width > height else 0}}, session=True)
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, session=True)

    def touch(self, x, y):
        """A tap of one finger at CSS pixel (x, y)."""
        point = [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point}, session=True)
        time.sleep(0.12)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []}, session=True)

    def fingers(self, kind, points):
        """One touch event of the fingers [(x, y), ...] (CSS pixels), ids 1, 2, ..."""
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i + 1, "radiusX": 4, "radiusY": 4, "force": 1} for i, (x, y) in enumerate(points)]},
            session=True)

    def drag(self, starts, ends, steps=12, seconds=0.6):
        """Fingers put down at `starts`, moved in even steps to `ends`, then lifted."""
        self.fingers("touchStart", starts)
        time.sleep(0.1)
        for k in range(1, steps + 1):
            self.fingers("touchMove", [(a[0] + (b[0] - a[0]) * k / steps, a[1] + (b[1] - a[1]) * k / steps)
                                       for a, b in zip(starts, ends)])
            time.sleep(seconds / steps)
        time.sleep(0.1)
        self.fingers("touchEnd", [])

    def settle(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            message = self._read(max(0.0, deadline - time.monotonic()))
            if message is not None:
                self._take(message)

    def wait_since(self, since, predicate, timeout):
        """The first console line from `since` on that satisfies predicate (None on time-out)."""
        deadline = time.monotonic() + timeout
        while True:
            for line in self.console[since:]:
                if predicate(line):
                    return line
            if time.monotonic() >= deadline:
                return None
            message = self._read(max(0.0, min(0.5, deadline - time.monotonic())))
            if message is not None:
                self._take(message)

    def problems(self, since=0):
        return [text for level, text in self.levels[since:] if level in ("warning", "error") and
                not any(allowed in text for allowed in ALLOWED_WARNINGS)]

    def trace(self, since=0):
        return [json.loads(l[len("trace "):]) for l in self.console[since:] if l.startswith("trace ")]


def css_point(game, width=640, height=360):
    return game[0] * width / 1920, (1080 - game[1]) * height / 1080


def check_server(base, site):
    print("  the server:")
    rows = []
    for name, kind in (("index.html", "text/html"), ("index.js", "text/javascript"), ("index.wasm", "application/wasm"),
                       ("index.data", "application/octet-stream"), ("service-worker.js", "text/javascript"),
                       ("manifest.webmanifest", "application/manifest+json"), ("favicon.ico", "image/x-icon")):
        request = urllib.request.Request(base + "/" + name, headers={"Accept-Encoding": "gzip, deflate, br"})
        with urllib.request.urlopen(request) as r:
            body = r.read()
            headers = r.headers
        plain = os.path.getsize(os.path.join(site, name))
        if not headers.get("Content-Type", "").startswith(kind):
            fail("%s is sent as %s, not %s" % (name, headers.get("Content-Type"), kind))
        if headers.get("Cache-Control") != "no-cache" or not headers.get("ETag"):
            fail("%s has no cache policy or tag (%s, %s)" % (name, headers.get("Cache-Control"), headers.get("ETag")))
        if name != "favicon.ico":
            if headers.get("Content-Encoding") != "gzip":
                fail("%s is sent uncompressed" % name)
            if gzip.decompress(body) != open(os.path.join(site, name), "rb").read():
                fail("%s: the compressed body is not the file" % name)
        rows.append((name, plain, len(body)))
        print("    %-22s %9d bytes, sent %9d" % (name, plain, len(body)))
        again = urllib.request.Request(base + "/" + name, headers={"Accept-Encoding": "gzip",
                                                                    "If-None-Match": headers["ETag"]})
        try:
            urllib.request.urlopen(again)
            fail("%s: a request with its own tag is sent again instead of 304" % name)
        except urllib.error.HTTPError as e:
            if e.code != 304:
                fail("%s: a request with its own tag gives %d" % (name, e.code))
    total_plain = sum(r[1] for r in rows)
    total_sent = sum(r[2] for r in rows)
    print("    the game's files: %.2f MB, sent %.2f MB" % (total_plain / 1e6, total_sent / 1e6))

    manifest = json.loads(urllib.request.urlopen(base + "/manifest.webmanifest").read())
    for key, want in (("display", "fullscreen"), ("orientation", "landscape")):
        if manifest.get(key) != want:
            fail("the manifest's %s is %r, not %r" % (key, manifest.get(key), want))
    if not manifest.get("theme_color") or not manifest.get("background_color"):
        fail("the manifest names no theme colours")
    sizes = set()
    for icon in manifest.get("icons", []):
        data = urllib.request.urlopen(base + "/" + icon["src"]).read()
        w, h, _ = browser_test.png_pixels(data)
        if "%dx%d" % (w, h) != icon["sizes"]:
            fail("the icon %s is %dx%d, the manifest says %s" % (icon["src"], w, h, icon["sizes"]))
        sizes.add(icon["sizes"])
    if not {"192x192", "512x512"} <= sizes:
        fail("the manifest lacks the 192 and 512 pixel icons (has %s)" % sorted(sizes))
    ico = urllib.request.urlopen(base + "/favicon.ico").read()
    if ico[:4] != b"\0\0\1\0":
        fail("favicon.ico is not an icon file")


def check_silent_microphone(base, work):
    """A microphone that is given but delivers only silence is no microphone."""
    print("  voice control with a silent microphone (given, every sample zero):")
    silence = os.path.join(work, "silence.wav")
    with wave.open(silence, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(48000)
        w.writeframes(b"\0\0" * 48000 * 5)
    browser = PhoneBrowser(os.path.join(work, "silent-profile"), ["--use-file-for-fake-audio-capture=" + silence])
    try:
        browser.call("Browser.setPermission", {"permission": {"name": "microphone"}, "setting": "granted",
                                                "origin": base})
        browser.phone(640, 360)
        browser.call("Page.navigate", {"url": base + "/index.html?trace=1"}, session=True)
        wait_for_game(browser, "the silent microphone's load")
        browser.touch(*css_point(SETTINGS_BUTTON))
        browser.settle(1.5)
        since = len(browser.console)
        browser.touch(*css_point(VOICE_TOGGLE))
        answer = browser.wait_since(since, lambda l: l.startswith("vornik: microphone: "), 10)
        browser.settle(1)
        print("    %s" % answer)
        if answer != "vornik: microphone: silent":
            fail("a silent microphone was not taken for none (%s)" % answer)
        if any(e.get("event") == "prefs" for e in browser.trace(since)):
            fail("voice control was stored on with a silent microphone")
    finally:
        browser.close()


def traced(browser, since, predicate, timeout):
    """The first trace event from console line `since` on that satisfies predicate."""
    line = browser.wait_since(since, lambda l: l.startswith("trace ") and predicate(json.loads(l[len("trace "):])),
                              timeout)
    return json.loads(line[len("trace "):]) if line else None


def check_touch_to_a_level(base, work):
    """Real taps on "Episode 1" and then on the first level open that level."""
    print("  touch through the menu to a level:")
    browser = PhoneBrowser(os.path.join(work, "menu-profile"))
    try:
        browser.phone(640, 360)
        browser.call("Page.navigate", {"url": base + "/index.html?trace=1"}, session=True)
        wait_for_game(browser, "the menu's load")
        menu = [e for e in browser.trace() if e.get("event") == "scene"][-1]
        browser.touch(*css_point(SEASON_BUTTON))
        browser.settle(1.5)
        since = len(browser.console)
        browser.touch(*css_point(FIRST_LEVEL_BUTTON))
        opened = traced(browser, since, lambda e: e.get("event") == "scene", 20)
        print("    from %s, a tap on Episode 1 and its first level opens %s" % (menu.get("name"), opened))
        if not opened or opened.get("name") == menu.get("name"):
            fail("taps on Episode 1 and its first level open no level; console:\n%s" % "\n".join(browser.console[-20:]))
        since = len(browser.console)
        level = traced(browser, since, lambda e: e.get("event") == "scene", 60)
        print("    after the intro: %s" % level)
        if not level or not level.get("name", "").startswith("Level 1-1"):
            fail("the first level's intro hands over to no level 1-1 (%s)" % level)
    finally:
        browser.close()


def check_touch_in_a_level(base, work, out_dir):
    """In a level: a one-finger drag pans the camera, a pinch zooms it, a tap fires."""
    print("  touch in a level (?level=1:2):")
    browser = PhoneBrowser(os.path.join(work, "level-profile"))
    try:
        browser.phone(640, 360)
        browser.call("Page.navigate", {"url": base + "/index.html?level=1:2&trace=1"}, session=True)
        wait_for_game(browser, "level 1-2's load")
        # The level opens with the camera's tour and the card of its idea; a touch takes
        # the card away and the player's turn starts.
        if not traced(browser, 0, lambda e: e.get("event") == "idea", 30):
            fail("level 1-2 shows no idea card; console:\n%s" % "\n".join(browser.console[-20:]))
        browser.settle(1)
        browser.touch(320, 180)
        if not traced(browser, 0, lambda e: e.get("event") == "state" and e.get("state") == "Charged", 30):
            fail("level 1-2 never reaches the player's turn; console:\n%s" % "\n".join(browser.console[-20:]))
        browser.settle(1)

        since = len(browser.console)
        browser.drag([(420, 200)], [(220, 200)])  # the finger goes left: the camera goes right
        pan = traced(browser, since, lambda e: e.get("event") == "camera" and e.get("action") == "pan", 5)
        print("    a 200 CSS px drag pans %s" % pan)
        if not pan or pan["dx"] <= 0.5:
            fail("a one-finger drag to the left does not pan the camera to the right (%s); console:\n%s"
                 % (pan, "\n".join(browser.console[-25:])))
        browser.settle(2)

        since = len(browser.console)
        browser.drag([(280, 180), (360, 180)], [(180, 180), (460, 180)])  # fingers apart: closer
        pinch = traced(browser, since, lambda e: e.get("event") == "camera" and e.get("action") == "pinch", 5)
        print("    a pinch spreading two fingers 80 to 280 CSS px apart zooms %s" % pinch)
        if not pinch or not pinch["to"] < pinch["from"] - 0.2:
            fail("a two-finger pinch does not zoom the camera in (%s)" % pinch)
        browser.settle(3)

        since = len(browser.console)
        browser.touch(320, 180)
        fired = traced(browser, since, lambda e: e.get("event") == "fire", 5)
        print("    a tap: %s" % fired)
        if not fired:
            fail("a tap in the level does not fire the creature; trace:\n%s" % "\n".join(browser.console[since:][-20:]))
        browser.screenshot(os.path.join(out_dir, "phone-fired.png"))
    finally:
        browser.close()


def wait_for_game(browser, what, timeout=90):
    line = browser.wait_for_console(lambda l: l.startswith("trace ") and '"event":"scene"' in l, timeout)
    if not line:
        fail("%s: the game did not start; console:\n%s" % (what, "\n".join(browser.console[-30:])))
    browser.settle(2)


def main():
    site, out_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vornik-phone-test-")
    # A copy is served, so that a new build can be made of it in place.
    served = os.path.join(work, "site")
    shutil.copytree(site, served)
    server = serve.make_server(served, "127.0.0.1", 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    browser = None
    try:
        check_server(base, served)
        browser = PhoneBrowser(os.path.join(work, "profile"))
        browser.call("Browser.setPermission", {"permission": {"name": "microphone"}, "setting": "denied",
                                                "origin": base})

        print("  held sideways, 640x360:")
        browser.phone(640, 360)
        browser.open_phone = None
        browser.console, browser.levels = [], []
        browser.call("Page.navigate", {"url": base + "/index.html?trace=1"}, session=True)
        wait_for_game(browser, "first load")
        if browser.problems():
            fail("the console warns on a load:\n" + "\n".join(browser.problems()))
        if browser.evaluate("!!(window.Module && Module.SDL2 && Module.SDL2.audioContext)"):
            fail("the sound started before any touch (the browser refuses and warns)")
        before = len(browser.levels)
        browser.touch(320, 300)  # the meadow below the menu's buttons
        browser.settle(1.5)
        state = browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
        print("    after the first touch the sound is %s" % state)
        if state != "running":
            fail("the first touch did not start the sound (audio context: %s)" % state)
        if browser.problems(before):
            fail("the console warns at the first touch:\n" + "\n".join(browser.problems(before)))
        shot = browser.screenshot(os.path.join(out_dir, "phone-640x360.png"))
        browser_test.check_level_drawn(shot, 1920, 1080, "the menu at 640x360")

        print("  voice control with the microphone refused:")
        browser.touch(*css_point(SETTINGS_BUTTON))
        browser.settle(1.5)
        since = len(browser.console)
        browser.touch(*css_point(VOICE_TOGGLE))
        refused = browser.wait_since(since, lambda l: l.startswith("vornik: microphone: "), 10)
        browser.settle(1.5)
        print("    %s" % refused)
        if refused != "vornik: microphone: refused":
            fail("switching voice control on did not ask for the microphone (%s)" % refused)
        if any(e.get("event") == "prefs" for e in browser.trace(since)):
            fail("voice control was stored on with the microphone refused")
        browser.screenshot(os.path.join(out_dir, "phone-no-microphone.png"))

        print("  voice control with the microphone given (a test device that plays a tone):")
        browser.call("Browser.setPermission", {"permission": {"name": "microphone"}, "setting": "granted",
                                                "origin": base})
        browser.touch(*css_point(NOTICE_OK))
        browser.settle(1)
        since = len(browser.console)
        browser.touch(*css_point(VOICE_TOGGLE))
        heard = browser.wait_since(since, lambda l: l.startswith("vornik: microphone: "), 10)
        browser.settle(1.5)
        print("    %s" % heard)
        if heard != "vornik: microphone: sound arrives":
            fail("a microphone that delivers sound did not turn voice control on (%s)" % heard)
        if not any(e.get("event") == "prefs" for e in browser.trace(since)):
            fail("voice control was not stored on with a live microphone")
        if browser.evaluate("!!(Module.vornikMic && Module.vornikMic.stream)"):
            fail("the microphone stays captured in the menu after the check")
        browser.screenshot(os.path.join(out_dir, "phone-voice-on.png"))
        check_silent_microphone(base, work)
        check_touch_to_a_level(base, work)
        check_touch_in_a_level(base, work, out_dir)

        print("  held upright, 390x844:")
        since = len(browser.console)
        browser.phone(390, 844)
        browser.settle(2)
        shown = browser.evaluate("getComputedStyle(document.getElementById('turn')).display")
        title = browser.evaluate("document.getElementById('turn-title').textContent")
        print("    the card: %s, \"%s\"" % (shown, title))
        if shown != "flex" or not title:
            fail("a phone held upright shows no turn-the-phone card")
        if {"event": "application", "paused": True} not in [{k: e[k] for k in ("event", "paused") if k in e} for e in browser.trace(since)]:
            fail("the game does not pause behind the turn-the-phone card")
        browser.screenshot(os.path.join(out_dir, "phone-390x844.png"))
        since = len(browser.console)
        browser.phone(844, 390)
        browser.settle(2)
        if browser.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none":
            fail("the turn-the-phone card stays after the phone is turned")
        if {"event": "application", "paused": False} not in [{k: e[k] for k in ("event", "paused") if k in e} for e in browser.trace(since)]:
            fail("the game does not resume when the phone is turned back")
        browser.screenshot(os.path.join(out_dir, "phone-844x390.png"))

        print("  offline:")
        deadline = time.monotonic() + 30
        while not browser.evaluate("!!(navigator.serviceWorker && navigator.serviceWorker.controller)"):
            if time.monotonic() > deadline:
                fail("no service worker took over the page")
            browser.settle(0.5)
        caches = browser.call("Runtime.evaluate", {"expression": "caches.keys()", "awaitPromise": True,
                                                   "returnByValue": True}, session=True)["result"]["value"]
        print("    caches: %s" % caches)
        if len(caches) != 1:
            fail("the offline copy is not one cache: %s" % caches)
        # A new build served: its worker takes over with its own cache and removes the old.
        worker = os.path.join(served, "service-worker.js")
        text = open(worker).read()
        newer = "vornik-0000000000000000"
        open(worker, "w").write(text.replace(caches[0], newer))
        browser.call("Runtime.evaluate", {"expression": "navigator.serviceWorker.getRegistration().then(r => r.update())",
                                          "awaitPromise": True}, session=True)
        deadline = time.monotonic() + 30
        while True:
            caches = browser.call("Runtime.evaluate", {"expression": "caches.keys()", "awaitPromise": True,
                                                       "returnByValue": True}, session=True)["result"]["value"]
            if caches == [newer]:
                break
            if time.monotonic() > deadline:
                fail("a new build's worker did not replace the old cache: %s" % caches)
            browser.settle(0.5)
        print("    after a new build: %s" % caches)
        server.shutdown()
        server.server_close()
        browser.console, browser.levels = [], []
        browser.call("Page.reload", {}, session=True)
        wait_for_game(browser, "the reload with the server stopped")
        shot = browser.screenshot(os.path.join(out_dir, "phone-offline.png"))
        browser_test.check_level_drawn(shot, 844 * 3, 390 * 3, "the offline reload")
    finally:
        if browser:
            browser.close()
        try:
            server.shutdown()
        except Exception:
            pass
        shutil.rmtree(work, ignore_errors=True)
    print("phone test: passed")


if __name__ == "__main__":
    main()
