// A shared library that is not a plug-in: it lacks the entry point the viewer looks for.
extern "C" __attribute__((visibility("default"))) int NotTheEntryPoint() {
    return 7;
}
