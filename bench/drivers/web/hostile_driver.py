#!/usr/bin/env python3
"""Measures the running program's web server under attack from other machines, which other
addresses of 127/8 stand for (127.0.0.1 is the operator's own machine). It starts the program with
a home of its own, feeds it as the timing software on 127.0.0.1 and prints, for each attack, how
many "/api/state" requests were answered within 2 s (one every half second from the operator's
machine and from a neighbour, 127.0.0.3), the program's processor time (all threads and the UI
thread alone) and its resident memory:
  - idle: one device (127.0.0.2) holds 2,100 idle connections and opens again each one closed;
  - descriptors: 1,100 connections held by 19 devices (127.0.0.2 to .20), to be run with the soft
    limit of open files at 1024 (prlimit --nofile=1024:20000, or 1024:1024 so that raising it
    cannot help and accepting must pause);
  - results: 16 readers of "/api/results" looping as fast as they can from one device, with 2,000
    results listed; beside it, a line's send until its "added" message on "/api/stream";
  - views: one device holds 16 pages of 16 sizes and asks for a 17th again and again; the log's
    growth.
Run it pinned away from the program, the reference build and this one alternately, for instance:
  PYTHONPATH=tools/python prlimit --nofile=1024:20000 taskset -c 12-15 /usr/bin/python3 \\
      bench/drivers/web/hostile_driver.py \\
      --program build/bin/brevane --program-cpus 10-11 --scenario idle
The program runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise."""

import argparse
import asyncio
import multiprocessing
import os
import re
import resource
import selectors
import socket
import statistics
import sys
import threading
import time

import websockets

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from brevane_harness.bench import Program, load_average, runner_line  # noqa: E402
from feed_driver import stream_latency  # noqa: E402

OPERATOR = '127.0.0.1'
NEIGHBOUR = '127.0.0.3'
DEVICE = '127.0.0.2'


def raise_own_limit():
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def hold_connections(port, sources, count, seconds, report):
    """A process of its own: `count` idle connections from the sources in turn, each opened again as
    soon as the server closes it. Reports how many were opened in all and how many stayed open."""
    raise_own_limit()
    selector = selectors.DefaultSelector()
    opened = 0

    def open_one(index):
        nonlocal opened
        connection = socket.socket()
        connection.setblocking(False)
        connection.bind((sources[index % len(sources)], 0))
        connection.connect_ex(('127.0.0.1', port))
        selector.register(connection, selectors.EVENT_READ, index)
        opened += 1

    for index in range(count):
        open_one(index)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for key, _ in selector.select(0.1):
            connection = key.fileobj
            try:
                closed = connection.recv(4096) == b''
            except OSError:
                closed = True
            if closed:
                selector.unregister(connection)
                connection.close()
                open_one(key.data)
    report.put((opened, len(selector.get_map())))


def read_results(port, source, seconds, report):
    """A reader asking for "/api/results" again as soon as each answer has arrived."""
    answered = 0
    refused = 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            with socket.create_connection(('127.0.0.1', port), timeout=5, source_address=(source, 0)) as connection:
                while time.monotonic() < deadline:
                    connection.sendall(b'GET /api/results HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n')
                    answer = bytearray()
                    while b'\r\n\r\n' not in answer:
                        chunk = connection.recv(1 << 16)
                        if not chunk:
                            raise OSError('closed')
                        answer += chunk
                    head, _, body = bytes(answer).partition(b'\r\n\r\n')
                    length = int(re.search(rb'Content-Length: (\d+)', head, re.IGNORECASE).group(1))
                    remaining = length - len(body)
                    while remaining > 0:
                        chunk = connection.recv(min(remaining, 1 << 20))
                        if not chunk:
                            raise OSError('closed')
                        remaining -= len(chunk)
                    if head.startswith(b'HTTP/1.1 200'):
                        answered += 1
                    else:
                        refused += 1
        except OSError:
            refused += 1
    report.put((answered, refused))


def result_readers(port, readers, seconds, report):
    threads = [threading.Thread(target=read_results, args=(port, DEVICE, seconds, report)) for _ in range(readers)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def refused_views(port, seconds, report):
    """16 pages of 16 sizes held open, then a 17th size asked for again and again."""

    async def run():
        pages = []
        for width in range(16):
            pages.append(await websockets.connect('ws://127.0.0.1:%d/live?size=%dx360' % (port, 640 + width),
                                                  max_size=None, local_addr=(DEVICE, 0)))
        asked = 0
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            asked += 1
            try:
                async with websockets.connect('ws://127.0.0.1:%d/live?size=999x360' % port,
                                              local_addr=(DEVICE, 0), open_timeout=2) as extra:
                    await extra.recv()
            except (OSError, websockets.WebSocketException, asyncio.TimeoutError):
                pass
        report.put(asked)
        for page in pages:
            await page.close()

    asyncio.run(run())


class Probe(threading.Thread):
    """"/api/state" every half second from `source`, each on a connection of its own: how many were
    answered with 200 within 2 s."""

    def __init__(self, port, source, seconds):
        super().__init__()
        self.port, self.source, self.seconds = port, source, seconds
        self.asked = 0
        self.answered = 0
        self.times = []

    def ask(self):
        started = time.monotonic()
        try:
            with socket.create_connection(('127.0.0.1', self.port), timeout=2,
                                          source_address=(self.source, 0)) as connection:
                connection.sendall(b'GET /api/state HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n')
                answer = b''
                while time.monotonic() - started < 2 and b'\r\n\r\n' not in answer:
                    chunk = connection.recv(4096)
                    if not chunk:
                        break
                    answer += chunk
                if answer.startswith(b'HTTP/1.1 200') and time.monotonic() - started < 2:
                    self.answered += 1
                    self.times.append((time.monotonic() - started) * 1000)
        except OSError:
            pass

    def run(self):
        deadline = time.monotonic() + self.seconds
        while time.monotonic() < deadline:
            next_time = time.monotonic() + 0.5
            self.asked += 1
            self.ask()
            time.sleep(max(0.0, next_time - time.monotonic()))

    def summary(self):
        median = statistics.median(self.times) if self.times else float('nan')
        return '%d of %d (median %.1f ms)' % (self.answered, self.asked, median)


def ui_thread_seconds(program):
    pid = program.process.pid
    fields = open('/proc/%d/task/%d/stat' % (pid, pid)).read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def log_bytes(program):
    try:
        return os.path.getsize(os.path.join(program.data, 'logfiles/Brevane.log'))
    except OSError:
        return 0


def attack(program, seconds, workers):
    """Runs the attackers and the probes together: the probes' summaries, the processor time (all,
    UI thread), the resident memory at the end and the log's growth."""
    report = multiprocessing.Queue()
    processes = [multiprocessing.Process(target=target, args=args + (report,)) for target, args in workers]
    for process in processes:
        process.start()
    # Time for the attackers to take their connections.
    time.sleep(3)
    probes = [Probe(program.web_port, source, seconds) for source in (OPERATOR, NEIGHBOUR)]
    cpu, ui, log = program.cpu_seconds(), ui_thread_seconds(program), log_bytes(program)
    for probe in probes:
        probe.start()
    for probe in probes:
        probe.join()
    cpu, ui, log = program.cpu_seconds() - cpu, ui_thread_seconds(program) - ui, log_bytes(program) - log
    resident = program.resident_kb()
    reports = [report.get(timeout=60) for _ in processes]
    for process in processes:
        process.join()
    return probes, cpu, ui, resident, log, reports


def print_attack(name, seconds, probes, cpu, ui, resident, log, reports):
    print('%s: /api/state answered from the operator %s, from a neighbour %s in %d s; processor %.0f %% '
          '(UI thread %.0f %%); resident %d kB; log +%d bytes (%.1f kB a minute); attackers %s; load average %s'
          % (name, probes[0].summary(), probes[1].summary(), seconds, 100 * cpu / seconds, 100 * ui / seconds,
             resident, log, log / 1024 * 60 / seconds, reports, ' '.join(load_average())))


def main(options):
    seconds = options.seconds
    print('load average before: %s; open files limit %s' % (' '.join(load_average()),
                                                            resource.getrlimit(resource.RLIMIT_NOFILE)))
    program = Program(options.program, options.program_cpus)
    try:
        quiet = attack(program, min(seconds, 10), [])
        print_attack('no attack', min(seconds, 10), *quiet)
        port = program.web_port
        if options.scenario == 'idle':
            result = attack(program, seconds, [(hold_connections, (port, [DEVICE], 2100, seconds + 5))])
        elif options.scenario == 'descriptors':
            devices = ['127.0.0.%d' % host for host in range(2, 21)]
            result = attack(program, seconds, [(hold_connections, (port, devices[half::2], 550, seconds + 5))
                                               for half in (0, 1)])
        elif options.scenario == 'results':
            lines = ''.join(runner_line(bib) + '\r\n' for bib in range(1, 2001))
            program.timing.sendall(lines.encode())
            time.sleep(3)
            latencies, missing, _ = stream_latency(program, 1, 10, 50, 100000, 1)
            print('without readers: a line to the stream median %.1f ms, max %.1f ms, %d missing'
                  % (statistics.median(latencies), max(latencies), missing))
            readers = [(result_readers, (port, 4, seconds + 20)) for _ in range(4)]
            report = multiprocessing.Queue()
            processes = [multiprocessing.Process(target=target, args=args + (report,)) for target, args in readers]
            for process in processes:
                process.start()
            time.sleep(3)
            latencies, missing, _ = stream_latency(program, 1, 10, 50, 200000, 1)
            print('with 16 readers: a line to the stream median %.1f ms, max %.1f ms, %d missing'
                  % (statistics.median(latencies), max(latencies), missing))
            result = attack(program, seconds, [])
            for process in processes:
                process.join()
            result = result[:5] + ([report.get() for _ in range(16)],)
        else:
            result = attack(program, seconds, [(refused_views, (port, seconds + 5))])
        print_attack(options.scenario, seconds, *result)
        print('load average after: %s' % ' '.join(load_average()))
    finally:
        program.stop()


if __name__ == '__main__':
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--program', required=True)
    parser.add_argument('--program-cpus', default='')
    parser.add_argument('--scenario', choices=('idle', 'descriptors', 'results', 'views'), default='idle')
    parser.add_argument('--seconds', type=int, default=30)
    main(parser.parse_args())
