/* The part of <stdio.h> the MSVC-mode test hosts use, for a machine that
 * has no Windows SDK or CRT: msvc_runtime.c defines it over kernel32. */
#ifndef MSVC_TEST_STDIO_H
#define MSVC_TEST_STDIO_H
/* Knows %d, %s and %%. */
int printf(const char* format, ...);
#endif
