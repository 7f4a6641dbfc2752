#pragma once

// The small functions of the weekly loop are taken into it without a call in an optimised build,
// where that is worth a good part of a test's time. An unoptimised build (the sanitizer builds)
// keeps them as calls: forced into every variant of the loop, they made its file take a minute
// to compile there, and without optimisation the inlining buys nothing.
#if defined(__OPTIMIZE__)
#define VT_HOT_INLINE [[gnu::always_inline]]
#else
#define VT_HOT_INLINE
#endif
