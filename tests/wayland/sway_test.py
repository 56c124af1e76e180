#!/usr/bin/env python3
"""Desktop tests on a headless sway: the real program (its strip through XWayland, its window
layer on the compositor's toplevel protocol), the catalog stand-in and the stand-in VS Code as a
native Wayland client. Run under tests/wayland/run_under_sway.sh; screenshots go to
$ZUMI_E2E_ARTIFACTS."""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BUILD = os.environ["ZUMI_BUILD_DIR"]
SOURCE = os.environ["ZUMI_SOURCE_DIR"]
ARTIFACTS = os.environ.get("ZUMI_E2E_ARTIFACTS", os.path.join(BUILD, "e2e-artifacts"))
CLICK = os.path.join(BUILD, "tests/wayland/wayland-click")
WIDTH, HEIGHT = 1280, 720
BACKGROUND = (0x2B, 0x3A, 0x4A)


def wait_for(what, predicate, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def numbers(text):
    return [float(n) for n in re.findall(r"-?[0-9.]+(?:e[-+]?[0-9]+)?", text)]


def sway_tree():
    result = subprocess.run(["swaymsg", "-t", "get_tree", "-r"], capture_output=True, text=True,
                            check=True)
    return json.loads(result.stdout)


def views(node=None):
    """Every window sway manages, with its app id, name and focus."""
    node = node if node is not None else sway_tree()
    found = []
    if node.get("type") in ("con", "floating_con") and node.get("pid"):
        found.append(node)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found += views(child)
    return found


def focused_name():
    return next((v.get("name") or "" for v in views() if v.get("focused")), "")


def pixels(path, x, y, width, height):
    """The RGB pixels of a rectangle of a screenshot, read through ImageMagick."""
    result = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                             "-depth", "8", "rgb:-"], capture_output=True, check=True)
    data = result.stdout
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


class SwayDesktop(unittest.TestCase):
    """Three native Wayland windows of the stand-in VS Code with one project each."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zumi-sway-")
        self.storage = os.path.join(self.work, "storage")
        self.code = os.path.join(self.work, "code")
        self.processes = []
        subprocess.run([os.path.join(SOURCE, "tests/x11/install_fake_code.sh"), self.code,
                        os.path.join(BUILD, "tools/fake-code/fake-code")], check=True)
        self.start([os.path.join(BUILD, "catalog-sim"), "--storage", self.storage, "--root",
                    os.path.join(self.work, "projects"), "--windows", "3", "--focused", "1",
                    "--agents", "running,waiting,idle"])
        wait_for("registry files", lambda: len(glob.glob(self.storage + "/win-*.json")) >= 3)
        self.projects = {}  # folder -> (window id, name)
        for path in sorted(glob.glob(self.storage + "/win-*.json")):
            record = wait_for("a whole record", lambda: read_json(path))
            for project in record["desktop"]["projects"]:
                self.projects[project["folder"]] = (record["id"], project["name"])
        windows = []
        for folder in sorted(self.projects):
            windows += ["--window", folder]
        editor = dict(os.environ, QT_QPA_PLATFORM="wayland")
        editor.pop("DISPLAY", None)
        self.start([os.path.join(self.code, "code")] + windows, editor)
        wait_for("three native editor windows",
                 lambda: len([v for v in views() if v.get("app_id") == "code"]) == 3)
        time.sleep(0.5)  # drawn
        self.before = self.screenshot("sway-editors")
        self.focused_before = focused_name()
        self.start([os.path.join(BUILD, "zumistrip"), "--storage", self.storage, "--cli",
                    os.path.join(self.code, "bin/code")])

    def tearDown(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, command, environment=None):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, env=environment)
        self.processes.append(process)
        return process

    def heartbeat(self):
        return read_json(os.path.join(self.storage, ".menubar-heartbeat.json")) or {}

    def screenshot(self, name):
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, name + ".png")
        subprocess.run(["grim", path], check=True)
        return path

    def bound(self):
        """The heartbeat once all three windows are bound by title and the strip has kept its
        place for a second."""
        beat = self.heartbeat()
        detection = beat.get("windowDetection", {})
        if len(detection.get("mappedWindowIDs", [])) != 3 or not beat.get("statusItemVisible"):
            return None
        time.sleep(1.0)
        again = self.heartbeat()
        return again if again.get("buttonFrame") == beat.get("buttonFrame") else None

    def click_strip(self, x_in_button):
        fx, fy, fw, fh = numbers(self.heartbeat()["buttonFrame"])
        subprocess.run([CLICK, str(int(fx + x_in_button)), str(int(fy + fh / 2))], check=True)

    def segments(self):
        """Clicks past the title's end to learn where each label sits, and closes the menu with
        a click on the empty desktop."""
        for attempt in range(5):
            before = self.heartbeat().get("lastClick", {}).get("time")
            fw = numbers(self.heartbeat()["buttonFrame"])[2]
            self.click_strip(fw - 2)
            try:
                click = wait_for("the click's record",
                                 lambda: (c := self.heartbeat().get("lastClick", {}))
                                 .get("time") != before and c.get("result") and c, timeout=4)
                break
            except AssertionError:
                if attempt == 4:
                    raise
        time.sleep(0.3)
        subprocess.run([CLICK, "20", str(HEIGHT - 20)], check=True)
        self.assertEqual(click["result"], "miss-show-menu")
        tx, ty, tw, th = numbers(click["titleRect"])
        left = tx + tw / 2 - click["titleWidth"] / 2
        return {s["folder"]: left + (s["start"] + s["end"]) / 2 for s in click["segments"]}

    def click_label(self, x_in_button, folder):
        """Clicks a project's label; a click that only closed the menu is tried again."""
        for attempt in range(4):
            self.click_strip(x_in_button)
            try:
                return wait_for("the project click",
                                lambda: (c := self.heartbeat().get("lastClick", {}))
                                .get("result") == "project" and c.get("folder") == folder and c,
                                timeout=3)
            except AssertionError:
                if attempt == 3:
                    raise
        return None

    def test_windows_bound_by_title_and_the_strip_at_the_top_right(self):
        beat = wait_for("three windows bound by title", self.bound, timeout=30)
        detection = beat["windowDetection"]
        self.assertTrue(detection["accessibilityTrusted"])
        ids = sorted(window_id for window_id, _ in self.projects.values())
        self.assertEqual(sorted(detection["mappedWindowIDs"]), ids)
        self.assertEqual(detection["minimizedByWindowID"], {i: False for i in ids})

        fx, fy, fw, fh = numbers(beat["buttonFrame"])
        # Along the top edge, in the right half, its right end the default distance from the
        # screen's right edge.
        self.assertLessEqual(fy, 1)
        self.assertGreater(fx, WIDTH / 2)
        self.assertGreater(fx + fw, WIDTH - 100)
        self.assertLessEqual(fx + fw, WIDTH)
        # What changed on screen since the strip started lies in the strip's frame: it is drawn
        # there, above the editor windows, and took the focus from none of them.
        after = self.screenshot("sway-strip")
        band = int(fy + fh) + 8
        old = pixels(self.before, 0, 0, WIDTH, band)
        new = pixels(after, 0, 0, WIDTH, band)
        changed = [(i % WIDTH, i // WIDTH) for i, (a, b) in enumerate(zip(old, new))
                   if max(abs(x - y) for x, y in zip(a, b)) > 40]
        inside = [p for p in changed if fx - 1 <= p[0] <= fx + fw + 1 and p[1] <= fy + fh + 1]
        self.assertGreater(len(inside), 50, "the strip is drawn where it says it is")
        self.assertEqual(len(changed), len(inside), "nothing else changed")
        self.assertEqual(focused_name(), self.focused_before)

    def test_a_click_on_a_label_activates_its_window(self):
        wait_for("three windows bound by title", self.bound, timeout=30)
        places = self.segments()
        for folder in sorted(self.projects)[1:] + sorted(self.projects)[:1]:
            _, name = self.projects[folder]
            if focused_name().endswith(name):
                continue
            click = self.click_label(places[folder], folder)
            self.assertEqual(click["folder"], folder)
            wait_for("the window to be active", lambda: focused_name().endswith(" — " + name))
            self.screenshot("sway-after-click")
            return
        self.fail("every window was focused at once")


if __name__ == "__main__":
    unittest.main(verbosity=2)
