; The Windows installer of Tyngdlek (NSIS 3, Unicode, 64-bit stub). Built by
; scripts/windows/build.sh (`make windows`), which passes:
;   VERSION (1.0.0.2), VERSION_MAJOR, VERSION_MINOR, STAGE (the folder with what is
;   installed), OUTFILE, ICON
;
; Per user: installs under %LOCALAPPDATA%\Programs without administrator rights, puts
; Tyngdlek in the user's Start menu and in "Appar och funktioner", and leaves the folder
; of the program to the user's background pictures: the uninstaller removes only what the
; installer put there.

Unicode true
; The 32-bit stub does not start on a Windows (or Wine) without 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define APP "Tyngdlek"
!define UNINSTALLER "Avinstallera Tyngdlek.exe"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tyngdlek"

Name "${APP}"
Caption "${APP} ${VERSION} - installation"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTKEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tyngdlek.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Starta Tyngdlek"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Swedish"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SWEDISH} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_SWEDISH} "FileDescription" "Installationsprogram för Tyngdlek i solsystemet"
VIAddVersionKey /LANG=${LANG_SWEDISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SWEDISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SWEDISH} "CompanyName" "Tyngdlek-utvecklarna"
VIAddVersionKey /LANG=${LANG_SWEDISH} "LegalCopyright" "GNU GPL version 3 eller senare"
VIAddVersionKey /LANG=${LANG_SWEDISH} "OriginalFilename" "Tyngdlek-${VERSION}-setup.exe"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Tyngdlek" SecMain
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${STAGE}/tyngdlek.exe"
    File "${STAGE}/tyngdlek-sim.exe"
    File "${STAGE}/LÄSMIG.txt"
    SetOutPath "$INSTDIR\translations"
    File "${STAGE}/translations/qt_sv.qm"
    SetOutPath "$INSTDIR\licenser"
    File /r "${STAGE}/licenser/*.*"
    SetOutPath "$INSTDIR"

    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\tyngdlek.exe" "" \
        "$INSTDIR\tyngdlek.exe" 0 SW_SHOWNORMAL "" "Tyngdlek i solsystemet"

    WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\tyngdlek.exe"
    WriteRegStr HKCU "${UNINSTKEY}" "Publisher" "Tyngdlek-utvecklarna"
    WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTKEY}" "VersionMajor" ${VERSION_MAJOR}
    WriteRegDWORD HKCU "${UNINSTKEY}" "VersionMinor" ${VERSION_MINOR}
    WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${APP}.lnk"
    Delete "$INSTDIR\tyngdlek.exe"
    Delete "$INSTDIR\tyngdlek-sim.exe"
    Delete "$INSTDIR\LÄSMIG.txt"
    Delete "$INSTDIR\translations\qt_sv.qm"
    RMDir "$INSTDIR\translations"
    ; Only the installer writes in this folder of its own.
    RMDir /r "$INSTDIR\licenser"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Stays when the user has put background pictures there.
    RMDir "$INSTDIR"
    ; The installer may have made this one for the default folder; kept when not empty.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${UNINSTKEY}"
SectionEnd
