#!/usr/bin/python3
"""The demo companion against a real ngircd on loopback, with a raw socket playing the user.

  demo_companion_test.py COMPANION NGIRCD

Exits 77 (skipped) when ngircd is missing, unless CI is set, where that is a failure.
"""

import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from irc_peers import TIMEOUT, Ngircd, RunningUnderCi, User

COMPANION = ""
NGIRCD = ""
COLOUR, CTCP = "\x03", "\x01"


class Companion:
    def __init__(self, port, channel="#norvu", wait=2):
        self.ready = tempfile.NamedTemporaryFile(delete=False)
        self.ready.close()
        os.unlink(self.ready.name)
        self.result = None
        self.process = subprocess.Popen(
            [COMPANION, "--port", str(port), "--channel", channel, "--wait", str(wait),
             "--ready", self.ready.name],
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            text=True,
            errors="replace",
        )

    def Nick(self):
        """Waits until the companion sits in its channel, and gives its nickname."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline and self.process.poll() is None:
            if os.path.exists(self.ready.name):
                with open(self.ready.name, encoding="utf-8") as ready:
                    nick = ready.read().strip()
                if nick:
                    return nick
            time.sleep(0.05)
        raise AssertionError("the companion did not join: " + self.Finish()[1])

    def Finish(self, timeout=TIMEOUT):
        """Waits for the companion to end (killed after timeout); its exit code and output."""
        if self.result is None:
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
            out, err = self.process.communicate()
            self.result = self.process.returncode, out + err
            if os.path.exists(self.ready.name):
                os.unlink(self.ready.name)
        return self.result


class DemoCompanionTest(unittest.TestCase):
    def setUp(self):
        self.server = Ngircd(NGIRCD)
        self.addCleanup(self.server.folder.cleanup)
        self.addCleanup(self.server.Stop)

    def StartCompanion(self, **kwargs):
        companion = Companion(self.server.port, **kwargs)
        self.addCleanup(companion.Finish, 0)
        return companion

    def test_a_user_who_joins_is_made_operator_greeted_and_answered(self):
        companion = self.StartCompanion()
        bot = companion.Nick()
        user = User(self.server.port, "tester")
        self.addCleanup(user.Close)
        user.Send("JOIN #norvu")
        names = user.Expect(lambda w: w[1] == "353", "the names")
        self.assertIn("@" + bot, names[-1].split(), "the companion joined first, so it is operator")

        user.Expect(lambda w: w[:4] == [bot, "MODE", "#norvu", "+o"] and w[4] == "tester", "+o")
        greeting = user.Expect(lambda w: w[:3] == [bot, "PRIVMSG", "#norvu"], "the greeting")[-1]
        self.assertIn(COLOUR, greeting)
        self.assertIn("https://", greeting)
        action = user.Expect(lambda w: w[:3] == [bot, "PRIVMSG", "#norvu"], "the action")[-1]
        self.assertEqual(action, f"{CTCP}ACTION waves at tester{CTCP}")
        user.Expect(lambda w: w[:3] == [bot, "TOPIC", "#norvu"] and "tester" in w[-1], "a topic")
        user.Expect(lambda w: w[:3] == [bot, "PRIVMSG", "tester"], "the private message")

        user.Send(f"PRIVMSG {bot} :hello there")
        answer = user.Expect(
            lambda w: w[:3] == [bot, "PRIVMSG", "tester"] and w[-1].startswith("You said"), "an answer"
        )[-1]
        self.assertIn("hello there", answer)
        user.Send("PRIVMSG #norvu :anyone here?")
        user.Expect(lambda w: w[:3] == [bot, "PRIVMSG", "#norvu"] and "tester" in w[-1], "a reply")

        for request, check in [
            ("VERSION", lambda reply: "NorvuIRC demo companion" in reply),
            ("PING 12345", lambda reply: reply == "PING 12345"),
            ("TIME", lambda reply: reply.startswith("TIME ") and len(reply) > 10),
        ]:
            user.Send(f"PRIVMSG {bot} :{CTCP}{request}{CTCP}")
            reply = user.Expect(lambda w: w[:3] == [bot, "NOTICE", "tester"], request)[-1]
            self.assertTrue(reply.startswith(CTCP) and reply.endswith(CTCP), reply)
            self.assertTrue(check(reply.strip(CTCP)), f"{request}: {reply!r}")

        user.Close()
        self.server.Stop()
        code, printed = companion.Finish()
        self.assertEqual((code, printed), (0, ""), "it stops with the server, quietly")

    def test_a_new_user_is_offered_a_dcc_chat_and_a_file_that_can_be_resumed(self):
        companion = self.StartCompanion()
        bot = companion.Nick()
        whole, resumed = User(self.server.port, "whole"), User(self.server.port, "resumed")
        self.addCleanup(whole.Close)
        self.addCleanup(resumed.Close)
        offers = {}
        for user in (whole, resumed):
            user.Send("JOIN #norvu")
        for user in (whole, resumed):
            note = user.Expect(lambda w: w[:3] == [bot, "PRIVMSG", user.nick] and "DCC" in w[-1], "a note")
            self.assertIn("DCC chat", note[-1])
            chat = DccOffer(user, bot, "CHAT")
            send = DccOffer(user, bot, "SEND")
            self.assertEqual(send[2], "norvu-demo.txt")
            offers[user.nick] = chat, send

        # The chat: a greeting, an answer to a line and to an action.
        chat = offers["whole"][0]
        with socket.create_connection((DecodeAddress(chat[3]), int(chat[4])), TIMEOUT) as line:
            lines = line.makefile("rb")
            self.assertIn(b"DCC chat", lines.readline())
            line.sendall(b"hello over dcc\r\n")
            self.assertIn(b"You said hello over dcc", lines.readline())
            line.sendall(b"CTCP_MESSAGE \x01ACTION waves\x01\n")
            self.assertEqual(lines.readline(), b"\x01ACTION smiles at whole\x01\n")

        # A chat the user offers is taken as well.
        with socket.create_server(("127.0.0.1", 0)) as listener:
            listener.settimeout(TIMEOUT)
            port = listener.getsockname()[1]
            whole.Send(f"PRIVMSG {bot} :{CTCP}DCC CHAT chat 2130706433 {port}{CTCP}")
            taken, _ = listener.accept()
            with taken:
                taken.settimeout(TIMEOUT)
                lines = taken.makefile("rb")
                self.assertIn(b"DCC chat", lines.readline())
                taken.sendall(b"again\n")
                self.assertIn(b"You said again", lines.readline())

        # The whole file, acknowledged; then the sender closes.
        send = offers["whole"][1]
        size = int(send[5])
        data = Receive(DecodeAddress(send[3]), int(send[4]), size)
        self.assertEqual(len(data), size)
        self.assertTrue(data.startswith(b"Hello from NorvuBot"))

        # A resume: the ACCEPT echoes port and position, and only the rest comes.
        send = offers["resumed"][1]
        resumed.Send(f"PRIVMSG {bot} :{CTCP}DCC RESUME norvu-demo.txt {send[4]} 100{CTCP}")
        accept = resumed.Expect(lambda w: w[:3] == [bot, "PRIVMSG", "resumed"] and "ACCEPT" in w[-1], "ACCEPT")
        self.assertEqual(accept[-1], f"{CTCP}DCC ACCEPT norvu-demo.txt {send[4]} 100{CTCP}")
        self.assertEqual(Receive(DecodeAddress(send[3]), int(send[4]), size, start=100), data[100:])

    def test_files_the_user_offers_are_taken_from_loopback_and_reported(self):
        companion = self.StartCompanion()
        bot = companion.Nick()
        user = User(self.server.port, "giver")
        self.addCleanup(user.Close)

        def Said(what):
            return user.Expect(lambda w: w[:3] == [bot, "PRIVMSG", "giver"], what)[-1]

        def Offer(name, size, address=2130706433, port=None):
            listener = socket.create_server(("127.0.0.1", 0))
            listener.settimeout(TIMEOUT)
            self.addCleanup(listener.close)
            port = port or listener.getsockname()[1]
            user.Send(f"PRIVMSG {bot} :{CTCP}DCC SEND {name} {address} {port} {size}{CTCP}")
            return listener

        # A quoted name with blanks, sent whole: every acknowledgement counts what arrived.
        data = os.urandom(300_000)
        with Offer('"two words.bin"', len(data)).accept()[0] as connection:
            connection.settimeout(TIMEOUT)
            connection.sendall(data)
            acknowledged = b""
            while len(acknowledged) < 4 or int.from_bytes(acknowledged[-4:], "big") < len(data):
                portion = connection.recv(4096)
                self.assertTrue(portion, "closed before the last acknowledgement")
                acknowledged += portion
            self.assertEqual(len(acknowledged) % 4, 0)
            self.assertEqual(int.from_bytes(acknowledged[-4:], "big"), len(data))
        said = Said("what arrived")
        self.assertIn("two words.bin", said)
        self.assertIn(f"({len(data)} bytes)", said)

        # One that stops half way is told as such; a path in its name is dropped.
        with Offer("../../etc/half.txt", 1000).accept()[0] as connection:
            connection.sendall(b"x" * 400)
            connection.shutdown(socket.SHUT_WR)
            connection.settimeout(TIMEOUT)
            while connection.recv(4096):
                pass
        said = Said("a stopped receive")
        self.assertIn("half.txt stopped after 400 of 1000 bytes", said)
        self.assertNotIn("etc", said)

        # An offer from another host, or of a file over the cap, is never taken; only the
        # latter is answered.
        far = Offer("far.bin", 10 * 2**20 + 1, address=167772161)  # 10.0.0.1
        big = Offer("big.bin", 10 * 2**20 + 1)
        said = Said("a refusal")
        self.assertIn("big.bin has 10485761 bytes", said)
        for listener in (far, big):
            listener.settimeout(0.2)
            self.assertRaises(socket.timeout, listener.accept)
        self.assertIsNone(companion.process.poll(), "the companion still runs")

    def test_odd_input_is_survived(self):
        companion = self.StartCompanion()
        bot = companion.Nick()
        user = User(self.server.port, "oddity")
        self.addCleanup(user.Close)
        for odd in [
            b"PRIVMSG %s :\x01\x01",
            b"PRIVMSG %s :\x01",
            b"PRIVMSG %s :\x01VERSION",
            b"PRIVMSG %s :\x01PING",
            b"PRIVMSG %s :\xff\xfe\x80 not utf-8 \xc3",
            b"PRIVMSG %s ::::",
            b"PRIVMSG %s :" + b"x" * 480,
            b"NOTICE %s :\x01VERSION\x01",
        ]:
            user.SendBytes(odd % bot.encode())
        user.Send(f"PRIVMSG {bot} :{CTCP}VERSION{CTCP}")
        user.Expect(lambda w: w[:3] == [bot, "NOTICE", "oddity"] and "VERSION Norvu" in w[-1], "VERSION")
        self.assertIsNone(companion.process.poll(), "the companion still runs")
        self.assertEqual(companion.Finish(0.1)[1], "")

    def test_a_taken_nickname_is_replaced(self):
        squatter = User(self.server.port, "NorvuBot")
        self.addCleanup(squatter.Close)
        companion = self.StartCompanion(channel="#clash")
        bot = companion.Nick()
        self.assertNotEqual(bot.lower(), "norvubot")
        squatter.Send("JOIN #clash")
        squatter.Expect(lambda w: w[:3] == [bot, "MODE", "#clash"] and w[3:5] == ["+o", "NorvuBot"], "+o")

    def test_it_waits_for_the_server_then_gives_up(self):
        port = self.server.port
        self.server.Stop()
        started = time.monotonic()
        code, printed = Companion(port, wait=1).Finish()
        self.assertEqual(code, 1)
        self.assertIn("no IRC server", printed)
        self.assertGreaterEqual(time.monotonic() - started, 1.0, "it waited before giving up")


def DccOffer(user, bot, kind):
    """The words of bot's DCC offer of kind: ["DCC", kind, argument, address, port, ...]."""
    text = user.Expect(
        lambda w: w[:3] == [bot, "PRIVMSG", user.nick] and w[-1].startswith(f"{CTCP}DCC {kind} "),
        f"a DCC {kind} offer",
    )[-1]
    return text.strip(CTCP).split()


def DecodeAddress(number):
    return socket.inet_ntoa(int(number).to_bytes(4, "big"))


def Receive(host, port, size, start=0):
    """Takes a DCC file from start, acknowledges each portion, and waits for the sender's close."""
    data = b""
    with socket.create_connection((host, port), TIMEOUT) as connection:
        while True:
            portion = connection.recv(65536)
            if not portion:
                return data
            data += portion
            connection.sendall(((start + len(data)) % 2**32).to_bytes(4, "big"))
            if start + len(data) > size:
                raise AssertionError(f"{len(data)} bytes from {start}, past the size {size}")


def main():
    global COMPANION, NGIRCD
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    COMPANION, NGIRCD = sys.argv[1], sys.argv[2]
    if not os.access(NGIRCD, os.X_OK):
        print(f"ngircd is not installed at {NGIRCD}")
        sys.exit(1 if RunningUnderCi() else 77)
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
