// A DLL with one export, built for the other x86 architecture than the
// tools under test, so that they meet a DLL they cannot load.
__declspec(dllexport) int other_abi_answer(void) { return 42; }
