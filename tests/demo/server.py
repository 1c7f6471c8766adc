#!/usr/bin/env python3
"""The demo web app's server: static files from site/ on 127.0.0.1, and /report, where pages
say what they saw. Every request is appended to the log as one JSON line; a report carries the
page's JSON under "report". Once listening it prints its address, http://127.0.0.1:PORT, on one
line.

With --redirect-app PATH it answers GET /app with a redirect to PATH: a shell whose start page
is fixed then opens another page of the demo app (bench/bridge/ opens its bench page so)."""

import argparse
import json
import mimetypes
import pathlib
import sys
import threading
import time
import urllib.parse
from http import HTTPStatus
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

SITE = pathlib.Path(__file__).resolve().parent / "site"


class RequestLog:
    """Appends JSON lines, whole lines only, so that a reader polling the file never sees half
    an entry."""

    def __init__(self, path):
        self._file = open(path, "a", encoding="utf-8") if path else None
        self._lock = threading.Lock()

    def write(self, entry):
        if self._file is None:
            return
        line = json.dumps(entry, ensure_ascii=False) + "\n"
        with self._lock:
            self._file.write(line)
            self._file.flush()


class Handler(BaseHTTPRequestHandler):
    server_version = "VornakeDemo/1"
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self._handle(body=b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self._handle(body=self.rfile.read(length))

    def _handle(self, body):
        url = urllib.parse.urlsplit(self.path)
        entry = {
            "time": time.time(),
            "method": self.command,
            "path": self.path,
            "host": self.headers.get("Host"),
            "cookie": self.headers.get("Cookie"),
            "user_agent": self.headers.get("User-Agent"),
        }
        if url.path == "/report":
            entry["report"] = self._report(url.query, body)
            self.server.log.write(entry)
            self._send(HTTPStatus.NO_CONTENT)
            return
        self.server.log.write(entry)
        if url.path == "/app" and self.command == "GET" and self.server.app_redirect:
            self._send(HTTPStatus.FOUND, headers={"Location": self.server.app_redirect})
            return
        file = self._site_file(url.path)
        if file is None:
            self._send(HTTPStatus.NOT_FOUND, b"not found\n", "text/plain; charset=utf-8")
            return
        kind = mimetypes.guess_type(file.name)[0] or "application/octet-stream"
        if kind.startswith("text/") or kind == "application/javascript":
            kind += "; charset=utf-8"
        self._send(HTTPStatus.OK, file.read_bytes(), kind)

    @staticmethod
    def _report(query, body):
        """The page's JSON: the POST body, or the "data" query parameter of a GET."""
        text = body.decode("utf-8", "replace") if body else ""
        if not text:
            text = urllib.parse.parse_qs(query).get("data", [""])[0]
        try:
            return json.loads(text)
        except json.JSONDecodeError:
            return {"unparsed": text}

    @staticmethod
    def _site_file(path):
        """The file under site/ that a URL path names (a folder means its index.html), or None
        when there is none or the path leads outside site/."""
        relative = urllib.parse.unquote(path).lstrip("/")
        candidate = (SITE / relative).resolve()
        if not candidate.is_relative_to(SITE):
            return None
        if candidate.is_dir():
            candidate = candidate / "index.html"
        return candidate if candidate.is_file() else None

    def _send(self, status, body=b"", kind=None, headers=None):
        self.send_response(status)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        if kind:
            self.send_header("Content-Type", kind)
            if kind.startswith("text/html"):
                # Every load of a page is a real request, so the log shows reloads and restarts.
                self.send_header("Cache-Control", "no-store")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        """Requests go to the JSON log, not to standard error."""


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1; 0 picks a free one")
    parser.add_argument("--log", help="file that gets one JSON line per request")
    parser.add_argument("--redirect-app", metavar="PATH",
                        help="answer GET /app with a redirect (302 Found) to PATH")
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.log = RequestLog(args.log)
    server.app_redirect = args.redirect_app
    print(f"http://127.0.0.1:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    sys.exit(main())
