Attribute VB_Name = "joydrv"
' joydrv: the exports of joydrv32.dll and joydrv64.dll that VBA can call,
' the stdcall family (names beginning "std", and titreparam, detailparam),
' for 64-bit Office (joydrv64.dll), 32-bit Office 2010 and later (VBA 7,
' joydrv32.dll) and Office 2007 and earlier (VBA 6: no PtrSafe, Long for
' LongPtr). Import it into the VBA project beside your own module.
' Written by tools/gen from the export table (src/exports/export_table.h);
' a test compares this file with what the table gives. Do not edit by hand.
'
' Lib names the DLL alone, so Office must find it: put it in a folder on
' PATH, or load it by its full path first (LoadDriver below), after which
' every Declare finds the module already loaded. ChDir does not help across
' drives or on a network path.
'
' Texts come back as addresses: TextAt copies one into a String. Number
' texts belong to the calling thread until its next text-form call, its
' end or the driver's unload. A String that is not a number reads as 0,
' and so does vbNullString (a null pointer): as a channel, channel 0. Write
' numbers with Str (a point, whatever the locale), never CStr, which gives
' a decimal comma in many locales and so reads as 0.
'
' 32-bit VBA cannot Declare the cdecl family. The integer memory has no
' stdcall read-back (stdrsa): read it through crsa with DispCallFunc and
' the cdecl convention (CC_CDECL, 1), as ReadIntegerOutput below does.
Option Explicit

#If VBA7 Then
Private Declare PtrSafe Function lstrlenA Lib "kernel32" (ByVal p As LongPtr) As Long
Private Declare PtrSafe Sub CopyText Lib "kernel32" Alias "RtlMoveMemory" _
    (ByVal target As String, ByVal source As LongPtr, ByVal n As Long)
Private Declare PtrSafe Function LoadLibraryA Lib "kernel32" (ByVal path As String) As LongPtr
Private Declare PtrSafe Function GetProcAddress Lib "kernel32" _
    (ByVal module As LongPtr, ByVal name As String) As LongPtr
Private Declare PtrSafe Function DispCallFunc Lib "oleaut32" (ByVal instance As LongPtr, _
    ByVal offset As LongPtr, ByVal convention As Long, ByVal result As Integer, _
    ByVal count As Long, ByRef types As Integer, ByRef args As LongPtr, _
    ByRef value As Variant) As Long
#Else
Private Declare Function lstrlenA Lib "kernel32" (ByVal p As Long) As Long
Private Declare Sub CopyText Lib "kernel32" Alias "RtlMoveMemory" _
    (ByVal target As String, ByVal source As Long, ByVal n As Long)
Private Declare Function LoadLibraryA Lib "kernel32" (ByVal path As String) As Long
Private Declare Function GetProcAddress Lib "kernel32" _
    (ByVal module As Long, ByVal name As String) As Long
Private Declare Function DispCallFunc Lib "oleaut32" (ByVal instance As Long, _
    ByVal offset As Long, ByVal convention As Long, ByVal result As Integer, _
    ByVal count As Long, ByRef types As Integer, ByRef args As Long, _
    ByRef value As Variant) As Long
#End If

#If Win64 Then
Public Const DriverDll = "joydrv64.dll"
Public Declare PtrSafe Function titreparam Lib "joydrv64.dll" (ByVal ignored As Long) As LongPtr
Public Declare PtrSafe Function detailparam Lib "joydrv64.dll" (ByVal ignored As Long) As LongPtr
Public Declare PtrSafe Function titreparamdouble Lib "joydrv64.dll" (ByVal ignored As Double) As LongPtr
Public Declare PtrSafe Function detailparamdouble Lib "joydrv64.dll" (ByVal ignored As Double) As LongPtr
Public Declare PtrSafe Function stdea Lib "joydrv64.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdnea Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdead Lib "joydrv64.dll" (ByVal channel As Long) As Double
Public Declare PtrSafe Function stdnead Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdsa Lib "joydrv64.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare PtrSafe Function stdnsa Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdsad Lib "joydrv64.dll" (ByVal channel As Long, ByVal value As Double) As Double
Public Declare PtrSafe Function stdnsad Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdrsad Lib "joydrv64.dll" (ByVal channel As Long) As Double
Public Declare PtrSafe Function stdeb Lib "joydrv64.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdneb Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdsb Lib "joydrv64.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare PtrSafe Function stdnsb Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdrsb Lib "joydrv64.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdtitre Lib "joydrv64.dll" () As LongPtr
Public Declare PtrSafe Function stddetail Lib "joydrv64.dll" () As LongPtr
Public Declare PtrSafe Function stdeadouble Lib "joydrv64.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdneadouble Lib "joydrv64.dll" (ByVal channel As Double) As LongPtr
Public Declare PtrSafe Function stdsadouble Lib "joydrv64.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare PtrSafe Function stdnsadouble Lib "joydrv64.dll" (ByVal channel As Double) As LongPtr
Public Declare PtrSafe Function stdrsadouble Lib "joydrv64.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdebdouble Lib "joydrv64.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdnebdouble Lib "joydrv64.dll" (ByVal channel As Double) As LongPtr
Public Declare PtrSafe Function stdsbdouble Lib "joydrv64.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare PtrSafe Function stdnsbdouble Lib "joydrv64.dll" (ByVal channel As Double) As LongPtr
Public Declare PtrSafe Function stdrsbdouble Lib "joydrv64.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdeas Lib "joydrv64.dll" (ByVal channel As Long) As Single
Public Declare PtrSafe Function stdsas Lib "joydrv64.dll" (ByVal channel As Long, ByVal value As Single) As Single
Public Declare PtrSafe Function stdrsas Lib "joydrv64.dll" (ByVal channel As Long) As Single
Public Declare PtrSafe Function pstdead Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function pstdeas Lib "joydrv64.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdeadstr Lib "joydrv64.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdneadstr Lib "joydrv64.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdsadstr Lib "joydrv64.dll" (ByVal channel As String, ByVal value As String) As LongPtr
Public Declare PtrSafe Function stdnsadstr Lib "joydrv64.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdebstr Lib "joydrv64.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdnebstr Lib "joydrv64.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdsbstr Lib "joydrv64.dll" (ByVal channel As String, ByVal value As String) As LongPtr
Public Declare PtrSafe Function stdnsbstr Lib "joydrv64.dll" (ByVal channel As String) As LongPtr
#ElseIf VBA7 Then
Public Const DriverDll = "joydrv32.dll"
Public Declare PtrSafe Function titreparam Lib "joydrv32.dll" (ByVal ignored As Long) As LongPtr
Public Declare PtrSafe Function detailparam Lib "joydrv32.dll" (ByVal ignored As Long) As LongPtr
Public Declare PtrSafe Function titreparamdouble Lib "joydrv32.dll" (ByVal ignored As Double) As LongPtr
Public Declare PtrSafe Function detailparamdouble Lib "joydrv32.dll" (ByVal ignored As Double) As LongPtr
Public Declare PtrSafe Function stdea Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdnea Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdead Lib "joydrv32.dll" (ByVal channel As Long) As Double
Public Declare PtrSafe Function stdnead Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdsa Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare PtrSafe Function stdnsa Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdsad Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Double) As Double
Public Declare PtrSafe Function stdnsad Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdrsad Lib "joydrv32.dll" (ByVal channel As Long) As Double
Public Declare PtrSafe Function stdeb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdneb Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdsb Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare PtrSafe Function stdnsb Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdrsb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare PtrSafe Function stdtitre Lib "joydrv32.dll" () As LongPtr
Public Declare PtrSafe Function stddetail Lib "joydrv32.dll" () As LongPtr
Public Declare PtrSafe Function stdeadouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdneadouble Lib "joydrv32.dll" (ByVal channel As Double) As LongPtr
Public Declare PtrSafe Function stdsadouble Lib "joydrv32.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare PtrSafe Function stdnsadouble Lib "joydrv32.dll" (ByVal channel As Double) As LongPtr
Public Declare PtrSafe Function stdrsadouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdebdouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdnebdouble Lib "joydrv32.dll" (ByVal channel As Double) As LongPtr
Public Declare PtrSafe Function stdsbdouble Lib "joydrv32.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare PtrSafe Function stdnsbdouble Lib "joydrv32.dll" (ByVal channel As Double) As LongPtr
Public Declare PtrSafe Function stdrsbdouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare PtrSafe Function stdeas Lib "joydrv32.dll" (ByVal channel As Long) As Single
Public Declare PtrSafe Function stdsas Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Single) As Single
Public Declare PtrSafe Function stdrsas Lib "joydrv32.dll" (ByVal channel As Long) As Single
Public Declare PtrSafe Function pstdead Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function pstdeas Lib "joydrv32.dll" (ByVal channel As Long) As LongPtr
Public Declare PtrSafe Function stdeadstr Lib "joydrv32.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdneadstr Lib "joydrv32.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdsadstr Lib "joydrv32.dll" (ByVal channel As String, ByVal value As String) As LongPtr
Public Declare PtrSafe Function stdnsadstr Lib "joydrv32.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdebstr Lib "joydrv32.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdnebstr Lib "joydrv32.dll" (ByVal channel As String) As LongPtr
Public Declare PtrSafe Function stdsbstr Lib "joydrv32.dll" (ByVal channel As String, ByVal value As String) As LongPtr
Public Declare PtrSafe Function stdnsbstr Lib "joydrv32.dll" (ByVal channel As String) As LongPtr
#Else
Public Const DriverDll = "joydrv32.dll"
Public Declare Function titreparam Lib "joydrv32.dll" (ByVal ignored As Long) As Long
Public Declare Function detailparam Lib "joydrv32.dll" (ByVal ignored As Long) As Long
Public Declare Function titreparamdouble Lib "joydrv32.dll" (ByVal ignored As Double) As Long
Public Declare Function detailparamdouble Lib "joydrv32.dll" (ByVal ignored As Double) As Long
Public Declare Function stdea Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdnea Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdead Lib "joydrv32.dll" (ByVal channel As Long) As Double
Public Declare Function stdnead Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdsa Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare Function stdnsa Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdsad Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Double) As Double
Public Declare Function stdnsad Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdrsad Lib "joydrv32.dll" (ByVal channel As Long) As Double
Public Declare Function stdeb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdneb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdsb Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Long) As Long
Public Declare Function stdnsb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdrsb Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdtitre Lib "joydrv32.dll" () As Long
Public Declare Function stddetail Lib "joydrv32.dll" () As Long
Public Declare Function stdeadouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare Function stdneadouble Lib "joydrv32.dll" (ByVal channel As Double) As Long
Public Declare Function stdsadouble Lib "joydrv32.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare Function stdnsadouble Lib "joydrv32.dll" (ByVal channel As Double) As Long
Public Declare Function stdrsadouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare Function stdebdouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare Function stdnebdouble Lib "joydrv32.dll" (ByVal channel As Double) As Long
Public Declare Function stdsbdouble Lib "joydrv32.dll" (ByVal channel As Double, ByVal value As Double) As Double
Public Declare Function stdnsbdouble Lib "joydrv32.dll" (ByVal channel As Double) As Long
Public Declare Function stdrsbdouble Lib "joydrv32.dll" (ByVal channel As Double) As Double
Public Declare Function stdeas Lib "joydrv32.dll" (ByVal channel As Long) As Single
Public Declare Function stdsas Lib "joydrv32.dll" (ByVal channel As Long, ByVal value As Single) As Single
Public Declare Function stdrsas Lib "joydrv32.dll" (ByVal channel As Long) As Single
Public Declare Function pstdead Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function pstdeas Lib "joydrv32.dll" (ByVal channel As Long) As Long
Public Declare Function stdeadstr Lib "joydrv32.dll" (ByVal channel As String) As Long
Public Declare Function stdneadstr Lib "joydrv32.dll" (ByVal channel As String) As Long
Public Declare Function stdsadstr Lib "joydrv32.dll" (ByVal channel As String, ByVal value As String) As Long
Public Declare Function stdnsadstr Lib "joydrv32.dll" (ByVal channel As String) As Long
Public Declare Function stdebstr Lib "joydrv32.dll" (ByVal channel As String) As Long
Public Declare Function stdnebstr Lib "joydrv32.dll" (ByVal channel As String) As Long
Public Declare Function stdsbstr Lib "joydrv32.dll" (ByVal channel As String, ByVal value As String) As Long
Public Declare Function stdnsbstr Lib "joydrv32.dll" (ByVal channel As String) As Long
#End If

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

' Loads DriverDll (the one of this Office's size) from FOLDER by its full
' path, for example LoadDriver(ThisWorkbook.Path), so that every Declare
' above finds it; returns False when it did not load (no such file, or a
' DLL of the other Office size).
Public Function LoadDriver(ByVal folder As String) As Boolean
    LoadDriver = LoadLibraryA(folder & "\" & DriverDll) <> 0
End Function

' Reads the integer memory of analog output CHANNEL back through the
' cdecl crsa, which 32-bit VBA cannot Declare; the driver must be loaded
' (LoadDriver, or any call above). Gives -777 for a channel that does not
' exist, as crsa does.
Public Function ReadIntegerOutput(ByVal channel As Long) As Long
    Dim types(0) As Integer, values(0) As Variant, result As Variant
#If VBA7 Then
    Dim args(0) As LongPtr, module As LongPtr
#Else
    Dim args(0) As Long, module As Long
#End If
    module = LoadLibraryA(DriverDll)
    values(0) = channel
    types(0) = vbLong
    args(0) = VarPtr(values(0))
    ' 1 is CC_CDECL: the caller removes the argument.
    If DispCallFunc(0, GetProcAddress(module, "crsa"), 1, vbLong, 1, types(0), _
        args(0), result) <> 0 Then Err.Raise 5, "ReadIntegerOutput", "crsa not found"
    ReadIntegerOutput = result
End Function
