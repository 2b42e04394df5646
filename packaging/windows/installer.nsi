; The Windows installer: VOQ_TheGame_Setup.exe around the one-file game program.
;   makensis -DVERSION=1.0.0 -DEXE=...\VOQTheGame.exe -DICON=...\voq.ico -DOUT=...\VOQ_TheGame_Setup.exe installer.nsi
; Per user, no admin rights: the program goes to the user's local programs folder, the shortcuts to
; the user's Start menu (and desktop), the uninstaller to the user's list of programs (HKCU).
; The player's saved progress lives in the browser profile VOQTheGame\window under LOCALAPPDATA,
; apart from the program folder, and the uninstaller never touches it.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!ifndef VERSION
  !error "VERSION is not defined (makensis -DVERSION=x.y.z)"
!endif
!ifndef EXE
  !error "EXE is not defined (the game program to install)"
!endif
!ifndef ICON
  !error "ICON is not defined (the game's .ico)"
!endif
!ifndef OUT
  !define OUT "VOQ_TheGame_Setup.exe"
!endif

!define NAME "VOQ The Game"
!define PROGRAM "VOQTheGame.exe"
!define PUBLISHER "VOQ The Game makers"
!define HOMEPAGE "https://voqgame.example/"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VOQTheGame"
!define APP_KEY "Software\VOQTheGame"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

Name "${NAME}"
OutFile "${OUT}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
; an upgrade goes where the last install went
InstallDirRegKey HKCU "${APP_KEY}" "InstallDir"
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "Play ${NAME} now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Closes every running VOQTheGame.exe, after asking (a silent run just closes them). The game keeps
; nothing in its own process: progress lives in the browser profile, so ending it loses nothing.
; Leaves $0 = 1 when the player said no.
!macro CLOSE_GAME prefix
Function ${prefix}CloseGame
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $0 0
  StrCpy $5 0 ; asked already
  ; PROCESSENTRY32W on amd64: 568 bytes, the file name at offset 44
  System::Alloc 568
  Pop $1
  System::Call "kernel32::CreateToolhelp32Snapshot(i 2, i 0) p .r2"
  ${If} $2 P<> -1
    System::Call "*$1(i 568)"
    System::Call "kernel32::Process32FirstW(p r2, p r1) i .r3"
    ${DoWhile} $3 <> 0
      System::Call "*$1(i, i, i .r3, i, l, i, i, i, i, i, &w260 .r4)"
      ${If} $4 == "${PROGRAM}"
        ${If} $5 == 0
          StrCpy $5 1
          MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "${NAME} is running.$\r$\n$\r$\nClose it now and go on?" /SD IDOK IDOK close
          StrCpy $0 1
          ${Break}
          close:
        ${EndIf}
        ; PROCESS_TERMINATE | SYNCHRONIZE
        System::Call "kernel32::OpenProcess(i 0x100001, i 0, i r3) p .r4"
        ${If} $4 P<> 0
          System::Call "kernel32::TerminateProcess(p r4, i 0)"
          System::Call "kernel32::WaitForSingleObject(p r4, i 10000)"
          System::Call "kernel32::CloseHandle(p r4)"
        ${EndIf}
      ${EndIf}
      System::Call "kernel32::Process32NextW(p r2, p r1) i .r3"
    ${Loop}
    System::Call "kernel32::CloseHandle(p r2)"
  ${EndIf}
  System::Free $1
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd
!macroend
!insertmacro CLOSE_GAME ""
!insertmacro CLOSE_GAME "un."

Function .onInit
  SetShellVarContext current
  ; one installer at a time: a second one would write the same files under the first
  System::Call 'kernel32::CreateMutexW(p 0, i 1, w "VOQTheGameSetup") p .r0 ?e'
  Pop $1
  ${If} $1 = 183
    MessageBox MB_OK|MB_ICONEXCLAMATION "The ${NAME} installer is already running." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "${NAME}" SecGame
  SectionIn RO
  Call CloseGame
  ${If} $0 = 1
    DetailPrint "${NAME} is still running: nothing was changed."
    SetErrorLevel 3
    Abort
  ${EndIf}
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "/oname=${PROGRAM}" "${EXE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

  WriteRegStr HKCU "${APP_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  IntFmt $1 "0x%08X" $1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\${NAME}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
SectionEnd

Section "Uninstall"
  Call un.CloseGame
  ${If} $0 = 1
    DetailPrint "${NAME} is still running: nothing was removed."
    SetErrorLevel 3
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$DESKTOP\${NAME}.lnk"
  ; only what the installer put there: the folder may hold the player's own files
  Delete "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${APP_KEY}"
SectionEnd
