#!/usr/bin/env python3
"""End-to-end tests: the real program on an X display with openbox, the catalog stand-in and a
stand-in VS Code. Run under tests/x11/run_under_xvfb.sh; screenshots go to $ZUMI_E2E_ARTIFACTS."""
import glob
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
from harness import (Scene, active_window_name, click_record, editor_windows, label_places,
                     numbers, projects_by_folder, read_json, screenshot, settled, wait_for)


class Desktop(Scene, unittest.TestCase):
    """Three simulated VS Code windows with one project each, and Zumistrip showing them."""

    def setUp(self):
        self.open_scene("zumi-e2e-")
        self.install_code()
        self.projects = projects_by_folder(  # folder -> (window id, name)
            self.open_catalog(3, "running,waiting,idle"))
        self.editor = self.start(self.editor_command(self.shown_folders()))
        self.zumistrip = self.start(self.program(), self.program_environment())

    def shown_folders(self):
        """The folders the stand-in VS Code shows a window for."""
        return sorted(self.projects)

    def program_environment(self):
        return None  # the test's own

    def tearDown(self):
        self.close_scene()

    def showing_all(self):
        """The heartbeat once the strip shows all three projects and has kept its place."""
        return settled(self.heartbeat)

    def click_strip(self, x_in_button, button=1):
        beat = self.heartbeat()
        fx, fy, fw, fh = numbers(beat["buttonFrame"])
        subprocess.run(["xdotool", "mousemove", str(int(fx + x_in_button)),
                        str(int(fy + fh / 2)), "click", str(button)], check=True)

    def segments(self):
        """Clicks past the title's end to learn where each label sits, and closes the menu."""
        click = click_record(self.heartbeat, lambda: self.click_strip(
            numbers(self.heartbeat()["buttonFrame"])[2] - 2))
        if not click:
            raise AssertionError("timed out waiting for the click's record")
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        self.assertEqual(click["result"], "miss-show-menu")
        return label_places(click)

    def test_strip_shows_the_projects_and_a_click_activates_that_window(self):
        beat = wait_for("the strip with three projects", self.showing_all)
        self.assertEqual(beat["connectedWindows"], 3)
        title = beat["buttonTitle"]
        self.assertTrue(title.startswith("＋"))
        self.assertEqual(title.count("\ufffc"), 3)
        screenshot("strip")

        places = self.segments()
        folder = sorted(self.projects)[1]
        _, name = self.projects[folder]
        started = time.monotonic()
        self.click_strip(places[folder])
        click = wait_for("the project click",
                         lambda: (c := self.heartbeat().get("lastClick", {})).get("result") ==
                         "project" and c)
        self.assertEqual(click["folder"], folder)
        switch = wait_for("the switch", lambda: (s := self.heartbeat().get("lastSwitch", {}))
                          .get("stage") == "activation-requested" and s)
        self.assertEqual(switch["exitCode"], 0)
        wait_for("the window to be active", lambda: active_window_name().endswith(name))
        print(f"click to active window: {time.monotonic() - started:.3f} s", file=sys.stderr)
        screenshot("after-click")

    def menu_shown(self):
        """Whether the program shows more than its strip: the projects menu."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "zumistrip"],
                               capture_output=True, text=True).stdout.split()
        return len(found) > 1

    def test_a_label_clicked_while_the_menu_is_open_closes_it_and_switches(self):
        wait_for("the strip", self.showing_all)
        click = click_record(self.heartbeat, lambda: self.click_strip(
            numbers(self.heartbeat()["buttonFrame"])[2] - 2))
        self.assertEqual(click and click["result"], "miss-show-menu")
        wait_for("the menu shown", self.menu_shown)
        folder = sorted(self.projects)[1]
        _, name = self.projects[folder]
        self.click_strip(label_places(click)[folder])
        record = wait_for("the project click", lambda: (c := self.heartbeat().get("lastClick", {}))
                          .get("result") == "project" and c, timeout=5)
        self.assertEqual(record["folder"], folder)
        wait_for("the window to be active", lambda: active_window_name().endswith(name))
        self.assertFalse(self.menu_shown())

    def test_minimised_window_is_reported_and_restored_by_a_click(self):
        wait_for("the strip", self.showing_all)
        folder = sorted(self.projects)[2]
        window_id, name = self.projects[folder]
        found = editor_windows(name)
        self.assertEqual(len(found), 1)
        subprocess.run(["xdotool", "windowminimize", found[0]], check=True)
        wait_for("the window to be reported minimised",
                 lambda: self.heartbeat().get("windowDetection", {})
                 .get("minimizedByWindowID", {}).get(window_id) is True, timeout=30)
        self.assertIn(" ↘↖ ", "".join(self.heartbeat()["buttonTitle"].split("\ufffc")))
        screenshot("minimised")

        places = self.segments()
        self.click_strip(places[folder])
        wait_for("the window to come back", lambda: active_window_name().endswith(name))
        state = subprocess.run(["xprop", "-id", found[0], "_NET_WM_STATE"],
                               capture_output=True, text=True).stdout
        self.assertNotIn("_NET_WM_STATE_HIDDEN", state)

    def form_window(self):
        """The creation form: the visible window of the form's size, 420 x 246."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "zumistrip"],
                               capture_output=True, text=True).stdout.split()
        for window in found:
            geometry = subprocess.run(["xdotool", "getwindowgeometry", window],
                                      capture_output=True, text=True).stdout
            if "Geometry: 420x246" in geometry:
                return window
        return None

    def click_in_form(self, form, x, y):
        geometry = subprocess.run(["xdotool", "getwindowgeometry", form], capture_output=True,
                                  text=True).stdout
        left, top = numbers(re.search(r"Position: (\S+)", geometry).group(1).replace(",", " "))
        subprocess.run(["xdotool", "mousemove", str(int(left + x)), str(int(top + y)), "click",
                        "1"], check=True)

    def test_plus_a_group_a_name_and_return_create_the_project(self):
        wait_for("the strip", self.showing_all)
        places = self.segments()
        self.click_strip(places[""])
        form = wait_for("the creation form", self.form_window)
        time.sleep(0.3)
        screenshot("creation-form")
        # The chooser spans x 15..405, y 145..175 from the bottom of the 420 x 246 form.
        self.click_in_form(form, 210, 246 - 145 - 15)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Down", "Down", "Right"], check=True)
        time.sleep(0.5)
        screenshot("creation-menu")
        subprocess.run(["xdotool", "key", "Return"], check=True)
        time.sleep(0.3)
        # The name field: x 18..402, y 85..111 from the bottom.
        self.click_in_form(form, 210, 246 - 85 - 13)
        subprocess.run(["xdotool", "type", "--delay", "20", "Nova"], check=True)
        started = time.monotonic()
        subprocess.run(["xdotool", "key", "Return"], check=True)
        created = os.path.join(self.work, "projects", "Nova")
        wait_for("the new folder", lambda: os.path.isdir(created))
        wait_for("the form to close", lambda: self.form_window() is None)
        print(f"Return to form closed: {time.monotonic() - started:.3f} s", file=sys.stderr)
        requests = glob.glob(self.storage + "/.menubar-create-*.json")
        self.assertEqual(len(requests), 1)
        request = read_json(requests[0])
        self.assertEqual((request["name"], request["parent"], request["browse"]),
                         ("Nova", os.path.join(self.work, "projects"), False))
        self.assertFalse(os.path.exists(requests[0] + ".result"))

    def test_quitting_from_the_menu_writes_the_control_file(self):
        wait_for("the strip", self.showing_all)
        self.click_strip(10, button=3)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Up", "Return"], check=True)
        self.assertEqual(self.zumistrip.wait(10), 0)
        control = read_json(os.path.join(self.storage, ".menubar-control.json"))
        self.assertEqual(control["enabled"], False)
        self.assertFalse(os.path.exists(os.path.join(self.storage, ".menubar-heartbeat.json")))
        again = self.start(self.program())
        self.assertEqual(again.wait(10), 0)

    def test_a_second_instance_leaves_at_once(self):
        wait_for("the strip", self.showing_all)
        second = subprocess.run(self.program(), timeout=10, capture_output=True)
        self.assertEqual(second.returncode, 0)
        self.assertEqual(second.stdout + second.stderr, b"")
        self.assertIsNone(self.zumistrip.poll())


class FailedSwitch(Desktop):
    """The stand-in VS Code shows no window for the last project: switching to it fails."""

    def shown_folders(self):
        return sorted(self.projects)[:-1]

    def program_environment(self):
        self.environment_log = os.path.join(self.work, "child-environment")
        env = dict(os.environ)
        env.update({"VSCODE_IPC_HOOK_CLI": "/run/user/vscode-ipc.sock",
                    "ELECTRON_RUN_AS_NODE": "1",
                    "FAKE_CODE_ENVIRONMENT_LOG": self.environment_log})
        self.started_environment = env
        return env

    def test_the_child_gets_the_programs_environment_and_its_failure_an_alert_in_front(self):
        wait_for("the strip", self.showing_all)
        places = self.segments()
        folder = sorted(self.projects)[-1]
        # Another application has the focus when the alert comes.
        shown = sorted(self.projects)[0]
        other = editor_windows(self.projects[shown][1])[0]
        subprocess.run(["xdotool", "windowactivate", other], check=True)
        wait_for("the other window to be active",
                 lambda: active_window_name().endswith(self.projects[shown][1]))

        self.click_strip(places[folder])
        switch = wait_for("the failed switch",
                          lambda: (s := self.heartbeat().get("lastSwitch", {}))
                          .get("stage") == "process-exited" and s)
        self.assertEqual(switch["exitCode"], 1)

        with open(self.environment_log, "rb") as log:
            variables = [v.decode() for v in log.read().split(b"\0") if v]
        child = dict(v.split("=", 1) for v in variables)
        expected = dict(self.started_environment)
        del expected["VSCODE_IPC_HOOK_CLI"], expected["ELECTRON_RUN_AS_NODE"]
        self.assertEqual(child, expected)

        wait_for("the alert to be active", lambda: active_window_name() == "Zumistrip")
        screenshot("switch-failed-alert")
        subprocess.run(["xdotool", "key", "Return"], check=True)
        wait_for("the alert to close", lambda: active_window_name() != "Zumistrip")


# The desktop's own cases need every window shown; this class runs only its own.
for _name in [n for n in vars(Desktop) if n.startswith("test_")]:
    setattr(FailedSwitch, _name, None)


if __name__ == "__main__":
    unittest.main(verbosity=2)
