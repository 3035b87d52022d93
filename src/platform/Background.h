#pragma once

// For work that runs behind what the user sees.

// Hands the heap's free pages back to the system, after a large passing use has ended.
void ReturnFreeMemory();

// The calling thread yields the processor to the program's others whenever they want it.
void LowerThisThreadsPriority();
