// A host's structured exception frame on 32-bit x86, written out so that
// nothing of it is left to a compiler: guarded_call registers an exception
// registration record with the handler guarded_handler on the thread's
// chain (FS:[0]) and calls function(first, second) as a stdcall or a cdecl
// host would; the frame's stack pointer is restored after the call, so
// either may remove its arguments. The handler resumes at
// guarded_call_landing with ESP at the record and EBP 20 bytes above it.
//
//   int guarded_call(const void* function, uintptr_t first, uintptr_t second,
//                    uintptr_t* result);
//
// Returns 0 when the call returned (its EAX in *result), 1 when an exception
// was caught, and 2 when the call returned with one of EBX, ESI, EDI
// changed from its pattern (0xB0B0B0B0, 0x51515151, 0xD1D1D1D1).

        .text
        .globl  _guarded_call
        .globl  _guarded_call_landing
        .def    _guarded_call; .scl 2; .type 32; .endef
_guarded_call:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        // The registration record: the previous one, then the handler.
        pushl   $_guarded_handler
        pushl   %fs:0
        movl    %esp, %fs:0
        movl    $0xB0B0B0B0, %ebx
        movl    $0x51515151, %esi
        movl    $0xD1D1D1D1, %edi
        pushl   16(%ebp)
        pushl   12(%ebp)
        call    *8(%ebp)
        leal    -20(%ebp), %esp
        movl    20(%ebp), %ecx
        movl    %eax, (%ecx)
        xorl    %eax, %eax
        cmpl    $0xB0B0B0B0, %ebx
        jne     .Lguarded_changed
        cmpl    $0x51515151, %esi
        jne     .Lguarded_changed
        cmpl    $0xD1D1D1D1, %edi
        je      .Lguarded_done
.Lguarded_changed:
        movl    $2, %eax
        jmp     .Lguarded_done
_guarded_call_landing:
        // The registers are those of the fault; the frame's own come back
        // from the stack below.
        movl    $1, %eax
.Lguarded_done:
        leal    -20(%ebp), %esp
        popl    %ecx
        movl    %ecx, %fs:0
        addl    $4, %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret
