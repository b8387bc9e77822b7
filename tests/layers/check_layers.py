#!/usr/bin/python3
"""Checks that every source file includes only what its layer may use.

The layers go one way: platform <- protocol <- common (with the base window and the host
context) <- grids, dialogs, lookup <- tenorprice <- module entry points. The coordinator uses
platform and protocol, never the module's core; zid_script uses platform and the
coordinator; Qt lives in src/qt and apps/host only, SQLite and libpq in the coordinator only.
The network server (src/server) and its client (src/remote) alone use gRPC and protobuf
(with the generated code and the wire agreement in proto/), and only the server libsodium.

Usage: check_layers.py SOURCE_ROOT. Prints one line per offending include ("file:line:
includes X, which <folder> may not use") and exits 1 when there is any.
"""

import pathlib
import re
import sys

CORE_BELOW_GRIDS = ["platform/", "protocol/", "common/", "zid/"]
SHARED_UI = CORE_BELOW_GRIDS + ["grids/", "dialogs/", "lookup/"]
TENORPRICE = SHARED_UI + ["tenorprice/"]
# Inside the pricing window: rules and rows know no window, the window's dialogs no window.
PLAIN_TENORPRICE = ["platform/", "protocol/", "common/", "tenorprice/grid_columns.h"]

# Folder (most specific first) -> the include prefixes its files may use.
LAYERS = [
    ("src/platform/", ["platform/"]),
    ("src/protocol/", ["platform/", "protocol/"]),
    ("src/common/", CORE_BELOW_GRIDS),
    ("src/grids/", SHARED_UI),
    ("src/dialogs/", SHARED_UI),
    ("src/lookup/", SHARED_UI),
    ("src/tenorprice/rules/", PLAIN_TENORPRICE + ["tenorprice/rules/"]),
    ("src/tenorprice/rows/", PLAIN_TENORPRICE + ["tenorprice/rows/"]),
    ("src/tenorprice/dialogs/", SHARED_UI + ["tenorprice/dialogs/"]),
    ("src/tenorprice/", TENORPRICE),
    ("src/module/", TENORPRICE + ["module/"]),
    ("src/qt/", ["platform/", "qt/"]),
    ("src/script/", ["platform/", "coordinator/", "script/", "zid/", "server/", "remote/"]),
    ("src/server/", ["platform/", "protocol/", "coordinator/", "proto/", "server/"]),
    ("src/remote/", ["platform/", "proto/", "remote/"]),
    ("proto/", ["platform/", "proto/"]),
    ("coordinator/", ["platform/", "protocol/", "coordinator/"]),
    ("apps/host/", ["platform/", "qt/", "coordinator/", "zid/", "remote/"]),
    ("apps/script/", ["script/"]),
    ("apps/coordinator/", ["platform/", "coordinator/", "server/"]),
]

NETWORK = ["src/server/", "src/remote/", "proto/"]

# System headers only some folders may use.
GUARDED = [
    (re.compile(r"^Q[A-Za-z]*(/|$)|^qt"), ["src/qt/", "apps/host/"], "Qt"),
    (re.compile(r"^sqlite3"), ["coordinator/"], "SQLite"),
    (re.compile(r"^libpq"), ["coordinator/"], "libpq"),
    (re.compile(r"^grpc"), NETWORK, "gRPC"),
    (re.compile(r"^google/protobuf"), NETWORK, "protobuf"),
    (re.compile(r"^sodium"), ["src/server/"], "libsodium"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    for folder, allowed in LAYERS:
        if rel.startswith(folder):
            return folder, allowed
    return None, None


def check(root):
    problems = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "build" in path.relative_to(root).parts[:1]:
            continue
        rel = path.relative_to(root).as_posix()
        folder, allowed = layer_of(rel)
        if folder is None:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quoted, name = m.group(1) == '"', m.group(2)
            if not quoted:
                for pattern, places, what in GUARDED:
                    if pattern.search(name) and not any(rel.startswith(p) for p in places):
                        problems.append(f"{rel}:{number}: includes <{name}>: {what} belongs to "
                                        f"{' and '.join(places)} only")
                continue
            if "/" not in name and (path.parent / name).exists():
                continue  # a header beside the file
            if not any(name.startswith(prefix) for prefix in allowed):
                problems.append(f"{rel}:{number}: includes \"{name}\", which {folder} may not use")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = check(root)
    for p in problems:
        print(p)
    print(f"{len(problems)} include(s) across layers" if problems else "layers: every include allowed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
