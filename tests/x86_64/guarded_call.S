// A host's structured exception frame on Win64, written out so that nothing
// of it is left to a compiler: guarded_call calls function(first, second)
// inside a scope whose handler is __C_specific_handler with the filter
// guarded_filter. An exception raised anywhere inside the call reaches the
// handler only if the system can unwind every frame between, by their
// unwind data; the handler then unwinds to the landing below, which checks
// that the unwind gave back the callee-saved registers the call was made
// with.
//
//   int guarded_call(const void* function, uintptr_t first, uintptr_t second,
//                    uintptr_t* result);
//
// Returns 0 when the call returned (its RAX in *result), 1 when an exception
// was caught, and 2 or 3 when one of RBX, RBP, RDI, RSI, R12 to R15 differs
// from its pattern (tools/abi/x86_64/sentinels.h) after the return or the catch.

#include "x86_64/sentinels.h"

        .text
        .globl  guarded_call
        .def    guarded_call; .scl 2; .type 32; .endef
        .seh_proc guarded_call
guarded_call:
        pushq   %rbx
        .seh_pushreg %rbx
        pushq   %rbp
        .seh_pushreg %rbp
        pushq   %rdi
        .seh_pushreg %rdi
        pushq   %rsi
        .seh_pushreg %rsi
        pushq   %r12
        .seh_pushreg %r12
        pushq   %r13
        .seh_pushreg %r13
        pushq   %r14
        .seh_pushreg %r14
        pushq   %r15
        .seh_pushreg %r15
        // The shadow space of the call, the result address and alignment.
        subq    $56, %rsp
        .seh_stackalloc 56
        .seh_endprologue
        .seh_handler __C_specific_handler, @except
        .seh_handlerdata
        .long   1
        .rva    .Lguarded_begin, .Lguarded_end, guarded_filter, .Lguarded_caught
        .text

        movq    %r9, 32(%rsp)
        movq    %rcx, %rax
        movq    %rdx, %rcx
        movq    %r8, %rdx
        load_gpr_sentinels
.Lguarded_begin:
        call    *%rax
        // The return address lies inside the scope, as the handler needs.
        nop
.Lguarded_end:
        movq    32(%rsp), %r9
        movq    %rax, (%r9)
        xorl    %eax, %eax
        jmp     .Lguarded_check
.Lguarded_caught:
        movl    $1, %eax
.Lguarded_check:
        check_gpr_sentinels %rcx, .Lguarded_changed
        jmp     .Lguarded_done
.Lguarded_changed:
        orl     $2, %eax
.Lguarded_done:
        addq    $56, %rsp
        popq    %r15
        popq    %r14
        popq    %r13
        popq    %r12
        popq    %rsi
        popq    %rdi
        popq    %rbp
        popq    %rbx
        ret
        .seh_endproc
