// A library that faults while the loader starts it, before anything of it is called: the loader
// holds its lock the while.

namespace {

constexpr char kReadOnly[] = "read-only";

[[gnu::constructor]] void FaultAsItIsLoaded() { *const_cast<volatile char*>(kReadOnly) = 0; }

}  // namespace
