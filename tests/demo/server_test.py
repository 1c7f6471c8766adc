"""The demo web app's server: it serves the app at /app, never lets a page be cached, stays
inside site/, logs each request, with the page's report, as one JSON line, and when asked
redirects the app page elsewhere."""

import http.client
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

SERVER = pathlib.Path(__file__).resolve().parent / "server.py"


class DemoServerTest(unittest.TestCase):
    def setUp(self):
        self.start_server()

    def start_server(self, *options):
        """Starts a server with more command-line options; requests go to the latest one."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.log = pathlib.Path(folder.name) / "server.log"
        server = subprocess.Popen([sys.executable, "-B", str(SERVER), "--port", "0", "--log", str(self.log),
                                   *options],
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(server.wait)
        self.addCleanup(server.stdout.close)
        self.addCleanup(server.terminate)
        self.url = urllib.parse.urlsplit(server.stdout.readline().strip())
        self.assertEqual(self.url.hostname, "127.0.0.1")

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection(self.url.hostname, self.url.port, timeout=30)
        self.addCleanup(connection.close)
        connection.request(method, path, body, headers or {})
        response = connection.getresponse()
        return response, response.read()

    def entries(self):
        return [json.loads(line) for line in self.log.read_text().splitlines()]

    def test_serves_the_app_without_caching(self):
        for path in ("/app", "/app/", "/app?channel=general"):
            with self.subTest(path=path):
                response, body = self.request("GET", path)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Type"), "text/html; charset=utf-8")
                self.assertEqual(response.getheader("Cache-Control"), "no-store")
                self.assertIn(b'<script src="/app/app.js"', body)
        response, _ = self.request("GET", "/app/app.js")
        self.assertEqual(response.status, 200)
        self.assertIn("javascript", response.getheader("Content-Type"))

    def test_nothing_outside_the_site(self):
        for path in ("/missing", "/../server.py", "/%2e%2e/server.py", "/app/%2e%2e/%2e%2e/server.py"):
            with self.subTest(path=path):
                response, _ = self.request("GET", path)
                self.assertEqual(response.status, 404)

    def test_logs_requests_and_reports(self):
        headers = {"Cookie": "vornake_demo_session=abc", "User-Agent": "tester"}
        self.request("GET", "/app?x=1", headers=headers)
        response, _ = self.request("POST", "/report", json.dumps({"event": "loaded", "innerWidth": 1440}),
                                   headers)
        self.assertEqual(response.status, 204)
        self.request("GET", "/report?data=" + urllib.parse.quote('{"event": "key"}'))
        self.request("POST", "/report", "not json")

        page, posted, queried, unparsed = self.entries()
        host = f"127.0.0.1:{self.url.port}"
        self.assertEqual({k: page[k] for k in ("method", "path", "host", "cookie", "user_agent")},
                         {"method": "GET", "path": "/app?x=1", "host": host,
                          "cookie": "vornake_demo_session=abc", "user_agent": "tester"})
        self.assertNotIn("report", page)
        self.assertEqual(posted["report"], {"event": "loaded", "innerWidth": 1440})
        self.assertEqual(posted["cookie"], "vornake_demo_session=abc")
        self.assertEqual((queried["method"], queried["report"]), ("GET", {"event": "key"}))
        self.assertEqual(unparsed["report"], {"unparsed": "not json"})

    def test_redirects_the_app_page_when_asked(self):
        target = "/app/other.html?via=redirect"
        self.start_server("--redirect-app", target)
        response, body = self.request("GET", "/app?x=1")
        self.assertEqual((response.status, response.getheader("Location"), body), (302, target, b""))
        self.assertEqual(self.entries()[0]["path"], "/app?x=1")
        for path in ("/app/", "/app/other.html"):
            with self.subTest(path=path):
                response, _ = self.request("GET", path)
                self.assertEqual(response.status, 200)


if __name__ == "__main__":
    unittest.main()
