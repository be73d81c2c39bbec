#!/usr/bin/env python3
"""A loopback stand-in for fleet servers, for the host's delivery tests.

    fleet-test-server.py RECORDS PORT_FILE [LIFETIME_SECONDS [CERTIFICATE KEY]]

Listens on a free port of 127.0.0.1 (written to PORT_FILE once it listens), over TLS with the
certificate and key (PEM files) when they are given, and records every
request in RECORDS: NNNN.json (method, path, headers as [name, value] pairs, body size) and
NNNN.body (the body's bytes as received), NNNN counting from 0001. The first segment of the path
chooses the answer, so that a test's URL may end in whatever it likes ("/ocs-ok/ocsinventory"):

    ocs-ok        200, a zlib-compressed OCS reply, RESPONSE NO_ACCOUNT_UPDATE
    ocs-account   200, the reply of a known computer: ACCOUNTINFO first, then RESPONSE ACCOUNT_UPDATE
    ocs-picky     as ocs-ok, but 500 with an HTML page when the inflated body holds "REFUSE"
    ocs-stop      200, a zlib-compressed reply whose RESPONSE is STOP (no inventory answer)
    html500       500 with Apache's kind of HTML page
    garbage       200 with bytes that are no zlib data
    glpi-ok       200, {"status": "ok", "expiration": 24}
    glpi-error    400, {"status": "error", "message": "..."}
    glpi-odd      200, {"answer": 42}
    redirect      302 to /glpi-ok/ on the same server
    huge          200 announcing 100 MiB (Content-Length) and sending a few bytes
    silent        reads the request, then answers nothing for up to 30 s
    close         reads the request, then closes the connection without a word

The server stops on SIGTERM or SIGINT, and by itself after LIFETIME_SECONDS (default 600), so
that a test that dies never leaves it running for long.
"""
import http.server
import json
import os
import signal
import socketserver
import ssl
import sys
import threading

import zlib

RECORDS, PORT_FILE = sys.argv[1], sys.argv[2]
LIFETIME = float(sys.argv[3]) if len(sys.argv) > 3 else 600.0
TLS = sys.argv[4:6] if len(sys.argv) > 5 else None
COUNTER = [0]
LOCK = threading.Lock()

HTML_500 = (b'<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML 2.0//EN">\n<html><head>\n'
            b'<title>500 Internal Server Error</title>\n</head><body>\n<h1>Internal Server Error</h1>\n'
            b'<p>The server encountered an internal error or misconfiguration.</p>\n</body></html>\n')


def ocs_reply(*children):
    xml = "<?xml version='1.0' encoding='UTF-8'?>\n<REPLY>\n" + "".join(children) + "</REPLY>\n"
    return zlib.compress(xml.encode())


NO_ACCOUNT_UPDATE = ocs_reply("  <RESPONSE>NO_ACCOUNT_UPDATE</RESPONSE>\n")
ACCOUNT_UPDATE = ocs_reply(
    "  <ACCOUNTINFO>\n    <KEYNAME>TAG</KEYNAME>\n    <KEYVALUE>NA</KEYVALUE>\n  </ACCOUNTINFO>\n",
    "  <RESPONSE>ACCOUNT_UPDATE</RESPONSE>\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        with LOCK:
            COUNTER[0] += 1
            name = os.path.join(RECORDS, "%04d" % COUNTER[0])
        with open(name + ".body", "wb") as f:
            f.write(body)
        entry = {"method": self.command, "path": self.path,
                 "headers": [[k, v] for k, v in self.headers.items()], "size": len(body)}
        with open(name + ".json.tmp", "w") as f:
            json.dump(entry, f)
        os.rename(name + ".json.tmp", name + ".json")

    def answer(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length > 0 else b""
        self.record(body)
        mode = self.path.strip("/").split("/")[0]
        if mode == "ocs-ok":
            self.answer(200, NO_ACCOUNT_UPDATE, "application/x-compressed")
        elif mode == "ocs-account":
            self.answer(200, ACCOUNT_UPDATE, "application/x-compressed")
        elif mode == "ocs-picky":
            try:
                refused = b"REFUSE" in zlib.decompress(body)
            except zlib.error:
                refused = True
            if refused:
                self.answer(500, HTML_500, "text/html; charset=iso-8859-1")
            else:
                self.answer(200, NO_ACCOUNT_UPDATE, "application/x-compressed")
        elif mode == "ocs-stop":
            self.answer(200, ocs_reply("<RESPONSE>STOP</RESPONSE>"), "application/x-compressed")
        elif mode == "html500":
            self.answer(500, HTML_500, "text/html; charset=iso-8859-1")
        elif mode == "garbage":
            self.answer(200, b"this is no zlib data \x00\x01\x02", "application/x-compressed")
        elif mode == "glpi-ok":
            self.answer(200, b'{"status": "ok", "expiration": 24}', "application/json")
        elif mode == "glpi-error":
            self.answer(400, b'{"status": "error", "message": "Invalid JSON: inventory refused"}',
                        "application/json")
        elif mode == "glpi-odd":
            self.answer(200, b'{"answer": 42}', "application/json")
        elif mode == "redirect":
            self.send_response(302)
            self.send_header("Location", "/glpi-ok/")
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
        elif mode == "huge":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(100 << 20))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b'{"status": "ok"')
            self.close_connection = True
        elif mode == "silent":
            self.connection.settimeout(30)
            try:
                self.connection.recv(1)  # returns when the client gives up and closes
            except OSError:
                pass
            self.close_connection = True
        elif mode == "close":
            self.close_connection = True
        else:
            self.answer(404, b"unknown mode", "text/plain")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    os.makedirs(RECORDS, exist_ok=True)
    server = Server(("127.0.0.1", 0), Handler)
    if TLS:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(TLS[0], TLS[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    signal.signal(signal.SIGINT, lambda *_: threading.Thread(target=server.shutdown).start())
    threading.Timer(LIFETIME, server.shutdown).start()
    with open(PORT_FILE + ".tmp", "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.rename(PORT_FILE + ".tmp", PORT_FILE)
    server.serve_forever(poll_interval=0.2)
    server.server_close()
    os._exit(0)  # the lifetime timer's thread does not hold the process


if __name__ == "__main__":
    main()
