"""What the desktop tests in Python share: waiting, the storage files, screenshots, and a scene of
the catalog stand-in, the stand-in VS Code and the program, started in a work directory of its
own. The scripts import it from this folder (tests/desktoptest)."""
import glob
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

BUILD = os.environ["ZUMI_BUILD_DIR"]
# The checkout this file lies in, unless the runner names another (a staged copy, say).
SOURCE = os.environ.get("ZUMI_SOURCE_DIR") or os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ARTIFACTS = os.environ.get("ZUMI_E2E_ARTIFACTS", os.path.join(BUILD, "e2e-artifacts"))
HEARTBEAT = ".menubar-heartbeat.json"


def poll(predicate, timeout=20.0, interval=0.1):
    """The first true value of `predicate`, asked every `interval` seconds; None after
    `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    return None


def wait_for(what, predicate, timeout=20.0, interval=0.1):
    """Like poll, but a timeout fails the test, naming `what` it waited for."""
    value = poll(predicate, timeout, interval)
    if not value:
        raise AssertionError(f"timed out waiting for {what}")
    return value


def read_json(path):
    """The file's JSON value; None when it is missing or not whole."""
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def numbers(text):
    """The numbers in a text such as the heartbeat's "{{x, y}, {w, h}}"."""
    return [float(n) for n in re.findall(r"-?[0-9.]+(?:e[-+]?[0-9]+)?", text)]


def screenshot(name, tool=("import", "-window", "root"), check=True, **run):
    """Takes a screenshot of the whole screen into the artifacts as NAME.png; returns its path."""
    os.makedirs(ARTIFACTS, exist_ok=True)
    path = os.path.join(ARTIFACTS, name + ".png")
    subprocess.run([*tool, path], check=check, **run)
    return path


def pixels(path, x, y, width, height):
    """The RGB pixels of a rectangle of a screenshot, read through ImageMagick."""
    result = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                             "-depth", "8", "rgb:-"], capture_output=True, check=True)
    data = result.stdout
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def active_window_name():
    """The title of the X window that is active."""
    return subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True,
                          text=True).stdout.strip()


def editor_windows(name, *options):
    """The X windows of the stand-in VS Code whose title ends with " — NAME"."""
    return subprocess.run(["xdotool", "search", *options, "--name",
                           " — " + re.escape(name) + "$"], capture_output=True,
                          text=True).stdout.split()


def settled(heartbeat, projects=3):
    """The heartbeat once the strip shows all the projects and has kept its place for a second
    (the strip grows as the projects arrive); None before."""
    beat = heartbeat()
    if beat.get("projects") != projects or not beat.get("statusItemVisible"):
        return None
    time.sleep(1.0)
    again = heartbeat()
    same = all(again.get(k) == beat.get(k) for k in ("buttonFrame", "projects"))
    return again if same else None


def bound(heartbeat, windows=3):
    """The heartbeat once `windows` windows are bound and the strip has kept its place for a
    second; None before."""
    beat = heartbeat()
    detection = beat.get("windowDetection", {})
    if len(detection.get("mappedWindowIDs", [])) != windows or not beat.get("statusItemVisible"):
        return None
    time.sleep(1.0)
    again = heartbeat()
    return again if again.get("buttonFrame") == beat.get("buttonFrame") else None


def click_record(heartbeat, click, attempts=5):
    """Clicks by calling `click` until the program records a new click with a result, at most
    `attempts` times; the record, or None."""
    for _ in range(attempts):
        before = heartbeat().get("lastClick", {}).get("time")
        click()
        record = poll(lambda: (c := heartbeat().get("lastClick", {})).get("time") != before and
                      c.get("result") and c, timeout=4)
        if record:
            return record
    return None


def label_places(click):
    """Where each label's middle lies in the strip, by folder ("" for the plus), from the record
    of a click past the title's end."""
    tx, ty, tw, th = numbers(click["titleRect"])
    left = tx + tw / 2 - click["titleWidth"] / 2
    return {s["folder"]: left + (s["start"] + s["end"]) / 2 for s in click["segments"]}


class Scene:
    """A work directory with the storage and a stand-in VS Code installed in it, and the
    processes started there. Mixed into the test classes: open_scene in the set-up, close_scene
    in the tear-down."""

    def open_scene(self, prefix):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.storage = os.path.join(self.work, "storage")
        self.code = os.path.join(self.work, "code")
        self.processes = []

    def close_scene(self):
        """Stops what was started, the last first, and removes the work directory."""
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, command, env=None, **streams):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, env=env, **streams)
        self.processes.append(process)
        return process

    def install_code(self):
        """The stand-in VS Code with its command line tool, under self.code."""
        subprocess.run([os.path.join(SOURCE, "tests/x11/install_fake_code.sh"), self.code,
                        os.path.join(BUILD, "tools/fake-code/fake-code")], check=True)

    def open_catalog(self, windows, agents, *more):
        """Starts the catalog stand-in with that many windows, the first focused, and returns
        their registry records once all are written whole, in the order of their files."""
        self.start([os.path.join(BUILD, "catalog-sim"), "--storage", self.storage, "--root",
                    os.path.join(self.work, "projects"), "--windows", str(windows), "--focused",
                    "1", "--agents", agents, *more])
        wait_for("registry files", lambda: len(glob.glob(self.storage + "/win-*.json")) >= windows)
        return [wait_for("a whole record", lambda: read_json(path))
                for path in sorted(glob.glob(self.storage + "/win-*.json"))]

    def editor_command(self, folders):
        """The command that starts the stand-in VS Code with a window for each folder."""
        command = [os.path.join(self.code, "code")]
        for folder in folders:
            command += ["--window", folder]
        return command

    def program(self):
        """The command that starts Zumistrip on the scene's storage and VS Code."""
        return [os.path.join(BUILD, "zumistrip"), "--storage", self.storage, "--cli",
                os.path.join(self.code, "bin/code")]

    def heartbeat(self):
        return read_json(os.path.join(self.storage, HEARTBEAT)) or {}


def projects_by_folder(records):
    """Each project of the records: folder -> (window id, name)."""
    return {project["folder"]: (record["id"], project["name"])
            for record in records for project in record["desktop"]["projects"]}
