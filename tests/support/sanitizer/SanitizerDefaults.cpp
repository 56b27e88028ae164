// Built into every test program (not into the support library: nothing would pull it from there).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The leak check at exit does not follow the thread-local blocks of libraries opened at run time
// (the Java VM, the GL driver): on them the checker itself crashes. The game's executable sets
// the same.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
#endif
