#!/usr/bin/env python3
"""The real program on a private session bus that goes away or stops answering while it runs,
or that does not answer when it starts: the program keeps running and keeps its two-second
heartbeat. The program runs off screen, except where a test gives it an X server of its own."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
import harness
from harness import BUILD, HEARTBEAT, read_json

PROGRAM = os.path.join(BUILD, "zumistrip")
# Far above a tick's two seconds and far below the 25 s a blocking bus call waits.
LONGEST_GAP = 8.0


class SessionBus(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zumi-bus-")
        self.storage = os.path.join(self.work, "storage")
        self.socket = os.path.join(self.work, "bus")
        self.processes = []
        self.bus = self.start_bus()

    def tearDown(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.kill(process.pid, signal.SIGCONT)
                process.kill()
                process.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def spawn(self, command, **options):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def start_bus(self):
        bus = self.spawn(["dbus-daemon", "--session", "--nofork",
                          f"--address=unix:path={self.socket}"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        harness.wait_for("the bus", lambda: os.path.exists(self.socket), timeout=10)
        return bus

    def environment(self, display=None):
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                               "AT_SPI_BUS_ADDRESS")}
        env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.socket}"
        env["XDG_CONFIG_HOME"] = os.path.join(self.work, "config")
        env["HOME"] = self.work
        if display:
            env["DISPLAY"] = display
        return env

    def start_program(self, env):
        return self.spawn([PROGRAM, "--storage", self.storage, "--standalone"], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def beat(self, program):
        beat = read_json(os.path.join(self.storage, HEARTBEAT))
        return beat if beat and beat.get("pid") == program.pid else None

    def expect_rhythm(self, program, seconds):
        """Watches the heartbeat for `seconds`: the program runs all along, and no two heartbeats
        lie more than LONGEST_GAP apart."""
        times = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.assertIsNone(program.poll(), "the program ended")
            beat = self.beat(program)
            if beat and (not times or beat["time"] != times[-1]):
                times.append(beat["time"])
            time.sleep(0.1)
        self.assertGreaterEqual(len(times), 2, "no new heartbeat")
        gaps = [(b - a) / 1000 for a, b in zip(times, times[1:])]
        self.assertLess(max(gaps), LONGEST_GAP, gaps)

    def test_the_bus_going_away_leaves_the_program_running(self):
        program = self.start_program(self.environment())
        harness.wait_for("a heartbeat", lambda: self.beat(program))
        time.sleep(2)  # the reduce-motion setting is followed through the bus by now
        self.bus.kill()
        self.bus.wait()
        self.expect_rhythm(program, 8)

    def test_a_stopped_bus_keeps_the_rhythm(self):
        program = self.start_program(self.environment())
        harness.wait_for("a heartbeat", lambda: self.beat(program))
        os.kill(self.bus.pid, signal.SIGSTOP)
        self.expect_rhythm(program, 10)
        os.kill(self.bus.pid, signal.SIGCONT)
        self.expect_rhythm(program, 4)

    def test_a_stopped_bus_does_not_hold_the_start_on_an_x_display(self):
        if shutil.which("Xvfb") is None:
            self.skipTest("no Xvfb")
        read, write = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp"], pass_fds=(write,),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            display = ":" + answer.readline().strip()
        os.kill(self.bus.pid, signal.SIGSTOP)
        program = self.start_program(self.environment(display))
        harness.wait_for("a heartbeat", lambda: self.beat(program), timeout=LONGEST_GAP)
        self.expect_rhythm(program, 6)


if __name__ == "__main__":
    unittest.main(verbosity=2)
