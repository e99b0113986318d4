// A listing of a pool's blocks on the alert channel.
#pragma once

// `line_format` takes a block's name, address, size, distance to the next block, flags, checksum
// and guard state; `call_site_format` the file and line of a block that records them.
void HEAP_list(int pool, const char* line_format, const char* call_site_format);

// Lists the default pool. As the error hook's after-box callback, it explains a lack of memory.
void HEAP_dump();
