// The landing routine a translated fault resumes in. The signal handler has
// put a faultrecord at the stack pointer; the routine hands it to
// rastelraisefault (faulthandler.cpp), which throws, and its unwind rules make the faulting
// frame its caller:
//   CFA            = the record's faultsp (the faulting frame's stack pointer)
//   return address = the record's faultpc
// marked as a signal frame, so the unwinder looks up the faulting instruction
// itself rather than the one before a return address. The other registers
// are those of the fault: the handler changed only the stack and instruction
// pointers, and the routine touches no callee-saved register.
//
// DW_CFA_def_cfa_expression: DW_OP_breg7 (rsp) 0, DW_OP_deref.
// DW_CFA_expression, register 16 (return address): DW_OP_breg7 (rsp) 8.
asm(R"(
    .text
    .p2align 4
    .globl rastelfaultlanding
    .hidden rastelfaultlanding
    .type rastelfaultlanding, @function
rastelfaultlanding:
    .cfi_startproc simple
    .cfi_signal_frame
    .cfi_escape 0x0f, 0x03, 0x77, 0x00, 0x06
    .cfi_escape 0x10, 0x10, 0x02, 0x77, 0x08
    movq %rsp, %rdi
    call rastelraisefault
    ud2
    .cfi_endproc
    .size rastelfaultlanding, .-rastelfaultlanding
)");
