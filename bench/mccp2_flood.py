#!/usr/bin/env python3
"""Serves the reference flood compressed, as a server with COMPRESS2 sends it: IAC WILL
COMPRESS2, and once the client answers IAC DO COMPRESS2, the start marker and the corpus as one
zlib stream (the system's zlib), then the end of the stream and a hang-up. One connection on
127.0.0.1. Prints the corpus size, the figure flood_client divides by.

    mccp2_flood.py --port 4002 --mb 50 --seed 1 &
    QT_QPA_PLATFORM=offscreen flood_client 4002 50000020 --compress

With --bomb MB the text is instead one short line repeated to MB megabytes, which compresses
about a thousand to one: a compression bomb.
"""
import argparse
import os
import socket
import sys
import zlib

WILL_COMPRESS2 = b"\xff\xfb\x56"
DO_COMPRESS2 = b"\xff\xfd\x56"
START = b"\xff\xfa\x56\xff\xf0"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--mb", type=float, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--flood", default="/work/shared/bench/flood.py", help="the reference flood's script")
    parser.add_argument("--bomb", type=float, help="send this many MB of one repeated line instead")
    parser.add_argument("--chunk", type=int, default=65536, help="compressed bytes per send() call")
    args = parser.parse_args()
    sys.path.insert(0, os.path.dirname(os.path.abspath(args.flood)))
    import flood  # noqa: E402

    z = zlib.compressobj(9 if args.bomb else zlib.Z_DEFAULT_COMPRESSION)
    stream = bytearray(START)
    if args.bomb:
        block = b"You hear the rain.\r\n" * 52429
        size = 0
        while size < args.bomb * 1_000_000:
            stream += z.compress(block)
            size += len(block)
    else:
        data, _ = flood.corpus(args.mb, args.seed)
        size = len(data)
        # Compressed as a server does it as it goes: in pieces, each flushed to the client.
        for pos in range(0, len(data), 16384):
            stream += z.compress(data[pos:pos + 16384]) + z.flush(zlib.Z_SYNC_FLUSH)
    stream += z.flush(zlib.Z_FINISH)
    print(size, "bytes,", len(stream), "compressed", flush=True)
    with socket.create_server(("127.0.0.1", args.port)) as server:
        server.settimeout(60)
        conn, _ = server.accept()
        with conn:
            conn.sendall(WILL_COMPRESS2)
            answer = b""
            conn.settimeout(30)
            while DO_COMPRESS2 not in answer:
                got = conn.recv(4096)
                if not got:
                    sys.exit("the client closed without agreeing to compress")
                answer += got
            view = memoryview(stream)
            for pos in range(0, len(stream), args.chunk):
                conn.sendall(view[pos:pos + args.chunk])
            conn.shutdown(socket.SHUT_WR)
            conn.settimeout(600)
            while conn.recv(65536):
                pass


if __name__ == "__main__":
    main()
