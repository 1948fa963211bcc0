{ joydrv: every export of joydrv32.dll (32-bit programs) and joydrv64.dll
  (64-bit programs) for Free Pascal and Delphi.
  Written by tools/gen from the export table (src/exports/export_table.h);
  a test compares this file with what the table gives. Do not edit by hand.

  32 bits: Pascal's register convention is the register family's own (the
  bare names): the first three integer or pointer arguments in EAX, EDX
  and ECX, doubles and further arguments pushed left to right, the callee
  removes them. stdcall (names beginning "std") and cdecl (names
  beginning "c") push right to left; stdcall's callee removes the
  arguments, cdecl's caller. 64 bits: the three directives name the one
  Win64 convention. The two-double forms take the channel first on both.

  Names, title and detail are static texts of the driver. The number text
  of a text form and the cell a pointer form points to belong to the
  calling thread: valid until its next call of that form, its end or the
  driver's unload; copy them. A text that is not a number, or nil, reads
  as 0 (as a channel: channel 0). }
unit joydrv;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}

interface

const
{$IFDEF WIN64}
  JoydrvDll = 'joydrv64.dll';
{$ELSE}
  JoydrvDll = 'joydrv32.dll';
{$ENDIF}

function ea(channel: LongInt): LongInt; register; external JoydrvDll;
function ead(channel: LongInt): Double; register; external JoydrvDll;
function eb(channel: LongInt): LongInt; register; external JoydrvDll;
function nea(channel: LongInt): PAnsiChar; register; external JoydrvDll;
function nead(channel: LongInt): PAnsiChar; register; external JoydrvDll;
function neb(channel: LongInt): PAnsiChar; register; external JoydrvDll;
function sa(channel: LongInt; value: LongInt): LongInt; register; external JoydrvDll;
function sad(channel: LongInt; value: Double): Double; register; external JoydrvDll;
function rsa(channel: LongInt): LongInt; register; external JoydrvDll;
function rsad(channel: LongInt): Double; register; external JoydrvDll;
function sb(channel: LongInt; value: LongInt): LongInt; register; external JoydrvDll;
function rsb(channel: LongInt): LongInt; register; external JoydrvDll;
function nsa(channel: LongInt): PAnsiChar; register; external JoydrvDll;
function nsad(channel: LongInt): PAnsiChar; register; external JoydrvDll;
function nsb(channel: LongInt): PAnsiChar; register; external JoydrvDll;
function titre: PAnsiChar; register; external JoydrvDll;
function detail: PAnsiChar; register; external JoydrvDll;

function titreparam(ignored: LongInt): PAnsiChar; stdcall; external JoydrvDll;
function detailparam(ignored: LongInt): PAnsiChar; stdcall; external JoydrvDll;
function titreparamdouble(ignored: Double): PAnsiChar; stdcall; external JoydrvDll;
function detailparamdouble(ignored: Double): PAnsiChar; stdcall; external JoydrvDll;

function stdea(channel: LongInt): LongInt; stdcall; external JoydrvDll;
function stdnea(channel: LongInt): PAnsiChar; stdcall; external JoydrvDll;
function stdead(channel: LongInt): Double; stdcall; external JoydrvDll;
function stdnead(channel: LongInt): PAnsiChar; stdcall; external JoydrvDll;
function stdsa(channel: LongInt; value: LongInt): LongInt; stdcall; external JoydrvDll;
function stdnsa(channel: LongInt): PAnsiChar; stdcall; external JoydrvDll;
function stdsad(channel: LongInt; value: Double): Double; stdcall; external JoydrvDll;
function stdnsad(channel: LongInt): PAnsiChar; stdcall; external JoydrvDll;
function stdrsad(channel: LongInt): Double; stdcall; external JoydrvDll;
function stdeb(channel: LongInt): LongInt; stdcall; external JoydrvDll;
function stdneb(channel: LongInt): PAnsiChar; stdcall; external JoydrvDll;
function stdsb(channel: LongInt; value: LongInt): LongInt; stdcall; external JoydrvDll;
function stdnsb(channel: LongInt): PAnsiChar; stdcall; external JoydrvDll;
function stdrsb(channel: LongInt): LongInt; stdcall; external JoydrvDll;
function stdtitre: PAnsiChar; stdcall; external JoydrvDll;
function stddetail: PAnsiChar; stdcall; external JoydrvDll;
function cea(channel: LongInt): LongInt; cdecl; external JoydrvDll;
function cnea(channel: LongInt): PAnsiChar; cdecl; external JoydrvDll;
function cead(channel: LongInt): Double; cdecl; external JoydrvDll;
function cnead(channel: LongInt): PAnsiChar; cdecl; external JoydrvDll;
function csa(channel: LongInt; value: LongInt): LongInt; cdecl; external JoydrvDll;
function cnsa(channel: LongInt): PAnsiChar; cdecl; external JoydrvDll;
function csad(channel: LongInt; value: Double): Double; cdecl; external JoydrvDll;
function cnsad(channel: LongInt): PAnsiChar; cdecl; external JoydrvDll;
function crsa(channel: LongInt): LongInt; cdecl; external JoydrvDll;
function crsad(channel: LongInt): Double; cdecl; external JoydrvDll;
function ceb(channel: LongInt): LongInt; cdecl; external JoydrvDll;
function cneb(channel: LongInt): PAnsiChar; cdecl; external JoydrvDll;
function csb(channel: LongInt; value: LongInt): LongInt; cdecl; external JoydrvDll;
function cnsb(channel: LongInt): PAnsiChar; cdecl; external JoydrvDll;
function crsb(channel: LongInt): LongInt; cdecl; external JoydrvDll;
function ctitre: PAnsiChar; cdecl; external JoydrvDll;
function cdetail: PAnsiChar; cdecl; external JoydrvDll;

function eadouble(channel: Double): Double; register; external JoydrvDll;
function neadouble(channel: Double): PAnsiChar; register; external JoydrvDll;
function sadouble(channel: Double; value: Double): Double; register; external JoydrvDll;
function nsadouble(channel: Double): PAnsiChar; register; external JoydrvDll;
function rsadouble(channel: Double): Double; register; external JoydrvDll;
function ebdouble(channel: Double): Double; register; external JoydrvDll;
function nebdouble(channel: Double): PAnsiChar; register; external JoydrvDll;
function sbdouble(channel: Double; value: Double): Double; register; external JoydrvDll;
function nsbdouble(channel: Double): PAnsiChar; register; external JoydrvDll;
function rsbdouble(channel: Double): Double; register; external JoydrvDll;
function stdeadouble(channel: Double): Double; stdcall; external JoydrvDll;
function stdneadouble(channel: Double): PAnsiChar; stdcall; external JoydrvDll;
function stdsadouble(channel: Double; value: Double): Double; stdcall; external JoydrvDll;
function stdnsadouble(channel: Double): PAnsiChar; stdcall; external JoydrvDll;
function stdrsadouble(channel: Double): Double; stdcall; external JoydrvDll;
function stdebdouble(channel: Double): Double; stdcall; external JoydrvDll;
function stdnebdouble(channel: Double): PAnsiChar; stdcall; external JoydrvDll;
function stdsbdouble(channel: Double; value: Double): Double; stdcall; external JoydrvDll;
function stdnsbdouble(channel: Double): PAnsiChar; stdcall; external JoydrvDll;
function stdrsbdouble(channel: Double): Double; stdcall; external JoydrvDll;
function ceadouble(channel: Double): Double; cdecl; external JoydrvDll;
function cneadouble(channel: Double): PAnsiChar; cdecl; external JoydrvDll;
function csadouble(channel: Double; value: Double): Double; cdecl; external JoydrvDll;
function cnsadouble(channel: Double): PAnsiChar; cdecl; external JoydrvDll;
function crsadouble(channel: Double): Double; cdecl; external JoydrvDll;
function cebdouble(channel: Double): Double; cdecl; external JoydrvDll;
function cnebdouble(channel: Double): PAnsiChar; cdecl; external JoydrvDll;
function csbdouble(channel: Double; value: Double): Double; cdecl; external JoydrvDll;
function cnsbdouble(channel: Double): PAnsiChar; cdecl; external JoydrvDll;
function crsbdouble(channel: Double): Double; cdecl; external JoydrvDll;

function stdeas(channel: LongInt): Single; stdcall; external JoydrvDll;
function stdsas(channel: LongInt; value: Single): Single; stdcall; external JoydrvDll;
function stdrsas(channel: LongInt): Single; stdcall; external JoydrvDll;
function ceas(channel: LongInt): Single; cdecl; external JoydrvDll;
function csas(channel: LongInt; value: Single): Single; cdecl; external JoydrvDll;
function crsas(channel: LongInt): Single; cdecl; external JoydrvDll;

function pead(channel: LongInt): PDouble; register; external JoydrvDll;
function psad(channel: LongInt; value: PDouble): PDouble; register; external JoydrvDll;
function pstdead(channel: LongInt): PDouble; stdcall; external JoydrvDll;
function pstdeas(channel: LongInt): PSingle; stdcall; external JoydrvDll;
function pceas(channel: LongInt): PSingle; cdecl; external JoydrvDll;

function stdeadstr(channel: PAnsiChar): PAnsiChar; stdcall; external JoydrvDll;
function stdneadstr(channel: PAnsiChar): PAnsiChar; stdcall; external JoydrvDll;
function stdsadstr(channel: PAnsiChar; value: PAnsiChar): PAnsiChar; stdcall; external JoydrvDll;
function stdnsadstr(channel: PAnsiChar): PAnsiChar; stdcall; external JoydrvDll;
function stdebstr(channel: PAnsiChar): PAnsiChar; stdcall; external JoydrvDll;
function stdnebstr(channel: PAnsiChar): PAnsiChar; stdcall; external JoydrvDll;
function stdsbstr(channel: PAnsiChar; value: PAnsiChar): PAnsiChar; stdcall; external JoydrvDll;
function stdnsbstr(channel: PAnsiChar): PAnsiChar; stdcall; external JoydrvDll;
function ceadstr(channel: PAnsiChar): PAnsiChar; cdecl; external JoydrvDll;
function cneadstr(channel: PAnsiChar): PAnsiChar; cdecl; external JoydrvDll;
function csadstr(channel: PAnsiChar; value: PAnsiChar): PAnsiChar; cdecl; external JoydrvDll;
function cnsadstr(channel: PAnsiChar): PAnsiChar; cdecl; external JoydrvDll;
function cebstr(channel: PAnsiChar): PAnsiChar; cdecl; external JoydrvDll;
function cnebstr(channel: PAnsiChar): PAnsiChar; cdecl; external JoydrvDll;
function csbstr(channel: PAnsiChar; value: PAnsiChar): PAnsiChar; cdecl; external JoydrvDll;
function cnsbstr(channel: PAnsiChar): PAnsiChar; cdecl; external JoydrvDll;

implementation

end.
