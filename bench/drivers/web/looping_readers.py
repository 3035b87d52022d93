#!/usr/bin/env python3
"""Measures what clients that read "/api/results" again and again cost the stream: the program,
started with a home of its own and fed as the timing software on 127.0.0.1, lists 5,000 results;
then a sent line's time to its "added" message on "/api/stream" is measured without other clients
and with N clients (16 unless told) each asking for "/api/results" in a loop on a connection of
its own, as fast as the answers come. The looping clients either ask plainly (as a careless
script does) or name the version they hold (If-None-Match, as a browser or a polite client does).
Prints the medians and the maximum, the answers the looping clients got, and the load average.
Pin it away from the program, and the looping clients away from the stream's reader, so that
they do not starve the reader of the processor and the figure tells of the program, for instance:
  PYTHONPATH=tools/python taskset -c 12-13 /usr/bin/python3 bench/drivers/web/looping_readers.py \\
      --program build/bin/brevane --program-cpus 14 --looper-cpus 6-11"""

import argparse
import multiprocessing
import os
import re
import socket
import statistics
import sys
import time

from brevane_harness.bench import Program, load_average, percentile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from feed_driver import fill, listed, stream_latency  # noqa: E402

LENGTH = re.compile(rb'content-length: *(\d+)', re.IGNORECASE)
TAG = re.compile(rb'etag: *("[^"\r\n]*")', re.IGNORECASE)


def read_answer(connection, pending):
    """One answer off a kept-alive connection: its status line, its ETag and what came after it."""
    while b'\r\n\r\n' not in pending:
        chunk = connection.recv(1 << 20)
        if not chunk:
            raise ConnectionError('closed')
        pending += chunk
    head, _, rest = pending.partition(b'\r\n\r\n')
    found = LENGTH.search(head)
    length = int(found.group(1)) if found else 0
    while len(rest) < length:
        chunk = connection.recv(1 << 20)
        if not chunk:
            raise ConnectionError('closed')
        rest += chunk
    tag = TAG.search(head)
    return head.split(b'\r\n', 1)[0], tag.group(1) if tag else b'', rest[length:]


def cpu_list(text):
    """The processors of "6-11,13" as a set."""
    cpus = set()
    for part in filter(None, text.split(',')):
        first, _, last = part.partition('-')
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def looping_reader(port, seconds, polite, cpus, started, counts):
    """Asks for "/api/results" until the time is up; counts the answers by status."""
    if cpus:
        os.sched_setaffinity(0, cpus)
    answers = {}
    held = b''
    deadline = time.monotonic() + seconds
    connection = None
    pending = b''
    started.wait(60)
    while time.monotonic() < deadline:
        try:
            if connection is None:
                connection = socket.create_connection(('127.0.0.1', port))
                pending = b''
            request = b'GET /api/results HTTP/1.1\r\nHost: 127.0.0.1\r\n'
            if polite and held:
                request += b'If-None-Match: ' + held + b'\r\n'
            connection.sendall(request + b'\r\n')
            status, tag, pending = read_answer(connection, pending)
            held = tag or held
            answers[status] = answers.get(status, 0) + 1
        except OSError:
            answers[b'(connection lost)'] = answers.get(b'(connection lost)', 0) + 1
            if connection is not None:
                connection.close()
            connection = None
    if connection is not None:
        connection.close()
    counts.put(answers)


def with_loopers(program, options, loopers, polite, first_bib):
    """The stream's latencies while `loopers` clients loop on "/api/results", and their answers."""
    started = multiprocessing.Event()
    counts = multiprocessing.Queue()
    seconds = options.lines / options.rate + 8
    workers = [multiprocessing.Process(target=looping_reader,
                                       args=(program.web_port, seconds, polite, cpu_list(options.looper_cpus),
                                             started, counts))
               for _ in range(loopers)]
    for worker in workers:
        worker.start()
    started.set()
    if loopers:
        time.sleep(1)
    latencies, missing, _ = stream_latency(program, 1, options.rate, options.lines, first_bib, 1)
    answers = {}
    for _ in workers:
        for status, count in counts.get(timeout=seconds + 60).items():
            answers[status] = answers.get(status, 0) + count
    for worker in workers:
        worker.join()
    return latencies, missing, answers


def main(options):
    program = Program(options.program, options.program_cpus)
    try:
        print('load average before: %s' % ' '.join(load_average()))
        fill(program)
        print('%d results listed' % listed(program.web_port))
        bib = 100000
        for run in range(options.runs):
            for loopers, polite in ((0, False), (options.loopers, False), (options.loopers, True)):
                latencies, missing, answers = with_loopers(program, options, loopers, polite, bib)
                bib += options.lines
                told = ', '.join('%s: %d' % (status.decode(errors='replace'), count)
                                 for status, count in sorted(answers.items()))
                kind = 'no other client' if not loopers else '%d looping clients, %s' % (
                    loopers, 'naming the version they hold' if polite else 'asking plainly')
                print('run %d, %s: a sent line to the stream p50 %.1f ms, median %.1f ms, max %.1f ms, '
                      '%d of %d missing; their answers: %s; load average %s'
                      % (run + 1, kind, percentile(latencies, 0.5), statistics.median(latencies),
                         max(latencies), missing, options.lines, told or 'none', ' '.join(load_average())))
        print('load average after: %s' % ' '.join(load_average()))
    finally:
        program.stop()


if __name__ == '__main__':
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--program', required=True)
    parser.add_argument('--program-cpus', default='')
    parser.add_argument('--loopers', type=int, default=16)
    parser.add_argument('--looper-cpus', default='', help='where the looping clients run, e.g. 6-11')
    parser.add_argument('--rate', type=int, default=10)
    parser.add_argument('--lines', type=int, default=100)
    parser.add_argument('--runs', type=int, default=2)
    main(parser.parse_args())
