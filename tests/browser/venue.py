"""The program as the browser display's tests run it (tests/browser/browser_test.py), for the other
browser tests: a home of its own, a timing server on 127.0.0.1, the web display on a free loopback
port, and plain HTTP requests to it."""

import os
import shutil
import tempfile
import urllib.error
import urllib.request

import browser_test
from browser_test import BrowserDisplayTest, Program, TimingServer, free_port, wait_until


def res_line(bib, name, time_text, status=2):
    """A "RES:1" line of race 10KM; status 1 makes it a time correction."""
    return ('RES:1 a\\b\\1\\5.0\\FRA\\10KM\\3\\2\\1\\%d\\%s\\Lea\\F\\SEF\\Senior\\ASC\\%s\\20\\%d'
            % (bib, name, time_text, status))


class Venue:
    def __init__(self, program):
        browser_test.OPTIONS.program = program
        self.home = tempfile.mkdtemp(prefix='brevane-venue-')
        for folder in ('data/Ostrel/Brevane', 'config', 'cache', 'run'):
            os.makedirs(os.path.join(self.home, folder), exist_ok=True)
        os.chmod(os.path.join(self.home, 'run'), 0o700)
        self.data = os.path.join(self.home, 'data/Ostrel/Brevane')
        self.timing = TimingServer()
        self.web_port = free_port()
        # The display test's settings: full screen at 1280 x 800, five lines, a flag and the bib
        # on the left, the name on the right, nothing down the middle; and VIP.mon.
        BrowserDisplayTest.write_settings.__func__(self)
        self.program = Program(self.home)
        self.program.start()
        if not wait_until(lambda: self.timing.connections() == 1):
            raise RuntimeError('the program did not connect')
        if not wait_until(lambda: 'Web display: listening' in self.log()):
            raise RuntimeError(self.log())

    def stop(self):
        self.program.stop()
        shutil.rmtree(self.home, ignore_errors=True)

    def log(self):
        try:
            with open(os.path.join(self.data, 'logfiles/Brevane.log'), encoding='cp1252') as file:
                return file.read()
        except OSError:
            return ''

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
