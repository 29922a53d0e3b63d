// Giving memory the program has freed back to the system, after a large block (an hour of
// measurements held for the clipboard) is let go.
#pragma once

// Returns the freed pages of the heap to the system where the C library allows it (glibc);
// elsewhere does nothing. A freed block in the middle of the heap otherwise stays resident
// until the heap is used again.
void ReturnFreedMemory();
