#pragma once

// Raises this process's soft limit of open descriptors (files and sockets) to the hard one the
// system allows it, at start-up: the web server's connections are counted against it, and at the
// usual soft limit (1024) it would run out long before its own cap. Returns the soft limit now in
// force; -1 when this system has no such limit (Windows: sockets are not counted against one).
long RaiseDescriptorLimit();

// The soft limit of open descriptors in force; -1 when there is none.
long DescriptorLimit();
