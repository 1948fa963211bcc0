/* Calls every function of joydrv32.h through its prototype, as a C host
 * linked against the import library does, and checks the results and that
 * the stack pointer comes back where it was: a prototype whose convention,
 * argument order or types disagree with the DLL shows up as a wrong value
 * or a moved stack. Built once by GCC and once by Clang, at -O0 so that the
 * compiler settles its own stack adjustments statement by statement. */
#include <stdio.h>
#include <string.h>

#include "joydrv32.h"
#include "../../tools/abi/host_abi.h"

static int g_failures;
static volatile float g_tenth = 0.1f;

#define CHECK(cond)                                                    \
  do {                                                                 \
    if (!(cond) && g_failures++ < 20)                                  \
      printf("header_host: line %d: %s failed\n", __LINE__, #cond);    \
  } while (0)
#define NAME_IS(call, text) CHECK(strcmp((call), (text)) == 0)

/* The build's ABI: how to read the stack pointer, and the order of two
 * doubles in sadouble and sbdouble (value first on 32-bit x86, channel
 * first on 64-bit Windows). Each caller below compares the stack pointer
 * at its first and last statement, inside one frame, so that no epilogue
 * hides a drift. */
#define STACK_BEGIN \
  uintptr_t sp_before, sp_after; \
  JOY_HOST_STACK_POINTER(sp_before)
#define STACK_END            \
  JOY_HOST_STACK_POINTER(sp_after); \
  CHECK(sp_before == sp_after)

static uint32_t single_bits(float f) {
  uint32_t b;
  memcpy(&b, &f, 4);
  return b;
}

static void call_register_family(void) {
  STACK_BEGIN;
#if JOYDRV_HAS_REGISTER_FAMILY
  double v = 6.25;
  CHECK(ea(7) == 777);
  CHECK(ea(0) >= 0 && ea(0) <= 16777215);
  CHECK(ead(7) == 777.0);
  CHECK(eb(10) == 0);
  CHECK(eb(0) == 0 || eb(0) == 1);
  NAME_IS(nea(0), "joystick X");
  NAME_IS(nead(6), "joystick POV");
  NAME_IS(neb(9), "bouton 9");
  NAME_IS(nea(7), "");
  CHECK(sa(0, 65536 + 300) == 65836);
  CHECK(rsa(0) == 300);
  CHECK(sa(1, 5) == -777);
  CHECK(sad(0, 2.5) == 2.5);
  CHECK(rsad(0) == 2.5);
  CHECK(sad(1, 2.5) == -777.0);
  CHECK(sb(2, 1) == 1);
  CHECK(rsb(2) == 1);
  CHECK(sb(4, 1) == -777);
  CHECK(rsb(-1) == -777);
  NAME_IS(nsa(0), "SA fictive");
  NAME_IS(nsad(0), "SA fictive");
  NAME_IS(nsb(3), "relais D");
  NAME_IS(nsb(4), "");
  CHECK(titre() == stdtitre());
  CHECK(detail() == stddetail());

  /* 6.6 rounds to channel 7, which does not exist. */
  CHECK(eadouble(6.6) == 777.0);
  NAME_IS(neadouble(1.0), "joystick Y");
  /* The 32-bit header declares the value first (the host's call reads
   * channel 0, value 4.5), the 64-bit one the channel first. */
  CHECK(sadouble(JOY_HOST_TWO_DOUBLES(0.0, 4.5)) == 4.5);
  CHECK(rsadouble(0.0) == 4.5);
  CHECK(sadouble(JOY_HOST_TWO_DOUBLES(1.0, 4.5)) == -777.0);
  NAME_IS(nsadouble(0.0), "SA fictive");
  CHECK(ebdouble(-1.0) == 0.0);
  NAME_IS(nebdouble(2.0), "bouton 2");
  CHECK(sbdouble(JOY_HOST_TWO_DOUBLES(1.0, 1.0)) == 1.0);
  CHECK(rsbdouble(1.0) == 1.0);
  CHECK(sbdouble(JOY_HOST_TWO_DOUBLES(4.0, 1.0)) == -777.0);
  NAME_IS(nsbdouble(1.0), "relais B");
  CHECK(rsbdouble(9.0) == -777.0);

  CHECK(*pead(7) == 777.0);
  CHECK(*psad(0, &v) == 6.25);
  CHECK(rsad(0) == 6.25);
#endif
  STACK_END;
}

static void call_stdcall_family(void) {
  STACK_BEGIN;
  CHECK(titreparam(-1) == stdtitre());
  CHECK(detailparam(5) == stddetail());
  CHECK(titreparamdouble(1e300) == stdtitre());
  CHECK(detailparamdouble(-0.0) == stddetail());

  CHECK(stdea(7) == 777);
  NAME_IS(stdnea(0), "joystick X");
  CHECK(stdead(7) == 777.0);
  NAME_IS(stdnead(5), "joystick V");
  CHECK(stdsa(0, 7) == 7);
  NAME_IS(stdnsa(0), "SA fictive");
  CHECK(stdsad(0, 1.25) == 1.25);
  NAME_IS(stdnsad(1), "");
  CHECK(stdrsad(0) == 1.25);
  CHECK(stdeb(10) == 0);
  NAME_IS(stdneb(0), "bouton 0");
  CHECK(stdsb(0, 1) == 1);
  NAME_IS(stdnsb(0), "relais A");
  CHECK(stdrsb(0) == 1);
  CHECK(stdtitre()[0] != '\0');
  CHECK(stddetail()[0] != '\0');

  CHECK(stdeadouble(7.0) == 777.0);
  NAME_IS(stdneadouble(2.0), "joystick Z");
  CHECK(stdsadouble(0.0, 3.0) == 3.0);
  NAME_IS(stdnsadouble(0.0), "SA fictive");
  CHECK(stdrsadouble(0.0) == 3.0);
  CHECK(stdebdouble(10.0) == 0.0);
  NAME_IS(stdnebdouble(3.0), "bouton 3");
  CHECK(stdsbdouble(2.0, 1.0) == 1.0);
  NAME_IS(stdnsbdouble(2.0), "relais C");
  CHECK(stdrsbdouble(2.0) == 1.0);

  CHECK(single_bits(stdeas(5)) == 0x429B8A3Du);
  /* A float variable: with x87 excess precision the constant 0.1f itself
   * may stand for the long double nearest 0.1. */
  CHECK(stdsas(0, g_tenth) == g_tenth);
  CHECK(stdrsas(0) == g_tenth);
  CHECK(stdsas(1, 1.0f) == -777.0f);
  CHECK(*pstdead(7) == 777.0);
  CHECK(*pstdeas(7) == 777.0f);
  STACK_END;
}

static void call_cdecl_family(void) {
  STACK_BEGIN;
  CHECK(cea(7) == 777);
  NAME_IS(cnea(1), "joystick Y");
  CHECK(cead(7) == 777.0);
  NAME_IS(cnead(1), "joystick Y");
  CHECK(csa(0, -1) == -1);
  NAME_IS(cnsa(0), "SA fictive");
  CHECK(csad(0, -0.5) == -0.5);
  NAME_IS(cnsad(0), "SA fictive");
  CHECK(crsa(0) == 65535);
  CHECK(crsad(0) == -0.5);
  CHECK(ceb(10) == 0);
  NAME_IS(cneb(1), "bouton 1");
  CHECK(csb(1, 2) == 2);
  NAME_IS(cnsb(1), "relais B");
  CHECK(crsb(1) == 0);
  CHECK(ctitre() == stdtitre());
  CHECK(cdetail() == stddetail());

  CHECK(ceadouble(7.0) == 777.0);
  NAME_IS(cneadouble(3.0), "joystick R");
  CHECK(csadouble(0.0, -3.0) == -3.0);
  NAME_IS(cnsadouble(1.0), "");
  CHECK(crsadouble(0.0) == -3.0);
  CHECK(cebdouble(-1.0) == 0.0);
  NAME_IS(cnebdouble(4.0), "bouton 4");
  CHECK(csbdouble(3.0, 0.0) == 0.0);
  NAME_IS(cnsbdouble(3.0), "relais D");
  CHECK(crsbdouble(3.0) == 0.0);

  CHECK(single_bits(ceas(-1)) == 0x429B8A3Du);
  CHECK(csas(0, 0.5f) == 0.5f);
  CHECK(crsas(0) == 0.5f);
  CHECK(*pceas(7) == 777.0f);
  STACK_END;
}

static void call_text_forms(void) {
  STACK_BEGIN;
  NAME_IS(stdeadstr("9"), " 7.77000000000000E+002");
  NAME_IS(stdneadstr("0"), "joystick X");
  NAME_IS(stdsadstr("0", "3.5"), " 3.50000000000000E+000");
  NAME_IS(stdnsadstr("1"), "");
  NAME_IS(stdebstr("10"), " 0.00000000000000E+000");
  NAME_IS(stdnebstr("9"), "bouton 9");
  NAME_IS(stdsbstr("0", "1"), " 1.00000000000000E+000");
  NAME_IS(stdnsbstr("0"), "relais A");
  NAME_IS(ceadstr("7"), " 7.77000000000000E+002");
  NAME_IS(cneadstr("6"), "joystick POV");
  NAME_IS(csadstr("1", "3.5"), "-7.77000000000000E+002");
  NAME_IS(cnsadstr("0"), "SA fictive");
  NAME_IS(cebstr("-1"), " 0.00000000000000E+000");
  NAME_IS(cnebstr("5"), "bouton 5");
  NAME_IS(csbstr("4", "1"), "-7.77000000000000E+002");
  NAME_IS(cnsbstr("3"), "relais D");
  STACK_END;
}

int main(void) {
  call_register_family();
  call_stdcall_family();
  call_cdecl_family();
  call_text_forms();
  printf("header_host: %s\n", g_failures ? "FAILED" : "ok");
  return g_failures != 0;
}
