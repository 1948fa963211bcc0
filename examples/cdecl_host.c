/* A C host of the cdecl family: reads the analog inputs and the buttons,
 * writes the analog output through both of its memories (integer and
 * double) and a relay, and reads everything back. Linked against
 * libjoydrv32.dll.a; exits non-zero if a read-back differs. */
#include <stdio.h>

#include "joydrv32.h"

int main(void) {
  int32_t ch;
  int failures = 0;

  printf("%s\n%s\n\n", ctitre(), cdetail());

  for (ch = 0; ch < 7; ++ch)
    printf("%-14s %8d %18.8f\n", cnea(ch), cea(ch), cead(ch));
  for (ch = 0; ch < 10; ++ch) printf("%s%d", ch ? " " : "buttons ", ceb(ch));
  printf("\n");

  /* The integer memory keeps the low 16 bits; the double memory is apart. */
  csa(0, 70000);
  csad(0, -1.25);
  csb(0, 1);
  printf("%s = %d and %g, %s = %d\n", cnsa(0), crsa(0), crsad(0), cnsb(0), crsb(0));
  if (crsa(0) != 70000 - 65536 || crsad(0) != -1.25 || crsb(0) != 1) ++failures;

  /* The all-double forms take the channel as a double too. */
  if (csadouble(0.0, 4.0) != 4.0 || crsadouble(0.0) != 4.0) ++failures;
  if (cebdouble(10.0) != 0.0 || cead(7) != 777.0) ++failures;

  printf(failures ? "cdecl host: FAILED\n" : "cdecl host: ok\n");
  return failures;
}
