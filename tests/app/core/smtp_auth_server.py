#!/usr/bin/env python3
"""An SMTP server on 127.0.0.1 for one session, for the mail tests.

It advertises AUTH PLAIN LOGIN, and STARTTLS when given a certificate and key.
It prints its port on the first line of standard output, serves one client and
writes a JSON record to --record: the bytes the client sent before TLS (as they
crossed the socket), the bytes it sent inside TLS (decrypted), the credentials
each AUTH carried with the phase it came in, and whether a mail was accepted.
It gives up after --timeout seconds.
"""
import argparse
import base64
import json
import socket
import ssl
import sys


class Session:
    def __init__(self, conn, context):
        self.conn = conn
        self.context = context
        self.tls = False
        self.buffer = b""
        self.plain_bytes = b""
        self.tls_bytes = b""
        self.credentials = []
        self.mail_accepted = False

    def send(self, line):
        self.conn.sendall(line.encode() + b"\r\n")

    def read_line(self):
        while b"\r\n" not in self.buffer:
            chunk = self.conn.recv(65536)
            if not chunk:
                return None
            if self.tls:
                self.tls_bytes += chunk
            else:
                self.plain_bytes += chunk
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\r\n", 1)
        return line

    def record_plain(self, response):
        parts = base64.b64decode(response).split(b"\0")
        if len(parts) == 3:
            self.credentials.append({"tls": self.tls, "account": parts[1].decode(), "password": parts[2].decode()})

    def run(self):
        self.send("220 localhost test SMTP ready")
        while True:
            line = self.read_line()
            if line is None:
                return
            words = line.split(b" ")
            verb = words[0].upper()
            if verb in (b"EHLO", b"HELO"):
                self.conn.sendall(b"250-localhost\r\n")
                if self.context and not self.tls:
                    self.conn.sendall(b"250-STARTTLS\r\n")
                self.send("250 AUTH PLAIN LOGIN")
            elif verb == b"STARTTLS" and self.context and not self.tls:
                self.send("220 Ready to start TLS")
                self.conn = self.context.wrap_socket(self.conn, server_side=True)
                self.tls = True
                self.buffer = b""
            elif verb == b"AUTH" and len(words) >= 2 and words[1].upper() == b"PLAIN":
                if len(words) >= 3:
                    self.record_plain(words[2])
                else:
                    self.send("334 ")
                    self.record_plain(self.read_line() or b"")
                self.send("235 Authentication successful")
            elif verb == b"AUTH" and len(words) >= 2 and words[1].upper() == b"LOGIN":
                self.send("334 VXNlcm5hbWU6")
                account = base64.b64decode(self.read_line() or b"").decode()
                self.send("334 UGFzc3dvcmQ6")
                password = base64.b64decode(self.read_line() or b"").decode()
                self.credentials.append({"tls": self.tls, "account": account, "password": password})
                self.send("235 Authentication successful")
            elif verb in (b"MAIL", b"RCPT", b"RSET", b"NOOP"):
                self.send("250 OK")
            elif verb == b"DATA":
                self.send("354 End data with <CR><LF>.<CR><LF>")
                while True:
                    data_line = self.read_line()
                    if data_line is None:
                        return
                    if data_line == b".":
                        break
                self.mail_accepted = True
                self.send("250 OK queued")
            elif verb == b"QUIT":
                self.send("221 Bye")
                return
            else:
                self.send("502 Command not implemented")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--timeout", type=float, default=30)
    args = parser.parse_args()

    context = None
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(args.timeout)
    print(listener.getsockname()[1], flush=True)

    session = None
    try:
        conn, _ = listener.accept()
        conn.settimeout(args.timeout)
        session = Session(conn, context)
        try:
            session.run()
        except (OSError, ssl.SSLError, ValueError) as error:
            print("session ended: %s" % error, file=sys.stderr)
        conn.close()
    except socket.timeout:
        pass
    record = {
        "connected": session is not None,
        "plain": base64.b64encode(session.plain_bytes if session else b"").decode(),
        "inside_tls": base64.b64encode(session.tls_bytes if session else b"").decode(),
        "credentials": session.credentials if session else [],
        "mail_accepted": bool(session and session.mail_accepted),
    }
    with open(args.record, "w") as out:
        json.dump(record, out)


if __name__ == "__main__":
    main()
