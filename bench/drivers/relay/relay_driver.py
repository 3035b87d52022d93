#!/usr/bin/env python3
"""Measures the results feed handed to a crowd by the relay: the running program, which it starts
with a home of its own and feeds as the timing software on 127.0.0.1 at 10 lines/s, publishes to
Debian's nginx with nchan running docs/nginx/brevane-relay.conf on loopback, and subscribers read
/relay/feed there, half by WebSocket and half by EventSource, in processes of their own:
  - when each new result reaches each subscriber, from the line's send: p50, p99 and max, with 10
    and with 10,000 subscribers;
  - the program's processor time (per second of the phase) and resident memory in each phase,
    10 subscribers before and after the 10,000, so that the noise shows;
  - the window's send-to-list at 1,000 lines/s with publishing to the relay on and off, in
    alternating rounds (brevane-e2e-driver --relay, beside the program).
Prints the load average beside the figures. Pin the three apart, for instance:
  PYTHONPATH=tools/python taskset -c 2 /usr/bin/python3 bench/drivers/relay/relay_driver.py --program build/bin/brevane \\
      --program-cpus 13-14 --relay-cpus 11-12 --subscriber-cpus 3-10
The program runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. Raise the limit
of open files first when it is below 25,000 (ulimit -n)."""

import argparse
import asyncio
import base64
import multiprocessing
import os
import re
import resource
import subprocess
import time

from brevane_harness.bench import Program, load_average, percentile, runner_line
from brevane_harness.relay import TOKEN, Relay, relay_settings
from brevane_harness.venue import free_port

ADDED = re.compile(rb'"type":"added","item":\{"id":\d+,"fields":\{"NUMBER":"(\d+)"')
RATE = 10


def note_arrivals(data, arrivals, now):
    for bib in ADDED.findall(data):
        arrivals.append((int(bib), now))


async def read_frames(reader, writer, arrivals):
    """The relay's WebSocket frames as they arrive: each "added" message's bib, and a pong for
    each ping (the relay closes a subscriber that does not answer)."""
    pending = bytearray()
    while True:
        chunk = await reader.read(1 << 16)
        if not chunk:
            return
        now = time.time()
        pending += chunk
        at = 0
        while len(pending) - at >= 2:
            opcode, length, start = pending[at] & 0x0F, pending[at + 1] & 0x7F, at + 2
            if length >= 126:
                size = 2 if length == 126 else 8
                if len(pending) - start < size:
                    break
                length, start = int.from_bytes(pending[start:start + size], 'big'), start + size
            if len(pending) - start < length:
                break
            payload = bytes(pending[start:start + length])
            if opcode == 9:
                writer.write(bytes([0x8A, 0x80 | length]) + b'\0\0\0\0' + payload)
            else:
                note_arrivals(payload, arrivals, now)
            at = start + length
        del pending[:at]


async def read_events(reader, arrivals):
    """The relay's EventSource stream as it arrives: each "added" message's bib, line by line."""
    pending = b''
    while True:
        chunk = await reader.read(1 << 16)
        if not chunk:
            return
        lines = (pending + chunk).split(b'\n')
        pending = lines.pop()
        note_arrivals(b'\n'.join(lines), arrivals, time.time())


async def websocket_subscriber(port, arrivals, opened):
    reader, writer = await asyncio.open_connection('127.0.0.1', port)
    key = base64.b64encode(os.urandom(16)).decode()
    writer.write(('GET /relay/feed HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n'
                  'Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n' % key).encode())
    await reader.readuntil(b'\r\n\r\n')
    opened()
    await read_frames(reader, writer, arrivals)


async def eventsource_subscriber(port, arrivals, opened):
    reader, writer = await asyncio.open_connection('127.0.0.1', port)
    writer.write(b'GET /relay/feed HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n')
    await reader.readuntil(b'\r\n\r\n')
    opened()
    await read_events(reader, arrivals)


def subscriber_group(port, count, first, cpus, ready, stop, results):
    """A process of its own with `count` subscribers, every other one by EventSource. Sends back
    every (bib, arrival) it saw and how many subscribers opened."""
    if cpus:
        os.sched_setaffinity(0, cpus)

    async def run():
        arrivals = []
        opened = [0]

        def count_opened():
            opened[0] += 1

        kinds = (websocket_subscriber, eventsource_subscriber)
        tasks = []
        for index in range(count):
            tasks.append(asyncio.ensure_future(kinds[(first + index) % 2](port, arrivals, count_opened)))
            if index % 200 == 199:
                await asyncio.sleep(0.05)
        while opened[0] < count and not any(task.done() for task in tasks):
            await asyncio.sleep(0.05)
        ready.set()
        while not stop.is_set():
            await asyncio.sleep(0.1)
        for task in tasks:
            task.cancel()
        results.put((opened[0], arrivals))

    asyncio.run(run())


def phase(program, relay_port, subscribers, seconds, first_bib, groups, cpus):
    results = multiprocessing.Queue()
    stop = multiprocessing.Event()
    workers = []
    for group in range(groups):
        count = subscribers // groups + (1 if group < subscribers % groups else 0)
        ready = multiprocessing.Event()
        worker = multiprocessing.Process(target=subscriber_group,
                                         args=(relay_port, count, group, cpus, ready, stop, results))
        worker.start()
        workers.append((worker, ready))
    for _, ready in workers:
        ready.wait(120)
    time.sleep(2)

    sent = {}
    total = RATE * seconds
    cpu_before = program.cpu_seconds()
    started = time.monotonic()
    for i in range(total):
        delay = started + i / RATE - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        bib = first_bib + i
        sent[bib] = time.time()
        program.timing.sendall((runner_line(bib) + '\r\n').encode())
    cpu = (program.cpu_seconds() - cpu_before) / (time.monotonic() - started)
    resident = program.resident_kb() / 1024
    time.sleep(3)
    stop.set()
    opened = 0
    latencies = []
    for _ in workers:
        group_opened, arrivals = results.get(timeout=120)
        opened += group_opened
        latencies += [(at - sent[bib]) * 1000 for bib, at in arrivals if bib in sent]
    for worker, _ in workers:
        worker.join(30)
    expected = opened * total
    return {'subscribers': opened, 'deliveries': len(latencies), 'expected': expected,
            'p50': percentile(latencies, 0.5), 'p99': percentile(latencies, 0.99),
            'max': percentile(latencies, 1.0), 'cpu': cpu, 'resident': resident}


def report(name, figures):
    print('%-34s %6d subscribers, %8d of %8d deliveries: p50 %7.1f ms, p99 %7.1f ms, max %7.1f ms; '
          'program %5.1f %% of a processor, %6.1f MB resident  [load %s]'
          % (name, figures['subscribers'], figures['deliveries'], figures['expected'], figures['p50'],
             figures['p99'], figures['max'], figures['cpu'] * 100, figures['resident'], ' '.join(load_average())),
          flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--program', required=True)
    parser.add_argument('--program-cpus', default='')
    parser.add_argument('--relay-cpus', default='')
    parser.add_argument('--subscriber-cpus', default='')
    parser.add_argument('--subscribers', type=int, default=10000)
    parser.add_argument('--seconds', type=int, default=30)
    parser.add_argument('--groups', type=int, default=16)
    parser.add_argument('--relay-workers', type=int, default=2)
    options = parser.parse_args()
    resource.setrlimit(resource.RLIMIT_NOFILE, (resource.getrlimit(resource.RLIMIT_NOFILE)[1],) * 2)
    cpus = {cpu for part in options.subscriber_cpus.split(',') if part
            for cpu in range(int(part.split('-')[0]), int(part.split('-')[-1]) + 1)}

    relay_port = free_port()
    program = Program(options.program, options.program_cpus,
                      relay_settings('http://127.0.0.1:%d/brevane-publish' % relay_port))
    relay = Relay(('127.0.0.1', program.web_port), ('127.0.0.1', relay_port),
                  connections=options.subscribers + 2048, workers=options.relay_workers,
                  prefix=['taskset', '-c', options.relay_cpus] if options.relay_cpus else ())
    try:
        time.sleep(3)
        print('start [load %s]' % ' '.join(load_average()), flush=True)
        bib = 1
        rounds = [('few subscribers', 10), ('the crowd', options.subscribers), ('few subscribers again', 10)]
        for name, subscribers in rounds:
            figures = phase(program, relay_port, subscribers, options.seconds, bib, options.groups, cpus)
            bib += RATE * options.seconds
            report(name, figures)
        driver = os.path.join(os.path.dirname(os.path.abspath(options.program)), 'brevane-e2e-driver')
        prefix = ['taskset', '-c', options.program_cpus] if options.program_cpus else []
        subprocess.run(prefix + [driver, '--relay', 'http://127.0.0.1:%d/brevane-publish' % relay_port,
                                 '--relay-token', TOKEN, '--latency-only'],
                       env=dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen')),
                       check=True)
    finally:
        relay.remove()
        program.stop()


if __name__ == '__main__':
    main()
