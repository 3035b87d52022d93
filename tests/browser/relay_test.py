#!/usr/bin/env python3
"""The program publishing to Debian's nginx with its nchan module, running the shipped
docs/nginx/brevane-relay.conf on loopback: headless chromium on the display page and on /live through
the relay; feed readers there getting every message in order and resuming without a gap; the relay
killed and started again mid-race; a relay with a wrong token and one with a certificate no one
signed, both refused and said so; and two nginx in network namespaces of their own sharing one Redis
server. Run by ctest under tests/e2e/RunUnderXvfb.sh."""

import asyncio
import fcntl
import json
import os
import subprocess
import tempfile
import time
import unittest
import urllib.request

import websockets

from brevane_harness.testmain import OPTIONS, main
from brevane_harness.cdp import Browser
from brevane_harness.relay import Redis, Relay, relay_settings
from brevane_harness.venue import WebVenue, free_port, res_line, wait_until

PUBLISH = '/brevane-publish'


def feed_messages(frame):
    """The relay's id of a frame of its ws+meta.nchan protocol, and the feed's messages it holds,
    one a line."""
    text = frame.decode() if isinstance(frame, bytes) else frame
    header, _, body = text.partition('\n\n')
    fields = dict(line.split(': ', 1) for line in header.split('\n') if ': ' in line)
    return fields.get('id'), [json.loads(line) for line in body.split('\n')]


class FeedReader:
    """A reader of the relay's feed channel, as docs/results-feed.md tells: it resumes after the
    last id it had and checks that the seq numbers follow one another."""

    def __init__(self, relay):
        self.relay = relay
        self.last_id = None
        self.seqs = []

    async def read(self, count, timeout=30, send=None):
        """`send` is called once connected: a new reader gets the messages that come after."""
        target = '/relay/feed' + ('?last_event_id=' + self.last_id if self.last_id else '')
        async with websockets.connect(self.relay.ws_url(target), subprotocols=['ws+meta.nchan']) as socket:
            if send:
                await asyncio.get_running_loop().run_in_executor(None, send)
            return await self.read_from(socket, count, timeout)

    async def read_from(self, socket, count, timeout):
        messages = []
        while len(messages) < count:
            self.last_id, held = feed_messages(await asyncio.wait_for(socket.recv(), timeout))
            self.seqs += [message['seq'] for message in held]
            messages += held
        return messages


def bibs(messages):
    return [message['item']['fields']['NUMBER'] for message in messages if message['type'] == 'added']


class RelayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        relay_port = free_port()
        cls.venue = WebVenue(OPTIONS.program, relay_settings('http://127.0.0.1:%d%s' % (relay_port, PUBLISH)))
        cls.addClassCleanup(cls.venue.stop)
        cls.relay = Relay(('127.0.0.1', cls.venue.web_port), ('127.0.0.1', relay_port))
        cls.addClassCleanup(cls.relay.remove)
        assert wait_until(lambda: 'POST %s/snapshot' % PUBLISH in cls.relay.access_log(), 30), 'nothing published'
        cls.loop = asyncio.new_event_loop()
        cls.addClassCleanup(cls.loop.close)
        cls.browser = Browser()
        cls.loop.run_until_complete(cls.browser.start())
        cls.addClassCleanup(lambda: cls.loop.run_until_complete(cls.browser.stop()))
        cls.bib = 400

    def run_async(self, coroutine):
        return self.loop.run_until_complete(coroutine)

    def next_line(self, name):
        RelayTest.bib += 1
        return res_line(RelayTest.bib, name, '00:40:%02d' % (RelayTest.bib % 60))

    def page_shows(self, text):
        return self.run_async(self.browser.wait_for(
            'window.brevane && window.brevane.relay && window.brevane.online && window.brevane.texts.includes(%r)'
            % text, 45))

    def test_display_and_overlay_pages_come_through_the_relay(self):
        self.venue.send(self.next_line('FOURNIER'))
        for page in ('/?size=1280x800', '/overlay?size=1280x800&lines=3'):
            with self.subTest(page=page):
                self.run_async(self.browser.open(self.relay.url(page), 1280, 800))
                self.assertTrue(self.page_shows('FOURNIER'), 'the page did not come through the relay')
                name = 'MOREL%d' % RelayTest.bib
                self.venue.send(self.next_line(name))
                self.assertTrue(self.page_shows(name), 'the new result did not come through the relay')
        self.run_async(self.browser.open(self.relay.url('/?size=1280x800'), 1280, 800))
        self.assertTrue(self.page_shows('FOURNIER'))
        self.run_async(self.browser.screenshot(os.path.join(OPTIONS.output, 'page-through-relay.png')))
        self.assertEqual(self.run_async(self.browser.evaluate('window.brevane.pictures > 0')), True)

    def test_live_page_listens_to_the_channel_instead_of_polling(self):
        self.venue.send(self.next_line('LEFEBVRE'))
        self.run_async(self.browser.open(self.relay.url('/live'), 360, 740, mobile=True))
        self.assertTrue(self.run_async(self.browser.wait_for(
            'window.brevaneLive && window.brevaneLive.channel && window.brevaneLive.rows > 0', 30)))
        # The channel's opening asks once more.
        time.sleep(1)
        answers = self.run_async(self.browser.evaluate('window.brevaneLive.answers'))
        time.sleep(7)
        self.assertEqual(self.run_async(self.browser.evaluate('window.brevaneLive.answers')), answers,
                         'the page polled while its channel was live')
        self.venue.send(self.next_line('ROUSSEAU'))
        self.assertTrue(self.run_async(self.browser.wait_for(
            "document.querySelector('#results .last') && "
            "document.querySelector('#results .last').textContent === 'ROUSSEAU'", 30)))
        self.run_async(self.browser.screenshot(os.path.join(OPTIONS.output, 'live-through-relay.png')))

    def test_feed_readers_get_every_message_in_order_and_resume_without_gap(self):
        reader = FeedReader(self.relay)
        first = self.run_async(reader.read(20, send=lambda: self.venue.send(*[self.next_line('SEQ%d' % n)
                                                                               for n in range(20)])))
        self.assertEqual(len(bibs(first)), 20)
        # Away for a moment: what came meanwhile follows on reconnecting.
        self.venue.send(*[self.next_line('AWAY%d' % n) for n in range(5)])
        resumed = self.run_async(reader.read(5))
        self.assertEqual([message['item']['fields']['LASTNAME'] for message in resumed],
                         ['AWAY%d' % n for n in range(5)])
        self.assertEqual(reader.seqs, list(range(reader.seqs[0], reader.seqs[0] + 25)), 'a gap or a repeat')
        # The snapshot channel holds a snapshot for readers whose gap is older than the relay keeps.
        with urllib.request.urlopen(self.relay.url('/relay/snapshot'), timeout=10) as answer:
            self.assertEqual(json.loads(answer.read())['type'], 'snapshot')

    def test_relay_killed_mid_race_the_window_goes_on_and_readers_resync(self):
        log = self.venue.program.log
        address = 'Relay: publishing to http://127.0.0.1:%d%s' % (self.relay.listen[1], PUBLISH)
        reader = FeedReader(self.relay)
        self.run_async(reader.read(1, send=lambda: self.venue.send(self.next_line('BEFORE'))))
        stops, resumes = log().count(address + ' stopped'), log().count(address + ' resumed')
        self.relay.kill()
        self.addCleanup(lambda: self.relay.process.poll() is None or self.relay.start())
        during = [self.next_line('DURING%d' % n) for n in range(30)]

        # The program's own feed goes on at once while the relay is away.
        async def own_feed():
            async with websockets.connect('ws://127.0.0.1:%d/api/stream' % self.venue.web_port) as socket:
                await socket.recv()
                started = time.monotonic()
                await asyncio.get_running_loop().run_in_executor(None, lambda: self.venue.send(*during))
                added = 0
                while added < len(during):
                    added += json.loads(await asyncio.wait_for(socket.recv(), 10))['type'] == 'added'
                return time.monotonic() - started

        self.assertLess(self.run_async(own_feed()), 5, 'the window waited for the relay')
        self.assertTrue(wait_until(lambda: log().count(address + ' stopped') > stops, 15))
        self.relay.start()
        self.assertTrue(wait_until(lambda: log().count(address + ' resumed') > resumes, 30))
        # The relay lost its memory and the reader's place: the reader gets what waited, in order,
        # or, hearing nothing, takes the snapshot the program gave the relay again.
        told = set()
        while during[-1].split('\\')[9] not in told:
            try:
                messages = self.run_async(reader.read(1, timeout=5))
            except asyncio.TimeoutError:
                with urllib.request.urlopen(self.relay.url('/relay/snapshot'), timeout=10) as answer:
                    messages = [json.loads(answer.read())]
            for message in messages:
                if message['type'] == 'snapshot':
                    told = {item['fields']['NUMBER'] for item in message['results']}
                else:
                    told |= set(bibs([message]))
        self.assertTrue({line.split('\\')[9] for line in during} <= told, 'a result went missing')
        # Nothing of the record is lost.
        status, _, body = self.venue.get('/live/results?limit=200')
        self.assertEqual(status, 200)
        recorded = {str(row['number']) for row in json.loads(body)['results']}
        self.assertTrue({line.split('\\')[9] for line in during} <= recorded)


class RefusedRelayTest(unittest.TestCase):
    """A relay that refuses the token, and one whose certificate no one signed: both said so."""

    def refused(self, url, expected, tls=None):
        tls_port = free_port()
        relay_port = free_port()
        venue = WebVenue(OPTIONS.program, relay_settings(url(relay_port, tls_port), token='a-wrong-token'))
        self.addCleanup(venue.stop)
        relay = Relay(('127.0.0.1', venue.web_port), ('127.0.0.1', relay_port), tls=tls, tls_port=tls_port)
        self.addCleanup(relay.remove)
        venue.send(res_line(501, 'REFUSED', '00:50:01'))
        self.assertTrue(wait_until(lambda: expected in venue.program.log(), 30), venue.program.log()[-2000:])
        # The window goes on: its own feed has the result.
        self.assertIn(b'REFUSED', venue.get('/api/results')[2])

    def test_a_wrong_token_is_refused(self):
        self.refused(lambda port, _: 'http://127.0.0.1:%d%s' % (port, PUBLISH),
                     'stopped: the relay answered 403 Forbidden (token or address refused)')

    def test_a_certificate_no_one_signed_is_refused(self):
        folder = tempfile.mkdtemp(prefix='brevane-tls-')
        self.addCleanup(lambda: subprocess.run(['rm', '-rf', folder]))
        certificate, key = os.path.join(folder, 'relay.pem'), os.path.join(folder, 'relay.key')
        subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj',
                        '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key, '-out',
                        certificate], check=True, capture_output=True)
        self.refused(lambda _, tls_port: 'https://127.0.0.1:%d%s' % (tls_port, PUBLISH),
                     "stopped: the relay's certificate was refused", tls=(certificate, key))


class SharedRedisTest(unittest.TestCase):
    """Two nginx, each in a network namespace of its own, sharing one Redis server: the program
    publishes to one, and readers on both get every message in order."""

    NAMESPACES = (('brevane-relay-a', '10.231.1'), ('brevane-relay-b', '10.231.2'))
    # The namespaces, links and addresses are the machine's: runs of this test in other checkouts
    # take turns, and whatever a killed run left is removed first.
    LOCK = '/tmp/brevane-relay-namespaces.lock'

    def take_turn(self):
        lock = open(self.LOCK, 'w')
        self.addCleanup(lock.close)
        fcntl.flock(lock, fcntl.LOCK_EX)
        self.addCleanup(fcntl.flock, lock, fcntl.LOCK_UN)

    def namespace(self, name, net):
        outside, inside = name[-1] + '-brv-out', name[-1] + '-brv-in'
        subprocess.run(['ip', 'netns', 'del', name], stderr=subprocess.DEVNULL)
        subprocess.run(['ip', 'link', 'del', outside], stderr=subprocess.DEVNULL)
        subprocess.run(['ip', 'netns', 'add', name], check=True)
        self.addCleanup(subprocess.run, ['ip', 'netns', 'del', name])
        for command in (['ip', 'link', 'add', outside, 'type', 'veth', 'peer', 'name', inside],
                        ['ip', 'link', 'set', inside, 'netns', name],
                        ['ip', 'addr', 'add', net + '.1/24', 'dev', outside],
                        ['ip', 'link', 'set', outside, 'up'],
                        ['ip', 'netns', 'exec', name, 'ip', 'addr', 'add', net + '.2/24', 'dev', inside],
                        ['ip', 'netns', 'exec', name, 'ip', 'link', 'set', inside, 'up'],
                        ['ip', 'netns', 'exec', name, 'ip', 'link', 'set', 'lo', 'up']):
            subprocess.run(command, check=True)
        self.addCleanup(subprocess.run, ['ip', 'link', 'del', outside], stderr=subprocess.DEVNULL)

    def test_two_relays_sharing_redis_give_every_message_to_both(self):
        if subprocess.run(['ip', 'netns', 'list'], capture_output=True).returncode != 0:
            self.skipTest('no network namespaces here')
        self.take_turn()
        for name, net in self.NAMESPACES:
            self.namespace(name, net)
        redis_port = free_port()
        redis = Redis(redis_port, bind=('127.0.0.1',) + tuple(net + '.1' for _, net in self.NAMESPACES))
        self.addCleanup(redis.remove)
        port = 8080
        first = '%s.2' % self.NAMESPACES[0][1]
        venue = WebVenue(OPTIONS.program, relay_settings('http://%s:%d%s' % (first, port, PUBLISH)), address='0.0.0.0')
        self.addCleanup(venue.stop)
        relays = []
        for name, net in self.NAMESPACES:
            relay = Relay((net + '.1', venue.web_port), (net + '.2', port), redis='%s.1:%d' % (net, redis_port),
                          netns=name, allow=net + '.1')
            self.addCleanup(relay.remove)
            relays.append(relay)
        assert wait_until(lambda: 'POST %s/snapshot' % PUBLISH in relays[0].access_log(), 30), 'nothing published'
        readers = [FeedReader(relay) for relay in relays]
        lines = [res_line(600 + n, 'SHARED%d' % n, '00:55:%02d' % n) for n in range(40)]

        async def read_both():
            sockets = [await websockets.connect(reader.relay.ws_url('/relay/feed'), subprotocols=['ws+meta.nchan'])
                       for reader in readers]
            await asyncio.sleep(0.5)
            await asyncio.get_running_loop().run_in_executor(None, lambda: venue.send(*lines))
            try:
                return await asyncio.gather(*[reader.read_from(socket, 40, 30)
                                              for reader, socket in zip(readers, sockets)])
            finally:
                for socket in sockets:
                    await socket.close()

        for reader, messages in zip(readers, asyncio.run(read_both())):
            with self.subTest(relay=reader.relay.listen[0]):
                self.assertEqual(bibs(messages), [str(600 + n) for n in range(40)])
                self.assertEqual(reader.seqs, list(range(reader.seqs[0], reader.seqs[0] + 40)))


if __name__ == '__main__':
    main()
