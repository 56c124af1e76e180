#!/usr/bin/env python3
"""Desktop tests in a virtual KWin Wayland session: the real program (its strip through
XWayland, its windows through the KWin script), the catalog stand-in and the stand-in VS Code as
a native Wayland client (app id "code"). KWin's own answers come from kwin-probe: small scripts
that report what KWin holds, and its screenshots. Run under tests/kwin/run_under_kwin.sh;
screenshots go to $ZUMI_E2E_ARTIFACTS."""
import json
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
from harness import (ARTIFACTS, BUILD, Scene, bound, click_record, label_places, numbers,
                     projects_by_folder, wait_for)

PROBE = os.path.join(BUILD, "tests/kwin/kwin-probe")
WIDTH, HEIGHT = 1280, 800

# Reports every window KWin manages and the current desktop, in the API of Plasma 5 or 6.
WINDOWS = """
var plasma6 = typeof workspace.windowList === "function";
var all = plasma6 ? workspace.windowList() : workspace.clientList();
var active = plasma6 ? workspace.activeWindow : workspace.activeClient;
var list = [];
for (var i = 0; i < all.length; ++i) {
    var w = all[i];
    list.push({title: String(w.caption), appId: String(w.resourceClass), pid: w.pid,
               minimized: !!w.minimized, active: w === active, dock: !!w.dock,
               onAllDesktops: !!w.onAllDesktops, x11: !!w.windowId});
}
var current = workspace.currentDesktop;
callDBus("org.zumistrip.KWinProbe", "/", "org.zumistrip.KWinProbe", "answer",
         JSON.stringify({windows: list,
                         desktop: typeof current === "number" ? current
                                                              : current.x11DesktopNumber}));
"""

# Minimises the windows whose title ends with TITLE_END.
MINIMISE = """
var plasma6 = typeof workspace.windowList === "function";
var all = plasma6 ? workspace.windowList() : workspace.clientList();
var done = 0;
for (var i = 0; i < all.length; ++i) {
    if (String(all[i].caption).endsWith(TITLE_END)) { all[i].minimized = true; ++done; }
}
callDBus("org.zumistrip.KWinProbe", "/", "org.zumistrip.KWinProbe", "answer", String(done));
"""

# Makes desktop NUMBER (from 1) the current one.
SWITCH = """
if (typeof workspace.currentDesktop === "number") {
    workspace.currentDesktop = NUMBER;
} else {
    workspace.currentDesktop = workspace.desktops[NUMBER - 1];
}
callDBus("org.zumistrip.KWinProbe", "/", "org.zumistrip.KWinProbe", "answer", "done");
"""


def pixels(path, x, y, width, height):
    """The RGB pixels of a rectangle of a screenshot, read through ImageMagick."""
    result = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                             "-depth", "8", "rgb:-"], capture_output=True, check=True)
    data = result.stdout
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def alike(first, second):
    """The share of pixels that differ by at most 24 levels in every channel."""
    same = sum(1 for a, b in zip(first, second) if max(abs(p - q) for p, q in zip(a, b)) <= 24)
    return same / max(1, len(first))


class KWinScene(Scene):
    """Three native Wayland windows of the stand-in VS Code with one project each, the program,
    and KWin's own answers. The stand-in catalog reports no window focused: it cannot follow
    which window KWin activates, and a record that claimed the focus for another window would
    take that window's binding."""

    def __init__(self):
        self.open_scene("zumi-kwin-")
        self.scripts = 0
        try:
            self.install_code()
            self.projects = projects_by_folder(  # folder -> (window id, name)
                self.open_catalog(3, "running,waiting,idle", "--focused", "0"))
            editor = dict(os.environ, QT_QPA_PLATFORM="wayland")
            editor.pop("DISPLAY", None)
            self.start(self.editor_command(sorted(self.projects)), editor)
            wait_for("three native editor windows", lambda: len(self.editors()) == 3)
            self.start(self.program())
            wait_for("three windows bound by title", self.bound, timeout=30)
        except BaseException:
            self.close_scene()
            raise

    def kwin(self, script, **values):
        """What a script run in KWin answers; the NAMEs in it stand for `values`, as JSON."""
        for name, value in values.items():
            script = script.replace(name, json.dumps(value))
        self.scripts += 1
        path = os.path.join(self.work, f"probe-{self.scripts}.js")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        result = subprocess.run([PROBE, "run", path], capture_output=True, text=True, timeout=20)
        if result.returncode != 0:
            raise AssertionError("KWin did not run the probe script: " + result.stderr)
        return result.stdout.strip()

    def windows(self):
        return json.loads(self.kwin(WINDOWS))

    def editors(self):
        return [w for w in self.windows()["windows"] if w["appId"] == "code"]

    def editor(self, name):
        return next(w for w in self.editors() if w["title"].endswith(" — " + name))

    def screenshot(self, name):
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, name + ".png")
        subprocess.run([PROBE, "screenshot", path], check=True, timeout=20)
        return path

    def bound(self):
        """The heartbeat once all three windows are bound and the strip has kept its place for
        a second."""
        return bound(self.heartbeat)

    def click_strip(self, x_in_button):
        """A click on the strip, through XWayland."""
        fx, fy, fw, fh = numbers(self.heartbeat()["buttonFrame"])
        subprocess.run(["xdotool", "mousemove", str(int(fx + x_in_button)), str(int(fy + fh / 2)),
                        "click", "1"], check=True)

    def segments(self):
        """Clicks past the title's end to learn where each label sits, and closes the menu."""
        click = click_record(self.heartbeat, lambda: self.click_strip(
            numbers(self.heartbeat()["buttonFrame"])[2] - 2))
        if not click or click["result"] != "miss-show-menu":
            raise AssertionError(f"the click past the labels opened no menu: {click}")
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        time.sleep(0.3)
        return label_places(click)

    def click_label(self, places, folder):
        """Clicks a project's label once; that click must switch."""
        self.click_strip(places[folder])
        return wait_for("the project click",
                        lambda: (c := self.heartbeat().get("lastClick", {}))
                        .get("result") == "project" and c.get("folder") == folder and c,
                        timeout=5)


class KWinDesktop(unittest.TestCase):
    """One scene for all the tests, which run in the order of their names."""

    @classmethod
    def setUpClass(cls):
        cls.scene = KWinScene()

    @classmethod
    def tearDownClass(cls):
        cls.scene.close_scene()

    def test_1_native_windows_bound_through_kwin(self):
        editors = self.scene.editors()
        self.assertEqual(len(editors), 3)
        self.assertFalse(any(w["x11"] for w in editors), "native Wayland windows")
        beat = wait_for("three windows bound", self.scene.bound)
        detection = beat["windowDetection"]
        self.assertTrue(detection["accessibilityTrusted"])
        ids = sorted(window_id for window_id, _ in self.scene.projects.values())
        self.assertEqual(sorted(detection["mappedWindowIDs"]), ids)
        self.assertEqual(detection["minimizedByWindowID"], {i: False for i in ids})
        fx, fy, fw, fh = numbers(beat["buttonFrame"])
        self.assertLessEqual(fy, 1)
        self.assertGreater(fx, WIDTH / 2)
        self.assertLessEqual(fx + fw, WIDTH)

    def test_2_a_click_on_a_label_activates_its_window(self):
        places = self.scene.segments()
        for folder in sorted(self.scene.projects):
            _, name = self.scene.projects[folder]
            if self.scene.editor(name)["active"]:
                continue
            self.scene.click_label(places, folder)
            wait_for("the window to be active", lambda: self.scene.editor(name)["active"], timeout=5)
            self.scene.screenshot("kwin-after-click")
            return
        self.fail("every window was active at once")

    def test_3_a_minimised_window_is_reported_and_restored(self):
        folder = sorted(self.scene.projects)[0]
        window_id, name = self.scene.projects[folder]
        self.assertEqual(self.scene.kwin(MINIMISE, TITLE_END=" — " + name), "1")
        wait_for("the minimised state in the heartbeat",
                 lambda: self.scene.heartbeat()["windowDetection"]["minimizedByWindowID"]
                 .get(window_id) is True, timeout=10)
        places = self.scene.segments()
        self.scene.click_label(places, folder)
        restored = wait_for("the window restored and active",
                            lambda: (w := self.scene.editor(name)) and not w["minimized"] and
                            w["active"] and w, timeout=5)
        self.assertFalse(restored["minimized"])
        wait_for("the restored state in the heartbeat",
                 lambda: self.scene.heartbeat()["windowDetection"]["minimizedByWindowID"]
                 .get(window_id) is False, timeout=10)

    def test_4_the_strip_is_shown_on_the_second_desktop(self):
        strip = next(w for w in self.scene.windows()["windows"] if w["appId"] == "zumistrip")
        self.assertTrue(strip["dock"])
        self.assertTrue(strip["onAllDesktops"], "KWin keeps the strip on every desktop")
        fx, fy, fw, fh = (int(n) for n in numbers(self.scene.heartbeat()["buttonFrame"]))
        first = self.scene.screenshot("kwin-desktop-1")
        self.assertEqual(self.scene.kwin(SWITCH, NUMBER=2), "done")
        try:
            wait_for("the second desktop", lambda: self.scene.windows()["desktop"] == 2, timeout=5)
            time.sleep(0.5)
            second = self.scene.screenshot("kwin-desktop-2")
        finally:
            self.scene.kwin(SWITCH, NUMBER=1)
        # The strip looks the same on both desktops, and is a picture, not the bare background.
        strip_first = pixels(first, fx, fy, fw, fh)
        strip_second = pixels(second, fx, fy, fw, fh)
        self.assertGreater(alike(strip_first, strip_second), 0.9)
        self.assertGreater(len(set(strip_second)), 2)
        # The editors' windows, on the first desktop only, are not shown on the second.
        middle = (WIDTH // 2 - 50, HEIGHT // 2 - 50, 100, 100)
        self.assertLess(alike(pixels(first, *middle), pixels(second, *middle)), 0.5)


if __name__ == "__main__":
    unittest.main(verbosity=2)
