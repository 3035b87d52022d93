; The Windows installer: a per-user install (no administrator rights), a Start menu entry, an
; optional firewall rule for the web display, and an uninstaller that keeps the user's settings and
; records (they live in the data folder, C:\ProgramData\Ostrel\Brevane, never in the program's).
; scripts/windows.sh package gives VERSION, STAGE (the program folder), ICON and OUTFILE.
; 64-bit, as the program is: it also runs under a 64-bit wine alone.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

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
LangString SecFirewall ${LANG_FRENCH} "Règle du pare-feu pour l'affichage web (port 7932, demande les droits d'administrateur)"
LangString SecFirewall ${LANG_ENGLISH} "Firewall rule for the web display (port 7932, asks for administrator rights)"

Section "!$(SecProgram)" SecMain
  SectionIn RO
  SetShellVarContext current
  ; Files of an earlier version that this one no longer has must not linger.
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\imageformats"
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

; Off unless chosen: the rule is machine-wide, so Windows asks for an administrator once; it opens
; the web display's port to the program alone, on private and domain networks.
Section /o "$(SecFirewall)" SecFirewall
  ExecShellWait "runas" "netsh.exe" 'advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow protocol=TCP localport=7932 program="$INSTDIR\brevane.exe" profile=private,domain' SW_HIDE
  WriteRegDWORD HKCU "Software\Ostrel\Brevane" "FirewallRule" 1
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
  ; A running program holds its files: it is asked to end first.
  nsExec::Exec 'taskkill /IM brevane.exe'
  Sleep 1000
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
  RMDir /r "$INSTDIR"
SectionEnd
