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
import urllib.error
import urllib.request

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


def write_display_settings(program, timing_port, web_port, more='', address='127.0.0.1'):
    """The browser display's settings: full screen on the 1280 x 800 screen, five lines, a flag and
    the bib on the left, the name on the right, nothing in the middle, so that a column down the
    middle shows the bands alone; and VIP.mon, three lines in another font."""
    positions = {position: ('', 0, '255,255,255') for position in (
        'TopLeft', 'CenterLeft', 'BottomLeft', 'TopCenter', 'CenterCenter', 'BottomCenter',
        'TopRight', 'CenterRight', 'BottomRight')}
    positions['CenterLeft'] = ('$$FLAG $$NUMBER', 40, '255,215,0')
    positions['CenterRight'] = ('$$LASTNAME', 40, '255,255,255')
    layout = ''.join('%s.Format=\xa4%s\xa4\n%s.Height=%d\n%s.RGB=%s\n' % (
        name, text, name, height, name, colour) for name, (text, height, colour) in positions.items())
    program.write_settings('[Connection]\nHost=127.0.0.1\nPort=%d\nReconnectSeconds=3\n[Settings]\nLogLevel=100\n'
                           '[Web]\nEnabled=1\nPort=%d\nAddress=%s\n'
                           '[2Mon]\nDisplayMode=2\nGlobal.Lines=5\nGlobal.Font=Arial\n%s%s'
                           % (timing_port, web_port, address, layout, more))
    with open(os.path.join(program.data, 'VIP.mon'), 'w', encoding='cp1252') as file:
        file.write('[2Mon]\nGlobal.Lines=3\nGlobal.Font=Verdana\n' + layout)


def res_line(bib, name, time_text, status=2):
    """A "RES:1" line of race 10KM; status 1 makes it a time correction."""
    return ('RES:1 a\\b\\1\\5.0\\FRA\\10KM\\3\\2\\1\\%d\\%s\\Lea\\F\\SEF\\Senior\\ASC\\%s\\20\\%d'
            % (bib, name, time_text, status))


class WebVenue:
    """The program with the browser display's settings, connected to a timing server, its web
    display on a free loopback port; and plain HTTP requests to it or to a proxy in front.
    `settings` go at the end of the settings file; `address` is where the web display listens."""

    def __init__(self, program, settings='', address='127.0.0.1'):
        self.timing = TimingServer()
        self.web_port = free_port()
        self.program = Program(program)
        write_display_settings(self.program, self.timing.port, self.web_port, settings, address)
        self.program.start()
        if not wait_until(lambda: self.timing.connections() == 1):
            self.program.remove()
            raise RuntimeError('the program did not connect')
        if not wait_until(lambda: 'Web display: listening' in self.program.log()):
            self.program.remove()
            raise RuntimeError(self.program.log())

    def stop(self):
        self.program.remove()

    def send(self, *lines):
        self.timing.send(*lines)

    def url(self, target, port=None):
        return 'http://127.0.0.1:%d%s' % (port or self.web_port, target)

    def get(self, target, port=None):
        """(status, headers, body) of a GET, whatever the status."""
        try:
            with urllib.request.urlopen(self.url(target, port), timeout=30) as answer:
                return answer.status, answer.headers, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()
