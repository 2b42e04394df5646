; The Windows installer: VOQ_TheGame_Setup.exe around the one-file game program.
;   makensis -DVERSION=1.0.0 -DEXE=...\VOQTheGame.exe -DICON=...\voq.ico -DHOMEPAGE=https://.../
;     -DWIZARD=...\wizard.bmp -DHEADER=...\header.bmp -DLICENCE=...\licence.txt -DOUT=...\VOQ_TheGame_Setup.exe installer.nsi
; scripts/package makes the pictures (art.py, from the game's own art) and the licence text
; (licence.py, from the copyright file the .deb carries), and gives the site it was asked for.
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
!ifndef HOMEPAGE
  !error "HOMEPAGE is not defined (the makers' site, scripts/package's VOQ_SITE)"
!endif
!ifndef WIZARD | HEADER
  !error "WIZARD and HEADER are not defined (the pages' pictures: packaging/windows/art.py)"
!endif
!ifndef LICENCE
  !error "LICENCE is not defined (the licence page's text: packaging/windows/licence.py)"
!endif
!ifndef OUT
  !define OUT "VOQ_TheGame_Setup.exe"
!endif

!define NAME "VOQ The Game"
!define PROGRAM "VOQTheGame.exe"
!define PUBLISHER "VOQ The Game makers"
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

; why the last run stopped, for the page that says it stopped
Var StopWhy

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
; the game's own pictures, not the stock wizard's
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER}"

!define MUI_WELCOMEPAGE_TITLE "${NAME} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "A beat 'em up through five stages: the hospital, the graveyard, hell, funland and the corridor, each closed by a boss.$\r$\n$\r$\nThis puts the game in your own programs folder and your Start menu. It needs no administrator rights, and nothing else is installed with it.$\r$\n$\r$\nIf the game is running, setup closes it first. Your saved progress stays.$\r$\n$\r$\nClick Next to go on."
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "The terms that come with ${NAME}."
!define MUI_LICENSEPAGE_TEXT_TOP "The game's terms, then the licence of the font of its Persian menus."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Installing the game keeps to these terms. Click Next to go on."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Installation Aborted"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$StopWhy"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${NAME} is installed"
!define MUI_FINISHPAGE_TEXT "Start it from the Start menu (or the desktop, if you kept that shortcut). Remove it under Apps in the Windows settings; that keeps your saved progress."
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "Play ${NAME} now"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!define /redef MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Uninstallation Aborted"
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
  Pop $0
FunctionEnd
!macroend
!insertmacro CLOSE_GAME ""
!insertmacro CLOSE_GAME "un."

Function .onInit
  SetShellVarContext current
  StrCpy $StopWhy "Setup was not completed successfully."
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
  StrCpy $StopWhy "Uninstall was not completed successfully."
FunctionEnd

; The uninstaller's own file. Run in place (_?=, as the uninstall entry's commands do, so whoever
; runs them waits for the whole removal) it cannot delete itself while it runs: it moves itself out
; of the folder into the temp folder (Windows lets a running program's file be renamed, not
; deleted), so the folder goes now. Where that fails (another drive; wine, which refuses the
; rename) the file and the folder go a moment after the end. Run from a copy in the temp folder
; (NSIS makes one when Uninstall.exe is started without _?=) it deletes the original. Either way a
; hidden command deletes the running file once this process has ended: nothing is left behind.
Function un.RemoveSelf
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  SetOutPath "$TEMP" ; the folder being removed must not be the working one
  System::Call "kernel32::GetCurrentProcessId() i .r1"
  StrCpy $3 ""
  ${If} "$EXEDIR" == "$INSTDIR"
    StrCpy $2 "$TEMP\VOQTheGame-uninstall-$1.exe"
    Delete "$2"
    ClearErrors
    Rename "$EXEPATH" "$2"
    ${If} ${Errors}
      StrCpy $2 "$EXEPATH"
      StrCpy $3 "$INSTDIR"
    ${EndIf}
  ${Else}
    Delete "$INSTDIR\Uninstall.exe"
    StrCpy $2 "$EXEPATH"
    StrCpy $3 "$EXEDIR"
  ${EndIf}
  ; only what the installer put there: the folder may hold the player's own files
  RMDir "$INSTDIR"
  ; The command tries once a second (ping's pause) for up to a minute and stops once the file is
  ; gone (a new install's files are never touched); then it removes the folder if that must go
  ; too, and itself. Short names keep the paths plain for the command's code page.
  GetFullPathName /SHORT $4 "$2"
  StrCmp $4 "" +2
  StrCpy $2 $4
  StrCpy $4 "$TEMP\VOQTheGame-uninstall-$1.cmd"
  FileOpen $0 "$4" w
  FileWrite $0 '@echo off$\r$\nset n=0$\r$\n:again$\r$\ndel /f /q "$2" >nul 2>&1$\r$\nif not exist "$2" goto gone$\r$\n'
  FileWrite $0 'set /a n+=1$\r$\nif %n% geq 60 goto gone$\r$\nping -n 2 127.0.0.1 >nul$\r$\ngoto again$\r$\n:gone$\r$\n'
  ${If} $3 != ""
    GetFullPathName /SHORT $3 "$3"
    FileWrite $0 'rmdir "$3" >nul 2>&1$\r$\n'
  ${EndIf}
  FileWrite $0 'del "%~f0"$\r$\n'
  FileClose $0
  ExecShell "open" "$SYSDIR\cmd.exe" '/d /q /c "$4"' SW_HIDE
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

Section "${NAME}" SecGame
  SectionIn RO
  Call CloseGame
  ${If} $0 = 1
    StrCpy $StopWhy "${NAME} is still running, so nothing was changed. Close the game, then run setup again."
    DetailPrint "${NAME} is still running: nothing was changed."
    SetDetailsView show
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
  ; in place (_?=, last and unquoted): whoever runs these waits until the files are gone
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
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
    StrCpy $StopWhy "${NAME} is still running, so nothing was removed. Close the game, then uninstall it again."
    DetailPrint "${NAME} is still running: nothing was removed."
    SetDetailsView show
    SetErrorLevel 3
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$DESKTOP\${NAME}.lnk"
  Delete "$INSTDIR\${PROGRAM}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${APP_KEY}"
  Call un.RemoveSelf
SectionEnd
