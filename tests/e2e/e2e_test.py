#!/usr/bin/env python3
"""End-to-end tests: the real program on an X display with openbox, the catalog stand-in and a
stand-in VS Code. Run under tests/x11/run_under_xvfb.sh; screenshots go to $ZUMI_E2E_ARTIFACTS."""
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


class Desktop(unittest.TestCase):
    """Three simulated VS Code windows with one project each, and Zumistrip showing them."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zumi-e2e-")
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
        for folder in self.shown_folders():
            windows += ["--window", folder]
        self.editor = self.start([os.path.join(self.code, "code")] + windows)
        self.zumistrip = self.start(self.program(), self.program_environment())

    def shown_folders(self):
        """The folders the stand-in VS Code shows a window for."""
        return sorted(self.projects)

    def program_environment(self):
        return None  # the test's own

    def tearDown(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def program(self):
        return [os.path.join(BUILD, "zumistrip"), "--storage", self.storage, "--cli",
                os.path.join(self.code, "bin/code")]

    def start(self, command, env=None):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, env=env)
        self.processes.append(process)
        return process

    def heartbeat(self):
        return read_json(os.path.join(self.storage, ".menubar-heartbeat.json")) or {}

    def screenshot(self, name):
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=True)
        return path

    def showing_all(self):
        """The heartbeat once the strip shows all three projects and has kept its place for a
        second (the strip grows as the projects arrive)."""
        def settled():
            beat = self.heartbeat()
            if beat.get("projects") != 3 or not beat.get("statusItemVisible"):
                return None
            time.sleep(1.0)
            again = self.heartbeat()
            same = all(again.get(k) == beat.get(k) for k in ("buttonFrame", "projects"))
            return again if same else None
        return settled()

    def click_strip(self, x_in_button, button=1):
        beat = self.heartbeat()
        fx, fy, fw, fh = numbers(beat["buttonFrame"])
        subprocess.run(["xdotool", "mousemove", str(int(fx + x_in_button)),
                        str(int(fy + fh / 2)), "click", str(button)], check=True)

    def segments(self):
        """Clicks past the title's end to learn where each label sits, and closes the menu."""
        for attempt in range(5):
            beat = self.heartbeat()
            fx, fy, fw, fh = numbers(beat["buttonFrame"])
            before = beat.get("lastClick", {}).get("time")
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
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        self.assertEqual(click["result"], "miss-show-menu")
        tx, ty, tw, th = numbers(click["titleRect"])
        left = tx + tw / 2 - click["titleWidth"] / 2
        return {s["folder"]: left + (s["start"] + s["end"]) / 2 for s in click["segments"]}

    def active_window_name(self):
        result = subprocess.run(["xdotool", "getactivewindow", "getwindowname"],
                                capture_output=True, text=True)
        return result.stdout.strip()

    def test_strip_shows_the_projects_and_a_click_activates_that_window(self):
        beat = wait_for("the strip with three projects", self.showing_all)
        self.assertEqual(beat["connectedWindows"], 3)
        title = beat["buttonTitle"]
        self.assertTrue(title.startswith("＋"))
        self.assertEqual(title.count("\ufffc"), 3)
        self.screenshot("strip")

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
        wait_for("the window to be active", lambda: self.active_window_name().endswith(name))
        print(f"click to active window: {time.monotonic() - started:.3f} s", file=sys.stderr)
        self.screenshot("after-click")

    def test_minimised_window_is_reported_and_restored_by_a_click(self):
        wait_for("the strip", self.showing_all)
        folder = sorted(self.projects)[2]
        window_id, name = self.projects[folder]
        found = subprocess.run(["xdotool", "search", "--name", " — " + re.escape(name) + "$"],
                               capture_output=True, text=True).stdout.split()
        self.assertEqual(len(found), 1)
        subprocess.run(["xdotool", "windowminimize", found[0]], check=True)
        wait_for("the window to be reported minimised",
                 lambda: self.heartbeat().get("windowDetection", {})
                 .get("minimizedByWindowID", {}).get(window_id) is True, timeout=30)
        self.assertIn(" ↘↖ ", "".join(self.heartbeat()["buttonTitle"].split("\ufffc")))
        self.screenshot("minimised")

        places = self.segments()
        self.click_strip(places[folder])
        wait_for("the window to come back", lambda: self.active_window_name().endswith(name))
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
        self.screenshot("creation-form")
        # The chooser spans x 15..405, y 145..175 from the bottom of the 420 x 246 form.
        self.click_in_form(form, 210, 246 - 145 - 15)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Down", "Down", "Right"], check=True)
        time.sleep(0.5)
        self.screenshot("creation-menu")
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

    def window_named(self, ending):
        found = subprocess.run(["xdotool", "search", "--name", re.escape(ending) + "$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def test_the_child_gets_the_programs_environment_and_its_failure_an_alert_in_front(self):
        wait_for("the strip", self.showing_all)
        places = self.segments()
        folder = sorted(self.projects)[-1]
        # Another application has the focus when the alert comes.
        shown = sorted(self.projects)[0]
        other = self.window_named(" — " + self.projects[shown][1])
        subprocess.run(["xdotool", "windowactivate", other], check=True)
        wait_for("the other window to be active",
                 lambda: self.active_window_name().endswith(self.projects[shown][1]))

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

        wait_for("the alert to be active", lambda: self.active_window_name() == "Zumistrip")
        self.screenshot("switch-failed-alert")
        subprocess.run(["xdotool", "key", "Return"], check=True)
        wait_for("the alert to close", lambda: self.active_window_name() != "Zumistrip")


# The desktop's own cases need every window shown; this class runs only its own.
for _name in [n for n in vars(Desktop) if n.startswith("test_")]:
    setattr(FailedSwitch, _name, None)


if __name__ == "__main__":
    unittest.main(verbosity=2)
