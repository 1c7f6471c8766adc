#!/usr/bin/env python3
"""Drives the vornake-url executable one request at a time: each answer must arrive before the
next request is sent (answers are flushed per line), and must match the expected JSON."""
import json
import subprocess
import sys

GETTERS = ["href", "origin", "protocol", "username", "password", "host", "hostname", "port",
           "pathname", "search", "hash"]

# (request line, expected answer); the answer None means no line comes back.
CASES = [
    ('{"input": "https://user:pw@APP.Vornake.COM:8443/a/./b?x=1#top", "base": null}',
     {"href": "https://user:pw@app.vornake.com:8443/a/b?x=1#top",
      "origin": "https://app.vornake.com:8443", "protocol": "https:", "username": "user",
      "password": "pw", "host": "app.vornake.com:8443", "hostname": "app.vornake.com",
      "port": "8443", "pathname": "/a/b", "search": "?x=1", "hash": "#top"}),
    ('{"input": "../c?d", "base": "https://a.example/a/b/"}',
     {"href": "https://a.example/a/c?d", "origin": "https://a.example", "protocol": "https:",
      "username": "", "password": "", "host": "a.example", "hostname": "a.example", "port": "",
      "pathname": "/a/c", "search": "?d", "hash": ""}),
    ('{"input": "https://a.example/x?q=1#f", "pathname": "/app"}',
     {"href": "https://a.example/app?q=1#f", "origin": "https://a.example",
      "protocol": "https:", "username": "", "password": "", "host": "a.example",
      "hostname": "a.example", "port": "", "pathname": "/app", "search": "?q=1", "hash": "#f"}),
    ('', None),
    ('   ', None),
    ('{"input": "foo"}', {"failure": True, "error": "relative URL without a base"}),
    ('{"input": "https://[::1", "base": null}', {"failure": True, "error": "invalid IPv6 address"}),
    ('{"input": "x", "base": "not a url"}',
     {"failure": True, "error": "invalid base: relative URL without a base"}),
    ('not json', {"error": "request is not valid JSON"}),
    ('["https://a.example/"]', {"error": "request is not a JSON object"}),
    ('{"base": null}', {"error": "\"input\" must be a string"}),
    ('{"input": 7}', {"error": "\"input\" must be a string"}),
    ('{"input": "https://a.example/", "base": 1}', {"error": "\"base\" must be a string or null"}),
    ('{"input": "https://a.example/", "pathname": ["/"]}',
     {"error": "\"pathname\" must be a string or null"}),
    ('{"input": "data:,x"}',
     {"href": "data:,x", "origin": "null", "protocol": "data:", "username": "", "password": "",
      "host": "", "hostname": "", "port": "", "pathname": ",x", "search": "", "hash": ""}),
]


def main() -> int:
    tool = sys.argv[1]
    process = subprocess.Popen([tool], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                               encoding="utf-8")
    failures = 0
    for request, expected in CASES:
        process.stdin.write(request + "\n")
        process.stdin.flush()
        if expected is None:
            continue
        line = process.stdout.readline()
        answer = json.loads(line)
        if answer != expected:
            failures += 1
            print(f"request {request!r}\n  expected {expected}\n  actual   {answer}")
        elif "href" in expected and list(answer) != GETTERS:
            failures += 1
            print(f"request {request!r}: keys out of order: {list(answer)}")
    process.stdin.close()
    rest = process.stdout.read()
    if rest:
        failures += 1
        print(f"unexpected output after the last request: {rest!r}")
    status = process.wait()
    if status != 0:
        failures += 1
        print(f"exit status {status}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
