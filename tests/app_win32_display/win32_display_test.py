#!/usr/bin/env python3
"""TarvelConfig.exe under Wine on a real X display, driven with real input.

The test starts its own Xvfb (a free display number) and openbox, runs the
window under Wine's X11 driver in a prefix of its own, types and clicks with
xdotool and reads the results from outside: the X geometry, the registry
through `wine reg query`, and the files the window writes.

Exit status 77 (skipped) when Xvfb, openbox, xdotool or the X tools are
missing: scripts/install-deps --windows installs them.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

CAPTION = "Tarvel Updater Pro 5.2 - Configuration Tool"
CLIENT = (688, 685)
KEY = r"HKCU\Software\Oblenda\Tarvel Updater"
PROGRAM_SKIP = 77

ARGS = None


class Failure(Exception):
    pass


def poll(what, probe, timeout=30.0, interval=0.05):
    """Calls probe until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def settle(probe, timeout=10.0, interval=0.1, stable=5):
    """Polls probe until it gives the same value `stable` times running."""
    deadline = time.monotonic() + timeout
    last, count = object(), 0
    while time.monotonic() < deadline:
        value = probe()
        count = count + 1 if value == last else 1
        last = value
        if count >= stable:
            return value
        time.sleep(interval)
    return last


class Display:
    """One Xvfb with openbox, for every test of the run."""

    def __init__(self, home):
        self.processes = []
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(self.server)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        # openbox keeps its settings under a home of its own. Wine keeps the
        # user's: it links the prefix's Desktop and documents there, and a
        # link into a home that is gone makes the shell's folders fail.
        self.processes.append(subprocess.Popen(
            ["openbox", "--sm-disable"], env=dict(self.env, HOME=home, XDG_CONFIG_HOME=home),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        poll("openbox to take the screen",
             lambda: "window id" in self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                              check=False))

    def tool(self, *command, check=True):
        done = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=60)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {done.stderr.strip()}")
        return done.stdout

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Wine:
    """The prefix of this test: the build's own set-up (wine-run), then the
    X11 driver in place of the null one."""

    def __init__(self, display, prefix, wine_run):
        self.display = display
        self.prefix = prefix
        self.wine_run = wine_run
        self.env = dict(display.env, WINEPREFIX=prefix, TARVEL_WINEPREFIX=prefix,
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
        # A server left from another run holds a desktop on another display.
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True)
        # First use: booted and made ready by the build's runner.
        self.run_windows("cmd.exe", "/c", "exit")
        self.reg("add", r"HKCU\Software\Wine\Drivers", "/v", "Graphics", "/d", "x11", "/f")
        # Processes started before (the desktop's among them) keep the null
        # driver: a new server starts everything with the X11 one.
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True)
        user = self.reg_query(r"HKCU\Volatile Environment", "USERNAME") or os.environ.get(
            "USER", "root")
        self.appdata = os.path.join(prefix, "drive_c", "users", user, "AppData", "Roaming")
        if not os.path.isdir(self.appdata):
            raise Failure(f"no roaming folder in the prefix: {self.appdata}")

    def run_windows(self, *command):
        done = subprocess.run([self.wine_run, *command], env=self.env, capture_output=True,
                              text=True, errors="replace", timeout=300)
        return done

    def reg(self, *arguments):
        done = subprocess.run(["wine", "reg", *arguments], env=self.env, capture_output=True,
                              text=True, errors="replace", timeout=120)
        return done

    def reg_query(self, key, value):
        """The value's data as reg shows it, None when it does not exist."""
        done = self.reg("query", key, "/v", value)
        if done.returncode != 0:
            return None
        for line in done.stdout.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[0].lower() == value.lower():
                return parts[2] if len(parts) == 3 else ""
        return None

    def dword(self, value):
        data = self.reg_query(KEY, value)
        if data is None:
            return None
        number = int(data, 16)
        return number - (1 << 32) if number >= 1 << 31 else number

    def windows_path(self, path):
        return "Z:" + path.replace("/", "\\")

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)


class Window:
    """One run of the program and its main X window."""

    def __init__(self, wine, *arguments):
        self.wine = wine
        self.display = wine.display
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(["wine", ARGS.program, *arguments], env=wine.env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        try:
            self.id = poll("the window to be mapped", self.find_main, timeout=60)
        except Failure as failure:
            said = self.output()
            self.kill()
            raise Failure(f"{failure}; the program said:\n{said}") from None
        # Mapped is not yet placed: openbox may still move it once.
        settle(self.geometry)

    def windows(self):
        """Every mapped top-level window with the tool's caption."""
        pattern = "^" + re.sub(r"([.^$*+?()\[\]{}|\\])", r"\\\1", ARGS.caption) + "$"
        found = self.display.tool("xdotool", "search", "--onlyvisible", "--name", pattern,
                                  check=False)
        return [int(line) for line in found.split()]

    def find_main(self):
        for window in self.windows():
            if self.owner(window) is None:
                return window
        return None

    def owner(self, window):
        text = self.display.tool("xprop", "-id", str(window), "WM_TRANSIENT_FOR", check=False)
        found = re.search(r"window id # (0x[0-9a-f]+)", text)
        return int(found.group(1), 16) if found else None

    def dialogs(self):
        """The mapped windows that the main window owns: its message boxes
        and file dialogs."""
        found = self.display.tool("xdotool", "search", "--onlyvisible", "--name", ".*",
                                  check=False)
        return [w for w in (int(line) for line in found.split()) if self.owner(w) == self.id]

    def geometry(self, window=None):
        """Left, top, width and height of the client area on the screen."""
        info = self.display.tool("xwininfo", "-id", str(window or self.id))
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height"))

    def frame_extents(self):
        text = self.display.tool("xprop", "-id", str(self.id), "_NET_FRAME_EXTENTS", check=False)
        numbers = re.findall(r"\d+", text.split("=", 1)[-1]) if "=" in text else []
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else (0, 0, 0, 0)

    def activate(self):
        self.display.tool("xdotool", "windowactivate", "--sync", str(self.id), check=False)
        poll("the window to take the focus",
             lambda: self.display.tool("xdotool", "getactivewindow", check=False).strip()
             == str(self.id), timeout=10)

    def click(self, x, y):
        """A left click at client coordinates (pixels at 96 dpi)."""
        left, top, _, _ = self.geometry()
        self.display.tool("xdotool", "mousemove", "--sync", str(left + x), str(top + y),
                          "click", "1")

    def click_control(self, geometry):
        x, y, width, height = geometry
        self.click(x + width // 2, y + height // 2)

    def type(self, text):
        self.display.tool("xdotool", "type", "--delay", "15", text)

    def key(self, *keys):
        self.display.tool("xdotool", "key", "--delay", "30", *keys)

    def wait_dialog(self, count=1, timeout=30):
        return poll(f"{count} dialog(s) of the tool", lambda: (
            lambda found: found if len(found) == count else None)(self.dialogs()),
            timeout=timeout)

    def wait_no_dialog(self):
        poll("the dialog to close", lambda: not self.dialogs(), timeout=30)

    def close(self):
        """Closes the window as the user does, with the window manager's
        close key, and waits for the program to end."""
        for _ in range(2):
            self.activate()
            self.key("alt+F4")
            try:
                self.process.wait(timeout=15)
                return self.process.returncode
            except subprocess.TimeoutExpired:
                pass
            # A box of the tool's own (a question, an error) keeps it open:
            # that is the program's answer, not a lost key.
            if self.dialogs():
                raise Failure("alt+F4 left the window open with a box of the tool's own")
        raise Failure("the program did not end after alt+F4, pressed twice")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")


# Control geometry in the client area (the group box's children offset by
# their group box), from the window's layout at 96 dpi.
GROUP1 = (12, 107)
GROUP2 = (340, 107)
GROUP3 = (12, 350)


def inside(group, x, y, width, height):
    return (group[0] + x, group[1] + y, width, height)


CONTROLS = {
    "Edit1": inside(GROUP1, 14, 36, 170, 21),
    "Edit9": inside(GROUP1, 208, 36, 91, 21),
    "Edit3": inside(GROUP1, 12, 82, 253, 21),
    "Edit6": inside(GROUP2, 14, 36, 246, 21),
    "Edit4": inside(GROUP2, 14, 82, 248, 21),
    "Edit5": inside(GROUP2, 14, 130, 248, 21),
    "Memo1": inside(GROUP2, 14, 175, 308, 188),
    "Edit7": inside(GROUP3, 12, 226, 281, 21),
    "Edit8": inside(GROUP3, 12, 273, 281, 21),
    "Button6": (340, 79, 53, 23),
    "Button1": (340, 566, 140, 25),
    "Button4": (504, 566, 136, 25),
    "Label11": inside(GROUP1, 130, 64, 5, 13),
}


def read_ini(path):
    """Sections of an INI file as {section: [(key, value)]}, in order."""
    with open(path, "rb") as file:
        data = file.read()
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    sections, current = {}, None
    for line in data.decode("utf-8", errors="replace").split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], [])
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current.append((key, value))
    return sections


class Win32WindowTest(unittest.TestCase):
    display = None
    wine = None

    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.mkdtemp(prefix="tarvel-win32-display-")
        cls.display = Display(cls.home)
        cls.wine = Wine(cls.display, ARGS.prefix, ARGS.wine_run)

    @classmethod
    def tearDownClass(cls):
        if cls.wine:
            cls.wine.stop()
        if cls.display:
            cls.display.close()
        shutil.rmtree(cls.home, ignore_errors=True)

    def setUp(self):
        # Every test starts as a first start for its user: no registry key,
        # an empty project folder.
        self.wine.reg("delete", r"HKCU\Software\Oblenda", "/f")
        base = os.path.join(self.wine.appdata, "Tarvel Updater")
        shutil.rmtree(base, ignore_errors=True)
        os.makedirs(base)
        self.projects = os.path.join(base, "App")
        self.scratch = tempfile.mkdtemp(prefix="tarvel-win32-out-")
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.runs = []

    def tearDown(self):
        for window in self.runs:
            window.kill()

    def start(self, *arguments):
        window = Window(self.wine, *arguments)
        self.runs.append(window)
        return window

    def stored_placement(self):
        return {name: self.wine.dword(name)
                for name in ("Left", "Top", "Width", "Height", "Maximized")}

    def assertFrameHolds(self, stored, client):
        """The stored outer frame holds the client area, with a border of a
        frame's size (the frame of Wine's X11 driver, whose caption and
        borders the window manager draws, is not the classic one)."""
        left, top, width, height = client
        self.assertEqual(stored["Maximized"], 0, stored)
        self.assertLessEqual(stored["Left"], left, stored)
        self.assertLessEqual(stored["Top"], top, stored)
        self.assertGreaterEqual(stored["Left"] + stored["Width"], left + width, stored)
        self.assertGreaterEqual(stored["Top"] + stored["Height"], top + height, stored)
        self.assertLess(stored["Width"] - width, 40, stored)
        self.assertLess(stored["Height"] - height, 60, stored)

    def test_first_start_client_area_is_designed_size_centred(self):
        window = self.start()
        client = window.geometry()
        left, top, width, height = client
        self.assertEqual((width, height), CLIENT)
        # Centred on the screen's work area (1280 x 1024), within what the
        # window manager's frame may shift it.
        self.assertLess(abs(left + width / 2 - 640), 40)
        self.assertLess(abs(top + height / 2 - 512), 40)
        self.assertEqual(window.close(), 0)
        self.assertFrameHolds(self.stored_placement(), client)

    # Wine 8 gives the window manager no minimum size for a resizable
    # window, and keeps the X window at the size the window manager made it
    # although the window's own size stops at its minimum: the lower and
    # right parts of the form are cut off. Reported to the window's makers;
    # an unexpected success fails the run, so the marker goes with the fix.
    @unittest.expectedFailure
    def test_window_manager_cannot_make_it_smaller_than_designed(self):
        window = self.start()
        # Without --sync: a window that keeps its size never reports a change.
        window.display.tool("xdotool", "windowsize", str(window.id), "400", "300")
        client = settle(window.geometry)
        self.assertEqual(client[2:], CLIENT)
        self.assertEqual(window.close(), 0)
        self.assertFrameHolds(self.stored_placement(), client)

    def test_size_and_place_kept_over_restarts(self):
        window = self.start()
        window.display.tool("xdotool", "windowsize", str(window.id), "800", "740")
        window.display.tool("xdotool", "windowmove", str(window.id), "137", "91")
        moved = settle(window.geometry)
        self.assertEqual(moved[2:], (800, 740))
        self.assertEqual(window.close(), 0)
        stored = self.stored_placement()
        self.assertFrameHolds(stored, moved)

        # Opened where it was left, and closed untouched it stores the same.
        again = self.start()
        self.assertEqual(again.geometry(), moved)
        self.assertEqual(again.close(), 0)
        self.assertEqual(self.stored_placement(), stored)

    def test_maximized_kept_over_restarts(self):
        window = self.start()
        self.assertEqual(window.close(), 0)
        normal = {name: self.wine.dword(name) for name in ("Left", "Top", "Width", "Height")}
        window = self.start()
        # openbox maximizes on a double click on the title bar.
        left, top, _, _ = window.geometry()
        caption_height = window.frame_extents()[2]
        self.assertGreater(caption_height, 0, "openbox gave the window no title bar")
        window.display.tool("xdotool", "mousemove", "--sync", str(left + 200),
                            str(top - caption_height // 2), "click", "--repeat", "2",
                            "--delay", "80", "1")
        poll("the window to be maximized", lambda: window.geometry()[2] > 1200, timeout=10)
        self.assertEqual(window.close(), 0)
        self.assertEqual(self.wine.dword("Maximized"), 1)
        # Maximized writes Maximized alone: the normal placement stays.
        self.assertEqual({name: self.wine.dword(name) for name in normal}, normal)
        again = self.start()
        self.assertGreater(settle(again.geometry)[2], 1200)
        self.assertEqual(again.close(), 0)

    def select_all_and_type(self, window, control, text):
        window.click_control(CONTROLS[control])
        window.key("End", "shift+Home")
        window.type(text)

    def save_as(self, window, name):
        """Types the product name and presses Save; the project file's path."""
        self.select_all_and_type(window, "Edit1", name)
        window.click_control(CONTROLS["Button6"])
        path = os.path.join(self.projects, name + ".ini")
        poll(f"the project {path}", lambda: os.path.exists(path), timeout=15)
        return path

    def test_tab_order(self):
        # From the box clicked into, Tab presses, the project key that gets
        # what is typed next (focus given by Tab selects a box's text).
        cases = [
            ("Edit1", 1, "AppEdition"),
            ("Edit9", 1, "MainExe"),
            # Past "...", the version source, the disabled version box and
            # the two check boxes, into the next group box.
            ("Edit3", 5, "UpdateURL"),
            ("Edit6", 2, "NewVersion"),  # past the Open button
            ("Edit4", 1, "DownloadLink"),
            ("Edit7", 1, "URLParameters"),
        ]
        for number, (start, tabs, expected) in enumerate(cases):
            with self.subTest(start=start, tabs=tabs):
                marker = f"Mark{number}x"
                name = f"Tabs{number}"
                window = self.start()
                window.activate()
                self.select_all_and_type(window, "Edit1", name)
                window.click_control(CONTROLS[start])
                window.key(*["Tab"] * tabs)
                window.type(marker)
                window.click_control(CONTROLS["Button6"])
                path = os.path.join(self.projects, name + ".ini")
                poll(f"the project {path}", lambda: os.path.exists(path), timeout=15)
                info = read_ini(path).get("Info", [])
                holders = [key for key, value in info if marker in value]
                self.assertEqual(holders, [expected], info)
                self.assertEqual(window.close(), 0)

    def test_whats_new_paragraph_wrapped_and_written_as_the_command_line_writes_it(self):
        paragraph = ("The installer now keeps the settings of every user and asks before it "
                     "replaces a file that another program changed since the last update")
        window = self.start()
        window.activate()
        self.select_all_and_type(window, "Edit6", "https://downloads.sample.test/editor/update.txt")
        window.click_control(CONTROLS["Memo1"])
        window.type("[1.1]")
        window.key("Return")
        window.type(paragraph)
        self.save_as(window, "Wrap Test")

        written = os.path.join(self.scratch, "update.txt")
        window.click_control(CONTROLS["Button4"])
        window.wait_dialog()
        # The save dialog proposes update.txt in its name box, which has the
        # focus.
        window.key("End", "shift+Home")
        window.type(self.wine.windows_path(written))
        window.key("Return")
        poll("update.txt", lambda: os.path.exists(written), timeout=15)
        # "Saved in: ..." with its OK button.
        window.wait_dialog()
        window.key("Return")
        window.wait_no_dialog()
        self.assertEqual(window.close(), 0)

        with open(written, "rb") as file:
            window_bytes = file.read()
        sections = read_ini(written)
        lines = [value for _, value in sections.get("1.1", [])]
        self.assertGreater(len(lines), 1, "the paragraph was not wrapped:\n" +
                           window_bytes.decode("cp1252"))
        self.assertEqual(" ".join(" ".join(lines).split()), paragraph)

        from_cli = os.path.join(self.scratch, "cli.txt")
        done = self.wine.run_windows(ARGS.cli, "update-txt", "Wrap Test", "-o",
                                     self.wine.windows_path(from_cli), "-q")
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(from_cli, "rb") as file:
            self.assertEqual(file.read(), window_bytes)

    def test_a_switch_message_shown_once(self):
        window = self.start("/A")
        first = window.geometry(window.wait_dialog()[0])
        window.key("Return")
        window.wait_no_dialog()
        # Another activation: away (minimized) and back.
        window.display.tool("xdotool", "windowminimize", "--sync", str(window.id), check=False)
        window.display.tool("xdotool", "windowactivate", "--sync", str(window.id), check=False)
        settle(lambda: len(window.dialogs()))
        self.assertEqual(window.dialogs(), [])
        # A box of the tool's own closing again gives the activation back.
        window.click_control(CONTROLS["Label11"])
        help_box = window.wait_dialog()
        # Not the /A message again: another text, another size.
        self.assertNotEqual(window.geometry(help_box[0])[2:], first[2:])
        window.key("Return")
        window.wait_no_dialog()
        settle(lambda: len(window.dialogs()))
        self.assertEqual(window.dialogs(), [])
        # Create "Updater.ini" is disabled: a click shows no warning.
        window.click_control(CONTROLS["Button1"])
        settle(lambda: len(window.dialogs()))
        self.assertEqual(window.dialogs(), [])
        self.assertEqual(window.close(), 0)

    def test_without_a_switch_no_message_and_create_updater_ini_answers(self):
        window = self.start()
        settle(lambda: len(window.dialogs()))
        self.assertEqual(window.dialogs(), [])
        # Enabled: with no name the click warns.
        window.click_control(CONTROLS["Button1"])
        window.wait_dialog()
        window.key("Return")
        window.wait_no_dialog()
        self.assertEqual(window.close(), 0)


def screenshot(path):
    """Saves the window's client area as it opens, for a fresh user."""
    home = tempfile.mkdtemp(prefix="tarvel-win32-screenshot-")
    display = wine = None
    try:
        display = Display(home)
        wine = Wine(display, ARGS.prefix, ARGS.wine_run)
        wine.reg("delete", r"HKCU\Software\Oblenda", "/f")
        base = os.path.join(wine.appdata, "Tarvel Updater")
        shutil.rmtree(base, ignore_errors=True)
        os.makedirs(base)
        window = Window(wine)
        try:
            capture = lambda *target: subprocess.run(
                ["import", "-window", str(window.id), *target], env=display.env,
                capture_output=True, check=True).stdout
            # Painted: two pictures in a row the same.
            settle(lambda: capture("rgb:-"), timeout=30, interval=0.3, stable=2)
            capture("-strip", "-define", "png:exclude-chunks=date,time", "png:" + path)
            window.close()
        finally:
            window.kill()
    finally:
        if wine:
            wine.stop()
        if display:
            display.close()
        shutil.rmtree(home, ignore_errors=True)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, help="TarvelConfig.exe")
    parser.add_argument("--cli", help="tarvel.exe")
    parser.add_argument("--wine-run", required=True, help="the build's wine-run")
    parser.add_argument("--prefix", required=True, help="the Wine prefix of this test")
    # To try the harness on another window program.
    parser.add_argument("--caption", default=CAPTION, help="the main window's caption")
    parser.add_argument("--screenshot", metavar="PNG",
                        help="save a picture of the window as it opens instead of testing")
    ARGS, rest = parser.parse_known_args()
    tools = ["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "wine", "wineserver"]
    if ARGS.screenshot:
        tools.append("import")
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        print("skipped: no " + ", ".join(missing) +
              " (scripts/install-deps --windows installs them)")
        return PROGRAM_SKIP
    if not os.path.exists(ARGS.program):
        print(f"skipped: {ARGS.program} is not built")
        return PROGRAM_SKIP
    if ARGS.screenshot:
        screenshot(ARGS.screenshot)
        return 0
    if not ARGS.cli:
        parser.error("--cli is needed to test")
    program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
