// What the leak checker of sanitizer builds should not report: the text
// shaping library brings in GLib, which allocates its type system once per
// process and never frees it. Every program links this (the library is
// linked whole), so test discovery and the tests run clean.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglib-2.0.so\n";
}
