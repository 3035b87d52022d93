#!/usr/bin/env python3
"""Measures the browser display of the running program, which it starts with a home of its own
and feeds as the timing software on 127.0.0.1:
  - a line's send to its drawing in the pages at 100 lines/s with 50 pages: 49 WebSocket clients
    (arrival of the first drawing that holds the line) and one headless chromium page (the end of
    the paint that draws it);
  - the program's processor time and resident memory without pages and with 200 idle pages.
Prints the load average beside the figures. Pin it away from the program, for instance:
  PYTHONPATH=tools/python taskset -c 14-15 /usr/bin/python3 bench/drivers/web/web_driver.py --program build/bin/brevane \\
      --program-cpus 12-13 --browser-cpus 10-11
The program runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise."""

import argparse
import asyncio
import multiprocessing
import os
import re
import statistics
import subprocess
import sys
import threading
import time

import websockets

from brevane_harness.bench import Program, load_average, percentile, runner_line
from brevane_harness.cdp import Browser

IDLE_PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'idle_pages.py')
RUNNER = re.compile(rb'RUNNER(\d+)')

# Records when each runner's name is first painted: the page sets window.brevane.texts at the end
# of every paint.
RECORDER = '''
(() => {
  const seen = {};
  let inner;
  window.__painted = seen;
  Object.defineProperty(window, 'brevane', {
    configurable: true,
    get() { return inner; },
    set(value) {
      inner = new Proxy(value, { set(target, key, texts) {
        if (key === 'texts') {
          const now = performance.timeOrigin + performance.now();
          for (const text of texts) {
            const found = /RUNNER(\\d+)/.exec(text);
            if (found && !(found[1] in seen)) seen[found[1]] = now;
          }
        }
        target[key] = texts;
        return true;
      } });
    },
  });
})();
'''


def page_group(url, count, seconds, ready, results):
    """A process of its own with `count` pages: the driver's own work stays out of their timing.
    Sends back, for each page, when each runner first arrived."""

    async def run():
        sockets = await asyncio.gather(*[websockets.connect(url, max_size=None) for _ in range(count)])
        arrivals = [dict() for _ in sockets]

        async def listen(index, page):
            try:
                async for message in page:
                    if isinstance(message, bytes):
                        now = time.time()
                        for bib in RUNNER.findall(message):
                            arrivals[index].setdefault(int(bib), now)
            except websockets.ConnectionClosed:
                pass

        listeners = [asyncio.ensure_future(listen(i, page)) for i, page in enumerate(sockets)]
        ready.set()
        await asyncio.sleep(seconds)
        for page in sockets:
            await page.close()
        await asyncio.wait(listeners, timeout=10)
        results.put(arrivals)

    asyncio.run(run())


async def measure_latency(program, pages, rate, seconds, browser_cpus, groups=7):
    url = 'ws://127.0.0.1:%d/live' % program.web_port
    results = multiprocessing.Queue()
    workers = []
    for group in range(groups):
        ready = multiprocessing.Event()
        count = (pages - 1) // groups + (1 if group < (pages - 1) % groups else 0)
        worker = multiprocessing.Process(target=page_group, args=(url, count, seconds + 8, ready, results))
        worker.start()
        workers.append((worker, ready))
    for _, ready in workers:
        ready.wait(30)
    browser = Browser()
    await browser.start(prefix=['taskset', '-c', browser_cpus] if browser_cpus else [])
    await browser.run_on_every_page(RECORDER)
    await browser.open('http://127.0.0.1:%d/' % program.web_port, 1920, 1080)
    await browser.wait_for('window.brevane && window.brevane.frames > 0', 30)

    sent = {}
    total = rate * seconds

    def send():
        start = time.monotonic()
        for i in range(total):
            delay = start + i / rate - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            bib = 1 + i
            sent[bib] = time.time()
            program.timing.sendall((runner_line(bib) + '\r\n').encode())

    sender = threading.Thread(target=send)
    sender.start()
    while sender.is_alive():
        await asyncio.sleep(0.1)
    await asyncio.sleep(2)
    painted = await browser.evaluate('window.__painted')
    await browser.stop()
    arrivals = [page for _ in workers for page in results.get(timeout=60)]
    for worker, _ in workers:
        worker.join()

    socket_latencies = [(arrived[bib] - sent[bib]) * 1000 for arrived in arrivals for bib in arrived if bib in sent]
    missing = sum(total - len([bib for bib in arrived if bib in sent]) for arrived in arrivals)
    page_latencies = [float(at) - sent[int(bib)] * 1000 for bib, at in painted.items() if int(bib) in sent]
    return socket_latencies, missing, page_latencies, total


async def idle_pages(program, count, seconds):
    pages = None
    if count:
        pages = subprocess.Popen([sys.executable, IDLE_PAGES, str(program.web_port), str(count)],
                                 stdin=subprocess.PIPE)
        await asyncio.sleep(5)
    figures = await measure_idle(program, seconds)
    if pages:
        pages.stdin.close()
        pages.wait(30)
    return figures


async def measure_idle(program, seconds):
    cpu = program.cpu_seconds()
    wall = time.monotonic()
    await asyncio.sleep(seconds)
    return (100 * (program.cpu_seconds() - cpu) / (time.monotonic() - wall), program.resident_kb())


async def main(options):
    program = Program(options.program, options.program_cpus)
    try:
        print('load average before: %s' % ' '.join(load_average()))
        # Idle first, on a fresh program: the memory pages take is measured before anything else
        # has grown the heap.
        without, with_pages = [], []
        for _ in range(options.runs):
            without.append(await idle_pages(program, 0, options.idle_seconds))
            with_pages.append(await idle_pages(program, options.idle_pages, options.idle_seconds))
        print('idle phases (processor %%, resident kB): without pages %s, with %d pages %s'
              % (without, options.idle_pages, with_pages))
        print('processor time, median of %d runs of %d s: no pages %.2f %% of a core, %d idle pages %.2f %%; '
              'resident memory %d kB without pages, %.1f kB more per page (first run)'
              % (options.runs, options.idle_seconds, statistics.median(figure[0] for figure in without),
                 options.idle_pages, statistics.median(figure[0] for figure in with_pages), without[0][1],
                 (with_pages[0][1] - without[0][1]) / options.idle_pages))
        print('load average: %s' % ' '.join(load_average()))
        latencies, missing, painted, total = await measure_latency(
            program, options.pages, options.rate, options.seconds, options.browser_cpus)
        print('line send to drawing at %d lines/s, %d pages, %d lines: WebSocket clients p50 %.1f ms, '
              'p99 %.1f ms, max %.1f ms (%d of %d arrivals missing); chromium painted p50 %.1f ms, p99 %.1f ms '
              '(%d lines seen)' % (options.rate, options.pages, total, percentile(latencies, 0.5),
                                   percentile(latencies, 0.99), max(latencies), missing,
                                   total * (options.pages - 1), percentile(painted, 0.5),
                                   percentile(painted, 0.99), len(painted)))
        print('load average after: %s' % ' '.join(load_average()))
    finally:
        program.stop()


if __name__ == '__main__':
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--program', required=True)
    parser.add_argument('--program-cpus', default='')
    parser.add_argument('--browser-cpus', default='')
    parser.add_argument('--pages', type=int, default=50)
    parser.add_argument('--rate', type=int, default=100)
    parser.add_argument('--seconds', type=int, default=20)
    parser.add_argument('--idle-pages', type=int, default=200)
    parser.add_argument('--idle-seconds', type=int, default=15)
    parser.add_argument('--runs', type=int, default=3)
    asyncio.run(main(parser.parse_args()))
