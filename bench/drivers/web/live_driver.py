#!/usr/bin/env python3
"""Measures the spectators' page of the running program end to end over HTTP: the program,
started with a home of its own, is fed 50,000 different results as the timing software on
127.0.0.1, and once its record holds them all, /live/results is asked over one kept-alive
connection, as a phone asks it:
  - each kind of question (newest page, one race, bib, names) with a different page each time, so
    that every answer is read from the file ("read");
  - the same question again ("kept") and with the tag of the answer held ("304");
  - the page's style sheet as the reference: the server's own cost for a small answer.
Prints the median, 95th and 99th percentile and the largest time of each, per round and over all
rounds, with the load average. Pin it away from the program, for instance:
  PYTHONPATH=tools/python taskset -c 14 /usr/bin/python3 bench/drivers/web/live_driver.py --program build/bin/brevane \\
      --program-cpus 12-13"""

import argparse
import http.client
import json
import os
import signal
import statistics
import sys
import time
import urllib.parse

from brevane_harness.venue import Program, TimingServer, free_port, result_line, wait_until

RACES = ('10KM', '5KM', 'Semi')
NAMES = ('MARTIN', 'BERNARD', 'DUBOIS', 'THOMAS', 'ROBERT', 'RICHARD', 'PETIT', 'DURAND', 'LEROY', 'MOREAU',
         'SIMON', 'LAURENT', 'LEFEBVRE', 'MICHEL', 'GARCIA', 'DAVID', 'BERTRAND', 'ROUX', 'VINCENT', 'FOURNIER',
         'PEETERS', 'JANSSENS', 'MAES', 'JACOBS', 'MULLER', 'SCHMIDT', 'SCHNEIDER', 'FISCHER', 'WEBER', 'MEYER')


def load_average():
    return ' '.join(open('/proc/loadavg').read().split()[:3])


def feed(timing, count, rate=10000):
    """At `rate` lines a second: the record takes 20,000 a second, and sheds what waits past its
    backlog when flooded."""
    lines = []
    for bib in range(1, count + 1):
        # One competitor of the day bears a name no one else has.
        name = 'ZYLBERSTEIN' if bib == count // 2 else '%s%d' % (NAMES[bib % len(NAMES)], bib % 97)
        lines.append(result_line(bib, name, '00:%02d:%02d' % (bib // 60 % 60, bib % 60), race=RACES[bib % 3]))
        if len(lines) == rate // 10:
            timing.send(*lines)
            lines = []
            time.sleep(0.1)
    if lines:
        timing.send(*lines)


class Phone:
    """One kept-alive HTTP connection to the program."""

    def __init__(self, port):
        self.connection = http.client.HTTPConnection('127.0.0.1', port, timeout=30)

    def get(self, target, held=None):
        headers = {'If-None-Match': held} if held else {}
        started = time.perf_counter()
        self.connection.request('GET', target, headers=headers)
        answer = self.connection.getresponse()
        body = answer.read()
        elapsed = (time.perf_counter() - started) * 1000
        return elapsed, answer.status, answer.getheader('ETag'), body


def results(query, before=None):
    asked = dict(query)
    if before:
        asked['before'] = before
    return '/live/results?' + urllib.parse.urlencode(asked, quote_via=urllib.parse.quote)


def summary(times):
    ordered = sorted(times)

    def at(fraction):
        return ordered[min(len(ordered) - 1, int(fraction * (len(ordered) - 1) + 0.5))]
    return 'median %6.2f  p95 %6.2f  p99 %6.2f  max %6.2f ms' % (statistics.median(ordered), at(0.95), at(0.99),
                                                                ordered[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--program-cpus', default='')
    parser.add_argument('--results', type=int, default=50000)
    parser.add_argument('--requests', type=int, default=200, help='of each kind in each round')
    parser.add_argument('--rounds', type=int, default=3)
    options = parser.parse_args()
    # Ended from outside, it still ends the program and removes its home.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit('ended'))

    program = Program(options.program)
    timing = TimingServer()
    port = free_port()
    program.write_settings('[Connection]\nHost=127.0.0.1\nPort=%d\nReconnectSeconds=1\n'
                           '[Web]\nEnabled=1\nPort=%d\nAddress=127.0.0.1\n[2Mon]\nDisplayMode=1\n'
                           % (timing.port, port))
    prefix = ['taskset', '-c', options.program_cpus] if options.program_cpus else []
    program.start(prefix=prefix, platform=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))
    try:
        if not wait_until(lambda: timing.connections() == 1, 30):
            sys.exit('the program did not connect')
        if not wait_until(lambda: 'Web display: listening' in program.log(), 30):
            sys.exit('the web server did not start')
        started = time.monotonic()
        feed(timing, options.results)
        phone = Phone(port)

        def newest_id():
            _, status, _, body = phone.get('/live/results?limit=1')
            answer = json.loads(body) if status == 200 else {}
            return answer['results'][0]['id'] if answer.get('results') else 0
        if not wait_until(lambda: newest_id() >= options.results, 600):
            sys.exit('the record holds %d results, not %d' % (newest_id(), options.results))
        print('%d results recorded in %.1f s; load average %s' % (options.results, time.monotonic() - started,
                                                                  load_average()))
        time.sleep(2)

        kinds = [
            ('newest page', {}),
            ('one race', {'race': '5KM'}),
            ('bib', {'q': str(options.results // 3)}),
            ('common name', {'q': 'martin'}),
            ('common name in a race', {'race': 'Semi', 'q': 'dubois'}),
            ('rare name', {'q': 'zylberstein'}),
            ('two words', {'q': 'julien peeters'}),
            ('no one', {'q': 'nobody by that name'}),
        ]
        figures = {}
        for round_number in range(1, options.rounds + 1):
            print('\nround %d, load average %s' % (round_number, load_average()))
            reference = [phone.get('/live/live.css')[0] for _ in range(options.requests)]
            figures.setdefault('reference: /live/live.css', []).extend(reference)
            print('  %-34s %s' % ('reference: /live/live.css', summary(reference)))
            for name, query in kinds:
                # A page of its own each time: the answer is read from the file, never kept.
                read = []
                for i in range(options.requests):
                    elapsed, status, _, _ = phone.get(results(query, options.results + 1 - i - round_number * 1000))
                    assert status == 200, status
                    read.append(elapsed)
                _, _, tag, _ = phone.get(results(query))
                kept = [phone.get(results(query))[0] for _ in range(options.requests)]
                held = [phone.get(results(query), tag) for _ in range(options.requests)]
                assert all(status == 304 for _, status, _, _ in held)
                for label, times in (('read', read), ('kept', kept), ('304', [h[0] for h in held])):
                    figures.setdefault('%s, %s' % (name, label), []).extend(times)
                    print('  %-34s %s' % ('%s, %s' % (name, label), summary(times)))
        print('\nall rounds, load average %s' % load_average())
        for label, times in figures.items():
            print('  %-34s %s' % (label, summary(times)))
    finally:
        program.remove()


if __name__ == '__main__':
    main()
