#!/usr/bin/env python3
"""Desktop tests on a headless GNOME Shell 43 (Wayland, with XWayland) with the project's shell
extension: the real program, the catalog stand-in, and the stand-in VS Code, once as a native
Wayland client (app id "code") and once through XWayland; on X11 the strip's pixels in the bar,
and its fall-back to a window of its own while the extension is off. Run under
tests/gnome/run_under_gnome_shell.sh. Screenshots only on X11: GNOME Shell 43 answers its
screenshot interface only to its own allow-listed callers, and Xvfb's root window holds what the
shell composites."""
import ast
import json
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
from harness import (Scene, click_record, label_places, numbers, pixels, poll,
                     projects_by_folder, screenshot, wait_for)

HERE = os.path.dirname(os.path.abspath(__file__))
SHELL = ["-d", "org.zumistrip.Shell", "-o", "/org/zumistrip/Shell"]
UUID = "zumistrip@zumistrip"
BAR_HEIGHT = 32  # GNOME Shell's top bar at scale 1


def shell_call(method, *arguments):
    """The reply of a method of the extension's interface, as a Python value."""
    result = subprocess.run(["gdbus", "call", "--session", *SHELL, "-m",
                             "org.zumistrip.Shell." + method, *map(str, arguments)],
                            capture_output=True, text=True, check=True)
    # gdbus prints GVariant text: ([(uint64 7, 'code', 4100, 'title', false, true)],)
    text = re.sub(r"(@a\(tsisbb\)|\buint64|\buint32)\s*", "", result.stdout.strip())
    text = text.replace("true", "True").replace("false", "False")
    return ast.literal_eval(text)


def editor_windows():
    """The editor's windows as the extension lists them: title -> (id, app id, pid, minimised,
    focused)."""
    (windows,) = shell_call("ListWindows")
    return {title: (wid, app, pid, minimized, focused)
            for wid, app, pid, title, minimized, focused in windows}


class EditorOnGnome(Scene):
    """Two projects in two windows of one stand-in VS Code, on the platform PLATFORM."""
    PLATFORM = None

    def setUp(self):
        self.open_scene("zumi-gnome-")
        self.addCleanup(self.close_scene)
        self.install_code()
        self.projects = projects_by_folder(self.open_catalog(2, "idle,idle"))
        editor = dict(os.environ, QT_QPA_PLATFORM=self.PLATFORM)
        editor.pop("DISPLAY" if self.PLATFORM == "wayland" else "WAYLAND_DISPLAY", None)
        self.start(self.editor_command(sorted(self.projects)), editor)
        wait_for("two editor windows in the shell", lambda: len(editor_windows()) == 2, 30)
        # The shell may focus a window as it maps it (or not, when the user acted since the
        # window's process started); that focus can land after an activation made meanwhile.
        poll(lambda: any(w[4] for w in editor_windows().values()), 3)
        self.start(self.program())

    def window_of(self, folder):
        """The extension's entry for the window of the project in `folder`."""
        name = self.projects[folder][1]
        return next(v for t, v in editor_windows().items() if t.endswith(" — " + name))

    def detection(self):
        return self.heartbeat().get("windowDetection", {})

    def bound(self):
        """The heartbeat's detection record once both registry windows are bound."""
        detection = self.detection()
        return detection if len(detection.get("mappedWindowIDs", [])) == 2 else None

    def check_listed_and_bound(self, app_ids):
        windows = editor_windows()
        # Only the editor's windows are listed, each with its process.
        self.assertEqual(len(windows), 2)
        for _, app, pid, minimized, _ in windows.values():
            self.assertIn(app, app_ids)
            self.assertGreater(pid, 0)
            self.assertFalse(minimized)
        detection = poll(self.bound, timeout=30)
        self.assertIsNotNone(detection, "both windows bound by title: " +
                             json.dumps(self.detection(), ensure_ascii=False))
        self.assertTrue(detection["accessibilityTrusted"])
        ids = sorted(window_id for window_id, _ in self.projects.values())
        self.assertEqual(sorted(detection["mappedWindowIDs"]), ids)
        self.assertEqual(detection["minimizedByWindowID"], {i: False for i in ids})

    def click(self, x, y):
        subprocess.run(["gjs", "-m", os.path.join(HERE, "click.js"), str(x), str(y)], check=True,
                       timeout=30)

    def check_strip_in_top_bar(self):
        """The program's strip in the top bar, and a click on a project's label there bringing
        that project's window forward."""
        x, y, w, h = wait_for("the program's strip in the top bar",
                              lambda: (g := shell_call("StripGeometry"))[2] > 0 and g, 20)
        self.assertGreater(x, 640)
        self.assertLessEqual(y + h, 40)
        # The heartbeat, written every two seconds, comes to say where the bar put it.
        frame = poll(lambda: numbers(self.heartbeat().get("buttonFrame", "")) == [x, y, w, h],
                     timeout=6)
        self.assertTrue(frame, f"the heartbeat's frame {self.heartbeat().get('buttonFrame')} "
                        f"is the strip's place {[x, y, w, h]}")
        # A click on the second label (right of the middle; the first is the project in front,
        # whose click opens a menu) records where every label is; when it missed the project
        # wanted, that label is clicked.
        record = click_record(self.heartbeat, lambda: self.click(x + w * 0.62, y + h / 2))
        self.assertIsNotNone(record, "the click's record")
        self.assertEqual(record["result"], "project", record)
        places = label_places(record)
        folder = max(self.projects, key=lambda f: self.projects[f][0])  # not the stand-in's focus
        if record.get("folder") != folder:
            record = click_record(self.heartbeat,
                                  lambda: self.click(x + places[folder], y + h / 2))
            self.assertIsNotNone(record, "the label click's record")
        self.assertEqual((record["result"], record.get("folder")), ("project", folder))
        focused = poll(lambda: self.window_of(folder)[4], timeout=10)
        self.assertTrue(focused, f"{folder} focused by the click: " + json.dumps(
            [self.heartbeat().get("lastSwitch"), self.detection(), editor_windows()],
            ensure_ascii=False))

    def check_activation(self, folder):
        """The shell's own activation, as a click on the project's label asks for it: the window
        comes forward (restored when minimised) despite focus-stealing prevention."""
        self.assertTrue(shell_call("Activate", self.window_of(folder)[0])[0])
        wait_for(f"{folder} focused", lambda: self.window_of(folder)[4], timeout=10)
        self.assertFalse(self.window_of(folder)[3])
        # And it keeps the focus: nothing took it back.
        time.sleep(0.5)
        self.assertTrue(self.window_of(folder)[4])


class NativeEditor(EditorOnGnome, unittest.TestCase):
    """VS Code as a native Wayland client, app id "code": invisible to EWMH."""
    PLATFORM = "wayland"

    def test_listed_bound_and_brought_forward(self):
        self.check_listed_and_bound(("code",))
        # The catalog stand-in says its first window has the focus: so does the shell.
        self.check_activation(min(self.projects, key=lambda f: self.projects[f][0]))
        self.check_strip_in_top_bar()
        for folder in sorted(self.projects, key=lambda f: self.window_of(f)[4]):
            self.check_activation(folder)


class XWaylandEditor(EditorOnGnome, unittest.TestCase):
    """VS Code through XWayland (in an X11 session: an X client), WM class "Code"."""
    PLATFORM = "xcb"

    def test_listed_bound_minimised_reported_and_restored(self):
        self.check_listed_and_bound(("code", "Code"))
        # The catalog stand-in says its first window has the focus: so does the shell, before the
        # other one is minimised, as with VS Code, whose extension reports the focus it has.
        focused, folder = sorted(self.projects, key=lambda f: self.projects[f][0])
        self.check_activation(focused)
        # Minimised through the window manager, as a user would: the program reports it.
        xid = subprocess.run(["xdotool", "search", "--name",
                              " — " + re.escape(self.projects[folder][1]) + "$"],
                             capture_output=True, text=True, check=True).stdout.split()[0]
        # Asked again while the shell does not report it (a request made while the window is
        # still being mapped can be lost).
        wait_for("the shell's word that it is minimised",
                 lambda: self.window_of(folder)[3] or
                 subprocess.run(["xdotool", "windowminimize", xid], check=True) and False,
                 timeout=10, interval=1.0)
        window_id = self.projects[folder][0]
        reported = poll(lambda: self.detection().get("minimizedByWindowID", {}).get(window_id),
                        timeout=15)
        self.assertTrue(reported, "the minimised window in the heartbeat: " + json.dumps(
            [self.detection(), editor_windows()], ensure_ascii=False))
        self.assertTrue(self.window_of(folder)[3])
        self.check_activation(folder)
        wait_for("the restored window in the heartbeat",
                 lambda: self.detection().get("minimizedByWindowID", {}).get(window_id) is False,
                 timeout=15)


class TopBarStrip(unittest.TestCase):
    """The extension's side of the strip in the top bar, driven as the program would drive it:
    a picture shown left of the system menu at the panel's scale, a press on it forwarded in the
    strip's coordinates, hidden on request and when its sender leaves the bus."""

    def test_shown_pressed_and_hidden(self):
        result = subprocess.run(["gjs", "-m", os.path.join(HERE, "strip_check.js"), "1280"],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("PASS", result.stdout)
        # The check left a picture shown when it exited: it went with it.
        wait_for("the strip gone with its sender",
                 lambda: shell_call("StripGeometry") == (0, 0, 0, 0), timeout=5)


def drawn_share(path, x, y, width, height):
    """The share of a screenshot's rectangle that stands out from its commonest colour: text and
    icons on the bar, none on an empty stretch of it."""
    found = pixels(path, int(x), int(y), int(width), int(height))
    common = max(set(found), key=found.count)
    return sum(1 for p in found if sum(abs(a - b) for a, b in zip(p, common)) > 90) / len(found)


def own_strip_windows():
    """The program's own strip windows that are mapped."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "zumistrip"],
                          capture_output=True, text=True).stdout.split()


class BarFallBack(Scene, unittest.TestCase):
    """GNOME Shell on X11: the strip's pixels inside the bar where the extension says it put
    them; with the extension turned off, the same strip in a window of its own below the bar
    (the program keeps running); turned on again, the strip back in the bar."""

    def setUp(self):
        self.open_scene("zumi-gnome-bar-")
        self.addCleanup(self.close_scene)
        self.install_code()
        self.open_catalog(2, "idle,waiting")
        self.start(self.program())
        self.addCleanup(subprocess.run, ["gnome-extensions", "enable", UUID])

    def in_bar(self):
        """Where the extension placed the strip, once the heartbeat reports the same place."""
        place = wait_for("the program's strip in the top bar",
                         lambda: (g := shell_call("StripGeometry"))[2] > 0 and g, 20)
        wait_for("the heartbeat's frame at the strip's place in the bar",
                 lambda: numbers(self.heartbeat().get("buttonFrame", "")) == list(place), 10)
        self.assertEqual(own_strip_windows(), [])
        return place

    def test_drawn_in_the_bar_then_in_its_own_window_and_back(self):
        x, y, w, h = self.in_bar()
        self.assertGreater(x, 640)
        self.assertLessEqual(y + h, BAR_HEIGHT)
        time.sleep(0.5)  # painted
        shot = screenshot("gnome-x11-strip-in-bar")
        self.assertGreater(drawn_share(shot, x, y, w, h), 0.03, shot)

        subprocess.run(["gnome-extensions", "disable", UUID], check=True, timeout=10)
        turned_off = time.monotonic()
        wait_for("the strip's own window", own_strip_windows, 20)
        fallen_back = time.monotonic() - turned_off
        frame = wait_for("the strip in its own window below the bar",
                         lambda: own_strip_windows() and
                         (f := numbers(self.heartbeat().get("buttonFrame", ""))) and
                         f[1] >= BAR_HEIGHT and f, 20)
        fx, fy, fw, fh = frame
        self.assertGreater(fx + fw, 640)
        time.sleep(0.5)
        shot = screenshot("gnome-x11-strip-fallen-back")
        self.assertGreater(drawn_share(shot, fx, fy, fw, fh), 0.03, shot)
        self.assertLess(drawn_share(shot, x, y, w, h), 0.01, "the bar is empty there: " + shot)

        subprocess.run(["gnome-extensions", "enable", UUID], check=True, timeout=10)
        turned_on = time.monotonic()
        wait_for("its own window gone", lambda: own_strip_windows() == [], 20)
        print(f"the strip in its own window {fallen_back:.2f} s after the extension was turned "
              f"off; its window gone {time.monotonic() - turned_on:.2f} s after "
              "it was turned on", file=sys.stderr)
        x, y, w, h = self.in_bar()
        time.sleep(0.5)
        shot = screenshot("gnome-x11-strip-back-in-bar")
        self.assertGreater(drawn_share(shot, x, y, w, h), 0.03, shot)


def load_tests(loader, tests, pattern):
    """The cases ZUMI_GNOME_CASES names, in that order (by default all). The X11 editor goes
    first, and the presses of the bar checks each get a shell of their own: a virtual pointer's
    presses count as the user's latest action for the shell's focus rules, which then hold back
    the focus of windows mapped or activated after them."""
    named = os.environ.get("ZUMI_GNOME_CASES", "XWaylandEditor NativeEditor TopBarStrip").split()
    return unittest.TestSuite(loader.loadTestsFromTestCase(globals()[name]) for name in named)


if __name__ == "__main__":
    unittest.main(verbosity=2)
