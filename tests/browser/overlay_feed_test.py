#!/usr/bin/env python3
"""The stream overlay in Debian's headless chromium over a transparent page, and the results feed
as another program reads it, against the running program under Xvfb fed by a timing server on
127.0.0.1. Run by ctest under tests/e2e/RunUnderXvfb.sh."""

import asyncio
import json
import os
import subprocess
import time
import unittest

import websockets

from brevane_harness.testmain import OPTIONS, main
from brevane_harness.cdp import Browser
from brevane_harness.venue import WebVenue, res_line, wait_until

WIDTH, HEIGHT = 1280, 800


def alpha_column(path, x):
    """The alpha of each pixel down column x of a PNG file, top first."""
    raw = subprocess.run(['convert', path, '-alpha', 'on', '-crop', '1x%d+%d+0' % (HEIGHT, x), '-depth', '8',
                          'rgba:-'], check=True, capture_output=True).stdout
    return [raw[i + 3] for i in range(0, len(raw), 4)]


def opaque_runs(alphas):
    """The runs of fully opaque pixels longer than 20, as (first row, length)."""
    runs, start = [], None
    for row, alpha in enumerate(alphas + [0]):
        if alpha == 255 and start is None:
            start = row
        elif alpha != 255 and start is not None:
            if row - start > 20:
                runs.append((start, row - start))
            start = None
    return runs


class OverlayAndFeedTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Each part is stopped however far the start went.
        cls.venue = WebVenue(OPTIONS.program)
        cls.addClassCleanup(cls.venue.stop)
        cls.loop = asyncio.new_event_loop()
        cls.addClassCleanup(cls.loop.close)
        cls.browser = Browser()
        cls.loop.run_until_complete(cls.browser.start())
        cls.addClassCleanup(lambda: cls.loop.run_until_complete(cls.browser.stop()))
        cls.loop.run_until_complete(cls.browser.clear_background())

    def run_async(self, coroutine):
        return self.loop.run_until_complete(coroutine)

    def overlay_shot(self, query, shows, name):
        self.run_async(self.browser.open(self.venue.url('/overlay?size=%dx%d%s' % (WIDTH, HEIGHT, query)),
                                         WIDTH, HEIGHT))
        self.assertTrue(self.run_async(self.browser.wait_for(
            'window.brevane && window.brevane.texts.includes(%r) && window.brevane.pictures > 0' % shows, 45)))
        time.sleep(0.3)
        path = os.path.join(OPTIONS.output, name)
        self.run_async(self.browser.screenshot(path))
        return path

    def feed(self, target):
        status, headers, body = self.venue.get(target)
        self.assertEqual(status, 200)
        self.assertEqual(headers['Content-Type'], 'application/json; charset=utf-8')
        return json.loads(body.decode('utf-8'))

    def test_1_the_overlay_is_clear_but_for_its_bands(self):
        self.venue.send(res_line(101, 'MARTIN', '00:31:01'), res_line(102, 'PEETERS', '00:31:02'),
                        res_line(103, 'DURAND', '00:31:03'))
        path = self.overlay_shot('', 'DURAND', 'overlay.png')
        middle = alpha_column(path, WIDTH // 2)
        bands = opaque_runs(middle)
        self.assertEqual(len(bands), 3, bands)
        # Clear above, between and below the bands, and in the corners.
        self.assertEqual(middle[bands[0][0] - 2], 0)
        self.assertEqual(middle[bands[0][0] + bands[0][1] + 2], 0)
        self.assertTrue(all(alpha == 0 for alpha in middle[bands[-1][0] + bands[-1][1] + 2:]))
        for x in (0, WIDTH - 1):
            self.assertEqual(alpha_column(path, x)[-1], 0)

        two = opaque_runs(alpha_column(self.overlay_shot('&lines=2', 'DURAND', 'overlay-lines-2.png'), WIDTH // 2))
        self.assertEqual(len(two), 2, two)
        self.assertEqual(two, bands[:2], 'the newest two, where the first two rows are')
        texts = self.run_async(self.browser.evaluate('window.brevane.texts'))
        self.assertNotIn('MARTIN', texts)
        self.assertIn('PEETERS', texts)

    def test_2_the_feed_holds_the_listed_results_and_streams_each_change_in_order(self):
        self.venue.send('CLR')
        self.assertTrue(wait_until(lambda: self.feed('/api/results')['results'] == [], 30))

        async def read():
            async with websockets.connect('ws://127.0.0.1:%d/api/stream' % self.venue.web_port,
                                          max_size=None) as reader:
                snapshot = json.loads(await reader.recv())
                self.assertEqual((snapshot['version'], snapshot['type'], snapshot['results']), (1, 'snapshot', []))
                lines = [res_line(201, 'LAMBERT', '00:40:00'), res_line(202, 'ROUX', '00:41:00'),
                         res_line(202, 'ROUX', '00:41:00'), res_line(202, 'ROUX', '00:40:58', status=1)]
                await asyncio.get_running_loop().run_in_executor(None, self.venue.send, *lines)
                changes = [json.loads(await asyncio.wait_for(reader.recv(), 30)) for _ in range(3)]
                listed = self.feed('/api/results')['results']
                await asyncio.get_running_loop().run_in_executor(None, self.venue.send, 'CLR',
                                                                 res_line(203, 'GIRARD', '00:42:00'))
                while len([c for c in changes if c['type'] != 'state']) < 5:
                    changes.append(json.loads(await asyncio.wait_for(reader.recv(), 30)))
                return snapshot, changes, listed

        snapshot, changes, listed = self.run_async(read())
        self.assertEqual([(item['fields']['NUMBER'], item['fields']['LASTNAME'], item['fields']['TIME'])
                          for item in listed], [('201', 'LAMBERT', '00:40:00'), ('202', 'ROUX', '00:40:58')])
        self.assertEqual([change['seq'] for change in changes],
                         list(range(snapshot['seq'] + 1, snapshot['seq'] + 1 + len(changes))))
        told = [(change['type'], change.get('item', {}).get('fields', {}).get('NUMBER'),
                 change.get('item', {}).get('fields', {}).get('TIME'))
                for change in changes if change['type'] != 'state']
        self.assertEqual(told, [('added', '201', '00:40:00'), ('added', '202', '00:41:00'),
                                ('replaced', '202', '00:40:58'), ('cleared', None, None),
                                ('added', '203', '00:42:00')])
        self.assertEqual(changes[1]['item']['id'], changes[2]['item']['id'], 'the corrected item keeps its id')
        self.assertEqual([item['fields']['NUMBER'] for item in self.feed('/api/results')['results']], ['203'])
        state = self.feed('/api/state')
        self.assertEqual((state['version'], state['state']['mode']), (1, 'results'))

    def test_3_bad_parameters_get_clear_answers_and_change_nothing(self):
        before = self.feed('/api/results')['results']
        cases = [
            ('/overlay?lines=-1', 400, b'1 \xc3\xa0 1000'),
            ('/overlay?lines=99999999999', 400, b'1 \xc3\xa0 1000'),
            ('/overlay?lines=0', 400, b'1 \xc3\xa0 1000'),
            ('/overlay?config=../x', 404, b'Aucune configuration'),
            ('/?config=..%2Fx', 404, b'Aucune configuration'),
            ('/overlay?size=99999x1', 400, b'LARGEURxHAUTEUR'),
            ('/overlay/../etc/passwd', 404, b'Rien ici'),
            ('/api/results/1', 404, b'"error":"no such address"'),
            ('/api', 404, b'Rien ici'),
        ]
        for target, status, says in cases:
            with self.subTest(target=target):
                answer = self.venue.get(target)
                self.assertEqual(answer[0], status)
                self.assertIn(says, answer[2])
        self.assertEqual(self.feed('/api/results')['results'], before)
        self.venue.send(res_line(204, 'BLANC', '00:43:00'))
        self.overlay_shot('&lines=1', 'BLANC', 'overlay-after-bad-requests.png')
        self.assertTrue(self.venue.program.running())


if __name__ == '__main__':
    main()
