"""What the drivers share: the running program pinned with a home of its own, fed as the timing
software on 127.0.0.1, its lines with a runner's name the pages and readers look for, and the
figures' percentiles and load average."""

import os
import shutil
import socket
import subprocess
import tempfile
import time

from brevane_harness.venue import free_port


def runner_line(bib):
    return ('kq06\\1\\10.0\\FRA\\10KM\\%d\\1\\1\\%d\\RUNNER%d\\Julien\\M\\SEM\\Senior\\AC Rennes\\00:31:45\\20\\2'
            % (bib, bib, bib))


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * (len(ordered) - 1) + 0.5))] if ordered else float('nan')


def load_average():
    return open('/proc/loadavg').read().split()[:3]


class Program:
    """`settings` go at the end of its settings file."""

    def __init__(self, binary, cpus, settings=''):
        self.home = tempfile.mkdtemp(prefix='brevane-web-driver-')
        self.data = os.path.join(self.home, 'data/Ostrel/Brevane')
        os.makedirs(self.data)
        os.makedirs(os.path.join(self.home, 'run'), mode=0o700)
        self.listener = socket.socket()
        self.listener.bind(('127.0.0.1', 0))
        self.listener.listen(1)
        self.web_port = free_port()
        with open(os.path.join(self.data, 'Brevane.ini'), 'w') as ini:
            ini.write('[Connection]\nHost=127.0.0.1\nPort=%d\nReconnectSeconds=1\n'
                      '[Web]\nEnabled=1\nPort=%d\nAddress=127.0.0.1\n[2Mon]\nDisplayMode=1\n%s'
                      % (self.listener.getsockname()[1], self.web_port, settings))
        environment = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, 'data'),
                           XDG_RUNTIME_DIR=os.path.join(self.home, 'run'))
        environment.setdefault('QT_QPA_PLATFORM', 'offscreen')
        prefix = ['taskset', '-c', cpus] if cpus else []
        self.process = subprocess.Popen(prefix + [binary], env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.listener.settimeout(30)
        self.timing, _ = self.listener.accept()
        deadline = time.monotonic() + 30
        while not self.listening() and time.monotonic() < deadline:
            time.sleep(0.05)

    def listening(self):
        try:
            with socket.create_connection(('127.0.0.1', self.web_port), timeout=1):
                return True
        except OSError:
            return False

    def cpu_seconds(self):
        fields = open('/proc/%d/stat' % self.process.pid).read().rsplit(')', 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')

    def resident_kb(self):
        for line in open('/proc/%d/status' % self.process.pid):
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
        return 0

    def stop(self):
        self.process.terminate()
        self.process.wait(15)
        shutil.rmtree(self.home, ignore_errors=True)
