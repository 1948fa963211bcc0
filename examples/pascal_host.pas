{ A Pascal host of the register family of joydrv32.dll (the bare names).
  Pascal's register convention is the family's own: the first three
  integer or pointer arguments in EAX, EDX and ECX, doubles and any further
  arguments pushed left to right, the callee removes them, real results on
  the x87 stack. Build it as a 32-bit Windows program:

    fpc -Twin32 -Pi386 pascal_host.pas      (Free Pascal)
    dcc32 pascal_host.pas                   (Delphi)
}
program pascal_host;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
{$APPTYPE CONSOLE}

const
  Driver = 'joydrv32.dll';

type
  PDouble = ^Double;

{ Analog inputs 0-6 (axes X Y Z R U V, hat) and buttons 0-9 }
function ea(channel: LongInt): LongInt; register; external Driver;
function ead(channel: LongInt): Double; register; external Driver;
function eb(channel: LongInt): LongInt; register; external Driver;
function nea(channel: LongInt): PAnsiChar; register; external Driver;
function nead(channel: LongInt): PAnsiChar; register; external Driver;
function neb(channel: LongInt): PAnsiChar; register; external Driver;

{ Analog output 0, integer and double memories; relays 0-3 }
function sa(channel, value: LongInt): LongInt; register; external Driver;
function sad(channel: LongInt; value: Double): Double; register; external Driver;
function rsa(channel: LongInt): LongInt; register; external Driver;
function rsad(channel: LongInt): Double; register; external Driver;
function sb(channel, value: LongInt): LongInt; register; external Driver;
function rsb(channel: LongInt): LongInt; register; external Driver;
function nsa(channel: LongInt): PAnsiChar; register; external Driver;
function nsad(channel: LongInt): PAnsiChar; register; external Driver;
function nsb(channel: LongInt): PAnsiChar; register; external Driver;

{ Identification }
function titre: PAnsiChar; register; external Driver;
function detail: PAnsiChar; register; external Driver;

{ Every argument a double: the channel is rounded to the nearest integer.
  Pascal pushes left to right, as the family expects: declare the channel
  first. }
function eadouble(channel: Double): Double; register; external Driver;
function sadouble(channel, value: Double): Double; register; external Driver;
function rsadouble(channel: Double): Double; register; external Driver;
function ebdouble(channel: Double): Double; register; external Driver;
function sbdouble(channel, value: Double): Double; register; external Driver;

{ Real results through a pointer to the calling thread's result cell }
function pead(channel: LongInt): PDouble; register; external Driver;
function psad(channel: LongInt; value: PDouble): PDouble; register; external Driver;

var
  ch: LongInt;
  v: Double;
begin
  WriteLn(titre);
  WriteLn(detail);

  { One read }
  for ch := 0 to 6 do
    WriteLn(nea(ch), ': ', ea(ch), ' ', ead(ch):0:8);
  WriteLn(neb(0), ': ', eb(0));

  { One write and its read-back }
  sad(0, 2.5);
  sb(3, 1);
  WriteLn(nsad(0), ' = ', rsad(0):0:2, ', ', nsb(3), ' = ', rsb(3));

  { The same through the other forms }
  sadouble(0.0, 4.0);
  v := 6.25;
  psad(0, @v);
  WriteLn('rsadouble(0) = ', rsadouble(0.0):0:2, ', pead(7)^ = ', pead(7)^:0:1);

  if (rsad(0) <> 6.25) or (rsb(3) <> 1) or (ea(7) <> 777) then
    Halt(1);
end.
