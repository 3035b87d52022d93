#!/usr/bin/env python3
"""Keeps COUNT pages of the browser display open on 127.0.0.1:PORT, reading and dropping what they
receive, until its standard input closes. Used by the drivers to load the program with pages."""

import asyncio
import sys

import websockets


async def main(port, count):
    url = 'ws://127.0.0.1:%d/live' % port
    pages = [await websockets.connect(url, max_size=None) for _ in range(count)]

    async def drain(page):
        try:
            async for _ in page:
                pass
        except websockets.ConnectionClosed:
            pass

    drains = [asyncio.ensure_future(drain(page)) for page in pages]
    await asyncio.get_running_loop().run_in_executor(None, sys.stdin.read)
    for page in pages:
        await page.close()
    await asyncio.wait(drains, timeout=10)


if __name__ == '__main__':
    asyncio.run(main(int(sys.argv[1]), int(sys.argv[2])))
