#pragma once

// Lets the calling thread give way to the others of the process when they want the processor
// (Linux: nice 10 for this thread alone; Windows: below normal), for work that can wait a moment,
// such as writing to the web pages while the display's thread has lines to show.
void YieldToOtherThreads();
