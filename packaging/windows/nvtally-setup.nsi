; The Windows installer, built on Debian by scripts/release-windows with makensis. What it
; installs comes from the zip's staged files, through the include that the script writes
; (FILES_NSH): the macros InstallFiles and RemoveFiles, the task XML writers, VERSION, STAGE and
; OUTFILE.
;   Silent: nvtally-setup-VERSION.exe /S [/TASKS] [/D=C:\NVTALLY]  (/D last, unquoted)
; A 64-bit installer: under a 64-bit-only Wine a 32-bit one ends with 0 and installs nothing.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include "${FILES_NSH}"
!include MUI2.nsh
!include LogicLib.nsh
!include nsDialogs.nsh
!include FileFunc.nsh
!include WordFunc.nsh

!define PRODUCT "Nodevisitortally"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Nodevisitortally"
!define BULLETINS_TASK "Nodevisitortally bulletins"
!define TRIM_TASK "Nodevisitortally trim"
!define LIVE_TASK "Nodevisitortally live"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
; For the current user: no administrator rights, and a directory that the SysOp owns, since the
; program writes NVTALLY.INI beside itself.
RequestExecutionLevel user
InstallDir "C:\NVTALLY"
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${STAGE_ICON}"
!define MUI_UNICON "${STAGE_ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "This installs ${PRODUCT} ${VERSION}, the daily caller statistics of your BBS, for you alone: no administrator rights are needed.$\r$\n$\r$\nAn upgrade over an earlier install keeps your NVTALLY.INI, NVTALLY.DAT and everything in the log directory."
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "${PRODUCT} keeps its configuration, NVTALLY.INI, beside the program, so it needs a directory of its own that you may write to. Keep it out of Program Files, where a program may not write beside itself: C:\NVTALLY is the one the help names."
!insertmacro MUI_PAGE_DIRECTORY
Page custom TasksPage TasksPageLeave
!insertmacro MUI_PAGE_INSTFILES
!ifdef HAVE_WINDOWS
!define MUI_FINISHPAGE_RUN "$INSTDIR\nvtally.exe"
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${VERSION} is installed in $INSTDIR.$\r$\n$\r$\nIts first start asks for the configuration and writes NVTALLY.INI; the sample beside it is NVTALLY.INI.sample."
!define MUI_FINISHPAGE_RUN_TEXT "&Start ${PRODUCT} now"
!endif
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

Var CreateTasks
Var TasksBox
Var TasksFailed

Function .onInit
  ; A silent install makes the tasks only when asked to (/TASKS); the page offers them.
  StrCpy $CreateTasks 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/TASKS" $1
  ${IfNot} ${Errors}
    StrCpy $CreateTasks 1
  ${ElseIfNot} ${Silent}
    StrCpy $CreateTasks 1
  ${EndIf}
FunctionEnd

Function TasksPage
  !insertmacro MUI_HEADER_TEXT "The daily event" "Task Scheduler can run ${PRODUCT} for you."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 108u "The task $\"${BULLETINS_TASK}$\" runs nvtally.exe OUTPUT every 15 minutes and at 23:58, so the bulletins are fresh and the last ones hold the whole day.${TRIM_TASK_TEXT}${LIVE_TASK_TEXT}$\r$\n$\r$\nThey run as you, only while you are logged on: no password is asked or stored. A task's last result is the program's exit status (0: done; the help's topic $\"Batch mode as a scheduled event$\" lists the others). Their XML stays in the tasks folder of the install, for schtasks /Create /XML."
  Pop $0
  ${NSD_CreateCheckbox} 0 112u 100% 12u "&Create the scheduled tasks"
  Pop $TasksBox
  ${If} $CreateTasks == 1
    ${NSD_Check} $TasksBox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function TasksPageLeave
  ${NSD_GetState} $TasksBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $CreateTasks 1
  ${Else}
    StrCpy $CreateTasks 0
  ${EndIf}
FunctionEnd

; $R0: the task's name, $R1: its XML. Sets $TasksFailed when schtasks refuses it.
Function CreateTask
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /XML "$R1" /TN "$R0" /F'
  Pop $0
  ${If} $0 != 0
    DetailPrint "schtasks did not create the task $\"$R0$\" (status $0)"
    StrCpy $TasksFailed 1
  ${Else}
    DetailPrint "Task Scheduler: the task $\"$R0$\""
  ${EndIf}
FunctionEnd

Section "${PRODUCT}"
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The tasks' XML, for the SysOp's own schtasks too: the user and the directory filled in, as
  ; XML text.
  CreateDirectory "$INSTDIR\tasks"
  ReadEnvStr $R9 USERNAME
  ReadEnvStr $0 USERDOMAIN
  ${If} $0 != ""
    StrCpy $R9 "$0\$R9"
  ${EndIf}
  ${WordReplace} "$R9" "&" "&amp;" "+" $R9
  ${WordReplace} "$INSTDIR" "&" "&amp;" "+" $R8
  !insertmacro WriteTaskFiles

  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\nvtally.exe"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1

  SetShellVarContext current
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\nvtally.exe"
!ifdef HAVE_HELP_VIEWER
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk" "$INSTDIR\nvtally-help.exe" \
    '"$INSTDIR\NVTALLY.HLP"'
!endif
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  ${If} $CreateTasks == 1
    StrCpy $TasksFailed 0
    StrCpy $R0 "${BULLETINS_TASK}"
    StrCpy $R1 "$INSTDIR\tasks\nvtally-bulletins-task.xml"
    Call CreateTask
!ifdef HAVE_TRIM
    StrCpy $R0 "${TRIM_TASK}"
    StrCpy $R1 "$INSTDIR\tasks\nvtally-trim-task.xml"
    Call CreateTask
!endif
!ifdef HAVE_LIVE
    StrCpy $R0 "${LIVE_TASK}"
    StrCpy $R1 "$INSTDIR\tasks\nvtally-live-task.xml"
    Call CreateTask
!endif
    ${If} $TasksFailed == 1
      MessageBox MB_OK|MB_ICONEXCLAMATION "Task Scheduler did not take a task (see the details). The program is installed; its XML lies in $INSTDIR\tasks for schtasks /Create /XML." /SD IDOK
      ; A scripted install sees it in its status.
      SetErrorLevel 2
    ${EndIf}
  ${EndIf}
SectionEnd

Section "Uninstall"
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN "${BULLETINS_TASK}" /F'
  Pop $0
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN "${TRIM_TASK}" /F'
  Pop $0
  ; A running nvtally-live.exe would keep its file from being removed.
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /End /TN "${LIVE_TASK}"'
  Pop $0
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Delete /TN "${LIVE_TASK}" /F'
  Pop $0

  ; Only what the installer put there: NVTALLY.INI and whatever else the SysOp keeps here stay.
  !insertmacro RemoveFiles
  Delete "$INSTDIR\tasks\nvtally-bulletins-task.xml"
  Delete "$INSTDIR\tasks\nvtally-trim-task.xml"
  Delete "$INSTDIR\tasks\nvtally-live-task.xml"
  RMDir "$INSTDIR\tasks"
  Delete "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Help.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKCU "${UNINST_KEY}"

  ; What is left is the SysOp's: say so, and leave the directory to them.
  StrCpy $1 ""
  FindFirst $2 $3 "$INSTDIR\*"
  ${DoWhile} $3 != ""
    ${If} $3 != "."
    ${AndIf} $3 != ".."
      DetailPrint "Left in place, yours: $INSTDIR\$3"
      StrCpy $1 "$1$\r$\n  $3"
    ${EndIf}
    FindNext $2 $3
  ${Loop}
  FindClose $2
  RMDir "$INSTDIR"
  ${If} $1 != ""
    MessageBox MB_OK|MB_ICONINFORMATION "${PRODUCT} is removed. These are yours and stay in $INSTDIR:$1" /SD IDOK
  ${EndIf}
SectionEnd
