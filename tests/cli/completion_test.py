#!/usr/bin/env python3
"""The bash completion of tarvel in an interactive bash on a terminal: keys
typed as a user types them, Tab included, and the words the command then
receives. Project names with spaces, quotes and "$" must reach tarvel as one
word each, typed bare or inside an open quote.

Usage: completion_test.py --completion FILE --tarvel PROGRAM
Exit status 77 (skipped) without bash or bash-completion.
"""

import argparse
import os
import pty
import select
import shutil
import sys
import tempfile
import time

BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"
PROMPT = "READY> "


class Terminal:
    """An interactive bash on a pseudo-terminal."""

    def __init__(self, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"], env)
        self.output = b""
        # Typed apart, so that the echo of this line is not the prompt.
        self.send(f"PS1='{PROMPT[:3]}''{PROMPT[3:]}'\n")
        self.wait_for_prompt()

    def send(self, text):
        os.write(self.fd, text.encode())

    def read_until(self, marker, timeout=5):
        end = time.monotonic() + timeout
        while marker not in self.output:
            left = end - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"no {marker!r} in {self.output[-500:]!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    self.output += os.read(self.fd, 4096)
                except OSError:
                    break
        found, _, self.output = self.output.partition(marker)
        return found

    def wait_for_prompt(self):
        return self.read_until(PROMPT.encode())

    def run(self, keys):
        """Types `keys` (Tab as \\t), then Enter; the words tarvel got."""
        self.send(keys)
        # Each Tab is answered before the next key, as a user would wait.
        time.sleep(0.5)
        self.send("\n")
        try:
            out = self.wait_for_prompt().decode(errors="replace")
        except TimeoutError:
            # A quote left open: the shell waits for the rest of the line.
            self.send("\x03")
            self.wait_for_prompt()
            return None
        return [line[len("ARG<"):-1] for line in out.replace("\r", "").split("\n")
                if line.startswith("ARG<") and line.endswith(">")]

    def close(self):
        self.send("exit\n")
        os.waitpid(self.pid, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--completion", required=True)
    parser.add_argument("--tarvel", required=True)
    args = parser.parse_args()
    if not shutil.which("bash") or not os.path.exists(BASH_COMPLETION):
        print("skipped: bash and bash-completion are needed")
        return 77

    with tempfile.TemporaryDirectory() as scratch:
        config = os.path.join(scratch, "config")
        app = os.path.join(config, "Tarvel Updater", "App")
        os.makedirs(app)
        for name in ["Sample Editor", "Sample's $Tool", "Other"]:
            with open(os.path.join(app, name + ".ini"), "wb") as f:
                f.write(b"\xef\xbb\xbf[Info]\r\nName=" + name.encode() + b"\r\n")
        bin_dir = os.path.join(scratch, "bin")
        os.makedirs(bin_dir)
        os.symlink(os.path.abspath(args.tarvel), os.path.join(bin_dir, "tarvel"))
        env = {
            "PATH": bin_dir + ":/usr/bin:/bin",
            "HOME": scratch,
            "XDG_CONFIG_HOME": config,
            "TERM": "dumb",
            "INPUTRC": "/dev/null",
            "LANG": "C.UTF-8",
        }
        term = Terminal(env)
        # The program answers the completion's "tarvel list"; anything else
        # shows the words it was given, one a line.
        term.send(f"source {BASH_COMPLETION}; source '{args.completion}'; "
                  "tarvel() { if [ \"$1\" = list ]; then command tarvel \"$@\"; "
                  "else printf 'ARG<%s>\\n' \"$@\"; fi; }; cd /\n")
        term.wait_for_prompt()
        cases = [
            ("a name with a space", "tarvel show Sample\\ E\t", ["show", "Sample Editor"]),
            ("inside an open quote", "tarvel check \"Sample E\t", ["check", "Sample Editor"]),
            ("a quote and a dollar sign", "tarvel set Sample\\'\t NewVersion=2",
             ["set", "Sample's $Tool", "NewVersion=2"]),
            ("a dollar sign inside an open quote", "tarvel show \"Sample'\t",
             ["show", "Sample's $Tool"]),
            ("inside an open single quote", "tarvel show 'Oth\t", ["show", "Other"]),
            ("the one name begun", "tarvel update-txt Oth\t -o x",
             ["update-txt", "Other", "-o", "x"]),
            ("a key after the project", "tarvel set Other NewVers\t2",
             ["set", "Other", "NewVersion=2"]),
            ("a subcommand", "tarvel updater-i\tOther", ["updater-ini", "Other"]),
            ("a check id", "tarvel check Other --skip tool-f\t",
             ["check", "Other", "--skip", "tool-files"]),
        ]
        failures = 0
        for name, keys, expected in cases:
            got = term.run(keys)
            if got != expected:
                failures += 1
                print(f"FAIL {name}: typed {keys!r}, tarvel got {got}, expected {expected}")
            else:
                print(f"ok   {name}: {got}")
        term.close()
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
