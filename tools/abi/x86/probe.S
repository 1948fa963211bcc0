# probe_call(const ProbeCall* call, ProbeResult* result), cdecl.
# Pushes the call's stack words, loads its registers and control word,
# fills EBX/ESI/EDI/EBP with sentinels, calls, then records the registers,
# how far the stack pointer came back, and the x87 stack.
        .text
        .globl  _probe_call
_probe_call:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    20(%esp), %esi          # call
        movl    24(%esp), %edi          # result
        movl    %edi, probe_result
        fnstcw  probe_saved_cw
        movl    %esp, probe_saved_esp
        movl    16(%esi), %ecx          # stack_words
        movl    %ecx, probe_words
1:      testl   %ecx, %ecx              # push stack[n-1] .. stack[0]
        jz      2f
        pushl   16(%esi,%ecx,4)
        decl    %ecx
        jmp     1b
2:      movl    (%esi), %eax
        movl    %eax, probe_function
        fnclex                          # no pending flag may fault the callee
        fldcw   52(%esi)
        movl    4(%esi), %eax
        movl    8(%esi), %edx
        movl    12(%esi), %ecx
        movl    $0xB0B0B0B0, %ebx
        movl    $0xD1D1D1D1, %edi
        movl    $0xBEBEBEBE, %ebp
        movl    $0x51515151, %esi
        call    *probe_function
        movl    %esp, probe_esp_after
        movl    %eax, probe_eax
        movl    %edx, probe_edx
        movl    probe_result, %eax
        movl    %ebx, 8(%eax)
        movl    %esi, 12(%eax)
        movl    %edi, 16(%eax)
        movl    %ebp, 20(%eax)
        movl    %eax, %edi
        movl    $0, 44(%edi)
        fnstcw  44(%edi)
        movl    $0, 48(%edi)
        fnstsw  48(%edi)
        movl    48(%edi), %ecx          # depth = (8 - TOP) mod 8
        shrl    $11, %ecx
        andl    $7, %ecx
        movl    $8, %edx
        subl    %ecx, %edx
        andl    $7, %edx
        movl    %edx, 28(%edi)
        testl   %edx, %edx
        jz      3f
        fstpt   32(%edi)
3:      fninit
        fldcw   probe_saved_cw
        movl    probe_eax, %eax
        movl    %eax, 0(%edi)
        movl    probe_edx, %eax
        movl    %eax, 4(%edi)
        movl    probe_esp_after, %eax   # removed = after - (saved - 4n)
        subl    probe_saved_esp, %eax
        movl    probe_words, %ecx
        leal    (%eax,%ecx,4), %eax
        movl    %eax, 24(%edi)
        movl    probe_saved_esp, %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret

        .data
        .balign 4
probe_result:       .long 0
probe_saved_esp:    .long 0
probe_words:        .long 0
probe_function:     .long 0
probe_esp_after:    .long 0
probe_eax:          .long 0
probe_edx:          .long 0
probe_saved_cw:     .long 0
