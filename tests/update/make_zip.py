"""Writes a zip archive from a JSON list of entries read on standard input.

Each entry: {"name": "...", "kind": "file" | "dir" | "link" | "fifo", "mode": 0o644,
"data": base64 (file content, or the target of a link), "repeat": n (n entries named name % i),
"size": n (the unpacked size the headers claim, whatever the data)}.
Unix modes go in the external attributes, so set-uid bits, links and fifos reach the reader.
"""
import base64
import json
import stat
import struct
import sys
import zipfile

kinds = {"file": stat.S_IFREG, "dir": stat.S_IFDIR, "link": stat.S_IFLNK, "fifo": stat.S_IFIFO}


def add(archive, entry, name):
    info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
    info.create_system = 3
    kind = entry["kind"]
    info.external_attr = (kinds[kind] | entry.get("mode", 0o644)) << 16
    if kind == "dir":
        info.external_attr |= 0x10
    info.compress_type = zipfile.ZIP_DEFLATED if kind == "file" else zipfile.ZIP_STORED
    archive.writestr(info, base64.b64decode(entry.get("data", "")))
    if "size" in entry:
        claimed.append((info, entry["size"]))


def claim_sizes(path):
    """Writes each claimed size into the entry's local header and its central directory record."""
    with open(path, "r+b") as archive:
        data = bytearray(archive.read())
        offsets = {info.header_offset: size for info, size in claimed}
        for offset, size in offsets.items():
            struct.pack_into("<I", data, offset + 22, size)
        central = data.find(b"PK\x01\x02")
        while central >= 0:
            local = struct.unpack_from("<I", data, central + 42)[0]
            if local in offsets:
                struct.pack_into("<I", data, central + 24, offsets[local])
            central = data.find(b"PK\x01\x02", central + 46)
        archive.seek(0)
        archive.write(data)


claimed = []
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for entry in json.load(sys.stdin):
        if "repeat" in entry:
            for index in range(entry["repeat"]):
                add(archive, entry, entry["name"] % index)
        else:
            add(archive, entry, entry["name"])
claim_sizes(sys.argv[1])
