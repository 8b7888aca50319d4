#!/usr/bin/env python3
"""Completes the browser version's site after the game is linked into it:

  manifest.webmanifest  how the game is put on a phone's home screen: full screen,
                        held sideways, the page's colours, the icons
  icon-192.png, icon-512.png, icon-maskable-512.png, favicon.ico   copied from
                        ICONS (painted from the game's art by vornik_site_icons)
  page-texts.js         the page's own words (the turn-the-phone card) in every
                        language of content/lang, by key
  service-worker.js     keeps every file of the site in a cache named after a hash
                        of their bytes, so the game starts with no network and a new
                        build is a new cache (the old one is removed when it takes over)

Usage: finish_site.py SITE CONTENT ICONS. Every file is written whole (a temporary
file renamed into place); a problem names the file and stops with status 1.
"""
import hashlib
import json
import os
import sys
import tempfile

PAGE_KEYS = ("PAGE_TURN_TITLE", "PAGE_TURN_TEXT")
BACKGROUND = "#10161f"
THEME = "#10161f"
ICONS = ("icon-192.png", "icon-512.png", "icon-maskable-512.png", "favicon.ico")
# Kept out of the cache: the worker itself, and what a developer's tools leave.
NOT_CACHED = ("service-worker.js",)


def fail(message):
    print("finish_site: " + message, file=sys.stderr)
    sys.exit(1)


def write(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    folder = os.path.dirname(path) or "."
    fd, tmp = tempfile.mkstemp(dir=folder, prefix="." + os.path.basename(path) + ".tmp-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(tmp, 0o644)  # a web server running as another user reads the site
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def page_texts(content):
    folder = os.path.join(content, "lang")
    library_path = os.path.join(folder, "library.json")
    try:
        library = json.load(open(library_path, encoding="utf-8"))
        languages = library["languages"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        fail("%s: cannot read the list of languages: %s" % (library_path, e))
    texts = {}
    for name in languages:
        path = os.path.join(folder, name + ".json")
        try:
            table = json.load(open(path, encoding="utf-8"))
        except (OSError, ValueError) as e:
            fail("%s: %s" % (path, e))
        missing = [k for k in PAGE_KEYS if not isinstance(table.get(k), str)]
        if missing:
            fail("%s: no text for %s" % (path, ", ".join("/" + k for k in missing)))
        texts[name] = {k: table[k] for k in PAGE_KEYS}
    return texts


def site_files(site):
    out = []
    for root, dirs, files in os.walk(site):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/")
            if rel in NOT_CACHED or name.startswith(".") or name.endswith(".gz"):
                continue
            out.append(rel)
    return out


def main():
    if len(sys.argv) != 4:
        fail("usage: finish_site.py SITE CONTENT ICONS")
    site, content, icons = sys.argv[1:4]
    for name in ICONS:
        path = os.path.join(icons, name)
        try:
            data = open(path, "rb").read()
        except OSError as e:
            fail("%s: %s" % (path, e.strerror))
        write(os.path.join(site, name), data)

    manifest = {
        "name": "Vornik",
        "short_name": "Vornik",
        "description": "A physics puzzle game: aim, spit, break the structures, leave no enemy standing.",
        "start_url": "./index.html",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": BACKGROUND,
        "theme_color": THEME,
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }
    write(os.path.join(site, "manifest.webmanifest"), json.dumps(manifest, indent=2) + "\n")
    write(os.path.join(site, "page-texts.js"),
          "// The page's own words by language, from content/lang.\nconst vornikPageTexts = " +
          json.dumps(page_texts(content), ensure_ascii=False, indent=1) + ";\n")

    files = site_files(site)
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    version = digest.hexdigest()[:16]
    template_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "service_worker.js")
    try:
        template = open(template_path, encoding="utf-8").read()
    except OSError as e:
        fail("%s: %s" % (template_path, e.strerror))
    worker = template.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files, indent=1))
    write(os.path.join(site, "service-worker.js"), worker)
    print("finish_site: %d files in the offline cache vornik-%s" % (len(files) + 1, version))


if __name__ == "__main__":
    main()
