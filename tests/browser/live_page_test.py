#!/usr/bin/env python3
"""The spectators' page as a phone shows it: the program under Xvfb, fed by a timing server on
127.0.0.1, /live opened in Debian's headless chromium at 360 x 740, searched and narrowed to a race;
then the program killed and started again under the page. Run by ctest under
tests/e2e/RunUnderXvfb.sh."""

import asyncio
import json
import os
import unittest
import urllib.error
import urllib.request

from brevane_harness.testmain import OPTIONS, main
from brevane_harness.cdp import Browser
from brevane_harness.venue import PATIENCE, Program, TimingServer, free_port, result_line, wait_until

WIDTH, HEIGHT = 360, 740

# What the page lists, top to bottom: bib, race and the text of each result.
SHOWN = '''Array.from(document.querySelectorAll('#results li'), (item) =>
    [Number(item.dataset.number), item.dataset.race, item.innerText])'''


class LivePageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = Program(OPTIONS.program)
        cls.timing = TimingServer()
        cls.web_port = free_port()
        cls.program.write_settings(
            '[Connection]\nHost=127.0.0.1\nPort=%d\nReconnectSeconds=1\n[Settings]\nLogLevel=100\n'
            '[Web]\nEnabled=1\nPort=%d\nAddress=127.0.0.1\nEventName=10 km de Rennes <2026>\n'
            % (cls.timing.port, cls.web_port))
        cls.program.start()
        cls.loop = asyncio.new_event_loop()
        cls.browser = Browser()
        cls.loop.run_until_complete(cls.browser.start())
        cls.wait_for_program(1)

    @classmethod
    def tearDownClass(cls):
        cls.loop.run_until_complete(cls.browser.stop())
        cls.loop.close()
        cls.program.remove()

    @classmethod
    def wait_for_program(cls, connections):
        assert wait_until(lambda: cls.timing.connections() == connections), 'the program did not connect'
        assert wait_until(lambda: cls.program.log().count('Web display: listening') == connections), \
            cls.program.log()

    def run_async(self, coroutine):
        return self.loop.run_until_complete(coroutine)

    def open(self, query=''):
        self.run_async(self.browser.open('http://127.0.0.1:%d/live%s' % (self.web_port, query), WIDTH, HEIGHT,
                                         mobile=True))
        self.assertTrue(self.run_async(self.browser.wait_for('window.brevaneLive && brevaneLive.answers > 0', 20)))

    def evaluate(self, expression):
        return self.run_async(self.browser.evaluate(expression))

    def shown(self):
        return self.evaluate(SHOWN) or []

    def bibs(self):
        return [bib for bib, _, _ in self.shown()]

    def wait_for_bibs(self, bibs, timeout=PATIENCE):
        return self.run_async(self.browser.wait_for(
            '(%s).map((row) => row[0]).join() === %r' % (SHOWN, ','.join(map(str, bibs))), timeout))

    def tap(self, expression):
        """Presses and releases at the middle of the element the expression gives."""
        box = self.evaluate('(() => { const r = (%s).getBoundingClientRect(); '
                            'return [r.x + r.width / 2, r.y + r.height / 2]; })()' % expression)
        for kind in ('mousePressed', 'mouseReleased'):
            self.run_async(self.browser.call('Input.dispatchMouseEvent', type=kind, x=box[0], y=box[1],
                                             button='left', clickCount=1))

    def type(self, text):
        self.evaluate("(() => { const input = document.getElementById('search'); input.focus(); "
                      "input.select(); })()")
        if text:
            self.run_async(self.browser.call('Input.insertText', text=text))
        else:
            self.run_async(self.browser.call('Input.dispatchKeyEvent', type='keyDown', key='Backspace',
                                             code='Backspace', windowsVirtualKeyCode=8))

    def shot(self, name):
        self.run_async(self.browser.screenshot(os.path.join(OPTIONS.output, name)))

    def results(self, query):
        """The status and JSON of a results request made outside the page."""
        try:
            with urllib.request.urlopen('http://127.0.0.1:%d/live/results?%s' % (self.web_port, query)) as answer:
                return answer.status, json.load(answer)
        except urllib.error.HTTPError as error:
            return error.code, json.load(error)

    def test_1_a_sent_result_appears_and_the_next_one_comes_in_live(self):
        self.timing.send(result_line(101, 'MARTIN', '00:31:01'), result_line(102, 'PEETERS', '00:31:02', race='5KM'),
                         result_line(103, 'DURAND', '00:31:03'))
        self.open()
        self.assertTrue(self.wait_for_bibs([103, 102, 101]), self.shown())
        self.timing.send(result_line(104, 'LAMBERT', '00:31:04', nation='BEL', race='5KM'))
        self.assertTrue(self.wait_for_bibs([104, 103, 102, 101]), self.shown())
        self.assertTrue(self.evaluate("document.querySelector('#results li').classList.contains('fresh')"))
        self.shot('live-results.png')
        # Rank, name, team, category and time of the newest, on a phone's width with nothing off the side.
        text = self.shown()[0][2]
        for part in ('4', 'LAMBERT', 'Julien', 'AC Rennes', 'BEL', 'Senior', '00:31:04', '#104'):
            self.assertIn(part, text)
        self.assertLessEqual(self.evaluate('document.documentElement.scrollWidth'), WIDTH)
        # The event's name heads the page, as text.
        self.assertEqual(self.evaluate("document.getElementById('title').textContent"), '10 km de Rennes <2026>')
        self.assertTrue(self.evaluate("document.title.startsWith('10 km de Rennes <2026> \u2013 ')"))

    def test_2_a_search_by_bib_finds_it_and_odd_text_finds_nothing(self):
        self.open()
        self.assertTrue(self.wait_for_bibs([104, 103, 102, 101]))
        self.type('102')
        self.assertTrue(self.wait_for_bibs([102]), self.shown())
        self.assertIn('q=102', self.evaluate('location.search'))
        self.shot('live-search-bib.png')
        self.type('durand')
        self.assertTrue(self.wait_for_bibs([103]), self.shown())
        self.type('%\'" OR 1=1 --')
        self.assertTrue(self.wait_for_bibs([]), self.shown())
        self.assertTrue(self.evaluate("!document.getElementById('empty').hidden"))
        self.shot('live-search-nothing.png')
        self.type('')
        self.assertTrue(self.wait_for_bibs([104, 103, 102, 101]), self.shown())

    def test_3_the_race_chooser_hides_other_races(self):
        self.open()
        self.assertTrue(self.wait_for_bibs([104, 103, 102, 101]))
        self.tap("Array.from(document.querySelectorAll('#races button')).find((b) => b.textContent === '5KM')")
        self.assertTrue(self.wait_for_bibs([104, 102]), self.shown())
        self.assertEqual({race for _, race, _ in self.shown()}, {'5KM'})
        self.assertIn('race=5KM', self.evaluate('location.search'))
        self.shot('live-race.png')
        # The choice stays in the address: a reload shows the same race.
        self.open('?race=5KM')
        self.assertTrue(self.wait_for_bibs([104, 102]), self.shown())
        self.tap("document.querySelector('#races button')")
        self.assertTrue(self.wait_for_bibs([104, 103, 102, 101]), self.shown())

    def test_4_bad_questions_get_clear_answers(self):
        self.open('?race=Marathon')
        self.assertTrue(self.wait_for_bibs([104, 103, 102, 101]), self.shown())
        self.assertIn('Marathon', self.evaluate("document.getElementById('notice').innerText"))
        self.shot('live-unknown-race.png')
        status, answer = self.results('q=' + 'a' * 5000)
        self.assertEqual((status, answer['error']), (400, 'search-too-long'))
        status, answer = self.results('race=%27%20OR%20%271%27%3D%271')
        self.assertEqual((status, answer['error'], answer['races']), (404, 'unknown-race', ['10KM', '5KM']))

    def test_5_after_a_kill_and_a_restart_the_page_shows_the_same_results(self):
        self.open()
        self.assertTrue(self.wait_for_bibs([104, 103, 102, 101]))
        before = self.shown()
        # What the page showed came from the record: a killed program loses none of it.
        self.program.kill()
        self.assertTrue(self.run_async(self.browser.wait_for('!brevaneLive.online', 20)))
        self.shot('live-offline.png')
        self.assertEqual(self.shown(), before)

        self.program.start()
        self.wait_for_program(2)
        self.assertTrue(self.run_async(self.browser.wait_for('brevaneLive.online', 20)))
        self.open()
        self.assertTrue(self.wait_for_bibs([104, 103, 102, 101]), self.shown())
        self.assertEqual(self.shown(), before)
        self.timing.send(result_line(105, 'ROUX', '00:31:05'))
        self.assertTrue(self.wait_for_bibs([105, 104, 103, 102, 101]), self.shown())
        # The second session sends an earlier result again: newest first means the newest arrival.
        self.timing.send(result_line(101, 'MARTIN', '00:31:01'))
        self.assertTrue(self.wait_for_bibs([101, 105, 104, 103, 102]), self.shown())
        self.shot('live-after-restart.png')


if __name__ == '__main__':
    main()
