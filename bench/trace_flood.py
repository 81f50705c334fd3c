#!/usr/bin/env python3
"""Serves one connection on 127.0.0.1 with lines that each make the client write a debug trace
line (an unknown colour, or IAC NOP), then hangs up.

    trace_flood.py --port 4001 --mb 24 &
    QT_QPA_PLATFORM=offscreen flood_client 4001 BYTES --debug
"""
import argparse
import socket


def corpus(mb):
    out = bytearray()
    n = 0
    while len(out) < mb * 1_000_000:
        if n % 2:
            out += b"\xff\xf1line %d after a no-op\r\n" % n
        else:
            out += b"\x1b[99mline %d in an unknown colour\r\n" % n
        n += 1
    return bytes(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--mb", type=int, default=24)
    args = parser.parse_args()
    data = corpus(args.mb)
    print(len(data), flush=True)
    with socket.create_server(("127.0.0.1", args.port)) as server:
        server.settimeout(60)
        conn, _ = server.accept()
        with conn:
            conn.sendall(data)
            conn.shutdown(socket.SHUT_WR)
            conn.settimeout(300)
            while conn.recv(65536):
                pass


if __name__ == "__main__":
    main()
