/* The patterns a Win64 host frame of the probe and the tests puts into the
 * callee-saved registers before a call, to see afterwards that the callee
 * kept them: the general ones for RBX, RBP, RDI, RSI and R12 to R15, and
 * for XMM6 to XMM15 one pattern each, in both halves. C++ reads the values;
 * the assembly frames, through the preprocessor, also the macros that load
 * and check them. */
#ifndef JOYDRV_ABI_X86_64_SENTINELS_H
#define JOYDRV_ABI_X86_64_SENTINELS_H

#define JOY_SENTINEL_RBX 0xB0B0B0B0B0B0B0B0
#define JOY_SENTINEL_RBP 0xBEBEBEBEBEBEBEBE
#define JOY_SENTINEL_RDI 0xD1D1D1D1D1D1D1D1
#define JOY_SENTINEL_RSI 0x5151515151515151
#define JOY_SENTINEL_R12 0x1212121212121212
#define JOY_SENTINEL_R13 0x1313131313131313
#define JOY_SENTINEL_R14 0x1414141414141414
#define JOY_SENTINEL_R15 0x1515151515151515
#define JOY_SENTINEL_XMM6 0x0606060606060606
#define JOY_SENTINEL_XMM7 0x0707070707070707
#define JOY_SENTINEL_XMM8 0x0808080808080808
#define JOY_SENTINEL_XMM9 0x0909090909090909
#define JOY_SENTINEL_XMM10 0x0A0A0A0A0A0A0A0A
#define JOY_SENTINEL_XMM11 0x0B0B0B0B0B0B0B0B
#define JOY_SENTINEL_XMM12 0x0C0C0C0C0C0C0C0C
#define JOY_SENTINEL_XMM13 0x0D0D0D0D0D0D0D0D
#define JOY_SENTINEL_XMM14 0x0E0E0E0E0E0E0E0E
#define JOY_SENTINEL_XMM15 0x0F0F0F0F0F0F0F0F

#ifdef __ASSEMBLER__
/* Loads each general callee-saved register with its pattern. */
.macro load_gpr_sentinels
        movabsq $JOY_SENTINEL_RBX, %rbx
        movabsq $JOY_SENTINEL_RBP, %rbp
        movabsq $JOY_SENTINEL_RDI, %rdi
        movabsq $JOY_SENTINEL_RSI, %rsi
        movabsq $JOY_SENTINEL_R12, %r12
        movabsq $JOY_SENTINEL_R13, %r13
        movabsq $JOY_SENTINEL_R14, %r14
        movabsq $JOY_SENTINEL_R15, %r15
.endm

/* Jumps to DIFFERS unless every general callee-saved register still holds
 * its pattern; SCRATCH is overwritten. */
.macro check_gpr_sentinels scratch, differs
        movabsq $JOY_SENTINEL_RBX, \scratch
        cmpq    \scratch, %rbx
        jne     \differs
        movabsq $JOY_SENTINEL_RBP, \scratch
        cmpq    \scratch, %rbp
        jne     \differs
        movabsq $JOY_SENTINEL_RDI, \scratch
        cmpq    \scratch, %rdi
        jne     \differs
        movabsq $JOY_SENTINEL_RSI, \scratch
        cmpq    \scratch, %rsi
        jne     \differs
        movabsq $JOY_SENTINEL_R12, \scratch
        cmpq    \scratch, %r12
        jne     \differs
        movabsq $JOY_SENTINEL_R13, \scratch
        cmpq    \scratch, %r13
        jne     \differs
        movabsq $JOY_SENTINEL_R14, \scratch
        cmpq    \scratch, %r14
        jne     \differs
        movabsq $JOY_SENTINEL_R15, \scratch
        cmpq    \scratch, %r15
        jne     \differs
.endm

/* Stores XMM6 to XMM15 at OFFSET, OFFSET+16, ... from BASE, or loads them
 * from there. */
.macro store_xmm6_15 offset, base
        .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        movdqu  %xmm\n, \offset+(\n-6)*16(\base)
        .endr
.endm
.macro load_xmm6_15 offset, base
        .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
        movdqu  \offset+(\n-6)*16(\base), %xmm\n
        .endr
.endm
#endif

#endif
