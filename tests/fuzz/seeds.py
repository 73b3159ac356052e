#!/usr/bin/env python3
"""Writes a few valid inputs for a fuzz target into a corpus folder."""
import os
import random
import sys
import zlib


def raw_deflate(data, level, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
    return c.compress(data) + c.flush()


def inflate_seeds():
    rng = random.Random(1)
    text = b" ".join(rng.choice([b"boring", b"layer", b"<Dataset>", b"sand", b"clay"]) for _ in range(3000))
    noise = bytes(rng.randrange(256) for _ in range(3000))
    seeds = []
    for level in (0, 1, 6, 9):
        for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FIXED, zlib.Z_HUFFMAN_ONLY):
            for data in (text, noise[:500], b""):
                seeds.append(bytes([rng.randrange(256)]) + raw_deflate(data, level, strategy))
    return seeds


def zip_seeds():
    return [s[1:] for s in inflate_seeds() if len(s) > 1]


def decrypt_seeds():
    import hashlib
    import subprocess
    rng = random.Random(2)
    seeds = []
    for n in (1, 15, 16, 40):
        plain = bytes(rng.randrange(256) for _ in range(n))
        key = hashlib.md5(b"pw").hexdigest()
        cipher = subprocess.run(["openssl", "enc", "-aes-128-cbc", "-K", key, "-iv", "0" * 32],
                                input=plain, capture_output=True).stdout
        seeds.append(bytes([1]) + cipher)
        header = b"norvane\0" + bytes([1, 0, 1, 0]) + len(plain).to_bytes(4, "little") + \
            (128).to_bytes(4, "little") + bytes(4)
        seeds.append(bytes([1]) + header + cipher)
    return seeds


def loadxml_seeds():
    docs = [
        b'<?xml version="1.0" encoding="utf-8"?>\n<Document version="2.9.0"><Dataset Label="B-1">'
        b'<Layer top="0" bottom="1.5">Sandy CLAY &amp; gravel</Layer><![CDATA[a<b]]></Dataset></Document>',
        b'<a>x\0y</a>',
        b'<a' + b''.join(b' n%d="%d"' % (i, i) for i in range(300)) + b'/>',
        b'<d>' * 200 + b'</d>' * 200,
        b'<!-- c --><?pi x?><r a=\'1\' b=2>&lt;&#65;</r>',
    ]
    seeds = []
    for flags in (0, 1, 2, 4):
        for doc in docs:
            text = doc.decode("latin-1").encode("utf-16-le") if flags & 4 else doc
            seeds.append(bytes([flags]) + text)
    return seeds


def main():
    target, folder = sys.argv[1], sys.argv[2]
    seeds = {"inflate": inflate_seeds, "zip": zip_seeds, "decrypt": decrypt_seeds, "loadxml": loadxml_seeds}[target]()
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, "seed%03d" % i), "wb") as f:
            f.write(seed)


if __name__ == "__main__":
    main()
