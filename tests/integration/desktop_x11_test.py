#!/usr/bin/python3
"""The real program on a real X server (an Xvfb of its own), as a desktop shows it: the
window titles, typing at once into the channel of an irc:// address, with a private chat
arriving meanwhile, and a channel's theme painting the window's pixels, against ngircd on
loopback.

  desktop_x11_test.py NORVUIRC NGIRCD

Exits 77 (skipped) when Xvfb, xdotool, xwd or ngircd is missing, unless CI is set, where
that is a failure.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from irc_peers import Ngircd, RunningUnderCi, User

PROGRAM = ""
NGIRCD = ""
TIMEOUT = 30.0  # the program may run under the sanitizers


def WaitFor(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("waited in vain for " + what)


class Xvfb:
    """Xvfb picks a free display itself (tests run in parallel) and tells it on a pipe."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x700x24", "-nolisten", "tcp"],
            pass_fds=(write,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.Stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def Run(self, *command):
        result = subprocess.run(
            list(command),
            env=dict(os.environ, DISPLAY=self.display),
            capture_output=True,
            text=True,
            timeout=TIMEOUT,
        )
        return result.stdout

    def WindowTitles(self):
        """The titles of the program's windows on the screen, by window id."""
        ids = self.Run("xdotool", "search", "--onlyvisible", "--class", "norvuirc").split()
        return {id: self.Run("xdotool", "getwindowname", id).rstrip("\n") for id in ids}

    def Grab(self, window):
        """The window's pixels as the X server holds them: (width, height, rows of (r, g, b))."""
        dump = subprocess.run(
            ["xwd", "-silent", "-id", window],
            env=dict(os.environ, DISPLAY=self.display),
            capture_output=True,
            timeout=TIMEOUT,
            check=True,
        ).stdout
        return ReadXwd(dump)

    def Stop(self):
        self.process.terminate()
        self.process.wait(10)


def ReadXwd(dump):
    """Reads the 32-bit true-colour XWD dump Xvfb gives: the header (big-endian words), the
    colour map entries, then rows of pixels in the image's byte order."""
    header = struct.unpack(">25I", dump[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks, colours = header[14:17], header[19]
    if bits_per_pixel != 32:
        raise AssertionError(f"expected 32 bits a pixel, got {bits_per_pixel}")
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    start = header_size + 12 * colours
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        line = dump[start + y * bytes_per_line : start + y * bytes_per_line + 4 * width]
        pixels = struct.unpack(f"{order}{width}I", line)
        rows.append([tuple((p & m) >> s for m, s in zip(masks, shifts)) for p in pixels])
    return width, height, rows


class Program:
    def __init__(self, xvfb, home, *arguments):
        self.log = tempfile.TemporaryFile()
        environment = dict(os.environ, DISPLAY=xvfb.display, QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen(
            [PROGRAM, "--home", home, *arguments],
            env=environment,
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )

    def Stop(self):
        """SIGTERM, the normal way out; the exit code."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode

    def Output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", errors="replace")


class DesktopTest(unittest.TestCase):
    def setUp(self):
        self.xvfb = Xvfb()
        self.addCleanup(self.xvfb.Stop)
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.home = os.path.join(folder.name, "home")
        os.mkdir(self.home)

    def Write(self, name, text):
        with open(os.path.join(self.home, name), "w", encoding="utf-8") as file:
            file.write(text)

    def Type(self, text):
        """Typed into whatever has the keyboard, then Enter."""
        self.xvfb.Run("xdotool", "type", "--delay", "10", text)
        self.xvfb.Run("xdotool", "key", "Return")

    def Start(self, *arguments):
        program = Program(self.xvfb, self.home, *arguments)
        self.addCleanup(program.log.close)
        self.addCleanup(program.Stop)
        return program

    def test_window_titles_are_the_programs_own_without_a_suffix(self):
        # No server list: the start-up warning opens a message box beside the window.
        self.Write("norvu.ini", "[USER]\nnicks=Ada,\nlastnick=Ada\n")
        program = self.Start()
        WaitFor(lambda: len(self.xvfb.WindowTitles()) >= 2, "the main window and the message box")
        titles = sorted(self.xvfb.WindowTitles().values())
        self.assertEqual(titles, ["NorvuIRC 2.00b3", "NorvuIRC v2.00b3"], program.Output())
        self.assertEqual(program.Stop(), 0, program.Output())

    def test_the_url_channel_takes_what_is_typed_and_a_private_chat_steals_nothing(self):
        server = Ngircd(NGIRCD)
        self.addCleanup(server.folder.cleanup)
        self.addCleanup(server.Stop)
        watcher = User(server.port, "watcher")
        self.addCleanup(watcher.Close)
        watcher.Send("JOIN #norvu")
        watcher.Expect(lambda w: w[1] == "366", "the end of the names")
        # Every chat is logged: its log file tells that it has opened.
        self.Write("norvu.ini", "[USER]\nnicks=Ada,\nlastnick=Ada\n[MISC]\nautolog=1\n")
        self.Write("nrvsrvs.txt", "SERVER LIST\r\n\tLocal\r\n")
        logs = os.path.join(self.home, "logs")
        program = self.Start(f"irc://127.0.0.1:{server.port}/#norvu")
        window = WaitFor(lambda: next(iter(self.xvfb.WindowTitles()), None), "the window")
        # The desktop gives the window the keyboard; where the typing goes inside it is ours.
        self.xvfb.Run("xdotool", "windowfocus", "--sync", window)
        watcher.Expect(lambda w: w[:3] == ["Ada", "JOIN", "#norvu"], "the program's join", TIMEOUT)
        WaitFor(lambda: os.path.isdir(logs) and os.listdir(logs), "the chat of #norvu")
        self.Type("hello from the desktop")
        said = watcher.Expect(lambda w: w[:2] == ["Ada", "PRIVMSG"], "the first line", TIMEOUT)
        self.assertEqual(said[2:], ["#norvu", "hello from the desktop"], program.Output())

        # A private chat that someone else opens does not take the keyboard away.
        watcher.Send("PRIVMSG Ada :psst")
        WaitFor(lambda: len(os.listdir(logs)) >= 2, "the private chat")
        self.Type("still in the channel")
        said = watcher.Expect(lambda w: w[:2] == ["Ada", "PRIVMSG"], "the next line", TIMEOUT)
        self.assertEqual(said[2:], ["#norvu", "still in the channel"], program.Output())
        self.assertEqual(program.Stop(), 0, program.Output())

    def test_a_channel_theme_with_a_red_background_paints_the_chat_view_red(self):
        server = Ngircd(NGIRCD)
        self.addCleanup(server.folder.cleanup)
        self.addCleanup(server.Stop)
        os.mkdir(os.path.join(self.home, "themes"))
        # Colours are stored blue-green-red: 255 is pure red.
        self.Write(os.path.join("themes", "red.nth"), "[TEXT]\nbackcolor=255\n")
        self.Write(
            "norvu.ini",
            "[USER]\nnicks=Ada,\nlastnick=Ada\n[DISPLAY]\nlasttheme=0\n0=red,CH!unused!\n",
        )
        self.Write("nrvsrvs.txt", "SERVER LIST\r\n\tLocal\r\n")
        program = self.Start(f"irc://127.0.0.1:{server.port}/#norvu")
        window = WaitFor(lambda: next(iter(self.xvfb.WindowTitles()), None), "the window")

        def RedPixels():
            width, height, rows = self.xvfb.Grab(window)
            red = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p == (255, 0, 0)]
            return (width, height, red) if len(red) > width * height // 5 else None

        # The channel opens, is shown, and its view takes the theme.
        width, height, red = WaitFor(RedPixels, "a red chat view", TIMEOUT)
        xs = [x for x, _ in red]
        ys = [y for _, y in red]
        # One large red area right of the picker (which keeps its own colours).
        self.assertGreater(max(xs) - min(xs), width // 2, program.Output())
        self.assertGreater(max(ys) - min(ys), height // 2, program.Output())
        self.assertGreater(min(xs), 100, program.Output())
        self.assertEqual(program.Stop(), 0, program.Output())


def main():
    global PROGRAM, NGIRCD
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    PROGRAM, NGIRCD = sys.argv[1], sys.argv[2]
    missing = [tool for tool in ("Xvfb", "xdotool", "xwd") if shutil.which(tool) is None]
    if not os.access(NGIRCD, os.X_OK):
        missing.append(NGIRCD)
    if missing:
        print("missing: " + ", ".join(missing))
        sys.exit(1 if RunningUnderCi() else 77)
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
