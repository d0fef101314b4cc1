#!/usr/bin/env python3
"""The installer as an administrator meets it, under Wine: `msiexec /i` and
`/x` without a user interface, the installed programs run from their folder,
the Start-menu shortcut, an upgrade from an older version and the refused
downgrade, and nothing left behind once it is removed. Every case runs in a
Wine prefix of its own, made fresh.

Usage: msi_test.py --msi NEW.msi --files FOLDER --version X.Y.Z
                   --older-msi OLDER.msi --older-files FOLDER --older-version X.Y.Z
                   --wine-run WINE_RUN --prefixes FOLDER [unittest arguments...]
  --files and --older-files name the folders of the programs exactly as each
  installer carries them.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import unittest

PRODUCT = "Tarvel Updater Configuration Tool"
PUBLISHER = "Oblenda Software"
INSTALLED = r"C:\Program Files\Tarvel Updater"
SHORTCUT = PRODUCT + ".lnk"
# The Windows Installer's cache of installed packages, below drive C:.
INSTALLER_CACHE = "windows/Installer"
# Where Wine's user32 keeps the display settings of the programs it started.
WINE_OWN = "HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters\\"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
# What the vendor adds to the tool's folder: the updater's distribution.
UPDATER_FILES = ("Updater.exe", "Downloader.exe", "Languages\\English.txt",
                 "Languages\\Deutsch.txt")
# Where a shortcut of a per-machine installation may land: Windows puts it
# into the common Start menu, Wine into the installing user's.
START_MENUS = ("ProgramData/Microsoft/Windows/Start Menu",
               "users/{user}/AppData/Roaming/Microsoft/Windows/Start Menu")

ARGS = None


def windows_path(path):
    """A Linux path as the programs under Wine see it (drive Z:)."""
    return "Z:" + path.replace("/", "\\")


def msi_properties(msi):
    """The Property table of an installer, through msitools."""
    out = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True,
                         text=True, check=True).stdout
    rows = [line.split("\t", 1) for line in out.splitlines()[3:] if "\t" in line]
    return {name: value for name, value in rows}


def parse_reg(text):
    """A .reg export as {key: {value line, ...}}: enough to tell what was
    added, removed or changed."""
    keys = {}
    current = None
    pending = ""
    for line in text.splitlines():
        if pending:
            line = pending + line.strip()
            pending = ""
        if line.endswith("\\") and current is not None and not line.startswith("["):
            pending = line[:-1]
            continue
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            keys[current] = set()
        elif line and current is not None:
            keys[current].add(line)
    return keys


def reg_string(values, name):
    """The string value NAME among the value lines of a key, or None."""
    prefix = f'"{name}"="'
    for line in values:
        if line.startswith(prefix) and line.endswith('"'):
            return line[len(prefix):-1].replace("\\\\", "\\")
    return None


def read_shortcut(path):
    """The target and working folder of a shell link (MS-SHLLINK): the
    local base path of its LinkInfo, and the working-folder string."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise AssertionError(f"{path} is no shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 76
    if flags & 0x1:  # HasLinkTargetIDList
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if flags & 0x2:  # HasLinkInfo
        size, _, info_flags, _, base_offset = struct.unpack_from("<IIIII", data, pos)
        if info_flags & 0x1:
            end = data.index(b"\0", pos + base_offset)
            target = data[pos + base_offset:end].decode("cp1252")
        pos += size
    unicode = bool(flags & 0x80)
    strings = {}
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "workdir"), (0x20, "arguments"),
                      (0x40, "icon")):
        if not flags & bit:
            continue
        count = struct.unpack_from("<H", data, pos)[0]
        pos += 2
        width = 2 if unicode else 1
        raw = data[pos:pos + count * width]
        # Wine counts a terminating null in, Windows does not.
        strings[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
        pos += count * width
    return target, strings.get("workdir")


class Prefix:
    """A Wine prefix of one test, made fresh, its server ended and its
    folder removed afterwards."""

    def __init__(self, test, name):
        self.path = os.path.join(ARGS.prefixes, name)
        self.logs = self.path + ".logs"
        for folder in (self.path, self.logs):
            shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(self.logs)
        self.env = dict(os.environ, TARVEL_WINEPREFIX=self.path, WINEDEBUG="-all",
                        # No menu entries of the Linux desktop from the
                        # shortcuts the installer makes.
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        test.addCleanup(self.remove)
        self.log_count = 0
        # Made ready by the first program, before anything is looked at.
        result = self.run("cmd", "/c", "exit")
        test.assertEqual(result.returncode, 0,
                         f"the prefix {self.path} is not ready: {result.stdout}")

    def remove(self):
        subprocess.run(["wineserver", "-k"], env=dict(self.env, WINEPREFIX=self.path),
                       capture_output=True, timeout=60)
        shutil.rmtree(self.path, ignore_errors=True)
        shutil.rmtree(self.logs, ignore_errors=True)
        try:
            os.remove(self.path + ".lock")
        except FileNotFoundError:
            pass

    def run(self, *args):
        return subprocess.run([ARGS.wine_run, *args], env=self.env, capture_output=True,
                              text=True, errors="replace", timeout=300)

    def unix(self, path):
        """A path of drive C: in the prefix's folder."""
        assert path[:3].upper() == "C:\\", path
        return os.path.join(self.path, "drive_c", *path[3:].split("\\"))

    def msiexec(self, action, msi):
        """msiexec ACTION MSI without a user interface; the status and the
        verbose log."""
        self.log_count += 1
        log = os.path.join(self.logs, f"{self.log_count}-{os.path.basename(msi)}.log")
        result = self.run("msiexec", action, windows_path(msi), "/qn", "/l*v", windows_path(log))
        text = ""
        if os.path.exists(log):
            with open(log, "rb") as f:
                raw = f.read()
            text = raw.decode("utf-16" if raw.startswith(b"\xff\xfe") else "cp1252", "replace")
        return result.returncode, text

    def export(self, key):
        """The registry below KEY, as reg export writes it."""
        self.log_count += 1
        out = os.path.join(self.logs, f"{self.log_count}-export.reg")
        result = self.run("reg", "export", key, windows_path(out), "/y")
        if result.returncode != 0 or not os.path.exists(out):
            raise AssertionError(f"reg export {key} failed ({result.returncode}): {result.stdout}")
        with open(out, "rb") as f:
            return parse_reg(f.read().decode("utf-16"))

    def files(self):
        """Every file and folder of drive C:."""
        root = os.path.join(self.path, "drive_c")
        found = set()
        for folder, dirs, names in os.walk(root):
            for name in dirs + names:
                found.add(os.path.relpath(os.path.join(folder, name), root))
        return found

    def snapshot(self):
        return (self.files(), self.export(r"HKLM\Software"), self.export(r"HKCU\Software"))

    def products(self):
        """The entries of the installed programs that are this tool's:
        {key: values}."""
        keys = self.export(UNINSTALL)
        return {key: values for key, values in keys.items()
                if reg_string(values, "DisplayName") == PRODUCT}

    def shortcuts(self):
        """Every shortcut of this tool in the Start menus."""
        found = []
        for menu in START_MENUS:
            for user in os.listdir(os.path.join(self.path, "drive_c", "users")):
                root = os.path.join(self.path, "drive_c", menu.format(user=user))
                for folder, _, names in os.walk(root):
                    found += [os.path.join(folder, n) for n in names if "tarvel" in n.lower()]
        return sorted(set(found))


def log_tail(log):
    return "\n".join(log.splitlines()[-40:])


def logged_property(log, name):
    """A property as the installer resolved it, from its verbose log."""
    for line in log.splitlines():
        if line.startswith(f"Property(S): {name} = "):
            return line.split(" = ", 1)[1]
    return None


class MsiTest(unittest.TestCase):
    def setUp(self):
        self.window = os.path.exists(os.path.join(ARGS.files, "TarvelConfig.exe"))

    def install(self, prefix, msi):
        status, log = prefix.msiexec("/i", msi)
        self.assertEqual(status, 0, f"msiexec /i {msi} failed:\n{log_tail(log)}")
        return log

    def uninstall(self, prefix, msi):
        status, log = prefix.msiexec("/x", msi)
        self.assertEqual(status, 0, f"msiexec /x {msi} failed:\n{log_tail(log)}")

    def assert_installed(self, prefix, files, version, others=()):
        """The programs of the installer (in FILES) in their folder, beside
        nothing but OTHERS, the command line started from it, one entry in the
        installed programs, of VERSION. (The older installer carries this
        build's programs.)"""
        folder = prefix.unix(INSTALLED)
        programs = sorted(os.listdir(files))
        self.assertEqual(sorted(os.listdir(folder)), sorted(programs + list(others)))
        for name in programs:
            with open(os.path.join(folder, name), "rb") as a, \
                    open(os.path.join(files, name), "rb") as b:
                self.assertTrue(a.read() == b.read(), f"{name} differs from the build's")
        result = prefix.run(INSTALLED + "\\tarvel.exe", "--version")
        self.assertEqual((result.returncode, result.stdout.strip()), (0, f"tarvel {ARGS.version}"))
        products = prefix.products()
        self.assertEqual(len(products), 1, f"installed entries: {sorted(products)}")
        values = next(iter(products.values()))
        self.assertEqual(reg_string(values, "DisplayVersion"), version)
        self.assertEqual(reg_string(values, "Publisher"), PUBLISHER)
        return next(iter(products))

    def assert_shortcut(self, prefix, log):
        """The shortcut to the window in the Start menu the installer chose,
        starting it in its folder; none without the window."""
        shortcuts = prefix.shortcuts()
        if not self.window:
            self.assertEqual(shortcuts, [], "a shortcut although the window is not installed")
            return
        menu = logged_property(log, "ProgramMenuFolder")
        self.assertIsNotNone(menu, "the installer's log names no ProgramMenuFolder")
        expected = os.path.join(prefix.unix(menu.rstrip("\\")), SHORTCUT)
        self.assertEqual(shortcuts, [expected])
        target, workdir = read_shortcut(expected)
        self.assertEqual(target, INSTALLED + "\\TarvelConfig.exe")
        # The installer names a folder with its closing backslash.
        self.assertEqual(workdir.rstrip("\\"), INSTALLED)

    def assert_nothing_left(self, prefix, before):
        """Files and folders exactly as before, and the registry; but for the
        Windows Installer's own empty containers (its package cache, keys
        under ...\\Installer), which every Windows has and which stay once made."""
        files, machine, user = prefix.snapshot()
        self.assertEqual(sorted((files ^ before[0]) - {INSTALLER_CACHE}), [])
        cache = os.path.join(prefix.path, "drive_c", INSTALLER_CACHE)
        if os.path.isdir(cache):
            self.assertEqual(os.listdir(cache), [], "the package cache keeps a package")
        for name, old, new in (("HKLM", before[1], machine), ("HKCU", before[2], user)):
            changed = sorted(k for k in old.keys() & new.keys() if old[k] != new[k])
            removed = sorted(old.keys() - new.keys())
            added = sorted(k for k in new.keys() - old.keys()
                           if (new[k] or "\\Installer" not in k) and not k.startswith(WINE_OWN))
            self.assertEqual((changed, removed, added), ([], [], []), f"{name} after removal")

    def test_properties(self):
        """The version from the build, one upgrade code, a product code of
        each version, per machine."""
        new = msi_properties(ARGS.msi)
        older = msi_properties(ARGS.older_msi)
        self.assertEqual((new["ProductVersion"], older["ProductVersion"]),
                         (ARGS.version, ARGS.older_version))
        self.assertEqual(new["ALLUSERS"], "1")
        self.assertEqual(new["UpgradeCode"], older["UpgradeCode"])
        self.assertNotEqual(new["ProductCode"], older["ProductCode"])

    def test_install_run_uninstall(self):
        prefix = Prefix(self, "install")
        before = prefix.snapshot()
        log = self.install(prefix, ARGS.msi)
        key = self.assert_installed(prefix, ARGS.files, ARGS.version)
        self.assertEqual(key.rsplit("\\", 1)[1], msi_properties(ARGS.msi)["ProductCode"])
        self.assert_shortcut(prefix, log)
        self.uninstall(prefix, ARGS.msi)
        self.assertEqual(prefix.shortcuts(), [])
        self.assertEqual(prefix.products(), {})
        self.assert_nothing_left(prefix, before)

    def test_upgrade_and_downgrade(self):
        prefix = Prefix(self, "upgrade")
        before = prefix.snapshot()
        self.install(prefix, ARGS.older_msi)
        older_key = self.assert_installed(prefix, ARGS.older_files, ARGS.older_version)
        # The vendor puts the updater's distribution beside the programs. It
        # is not the installer's: neither an upgrade nor a removal touches it.
        folder = prefix.unix(INSTALLED)
        for name in UPDATER_FILES:
            path = os.path.join(folder, *name.split("\\"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(name.encode())
        others = sorted({name.split("\\")[0] for name in UPDATER_FILES})
        log = self.install(prefix, ARGS.msi)
        key = self.assert_installed(prefix, ARGS.files, ARGS.version, others)
        self.assertNotEqual(key, older_key)
        self.assert_shortcut(prefix, log)
        # The older version over the newer is refused and changes nothing.
        status, log = prefix.msiexec("/i", ARGS.older_msi)
        self.assertNotEqual(status, 0, "the older version was installed over the newer")
        self.assertEqual(self.assert_installed(prefix, ARGS.files, ARGS.version, others), key)
        self.uninstall(prefix, ARGS.msi)
        self.assertEqual(prefix.products(), {})
        self.assertEqual(prefix.shortcuts(), [])
        self.assertEqual(sorted(os.listdir(folder)), others)
        for name in UPDATER_FILES:
            with open(os.path.join(folder, *name.split("\\")), "rb") as f:
                self.assertEqual(f.read(), name.encode())
        # Without them, nothing is left at all.
        shutil.rmtree(folder)
        self.assert_nothing_left(prefix, before)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("--msi", "--files", "--version", "--older-msi", "--older-files",
                 "--older-version", "--wine-run", "--prefixes"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
