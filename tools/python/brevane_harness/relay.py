"""Debian's nginx with its nchan module, running docs/nginx/brevane-relay.conf as shipped but for the
addresses, ports and folders of a test: with a prefix of its own in a temporary folder, optionally
with a Redis server it shares with other instances, inside a network namespace, or with a TLS
listener for the publisher. Shared by the relay tests and the relay benchmark."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../..')
NCHAN = '/usr/lib/nginx/modules/ngx_nchan_module.so'
TOKEN = 'relay-test-token'


def shipped_conf():
    with open(os.path.join(SOURCE, 'docs/nginx/brevane-relay.conf')) as file:
        return file.read()


def replace_once(text, old, new):
    assert text.count(old) >= 1, 'the shipped relay file changed shape: %r' % old
    return text.replace(old, new)


class Relay:
    """One nginx. `program` is (address, port) of the program's web display; `listen` the address
    and port subscribers and the publisher reach; `redis` a "host:port" to share channels through;
    `netns` a network namespace to run in; `tls` (certificate, key) adds a TLS listener on
    `tls_port` for the publisher; `allow` the publisher's address as nginx sees it; `prefix` goes
    before the command (taskset and its processors)."""

    def __init__(self, program, listen, redis=None, netns=None, tls=None, tls_port=None, allow='127.0.0.1',
                 connections=4096, workers=1, prefix=()):
        self.prefix = tempfile.mkdtemp(prefix='brevane-relay-')
        self.listen = listen
        self.netns = netns
        conf = shipped_conf()
        conf = replace_once(conf, 'server 127.0.0.1:7932;', 'server %s:%d;' % program)
        conf = replace_once(conf, '/var/cache/nginx/brevane-relay', os.path.join(self.prefix, 'cache'))
        listeners = 'listen %s:%d;' % listen
        if tls:
            listeners += '\n    listen %s:%d ssl;\n    ssl_certificate %s;\n    ssl_certificate_key %s;' % (
                listen[0], tls_port, tls[0], tls[1])
        conf = replace_once(conf, 'listen 80;', listeners)
        conf = replace_once(conf, '"change-this-token" 0;', '"%s" 0;' % TOKEN)
        conf = replace_once(conf, 'allow 127.0.0.1;', 'allow %s;' % allow)
        if redis:
            conf = conf.replace('# redis: ', '').replace('redis://127.0.0.1:6379', 'redis://' + redis)
        with open(os.path.join(self.prefix, 'brevane-relay.conf'), 'w') as file:
            file.write(conf)
        user = 'user root;\n' if os.geteuid() == 0 else ''
        temp = ''.join('%s_temp_path %s;\n' % (kind, os.path.join(self.prefix, kind))
                       for kind in ('client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'))
        with open(os.path.join(self.prefix, 'nginx.conf'), 'w') as file:
            file.write('load_module %s;\n%sworker_processes %d;\nworker_rlimit_nofile %d;\npid %s;\nerror_log %s;\n'
                       'events { worker_connections %d; }\nhttp {\naccess_log %s;\n%sinclude %s;\n}\n'
                       % (NCHAN, user, workers, connections * 2 + 64, os.path.join(self.prefix, 'nginx.pid'),
                          self.error_log(), connections, os.path.join(self.prefix, 'access.log'), temp,
                          os.path.join(self.prefix, 'brevane-relay.conf')))
        self.command = self.in_netns(['nginx', '-p', self.prefix, '-c', os.path.join(self.prefix, 'nginx.conf'),
                                      '-e', self.error_log()])
        subprocess.run(self.command + ['-t', '-q'], check=True)
        self.process = None
        self.start(prefix)

    def in_netns(self, command):
        return ['ip', 'netns', 'exec', self.netns] + command if self.netns else command

    def error_log(self):
        return os.path.join(self.prefix, 'error.log')

    def access_log(self):
        try:
            with open(os.path.join(self.prefix, 'access.log')) as file:
                return file.read()
        except OSError:
            return ''

    def start(self, prefix=()):
        self.process = subprocess.Popen(list(prefix) + self.command + ['-g', 'daemon off;'],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def url(self, target):
        return 'http://%s:%d%s' % (self.listen[0], self.listen[1], target)

    def ws_url(self, target):
        return 'ws://%s:%d%s' % (self.listen[0], self.listen[1], target)

    def kill(self):
        """As a crash would: nchan's memory goes with it, the master and its workers at once."""
        if self.process and self.process.poll() is None:
            master = self.process.pid
            try:
                with open('/proc/%d/task/%d/children' % (master, master)) as file:
                    workers = [int(pid) for pid in file.read().split()]
            except OSError:
                workers = []
            for pid in [master] + workers:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            self.process.wait()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGQUIT)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def remove(self):
        self.stop()
        shutil.rmtree(self.prefix, ignore_errors=True)


class Redis:
    """A redis-server of its own, without persistence, on the given addresses."""

    def __init__(self, port, bind=('127.0.0.1',)):
        self.folder = tempfile.mkdtemp(prefix='brevane-redis-')
        self.process = subprocess.Popen(
            ['redis-server', '--port', str(port), '--bind', ' '.join(bind), '--save', '', '--appendonly', 'no',
             '--dir', self.folder, '--protected-mode', 'no'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.port = port
        deadline = time.monotonic() + 15
        while subprocess.run(['redis-cli', '-p', str(port), '-h', bind[0], 'ping'], capture_output=True,
                             text=True).stdout.strip() != 'PONG':
            assert time.monotonic() < deadline and self.process.poll() is None, 'redis-server did not start'
            time.sleep(0.05)

    def remove(self):
        self.process.terminate()
        self.process.wait(10)
        shutil.rmtree(self.folder, ignore_errors=True)


def relay_settings(relay_url, token=TOKEN):
    return '[Relay]\nEnabled=1\nUrl=%s\nToken=%s\n' % (relay_url, token)
