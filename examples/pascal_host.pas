{ A Pascal host of the driver: shows it, reads the analog inputs and a
  button, then writes the outputs through each of the three families
  (register: the bare names; stdcall: names beginning "std"; cdecl: names
  beginning "c") and reads them back, with the names, the two-double forms,
  a single form, the pointer forms and the text forms. It prints
  "pascal host: ok", or each wrong result and exits with 1.

  One source for both drivers: a 32-bit program loads joydrv32.dll, a
  64-bit one joydrv64.dll. The declarations are the unit joydrv
  (bindings/joydrv.pas). Built with Free Pascal or Delphi, from the ZIP's
  folder:

    fpc -Twin32 -Pi386 -Fubindings -FEbin examples/pascal_host.pas     32-bit
    fpc -Twin64 -Px86_64 -Fubindings -FEbin examples/pascal_host.pas   64-bit
    dcc32 -Ubindings -Ebin examples/pascal_host.pas                    Delphi, 32-bit
    dcc64 -Ubindings -Ebin examples/pascal_host.pas                    Delphi, 64-bit

  On Debian, scripts/fpc-windows.sh builds Free Pascal's Windows units
  (README.md, "Pascal", shows the commands).

  32 bits: Pascal's register convention is the family's own: the first three
  integer or pointer arguments in EAX, EDX and ECX, doubles and any further
  arguments pushed left to right, the callee removes them, real results on
  the x87 stack. stdcall and cdecl push right to left; stdcall's callee
  removes the arguments, cdecl's caller. 64 bits: the three directives name
  one convention, integer and pointer arguments in RCX, RDX, R8, R9, reals
  in XMM0 to XMM3 by position, real results in XMM0.

  The two-double forms take the channel first, declared alike for both
  drivers: sadouble(channel, value). On 32 bits Pascal pushes the channel
  first, which the C header expresses by declaring the register family's
  two-double forms reversed (C pushes right to left). }
program pascal_host;

{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}
{$APPTYPE CONSOLE}

uses joydrv;  { every export, declared with its convention (bindings/joydrv.pas) }

const
  NoSuchChannel = 777;      { what a read of a channel that does not exist gives }
  Constant: Single = 77.77;

var
  Failures: Integer = 0;

{ Shows and counts a result that differs from the one expected. }
procedure Check(Ok: Boolean; const What: AnsiString);
begin
  if not Ok then
  begin
    WriteLn('wrong: ', What);
    Inc(Failures);
  end;
end;

{ Shows the driver and one reading of every analog input and button 0. }
procedure ShowReadings;
var
  ch: LongInt;
begin
  WriteLn(titre);
  WriteLn(detail);
  for ch := 0 to 6 do
    WriteLn(nea(ch), ': ', ea(ch), ' ', ead(ch):0:8);
  WriteLn(neb(0), ': ', eb(0));
  Check(ea(7) = NoSuchChannel, 'ea(7), a channel that does not exist');
  Check(AnsiString(nea(0)) = 'joystick X', 'nea(0)');
  Check(AnsiString(neb(9)) = 'bouton 9', 'neb(9)');
  Check(AnsiString(titre) <> '', 'titre');
end;

{ Register family: each output written, then read back. }
procedure RegisterFamily;
var
  v: Double;
begin
  Check(sa(0, 70000) = 70000, 'sa(0, 70000) returns the value');
  Check(rsa(0) = 70000 and $FFFF, 'rsa(0) keeps the low 16 bits');
  Check(sad(0, 2.5) = 2.5, 'sad(0, 2.5)');
  Check(rsad(0) = 2.5, 'rsad(0) after sad(0, 2.5)');
  Check(sb(3, 1) = 1, 'sb(3, 1)');
  Check(rsb(3) = 1, 'rsb(3) after sb(3, 1)');
  Check(AnsiString(nsad(0)) = 'SA fictive', 'nsad(0)');
  Check(AnsiString(nsb(3)) = 'relais D', 'nsb(3)');
  WriteLn(nsad(0), ' = ', rsad(0):0:2, ', ', nsb(3), ' = ', rsb(3));

  { Taken the other way round, these would write channel 5 (none) and
    relay 1. }
  Check(sadouble(0, 5.25) = 5.25, 'sadouble(0, 5.25): channel first');
  Check(rsadouble(0) = 5.25, 'rsadouble(0) after sadouble(0, 5.25)');
  Check(sbdouble(2, 1) = 1, 'sbdouble(2, 1): channel first');
  Check(rsb(2) = 1, 'rsb(2) after sbdouble(2, 1)');

  v := 6.25;
  Check(psad(0, @v)^ = 6.25, 'psad(0, 6.25)');
  Check(rsad(0) = 6.25, 'rsad(0) after psad(0, 6.25)');
  Check(pead(7)^ = NoSuchChannel, 'pead(7)^, a channel that does not exist');
end;

{ Stdcall family, with its single and text forms. }
procedure StdcallFamily;
begin
  Check(AnsiString(stdtitre) = AnsiString(titre), 'stdtitre is titre');
  Check(stdsad(0, -1.5) = -1.5, 'stdsad(0, -1.5)');
  Check(stdrsad(0) = -1.5, 'stdrsad(0) after stdsad(0, -1.5)');
  { The other way round: channel 8 (none), and relay 1 switched off. }
  Check(stdsadouble(0, 7.5) = 7.5, 'stdsadouble(0, 7.5): channel first');
  Check(stdrsad(0) = 7.5, 'stdrsad(0) after stdsadouble(0, 7.5)');
  Check(stdsbdouble(0, 1) = 1, 'stdsbdouble(0, 1): channel first');
  Check(stdrsb(0) = 1, 'stdrsb(0) after stdsbdouble(0, 1)');

  Check(stdeas(0) = Constant, 'stdeas(0)');
  Check(stdsas(0, 0.75) = 0.75, 'stdsas(0, 0.75)');
  Check(stdrsas(0) = 0.75, 'stdrsas(0) after stdsas(0, 0.75)');

  Check(AnsiString(stdsadstr('0', '3.5')) = ' 3.50000000000000E+000', 'stdsadstr(''0'', ''3.5'')');
  Check(stdrsad(0) = 3.5, 'stdrsad(0) after stdsadstr(''0'', ''3.5'')');
  Check(AnsiString(stdnsbstr('3')) = 'relais D', 'stdnsbstr(''3'')');
end;

{ Cdecl family, with a text form. }
procedure CdeclFamily;
begin
  Check(AnsiString(cdetail) = AnsiString(detail), 'cdetail is detail');
  Check(cea(7) = NoSuchChannel, 'cea(7), a channel that does not exist');
  Check(csa(0, -1) = -1, 'csa(0, -1)');
  Check(crsa(0) = 65535, 'crsa(0) after csa(0, -1)');
  { The other way round: channel 10 (none), and relay 0 switched off. }
  Check(csadouble(0, 9.75) = 9.75, 'csadouble(0, 9.75): channel first');
  Check(crsadouble(0) = 9.75, 'crsadouble(0) after csadouble(0, 9.75)');
  Check(csbdouble(3, 0) = 0, 'csbdouble(3, 0): channel first');
  Check(crsb(3) = 0, 'crsb(3) after csbdouble(3, 0)');
  Check(crsb(0) = 1, 'crsb(0) kept');
  Check(AnsiString(csadstr('0', '-0.25')) = '-2.50000000000000E-001', 'csadstr(''0'', ''-0.25'')');
end;

begin
  ShowReadings;
  RegisterFamily;
  StdcallFamily;
  CdeclFamily;
  if Failures > 0 then
  begin
    WriteLn('pascal host: ', Failures, ' FAILED');
    Halt(1);
  end;
  WriteLn('pascal host: ok');
end.
