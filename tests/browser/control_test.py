#!/usr/bin/env python3
"""The operator's remote as a phone drives it: the program under Xvfb, fed by a timing server on
127.0.0.1, /control opened with its key in Debian's headless chromium at a phone's size, the public
window and a browser display watched while it holds the podium, shows a message and lets go; then
requests without the key, with a wrong one, by GET and from another page, which change nothing;
the QR code to /live on the window and the browser display, and the display page's link for phones.
Run by ctest under tests/e2e/RunUnderXvfb.sh."""

import asyncio
import json
import os
import subprocess
import time
import unittest
import urllib.error
import urllib.request

from brevane_harness.testmain import OPTIONS, main
from brevane_harness.cdp import Browser
from brevane_harness.venue import Program, TimingServer, free_port, result_line, wait_until, write_display_settings

SCREEN = (1280, 800)
KEY = '5f1c0a9e7d3b2c4a6e8f0b1d2c3a4e5f'


def band_pixels(source):
    """How many pixels of a picture file (or of the X screen for None) are of the message band: its
    dark red, shaded from (150, 20, 20) at the middle to 45 % darker at the edges. The flags' red is
    far lighter."""
    command = ['import', '-window', 'root'] if source is None else ['convert', source]
    raw = subprocess.run(command + ['-depth', '8', 'rgb:-'], check=True, capture_output=True).stdout
    return sum(1 for index in range(0, len(raw) - 2, 3)
               if 75 <= raw[index] <= 155 and raw[index + 1] <= 25 and raw[index + 2] <= 25)


class RemoteControlTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = Program(OPTIONS.program)
        cls.timing = TimingServer()
        cls.web_port = free_port()
        write_display_settings(cls.program, cls.timing.port, cls.web_port)
        settings = os.path.join(cls.program.data, 'Brevane.ini')
        with open(settings, encoding='cp1252') as file:
            text = file.read()
        with open(settings, 'w', encoding='cp1252') as file:
            file.write(text.replace('[Web]\n', '[Web]\nRemoteControl=1\nRemoteToken=%s\n' % KEY)
                       .replace('[2Mon]\n', '[2Mon]\nGlobal.BSpectatorCode=1\n'))
        cls.program.start()
        assert wait_until(lambda: cls.timing.connections() == 1), 'the program did not connect'
        assert wait_until(lambda: 'Web display: listening' in cls.program.log()), cls.program.log()
        cls.timing.send('NFO:8 10KM\\00:12:30\\5KM\\00:20:00', result_line(1, 'MARTIN', '00:31:01'))
        cls.loop = asyncio.new_event_loop()
        cls.phone = Browser()
        cls.screen = Browser()
        cls.loop.run_until_complete(cls.phone.start())
        cls.loop.run_until_complete(cls.screen.start())
        cls.loop.run_until_complete(cls.screen.open(cls.url('/'), *SCREEN))

    @classmethod
    def tearDownClass(cls):
        cls.loop.run_until_complete(cls.phone.stop())
        cls.loop.run_until_complete(cls.screen.stop())
        cls.loop.close()
        cls.program.remove()

    @classmethod
    def url(cls, target):
        return 'http://127.0.0.1:%d%s' % (cls.web_port, target)

    def run_async(self, coroutine):
        return self.loop.run_until_complete(coroutine)

    def evaluate(self, expression):
        return self.run_async(self.phone.evaluate(expression))

    def mode(self):
        with urllib.request.urlopen(self.url('/api/state'), timeout=10) as answer:
            return json.load(answer)['state']['mode']

    def open_remote(self):
        self.run_async(self.phone.open(self.url('/control#' + KEY), 390, 844, mobile=True))
        self.assertTrue(self.run_async(self.phone.wait_for(
            'window.brevaneControl && brevaneControl.state && brevaneControl.state.screens.length > 0')))

    def press(self, expression):
        self.evaluate('(%s).click()' % expression)

    def screen_button(self, name):
        return ("Array.from(document.querySelectorAll('#screens button, #races button'))"
                ".find((b) => b.textContent === %r)" % name)

    def shot(self, browser, name):
        self.run_async(browser.screenshot(os.path.join(OPTIONS.output, name)))

    def window_shot(self, name):
        subprocess.run(['import', '-window', 'root', os.path.join(OPTIONS.output, name)], check=True)

    def post(self, body, origin=None, method='POST', target='/control/command'):
        """The status of a request made outside the page."""
        headers = {'Content-Type': 'application/json'}
        if origin:
            headers['Origin'] = origin
        request = urllib.request.Request(self.url(target), data=body if method == 'POST' else None,
                                         headers=headers, method=method)
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status
        except urllib.error.HTTPError as error:
            return error.code

    def test_1_the_podium_stays_on_hold_while_results_arrive_and_the_list_returns_on_release(self):
        self.open_remote()
        self.assertEqual(self.evaluate("document.getElementById('hold').getAttribute('aria-pressed')"), 'false')
        self.press(self.screen_button('Podium'))
        self.assertTrue(wait_until(lambda: self.mode() == 'podium', 5))
        self.press("document.getElementById('hold')")
        self.assertTrue(self.run_async(self.phone.wait_for('brevaneControl.state.hold')))
        for bib in range(2, 12):
            self.timing.send(result_line(bib, 'RUNNER%d' % bib, '00:32:%02d' % bib))
        time.sleep(2)
        self.assertEqual(self.mode(), 'podium', 'held while results arrive')
        self.window_shot('control-window-held.png')
        self.shot(self.phone, 'control-phone-held.png')
        self.press("document.getElementById('hold')")
        self.assertTrue(wait_until(lambda: self.mode() == 'results', 5), 'the list returns when released')
        self.assertIn('Remote control from 127.0.0.1: hold on', self.program.log())
        self.assertNotIn(KEY, self.program.log())

    def test_2_a_message_shows_on_the_window_and_the_browser_display_and_goes_after_its_seconds(self):
        self.open_remote()
        self.evaluate("document.getElementById('message').value = 'Remise des prix \u00e0 12 h 00'")
        self.evaluate("document.getElementById('seconds').value = '4'")
        self.press("document.getElementById('message-show')")
        self.assertTrue(self.run_async(self.phone.wait_for("brevaneControl.state.message !== ''")))
        shown = wait_until(lambda: band_pixels(None) > 20000, 5)
        self.window_shot('control-window-message.png')
        self.assertTrue(shown, 'the band on the window')
        page = os.path.join(OPTIONS.output, 'control-display-message.png')
        self.assertTrue(wait_until(lambda: self.run_async(self.screen.screenshot(page)) or band_pixels(page) > 20000, 5),
                        'the band on the browser display')
        self.shot(self.phone, 'control-phone-message.png')
        # Four seconds, and the link timer's tick after them.
        self.assertTrue(wait_until(lambda: band_pixels(None) == 0, 8), 'gone from the window')
        self.assertTrue(wait_until(lambda: self.run_async(self.screen.screenshot(page)) or band_pixels(page) == 0, 5),
                        'gone from the browser display')
        self.assertTrue(self.run_async(self.phone.wait_for("brevaneControl.state.message === ''")))

    def test_9_without_the_key_with_a_wrong_one_by_get_or_from_another_page_nothing_happens(self):
        origin = self.url('')
        podium = lambda key: json.dumps({'token': key, 'command': 'show', 'mode': 3}).encode()  # noqa: E731
        self.assertEqual(self.mode(), 'results')
        self.assertEqual(self.post(podium(KEY), method='GET', target='/control/command?token=' + KEY), 405)
        self.assertEqual(self.post(podium(KEY), origin='http://evil.example'), 403)
        self.assertEqual(self.post(podium(KEY)), 403, 'no Origin')
        self.assertEqual(self.post(json.dumps({'command': 'show', 'mode': 3}).encode(), origin=origin), 403)
        for guess in range(5):
            self.assertEqual(self.post(podium('%032d' % guess), origin=origin), 403)
        # Last of the tests: this address is shut out for a minute from here on.
        self.assertEqual(self.post(podium(KEY), origin=origin), 429, 'six wrong keys in a minute')
        self.assertEqual(self.mode(), 'results', 'nothing happened')
        # The page without a key in its address can do nothing and says where to get one.
        self.run_async(self.phone.open(self.url('/control'), 390, 844, mobile=True))
        self.assertTrue(self.run_async(self.phone.wait_for("!document.getElementById('notice').hidden")))
        self.assertTrue(self.evaluate("document.getElementById('controls').hidden"))
        self.shot(self.phone, 'control-phone-no-key.png')
        self.assertNotIn(KEY, self.program.log())

    def test_3_the_screens_qr_code_reads_as_the_spectators_page_on_the_window_and_the_browser(self):
        live = self.url('/live')
        window = os.path.join(OPTIONS.output, 'control-window-code.png')
        self.window_shot('control-window-code.png')
        self.assertEqual(decode(window), live)
        page = os.path.join(OPTIONS.output, 'control-display-code.png')
        self.assertTrue(wait_until(lambda: self.run_async(self.screen.screenshot(page)) or decode(page) == live, 10),
                        decode(page))

    def test_4_a_phone_opening_the_display_page_gets_a_link_to_the_spectators_page(self):
        shown = "document.body.classList.contains('phone')"
        self.run_async(self.phone.open(self.url('/'), 390, 844, mobile=True))
        self.assertTrue(self.run_async(self.phone.wait_for(shown)))
        self.assertEqual(self.evaluate("document.getElementById('phone').getAttribute('href')"), '/live')
        self.shot(self.phone, 'display-on-a-phone.png')
        self.assertFalse(self.run_async(self.screen.evaluate(shown)), 'not on a television')
        # Nor in the remote's small picture of the screen.
        self.open_remote()
        self.assertTrue(self.run_async(self.phone.wait_for(
            "document.getElementById('picture').contentDocument.readyState === 'complete'")))
        self.assertFalse(self.evaluate("document.getElementById('picture').contentDocument.body.classList"
                                       ".contains('phone')"))


def decode(picture):
    """What zbarimg reads from a picture file's QR codes."""
    result = subprocess.run(['zbarimg', '--raw', '-q', picture], capture_output=True, text=True)
    return result.stdout.strip()


if __name__ == '__main__':
    main()
