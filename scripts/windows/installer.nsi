; The Windows installer: the install folder made by build.sh, under an ACL of its own, a
; Start-menu entry, our own instance of OpenVPN's interactive service (it sets up the
; tunnel for the client, which runs as the user), the group of accounts that may use it,
; our own network adapter, and an uninstaller listed in Apps & features.
; makensis -DVERSION=1.0.0 -DSOURCE_DIR=<install folder> -DOUT_FILE=<setup.exe> -DICON=<ico>
;          -DUNINSTALL_LIST=<the install folder's files as Delete and RMDir lines, made by build.sh>
;
; Every step writes a line to a log: $TEMP\TolvaraSetup.log while it runs, copied to the
; install folder as install.log once the folder is ours. A refusal sets an exit code of its
; own (see the ERR_ defines) and changes nothing.
Unicode true
; A 64-bit installer for a 64-bit program: it needs no 32-bit subsystem (WOW64).
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "StrFunc.nsh"
${StrStr}

!define PRODUCT "Tolvara"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The service instance "$Tolvara": its pipe is \\.\pipe\openvpn$Tolvara\service, its settings
; this key. ($$ is a dollar sign to NSIS.)
!define SERVICE "OpenVPNServiceInteractive$$Tolvara"
!define SERVICE_KEY "SOFTWARE\OpenVPN$$Tolvara"
!define SERVICE_DISPLAY "${PRODUCT} tunnel service"
; The accounts that may start tunnels through the service with options of their own.
!define GROUP "Tolvara VPN Users"
!define GROUP_COMMENT "May connect with Tolvara"
; The adapter the client names with --dev-node.
!define ADAPTER "Tolvara"
; The install folder's own DACL, not inherited from its parent (P), passed on to every
; file and folder in it (OICI): SYSTEM and Administrators full control, Users read and
; execute (FILE_GENERIC_READ | FILE_GENERIC_EXECUTE). Its owner is Administrators, so no
; account that made the folder earlier keeps the owner's right to change the DACL.
!define FOLDER_SDDL "O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"

; Exit codes of a refusal (2 is NSIS's own for a cancelled setup).
!define ERR_FOLDER 3
!define ERR_IN_USE 4
!define ERR_SERVICE 5
!define ERR_ACL 6

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; Program Files, the service, the group and the adapter are the machine's. The client
; itself runs as the user.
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

Var Log
Var LogFile

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; Started as the signed-in user, never with the installer's elevated token: see StartClient.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartClient
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!macro LOG text
  DetailPrint "${text}"
  FileOpen $LogFile "$Log" a
  FileSeek $LogFile 0 END
  FileWrite $LogFile "${text}$\r$\n"
  FileClose $LogFile
!macroend
!define Log "!insertmacro LOG"

; Ends the setup with CODE after MESSAGE (shown, or only logged in a silent run).
!macro REFUSE code message
  ${Log} "refused (exit code ${code}): ${message}"
  MessageBox MB_OK|MB_ICONSTOP "${message}" /SD IDOK
  SetErrorLevel ${code}
  Abort
!macroend
!define Refuse "!insertmacro REFUSE"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} needs a 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  StrCpy $Log "$TEMP\TolvaraSetup.log"
  Delete "$Log"
FunctionEnd

Function un.onInit
  SetRegView 64
  StrCpy $Log "$TEMP\TolvaraUninstall.log"
  Delete "$Log"
FunctionEnd

; --- Shared steps --------------------------------------------------------------------

; Runs COMMAND, logs it, its exit code and its output. Exit code on the stack.
!macro RUN_MACRO un
Function ${un}Run
  Exch $0
  Push $1
  ${Log} "run: $0"
  nsExec::ExecToStack '$0'
  Pop $0
  Pop $1
  ${Log} "  exit code $0: $1"
  ; The exit code on top, its output below it; $0 and $1 as they were.
  Exch $1
  Exch
  Exch $0
FunctionEnd
!macroend
!insertmacro RUN_MACRO ""
!insertmacro RUN_MACRO "un."
!macro RUN command
  Push `${command}`
  Call Run
!macroend
!macro UN_RUN command
  Push `${command}`
  Call un.Run
!macroend

; Whether some process holds FILE open: a running program's image, or a DLL it loaded,
; cannot be opened for writing with no sharing (ERROR_SHARING_VIOLATION), whoever runs it.
; GENERIC_WRITE on the install folder's files is granted to Administrators by its ACL.
; "1" or "0" on the stack.
!macro IN_USE_MACRO un
Function ${un}InUse
  Exch $0
  Push $1
  StrCpy $1 0
  ${If} ${FileExists} "$0"
    ; GENERIC_READ | GENERIC_WRITE, no sharing, OPEN_EXISTING
    System::Call 'kernel32::CreateFileW(w r0, i 0xC0000000, i 0, p 0, i 3, i 0x80, p 0) p .r0 ?e'
    Pop $1
    ${If} $0 P<> -1
      System::Call 'kernel32::CloseHandle(p r0)'
      StrCpy $1 0
    ${ElseIf} $1 == 32
      StrCpy $1 1
    ${Else}
      StrCpy $1 0
    ${EndIf}
  ${EndIf}
  StrCpy $0 $1
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro IN_USE_MACRO ""
!insertmacro IN_USE_MACRO "un."

; Stops our service and waits up to 30 s for it (state 1, or no such service). The stop
; ends the tunnels it started, and only those. "1" on the stack once it is stopped.
; OpenSCManager(SC_MANAGER_CONNECT), OpenService(SERVICE_STOP | SERVICE_QUERY_STATUS):
; rights an administrator has on every service.
!macro STOP_SERVICE_MACRO un
Function ${un}StopService
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  System::Call 'advapi32::OpenSCManagerW(p 0, p 0, i 1) p .r2'
  System::Call 'advapi32::OpenServiceW(p r2, w "${SERVICE}", i 0x24) p .r3 ?e'
  Pop $0
  StrCpy $4 1
  ${If} $3 P<> 0
    System::Call '*(i, i, i, i, i, i, i) p .r1'
    System::Call 'advapi32::ControlService(p r3, i 1, p r1) i .r4 ?e'
    Pop $0
    ${Log} "service: ControlService stop, result $4, error $0 (1062: it was not running)"
    StrCpy $4 0
    StrCpy $0 0
    ${Do}
      System::Call 'advapi32::QueryServiceStatus(p r3, p r1) i .r4'
      ${If} $4 == 0
        StrCpy $4 1
        ${ExitDo}
      ${EndIf}
      System::Call '*$1(i, i .r4)'
      ${If} $4 == 1
        ${ExitDo}
      ${EndIf}
      StrCpy $4 0
      IntOp $0 $0 + 1
      ${IfThen} $0 >= 60 ${|} ${ExitDo} ${|}
      Sleep 500
    ${Loop}
    System::Free $1
    System::Call 'advapi32::CloseServiceHandle(p r3)'
  ${Else}
    ${Log} "service: not registered (error $0)"
  ${EndIf}
  System::Call 'advapi32::CloseServiceHandle(p r2)'
  StrCpy $0 $4
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro STOP_SERVICE_MACRO ""
!insertmacro STOP_SERVICE_MACRO "un."

; Asks a running client of this user to end through its own one-instance pipe (it keeps
; its settings and sign-in). Only from a folder that is ours: see FolderProblem. Clients of
; other accounts do not hear it.
!macro QUIT_CLIENT_MACRO un
Function ${un}QuitClient
  Push $0
  ${If} ${FileExists} "$INSTDIR\tolvara.exe"
    ExecWait '"$INSTDIR\tolvara.exe" --quit' $0
    ${Log} "client: tolvara.exe --quit, exit code $0"
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro QUIT_CLIENT_MACRO ""
!insertmacro QUIT_CLIENT_MACRO "un."

; Waits up to 10 s for FILE to be free (a client that just answered --quit is still
; ending). "1" on the stack when it is still in use.
!macro WAIT_FREE_MACRO un
Function ${un}WaitFree
  Exch $0
  Push $1
  Push $2
  StrCpy $2 0
  ${Do}
    Push $0
    Call ${un}InUse
    Pop $1
    ${IfThen} $1 == 0 ${|} ${ExitDo} ${|}
    IntOp $2 $2 + 1
    ${IfThen} $2 >= 20 ${|} ${ExitDo} ${|}
    Sleep 500
  ${Loop}
  StrCpy $0 $1
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro WAIT_FREE_MACRO ""
!insertmacro WAIT_FREE_MACRO "un."

; --- Installing -----------------------------------------------------------------------

; Why $INSTDIR cannot be ours, or "" when it can: a folder that exists is taken only when
; it is empty, or when it is the folder this installer put there (named in our Apps &
; features entry, which only administrators can write, and holding our uninstaller). A
; folder of someone else's could hold a tolvara.exe of theirs that the installer would run
; with its rights, or files the service would load.
Function FolderProblem
  Push $0
  Push $1
  Push $2
  StrCpy $0 ""
  ${If} ${FileExists} "$INSTDIR\*.*"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $1 == "$INSTDIR"
    ${AndIf} ${FileExists} "$INSTDIR\Uninstall.exe"
      StrCpy $0 ""
    ${Else}
      FindFirst $1 $2 "$INSTDIR\*.*"
      ${DoWhile} $2 != ""
        ${If} $2 != "."
        ${AndIf} $2 != ".."
          StrCpy $0 "$INSTDIR already holds files that are not ${PRODUCT}'s. Choose an empty or new folder."
          ${ExitDo}
        ${EndIf}
        FindNext $1 $2
      ${Loop}
      FindClose $1
    ${EndIf}
  ${ElseIf} ${FileExists} "$INSTDIR"
    StrCpy $0 "$INSTDIR is a file. Choose a folder."
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

Function DirectoryLeave
  Call FolderProblem
  Pop $0
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$0"
    Abort
  ${EndIf}
FunctionEnd

; Clients of other accounts (and any other program) that hold the installed files. They
; cannot be asked to end from here: the upgrade waits for them or changes nothing.
Function CheckFilesFree
  ${Do}
    Push "$INSTDIR\tolvara.exe"
    Call WaitFree
    Pop $0
    ${IfThen} $0 == 0 ${|} ${ExitDo} ${|}
    ${Log} "in use: $INSTDIR\tolvara.exe"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is still running, for another user of this computer or in another session, and its files cannot be replaced. Nothing has been changed.$\r$\n$\r$\nAsk everyone signed in to this computer to quit ${PRODUCT} (its tray icon, Quit), then choose Retry. Or choose Cancel, and run this setup again later." /SD IDCANCEL IDRETRY again
    ${Refuse} ${ERR_IN_USE} "${PRODUCT} is running for another user of this computer; its files are in use. Nothing has been changed: they must quit ${PRODUCT}, then run this setup again."
    again:
  ${Loop}
FunctionEnd

; The install folder's ACL (see FOLDER_SDDL), set before any file goes in, so that every
; file inherits it. SetNamedSecurityInfoW passes the inheritable entries on to what the
; folder already holds. Setting the owner to Administrators relies on the elevated token's
; Administrators group being usable as owner (SE_GROUP_OWNER); the DACL on WRITE_DAC, which
; an administrator holds as the folder's new owner.
Function SetFolderAcl
  CreateDirectory "$INSTDIR"
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${FOLDER_SDDL}", i 1, *p .r1, p 0) i .r0 ?e'
  Pop $3
  ${If} $0 == 0
    ${Refuse} ${ERR_ACL} "The install folder's permissions could not be prepared (error $3). Nothing has been installed."
  ${EndIf}
  System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r4, *p .r2, *i .r4) i .r0'
  System::Call 'advapi32::GetSecurityDescriptorOwner(p r1, *p .r5, *i .r4) i .r0'
  ; SE_FILE_OBJECT; OWNER | DACL | PROTECTED_DACL_SECURITY_INFORMATION
  System::Call 'advapi32::SetNamedSecurityInfoW(w "$INSTDIR", i 1, i 0x80000005, p r5, p 0, p r2, p 0) i .r0'
  System::Call 'kernel32::LocalFree(p r1)'
  ${Log} "folder: SetNamedSecurityInfoW $INSTDIR ${FOLDER_SDDL}, error $0"
  ${If} $0 != 0
    ${Refuse} ${ERR_ACL} "The permissions of $INSTDIR could not be set (error $0), so other users could change what the ${PRODUCT} service runs. Nothing has been installed there."
  ${EndIf}
FunctionEnd

; Our service, kept registered on an upgrade and reconfigured: deleting it right after a
; stop only marks it for deletion while any handle is open, and creating it again then
; fails (ERROR_SERVICE_MARKED_FOR_DELETE, 1072). A start type an administrator chose is
; kept. OpenSCManager(SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE) and
; OpenService(SERVICE_CHANGE_CONFIG | SERVICE_START | SERVICE_QUERY_STATUS): an
; administrator's rights.
Function RegisterService
  StrCpy $6 '"$INSTDIR\data\bin\openvpnserv.exe" -instance interactive $$Tolvara'
  ; "Dhcp", then the empty string that ends the list.
  System::Call '*(&w6 "Dhcp") p .r7'
  System::Call 'advapi32::OpenSCManagerW(p 0, p 0, i 3) p .r2 ?e'
  Pop $0
  ${If} $2 P= 0
    System::Free $7
    ${Refuse} ${ERR_SERVICE} "The service manager could not be opened (error $0)."
  ${EndIf}
  System::Call 'advapi32::OpenServiceW(p r2, w "${SERVICE}", i 0x16) p .r3 ?e'
  Pop $0
  ${If} $3 P<> 0
    ; SERVICE_WIN32_OWN_PROCESS, SERVICE_NO_CHANGE, SERVICE_ERROR_NORMAL
    System::Call 'advapi32::ChangeServiceConfigW(p r3, i 0x10, i 0xFFFFFFFF, i 1, w r6, p 0, p 0, p r7, p 0, p 0, w "${SERVICE_DISPLAY}") i .r0 ?e'
    Pop $1
    ${Log} "service: ChangeServiceConfigW ${SERVICE} $6, result $0, error $1"
  ${Else}
    ; SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, as LocalSystem
    System::Call 'advapi32::CreateServiceW(p r2, w "${SERVICE}", w "${SERVICE_DISPLAY}", i 0x16, i 0x10, i 2, i 1, w r6, p 0, p 0, p r7, p 0, p 0) p .r3 ?e'
    Pop $1
    StrCpy $0 1
    ${IfThen} $3 P= 0 ${|} StrCpy $0 0 ${|}
    ${Log} "service: CreateServiceW ${SERVICE} $6, result $0, error $1"
  ${EndIf}
  System::Free $7
  ${If} $0 == 0
    ${If} $3 P<> 0
      System::Call 'advapi32::CloseServiceHandle(p r3)'
    ${EndIf}
    System::Call 'advapi32::CloseServiceHandle(p r2)'
    ${Refuse} ${ERR_SERVICE} "The ${SERVICE_DISPLAY} could not be registered (error $1). Run this setup again; if it fails again, restart Windows first."
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\data\bin\openvpnserv.exe"
    System::Call 'advapi32::StartServiceW(p r3, i 0, p 0) i .r0 ?e'
    Pop $1
    ${Log} "service: StartServiceW, result $0, error $1"
    ${If} $0 == 0
    ${AndIf} $1 != 1056
      MessageBox MB_OK|MB_ICONEXCLAMATION "The ${SERVICE_DISPLAY} did not start (error $1). ${PRODUCT} cannot connect until it runs: restart Windows, or start it in Services." /SD IDOK
    ${EndIf}
  ${EndIf}
  System::Call 'advapi32::CloseServiceHandle(p r3)'
  System::Call 'advapi32::CloseServiceHandle(p r2)'
FunctionEnd

; The group whose members may start tunnels with options of their own, and the person who
; ran this setup in it. That person is the user signed in to this session: when a standard
; user's UAC prompt asked for another account's password, this process runs as that
; administrator, while the session is still the user's. A group that exists already (an
; upgrade) is kept with its members. NetLocalGroupAdd and NetLocalGroupAddMembers need an
; administrator (the local SAM's account operators' right).
Function SetUpGroup
  System::Call '*(&w64 "${GROUP}") p .r7'
  System::Call '*(&w64 "${GROUP_COMMENT}") p .r8'
  System::Call '*(p r7, p r8) p .r1'
  System::Call 'netapi32::NetLocalGroupAdd(p 0, i 1, p r1, p 0) i .r0'
  System::Free $1
  System::Free $8
  ${Log} "group: NetLocalGroupAdd $\"${GROUP}$\", result $0 (2223 or 1379: it exists)"
  ${If} $0 == 0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "GroupCreated" 1
  ${ElseIf} $0 != 2223
  ${AndIf} $0 != 1379
    System::Free $7
    MessageBox MB_OK|MB_ICONEXCLAMATION "The group $\"${GROUP}$\" could not be made (error $0). Only administrators can connect with ${PRODUCT} until an administrator makes it (net localgroup $\"${GROUP}$\" /add)." /SD IDOK
    Return
  ${EndIf}

  ; WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSUserName (5) / WTSDomainName (7):
  ; a process may query its own session without WTS_QUERY_INFORMATION on other sessions.
  StrCpy $4 ""
  StrCpy $5 ""
  System::Call 'wtsapi32::WTSQuerySessionInformationW(p 0, i -1, i 5, *p .r1, *i .r2) i .r0'
  ${If} $0 != 0
    System::Call 'kernel32::lstrcpynW(w .r5, p r1, i ${NSIS_MAX_STRLEN})'
    System::Call 'wtsapi32::WTSFreeMemory(p r1)'
  ${EndIf}
  System::Call 'wtsapi32::WTSQuerySessionInformationW(p 0, i -1, i 7, *p .r1, *i .r2) i .r0'
  ${If} $0 != 0
    System::Call 'kernel32::lstrcpynW(w .r4, p r1, i ${NSIS_MAX_STRLEN})'
    System::Call 'wtsapi32::WTSFreeMemory(p r1)'
  ${EndIf}
  ${If} $5 == ""
    ; A deployment in session 0 (as SYSTEM): nobody to add; an administrator adds the users.
    ${Log} "group: no user signed in to this session; none added"
  ${Else}
    StrCpy $6 "$5"
    ${IfThen} $4 != "" ${|} StrCpy $6 "$4\$5" ${|}
    System::Call '*(&w${NSIS_MAX_STRLEN} r6) p .r2'
    System::Call '*(p r2) p .r1'
    ; LOCALGROUP_MEMBERS_INFO_3: the member by DOMAIN\name
    System::Call 'netapi32::NetLocalGroupAddMembers(p 0, p r7, i 3, p r1, i 1) i .r0'
    System::Free $1
    System::Free $2
    ${Log} "group: NetLocalGroupAddMembers $\"${GROUP}$\" $6, result $0 (1378: already a member)"
    ${If} $0 != 0
    ${AndIf} $0 != 1378
      MessageBox MB_OK|MB_ICONEXCLAMATION "$6 could not be added to the group $\"${GROUP}$\" (error $0). An administrator can add it: net localgroup $\"${GROUP}$\" $6 /add" /SD IDOK
    ${EndIf}
  ${EndIf}
  System::Free $7
FunctionEnd

; Whether OUTPUT (tapctl list) names ADAPTER_ID. "1" or "0" on the stack.
Function ListHas
  Exch $0 ; id
  Exch
  Exch $1 ; output
  Push $2
  StrCpy $2 0
  ${If} $0 != ""
    ${StrStr} $2 $1 $0
    ${If} $2 != ""
      StrCpy $2 1
    ${Else}
      StrCpy $2 0
    ${EndIf}
  ${EndIf}
  StrCpy $0 $2
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The adapter driver from data\drivers (ovpn-dco, else tap-windows6, as OpenVPN 2.6 falls
; back), staged into the driver store, and one adapter of ours named "Tolvara" made from it
; with tapctl.exe. A driver package that was in the store before (another program's) is
; never recorded as ours. A failure leaves the install complete and says what failed.
; SetupCopyOEMInfW needs an administrator; tapctl's device install too.
Function SetUpAdapter
  StrCpy $9 "$INSTDIR\data\bin\tapctl.exe"
  ReadRegStr $8 HKLM "${UNINSTALL_KEY}" "AdapterId"
  ReadRegStr $7 HKLM "${UNINSTALL_KEY}" "AdapterHwid"
  ${If} $8 != ""
    Push '"$9" list --hwid $7'
    Call Run
    Pop $0
    Pop $1
    Push $1
    Push $8
    Call ListHas
    Pop $0
    ${If} $0 == 1
      ${Log} "adapter: $8 ($7) is there; kept"
      Return
    ${EndIf}
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "AdapterId"
  ${EndIf}

  StrCpy $6 ""
  ${If} ${FileExists} "$INSTDIR\data\drivers\ovpn-dco\ovpn-dco.inf"
    Push "ovpn-dco"
    Push "$INSTDIR\data\drivers\ovpn-dco\ovpn-dco.inf"
    Push "DriverInfDco"
    Call AdapterFrom
    Pop $6
  ${EndIf}
  ${If} $6 != "ok"
  ${AndIf} ${FileExists} "$INSTDIR\data\drivers\tap-windows6\OemVista.inf"
    Push "root\tap0901"
    Push "$INSTDIR\data\drivers\tap-windows6\OemVista.inf"
    Push "DriverInfTap"
    Call AdapterFrom
    Pop $6
  ${EndIf}
  ${If} $6 == ""
    ${Log} "adapter: not set up: this setup holds no driver package (data\drivers)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "This setup holds no network adapter driver. ${PRODUCT} can connect only where an OpenVPN adapter named $\"${ADAPTER}$\" exists." /SD IDOK
  ${ElseIf} $6 != "ok"
    ${Log} "adapter: not set up: $6"
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} is installed, but its network adapter could not be set up: $6$\r$\n$\r$\nConnecting needs it. Restart Windows and run this setup again; the details are in $INSTDIR\install.log." /SD IDOK
  ${EndIf}
FunctionEnd

; AdapterFrom HWID INF VALUE: "ok", or what failed, on the stack. VALUE (in our Apps &
; features entry) records the package's name in the driver store when we added it.
Function AdapterFrom
  Exch $5 ; value
  Exch
  Exch $0 ; inf
  Exch 2
  Exch $1 ; hwid
  Push $2
  Push $3
  Push $4
  ; SPOST_PATH, SP_COPY_NOOVERWRITE: a package already in the store is named, not copied.
  System::Call 'setupapi::SetupCopyOEMInfW(w r0, p 0, i 1, i 8, w .r3, i ${NSIS_MAX_STRLEN}, p 0, p 0) i .r2 ?e'
  Pop $4
  ${Log} "driver: SetupCopyOEMInfW $0, result $2, error $4, in the store as $3"
  ${If} $2 != 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "$5" "$3"
  ${ElseIf} $4 == 80
    ; ERROR_FILE_EXISTS: there before us, unless it is the one we recorded.
    ${Log} "driver: $3 was in the store already"
  ${Else}
    StrCpy $0 "the driver package $0 could not be added to the driver store (error $4)."
    Goto done
  ${EndIf}
  Push '"$9" create --hwid $1 --name ${ADAPTER}'
  Call Run
  Pop $2
  Pop $3
  ${If} $2 != 0
    StrCpy $0 "tapctl.exe create --hwid $1 --name ${ADAPTER} ended with exit code $2: $3"
    Goto done
  ${EndIf}
  ; Its output is the new adapter's GUID.
  StrCpy $3 $3 38
  WriteRegStr HKLM "${UNINSTALL_KEY}" "AdapterId" "$3"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "AdapterHwid" "$1"
  ${Log} "adapter: $3 ($1) named ${ADAPTER}"
  StrCpy $0 "ok"
  done:
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $5
  Exch $0
FunctionEnd

; Started as the user: explorer.exe hands the start to the session's running shell, which
; runs unelevated as the signed-in user, so the client never gets this setup's token.
Function StartClient
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\tolvara.exe"'
FunctionEnd

Section "Install"
  ${Log} "${PRODUCT} ${VERSION} setup into $INSTDIR"
  Call FolderProblem
  Pop $0
  ${If} $0 != ""
    ${Refuse} ${ERR_FOLDER} "$0"
  ${EndIf}

  ; Before anything is stopped or replaced: this user's client is asked to end, and every
  ; other holder of the files must have ended, or nothing changes.
  Call QuitClient
  Call CheckFilesFree
  Call StopService
  Pop $0
  ${If} $0 != 1
    ${Refuse} ${ERR_SERVICE} "The ${SERVICE_DISPLAY} did not stop within 30 seconds. Nothing has been changed; restart Windows and run this setup again."
  ${EndIf}
  ${ForEach} $1 0 1 + 1
    ${If} $1 == 0
      StrCpy $2 "$INSTDIR\data\bin\openvpnserv.exe"
    ${Else}
      StrCpy $2 "$INSTDIR\data\bin\openvpn.exe"
    ${EndIf}
    Push $2
    Call WaitFree
    Pop $0
    ${If} $0 == 1
      ${Log} "in use: $2"
      System::Call 'advapi32::OpenSCManagerW(p 0, p 0, i 1) p .r3'
      System::Call 'advapi32::OpenServiceW(p r3, w "${SERVICE}", i 0x10) p .r4'
      System::Call 'advapi32::StartServiceW(p r4, i 0, p 0) i .r0'
      System::Call 'advapi32::CloseServiceHandle(p r4)'
      System::Call 'advapi32::CloseServiceHandle(p r3)'
      ${Refuse} ${ERR_IN_USE} "$2 is still in use by another program. Nothing has been changed; restart Windows and run this setup again."
    ${EndIf}
  ${Next}

  Call SetFolderAcl
  StrCpy $Log "$INSTDIR\install.log"
  CopyFiles /SILENT "$TEMP\TolvaraSetup.log" "$Log"
  SetOutPath "$INSTDIR"
  File /r "${SOURCE_DIR}/*.*"
  CreateDirectory "$INSTDIR\data\bin"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ${Log} "files: installed"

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

  Call SetUpGroup

  ; The service's settings: our OpenVPN, and who may use it. What follows the install
  ; folder and who may use it is written each time; the rest, once, so that an
  ; administrator's choice survives an upgrade.
  ClearErrors
  WriteRegStr HKLM "${SERVICE_KEY}" "" "$INSTDIR"
  WriteRegStr HKLM "${SERVICE_KEY}" "exe_path" "$INSTDIR\data\bin\openvpn.exe"
  WriteRegStr HKLM "${SERVICE_KEY}" "config_dir" "$INSTDIR\data\config"
  WriteRegStr HKLM "${SERVICE_KEY}" "log_dir" "$INSTDIR\data\log"
  WriteRegStr HKLM "${SERVICE_KEY}" "ovpn_admin_group" "${GROUP}"
  ${If} ${Errors}
    ${Refuse} ${ERR_SERVICE} "The ${SERVICE_DISPLAY}'s settings could not be written to HKLM\${SERVICE_KEY}. Run this setup again."
  ${EndIf}
  ClearErrors
  ReadRegStr $0 HKLM "${SERVICE_KEY}" "priority"
  ${IfThen} ${Errors} ${|} WriteRegStr HKLM "${SERVICE_KEY}" "priority" "NORMAL_PRIORITY_CLASS" ${|}
  ClearErrors
  ReadRegStr $0 HKLM "${SERVICE_KEY}" "log_append"
  ${IfThen} ${Errors} ${|} WriteRegStr HKLM "${SERVICE_KEY}" "log_append" "0" ${|}
  ${Log} "service: settings in HKLM\${SERVICE_KEY}, ovpn_admin_group $\"${GROUP}$\""

  Call SetUpAdapter
  Call RegisterService
  ${Log} "done"
SectionEnd

; --- Uninstalling ---------------------------------------------------------------------

Section "Uninstall"
  ; No OpenVPN is ended by its name here: that would end every tunnel of the machine,
  ; other programs' and other users' included. Stopping our service ends the tunnels it
  ; started, and only those.
  ${Log} "${PRODUCT} uninstall from $INSTDIR"
  Call un.QuitClient
  ${Do}
    Push "$INSTDIR\tolvara.exe"
    Call un.WaitFree
    Pop $0
    ${IfThen} $0 == 0 ${|} ${ExitDo} ${|}
    ${Log} "in use: $INSTDIR\tolvara.exe"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is still running for another user of this computer. Ask them to quit ${PRODUCT}, then choose Retry; or Cancel to keep it installed." /SD IDCANCEL IDRETRY again
    ${Log} "refused (exit code ${ERR_IN_USE}): ${PRODUCT} is running for another user of this computer; nothing was removed"
    SetErrorLevel ${ERR_IN_USE}
    Abort
    again:
  ${Loop}
  Call un.StopService
  Pop $0

  ; The adapter we made, by its id; then the driver package we added, which Windows keeps
  ; while another device still uses it (no SUOI_FORCEDELETE). Both need an administrator
  ; (tapctl's DIF_REMOVE, the driver store).
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "AdapterId"
  ${If} $1 != ""
  ${AndIf} ${FileExists} "$INSTDIR\data\bin\tapctl.exe"
    !insertmacro UN_RUN '"$INSTDIR\data\bin\tapctl.exe" delete $1'
    Pop $0
    Pop $2
  ${EndIf}
  ${ForEach} $4 0 1 + 1
    ${If} $4 == 0
      ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "DriverInfDco"
    ${Else}
      ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "DriverInfTap"
    ${EndIf}
    ${If} $1 != ""
      ${GetFileName} "$1" $2
      System::Call 'setupapi::SetupUninstallOEMInfW(w r2, i 0, p 0) i .r0 ?e'
      Pop $3
      ${Log} "driver: SetupUninstallOEMInfW $2, result $0, error $3"
    ${EndIf}
  ${Next}

  ; Deleted while stopped: it goes at once, or once the last handle to it closes.
  ; OpenService(DELETE): an administrator's right on every service.
  System::Call 'advapi32::OpenSCManagerW(p 0, p 0, i 1) p .r2'
  System::Call 'advapi32::OpenServiceW(p r2, w "${SERVICE}", i 0x10000) p .r3 ?e'
  Pop $1
  ${If} $3 P<> 0
    System::Call 'advapi32::DeleteService(p r3) i .r0 ?e'
    Pop $1
    ${Log} "service: DeleteService, result $0, error $1"
    System::Call 'advapi32::CloseServiceHandle(p r3)'
  ${EndIf}
  System::Call 'advapi32::CloseServiceHandle(p r2)'
  DeleteRegKey HKLM "${SERVICE_KEY}"

  ; The group goes with the service it let its members use, when this setup made it.
  ; NetLocalGroupDel needs an administrator.
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "GroupCreated"
  ${If} $1 == 1
    System::Call 'netapi32::NetLocalGroupDel(p 0, w "${GROUP}") i .r0'
    ${Log} "group: NetLocalGroupDel $\"${GROUP}$\", result $0"
  ${EndIf}

  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; What the installer put there, and the folder once empty: never the folder and all it
  ; holds. The user's preferences and sign-in stay theirs.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\install.log"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
