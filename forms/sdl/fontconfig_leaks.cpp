// Linked into every program that opens fonts, so that a build with
// AddressSanitizer does not fail on fontconfig's own leak: fontconfig 2.14
// loses a few bytes while it reads the system's configuration, the first time
// a program asks for it. The font renderer keeps a configuration of its own
// and never asks, but a library that uses fontconfig's default one still
// would. The suppression names that function of fontconfig, which shows in
// the leak's stack only with the slow unwinder, as fontconfig keeps no frame
// pointers.

#if defined(__SANITIZE_ADDRESS__)

extern "C" const char* __asan_default_options();
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:FcInitLoadConfigAndFonts\n"; }

#endif
