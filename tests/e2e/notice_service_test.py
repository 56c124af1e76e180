#!/usr/bin/env python3
"""End-to-end test of the notices against a stand-in notification service on a private session
bus: a reply later than the program waits for is closed at once, and after the service restarts
under a new owner the program never closes an id the new owner gave. Run it as
dbus-run-session -- python3 notice_service_test.py (no display is needed)."""
import functools
import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
import harness
from harness import BUILD, Scene

wait_for = functools.partial(harness.wait_for, timeout=40.0)
SERVICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_notifications.py")
SYSTEM_PYTHON = "/usr/bin/python3"


class NoticeService(Scene, unittest.TestCase):

    def setUp(self):
        self.assertIn("DBUS_SESSION_BUS_ADDRESS", os.environ, "run under dbus-run-session")
        self.open_scene("zumi-notice-service-")
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                        QT_QPA_PLATFORM="offscreen")
        self.env.pop("DISPLAY", None)
        self.log = os.path.join(self.work, "service.log")

    def tearDown(self):
        self.close_scene()

    def start(self, command, **streams):
        return super().start(command, self.env, **streams)

    def service(self, delay):
        ready = len(self.ready_lines())
        process = self.start([SYSTEM_PYTHON, SERVICE, self.log, str(delay)])
        wait_for("the service", lambda: len(self.ready_lines()) > ready)
        return process

    def ready_lines(self):
        return [line for line in self.lines() if line.endswith(" ready")]

    def lines(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f]

    def catalog(self, changes):
        scenario = os.path.join(self.work, "scenario.json")
        with open(scenario, "w", encoding="utf-8") as f:
            json.dump({"events": [{"at": at, "do": "agent", "window": "win-2", "status": status}
                                  for at, status in changes]}, f)
        self.open_catalog(2, "running", "--scenario", scenario)
        self.start([os.path.join(BUILD, "zumistrip"), "--storage", self.storage])

    def test_a_late_reply_is_closed_at_once(self):
        self.service(delay=7)
        self.catalog([(0, "running"), (6, "completed"), (9, "running")])
        notify = wait_for("the notice", lambda: [l for l in self.lines() if " notify " in l])
        given = notify[0].split()[2]
        # The reply comes 7 s after the post, when the agent already runs again.
        wait_for("its close", lambda: [l for l in self.lines() if l.endswith(" close " + given)])

    def test_a_new_owner_keeps_its_ids(self):
        first = self.service(delay=0)
        self.catalog([(0, "running"), (6, "completed"), (14, "running")])
        wait_for("the notice", lambda: [l for l in self.lines() if " notify " in l])
        # The service restarts; the new one has shown another program's notice with the same
        # number the old one gave.
        first.terminate()
        first.wait(5)
        self.service(delay=0)
        new_owner = self.ready_lines()[-1].split()[0]
        harness.poll(lambda: False, timeout=12)  # the agent runs again at 14 s
        closes = [l for l in self.lines() if l.startswith(new_owner + " close ")]
        self.assertEqual(closes, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
