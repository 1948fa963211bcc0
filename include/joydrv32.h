/* joydrv32.h: the exports of joydrv32.dll, a driver of numbered channels
 * over the first joystick (seven analog inputs, ten buttons) and over
 * remembered outputs (one analog output, four relays).
 *
 * Every function is exported undecorated, under exactly the name below, in
 * one of three calling conventions. Link with the import library of the
 * host's size (mingw-w64: libjoydrv32.dll.a or libjoydrv64.dll.a; MSVC and
 * clang-cl: joydrv32.lib or joydrv64.lib), or with the DLL itself (GNU ld
 * takes its path), or link nothing and load the DLL with LoadLibrary and
 * look the names up with GetProcAddress. Including this header asks
 * nothing of the link.
 *
 * One macro, defined before this header is included, changes what it
 * declares:
 *   JOYDRV_NO_REGISTER_NAMES  leaves out the register family, whose bare
 *       names (sb, detail, ea, ...) clash with a host's own identifiers; a C
 *       host calls the stdcall or cdecl family (stdsb, cdetail) anyway.
 *
 * Numbers given as texts (the text forms) follow one grammar: optional
 * leading blanks, a sign, digits with at most one point, an exponent, nothing after, at
 * most 255 characters in all. Any other text, and a null pointer, reads as 0: as
 * a channel it names channel 0 (stdsbstr(NULL, "1") switches relay A on).
 *
 * Results that live in the driver: the real result cell of the pointer
 * forms and the number text of the text forms belong to the calling
 * thread and stay valid until the thread's next call of that form, the
 * thread's end, or the driver's unload, whichever comes first; a thread
 * that hands such an address to another thread and ends leaves it
 * dangling, so copy the value. Names, title and detail are static library
 * texts, valid until the driver's unload. Never write into any of them
 * nor free them. */
#ifndef JOYDRV32_H
#define JOYDRV32_H

#include <stdint.h>

/* The version of this header, the same as the version resource of the DLLs
 * it was shipped with (the build reads its version from these lines). */
#define JOYDRV_VERSION_MAJOR 1
#define JOYDRV_VERSION_MINOR 0
#define JOYDRV_VERSION_PATCH 0
#define JOYDRV_VERSION_STRING "1.0.0"

#if defined(_WIN32) && !defined(__i386__) && !defined(_M_IX86) && !defined(__x86_64__) && \
    !defined(_M_X64)
#error "joydrv32.h: the driver exists for 32-bit x86 (joydrv32.dll) and x86-64 (joydrv64.dll) only; build this host for one of them (ARM64 Windows runs both under emulation)."
#endif

#if defined(_MSC_VER) && defined(_M_IX86)
/* Stdcall family (names beginning "std", and pstdead, pstdeas, titreparam,
 * detailparam, titreparamdouble, detailparamdouble): every argument on the
 * stack, pushed right to left; the callee removes them. */
#define JOYDRV_STDCALL __stdcall
/* Cdecl family (names beginning "c", and pceas): stack as stdcall; the
 * caller removes the arguments. */
#define JOYDRV_CDECL __cdecl
/* MSVC cannot express the register family; those functions are left out. */
#elif defined(__i386__)
#define JOYDRV_STDCALL __attribute__((stdcall))
#define JOYDRV_CDECL __attribute__((cdecl))
/* Register family (the bare names): the first three integer or pointer
 * arguments in EAX, EDX, ECX; every double and any further argument on the
 * stack, pushed left to right, so the last lies next to the return address;
 * the callee removes its stack arguments. GCC and Clang push right to left,
 * so the two functions with two stack doubles (sadouble, sbdouble) are
 * declared here with their parameters reversed: value first, then channel.
 * In all three families integer and address results come back in EAX,
 * double and single results on the x87 stack top. */
#define JOYDRV_REGISTER __attribute__((regparm(3), stdcall))
#define JOYDRV_HAS_REGISTER_FAMILY 1
#else
/* 64-bit Windows (joydrv64.dll), and native builds of tools and unit tests:
 * one calling convention serves all three families. Integer and address
 * arguments travel in RCX, RDX, R8, R9 and doubles and singles in XMM0 to
 * XMM3, by position; the caller reserves 32 bytes of shadow space and
 * removes its arguments; integer and address results come back in RAX,
 * double and single results in XMM0. */
#define JOYDRV_STDCALL
#define JOYDRV_CDECL
#define JOYDRV_REGISTER
#define JOYDRV_HAS_REGISTER_FAMILY 1
#endif

/* The register family is declared unless the host asks to leave it out. */
#if defined(JOYDRV_NO_REGISTER_NAMES)
#undef JOYDRV_HAS_REGISTER_FAMILY
#define JOYDRV_HAS_REGISTER_FAMILY 0
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Channels: analog inputs 0-6 (axes X Y Z R U V, hat), buttons 0-9, analog
 * output 0, relays 0-3. A channel that does not exist gets the reply 777
 * (ea, ead), 0 (eb), -777 (outputs) or the empty name "". Names and texts
 * are static library texts: never write into them nor free them. */

#if JOYDRV_HAS_REGISTER_FAMILY
/* Core operations, register family. */
JOYDRV_REGISTER int32_t ea(int32_t channel);        /* field / 256, rounded down */
JOYDRV_REGISTER double ead(int32_t channel);        /* field / 256, exact */
JOYDRV_REGISTER int32_t eb(int32_t channel);        /* button: 0 or 1 */
JOYDRV_REGISTER const char* nea(int32_t channel);
JOYDRV_REGISTER const char* nead(int32_t channel);
JOYDRV_REGISTER const char* neb(int32_t channel);
JOYDRV_REGISTER int32_t sa(int32_t channel, int32_t value);  /* keeps low 16 bits */
JOYDRV_REGISTER double sad(int32_t channel, double value);   /* removes 8 bytes */
JOYDRV_REGISTER int32_t rsa(int32_t channel);
JOYDRV_REGISTER double rsad(int32_t channel);
JOYDRV_REGISTER int32_t sb(int32_t channel, int32_t value);  /* on for 1 only */
JOYDRV_REGISTER int32_t rsb(int32_t channel);
JOYDRV_REGISTER const char* nsa(int32_t channel);
JOYDRV_REGISTER const char* nsad(int32_t channel);
JOYDRV_REGISTER const char* nsb(int32_t channel);
JOYDRV_REGISTER const char* titre(void);
JOYDRV_REGISTER const char* detail(void);

/* All-double forms, register family: each double on the stack, the callee
 * removes 8 bytes (16 for sadouble and sbdouble). The channel is rounded to
 * an integer by the caller's x87 rounding mode. */
JOYDRV_REGISTER double eadouble(double channel);
JOYDRV_REGISTER const char* neadouble(double channel);
#if defined(__i386__) || defined(_M_IX86)
/* Parameters reversed, see above: the host passes channel, then value. */
JOYDRV_REGISTER double sadouble(double value, double channel);
#else
JOYDRV_REGISTER double sadouble(double channel, double value);
#endif
JOYDRV_REGISTER const char* nsadouble(double channel);
JOYDRV_REGISTER double rsadouble(double channel);
JOYDRV_REGISTER double ebdouble(double channel);
JOYDRV_REGISTER const char* nebdouble(double channel);
#if defined(__i386__) || defined(_M_IX86)
JOYDRV_REGISTER double sbdouble(double value, double channel);
#else
JOYDRV_REGISTER double sbdouble(double channel, double value);
#endif
JOYDRV_REGISTER const char* nsbdouble(double channel);
JOYDRV_REGISTER double rsbdouble(double channel);

/* Pointer forms, register family: the result is the address of the calling
 * thread's real result cell, valid until the thread's next pointer form,
 * its end or the driver's unload (see the top). */
JOYDRV_REGISTER const double* pead(int32_t channel);
JOYDRV_REGISTER const double* psad(int32_t channel, const double* value);
#endif

/* Identification with an ignored argument (stdcall: 4 or 8 bytes removed). */
JOYDRV_STDCALL const char* titreparam(int32_t ignored);
JOYDRV_STDCALL const char* detailparam(int32_t ignored);
JOYDRV_STDCALL const char* titreparamdouble(double ignored);
JOYDRV_STDCALL const char* detailparamdouble(double ignored);

/* Stdcall forwarders of the core operations. */
JOYDRV_STDCALL int32_t stdea(int32_t channel);
JOYDRV_STDCALL const char* stdnea(int32_t channel);
JOYDRV_STDCALL double stdead(int32_t channel);
JOYDRV_STDCALL const char* stdnead(int32_t channel);
JOYDRV_STDCALL int32_t stdsa(int32_t channel, int32_t value);
JOYDRV_STDCALL const char* stdnsa(int32_t channel);
JOYDRV_STDCALL double stdsad(int32_t channel, double value);
JOYDRV_STDCALL const char* stdnsad(int32_t channel);
JOYDRV_STDCALL double stdrsad(int32_t channel);
JOYDRV_STDCALL int32_t stdeb(int32_t channel);
JOYDRV_STDCALL const char* stdneb(int32_t channel);
JOYDRV_STDCALL int32_t stdsb(int32_t channel, int32_t value);
JOYDRV_STDCALL const char* stdnsb(int32_t channel);
JOYDRV_STDCALL int32_t stdrsb(int32_t channel);
JOYDRV_STDCALL const char* stdtitre(void);
JOYDRV_STDCALL const char* stddetail(void);

/* Cdecl forwarders of the core operations. */
JOYDRV_CDECL int32_t cea(int32_t channel);
JOYDRV_CDECL const char* cnea(int32_t channel);
JOYDRV_CDECL double cead(int32_t channel);
JOYDRV_CDECL const char* cnead(int32_t channel);
JOYDRV_CDECL int32_t csa(int32_t channel, int32_t value);
JOYDRV_CDECL const char* cnsa(int32_t channel);
JOYDRV_CDECL double csad(int32_t channel, double value);
JOYDRV_CDECL const char* cnsad(int32_t channel);
JOYDRV_CDECL int32_t crsa(int32_t channel);
JOYDRV_CDECL double crsad(int32_t channel);
JOYDRV_CDECL int32_t ceb(int32_t channel);
JOYDRV_CDECL const char* cneb(int32_t channel);
JOYDRV_CDECL int32_t csb(int32_t channel, int32_t value);
JOYDRV_CDECL const char* cnsb(int32_t channel);
JOYDRV_CDECL int32_t crsb(int32_t channel);
JOYDRV_CDECL const char* ctitre(void);
JOYDRV_CDECL const char* cdetail(void);

/* All-double forms, stdcall (8 or 16 bytes removed) and cdecl. */
JOYDRV_STDCALL double stdeadouble(double channel);
JOYDRV_STDCALL const char* stdneadouble(double channel);
JOYDRV_STDCALL double stdsadouble(double channel, double value);
JOYDRV_STDCALL const char* stdnsadouble(double channel);
JOYDRV_STDCALL double stdrsadouble(double channel);
JOYDRV_STDCALL double stdebdouble(double channel);
JOYDRV_STDCALL const char* stdnebdouble(double channel);
JOYDRV_STDCALL double stdsbdouble(double channel, double value);
JOYDRV_STDCALL const char* stdnsbdouble(double channel);
JOYDRV_STDCALL double stdrsbdouble(double channel);
JOYDRV_CDECL double ceadouble(double channel);
JOYDRV_CDECL const char* cneadouble(double channel);
JOYDRV_CDECL double csadouble(double channel, double value);
JOYDRV_CDECL const char* cnsadouble(double channel);
JOYDRV_CDECL double crsadouble(double channel);
JOYDRV_CDECL double cebdouble(double channel);
JOYDRV_CDECL const char* cnebdouble(double channel);
JOYDRV_CDECL double csbdouble(double channel, double value);
JOYDRV_CDECL const char* cnsbdouble(double channel);
JOYDRV_CDECL double crsbdouble(double channel);

/* Single forms. stdeas and ceas return the constant 77.77f for any channel. */
JOYDRV_STDCALL float stdeas(int32_t channel);
JOYDRV_STDCALL float stdsas(int32_t channel, float value);
JOYDRV_STDCALL float stdrsas(int32_t channel);
JOYDRV_CDECL float ceas(int32_t channel);
JOYDRV_CDECL float csas(int32_t channel, float value);
JOYDRV_CDECL float crsas(int32_t channel);

/* Pointer forms, stdcall and cdecl. */
JOYDRV_STDCALL const double* pstdead(int32_t channel);
JOYDRV_STDCALL const float* pstdeas(int32_t channel);
JOYDRV_CDECL const float* pceas(int32_t channel);

/* Text forms: numbers travel as texts (" 1.27996093750000E+002"); the result
 * is the calling thread's text buffer, valid until its next text form, its
 * end or the driver's unload (see the top), or for the name forms a static
 * name. A text outside the grammar, or NULL, reads as 0 (channel 0). */
JOYDRV_STDCALL const char* stdeadstr(const char* channel);
JOYDRV_STDCALL const char* stdneadstr(const char* channel);
JOYDRV_STDCALL const char* stdsadstr(const char* channel, const char* value);
JOYDRV_STDCALL const char* stdnsadstr(const char* channel);
JOYDRV_STDCALL const char* stdebstr(const char* channel);
JOYDRV_STDCALL const char* stdnebstr(const char* channel);
JOYDRV_STDCALL const char* stdsbstr(const char* channel, const char* value);
JOYDRV_STDCALL const char* stdnsbstr(const char* channel);
JOYDRV_CDECL const char* ceadstr(const char* channel);
JOYDRV_CDECL const char* cneadstr(const char* channel);
JOYDRV_CDECL const char* csadstr(const char* channel, const char* value);
JOYDRV_CDECL const char* cnsadstr(const char* channel);
JOYDRV_CDECL const char* cebstr(const char* channel);
JOYDRV_CDECL const char* cnebstr(const char* channel);
JOYDRV_CDECL const char* csbstr(const char* channel, const char* value);
JOYDRV_CDECL const char* cnsbstr(const char* channel);

#ifdef __cplusplus
}
#endif

#endif /* JOYDRV32_H */
