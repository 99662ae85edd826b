#!/usr/bin/env python3
# A web host of the tests' own: https on 127.0.0.1 at a free port, with the certificate
# and key given, serving the files of FOLDER. A file "redirect" in FOLDER makes every
# request a redirect to the address it holds. A post is kept in FOLDER as "posted" (its
# path, a line feed, its content type, a line feed, then its body) and answered with the
# status in "answer_status" (200 without it) and the body in "answer" (empty without it).
# The port is written to PORTFILE once the host listens. Ends on SIGTERM or when the
# program that started it ends.
# usage: local_https_host.py FOLDER CERT KEY PORTFILE
import ctypes
import http.server
import os
import signal
import ssl
import sys
import threading
import time

folder, cert, key, port_file = sys.argv[1:5]

# the host goes with the test program, however that ends
ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
parent = os.getppid()


def watch_parent():
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


threading.Thread(target=watch_parent, daemon=True).start()


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def do_GET(self):
        redirect = os.path.join(folder, "redirect")
        if os.path.exists(redirect):
            with open(redirect) as f:
                target = f.read().strip()
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        posted = os.path.join(folder, "posted")
        with open(posted + ".part", "wb") as f:
            f.write(self.path.encode() + b"\n" + self.headers.get("Content-Type", "").encode() + b"\n" + body)
        os.rename(posted + ".part", posted)
        status, answer = 200, b""
        if os.path.exists(os.path.join(folder, "answer_status")):
            with open(os.path.join(folder, "answer_status")) as f:
                status = int(f.read().strip())
        if os.path.exists(os.path.join(folder, "answer")):
            with open(os.path.join(folder, "answer"), "rb") as f:
                answer = f.read()
        self.send_response(status)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(port_file + ".part", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".part", port_file)
server.serve_forever()
