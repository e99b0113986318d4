#include "vaun/core/diagnostics/exit.h"

#include <cstdlib>

// A loadable module's handlers run when it is unloaded.
void SYS_atexit(void (*handler)()) { std::atexit(handler); }

void SYS_exit() { std::exit(EXIT_SUCCESS); }
