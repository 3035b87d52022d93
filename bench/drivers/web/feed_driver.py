#!/usr/bin/env python3
"""Measures the results feed of the running program, which it starts with a home of its own and
feeds as the timing software on 127.0.0.1:
  - "/api/results" with 5,000 results listed: from the request to the last byte of the answer, on
    a connection of its own each time, beside "/api/state" (a few hundred bytes) as the reference
    of the same run;
  - a change streamed to many readers of "/api/stream": from the line's send to its "added"
    message at each reader, with 200 readers and with one as the reference;
  - the program's resident memory before and after the readers join a list of 5,000 results.
Prints the load average beside the figures. Pin it away from the program, for instance:
  PYTHONPATH=tools/python taskset -c 14-15 /usr/bin/python3 bench/drivers/web/feed_driver.py --program build/bin/brevane \\
      --program-cpus 12-13
The program runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise."""

import argparse
import asyncio
import json
import multiprocessing
import re
import socket
import statistics
import threading
import time

import websockets

from brevane_harness.bench import Program, load_average, percentile, runner_line

ADDED = re.compile(r'"type":"added","item":\{"id":\d+,"fields":\{"NUMBER":"(\d+)"')
LISTED = 5000


def fetch(port, target):
    """Milliseconds from sending the request to the last byte of the answer, and the body's size."""
    with socket.create_connection(('127.0.0.1', port)) as connection:
        started = time.perf_counter()
        connection.sendall(('GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' % target).encode())
        answer = bytearray()
        while b'\r\n\r\n' not in answer:
            answer += connection.recv(1 << 16)
        head, _, body = bytes(answer).partition(b'\r\n\r\n')
        length = int(re.search(rb'Content-Length: (\d+)', head, re.IGNORECASE).group(1))
        remaining = length - len(body)
        while remaining > 0:
            chunk = connection.recv(min(remaining, 1 << 20))
            if not chunk:
                break
            remaining -= len(chunk)
        return (time.perf_counter() - started) * 1000, length


def listed(port):
    return len(json.loads(fetch_body(port, '/api/results'))['results'])


def fetch_body(port, target):
    with socket.create_connection(('127.0.0.1', port)) as connection:
        connection.sendall(('GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' % target).encode())
        answer = b''
        while chunk := connection.recv(1 << 20):
            answer += chunk
        return answer.partition(b'\r\n\r\n')[2]


def fill(program):
    lines = ''.join(runner_line(bib) + '\r\n' for bib in range(1, LISTED + 1))
    program.timing.sendall(lines.encode())
    deadline = time.monotonic() + 120
    while listed(program.web_port) < LISTED and time.monotonic() < deadline:
        time.sleep(0.2)


def reader_group(port, count, seconds, ready, results):
    """A process of its own with `count` readers: when each bib's "added" message arrived."""

    async def run():
        readers = [await websockets.connect('ws://127.0.0.1:%d/api/stream' % port, max_size=None)
                   for _ in range(count)]
        arrivals = [dict() for _ in readers]

        async def listen(index, reader):
            try:
                async for message in reader:
                    now = time.time()
                    found = ADDED.search(message, 0, 200)
                    if found:
                        arrivals[index].setdefault(int(found.group(1)), now)
            except websockets.ConnectionClosed:
                pass

        listeners = [asyncio.ensure_future(listen(i, reader)) for i, reader in enumerate(readers)]
        await asyncio.sleep(3)
        ready.set()
        await asyncio.sleep(seconds)
        for reader in readers:
            await reader.close()
        await asyncio.wait(listeners, timeout=10)
        results.put(arrivals)

    asyncio.run(run())


def stream_latency(program, readers, rate, count, first_bib, groups):
    results = multiprocessing.Queue()
    workers = []
    for group in range(min(groups, readers)):
        ready = multiprocessing.Event()
        share = readers // groups + (1 if group < readers % groups else 0)
        worker = multiprocessing.Process(target=reader_group, args=(
            program.web_port, share, count / rate + 5, ready, results))
        worker.start()
        workers.append((worker, ready))
    for _, ready in workers:
        ready.wait(120)
    resident = program.resident_kb()
    sent = {}

    def send():
        start = time.monotonic()
        for i in range(count):
            delay = start + i / rate - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            bib = first_bib + i
            sent[bib] = time.time()
            program.timing.sendall((runner_line(bib) + '\r\n').encode())

    sender = threading.Thread(target=send)
    sender.start()
    sender.join()
    arrivals = [reader for _ in workers for reader in results.get(timeout=120)]
    for worker, _ in workers:
        worker.join()
    latencies = [(arrived[bib] - sent[bib]) * 1000 for arrived in arrivals for bib in arrived if bib in sent]
    missing = readers * count - len(latencies)
    return latencies, missing, resident


def main(options):
    program = Program(options.program, options.program_cpus)
    try:
        print('load average before: %s' % ' '.join(load_average()))
        fill(program)
        print('%d results listed' % listed(program.web_port))
        for run in range(options.runs):
            results = [fetch(program.web_port, '/api/results') for _ in range(options.requests)]
            state = [fetch(program.web_port, '/api/state') for _ in range(options.requests)]
            print('run %d: /api/results (%d bytes) median %.1f ms, p90 %.1f ms; /api/state (%d bytes) median '
                  '%.2f ms; load average %s'
                  % (run + 1, results[0][1], statistics.median(ms for ms, _ in results),
                     percentile([ms for ms, _ in results], 0.9), state[0][1], statistics.median(ms for ms, _ in state),
                     ' '.join(load_average())))
        bib = 100000
        before = program.resident_kb()
        for run in range(options.runs):
            for readers in (1, options.readers):
                latencies, missing, resident = stream_latency(program, readers, options.rate, options.lines, bib,
                                                              options.groups)
                bib += options.lines
                print('run %d: a change to %d readers at %d lines/s, %d lines: p50 %.1f ms, p99 %.1f ms, max %.1f ms, '
                      '%d of %d missing; resident %d kB with the readers (%d kB before any); load average %s'
                      % (run + 1, readers, options.rate, options.lines, percentile(latencies, 0.5),
                         percentile(latencies, 0.99), max(latencies), missing, readers * options.lines, resident,
                         before, ' '.join(load_average())))
        print('load average after: %s' % ' '.join(load_average()))
    finally:
        program.stop()


if __name__ == '__main__':
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--program', required=True)
    parser.add_argument('--program-cpus', default='')
    parser.add_argument('--readers', type=int, default=200)
    parser.add_argument('--groups', type=int, default=4)
    parser.add_argument('--rate', type=int, default=10)
    parser.add_argument('--lines', type=int, default=100)
    parser.add_argument('--requests', type=int, default=20)
    parser.add_argument('--runs', type=int, default=3)
    main(parser.parse_args())
