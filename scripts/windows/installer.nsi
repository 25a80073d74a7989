; The Windows installer: the install folder made by build.sh into Program Files, a
; Start-menu entry, our own instance of OpenVPN's interactive service (it sets up the
; tunnel for the client, which runs as the user), and an uninstaller listed in Apps &
; features.
; makensis -DVERSION=1.0.0 -DSOURCE_DIR=<install folder> -DOUT_FILE=<setup.exe> -DICON=<ico>
;          -DUNINSTALL_LIST=<the install folder's files as Delete and RMDir lines, made by build.sh>
Unicode true
; A 64-bit installer for a 64-bit program: it needs no 32-bit subsystem (WOW64).
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Tolvara"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The service instance "$Tolvara": its pipe is \\.\pipe\openvpn$Tolvara\service, its settings
; this key. ($$ is a dollar sign to NSIS.)
!define SERVICE "OpenVPNServiceInteractive$$Tolvara"
!define SERVICE_KEY "SOFTWARE\OpenVPN$$Tolvara"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; Program Files and the service are the machine's. The client itself runs as the user.
RequestExecutionLevel admin
; A file in use is retried or the setup ends; never skipped, which would leave two
; versions mixed.
AllowSkipFiles off
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PRODUCT}"
VIAddVersionKey "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tolvara.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} needs a 64-bit Windows."
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Who may start tunnels through the service: the local Users group, by the name this
; Windows gives S-1-5-32-545 in its own language. Its members may give the service any
; configuration of their own folder, which a client that keeps each user's configuration
; in that user's folder needs. Result on the stack.
Function UsersGroupName
  StrCpy $2 ""
  System::Call 'advapi32::ConvertStringSidToSidW(w "S-1-5-32-545", *p .r1) i .r0'
  ${If} $0 != 0
    System::Call 'advapi32::LookupAccountSidW(p 0, p r1, w .r2, *i ${NSIS_MAX_STRLEN}, w .r3, *i ${NSIS_MAX_STRLEN}, *i .r0) i .r0'
    System::Call 'kernel32::LocalFree(p r1)'
  ${EndIf}
  ${If} $2 == ""
    StrCpy $2 "Users"
  ${EndIf}
  Push $2
FunctionEnd

; Before files are replaced or removed: a running client of this user is asked to end
; through its own one-instance pipe (it keeps its settings and sign-in), and the service is
; stopped, which ends the tunnels it started. Nothing else is ended, and nothing by name.
!macro STOP_CLIENT_AND_SERVICE un
Function ${un}StopClientAndService
  ${If} ${FileExists} "$INSTDIR\tolvara.exe"
    ExecWait '"$INSTDIR\tolvara.exe" --quit'
  ${EndIf}
  nsExec::Exec 'sc.exe stop "${SERVICE}"'
  Pop $0
  ; Up to 30 s for it to stop (state 1), or to be gone.
  StrCpy $1 0
  ${Do}
    System::Call 'advapi32::OpenSCManagerW(p 0, p 0, i 1) p .r2'
    System::Call 'advapi32::OpenServiceW(p r2, w "${SERVICE}", i 4) p .r3'
    StrCpy $4 1
    ${If} $3 P<> 0
      System::Call '*(i, i, i, i, i, i, i) p .r5'
      System::Call 'advapi32::QueryServiceStatus(p r3, p r5) i .r0'
      System::Call '*$5(i, i .r4)'
      System::Free $5
      System::Call 'advapi32::CloseServiceHandle(p r3)'
    ${EndIf}
    System::Call 'advapi32::CloseServiceHandle(p r2)'
    ${IfThen} $4 == 1 ${|} ${ExitDo} ${|}
    IntOp $1 $1 + 1
    ${IfThen} $1 >= 60 ${|} ${ExitDo} ${|}
    Sleep 500
  ${Loop}
FunctionEnd
!macroend

!insertmacro STOP_CLIENT_AND_SERVICE ""
!insertmacro STOP_CLIENT_AND_SERVICE "un."

Section "Install"
  Call StopClientAndService
  SetOutPath "$INSTDIR"
  File /r "${SOURCE_DIR}/*.*"
  CreateDirectory "$INSTDIR\data\bin"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tolvara.exe" "" "$INSTDIR\tolvara.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tolvara.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The service's settings: our OpenVPN, and who may use it.
  Call UsersGroupName
  Pop $0
  WriteRegStr HKLM "${SERVICE_KEY}" "" "$INSTDIR"
  WriteRegStr HKLM "${SERVICE_KEY}" "exe_path" "$INSTDIR\data\bin\openvpn.exe"
  WriteRegStr HKLM "${SERVICE_KEY}" "config_dir" "$INSTDIR\data\config"
  WriteRegStr HKLM "${SERVICE_KEY}" "log_dir" "$INSTDIR\data\log"
  WriteRegStr HKLM "${SERVICE_KEY}" "priority" "NORMAL_PRIORITY_CLASS"
  WriteRegStr HKLM "${SERVICE_KEY}" "log_append" "0"
  WriteRegStr HKLM "${SERVICE_KEY}" "ovpn_admin_group" "$0"
  ; Made new on an upgrade, so its command line is this version's.
  nsExec::Exec 'sc.exe delete "${SERVICE}"'
  Pop $0
  nsExec::Exec 'sc.exe create "${SERVICE}" type= own start= auto depend= Dhcp DisplayName= "${PRODUCT} tunnel service" binPath= "\"$INSTDIR\data\bin\openvpnserv.exe\" -instance interactive $$Tolvara"'
  Pop $0
  ${If} $0 != 0
    nsExec::Exec 'sc.exe config "${SERVICE}" type= own start= auto depend= Dhcp DisplayName= "${PRODUCT} tunnel service" binPath= "\"$INSTDIR\data\bin\openvpnserv.exe\" -instance interactive $$Tolvara"'
    Pop $0
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\data\bin\openvpnserv.exe"
    nsExec::Exec 'sc.exe start "${SERVICE}"'
    Pop $0
  ${EndIf}
SectionEnd

Section "Uninstall"
  ; No OpenVPN is ended by its name here: that would end every tunnel of the machine,
  ; other programs' and other users' included. Stopping our service ends the tunnels it
  ; started, and only those.
  Call un.StopClientAndService
  nsExec::Exec 'sc.exe delete "${SERVICE}"'
  Pop $0
  DeleteRegKey HKLM "${SERVICE_KEY}"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; What the installer put there, and the folder once empty: never the folder and all it
  ; holds, since an administrator may have chosen one with other files in it. The user's
  ; preferences and sign-in stay theirs.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
