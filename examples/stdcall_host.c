/* A C host of the stdcall family: shows the driver, reads every analog
 * input and the first button, writes the analog output and a relay and
 * reads them back, and asks the channels' names. Linked against
 * libjoydrv32.dll.a; exits non-zero if a read-back differs. */
#include <stdio.h>

#include "joydrv32.h"

int main(void) {
  int32_t ch;
  int failures = 0;

  printf("%s\n%s\n\n", stdtitre(), stddetail());

  /* One read: an integer and a double reading of each analog input. */
  for (ch = 0; ch < 7; ++ch)
    printf("%-14s %8d %18.8f\n", stdnea(ch), stdea(ch), stdead(ch));
  printf("%-14s %s\n", stdneb(0), stdeb(0) ? "pressed" : "released");

  /* One write: the analog output's double memory and relay D. */
  stdsad(0, 2.5);
  stdsb(3, 1);
  printf("%s = %g, %s = %d\n", stdnsad(0), stdrsad(0), stdnsb(3), stdrsb(3));
  if (stdrsad(0) != 2.5 || stdrsb(3) != 1) ++failures;

  /* A channel that does not exist gets the fixed reply. */
  if (stdea(7) != 777 || stdsb(4, 1) != -777 || stdnea(7)[0] != '\0') ++failures;

  printf(failures ? "stdcall host: FAILED\n" : "stdcall host: ok\n");
  return failures;
}
