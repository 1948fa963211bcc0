Attribute VB_Name = "joydrv_example"
' A VBA host of the driver: import bindings\joydrv.bas (every export VBA
' can call, for 32- and 64-bit Office) and this module into the VBA project,
' set DriverFolder below to the folder that holds the DLL, then run
' ShowChannels from the Macros list (Alt+F8). It loads joydrv32.dll or
' joydrv64.dll, whichever matches the Office, by its full path, reads the
' channels, writes the outputs, and shows what it found in a message box
' (and in the Immediate window, Ctrl+G).
Option Explicit

' The folder of the driver; a full path, any drive or network share.
Private Const DriverFolder As String = "C:\joydrv\bin"

Private wrong As Long
Private report As String

' Prints an answer and counts it if it is not the one expected.
Private Sub Expect(ByVal got As Variant, ByVal wanted As Variant)
    If got = wanted Then
        Say "  " & got
    Else
        Say "  " & got & ", but " & wanted & " was expected"
        wrong = wrong + 1
    End If
End Sub

' Adds a line to the report, and to the Immediate window.
Private Sub Say(ByVal line As String)
    Debug.Print line
    report = report & line & vbCrLf
End Sub

' One read, one write and one name query in each form VBA calls; shows
' the answers and how many were not the ones expected.
Public Sub ShowChannels()
    Dim ch As Long
    wrong = 0
    report = ""
    If Not LoadDriver(DriverFolder) Then
        MsgBox DriverDll & " did not load from " & DriverFolder & _
            ": set DriverFolder to the folder that holds it", vbExclamation
        Exit Sub
    End If
    Say TextAt(stdtitre())
    For ch = 0 To 6
        Say TextAt(stdnea(ch)) & ": " & stdea(ch) & " " & stdead(ch)
    Next ch

    ' The analog output keeps a double; relay D is switched on.
    Expect stdsad(0, 2.5), 2.5
    Expect stdrsad(0), 2.5
    Expect TextAt(stdnsad(0)), "SA fictive"
    Expect stdsb(3, 1), 1
    Expect stdrsb(3), 1
    Expect TextAt(stdnsb(3)), "relais D"

    ' Numbers as texts: the reply of a channel that does not exist, and a
    ' write of the double output.
    Expect TextAt(stdeadstr("9")), " 7.77000000000000E+002"
    Expect TextAt(stdsadstr("0", "3.5")), " 3.50000000000000E+000"
    Expect stdrsad(0), 3.5

    ' Singles: stdeas gives the single nearest 77.77 for any channel.
    Expect stdeas(0), CSng(77.77)
    Expect stdsas(0, 1.5), CSng(1.5)
    Expect stdrsas(0), CSng(1.5)

    ' The integer memory, read back through the cdecl crsa (joydrv.bas).
    Expect stdsa(0, 300), 300
    Say "integer memory (crsa): " & ReadIntegerOutput(0)
    Say wrong & " answers were not the ones expected"
    MsgBox report, IIf(wrong = 0, vbInformation, vbExclamation), "joydrv"
End Sub
