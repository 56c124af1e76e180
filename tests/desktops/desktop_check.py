#!/usr/bin/env python3
"""The real program under the window manager named by $ZUMI_WM, with the catalog stand-in and a
stand-in VS Code: where the strip sits, what the window manager makes of it, and whether clicks
switch windows without the strip ever taking the focus.

Run by with_window_manager.sh. Prints one JSON line with the answers ("--json FILE" writes it
there too) and exits 0 when every answer is the one expected of that window manager."""
import glob
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../desktoptest"))
from harness import (Scene, active_window_name, click_record, editor_windows, label_places,
                     numbers, poll, projects_by_folder, read_json, screenshot, settled)

MANAGER = os.environ.get("ZUMI_WM", "openbox")

# The checks, in the order of the table's columns.
CHECKS = ["placed", "above", "workspaces", "skipped", "focus", "switch", "minimised"]

# What each check expects where a window manager differs. i3 has no minimised state, so a
# minimise request leaves the window as it is, the program never reports it minimised, and a
# click on its label still switches to it. The strip is a floating window there (i3 stretches
# docks over its bar area), and i3 gives the focus to any floating window that is clicked,
# whatever its input hint says.
# awesome's stock configuration frames every client, docks too: a one-pixel border and a title
# bar above the screen's top edge. fvwm frames it with a one-pixel border, and drops the "above"
# state a window asks for before it is mapped, so a maximised window covers the strip.
EXPECTED = {
    "i3": {"minimised": "no such state", "focus": "no: a click moved the focus"},
    "awesome": {"placed": "no: decorated"},
    "fvwm": {"placed": "no: decorated",
             "above": "no: below a maximised editor, below a raised editor"},
}

# The strip is a dock, except under i3, which stretches docks over its bar area: there it is a
# floating utility window.
WINDOW_TYPE = {"i3": "_NET_WM_WINDOW_TYPE_UTILITY"}.get(MANAGER, "_NET_WM_WINDOW_TYPE_DOCK")


def expected(check):
    return EXPECTED.get(MANAGER, {}).get(check, "yes")


def run(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def window_info(window):
    """Absolute place, size and map state of a window, from xwininfo."""
    text = run("xwininfo", "-id", str(window))
    field = lambda name: re.search(name + r":\s*(\S+)", text)
    if not field("Width"):
        return None
    return {"x": int(field("Absolute upper-left X").group(1)),
            "y": int(field("Absolute upper-left Y").group(1)),
            "width": int(field("Width").group(1)), "height": int(field("Height").group(1)),
            "viewable": field("Map State").group(1) == "IsViewable"}


def parent(window):
    text = run("xwininfo", "-children", "-id", str(window))
    match = re.search(r"Parent window id: (0x[0-9a-f]+)", text)
    return int(match.group(1), 16) if match else None


def root():
    return int(re.search(r"Window id: (0x[0-9a-f]+)", run("xwininfo", "-root")).group(1), 16)


def top_level(window):
    """The child of the root that holds the window: its frame, or itself when it has none."""
    top = root()
    while True:
        up = parent(window)
        if up is None or up == top:
            return window
        window = up


def stacking():
    """The root's children, bottom first (xwininfo lists the top first)."""
    text = run("xwininfo", "-root", "-children")
    return [int(w, 16) for w in reversed(re.findall(r"^\s+(0x[0-9a-f]+)", text, re.M))]


def atoms(window, name):
    text = run("xprop", "-id", str(window), name)
    return re.findall(r"[A-Z_][A-Z0-9_]+", text.split("=", 1)[1]) if "=" in text else []


def cardinal(window, name):
    text = run("xprop", "-id", str(window), name)
    values = re.findall(r"= (\d+)", text)
    return int(values[0]) if values else None


def strip_pixels(path, area):
    """The RGB pixels of the rectangle (x, y, width, height) of a screenshot; None when it cannot
    be read."""
    x, y, width, height = area
    result = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                             "-depth", "8", "rgb:-"], capture_output=True)
    data = result.stdout
    if result.returncode != 0 or len(data) != width * height * 3:
        return None
    return [data[i:i + 3] for i in range(0, len(data), 3)]


def same_picture(first, second):
    """Nine pixels in ten alike (a spinner turns meanwhile), and the picture is not one flat
    colour (as an empty screen would be)."""
    alike = sum(1 for a, b in zip(first, second) if max(abs(p - q) for p, q in zip(a, b)) <= 24)
    return alike >= 0.9 * len(first) and len(set(first)) > 2


def active_window():
    text = run("xprop", "-root", "_NET_ACTIVE_WINDOW")
    match = re.search(r"(0x[0-9a-f]+)", text)
    return int(match.group(1), 16) if match else None


def focus_window():
    """The window with the keyboard focus; a child of a top level counts as that top level."""
    text = run("xdotool", "getwindowfocus", "-f")
    return top_level(int(text)) if text.strip().isdigit() else None


class Desktop(Scene):
    """Three stand-in VS Code windows with one project each, and Zumistrip showing them."""

    def __init__(self):
        self.open_scene("zumi-desktop-")
        self.notes = []

    def start(self, command):
        return super().start(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        self.close_scene()

    def open_editor(self):
        self.install_code()
        self.projects = {folder: name for folder, (_, name) in  # folder -> name
                         projects_by_folder(self.open_catalog(3, "running,waiting,idle")).items()}
        self.start(self.editor_command(sorted(self.projects)))
        self.editors = {}  # folder -> window
        for folder, name in self.projects.items():
            found = poll(lambda: editor_windows(name, "--onlyvisible"))
            self.editors[folder] = int(found[0])

    def open_strip(self):
        self.start(self.program())
        beat = poll(lambda: settled(self.heartbeat), timeout=30)
        if not beat:
            raise RuntimeError("the strip never showed the three projects")
        fx, fy, fw, fh = numbers(beat["buttonFrame"])
        for window in run("xdotool", "search", "--name", "^Zumistrip$").split():
            info = window_info(window)
            if info and info["viewable"] and (info["width"], info["height"]) == (fw, fh):
                self.strip = int(window)
                return
        raise RuntimeError("no strip window on the display")

    def activate(self, window):
        subprocess.run(["xdotool", "windowactivate", "--sync", str(window)], timeout=10,
                       capture_output=True)
        return poll(lambda: active_window() == window, timeout=5)

    def click_strip(self, x_in_strip, button=1):
        info = window_info(self.strip)
        subprocess.run(["xdotool", "mousemove", str(info["x"] + int(x_in_strip)),
                        str(info["y"] + info["height"] // 2), "click", str(button)], check=True)

    def segments(self):
        """Clicks past the title's end to learn where each label sits, and closes the menu."""
        click = click_record(self.heartbeat,
                             lambda: self.click_strip(window_info(self.strip)["width"] - 2))
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        if not click or click["result"] != "miss-show-menu":
            raise RuntimeError(f"a click past the title gave {click}")
        return label_places(click)

    # The checks: each answers "yes", or what it saw instead.

    def check_placed(self):
        info = window_info(self.strip)
        frame = window_info(top_level(self.strip))
        screen = window_info(root())
        beat = numbers(self.heartbeat()["buttonFrame"])
        where = (info["x"], info["y"], info["width"], info["height"])
        if where != tuple(int(v) for v in beat):
            return f"no: at {where}, meant {tuple(int(v) for v in beat)}"
        if info["y"] != 0 or info["x"] + info["width"] <= screen["width"] * 3 // 4:
            return f"no: at {where}"
        if (frame["x"], frame["y"], frame["width"], frame["height"]) != where:
            return "no: decorated"
        return "yes"

    def check_above(self):
        editor = self.editors[sorted(self.editors)[0]]
        subprocess.run(["wmctrl", "-i", "-r", hex(editor), "-b", "add,maximized_vert,maximized_horz"])
        time.sleep(0.5)
        answers = []
        for how in ("maximised", "raised"):
            if how == "raised":
                subprocess.run(["wmctrl", "-i", "-r", hex(editor), "-b",
                                "remove,maximized_vert,maximized_horz"])
                time.sleep(0.3)
                subprocess.run(["xdotool", "windowraise", str(editor)])
            self.activate(editor)
            time.sleep(0.5)
            order = stacking()
            strip, frame = top_level(self.strip), top_level(editor)
            if strip not in order or frame not in order or order.index(strip) < order.index(frame):
                answers.append(f"below a {how} editor")
        return "yes" if not answers else "no: " + ", ".join(answers)

    def check_workspaces(self):
        """On the second workspace, what the screen shows where the strip sits is what it showed
        on the first (a window manager may keep an X window mapped, "viewable", on a workspace
        where it does not show it); the window manager's own _NET_WM_DESKTOP for the strip
        explains a difference."""
        if len(run("wmctrl", "-d").splitlines()) < 2:
            subprocess.run(["wmctrl", "-n", "2"])
            time.sleep(0.5)
        info = window_info(self.strip)
        area = (info["x"], info["y"], info["width"], info["height"])
        first = strip_pixels(self.screenshot("workspace-1"), area)
        if MANAGER == "i3":
            subprocess.run(["i3-msg", "-q", "workspace", "2"])
        else:
            subprocess.run(["wmctrl", "-s", "1"])
        moved = poll(lambda: cardinal(root(), "_NET_CURRENT_DESKTOP") == 1, timeout=5)
        time.sleep(0.5)
        second = strip_pixels(self.screenshot("workspace-2"), area)
        desktop = cardinal(self.strip, "_NET_WM_DESKTOP")
        if MANAGER == "i3":
            subprocess.run(["i3-msg", "-q", "workspace", "1"])
        else:
            subprocess.run(["wmctrl", "-s", "0"])
        poll(lambda: cardinal(root(), "_NET_CURRENT_DESKTOP") == 0, timeout=5)
        time.sleep(0.3)
        if not moved:
            return "no: could not switch workspaces"
        if first and second and same_picture(first, second):
            return "yes"
        where = f" (_NET_WM_DESKTOP {desktop})" if desktop is not None else ""
        return "no: not shown on workspace 2" + where

    def check_skipped(self):
        states = atoms(self.strip, "_NET_WM_STATE")
        kind = atoms(self.strip, "_NET_WM_WINDOW_TYPE")
        # A manager that does not support a state has nothing it would leave the strip out of.
        supported = atoms(root(), "_NET_SUPPORTED")
        missing = [s for s in ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER")
                   if s not in states and s in supported]
        if kind[:1] != [WINDOW_TYPE]:
            return "no: type " + " ".join(kind)
        return "yes" if not missing else "no: without " + " ".join(missing)

    def check_focus(self):
        editor = self.editors[sorted(self.editors)[0]]
        self.activate(editor)
        time.sleep(0.3)
        before = (active_window(), focus_window())
        self.places = self.segments()
        time.sleep(0.5)
        after = (active_window(), focus_window())
        if self.at_start != self.before_strip:
            return "no: taken when it appeared"
        if after != before:
            print(f"focus before the click {before}, after {after}", file=sys.stderr)
            return "no: a click moved the focus"
        return "yes"

    def check_switch(self):
        folder = sorted(self.projects)[1]
        started = time.monotonic()
        self.click_strip(self.places[folder])
        if not poll(lambda: active_window_name().endswith(self.projects[folder]), timeout=10):
            return "no: the window did not come forward"
        self.notes.append(f"click to active window {time.monotonic() - started:.2f} s")
        return "yes"

    def check_minimised(self):
        folder = sorted(self.projects)[2]
        window = self.editors[folder]
        name = self.projects[folder]
        record = next(r for p in glob.glob(self.storage + "/win-*.json")
                      if (r := read_json(p)) and any(q["folder"] == folder
                                                    for q in r["desktop"]["projects"]))
        subprocess.run(["xdotool", "windowminimize", str(window)])
        hidden = poll(lambda: "_NET_WM_STATE_HIDDEN" in atoms(window, "_NET_WM_STATE"), timeout=5)
        reported = poll(lambda: self.heartbeat().get("windowDetection", {})
                        .get("minimizedByWindowID", {}).get(record["id"]) is True,
                        timeout=30 if hidden else 6)
        self.click_strip(self.segments()[folder])
        back = poll(lambda: active_window_name().endswith(name), timeout=10)
        still_hidden = "_NET_WM_STATE_HIDDEN" in atoms(window, "_NET_WM_STATE")
        if not hidden:
            # A window manager without a minimised state: nothing to report, and the click
            # still switches.
            if reported:
                return "no: reported minimised"
            return "no such state" if back else "no: the window did not come forward"
        if not reported:
            return "no: not reported"
        if not back:
            return "no: not brought forward"
        return "no: still hidden" if still_hidden else "yes"

    def screenshot(self, name):
        return screenshot(f"{MANAGER}-{name}", check=False, capture_output=True)


def main():
    output = sys.argv[sys.argv.index("--json") + 1] if "--json" in sys.argv else None
    desktop = Desktop()
    answers = {}
    try:
        desktop.open_editor()
        first = desktop.editors[sorted(desktop.editors)[0]]
        desktop.activate(first)
        desktop.before_strip = (active_window(), focus_window())
        desktop.open_strip()
        time.sleep(0.5)
        desktop.at_start = (active_window(), focus_window())
        desktop.screenshot("strip")
        for check in CHECKS:
            try:
                answers[check] = getattr(desktop, "check_" + check)()
            except Exception as error:  # one check failing leaves the others to answer
                answers[check] = f"no: {error}"
    except Exception as error:
        answers = {check: f"no: {error}" for check in CHECKS}
    finally:
        desktop.stop()
    row = {"manager": MANAGER, "answers": answers, "notes": desktop.notes}
    line = json.dumps(row, ensure_ascii=False)
    print(line)
    if output:
        with open(output, "w", encoding="utf-8") as f:
            f.write(line + "\n")
    wrong = [c for c in CHECKS if answers.get(c) != expected(c)]
    for check in wrong:
        print(f"{MANAGER}: {check}: expected {expected(check)!r}, got {answers.get(check)!r}",
              file=sys.stderr)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
