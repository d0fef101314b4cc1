#!/usr/bin/env python3
"""The installation as an administrator or a user meets it: `cmake --install`
into a fresh prefix, the launchers started from there, the desktop files
checked by their own validators, and the Debian package built by CPack and
checked by lintian.

Usage: install_test.py --build BUILD_FOLDER --version PROJECT_VERSION
"""
import argparse
import gzip
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest

ID = "test.tarvel_updater.ConfigTool"
PACKAGE = "tarvel-updater-config"
TITLE = "Tarvel Updater - Configuration Tool"
PROGRAMS = "lib/tarvel-updater"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

EXPECTED = {
    "bin/tarvel",
    "bin/tarvel-updater-config",
    f"{PROGRAMS}/TarvelConfig",
    f"{PROGRAMS}/tarvel",
    f"share/applications/{ID}.desktop",
    f"share/metainfo/{ID}.metainfo.xml",
    f"share/icons/hicolor/scalable/apps/{ID}.svg",
    "share/bash-completion/completions/tarvel",
    f"share/doc/{PACKAGE}/copyright",
    f"share/doc/{PACKAGE}/changelog.gz",
    "share/man/man1/tarvel.1.gz",
    "share/man/man1/tarvel-updater-config.1.gz",
} | {f"share/icons/hicolor/{s}x{s}/apps/{ID}.png" for s in ICON_SIZES}

BUILD = ""
VERSION = ""
NOBODY = 65534


def run(args, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    kwargs.setdefault("timeout", 120)
    return subprocess.run(args, **kwargs)


def temp_folder(test, name="tarvel install "):
    """A folder removed after the test, readable by everyone so that a
    program started as another user can reach what lies below it."""
    folder = tempfile.mkdtemp(prefix=name)
    os.chmod(folder, 0o755)
    test.addCleanup(shutil.rmtree, folder, True)
    return folder


def install(test):
    """A fresh installation into a prefix whose name has a space, as a
    user's home can."""
    prefix = os.path.join(temp_folder(test), "pre fix")
    result = run(["cmake", "--install", BUILD, "--prefix", prefix])
    test.assertEqual(result.returncode, 0, result.stdout + result.stderr)
    os.chmod(prefix, 0o755)
    return prefix


def files_below(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def window_env(home, **changes):
    """The window only shown, offscreen, for a user whose home is a
    temporary folder, so that nothing the window or Qt keeps lands in a
    real one."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "TARVEL_"))}
    env.update(QT_QPA_PLATFORM="offscreen", TARVEL_QUIT_AFTER_SHOW="1", HOME=home)
    env.update(changes)
    return env


def box_lines(stderr):
    """The message boxes the window showed while only showing itself."""
    return [line for line in stderr.splitlines() if line.startswith(TITLE + ": ")]


def as_nobody():
    """A user for whom a folder's permissions mean something, also under root."""
    if os.getuid() != 0:
        return []
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"]


class InstalledTree(unittest.TestCase):
    def setUp(self):
        self.prefix = install(self)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def test_holds_exactly_the_expected_files(self):
        self.assertEqual(files_below(self.prefix), EXPECTED)
        for launcher in ("bin/tarvel", "bin/tarvel-updater-config"):
            self.assertTrue(os.access(self.path(launcher), os.X_OK), launcher)
        # The command line's launcher is a relative link, which survives a
        # prefix that is moved or staged for a package.
        self.assertEqual(os.readlink(self.path("bin/tarvel")), f"../{PROGRAMS}/tarvel")

    def test_desktop_entry_is_valid_and_names_the_icon_window_and_launcher(self):
        entry = self.path(f"share/applications/{ID}.desktop")
        result = run(["desktop-file-validate", entry])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout + result.stderr, "")
        with open(entry, encoding="utf-8") as f:
            keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(keys["Icon"], ID)
        self.assertEqual(keys["Categories"], "Development;")
        # The window's class is the application's name, which is its title.
        self.assertEqual(keys["StartupWMClass"], TITLE)
        self.assertTrue(os.access(self.path(f"bin/{keys['Exec']}"), os.X_OK))

    def test_metainfo_is_valid_and_carries_the_release(self):
        metainfo = self.path(f"share/metainfo/{ID}.metainfo.xml")
        result = run(["appstreamcli", "validate", "--no-net", metainfo])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(metainfo, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(f'<release version="{VERSION}"', text)
        self.assertIn(f"<launchable type=\"desktop-id\">{ID}.desktop</launchable>", text)
        version = run([self.path("bin/tarvel"), "--version"])
        self.assertEqual(version.stdout, f"tarvel {VERSION}\n")

    def test_icons_have_the_size_of_their_folder(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                with open(self.path(f"share/icons/hicolor/{size}x{size}/apps/{ID}.png"), "rb") as f:
                    header = f.read(24)
                self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", header[16:24]), (size, size))
        with open(self.path(f"share/icons/hicolor/scalable/apps/{ID}.svg"), encoding="utf-8") as f:
            self.assertIn("<svg", f.read())

    def test_build_folders_launcher_differs_only_in_where_the_program_is(self):
        # scripts/run starts this one: the same logic, not a copy of it.
        with open(self.path("bin/tarvel-updater-config"), encoding="utf-8") as f:
            installed = f.read().splitlines()
        with open(os.path.join(BUILD, "bin/tarvel-updater-config"), encoding="utf-8") as f:
            build = f.read().splitlines()
        self.assertEqual(len(installed), len(build))
        differing = [(a, b) for a, b in zip(installed, build) if a != b]
        self.assertEqual(differing, [(f'programs=$(dirname -- "$self")/../{PROGRAMS}',
                                      'programs=$(dirname -- "$self")/../src/app')])

    def test_changelog_names_the_version(self):
        with gzip.open(self.path(f"share/doc/{PACKAGE}/changelog.gz"), "rt") as f:
            self.assertTrue(f.readline().startswith(f"{PACKAGE} ({VERSION})"))


class WindowLauncher(unittest.TestCase):
    def setUp(self):
        self.prefix = install(self)
        self.launcher = os.path.join(self.prefix, "bin/tarvel-updater-config")
        self.work = temp_folder(self)
        self.home = os.path.join(self.work, "home")
        os.mkdir(self.home)

    def env(self, **changes):
        return window_env(self.home, **changes)

    def start(self, command, env, prefix_args=()):
        return run(list(prefix_args) + command, env=env, cwd=self.work, timeout=60)

    def test_makes_the_users_folder_and_shows_the_window_however_started(self):
        elsewhere = os.path.join(self.work, "my bin")
        os.mkdir(elsewhere)
        os.symlink(self.launcher, os.path.join(elsewhere, "tarvel-updater-config"))
        path = os.pathsep.join([os.path.join(self.prefix, "bin"),
                                os.environ.get("PATH", "/usr/bin:/bin")])
        ways = {
            "its path": ([self.launcher], {}),
            "a link in another folder": ([os.path.join(elsewhere, "tarvel-updater-config")], {}),
            "the PATH": (["tarvel-updater-config"], {"PATH": path}),
        }
        for way, (command, extra) in ways.items():
            with self.subTest(started_through=way):
                config = os.path.join(self.work, way, "new config")
                result = self.start(command, self.env(XDG_CONFIG_HOME=config, **extra))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(box_lines(result.stderr), [])
                tool = os.path.join(config, "Tarvel Updater")
                self.assertEqual(stat.S_IMODE(os.stat(tool).st_mode), 0o700)
                # The project folder inside is the window's own doing.
                self.assertTrue(os.path.isdir(os.path.join(tool, "App")))

    def test_without_xdg_config_home_the_folder_is_under_home(self):
        result = self.start([self.launcher], self.env(XDG_CONFIG_HOME=""))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.isdir(os.path.join(self.home, ".config/Tarvel Updater/App")))

    def test_the_tools_folder_is_the_private_folder(self):
        # The window starts the tool's own updater from the tool's folder,
        # with /S: a stand-in records where and how.
        record = os.path.join(self.work, "started")
        updater = os.path.join(self.prefix, PROGRAMS, "Updater.exe")
        with open(updater, "w", encoding="utf-8") as f:
            f.write(f'#!/bin/sh\nprintf "%s|%s" "$PWD" "$*" > "{record}.new"\n'
                    f'mv "{record}.new" "{record}"\n')
        os.chmod(updater, 0o755)
        config = os.path.join(self.work, "config")
        result = self.start([self.launcher], self.env(XDG_CONFIG_HOME=config))
        self.assertEqual(result.returncode, 0, result.stderr)
        deadline = time.monotonic() + 10
        while not os.path.exists(record) and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(record, encoding="utf-8") as f:
            self.assertEqual(f.read(), os.path.join(self.prefix, PROGRAMS) + "|/S")

    def test_a_folder_that_cannot_be_made_shows_the_tools_error_box(self):
        a_file = os.path.join(self.work, "a file")
        open(a_file, "w").close()
        locked_home = os.path.join(self.work, "locked home")
        os.mkdir(locked_home, 0o555)
        os.chmod(locked_home, 0o555)
        cases = {
            "XDG_CONFIG_HOME is a file": ({"XDG_CONFIG_HOME": a_file}, "Invalid filename."),
            "the home cannot be written": (
                {"HOME": locked_home, "XDG_CONFIG_HOME": ""}, "Invalid filename."),
        }
        for case, (env, message) in cases.items():
            with self.subTest(case=case):
                result = self.start([self.launcher], self.env(**env), as_nobody())
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(box_lines(result.stderr), [f"{TITLE}: {message}"])
                # Nothing from the shell or from mkdir: the box says it all.
                for line in result.stderr.splitlines():
                    self.assertNotIn("mkdir", line)
                    self.assertNotIn("tarvel-updater-config", line)
                    self.assertFalse(line.startswith("sh:"), line)


class WindowOnADisplay(unittest.TestCase):
    """What a desktop reads from the running window to group it with its menu
    entry and show its icon, on an X server of its own."""

    def setUp(self):
        self.prefix = install(self)
        self.work = temp_folder(self)
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.addCleanup(self.stop, self.server)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def find_window(self, title):
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            tree = run(["xwininfo", "-root", "-tree", "-display", self.display]).stdout
            for line in tree.splitlines():
                if f'"{title}"' in line:
                    return line.split()[0]
            time.sleep(0.1)
        self.fail(f"no window named {title}")

    def test_window_class_matches_the_entry_and_carries_the_icon(self):
        env = window_env(self.work, QT_QPA_PLATFORM="xcb", DISPLAY=self.display,
                         XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        del env["TARVEL_QUIT_AFTER_SHOW"]
        window = subprocess.Popen([os.path.join(self.prefix, "bin/tarvel-updater-config")],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, window)
        wid = self.find_window("Tarvel Updater Pro 5.2 - Configuration Tool")
        props = run(["xprop", "-display", self.display, "-id", wid, "WM_CLASS", "_NET_WM_ICON"])
        self.assertIn(f'WM_CLASS(STRING) = "TarvelConfig", "{TITLE}"', props.stdout)
        sizes = {int(size) for size in re.findall(r"Icon \((\d+) x \1\)", props.stdout)}
        self.assertTrue({16, 32, 48} <= sizes, sorted(sizes))


class Arguments(unittest.TestCase):
    """Both launchers hand their arguments on as they came."""

    ARGUMENTS = ["/A", "two  words", "it's", '"quoted"', "", "*", "$HOME", "back\\slash",
                 "-style", "new\nline", " lead"]

    def test_the_window_launcher_passes_every_argument_unchanged(self):
        prefix = install(self)
        # A stand-in for the window that records what it was given.
        staged = temp_folder(self)
        os.makedirs(os.path.join(staged, "bin"))
        os.makedirs(os.path.join(staged, PROGRAMS))
        launcher = os.path.join(staged, "bin/tarvel-updater-config")
        shutil.copy2(os.path.join(prefix, "bin/tarvel-updater-config"), launcher)
        record = os.path.join(staged, "arguments")
        standin = os.path.join(staged, PROGRAMS, "TarvelConfig")
        with open(standin, "w", encoding="utf-8") as f:
            f.write(f'#!/bin/sh\nfor a in "$@"; do printf "%s\\0" "$a"; done > "{record}"\n')
        os.chmod(standin, 0o755)
        config = os.path.join(staged, "config")
        result = run([launcher] + self.ARGUMENTS, env=window_env(staged, XDG_CONFIG_HOME=config))
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(record, encoding="utf-8") as f:
            self.assertEqual(f.read().split("\0")[:-1], self.ARGUMENTS)

    def test_the_command_line_passes_spaces_and_quotes_and_finds_its_folder(self):
        prefix = install(self)
        tarvel = os.path.join(prefix, "bin/tarvel")
        folder = os.path.join(temp_folder(self), "it's a \"project\" folder")
        os.mkdir(folder)
        with open(os.path.join(folder, "Demo.ini"), "wb") as f:
            f.write(b"[General]\r\n")
        edition = "Pro  'x' \"y\""
        result = run([tarvel, "set", "--folder", folder, "Demo", "Name=Demo",
                      f"AppEdition={edition}"])
        self.assertEqual(result.returncode, 0, result.stderr)
        shown = run([tarvel, "show", "--folder", folder, "Demo"])
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertIn(f"AppEdition={edition}\n", shown.stdout)

        # Its tool folder is the private folder, although started from bin.
        main_exe = os.path.join(folder, "app.exe")
        open(main_exe, "wb").close()
        result = run([tarvel, "set", "--folder", folder, "Demo", f"MainExe={main_exe}", "Method=2",
                      "Version=1.0", "UpdateURL=Update.txt"])
        self.assertEqual(result.returncode, 0, result.stderr)
        result = run([tarvel, "updater-ini", "--folder", folder, "Demo"])
        self.assertEqual(result.returncode, 1, result.stderr)
        private = os.path.join(prefix, PROGRAMS) + "/"
        self.assertIn(f'Updater.exe is missing from the tool folder "{private}"', result.stderr)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="tarvel deb ")
        result = run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-G", "DEB",
                      "-B", cls.out], timeout=300)
        if result.returncode != 0:
            shutil.rmtree(cls.out, True)
            raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
        debs = [name for name in os.listdir(cls.out) if name.endswith(".deb")]
        if len(debs) != 1:
            shutil.rmtree(cls.out, True)
            raise AssertionError(f"expected one package, found {debs}")
        cls.deb = os.path.join(cls.out, debs[0])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, True)

    def field(self, name):
        return run(["dpkg-deb", "--field", self.deb, name]).stdout.strip()

    def test_lists_the_installed_files_below_usr(self):
        result = run(["dpkg-deb", "--contents", self.deb])
        self.assertEqual(result.returncode, 0, result.stderr)
        paths = set()
        for line in result.stdout.splitlines():
            mode, path = line.split()[0], line.split()[5]
            if not mode.startswith("d"):
                paths.add(path)
        self.assertEqual(paths, {f"./usr/{path}" for path in EXPECTED})

    def test_control_has_version_and_dependencies(self):
        self.assertEqual(self.field("Package"), PACKAGE)
        self.assertEqual(self.field("Version"), VERSION)
        depends = [d.strip() for d in self.field("Depends").split(",")]
        self.assertIn("xdg-utils", depends)
        self.assertIn("fonts-wine", depends)
        # Computed from the programs' libraries by dpkg-shlibdeps.
        self.assertTrue(any(d.startswith("libqt6widgets6") for d in depends), depends)
        self.assertTrue(any(d.startswith("libc6") for d in depends), depends)
        self.assertEqual(self.field("Suggests"), "wine")

    def test_lintian_reports_no_error(self):
        result = run(["lintian", "--no-cfg", "--info", self.deb], timeout=300)
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        for tag in tags:
            print(tag, file=sys.stderr)
        self.assertEqual([tag for tag in tags if tag.startswith("E:")], [])
        self.assertIn(result.returncode, (0, 1), result.stderr)


def main():
    global BUILD, VERSION
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    args, rest = parser.parse_known_args()
    BUILD, VERSION = os.path.abspath(args.build), args.version
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
