#!/usr/bin/env python3
"""Serves the browser version's site (scripts/web --serve) as a web server should:
compressed with gzip for every browser that accepts it (the game's code and data
shrink to about a third), with the types browsers insist on (application/wasm for
the code, or it cannot be compiled while it arrives), an ETag per file, and a cache
policy of "ask each time" (no-cache: a file that did not change costs a 304 and no
body; the service worker keeps the offline copy).

Usage: serve.py SITE [--host ADDR] [--port N]
"""
import argparse
import gzip
import hashlib
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".input": "text/plain; charset=utf-8",
}
# Already compressed: sent as they are.
STORED = (".png", ".ico")


class Site:
    """The files' bytes, compressed forms and tags, made once per version of a file."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.lock = threading.Lock()
        self.entries = {}

    def get(self, url_path):
        rel = url_path.split("?", 1)[0].split("#", 1)[0].lstrip("/")
        if rel == "" or rel.endswith("/"):
            rel += "index.html"
        path = os.path.realpath(os.path.join(self.root, rel))
        if not path.startswith(self.root + os.sep) or not os.path.isfile(path):
            return None
        stat = os.stat(path)
        key = (stat.st_mtime_ns, stat.st_size)
        with self.lock:
            entry = self.entries.get(path)
            if entry and entry["key"] == key:
                return entry
        with open(path, "rb") as f:
            data = f.read()
        ext = os.path.splitext(path)[1]
        entry = {
            "key": key,
            "type": TYPES.get(ext, "application/octet-stream"),
            "plain": data,
            "gzip": None if ext in STORED else gzip.compress(data, compresslevel=9, mtime=0),
            "etag": '"%s"' % hashlib.sha256(data).hexdigest()[:20],
        }
        with self.lock:
            self.entries[path] = entry
        return entry


def handler_for(site):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            if os.environ.get("VORNIK_SERVE_LOG"):
                sys.stderr.write("serve: " + fmt % args + "\n")

        def do_HEAD(self):
            self.answer(body=False)

        def do_GET(self):
            self.answer(body=True)

        def answer(self, body):
            entry = site.get(self.path)
            if entry is None:
                message = b"Not found\n"
                self.send_response(404)
                self.send_header("Content-Type", "text/plain; charset=utf-8")
                self.send_header("Content-Length", str(len(message)))
                self.end_headers()
                if body:
                    self.wfile.write(message)
                return
            accepts = self.headers.get("Accept-Encoding", "")
            gzip_ok = entry["gzip"] is not None and any(
                part.split(";")[0].strip() == "gzip" and "q=0" not in part.replace(" ", "") for part in accepts.split(","))
            tag = entry["etag"][:-1] + ("-gz" if gzip_ok else "") + '"'
            if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Cache-Control", "no-cache")
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return
            data = entry["gzip"] if gzip_ok else entry["plain"]
            self.send_response(200)
            self.send_header("Content-Type", entry["type"])
            if gzip_ok:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("X-Content-Type-Options", "nosniff")
            self.end_headers()
            if body:
                self.wfile.write(data)

    return Handler


def make_server(root, host, port):
    """A threading server for the site (port 0: any free port)."""
    if not os.path.isfile(os.path.join(root, "index.html")):
        raise SystemExit("serve: %s has no index.html (build the site with scripts/web)" % root)
    return http.server.ThreadingHTTPServer((host, port), handler_for(Site(root)))


def main():
    parser = argparse.ArgumentParser(description="Serve the browser version's site, compressed.")
    parser.add_argument("site")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    a = parser.parse_args()
    server = make_server(a.site, a.host, a.port)
    print("serve: http://%s:%d/ (Ctrl+C stops)" % (a.host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
