"""What the browser tests share: the timing software on 127.0.0.1 and the program under test,
with a home of its own."""

import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

PATIENCE = 45


def result_line(bib, name, time_text='00:31:45', nation='FRA', race='10KM'):
    return ('kq06\\1\\10.0\\%s\\%s\\1\\1\\1\\%d\\%s\\Julien\\M\\SEM\\Senior\\AC Rennes\\%s\\20\\2'
            % (nation, race, bib, name, time_text))


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def wait_until(condition, timeout=PATIENCE):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


class TimingServer:
    """The timing software: accepts the program's connections and sends them lines."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(('127.0.0.1', 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.peers = []
        self.lock = threading.Lock()
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                peer, _ = self.listener.accept()
            except OSError:
                return
            with self.lock:
                self.peers.append(peer)

    def connections(self):
        with self.lock:
            return len(self.peers)

    def send(self, *lines):
        data = ''.join(line + '\r\n' for line in lines).encode('cp1252')
        with self.lock:
            self.peers[-1].sendall(data)


class Program:
    """The program under test with a home of its own: its data folder, settings and log there."""

    def __init__(self, program):
        self.program = program
        self.home = tempfile.mkdtemp(prefix='brevane-browser-')
        for folder in ('data/Ostrel/Brevane', 'config', 'cache', 'run'):
            os.makedirs(os.path.join(self.home, folder), exist_ok=True)
        os.chmod(os.path.join(self.home, 'run'), 0o700)
        self.data = os.path.join(self.home, 'data/Ostrel/Brevane')
        self.process = None

    def write_settings(self, text):
        with open(os.path.join(self.data, 'Brevane.ini'), 'w', encoding='cp1252') as file:
            file.write(text)

    def log(self):
        try:
            with open(os.path.join(self.data, 'logfiles/Brevane.log'), encoding='cp1252') as file:
                return file.read()
        except OSError:
            return ''

    def remove(self):
        self.stop()
        shutil.rmtree(self.home, ignore_errors=True)

    def start(self, prefix=(), platform='xcb'):
        """`prefix` goes before the command, for instance taskset and its processors."""
        environment = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, 'data'),
                           XDG_CONFIG_HOME=os.path.join(self.home, 'config'),
                           XDG_CACHE_HOME=os.path.join(self.home, 'cache'),
                           XDG_RUNTIME_DIR=os.path.join(self.home, 'run'), QT_QPA_PLATFORM=platform)
        environment.pop('DBUS_SESSION_BUS_ADDRESS', None)
        self.process = subprocess.Popen(list(prefix) + [self.program], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def running(self):
        return self.process is not None and self.process.poll() is None

    def stop(self):
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()
