#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: records, registry directories, heartbeat inputs.

Run from anywhere; it rewrites fuzz/corpus/<target>/ beside this script. The registry seeds use
times around the fuzz target's fixed "now" (1.7e12 ms).
"""
import json
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
NOW = 1700000000000


def window(wid, pid=7, time=NOW - 10000, **extra):
    record = {
        "id": wid,
        "pid": pid,
        "time": time,
        "target": "file:///work/" + wid,
        "desktop": {
            "protocol": 1,
            "menuBar": True,
            "labelLength": 4,
            "focused": False,
            "agentTime": time,
            "projects": [{"folder": "/work/" + wid, "name": wid}],
        },
    }
    record.update(extra)
    return record


def groups(depth):
    group = {"folder": "/c/leaf", "name": "leaf", "children": []}
    for n in range(depth):
        group = {"folder": "/c/%d" % n, "name": "g%d" % n, "children": [group]}
    return [group]


def dump(value):
    return json.dumps(value, ensure_ascii=False).encode()


def records():
    full = window("full", agent={"status": "running", "folder": "/work/full"})
    full["desktop"]["creation"] = {"protocol": 1, "groups": groups(3)}
    no_agent_time = window("a")
    del no_agent_time["desktop"]["agentTime"]
    deep = window("deep")
    deep["desktop"]["creation"] = {"protocol": 1, "groups": groups(200)}
    return {
        "window-full.json": dump(full),
        "window-minimal.json": dump({"id": "m", "pid": 1, "time": 0, "target": "x"}),
        "window-null-agent.json": dump(window("n", agent=None, desktop=None)),
        "window-empty-agent.json": dump(window("e", agent={})),
        "window-no-agent-time.json": dump(no_agent_time),
        "window-pid-too-large.json": dump(window("p", pid=4294967296)),
        "window-pid-fraction.json": dump(window("f", pid=12.5)),
        "window-integer-time.json": b'{"id":"i","pid":3,"time":1700000000000,"target":"t"}',
        "window-exponents.json": b'{"id":"x","pid":3e0,"time":1.7e12,"target":"t","desktop":'
                                 b'{"protocol":1.0,"menuBar":false,"labelLength":-9223372036854775808,'
                                 b'"focused":true,"agentTime":-0.0,"projects":[]}}',
        "window-unicode.json": dump(window("\u00e9\u0301\U0001F600", agent={"status": "waiting"})),
        "window-deep-groups.json": dump(deep),
        "window-bad-utf8.json": b'{"id":"\xff\xfe","pid":1,"time":0,"target":"t"}',
        "window-surrogate.json": b'{"id":"\\ud800","pid":1,"time":0,"target":"t"}',
        "control-enabled.json": dump({"enabled": True, "time": NOW, "labelLength": 6}),
        "control-null-length.json": dump({"enabled": True, "time": 0, "labelLength": None}),
        "control-no-time.json": dump({"enabled": True, "labelLength": 6}),
        "control-numeric-enabled.json": dump({"enabled": 1, "time": 0}),
        "result-success.json": dump({"id": "5F1C2A9E-0B7D-4C3A-9E21-6A1B2C3D4E5F", "folder": "/c/new"}),
        "result-error.json": dump({"id": "5F1C2A9E-0B7D-4C3A-9E21-6A1B2C3D4E5F", "error": "Папка уже существует"}),
        "result-wrong-type.json": dump({"id": "x", "error": 5}),
        "not-an-object.json": b"[1, 2, 3]",
        "truncated.json": dump(window("t"))[:40],
        "empty.json": b"",
        "deep-arrays.json": b'{"id":' + b"[" * 5000 + b"]" * 5000 + b"}",
        "deep-groups-over-limit.json": b'{"id":"d","pid":1,"time":0,"target":"t","desktop":{"protocol":1,'
                                       b'"menuBar":true,"labelLength":4,"focused":false,"agentTime":0,'
                                       b'"projects":[],"creation":{"protocol":1,"groups":'
                                       + b'[{"folder":"/f","name":"n","children":' * 300
                                       + b"[]" + b"}]" * 300 + b"}}}",
    }


def chunk(kind, stem, content=b""):
    return kind.encode() + stem.encode() + b"\n" + content


def registry():
    sep = b"\n--\n"
    live = dump(window("live"))
    return {
        "one-live.bin": chunk("f", "live", live),
        "freshness-edges.bin": sep.join([
            chunk("f", "fresh", dump(window("fresh", time=NOW - 29999))),
            chunk("f", "exactly-stale", dump(window("stale", time=NOW - 30000))),
            chunk("f", "future", dump(window("future", time=NOW + 1))),
        ]),
        "pids.bin": sep.join([
            chunk("f", "zero", dump(window("zero", pid=0))),
            chunk("f", "negative", dump(window("negative", pid=-3))),
            chunk("f", "dead", dump(window("dead", pid=10))),
            chunk("f", "alive", dump(window("alive", pid=11))),
        ]),
        "names.bin": sep.join([
            chunk("h", "hidden", live),
            chunk("u", "upper", live),
            chunk("b", "backup", live),
            chunk("n", "no-extension", live),
            chunk("n", "bare.json", dump(window("bare"))),
            chunk("n", ".json", live),
            chunk("f", "ok", dump(window("ok"))),
        ]),
        "entries.bin": sep.join([
            chunk("d", "directory", live),
            chunk("p", "fifo"),
            chunk("z", "zero"),
            chunk("y", "loop"),
            chunk("x", "dangling"),
            chunk("f", "real", dump(window("real"))),
            chunk("l", "link-to-real"),
            chunk("o", "outside", dump(window("outside"))),
            chunk("e", "unreadable", dump(window("unreadable"))),
        ]),
        "duplicates.bin": sep.join([chunk("f", "same", dump(window("one"))),
                                    chunk("f", "same", dump(window("two")))]),
        "broken.bin": sep.join([
            chunk("f", "truncated", live[:50]),
            chunk("f", "bad-utf8", b'{"id":"\xc0\xaf","pid":1,"time":1699999999000,"target":"t"}'),
            chunk("f", "missing-key", dump({"id": "k", "pid": 7, "time": NOW - 1})),
            chunk("f", "good", dump(window("good"))),
        ]),
        "odd-stems.bin": sep.join([
            chunk("f", "a/b", dump(window("slash"))),
            chunk("f", "\u0444\u0430\u0439\u043b", dump(window("cyrillic"))),
            chunk("f", "", dump(window("empty-stem"))),
        ]),
    }


def heartbeat():
    ascii_text = bytes(range(32, 127))
    return {
        "ascii.bin": bytes([1]) * 40 + b"\x05title" + ascii_text,
        "zeros.bin": bytes(64),
        "ill-formed.bin": b"\x00" * 24 + b"\x04\xff\xfe\xc0\xaf" + b"\x06" * 30,
        "surrogate-bytes.bin": b"\x01" * 30 + b"\x03\xed\xa0\x80" + b"\x05" * 40,
        "nested.bin": b"\x02" * 20 + b"\x06\x05\x06\x05\x06\x05\x01a\x04\x02ok" * 6,
        "cyrillic.bin": b"\x07" * 16 + b"\x14" + "Окно свёрнуто".encode()[:20] + b"\x06" * 50,
    }


def main():
    for target, files in (("records", records()), ("registry", registry()), ("heartbeat", heartbeat())):
        directory = os.path.join(HERE, target)
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        for name, content in files.items():
            with open(os.path.join(directory, name), "wb") as out:
                out.write(content)


if __name__ == "__main__":
    main()
