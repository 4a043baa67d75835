#!/usr/bin/python3
"""A time-stamp server for the signing test: answers RFC 3161 requests posted
over HTTP on 127.0.0.1 with `openssl ts -reply` and a throw-away TSA
certificate. Writes its URL to URL_FILE once it listens, and serves until it is
ended.

    timestamp_server.py URL_FILE OPENSSL_TS_CONFIG
    timestamp_server.py --closed URL_FILE
With --closed, the URL is that of a port this process holds bound but never
listens on: a port known to refuse every connection, held until it is ended.
"""
import http.server
import os
import signal
import socket
import subprocess
import sys


class TimeStampHandler(http.server.BaseHTTPRequestHandler):
    config = ""

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        query = self.rfile.read(length)
        reply = subprocess.run(
            ["openssl", "ts", "-reply", "-config", self.config,
             "-queryfile", "/dev/stdin", "-out", "/dev/stdout"],
            input=query, capture_output=True, check=False)
        if reply.returncode != 0 or not reply.stdout:
            sys.stderr.write(reply.stderr.decode(errors="replace"))
            self.send_error(500, "openssl ts -reply failed")
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply.stdout)))
        self.end_headers()
        self.wfile.write(reply.stdout)

    def log_message(self, format, *args):  # keep the test's output to findings
        pass


def write_url(url_file, port):
    # Written whole, then renamed: a reader never sees half a URL.
    with open(url_file + ".new", "w") as out:
        out.write("http://127.0.0.1:%d/\n" % port)
    os.rename(url_file + ".new", url_file)


def hold_a_closed_port(url_file):
    held = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    held.bind(("127.0.0.1", 0))
    write_url(url_file, held.getsockname()[1])
    signal.pause()


def main():
    if sys.argv[1] == "--closed":
        hold_a_closed_port(sys.argv[2])
        return
    url_file, config = sys.argv[1], sys.argv[2]
    TimeStampHandler.config = config
    server = http.server.HTTPServer(("127.0.0.1", 0), TimeStampHandler)
    write_url(url_file, server.server_port)
    server.serve_forever()


if __name__ == "__main__":
    main()
