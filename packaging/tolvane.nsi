; The Windows installer of the programs that the Windows build makes without Qt: tolvane-cli
; and tolvane-demo, the C++ runtime they need, the work sheet's help document and the licence.
; scripts/package-windows gathers the files and runs makensis with
;   /DVERSION=1.0.0          the project's version
;   /DFILES=DIR\files.nsh    the macros TolvaneInstallFiles and TolvaneRemoveFiles, which
;                            install and remove each gathered file by name
;   /DOUTFILE=PATH           the installer to write
;   /DLICENSE=PATH           the licence (MIT), shown before the folder is chosen
; The uninstaller removes those files by name and the folder only when it is then empty, so
; nothing else in a folder the user chose is lost.
; A 64-bit installer for the 64-bit programs: it installs into the 64-bit Program Files and
; writes the 64-bit registry view.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvane"

Name "Tolvane ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tolvane"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Tolvane"
    SetOutPath "$INSTDIR"
    !insertmacro TolvaneInstallFiles
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tolvane (tolvane-cli, tolvane-demo)"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tolvane developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    !insertmacro TolvaneRemoveFiles
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
