#!/usr/bin/env python3
"""The browser display as a venue uses it: the program under Xvfb, fed by a timing server on
127.0.0.1, its page opened in Debian's headless chromium; then 200 pages at once, hostile clients,
and a restart of the program under an open page. Run by ctest under tests/e2e/RunUnderXvfb.sh."""

import asyncio
import collections
import os
import socket
import subprocess
import time
import unittest

import websockets

from brevane_harness.testmain import OPTIONS, main
from brevane_harness.cdp import Browser
from brevane_harness.venue import (PATIENCE, Program, TimingServer, free_port, result_line, wait_until,
                                   write_display_settings)

WIDTH, HEIGHT = 1280, 800


def rgb_pixels(source):
    """The pixels of a picture file (or of the X screen for None) as rows of (r, g, b)."""
    command = ['import', '-window', 'root'] if source is None else ['convert', source]
    raw = subprocess.run(command + ['-depth', '8', 'rgb:-'], check=True, capture_output=True).stdout
    width = WIDTH
    return [[tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(len(raw) // (3 * width))]


def column(pixels, x):
    return [row[x] for row in pixels]


def bands(colours, background):
    """The runs of one colour other than the background down a column, as (colour, length)."""
    runs = []
    for colour in colours:
        if runs and runs[-1][0] == colour:
            runs[-1][1] += 1
        else:
            runs.append([colour, 1])
    return [(colour, length) for colour, length in runs if colour != background and length > 20]


BACKGROUND = (12, 12, 0)


class BrowserDisplayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = Program(OPTIONS.program)
        cls.data = cls.program.data
        cls.timing = TimingServer()
        cls.web_port = free_port()
        cls.write_settings()
        cls.program.start()
        cls.loop = asyncio.new_event_loop()
        cls.browser = Browser()
        cls.loop.run_until_complete(cls.browser.start())
        cls.sent = 0
        assert wait_until(lambda: cls.timing.connections() == 1), 'the program did not connect'
        assert wait_until(lambda: 'Web display: listening' in cls.log()), cls.log()

    @classmethod
    def tearDownClass(cls):
        cls.loop.run_until_complete(cls.browser.stop())
        cls.loop.close()
        cls.program.remove()

    @classmethod
    def write_settings(cls):
        write_display_settings(cls.program, cls.timing.port, cls.web_port)

    @classmethod
    def log(cls):
        return cls.program.log()

    @classmethod
    def send_results(cls, *names):
        lines = []
        for name in names:
            cls.sent += 1
            lines.append(result_line(100 + cls.sent, name, '00:31:%02d' % (cls.sent % 60)))
        cls.timing.send(*lines)

    def url(self, query='?size=%dx%d' % (WIDTH, HEIGHT)):
        return 'http://127.0.0.1:%d/%s' % (self.web_port, query)

    def run_async(self, coroutine):
        return self.loop.run_until_complete(coroutine)

    def page_shows(self, text, timeout=PATIENCE):
        return self.run_async(self.browser.wait_for(
            'window.brevane && window.brevane.texts.includes(%r)' % text, timeout))

    def shot(self, name):
        path = os.path.join(OPTIONS.output, name)
        self.run_async(self.browser.screenshot(path))
        return path

    def test_1_a_sent_result_appears_in_the_page_as_in_the_window(self):
        self.send_results('MARTIN', 'PEETERS', 'DURAND')
        self.run_async(self.browser.open(self.url(), WIDTH, HEIGHT))
        self.assertTrue(self.page_shows('DURAND'), 'the last result never reached the page')
        self.assertTrue(self.run_async(self.browser.wait_for('window.brevane.pictures > 0', 10)),
                        'the flag was not loaded')
        # The window has drawn them too once the log says the last one was handled.
        self.assertTrue(wait_until(lambda: self.log().count('Handling new result') >= self.sent))
        time.sleep(0.5)
        page = rgb_pixels(self.shot('page-results.png'))
        window = rgb_pixels(None)
        subprocess.run(['import', '-window', 'root', os.path.join(OPTIONS.output, 'window-results.png')])

        # The name in white on the right, the bib in gold on the left: in the page's pixels.
        whites = sum(row[x] == (255, 255, 255) for row in page for x in range(WIDTH // 2, WIDTH))
        golds = sum(row[x] == (255, 215, 0) for row in page for x in range(0, WIDTH // 2))
        self.assertGreater(whites, 200)
        self.assertGreater(golds, 100)

        # Down the middle, where no text is: the same bands at the same rows as the window's.
        middle = WIDTH // 2
        same = sum(a == b for a, b in zip(column(page, middle), column(window, middle)))
        self.assertGreaterEqual(same, HEIGHT - 2, 'page %s, window %s' % (
            bands(column(page, middle), BACKGROUND), bands(column(window, middle), BACKGROUND)))
        self.assertEqual(len(bands(column(page, middle), BACKGROUND)), 3)

    def test_2_a_configuration_view_shows_its_own_layout(self):
        self.run_async(self.browser.open(self.url('?config=VIP&size=1280x800'), WIDTH, HEIGHT))
        self.assertTrue(self.page_shows('DURAND'))
        time.sleep(0.3)
        self.send_results('LAMBERT', 'ROUX', 'GIRARD')
        self.assertTrue(self.page_shows('GIRARD'))
        time.sleep(0.3)
        page = rgb_pixels(self.shot('page-vip.png'))
        # Three lines a screen, the newest ones: three bands, each a line of at most 255 pixels
        # less its gap of 3 above and below.
        runs = bands(column(page, WIDTH // 2), BACKGROUND)
        self.assertEqual([length for _, length in runs], [min(HEIGHT // 3, 255) - 6] * 3, runs)
        texts = self.run_async(self.browser.evaluate('window.brevane.texts'))
        self.assertNotIn('DURAND', texts)
        # An unknown name gets a page that says so.
        self.run_async(self.browser.open(self.url('?config=Podium'), WIDTH, HEIGHT))
        self.assertTrue(self.run_async(self.browser.wait_for(
            "document.body && document.body.innerText.includes('404')", 10)))

    def test_3_two_hundred_pages_each_receive_every_update(self):
        names = ['LOAD%02d' % n for n in range(10)]

        async def pages():
            sockets = await asyncio.gather(*[
                websockets.connect('ws://127.0.0.1:%d/live?size=1280x800' % self.web_port, max_size=None,
                                   open_timeout=30) for _ in range(200)])
            received = [[] for _ in sockets]

            async def listen(index, page):
                try:
                    async for message in page:
                        if isinstance(message, bytes):
                            received[index].append(message)
                except websockets.ConnectionClosed:
                    pass

            listeners = [asyncio.ensure_future(listen(i, page)) for i, page in enumerate(sockets)]
            await asyncio.sleep(1)
            for name in names:
                await asyncio.get_running_loop().run_in_executor(None, self.send_results, name)
                await asyncio.sleep(0.25)
            await asyncio.sleep(2)
            for page in sockets:
                await page.close()
            await asyncio.wait(listeners, timeout=10)
            return received

        started = time.monotonic()
        received = self.run_async(asyncio.wait_for(pages(), 90))
        self.assertLess(time.monotonic() - started, 60)
        for index, messages in enumerate(received):
            for name in names:
                self.assertTrue(any(name.encode() in message for message in messages),
                                'page %d never received %s' % (index, name))
        # One drawing shared by all: every page received the same ones in the same order, past
        # the first, which each got on joining.
        sequences = collections.Counter(tuple(messages[1:]) for messages in received)
        self.assertEqual(len(sequences), 1, [len(messages) for messages in received])

    def test_4_hostile_clients_leave_the_program_and_its_window_running(self):
        self.run_async(self.browser.open(self.url(), WIDTH, HEIGHT))
        self.assertTrue(self.page_shows('LOAD09'))
        idle = []
        for _ in range(1000):
            connection = socket.create_connection(('127.0.0.1', self.web_port))
            idle.append(connection)
        slow = socket.create_connection(('127.0.0.1', self.web_port))
        slow.sendall(b'GET / HTTP/1.1\r\nX-Slow: ')
        garbage = socket.create_connection(('127.0.0.1', self.web_port))
        garbage.sendall(os.urandom(65536))
        overlong = socket.create_connection(('127.0.0.1', self.web_port))
        overlong.sendall(b'GET /' + b'a' * 200000 + b' HTTP/1.1\r\nHost: x\r\n\r\n')
        for _ in range(20):
            slow.sendall(b'a')
            time.sleep(0.05)
        self.send_results('HOSTILE')
        self.assertTrue(self.page_shows('HOSTILE'), 'the page stopped updating')
        self.assertTrue(self.program.running())
        time.sleep(0.5)
        window = rgb_pixels(None)
        self.assertEqual(len(bands(column(window, WIDTH // 2), BACKGROUND)), 5, 'the window stopped painting')
        for connection in idle + [slow, garbage, overlong]:
            connection.close()

    def test_5_the_page_keeps_its_screen_without_contact_and_comes_back_after_a_restart(self):
        self.run_async(self.browser.open(self.url(), WIDTH, HEIGHT))
        self.assertTrue(self.page_shows('HOSTILE'))
        before = rgb_pixels(self.shot('page-before-restart.png'))
        self.program.stop()
        self.assertTrue(self.run_async(self.browser.wait_for('!window.brevane.online', 15)))
        time.sleep(0.3)
        without = rgb_pixels(self.shot('page-without-contact.png'))
        middle = WIDTH // 2
        self.assertEqual(bands(column(without, middle), BACKGROUND), bands(column(before, middle), BACKGROUND))
        # The mark in the bottom right corner, and nothing else changed.
        changed = [(x, y) for y in range(HEIGHT) for x in range(WIDTH) if without[y][x] != before[y][x]]
        self.assertTrue(changed)
        self.assertTrue(all(x > WIDTH - 30 and y > HEIGHT - 30 for x, y in changed), changed[:5])

        self.program.start()
        self.assertTrue(wait_until(lambda: self.timing.connections() == 2), 'the program did not reconnect')
        self.send_results('RESTARTED')
        self.assertTrue(self.page_shows('RESTARTED'), 'the page did not come back')
        self.assertTrue(self.run_async(self.browser.evaluate('window.brevane.online')))
        self.shot('page-after-restart.png')


if __name__ == '__main__':
    main()
