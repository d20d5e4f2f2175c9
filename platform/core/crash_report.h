#pragma once
// A process that dies of a fatal signal (an abort, say from the C library finding its heap
// damaged, or a bad memory access) first writes to stderr which signal, in which thread, and
// that thread's raw call stack (module and offset per frame, for addr2line), then dies of the
// same signal as it would have. An intermittent crash on a busy machine is then read from the
// log it left, without a core dump or a rerun.
//
// The report allocates nothing, since the heap may be what failed. Where the C library has no
// stack walker (older Android), only the signal and the thread are written.

namespace sw {

// Installs the report for SIGABRT, SIGSEGV, SIGBUS, SIGILL and SIGFPE. Call once, early in main.
void InstallCrashReport();

}  // namespace sw
