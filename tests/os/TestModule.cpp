// A tiny shared library for the module tests.
extern "C" __attribute__((visibility("default"))) int os_test_twice(int value) {
    return value * 2;
}
