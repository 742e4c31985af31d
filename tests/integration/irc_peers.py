"""What the Python integration tests share: ngircd on loopback and a raw IRC connection."""

import os
import socket
import subprocess
import tempfile
import time

TIMEOUT = 10.0  # seconds for any one expected line


def RunningUnderCi():
    return os.environ.get("CI", "").strip().lower() not in ("", "0", "false")


def FreeLoopbackPort():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Ngircd:
    """ngircd on a port that was free a moment ago; a port taken meanwhile is tried again."""

    def __init__(self, binary):
        self.binary = binary
        self.folder = tempfile.TemporaryDirectory()
        os.chmod(self.folder.name, 0o755)  # as root ngircd reads its config as "nobody"
        for _ in range(5):
            self.port = FreeLoopbackPort()
            if self.StartOn(self.port):
                return
        raise RuntimeError("ngircd found every port taken")

    def StartOn(self, port):
        config = os.path.join(self.folder.name, "ngircd.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(
                "[Global]\nName = irc.test.local\nInfo = test\nListen = 127.0.0.1\n"
                f"Ports = {port}\nMotdPhrase = test\n[Limits]\nMaxConnectionsIP = 0\n"
                "MaxJoins = 0\nMaxNickLength = 30\nMaxPenaltyTime = 0\n"
                "[Options]\nPAM = no\nDNS = no\nIdent = no\nRequireAuthPing = no\n"
            )
        os.chmod(config, 0o644)
        self.process = subprocess.Popen(
            [self.binary, "-n", "-f", config],
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            text=True,
            errors="replace",
        )
        listening = f"Now listening on [127.0.0.1]:{port} "
        output = ""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            line = self.process.stdout.readline()
            output += line
            if listening in line:
                return True
            if not line and self.process.poll() is not None:
                break
        self.Stop()
        if "Address already in use" in output:
            return False
        raise RuntimeError("ngircd did not start:\n" + output)

    def Stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(5)
        self.process.stdout.close()


class User:
    """A raw IRC connection: what it was sent is kept, so a failed wait shows it all."""

    def __init__(self, port, nick):
        self.sock = socket.create_connection(("127.0.0.1", port), TIMEOUT)
        self.nick = nick
        self.pending = b""
        self.seen = []
        self.Send(f"NICK {nick}")
        self.Send(f"USER {nick} 0 * :test user")
        self.Expect(lambda w: w[1] == "001")

    def Send(self, line):
        self.sock.sendall(line.encode("utf-8", errors="surrogateescape") + b"\r\n")

    def SendBytes(self, data):
        self.sock.sendall(data + b"\r\n")

    def Expect(self, matches, what="a line", timeout=TIMEOUT):
        """Reads until a line whose words (source, command, params..., text) match."""
        deadline = time.monotonic() + timeout
        while True:
            while b"\n" in self.pending:
                raw, self.pending = self.pending.split(b"\n", 1)
                line = raw.rstrip(b"\r").decode("utf-8", errors="replace")
                self.seen.append(line)
                words = Words(line)
                if words[1] == "PING":
                    self.Send("PONG :" + words[-1])
                elif matches(words):
                    return words
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"{self.nick} never got {what}; it got:\n" + "\n".join(self.seen))
            self.sock.settimeout(left)
            try:
                data = self.sock.recv(4096)
            except socket.timeout:
                continue
            if not data:
                raise AssertionError(f"{self.nick} lost the connection waiting for {what}")
            self.pending += data

    def Close(self):
        self.sock.close()


def Words(line):
    """[source nick, command, params..., trailing text]."""
    source = ""
    if line.startswith(":"):
        prefix, _, line = line.partition(" ")
        source = prefix[1:].split("!", 1)[0]
    line, _, text = line.partition(" :")
    return [source] + line.split() + [text]
