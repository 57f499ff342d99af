#pragma once
// Whether the byte-class and lane kernels use SSE2 (x86-64) or their portable
// twins, which give the same results a byte at a time. A build with
// PRECIPCONV_PORTABLE defined takes the portable twins everywhere, so that
// they are tested on a machine that has SSE2.
#if defined(__SSE2__) && defined(__x86_64__) && !defined(PRECIPCONV_PORTABLE)
#define PRECIPCONV_SSE2 1
#else
#define PRECIPCONV_SSE2 0
#endif
