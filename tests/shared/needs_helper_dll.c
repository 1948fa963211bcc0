/* A DLL that imports missing_helper.dll, which lies elsewhere: loading it
   fails for want of that DLL. */
__declspec(dllimport) int missing_helper_value(void);
__declspec(dllexport) int uses_helper(void) { return missing_helper_value(); }
