"""Starting `zid-coordinator serve` for a test: on a free loopback port, reading the address
from its first line, stopped on every way out (a context manager; kill -9 as a last resort)."""

import re
import subprocess
import time

ADDRESS = re.compile(r"正在 (\S+:\d+) 上提供服务")


class Served:
    def __init__(self, program, db, *extra, listen="127.0.0.1:0"):
        self.command = [program, "serve", "--listen", listen, "--db", db, *extra]
        self.process = None
        self.address = None

    def start(self):
        self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        first = self.process.stdout.readline()
        match = ADDRESS.search(first)
        if not match:
            self.stop()
            raise RuntimeError("the server did not start: " + first + self.process.stderr.read())
        self.address = match.group(1)
        return self

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdout, self.process.stderr) if self.process else ():
            stream.close()

    def kill(self):
        """kill -9: no chance to finish anything."""
        self.process.kill()
        self.process.wait()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def wait_for(condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return False
