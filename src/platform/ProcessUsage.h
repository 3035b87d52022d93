#pragma once

// What this process uses of the machine, for measurements: processor time (user and system) in
// seconds, and resident memory in megabytes; negative when the system cannot tell.
double ProcessorSeconds();
double ResidentMegabytes();
