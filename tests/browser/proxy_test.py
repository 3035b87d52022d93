#!/usr/bin/env python3
"""Debian's nginx in front of the running program with the configuration of docs/nginx/brevane.conf,
on loopback with a prefix of its own in a temporary folder and an unprivileged port: headless
chromium gets the display page and its updates through it, the page's files come from nginx's
cache, and the results feed's documents and stream come through it. Run by ctest under tests/e2e/RunUnderXvfb.sh."""

import asyncio
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

import websockets

from brevane_harness.testmain import OPTIONS, main
from brevane_harness.cdp import Browser
from brevane_harness.venue import WebVenue, free_port, res_line, wait_until

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '../..')


class Nginx:
    """nginx with the documented configuration, pointed at the program and a port of its own."""

    def __init__(self, program_port):
        self.prefix = tempfile.mkdtemp(prefix='brevane-nginx-')
        self.port = free_port()
        with open(os.path.join(SOURCE, 'docs/nginx/brevane.conf')) as file:
            documented = file.read()
        ours = (documented.replace('server 127.0.0.1:7932;', 'server 127.0.0.1:%d;' % program_port)
                .replace('/var/cache/nginx/brevane', os.path.join(self.prefix, 'cache'))
                .replace('listen 80;', 'listen 127.0.0.1:%d;' % self.port))
        assert ours.count(self.prefix) == 1 and str(self.port) in ours, 'the documented file changed shape'
        with open(os.path.join(self.prefix, 'brevane.conf'), 'w') as file:
            file.write(ours)
        # As root, nginx would hand its workers to "nobody", who may not enter this folder.
        user = 'user root;\n' if os.geteuid() == 0 else ''
        temp = ''.join('%s_temp_path %s;\n' % (kind, os.path.join(self.prefix, kind))
                       for kind in ('client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'))
        with open(os.path.join(self.prefix, 'nginx.conf'), 'w') as file:
            file.write('%sworker_processes 1;\npid %s;\nerror_log %s;\nevents { worker_connections 1024; }\n'
                       'http {\naccess_log %s;\n%sinclude %s;\n}\n'
                       % (user, os.path.join(self.prefix, 'nginx.pid'), self.error_log(),
                          os.path.join(self.prefix, 'access.log'), temp,
                          os.path.join(self.prefix, 'brevane.conf')))
        command = ['nginx', '-p', self.prefix, '-c', os.path.join(self.prefix, 'nginx.conf'),
                   '-e', self.error_log()]
        subprocess.run(command + ['-t', '-q'], check=True)
        self.process = subprocess.Popen(command + ['-g', 'daemon off;'], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def error_log(self):
        return os.path.join(self.prefix, 'error.log')

    def stop(self):
        self.process.send_signal(signal.SIGQUIT)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.prefix, ignore_errors=True)


class ThroughNginxTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Each part is stopped however far the start went.
        cls.venue = WebVenue(OPTIONS.program)
        cls.addClassCleanup(cls.venue.stop)
        cls.nginx = Nginx(cls.venue.web_port)
        cls.addClassCleanup(cls.nginx.stop)
        assert wait_until(cls.nginx_answers, 15), 'nginx did not answer'
        cls.loop = asyncio.new_event_loop()
        cls.addClassCleanup(cls.loop.close)
        cls.browser = Browser()
        cls.loop.run_until_complete(cls.browser.start())
        cls.addClassCleanup(lambda: cls.loop.run_until_complete(cls.browser.stop()))

    @classmethod
    def nginx_answers(cls):
        try:
            return cls.venue.get('/api/state', cls.nginx.port)[0] == 200
        except OSError:
            return False

    def run_async(self, coroutine):
        return self.loop.run_until_complete(coroutine)

    def shows(self, text):
        return self.run_async(self.browser.wait_for(
            'window.brevane && window.brevane.online && window.brevane.texts.includes(%r)' % text, 45))

    def test_the_page_and_its_updates_come_through_and_its_files_from_the_cache(self):
        self.venue.send(res_line(301, 'FOURNIER', '00:35:01'))
        self.run_async(self.browser.open(self.venue.url('/?size=1280x800', self.nginx.port), 1280, 800))
        self.assertTrue(self.shows('FOURNIER'), 'the page did not come through')
        self.assertTrue(self.run_async(self.browser.wait_for('window.brevane.pictures > 0', 15)))
        self.venue.send(res_line(302, 'MOREL', '00:35:02'))
        self.assertTrue(self.shows('MOREL'), 'the update did not come through')
        self.run_async(self.browser.screenshot(os.path.join(OPTIONS.output, 'page-through-nginx.png')))

        # Asked again, the page's files come from nginx, not from the program.
        run = self.run_async(self.browser.evaluate(
            "performance.getEntriesByType('resource').map(e => e.name).find(n => n.includes('/font/'))"))
        self.assertIsNotNone(run, 'the page loaded no font')
        font = re.sub(r'^http://[^/]+', '', run)
        for target in ('/display.js', font):
            with self.subTest(target=target):
                status, headers, _ = self.venue.get(target, self.nginx.port)
                self.assertEqual(status, 200)
                self.assertEqual(headers['X-Cache-Status'], 'HIT')
        # The feed's documents, held a second at most.
        status, headers, body = self.venue.get('/api/results', self.nginx.port)
        self.assertEqual(status, 200)
        self.assertEqual([item['fields']['NUMBER'] for item in json.loads(body)['results']][-1], '302')
        self.assertTrue(wait_until(lambda: self.venue.get('/api/results', self.nginx.port)[1]['X-Cache-Status'] == 'HIT',
                                   5), 'asked again within the second, nginx answers alone')

        async def read_stream():
            async with websockets.connect('ws://127.0.0.1:%d/api/stream' % self.nginx.port) as reader:
                self.assertEqual(json.loads(await reader.recv())['type'], 'snapshot')
                await asyncio.get_running_loop().run_in_executor(
                    None, self.venue.send, res_line(303, 'GARNIER', '00:35:03'))
                return json.loads(await asyncio.wait_for(reader.recv(), 30))

        added = self.run_async(read_stream())
        self.assertEqual((added['type'], added['item']['fields']['NUMBER']), ('added', '303'))
        self.assertTrue(self.shows('GARNIER'))
        self.assertTrue(wait_until(lambda: json.loads(self.venue.get('/api/results', self.nginx.port)[2])
                                   ['results'][-1]['fields']['NUMBER'] == '303', 5), 'a second later, the new list')


if __name__ == '__main__':
    main()
