#!/usr/bin/env python3
"""End-to-end test of the desktop notices: the real program on a private session bus with dunst,
the catalog stand-in and a stand-in VS Code, on an X display with openbox. Run it as
run_under_xvfb.sh dbus-run-session -- python3 notifications_test.py; the screenshot goes to
$ZUMI_E2E_ARTIFACTS."""
import functools
import json
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
import harness
from harness import Scene, active_window_name, editor_windows, screenshot

# The agent of the second window stops and starts again, with long waits, so that the program
# sees a stop however late it comes up; the first window keeps the focus.
AGENT_CHANGES = [(0, "running"), (6, "waiting"), (40, "running"), (42, "waiting"),
                 (76, "running"), (78, "waiting")]


wait_for = functools.partial(harness.wait_for, timeout=30.0)


class Notices(Scene, unittest.TestCase):

    def setUp(self):
        self.assertIn("DBUS_SESSION_BUS_ADDRESS", os.environ, "run under dbus-run-session")
        self.open_scene("zumi-notices-")
        # The program's defaults and dunst's configuration stay in the work directory.
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        self.install_code()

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
        self.projects = {}  # window id -> (folder, name)
        for record in self.open_catalog(2, "running", "--scenario", scenario):
            project = record["desktop"]["projects"][0]
            self.projects[record["id"]] = (project["folder"], project["name"])
        self.start(self.editor_command(folder for folder, _ in sorted(self.projects.values())))
        self.output = os.path.join(self.work, "zumistrip-stdout")
        with open(self.output, "wb") as output:
            self.zumistrip = self.start(self.program(), stdout=output)

    def tearDown(self):
        self.close_scene()

    def start(self, command, **streams):
        return super().start(command, self.env, **streams)

    def dunst_serves(self):
        """Whether the notification service's name is taken; asking so starts nothing."""
        answer = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.Notifications"], capture_output=True, text=True).stdout
        return "true" in answer

    def notify_calls(self):
        """The arguments of each Notify call on the bus: the strings, the numbers and the hints
        in dbus-monitor's text form, one list per call."""
        with open(self.monitor_log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        return [call for call in re.split(r"\nmethod call ", text)[1:] if "member=Notify" in call]

    def displayed(self):
        count = subprocess.run(["dunstctl", "count", "displayed"], capture_output=True,
                               text=True).stdout.strip()
        return count.isdigit() and int(count) > 0

    def test_a_waiting_agent_is_notified_and_the_notice_leads_to_its_window(self):
        folder, name = self.projects["win-2"]
        calls = wait_for("the notice", self.notify_calls, timeout=90)
        wait_for("dunst to show it", self.displayed)
        time.sleep(0.5)
        screenshot("notice")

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
        found = editor_windows(other)
        self.assertEqual(len(found), 1)
        subprocess.run(["xdotool", "windowactivate", found[0]], check=True)
        wait_for("the other window in front", lambda: active_window_name().endswith(other))

        subprocess.run(["dunstctl", "action", "0"], check=True)
        wait_for("the project's window in front", lambda: active_window_name().endswith(name))
        switch = wait_for("the switch", lambda: (s := self.heartbeat().get("lastSwitch", {}))
                          .get("folder") == folder and s)
        self.assertEqual(switch["windowID"], "win-2")
        self.assertIsNone(self.zumistrip.poll())
        self.assertEqual(len(self.heartbeat()), 18)
        self.assertEqual(os.path.getsize(self.output), 0, "the program prints nothing")


if __name__ == "__main__":
    unittest.main(verbosity=2)
