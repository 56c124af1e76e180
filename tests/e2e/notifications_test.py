#!/usr/bin/env python3
"""End-to-end test of the desktop notices: the real program on a private session bus with dunst,
the catalog stand-in and a stand-in VS Code, on an X display with openbox. Run it as
run_under_xvfb.sh dbus-run-session -- python3 notifications_test.py; the screenshot goes to
$ZUMI_E2E_ARTIFACTS."""
import glob
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

BUILD = os.environ["ZUMI_BUILD_DIR"]
SOURCE = os.environ["ZUMI_SOURCE_DIR"]
ARTIFACTS = os.environ.get("ZUMI_E2E_ARTIFACTS", os.path.join(BUILD, "e2e-artifacts"))

# The agent of the second window stops and starts again, with long waits, so that the program
# sees a stop however late it comes up; the first window keeps the focus.
AGENT_CHANGES = [(0, "running"), (6, "waiting"), (40, "running"), (42, "waiting"),
                 (76, "running"), (78, "waiting")]


def wait_for(what, predicate, timeout=30.0):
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


class Notices(unittest.TestCase):

    def setUp(self):
        self.assertIn("DBUS_SESSION_BUS_ADDRESS", os.environ, "run under dbus-run-session")
        self.work = tempfile.mkdtemp(prefix="zumi-notices-")
        self.storage = os.path.join(self.work, "storage")
        self.code = os.path.join(self.work, "code")
        self.processes = []
        # The program's defaults and dunst's configuration stay in the work directory.
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        subprocess.run([os.path.join(SOURCE, "tests/x11/install_fake_code.sh"), self.code,
                        os.path.join(BUILD, "tools/fake-code/fake-code")], check=True)

        self.monitor_log = os.path.join(self.work, "monitor.txt")
        with open(self.monitor_log, "w") as log:
            self.start(["dbus-monitor", "--session",
                        "type='method_call',interface='org.freedesktop.Notifications',"
                        "member='Notify'"], stdout=log)
        # Started here rather than by the bus on first use, so that it reads no user's settings.
        self.start(["dunst"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("dunst on the bus", self.dunst_serves)

        scenario = os.path.join(self.work, "scenario.json")
        with open(scenario, "w", encoding="utf-8") as f:
            json.dump({"events": [{"at": at, "do": "agent", "window": "win-2", "status": status}
                                  for at, status in AGENT_CHANGES]}, f)
        self.start([os.path.join(BUILD, "catalog-sim"), "--storage", self.storage, "--root",
                    os.path.join(self.work, "projects"), "--windows", "2", "--focused", "1",
                    "--agents", "running", "--scenario", scenario])
        wait_for("registry files", lambda: len(glob.glob(self.storage + "/win-*.json")) >= 2)
        self.projects = {}  # window id -> (folder, name)
        for path in sorted(glob.glob(self.storage + "/win-*.json")):
            record = wait_for("a whole record", lambda: read_json(path))
            project = record["desktop"]["projects"][0]
            self.projects[record["id"]] = (project["folder"], project["name"])
        windows = []
        for folder, _ in sorted(self.projects.values()):
            windows += ["--window", folder]
        self.start([os.path.join(self.code, "code")] + windows)
        self.output = os.path.join(self.work, "zumistrip-stdout")
        with open(self.output, "wb") as output:
            self.zumistrip = self.start(
                [os.path.join(BUILD, "zumistrip"), "--storage", self.storage, "--cli",
                 os.path.join(self.code, "bin/code")], stdout=output)

    def tearDown(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, command, **streams):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, env=self.env, **streams)
        self.processes.append(process)
        return process

    def dunst_serves(self):
        """Whether the notification service's name is taken; asking so starts nothing."""
        answer = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.Notifications"], capture_output=True, text=True).stdout
        return "true" in answer

    def heartbeat(self):
        return read_json(os.path.join(self.storage, ".menubar-heartbeat.json")) or {}

    def notify_calls(self):
        """The arguments of each Notify call on the bus: the strings, the numbers and the hints
        in dbus-monitor's text form, one list per call."""
        with open(self.monitor_log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        return [call for call in re.split(r"\nmethod call ", text)[1:] if "member=Notify" in call]

    def active_window_name(self):
        return subprocess.run(["xdotool", "getactivewindow", "getwindowname"],
                              capture_output=True, text=True).stdout.strip()

    def displayed(self):
        count = subprocess.run(["dunstctl", "count", "displayed"], capture_output=True,
                               text=True).stdout.strip()
        return count.isdigit() and int(count) > 0

    def test_a_waiting_agent_is_notified_and_the_notice_leads_to_its_window(self):
        folder, name = self.projects["win-2"]
        calls = wait_for("the notice", self.notify_calls, timeout=90)
        wait_for("dunst to show it", self.displayed)
        time.sleep(0.5)
        os.makedirs(ARTIFACTS, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(ARTIFACTS, "notice.png")],
                       check=True)

        call = calls[0]
        strings = re.findall(r'^\s*string "(.*)"$', call, re.M)
        self.assertEqual(strings[0], "Zumistrip")          # app name
        self.assertEqual(strings[2], name)                 # summary
        self.assertEqual(strings[3], "Агент ждёт ответа")  # body
        self.assertIn('"default"', call)
        self.assertIn('"Не уведомлять"', call)
        for key, value in (("category", "im.received"), ("desktop-entry", "zumistrip"),
                           ("sound-name", "message-new-instant")):
            self.assertRegex(call, rf'string "{key}"\s*variant\s*string "{re.escape(value)}"')
        self.assertRegex(call, r'string "transient"\s*variant\s*boolean false')
        self.assertRegex(call, r"int32 0\s*$")  # does not expire by itself
        self.assertEqual(len(calls), 1, "one notice for one stop")

        # Another window in front first, so that the notice has something to change.
        _, other = self.projects["win-1"]
        found = subprocess.run(["xdotool", "search", "--name", " — " + re.escape(other) + "$"],
                               capture_output=True, text=True).stdout.split()
        self.assertEqual(len(found), 1)
        subprocess.run(["xdotool", "windowactivate", found[0]], check=True)
        wait_for("the other window in front", lambda: self.active_window_name().endswith(other))

        subprocess.run(["dunstctl", "action", "0"], check=True)
        wait_for("the project's window in front", lambda: self.active_window_name().endswith(name))
        switch = wait_for("the switch", lambda: (s := self.heartbeat().get("lastSwitch", {}))
                          .get("folder") == folder and s)
        self.assertEqual(switch["windowID"], "win-2")
        self.assertIsNone(self.zumistrip.poll())
        self.assertEqual(len(self.heartbeat()), 18)
        self.assertEqual(os.path.getsize(self.output), 0, "the program prints nothing")


if __name__ == "__main__":
    unittest.main(verbosity=2)
