// A library that links the test add-in but has no entry point of its own.
extern "C" int HostTestAddinVersion();

extern "C" __attribute__((visibility("default"))) int HostTestDependentVersion() { return HostTestAddinVersion() + 1; }
