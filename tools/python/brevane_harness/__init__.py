"""What the browser tests and the web drivers share: headless chromium over the DevTools protocol
(cdp), the timing software and the program with a home of its own (venue), nginx with nchan and
Redis (relay), the tests' command line (testmain) and the drivers' program and figures (bench).
Put the folder above this package on PYTHONPATH (ctest does)."""
