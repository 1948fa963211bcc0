# probe_call64(const Probe64Call* call, Probe64Result* result), Win64.
# Saves the caller's callee-saved registers, loads the call's arguments,
# MXCSR and x87 control word, fills RBX RBP RDI RSI R12-R15 and XMM6-XMM15
# with sentinels, reserves the 32 bytes of shadow space, calls, then records
# the result registers, the callee-saved registers, how far RSP moved, MXCSR
# and the x87 control and status words, and restores everything.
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
        movdqu  %xmm6, 0(%rax)
        movdqu  %xmm7, 16(%rax)
        movdqu  %xmm8, 32(%rax)
        movdqu  %xmm9, 48(%rax)
        movdqu  %xmm10, 64(%rax)
        movdqu  %xmm11, 80(%rax)
        movdqu  %xmm12, 96(%rax)
        movdqu  %xmm13, 112(%rax)
        movdqu  %xmm14, 128(%rax)
        movdqu  %xmm15, 144(%rax)
        movq    %rsp, saved_rsp(%rip)
        movq    %rdx, result(%rip)
        stmxcsr saved_mxcsr(%rip)
        fnstcw  saved_cw(%rip)

        # Sentinels in the callee-saved registers.
        movabsq $0xB0B0B0B0B0B0B0B0, %rbx
        movabsq $0xBEBEBEBEBEBEBEBE, %rbp
        movabsq $0xD1D1D1D1D1D1D1D1, %rdi
        movabsq $0x5151515151515151, %rsi
        movabsq $0x1212121212121212, %r12
        movabsq $0x1313131313131313, %r13
        movabsq $0x1414141414141414, %r14
        movabsq $0x1515151515151515, %r15
        leaq    sentinels(%rip), %rax
        movdqu  0(%rax), %xmm6
        movdqu  16(%rax), %xmm7
        movdqu  32(%rax), %xmm8
        movdqu  48(%rax), %xmm9
        movdqu  64(%rax), %xmm10
        movdqu  80(%rax), %xmm11
        movdqu  96(%rax), %xmm12
        movdqu  112(%rax), %xmm13
        movdqu  128(%rax), %xmm14
        movdqu  144(%rax), %xmm15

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
        movdqu  %xmm6, 80(%r11)
        movdqu  %xmm7, 96(%r11)
        movdqu  %xmm8, 112(%r11)
        movdqu  %xmm9, 128(%r11)
        movdqu  %xmm10, 144(%r11)
        movdqu  %xmm11, 160(%r11)
        movdqu  %xmm12, 176(%r11)
        movdqu  %xmm13, 192(%r11)
        movdqu  %xmm14, 208(%r11)
        movdqu  %xmm15, 224(%r11)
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
        movdqu  0(%rax), %xmm6
        movdqu  16(%rax), %xmm7
        movdqu  32(%rax), %xmm8
        movdqu  48(%rax), %xmm9
        movdqu  64(%rax), %xmm10
        movdqu  80(%rax), %xmm11
        movdqu  96(%rax), %xmm12
        movdqu  112(%rax), %xmm13
        movdqu  128(%rax), %xmm14
        movdqu  144(%rax), %xmm15
        ret

        .data
        .balign 16
sentinels:
        .quad   0x0606060606060606, 0x0606060606060606
        .quad   0x0707070707070707, 0x0707070707070707
        .quad   0x0808080808080808, 0x0808080808080808
        .quad   0x0909090909090909, 0x0909090909090909
        .quad   0x0A0A0A0A0A0A0A0A, 0x0A0A0A0A0A0A0A0A
        .quad   0x0B0B0B0B0B0B0B0B, 0x0B0B0B0B0B0B0B0B
        .quad   0x0C0C0C0C0C0C0C0C, 0x0C0C0C0C0C0C0C0C
        .quad   0x0D0D0D0D0D0D0D0D, 0x0D0D0D0D0D0D0D0D
        .quad   0x0E0E0E0E0E0E0E0E, 0x0E0E0E0E0E0E0E0E
        .quad   0x0F0F0F0F0F0F0F0F, 0x0F0F0F0F0F0F0F0F
saved_xmm:
        .fill   160, 1, 0
saved:
        .fill   64, 1, 0
saved_rsp:      .quad 0
result:         .quad 0
rsp_before:     .quad 0
saved_mxcsr:    .long 0
saved_cw:       .long 0
