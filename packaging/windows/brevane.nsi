; The Windows installer: a per-user install (no administrator rights), a Start menu entry, an
; optional firewall rule for the web display, and an uninstaller that keeps the user's settings and
; records (they live in the data folder, C:\ProgramData\Ostrel\Brevane, never in the program's).
; scripts/windows.sh package gives VERSION, STAGE (the program folder), ICON, OUTFILE and
; UNINSTALL_LIST (the files and folders the uninstaller removes: only those it installed).
; 64-bit, as the program is: it also runs under a 64-bit wine alone.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"

Name "Brevane ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Brevane"
InstallDirRegKey HKCU "Software\Ostrel\Brevane" "InstallFolder"
BrandingText "Brevane ${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brevane"
!define FIREWALL_RULE "Brevane web display"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\brevane.exe"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "English"

LangString SecProgram ${LANG_FRENCH} "Brevane"
LangString SecProgram ${LANG_ENGLISH} "Brevane"
LangString SecFirewall ${LANG_FRENCH} "Règle du pare-feu pour l'affichage web (réseaux privés, demande les droits d'administrateur)"
LangString SecFirewall ${LANG_ENGLISH} "Firewall rule for the web display (private networks, asks for administrator rights)"
LangString Running ${LANG_FRENCH} "Brevane est en cours d'exécution. Choisissez Quitter dans le menu de son icône, puis Réessayer."
LangString Running ${LANG_ENGLISH} "Brevane is running. Choose Exit in its tray icon's menu, then Retry."
LangString NoRule ${LANG_FRENCH} "La règle du pare-feu n'a pas été ajoutée : Windows demandera la première fois que l'affichage web écoute sur le réseau."
LangString NoRule ${LANG_ENGLISH} "The firewall rule was not added: Windows will ask the first time the web display listens on the network."
LangString Left ${LANG_FRENCH} "Certains fichiers de Brevane n'ont pas pu être supprimés de $INSTDIR."
LangString Left ${LANG_ENGLISH} "Some of Brevane's files could not be removed from $INSTDIR."

; An installed Brevane holds the mutex "Brevane.mtx" while it runs: its files cannot be replaced
; or removed then. A silent run ends with status 2 instead of asking.
!macro WaitUntilBrevaneEnds
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Brevane.mtx") p .r0'
    ${If} $0 P= 0
      ${Break}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r0)'
    IfSilent 0 +3
      SetErrorLevel 2
      Quit
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" IDRETRY +2
      Quit
  ${Loop}
!macroend

Section "!$(SecProgram)" SecMain
  SectionIn RO
  SetShellVarContext current
  !insertmacro WaitUntilBrevaneEnds
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Brevane.lnk" "$INSTDIR\brevane.exe" "" "$INSTDIR\brevane.exe" 0
  WriteRegStr HKCU "Software\Ostrel\Brevane" "InstallFolder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Brevane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Ostrel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brevane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Off unless chosen: the rule is machine-wide, so Windows asks for an administrator once. It lets
; the program alone accept connections, on whatever port its settings give, on private and domain
; networks (a venue's network must be marked private). An earlier rule of that name is replaced.
Section /o "$(SecFirewall)" SecFirewall
  ExecShellWait "runas" "cmd.exe" '/c netsh advfirewall firewall delete rule name="${FIREWALL_RULE}" & netsh advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow protocol=TCP program="$INSTDIR\brevane.exe" profile=private,domain' SW_HIDE
  nsExec::Exec 'netsh advfirewall firewall show rule name="${FIREWALL_RULE}"'
  Pop $0
  ${If} $0 == 0
    WriteRegDWORD HKCU "Software\Ostrel\Brevane" "FirewallRule" 1
  ${Else}
    MessageBox MB_OK|MB_ICONINFORMATION "$(NoRule)" /SD IDOK
  ${EndIf}
SectionEnd

Function .onInit
  ; The installer speaks the user's language: French for a French Windows, English otherwise.
  StrCpy $LANGUAGE ${LANG_ENGLISH}
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  IntOp $0 $0 & 0x3FF
  IntCmp $0 0x0C 0 +2 +2
    StrCpy $LANGUAGE ${LANG_FRENCH}
FunctionEnd

Function un.onInit
  StrCpy $LANGUAGE ${LANG_ENGLISH}
  System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
  IntOp $0 $0 & 0x3FF
  IntCmp $0 0x0C 0 +2 +2
    StrCpy $LANGUAGE ${LANG_FRENCH}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro WaitUntilBrevaneEnds
  ReadRegDWORD $0 HKCU "Software\Ostrel\Brevane" "FirewallRule"
  IntCmp $0 1 0 noRule noRule
    ExecShellWait "runas" "netsh.exe" 'advfirewall firewall delete rule name="${FIREWALL_RULE}"' SW_HIDE
  noRule:
  Delete "$SMPROGRAMS\Brevane.lnk"
  ; "Start at login" would start a program that is gone.
  DeleteRegValue HKCU "Software\Microsoft\Windows\CurrentVersion\Run" "Brevane"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Ostrel\Brevane"
  DeleteRegKey /ifempty HKCU "Software\Ostrel"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  ; The folder goes only when nothing of the user's is left in it.
  RMDir "$INSTDIR"
  IfFileExists "$INSTDIR\brevane.exe" 0 +2
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(Left)" /SD IDOK
SectionEnd
