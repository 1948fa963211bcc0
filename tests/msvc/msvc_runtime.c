/* The C runtime of the MSVC-mode test hosts, as small as they need: no
 * Windows SDK or CRT is on this machine, so the hosts are linked with
 * /NODEFAULTLIB against this file and kernel32 alone. It starts the host
 * at mainCRTStartup (the linker's default entry for a console program),
 * writes printf's output through WriteFile and exits with main's result. */
#include <stdarg.h>
#include <stddef.h>
#include <string.h>

#include "../../tools/abi/host_abi.h"

#define WINAPI __stdcall
__declspec(dllimport) void* WINAPI GetStdHandle(unsigned long which);
__declspec(dllimport) int WINAPI WriteFile(void* file, const void* data, unsigned long size,
                                           unsigned long* written, void* overlapped);
__declspec(dllimport) void WINAPI ExitProcess(unsigned int code);

/* Tells the linker that the program uses floating point, as the CRT does. */
int _fltused = 0;

/* The stack cookie that /GS (on by default) compiles into functions with
 * arrays, and its check, in the convention the build's ABI gives it. */
size_t __security_cookie = JOY_HOST_COOKIE;
void JOY_HOST_COOKIE_CHECK __security_check_cookie(size_t cookie) {
  if (cookie != __security_cookie) ExitProcess(3);
}

int main(void);

void mainCRTStartup(void) { ExitProcess((unsigned int)main()); }

int strcmp(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return (unsigned char)*a - (unsigned char)*b;
}

size_t strlen(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

void* memcpy(void* to, const void* from, size_t n) {
  unsigned char* t = (unsigned char*)to;
  const unsigned char* f = (const unsigned char*)from;
  while (n--) *t++ = *f++;
  return to;
}

void* memset(void* to, int byte, size_t n) {
  unsigned char* t = (unsigned char*)to;
  while (n--) *t++ = (unsigned char)byte;
  return to;
}

static void put(const char* text, size_t n) {
  unsigned long written;
  WriteFile(GetStdHandle((unsigned long)-11), text, (unsigned long)n, &written, NULL);
}

/* Writes a signed integer in decimal. */
static void put_int(int value) {
  char digits[12];
  int i = sizeof digits;
  unsigned int v = value < 0 ? 0u - (unsigned int)value : (unsigned int)value;
  do digits[--i] = (char)('0' + v % 10); while (v /= 10);
  if (value < 0) digits[--i] = '-';
  put(digits + i, sizeof digits - i);
}

int printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      put(p, 1);
    } else if (p[1] == 'd') {
      put_int(va_arg(args, int));
      ++p;
    } else if (p[1] == 's') {
      const char* s = va_arg(args, const char*);
      put(s, strlen(s));
      ++p;
    } else if (p[1] == '%') {
      put(p, 1);
      ++p;
    }
  }
  va_end(args);
  return 0;
}
