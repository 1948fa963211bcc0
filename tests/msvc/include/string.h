/* The part of <string.h> the MSVC-mode test hosts use (see stdio.h). */
#ifndef MSVC_TEST_STRING_H
#define MSVC_TEST_STRING_H
#include <stddef.h>
int strcmp(const char* a, const char* b);
size_t strlen(const char* s);
void* memcpy(void* to, const void* from, size_t n);
void* memset(void* to, int byte, size_t n);
#endif
