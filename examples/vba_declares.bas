Attribute VB_Name = "joydrv32"
' Declare statements for the stdcall family of joydrv32.dll (the names
' beginning "std", and titreparam, detailparam), for 32-bit Office. VBA
' calls Declare'd functions in stdcall, so these are the exports it can
' use. Put the DLL in the workbook's folder and ChDir there first, or give
' its full path after Lib.
'
' Library texts (names, title, detail, number texts) come back as
' addresses; TextAt copies one into a VBA String. Before VBA 7, drop
' PtrSafe and write Long for LongPtr.
Option Explicit

Private Declare PtrSafe Function lstrlenA Lib "kernel32" (ByVal p As LongPtr) As Long
Private Declare PtrSafe Sub CopyText Lib "kernel32" Alias "RtlMoveMemory" _
    (ByVal target As String, ByVal source As LongPtr, ByVal length As Long)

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

' Copies a library text into a String; the library keeps the original.
Public Function TextAt(ByVal p As LongPtr) As String
    Dim n As Long
    n = lstrlenA(p)
    TextAt = String$(n, vbNullChar)
    If n > 0 Then CopyText TextAt, p, n
End Function

' One read, one write and one name query.
Public Sub ShowChannels()
    Dim ch As Long
    Debug.Print TextAt(stdtitre())
    For ch = 0 To 6
        Debug.Print TextAt(stdnea(ch)), stdea(ch), stdead(ch)
    Next ch
    stdsad 0, 2.5
    stdsb 3, 1
    Debug.Print TextAt(stdnsad(0)), stdrsad(0), TextAt(stdnsb(3)), stdrsb(3)
    Debug.Print TextAt(stdeadstr("9"))   ' " 7.77000000000000E+002"
End Sub
