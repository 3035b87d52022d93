#!/usr/bin/env python3
"""The speaker's screen as a tablet shows it: the program under Xvfb, fed by a timing server on
127.0.0.1 with splits at 2.5 km (detector 11) and 5 km (detector 10) of a 10 km race, /announcer opened in Debian's headless
chromium at 1280 x 800: the arrivals, who comes next in predicted order, an arrival leaving that
list, and a bib's every pass. Run by ctest under tests/e2e/RunUnderXvfb.sh."""

import asyncio
import os
import unittest

from brevane_harness.testmain import OPTIONS, main
from brevane_harness.cdp import Browser
from brevane_harness.venue import Program, TimingServer, free_port, wait_until

SPLIT, FINISHED = 2, 3


def pass_line(bib, name, distance, time_text, status=SPLIT, detector='10', rank=1):
    """A "RES:1" line of race 10KM at `distance` km: pass 1, detector 10 for the splits."""
    return ('RES:1 a\\b\\1\\%s\\FRA\\10KM\\%d\\%d\\%d\\%d\\%s\\Lea\\F\\SEF\\Senior\\ASC\\%s\\%s\\%d'
            % (distance, rank, rank, rank, bib, name, time_text, detector, status))


class AnnouncerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = Program(OPTIONS.program)
        cls.timing = TimingServer()
        cls.web_port = free_port()
        cls.program.write_settings(
            '[Connection]\nHost=127.0.0.1\nPort=%d\nReconnectSeconds=1\n[Settings]\nLogLevel=100\n'
            '[Web]\nEnabled=1\nPort=%d\nAddress=127.0.0.1\n' % (cls.timing.port, cls.web_port))
        cls.program.start()
        assert wait_until(lambda: cls.timing.connections() == 1), 'the program did not connect'
        assert wait_until(lambda: 'Web display: listening' in cls.program.log()), cls.program.log()
        cls.loop = asyncio.new_event_loop()
        cls.browser = Browser()
        cls.loop.run_until_complete(cls.browser.start())

    @classmethod
    def tearDownClass(cls):
        cls.loop.run_until_complete(cls.browser.stop())
        cls.loop.close()
        cls.program.remove()

    def run_async(self, coroutine):
        return self.loop.run_until_complete(coroutine)

    def evaluate(self, expression):
        return self.run_async(self.browser.evaluate(expression))

    def rows(self, list_id):
        return self.evaluate("Array.from(document.querySelectorAll('#%s li'), (row) => Number(row.dataset.bib))"
                             % list_id)

    def wait_for_rows(self, list_id, bibs):
        return self.run_async(self.browser.wait_for(
            "Array.from(document.querySelectorAll('#%s li'), (row) => row.dataset.bib).join() === %r"
            % (list_id, ','.join(map(str, bibs))), 10))

    def shot(self, name):
        self.run_async(self.browser.screenshot(os.path.join(OPTIONS.output, name)))

    def test_1_coming_next_is_in_predicted_order_and_an_arrival_leaves_it(self):
        self.timing.send(
            pass_line(1, 'MARTIN', '5.0', '00:20:00'),
            pass_line(1, 'MARTIN', '10.0', '00:40:00', FINISHED, '20'),
            # Bib 3 passed 5 km before bib 4 but slowed down after 2.5 km: 4 comes before it.
            pass_line(2, 'PEETERS', '5.0', '00:22:00', rank=2),
            pass_line(3, 'DURAND', '2.5', '00:09:00', detector='11', rank=3),
            pass_line(3, 'DURAND', '5.0', '00:24:00', rank=3),
            pass_line(4, 'LAMBERT', '5.0', '00:25:00', rank=4))
        self.run_async(self.browser.open('http://127.0.0.1:%d/announcer' % self.web_port, 1280, 800))
        self.assertTrue(self.wait_for_rows('coming', [2, 4, 3]), self.rows('coming'))
        self.assertTrue(self.wait_for_rows('arrivals', [1]), self.rows('arrivals'))
        self.assertIn('00:40:00', self.evaluate("document.querySelector('#arrivals li').innerText"))
        self.shot('announcer-coming.png')

        self.timing.send(pass_line(2, 'PEETERS', '10.0', '00:43:30', FINISHED, '20', rank=2))
        self.assertTrue(self.wait_for_rows('coming', [4, 3]), self.rows('coming'))
        self.assertTrue(self.wait_for_rows('arrivals', [2, 1]), self.rows('arrivals'))
        self.shot('announcer-arrival.png')

    def test_2_the_bib_box_shows_every_pass_of_one_competitor(self):
        self.evaluate("(() => { const input = document.getElementById('bib'); input.value = '3'; })()")
        self.assertTrue(self.run_async(self.browser.wait_for(
            "document.querySelectorAll('#bib-box tr').length === 3", 10)))
        text = self.evaluate("document.getElementById('bib-box').innerText")
        for part in ('DURAND', '2.5', '00:09:00', '5.0', '00:24:00'):
            self.assertIn(part, text)
        self.shot('announcer-bib.png')


if __name__ == '__main__':
    main()
