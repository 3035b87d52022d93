"""Debian's chromium, headless, driven over the DevTools protocol: open a page, wait for what its
script reports, take a screenshot of exactly the viewport."""

import asyncio
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websockets


def chromium_arguments(profile):
    arguments = [
        shutil.which('chromium') or 'chromium',
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--hide-scrollbars', '--force-device-scale-factor=1', '--remote-debugging-port=0',
        '--user-data-dir=' + profile,
    ]
    if os.geteuid() == 0:
        arguments.append('--no-sandbox')
    return arguments + ['about:blank']


class Browser:
    """One headless chromium with one page."""

    async def start(self, timeout=30, prefix=()):
        """`prefix` goes before the command, for instance taskset and its processors."""
        self.profile = tempfile.mkdtemp(prefix='brevane-chromium-')
        self.process = subprocess.Popen(list(prefix) + chromium_arguments(self.profile),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        deadline = time.monotonic() + timeout
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError('chromium did not start')
            await asyncio.sleep(0.05)
        with open(port_file) as file:
            port = file.read().split()[0]
        with urllib.request.urlopen('http://127.0.0.1:%s/json/list' % port, timeout=timeout) as answer:
            pages = [target for target in json.load(answer) if target['type'] == 'page']
        self.socket = await websockets.connect(pages[0]['webSocketDebuggerUrl'], max_size=None)
        self.next_id = 0
        await self.call('Page.enable')
        await self.call('Runtime.enable')

    async def stop(self):
        try:
            await self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    async def call(self, method, **params):
        self.next_id += 1
        call_id = self.next_id
        await self.socket.send(json.dumps({'id': call_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(await self.socket.recv())
            if message.get('id') == call_id:
                if 'error' in message:
                    raise RuntimeError('%s: %s' % (method, message['error']))
                return message.get('result', {})

    async def run_on_every_page(self, script):
        """Runs the script in each document the page loads from now on, before the document's own."""
        await self.call('Page.addScriptToEvaluateOnNewDocument', source=script)

    async def clear_background(self):
        """Pages without a background of their own show nothing behind them, as with chromium's
        --default-background-color=00000000; that option makes chromium 156 lose its pages to the
        DevTools protocol, so the same background is set through it."""
        await self.call('Emulation.setDefaultBackgroundColorOverride', color={'r': 0, 'g': 0, 'b': 0, 'a': 0})

    async def open(self, url, width, height, mobile=False):
        """`mobile` lays the page out as a phone does, by its viewport."""
        await self.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                        deviceScaleFactor=1, mobile=mobile)
        await self.call('Page.navigate', url=url)

    async def evaluate(self, expression):
        result = await self.call('Runtime.evaluate', expression=expression, returnByValue=True)
        return result.get('result', {}).get('value')

    async def wait_for(self, expression, timeout=30):
        """True once the expression holds in the page, False when it never did."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if await self.evaluate(expression):
                return True
            await asyncio.sleep(0.05)
        return False

    async def screenshot(self, path):
        result = await self.call('Page.captureScreenshot', format='png')
        with open(path, 'wb') as file:
            file.write(base64.b64decode(result['data']))
