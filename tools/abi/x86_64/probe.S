# probe_call64(const Probe64Call* call, Probe64Result* result), Win64.
# Saves the caller's callee-saved registers, loads the call's arguments,
# MXCSR and x87 control word, fills RBX RBP RDI RSI R12-R15 and XMM6-XMM15
# with sentinels, reserves the 32 bytes of shadow space, calls, then records
# the result registers, the callee-saved registers, how far RSP moved, MXCSR
# and the x87 control and status words, and restores everything.
#include "sentinels.h"

        .text
        .globl  probe_call64
probe_call64:
        movq    %rbx, saved+0(%rip)
        movq    %rbp, saved+8(%rip)
        movq    %rdi, saved+16(%rip)
        movq    %rsi, saved+24(%rip)
        movq    %r12, saved+32(%rip)
        movq    %r13, saved+40(%rip)
        movq    %r14, saved+48(%rip)
        movq    %r15, saved+56(%rip)
        leaq    saved_xmm(%rip), %rax
        store_xmm6_15 0, %rax
        movq    %rsp, saved_rsp(%rip)
        movq    %rdx, result(%rip)
        stmxcsr saved_mxcsr(%rip)
        fnstcw  saved_cw(%rip)

        # Sentinels in the callee-saved registers.
        load_gpr_sentinels
        leaq    sentinels(%rip), %rax
        load_xmm6_15 0, %rax

        # The call's state and arguments; RCX last, it holds the call.
        ldmxcsr 72(%rcx)
        fnclex
        fldcw   76(%rcx)
        movq    40(%rcx), %xmm0
        movq    48(%rcx), %xmm1
        movq    56(%rcx), %xmm2
        movq    64(%rcx), %xmm3
        movq    0(%rcx), %r11
        movq    16(%rcx), %rdx
        movq    24(%rcx), %r8
        movq    32(%rcx), %r9
        movq    8(%rcx), %rcx

        # RSP is 8 past a 16-byte boundary here: 32 bytes of shadow space
        # and 8 of padding align it for the call.
        subq    $40, %rsp
        movq    %rsp, rsp_before(%rip)
        call    *%r11
        movq    %rsp, %r10
        subq    rsp_before(%rip), %r10

        movq    result(%rip), %r11
        movq    %rax, 0(%r11)
        movq    %xmm0, 8(%r11)
        movq    %rbx, 16(%r11)
        movq    %rbp, 24(%r11)
        movq    %rdi, 32(%r11)
        movq    %rsi, 40(%r11)
        movq    %r12, 48(%r11)
        movq    %r13, 56(%r11)
        movq    %r14, 64(%r11)
        movq    %r15, 72(%r11)
        store_xmm6_15 80, %r11
        movq    %r10, 240(%r11)
        stmxcsr 248(%r11)
        fnstcw  252(%r11)
        fnstsw  254(%r11)

        # Back to the caller's state.
        fninit
        fldcw   saved_cw(%rip)
        ldmxcsr saved_mxcsr(%rip)
        movq    saved_rsp(%rip), %rsp
        movq    saved+0(%rip), %rbx
        movq    saved+8(%rip), %rbp
        movq    saved+16(%rip), %rdi
        movq    saved+24(%rip), %rsi
        movq    saved+32(%rip), %r12
        movq    saved+40(%rip), %r13
        movq    saved+48(%rip), %r14
        movq    saved+56(%rip), %r15
        leaq    saved_xmm(%rip), %rax
        load_xmm6_15 0, %rax
        ret

        .data
        .balign 16
sentinels:
        .quad   JOY_SENTINEL_XMM6, JOY_SENTINEL_XMM6
        .quad   JOY_SENTINEL_XMM7, JOY_SENTINEL_XMM7
        .quad   JOY_SENTINEL_XMM8, JOY_SENTINEL_XMM8
        .quad   JOY_SENTINEL_XMM9, JOY_SENTINEL_XMM9
        .quad   JOY_SENTINEL_XMM10, JOY_SENTINEL_XMM10
        .quad   JOY_SENTINEL_XMM11, JOY_SENTINEL_XMM11
        .quad   JOY_SENTINEL_XMM12, JOY_SENTINEL_XMM12
        .quad   JOY_SENTINEL_XMM13, JOY_SENTINEL_XMM13
        .quad   JOY_SENTINEL_XMM14, JOY_SENTINEL_XMM14
        .quad   JOY_SENTINEL_XMM15, JOY_SENTINEL_XMM15
saved_xmm:
        .fill   160, 1, 0
saved:
        .fill   64, 1, 0
saved_rsp:      .quad 0
result:         .quad 0
rsp_before:     .quad 0
saved_mxcsr:    .long 0
saved_cw:       .long 0
