"""A small update server for the updater's tests.

Serves the files of the folder given as first argument on 127.0.0.1 and prints the port on its
first line of output. routes.json in that folder, read at every request, changes how a file is
answered: {"latest.json": {"status": 500}, "Pelorin-2.zip": {"body": "endless"}}. Bodies:
"file" (default), "endless" (data until the client goes away), "stall" (half the file, then
nothing) and "drip" (the file one byte at a time, "interval" seconds apart, default 0.5). Every request is appended to requests.log as one JSON line.
"""
import http.server
import json
import os
import sys
import threading
import time

root = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def do_GET(self):
        name = self.path.lstrip("/").split("?")[0]
        with open(os.path.join(root, "requests.log"), "a") as log:
            log.write(json.dumps({"path": self.path, "userAgent": self.headers.get("User-Agent")}) + "\n")
        try:
            with open(os.path.join(root, "routes.json")) as routes_file:
                route = json.load(routes_file).get(name, {})
        except FileNotFoundError:
            route = {}
        body = route.get("body", "file")
        path = os.path.join(root, name)
        if body == "endless":
            self.send_response(route.get("status", 200))
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            chunk = b"0" * 65536
            try:
                while True:
                    self.wfile.write(chunk)
            except OSError:
                return
        if "/" in name or not os.path.isfile(path):
            self.send_response(route.get("status", 404))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(path, "rb") as served:
            data = served.read()
        self.send_response(route.get("status", 200))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body == "stall":
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            threading.Event().wait()
        if body == "drip":
            try:
                for index in range(len(data)):
                    self.wfile.write(data[index : index + 1])
                    self.wfile.flush()
                    time.sleep(route.get("interval", 0.5))
            except OSError:
                pass
            return
        self.wfile.write(data)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
