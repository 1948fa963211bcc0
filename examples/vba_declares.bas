Attribute VB_Name = "joydrv32"
' Declare statements for the stdcall family of the driver (the names
' beginning "std", and titreparam, detailparam): VBA calls Declare'd
' functions in stdcall, so these are the exports it can use. 32-bit Office
' loads joydrv32.dll; 64-bit Office loads joydrv64.dll, where every family
' is one convention and the same names give the same answers. Put the DLL
' in the workbook's folder and ChDir there first, or give its full path
' after Lib.
'
' Library texts (names, title, detail, number texts) come back as
' addresses: LongPtr in VBA 7 (Office 2010 and later, 32- and 64-bit),
' Long before it. TextAt copies one into a VBA String.
Option Explicit

#If VBA7 Then
Private Declare PtrSafe Function lstrlenA Lib "kernel32" (ByVal p As LongPtr) As Long
Private Declare PtrSafe Sub CopyText Lib "kernel32" Alias "RtlMoveMemory" _
    (ByVal target As String, ByVal source As LongPtr, ByVal length As Long)
#Else
Private Declare Function lstrlenA Lib "kernel32" (ByVal p As Long) As Long
Private Declare Sub CopyText Lib "kernel32" Alias "RtlMoveMemory" _
    (ByVal target As String, ByVal source As Long, ByVal length As Long)
#End If

#If Win64 Then
' 64-bit Office: joydrv64.dll
' Identification
Public Declare PtrSafe Function stdtitre Lib "joydrv64.dll" () As LongPtr
Public Declare PtrSafe Function stddetail Lib "joydrv64.dll" () As LongPtr
Public Declare PtrSafe Function titreparam Lib "joydrv64.dll" (ByVal ignored As Long) As LongPtr
Public Declare PtrSafe Function detailparam Lib "joydrv64.dll" (ByVal ignored As Long) As LongPtr
' Analog inputs 0-6 and buttons 0-9
Public Declare PtrSafe Function stdea Lib "joydrv64.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdead Lib "joydrv64.dll" (ByVal channel As Long) As Double
Public Declare PtrSafe Function stdeb Lib "joydrv64.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdnea Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdnead Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdneb Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
' Analog output 0 (integer and double memories) and relays 0-3.
' There is no stdrsa: the integer memory is read back by the cdecl crsa.
Public Declare PtrSafe Function stdsa Lib "joydrv64.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare PtrSafe Function stdsad Lib "joydrv64.dll" (ByVal channel As Long, ByVal value As Double) As Double
Public Declare PtrSafe Function stdrsad Lib "joydrv64.dll" (ByVal channel As Long) As Double
Public Declare PtrSafe Function stdsb Lib "joydrv64.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare PtrSafe Function stdrsb Lib "joydrv64.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdnsa Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdnsad Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdnsb Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
' Every argument a Double
Public Declare PtrSafe Function stdeadouble Lib "joydrv64.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdsadouble Lib "joydrv64.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare PtrSafe Function stdrsadouble Lib "joydrv64.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdebdouble Lib "joydrv64.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdsbdouble Lib "joydrv64.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare PtrSafe Function stdrsbdouble Lib "joydrv64.dll" (ByVal channel As Double) As Double
' Single precision (stdeas always gives 77.77)
Public Declare PtrSafe Function stdeas Lib "joydrv64.dll" (ByVal channel As Long) As Single
Public Declare PtrSafe Function stdsas Lib "joydrv64.dll" (ByVal channel As Long, ByVal value As Single) As Single
Public Declare PtrSafe Function stdrsas Lib "joydrv64.dll" (ByVal channel As Long) As Single
' Numbers as texts: ByVal String passes an ANSI text
Public Declare PtrSafe Function stdeadstr Lib "joydrv64.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdsadstr Lib "joydrv64.dll" (ByVal channel As String, ByVal value As String) As LongPtr
Public Declare PtrSafe Function stdebstr Lib "joydrv64.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdsbstr Lib "joydrv64.dll" (ByVal channel As String, ByVal value As String) As LongPtr

#ElseIf VBA7 Then
' 32-bit Office 2010 and later: joydrv32.dll
' Identification
Public Declare PtrSafe Function stdtitre Lib "joydrv32.dll" () As LongPtr
Public Declare PtrSafe Function stddetail Lib "joydrv32.dll" () As LongPtr
Public Declare PtrSafe Function titreparam Lib "joydrv32.dll" (ByVal ignored As Long) As LongPtr
Public Declare PtrSafe Function detailparam Lib "joydrv32.dll" (ByVal ignored As Long) As LongPtr
' Analog inputs 0-6 and buttons 0-9
Public Declare PtrSafe Function stdea Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdead Lib "joydrv32.dll" (ByVal channel As Long) As Double
Public Declare PtrSafe Function stdeb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdnea Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdnead Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdneb Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
' Analog output 0 (integer and double memories) and relays 0-3.
' There is no stdrsa: the integer memory is read back by the cdecl crsa.
Public Declare PtrSafe Function stdsa Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare PtrSafe Function stdsad Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Double) As Double
Public Declare PtrSafe Function stdrsad Lib "joydrv32.dll" (ByVal channel As Long) As Double
Public Declare PtrSafe Function stdsb Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare PtrSafe Function stdrsb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdnsa Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdnsad Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdnsb Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
' Every argument a Double
Public Declare PtrSafe Function stdeadouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdsadouble Lib "joydrv32.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare PtrSafe Function stdrsadouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdebdouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdsbdouble Lib "joydrv32.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare PtrSafe Function stdrsbdouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
' Single precision (stdeas always gives 77.77)
Public Declare PtrSafe Function stdeas Lib "joydrv32.dll" (ByVal channel As Long) As Single
Public Declare PtrSafe Function stdsas Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Single) As Single
Public Declare PtrSafe Function stdrsas Lib "joydrv32.dll" (ByVal channel As Long) As Single
' Numbers as texts: ByVal String passes an ANSI text
Public Declare PtrSafe Function stdeadstr Lib "joydrv32.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdsadstr Lib "joydrv32.dll" (ByVal channel As String, ByVal value As String) As LongPtr
Public Declare PtrSafe Function stdebstr Lib "joydrv32.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdsbstr Lib "joydrv32.dll" (ByVal channel As String, ByVal value As String) As LongPtr

#Else
' Office 2007 and earlier (VBA 6): no PtrSafe, and Long for LongPtr
' Identification
Public Declare Function stdtitre Lib "joydrv32.dll" () As Long
Public Declare Function stddetail Lib "joydrv32.dll" () As Long
Public Declare Function titreparam Lib "joydrv32.dll" (ByVal ignored As Long) As Long
Public Declare Function detailparam Lib "joydrv32.dll" (ByVal ignored As Long) As Long
' Analog inputs 0-6 and buttons 0-9
Public Declare Function stdea Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdead Lib "joydrv32.dll" (ByVal channel As Long) As Double
Public Declare Function stdeb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdnea Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdnead Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdneb Lib "joydrv32.dll" (ByVal channel As Long) As Long
' Analog output 0 (integer and double memories) and relays 0-3.
' There is no stdrsa: the integer memory is read back by the cdecl crsa.
Public Declare Function stdsa Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare Function stdsad Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Double) As Double
Public Declare Function stdrsad Lib "joydrv32.dll" (ByVal channel As Long) As Double
Public Declare Function stdsb Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare Function stdrsb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdnsa Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdnsad Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdnsb Lib "joydrv32.dll" (ByVal channel As Long) As Long
' Every argument a Double
Public Declare Function stdeadouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare Function stdsadouble Lib "joydrv32.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare Function stdrsadouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare Function stdebdouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare Function stdsbdouble Lib "joydrv32.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare Function stdrsbdouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
' Single precision (stdeas always gives 77.77)
Public Declare Function stdeas Lib "joydrv32.dll" (ByVal channel As Long) As Single
Public Declare Function stdsas Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Single) As Single
Public Declare Function stdrsas Lib "joydrv32.dll" (ByVal channel As Long) As Single
' Numbers as texts: ByVal String passes an ANSI text
Public Declare Function stdeadstr Lib "joydrv32.dll" (ByVal channel As String) As Long
Public Declare Function stdsadstr Lib "joydrv32.dll" (ByVal channel As String, ByVal value As String) As Long
Public Declare Function stdebstr Lib "joydrv32.dll" (ByVal channel As String) As Long
Public Declare Function stdsbstr Lib "joydrv32.dll" (ByVal channel As String, ByVal value As String) As Long
#End If

Private wrong As Long

' Copies a library text into a String; the library keeps the original.
#If VBA7 Then
Public Function TextAt(ByVal p As LongPtr) As String
#Else
Public Function TextAt(ByVal p As Long) As String
#End If
    Dim n As Long
    n = lstrlenA(p)
    TextAt = String$(n, vbNullChar)
    If n > 0 Then CopyText TextAt, p, n
End Function

' Prints an answer and counts it if it is not the one expected.
Private Sub Expect(ByVal got As Variant, ByVal wanted As Variant)
    If got = wanted Then
        Debug.Print "  "; got
    Else
        Debug.Print "  "; got; ", but"; wanted; "was expected"
        wrong = wrong + 1
    End If
End Sub

' One read, one write and one name query; returns the number of answers
' that were not the ones expected.
Public Function ShowChannels() As Long
    Dim ch As Long
    wrong = 0
    Debug.Print TextAt(stdtitre())
    For ch = 0 To 6
        Debug.Print TextAt(stdnea(ch)), stdea(ch), stdead(ch)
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
    ShowChannels = wrong
End Function
