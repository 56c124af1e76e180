#!/usr/bin/env python3
"""The real program's start and end: exit statuses, arguments meant for the toolkit, termination by
signal or by losing the display, and a lock file recreated under a running instance. The program
runs off screen (no display) except where a test gives it an X server of its own."""
import fcntl
import functools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
import harness
from harness import BUILD, HEARTBEAT, read_json

PROGRAM = os.path.join(BUILD, "zumistrip")
wait_for = functools.partial(harness.wait_for, timeout=15.0, interval=0.05)


def off_screen():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


class Program(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zumi-life-")
        self.storage = os.path.join(self.work, "storage")
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
            process.stdout.close()
            process.stderr.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, *arguments, storage=None, env=None):
        process = subprocess.Popen(
            [PROGRAM, "--storage", storage or self.storage, "--standalone", *arguments],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=env or off_screen())
        self.processes.append(process)
        return process

    def heartbeat(self, storage=None):
        return read_json(os.path.join(storage or self.storage, HEARTBEAT))

    def beating(self, process, storage=None, again=False):
        """Waits for a heartbeat of `process`; with `again`, for one newer than the present one
        (the next tick, at most 2 s later)."""
        mine = lambda: (b := self.heartbeat(storage)) and b.get("pid") == process.pid and b
        first = wait_for("a heartbeat", mine)
        if again:
            wait_for("a later heartbeat", lambda: (b := mine()) and b["time"] > first["time"])
        self.assertIsNone(process.poll())

    def lock_is_free(self, storage=None):
        with open(os.path.join(storage or self.storage, ".menubar.lock"), "a") as lock:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                return False
            fcntl.flock(lock, fcntl.LOCK_UN)
            return True

    def expect_clean_end(self, process, status):
        self.assertEqual(process.wait(10), status)
        self.assertFalse(os.path.exists(os.path.join(self.storage, ".menubar-heartbeat.json")))
        self.assertTrue(self.lock_is_free())

    def test_exit_statuses(self):
        os.makedirs(self.work + "/file-parent")
        open(self.work + "/file-parent/plain", "w").close()
        os.makedirs(self.work + "/locked/.menubar.lock")  # a directory cannot be opened for writing
        cases = [
            ("relative storage", ["--storage", "relative/dir"], 2, False),
            ("relative launcher", ["--storage", self.storage, "--cli", "code"], 2, False),
            ("storage under a plain file", ["--storage", self.work + "/file-parent/plain/s"], 1,
             True),
            ("lock file cannot be opened", ["--storage", self.work + "/locked"], 3, False),
        ]
        for name, arguments, status, message in cases:
            with self.subTest(name):
                ended = subprocess.run([PROGRAM, *arguments], capture_output=True, timeout=10,
                                       env=off_screen())
                self.assertEqual(ended.returncode, status)
                self.assertEqual(ended.stdout, b"")
                self.assertEqual(bool(ended.stderr), message, ended.stderr)

    def test_a_display_that_names_no_server_ends_with_one_line_and_status_1(self):
        number = next(n for n in range(99, 1000) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        for platform in (None, "", "xcb"):
            with self.subTest(QT_QPA_PLATFORM=platform):
                env = off_screen()
                env["DISPLAY"] = f":{number}"
                if platform is not None:
                    env["QT_QPA_PLATFORM"] = platform
                ended = subprocess.run([PROGRAM, "--storage", self.storage, "--standalone"],
                                       capture_output=True, timeout=10, env=env)
                self.assertEqual(ended.returncode, 1)
                self.assertEqual(ended.stdout, b"")
                lines = ended.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(f"cannot open the X display \":{number}\"", lines[0])
                self.assertFalse(os.path.exists(os.path.join(self.storage, HEARTBEAT)))
                self.assertTrue(self.lock_is_free())

    def test_a_second_instance_leaves_quietly_and_leaves_the_first_alone(self):
        first = self.start()
        self.beating(first)
        second = subprocess.run([PROGRAM, "--storage", self.storage], capture_output=True,
                                timeout=10, env=off_screen())
        self.assertEqual((second.returncode, second.stdout, second.stderr), (0, b"", b""))
        self.beating(first, again=True)

    def test_arguments_for_the_toolkit_are_ignored(self):
        cases = [["-platform", "bogus"], ["--platform", "bogus"], ["-style", "bogus"],
                 ["-reverse"], ["-display", ":4711"], ["-session", "x"], ["-qwindowgeometry", "1x1"]]
        running = []
        for index, arguments in enumerate(cases):
            storage = os.path.join(self.work, f"s{index}")
            running.append((arguments, storage, self.start(*arguments, storage=storage)))
        for arguments, storage, process in running:
            with self.subTest(" ".join(arguments)):
                self.beating(process, storage)
                process.terminate()
                self.assertEqual(process.wait(10), 0)

    def test_each_termination_signal_removes_the_heartbeat_and_frees_the_lock(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal.Signals(number).name):
                process = self.start()
                self.beating(process)
                process.send_signal(number)
                self.expect_clean_end(process, 0)

    def test_losing_the_display_removes_the_heartbeat_and_frees_the_lock(self):
        if shutil.which("Xvfb") is None:
            self.skipTest("no Xvfb")
        read, write = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp"],
                                  pass_fds=(write,), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        os.close(write)
        try:
            with os.fdopen(read) as answer:
                display = ":" + answer.readline().strip()
            env = off_screen()
            env["DISPLAY"] = display
            process = self.start(env=env)
            self.beating(process)
        finally:
            server.kill()
            server.wait()
        # The toolkit ends the process when its connection breaks; the end is not a normal one.
        self.expect_clean_end(process, 1)

    def test_an_instance_on_a_recreated_lock_file_takes_over_from_the_first(self):
        for what in ("lock file", "storage directory"):
            with self.subTest(what):
                first = self.start()
                self.beating(first)
                # The first is held still until the second runs, so that it cannot lock the new
                # file first.
                first.send_signal(signal.SIGSTOP)
                if what == "lock file":
                    os.remove(os.path.join(self.storage, ".menubar.lock"))
                else:
                    shutil.rmtree(self.storage)
                second = self.start()
                self.beating(second)
                first.send_signal(signal.SIGCONT)
                # The first leaves at its next tick, quietly, and the heartbeat stays the second's.
                self.assertEqual(first.wait(10), 0)
                self.assertEqual(first.stderr.read(), b"")
                self.beating(second, again=True)
                self.assertFalse(self.lock_is_free())
                second.terminate()
                self.expect_clean_end(second, 0)

    def test_a_lock_file_deleted_under_the_program_is_locked_again(self):
        first = self.start()
        self.beating(first)
        os.remove(os.path.join(self.storage, ".menubar.lock"))
        wait_for("the lock file again",
                 lambda: os.path.exists(os.path.join(self.storage, ".menubar.lock")))
        second = subprocess.run([PROGRAM, "--storage", self.storage], capture_output=True,
                                timeout=10, env=off_screen())
        self.assertEqual(second.returncode, 0)
        self.beating(first, again=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
