#!/usr/bin/env python3
# A stand-in for the translation service on 127.0.0.1, started by the tests: it prints its port,
# logs the path and query of every request to the log file and answers as the mode says:
# "ok" translates through a small dictionary (other texts come back in capitals), "500" fails
# with HTTP 500, "slow" answers after 20 seconds, "short" leaves out the last translation,
# "garbage" answers with text that is not JSON.
import http.server
import json
import sys
import time
import urllib.parse

WORDS = {"wand": "wall", "tür": "door", "fenster": "window", "decke": "ceiling", "dach": "roof"}
mode, log = sys.argv[1], sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(log, "a", encoding="utf-8") as f:
            f.write(self.path + "\n")
        if mode == "500":
            self.send_error(500)
            return
        if mode == "slow":
            time.sleep(20)
        split = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(split.query, keep_blank_values=True)
        texts = query.get("q", [])
        values = [WORDS.get(t.lower(), t.upper()) for t in texts]
        if mode == "short":
            values = values[:-1]
        body = {"data": {"translations": [{"translatedText": v} for v in values]}}
        data = b"not json" if mode == "garbage" else json.dumps(body, indent=2, ensure_ascii=False).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "application/json; charset=UTF-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
