#pragma once
// POUNCE_TEST_ASAN is defined when this test program is built with AddressSanitizer, whose shadow
// memory and quarantine a test of memory use must leave out, and which a sanitized run needs.
#if defined(__SANITIZE_ADDRESS__)
#define POUNCE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POUNCE_TEST_ASAN 1
#endif
#endif
