/* Shipped beside libjoydrv32.dll.a as libjoydrv32.a. A 32-bit linker finds
 * libjoydrv32.dll.a first and skips this script, whose output format is
 * 64-bit; a 64-bit linker given -ljoydrv32 skips libjoydrv32.dll.a as
 * incompatible, reads this script and stops with the message below. */
OUTPUT_FORMAT(pei-x86-64)
ASSERT(0, "libjoydrv32.dll.a is the import library for 32-bit hosts: link this 64-bit host with libjoydrv64.dll.a (-ljoydrv64) and run it with joydrv64.dll")
