#!/usr/bin/env python3
"""Desktop tests on a headless sway: the real program (its strip through XWayland, its window
layer on the compositor's toplevel protocol), the catalog stand-in and the stand-in VS Code as a
native Wayland client. Run under tests/wayland/run_under_sway.sh; screenshots go to
$ZUMI_E2E_ARTIFACTS."""
import json
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
from harness import (BUILD, Scene, bound, click_record, label_places, numbers, poll,
                     projects_by_folder, screenshot, wait_for)

CLICK = os.path.join(BUILD, "tests/wayland/wayland-click")
WIDTH, HEIGHT = 1280, 720
BACKGROUND = (0x2B, 0x3A, 0x4A)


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


def click_at(x, y):
    """Moves the pointer to the layout point (x, y), then clicks there. In one step, a jump that
    enters an X window would leave XWayland's pointer short of the point by the jump's length
    (it counts the jump once more after the entry), which a hand's many small moves never show."""
    subprocess.run([CLICK, str(int(x)), str(int(y)), "--move-only"], check=True)
    subprocess.run([CLICK, str(int(x)), str(int(y))], check=True)


def menu_shown():
    """Whether the program shows more than its strip on the X display: the projects menu."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "zumistrip"],
                           capture_output=True, text=True)
    return len(found.stdout.split()) > 1


def pixels(path, x, y, width, height):
    """The RGB pixels of a rectangle of a screenshot, read through ImageMagick."""
    result = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                             "-depth", "8", "rgb:-"], capture_output=True, check=True)
    data = result.stdout
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


class SwayDesktop(Scene, unittest.TestCase):
    """Three native Wayland windows of the stand-in VS Code with one project each."""

    def setUp(self):
        self.open_scene("zumi-sway-")
        self.install_code()
        self.projects = projects_by_folder(  # folder -> (window id, name)
            self.open_catalog(3, "running,waiting,idle"))
        editor = dict(os.environ, QT_QPA_PLATFORM="wayland")
        editor.pop("DISPLAY", None)
        self.start(self.editor_command(sorted(self.projects)), editor)
        wait_for("three native editor windows",
                 lambda: len([v for v in views() if v.get("app_id") == "code"]) == 3)
        time.sleep(0.5)  # drawn
        self.before = self.screenshot("sway-editors")
        self.focused_before = focused_name()
        self.start(self.program())

    def tearDown(self):
        self.close_scene()

    def screenshot(self, name):
        return screenshot(name, ("grim",))

    def bound(self):
        """The heartbeat once all three windows are bound by title and the strip has kept its
        place for a second."""
        return bound(self.heartbeat)

    def click_strip(self, x_in_button):
        fx, fy, fw, fh = numbers(self.heartbeat()["buttonFrame"])
        click_at(fx + x_in_button, fy + fh / 2)

    def open_menu(self):
        """Clicks past the title's end, which opens the projects menu; the click's record."""
        click = click_record(self.heartbeat, lambda: self.click_strip(
            numbers(self.heartbeat()["buttonFrame"])[2] - 2))
        if not click:
            raise AssertionError("timed out waiting for the click's record")
        self.assertEqual(click["result"], "miss-show-menu")
        wait_for("the menu shown", menu_shown)
        return click

    def segments(self):
        """Opens the menu to learn where each label sits, and closes it with a click on a
        native window."""
        places = label_places(self.open_menu())
        click_at(20, HEIGHT - 20)
        wait_for("the menu closed by a click on a native window", lambda: not menu_shown(),
                 timeout=5)
        return places

    def unfocused_project(self):
        """A project whose window is not the focused one: its folder and name."""
        return next((folder, name) for folder, (_, name) in sorted(self.projects.items())
                    if not focused_name().endswith(" — " + name))

    def click_label(self, x_in_button, folder):
        """Clicks a project's label once; that click must switch."""
        self.click_strip(x_in_button)
        click = poll(lambda: (c := self.heartbeat().get("lastClick", {}))
                     .get("result") == "project" and c.get("folder") == folder and c, timeout=5)
        if not click:
            record = {k: v for k, v in self.heartbeat().get("lastClick", {}).items()
                      if k != "segments"}
            raise AssertionError(f"the click on {folder} did not count: {record}")
        return click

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
        folder, name = self.unfocused_project()
        click = self.click_label(places[folder], folder)
        self.assertEqual(click["folder"], folder)
        wait_for("the window to be active", lambda: focused_name().endswith(" — " + name))
        self.screenshot("sway-after-click")

    def test_a_label_clicked_while_the_menu_is_open_closes_it_and_switches(self):
        wait_for("three windows bound by title", self.bound, timeout=30)
        places = label_places(self.open_menu())
        self.screenshot("sway-menu")
        folder, name = self.unfocused_project()
        self.click_label(places[folder], folder)
        wait_for("the window to be active", lambda: focused_name().endswith(" — " + name))
        self.assertFalse(menu_shown())

    def test_the_menu_has_the_keyboard_and_escape_closes_it(self):
        wait_for("three windows bound by title", self.bound, timeout=30)
        # A keyboard of the compositor, there before the menu opens (as a real one is: sway
        # gives the keyboard back to the focused window when a keyboard is added), that types
        # Escape 5 s later, through the compositor to whatever has the keyboard then.
        typing = self.start(["wtype", "-s", "5000", "-k", "Escape"])
        time.sleep(0.3)
        self.open_menu()
        self.assertEqual(typing.wait(10), 0)
        wait_for("the menu closed by Escape", lambda: not menu_shown(), timeout=5)
        # The keyboard went back to the editor that had it.
        self.assertEqual(focused_name(), self.focused_before)


if __name__ == "__main__":
    unittest.main(verbosity=2)
