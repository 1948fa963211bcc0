/* The driver's title and detail texts as string literals, shared by the
 * identification operations and the version resource of each build (the
 * resource compiler reads this file too, so it holds only macros). */
#ifndef JOYDRV_IDENTIFICATION_TEXTS_H
#define JOYDRV_IDENTIFICATION_TEXTS_H

#if defined(JOYDRV_SIMULATED)
#define JOYDRV_TITLE_TEXT "Tarvik=joystick (simule)"
#define JOYDRV_DETAIL_TEXT                                                  \
  "pilote 32 bits pour Tarvik=joystick, joystick simule sans materiel, " \
  "par Vardoleau, 1er mars 2014"
#else
#define JOYDRV_TITLE_TEXT "Tarvik=joystick"
#define JOYDRV_DETAIL_TEXT                                          \
  "pilote 32 bits pour Tarvik=joystick=gameport=manettes de jeu, " \
  "par Vardoleau, 1er mars 2014"
#endif

#endif
