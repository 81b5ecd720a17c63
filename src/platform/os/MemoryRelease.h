#pragma once
// How the C library's allocator gives memory back to the system.

// Large blocks (textures while they are decoded, file bytes, build buffers)
// get pages of their own that go back to the system when the block is
// freed. Left to itself the allocator raises that size after each such free
// and keeps later large blocks in its heaps, where start-up's decodes and
// the driver's uploads left tens of megabytes resident that nothing used.
// Called once, first thing in main.
void ReleaseLargeBlocksOnFree();
