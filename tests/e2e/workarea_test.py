#!/usr/bin/env python3
"""The strip and a panel that reserves the top of the screen: the real program on an X display
with openbox, a dock window reserving 40 pixels at the top (_NET_WM_STRUT_PARTIAL), the catalog
stand-in and the stand-in VS Code. The strip sits at the top right of the work area, below the
dock, and follows when the dock goes away and comes back. Run under tests/x11/run_under_xvfb.sh;
screenshots go to $ZUMI_E2E_ARTIFACTS."""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
from harness import (BUILD, Scene, numbers, poll, projects_by_folder, screenshot, settled,
                     wait_for)

DOCK = 40
POSITION = 60  # the strip's right edge, left of the work area's right edge, when none is saved


def work_area():
    """The first desktop's _NET_WORKAREA as [x, y, width, height]; None before there is one."""
    text = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], capture_output=True,
                          text=True).stdout
    found = [int(n) for n in re.findall(r"\d+", text.partition("=")[2])]
    return found[:4] if len(found) >= 4 else None


def screen_size():
    text = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout
    return (int(re.search(r"Width: (\d+)", text).group(1)),
            int(re.search(r"Height: (\d+)", text).group(1)))


def strip_on_screen():
    """Where the X server has the strip window: [x, y, width, height], or None."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zumistrip$"],
                           capture_output=True, text=True).stdout.split()
    if not found:
        return None
    text = subprocess.run(["xwininfo", "-id", found[0]], capture_output=True, text=True).stdout
    fields = [re.search(pattern + r":\s+(-?\d+)", text)
              for pattern in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                              "Height")]
    return [int(f.group(1)) for f in fields] if all(fields) else None


class WorkArea(Scene, unittest.TestCase):

    def setUp(self):
        self.open_scene("zumi-workarea-")
        self.install_code()
        self.projects = projects_by_folder(self.open_catalog(2, "running,idle"))
        self.start(self.editor_command(sorted(self.projects)))
        self.width, _ = screen_size()

    def tearDown(self):
        self.close_scene()

    def open_dock(self):
        dock = subprocess.Popen([os.path.join(BUILD, "tests/x11/top-dock"), str(DOCK)],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.processes.append(dock)
        self.assertEqual(dock.stdout.readline().strip(), "mapped")
        wait_for("the work area below the dock", lambda: (work_area() or [0, 0])[1] == DOCK)
        return dock

    def close_dock(self, dock):
        dock.terminate()
        dock.wait(5)
        wait_for("the work area back at the top", lambda: (work_area() or [0, 1])[1] == 0)

    def assert_strip_at(self, top, what):
        """The strip's top at `top`, its right edge POSITION points left of the screen's, both in
        what the program reports and where the X server has the window."""
        def placed():
            frame = numbers(self.heartbeat().get("buttonFrame", "{{0, -1}, {0, 0}}"))
            shown = strip_on_screen()
            return (frame[1] == top and shown is not None and shown[1] == top and
                    (frame, shown))
        found = poll(placed, timeout=15)
        if not found:
            self.fail(f"{what}: the strip is at {self.heartbeat().get('buttonFrame')} "
                      f"(X: {strip_on_screen()}), work area {work_area()}, wanted the top at {top}")
        frame, shown = found
        self.assertEqual(frame[0] + frame[2], self.width - POSITION, what)
        self.assertEqual(shown[0] + shown[2], self.width - POSITION, what)

    def test_the_strip_sits_below_a_top_dock_and_follows_it(self):
        dock = self.open_dock()
        self.start(self.program())
        wait_for("the strip with both projects", lambda: settled(self.heartbeat, projects=2))
        self.assert_strip_at(DOCK, "started below the dock")
        screenshot("workarea-below-dock")

        self.close_dock(dock)
        self.assert_strip_at(0, "after the dock went away")
        screenshot("workarea-without-dock")

        self.open_dock()
        self.assert_strip_at(DOCK, "after the dock came back")
        screenshot("workarea-dock-again")


if __name__ == "__main__":
    unittest.main()
