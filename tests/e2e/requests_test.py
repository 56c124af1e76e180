#!/usr/bin/env python3
"""End-to-end test of the requests to the running instance: the command-line verbs over the
program's own bus interface, the global shortcut through a stand-in desktop portal, and the X11
key grab without a portal. Run it as run_under_xvfb.sh dbus-run-session -- python3
requests_test.py: the session bus is a private one."""
import functools
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
import harness
from harness import BUILD, Scene

wait_for = functools.partial(harness.wait_for, timeout=20.0)
PORTAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_portal.py")
# The stand-in portal needs the D-Bus bindings of the system's Python (python3-dbus).
SYSTEM_PYTHON = "/usr/bin/python3"


class Requests(Scene, unittest.TestCase):

    def setUp(self):
        self.assertIn("DBUS_SESSION_BUS_ADDRESS", os.environ, "run under dbus-run-session")
        self.open_scene("zumi-requests-")
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        self.install_code()
        self.records = self.open_catalog(2, "running")

    def tearDown(self):
        self.close_scene()

    def start(self, command, **streams):
        return super().start(command, self.env, **streams)

    def ask(self, *verb):
        return subprocess.run([os.path.join(BUILD, "zumistrip"), *verb], env=self.env,
                              capture_output=True, text=True, timeout=15)

    def start_program(self):
        program = self.start(self.program())
        wait_for("the heartbeat", lambda: self.heartbeat().get("connectedWindows") == 2)
        return program

    def last_click(self):
        return self.heartbeat().get("lastClick", {})

    def bus_name_owned(self, name):
        answer = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            capture_output=True, text=True).stdout
        return "true" in answer

    def test_the_command_line_asks_the_running_instance(self):
        # No instance yet: a clear message and a non-zero status.
        answer = self.ask("--next-waiting")
        self.assertEqual(answer.returncode, 1)
        self.assertIn("no running instance", answer.stderr)
        self.assertEqual(answer.stdout, "")
        self.assertEqual(self.ask("--open").returncode, 2)

        program = self.start_program()
        wait_for("the program's name on the bus",
                 lambda: self.bus_name_owned("io.github.zumistrip.Zumistrip"))
        answer = self.ask("--next-waiting")
        self.assertEqual((answer.returncode, answer.stderr), (0, ""))
        click = wait_for("the jump", lambda: (c := self.last_click()).get("source") ==
                         "next-waiting" and c)
        self.assertEqual(click["folder"], "", "no agent waits: every agent runs")

        folder = self.records[1]["desktop"]["projects"][0]["folder"]
        answer = self.ask("--open", folder)
        self.assertEqual((answer.returncode, answer.stderr), (0, ""))
        click = wait_for("the switch", lambda: (c := self.last_click()).get("source") ==
                         "command" and c)
        self.assertEqual(click["folder"], folder)
        wait_for("the switch record", lambda: self.heartbeat().get("lastSwitch", {})
                 .get("folder") == folder)
        self.assertIsNone(program.poll())

    def test_the_portal_shortcut(self):
        log = os.path.join(self.work, "portal.log")
        self.start([SYSTEM_PYTHON, PORTAL, log])
        wait_for("the stand-in portal",
                 lambda: self.bus_name_owned("org.freedesktop.portal.Desktop"))
        self.start_program()
        bound = wait_for("the shortcut bound", lambda: [line for line in open(log)
                                                       if line.startswith("bind ")])
        self.assertEqual(bound, ["bind next-waiting LOGO+SHIFT+z Перейти к ждущему агенту\n"])
        open(os.path.join(self.work, "press"), "w").close()
        click = wait_for("the jump", lambda: (c := self.last_click()).get("source") ==
                         "next-waiting" and c)
        # With a portal, the key is not grabbed on X11 as well: pressing it there does nothing.
        subprocess.run(["xdotool", "key", "super+shift+z"], check=True)
        harness.poll(lambda: False, timeout=1.5)
        self.assertEqual(self.last_click(), click)

    def test_the_x11_grab_without_a_portal(self):
        self.start_program()
        harness.poll(lambda: False, timeout=1.0)
        subprocess.run(["xdotool", "key", "super+shift+z"], check=True)
        wait_for("the jump", lambda: self.last_click().get("source") == "next-waiting")

        # A second instance on another directory finds the key held and goes on without it.
        other = os.path.join(self.work, "other")
        errors = os.path.join(self.work, "second-stderr")
        with open(errors, "wb") as stream:
            second = self.start([os.path.join(BUILD, "zumistrip"), "--storage", other,
                                 "--standalone"], stderr=stream)
        wait_for("its heartbeat", lambda: os.path.exists(os.path.join(other,
                                                                      ".menubar-heartbeat.json")))
        subprocess.run(["xdotool", "key", "super+shift+z"], check=True)
        harness.poll(lambda: False, timeout=1.5)
        self.assertIsNone(second.poll())
        second_click = harness.read_json(os.path.join(other, ".menubar-heartbeat.json"))
        self.assertEqual(second_click.get("lastClick"), {})
        self.assertEqual(os.path.getsize(errors), 0, "it gives the key up quietly")


if __name__ == "__main__":
    unittest.main(verbosity=2)
