; SPDX-License-Identifier: GPL-3.0-or-later
; The German installer of Tabulift for Windows (makensis, from cmake/WindowsZip.cmake).
; For the current user, without administrator rights: into
; %LOCALAPPDATA%\Programs\Tabulift, with a Start menu entry, an entry in
; "Apps & Features" with its uninstaller, and "Öffnen mit" for Access
; databases that leaves the file type to Access. Defined by the caller:
; VERSION, STAGE (the program folder), UNINSTALL (its files, for removal),
; ICON, OUTFILE. The uninstaller removes exactly what was installed; song folders
; are the user's and stay.
; 64 bit, as the programs are (and wine here runs no 32-bit program).
Target amd64-unicode
!include "MUI2.nsh"

!define PRODUCT "Hymnora Tabulift"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\HymnoraTabulift"
!define PROGID "Hymnora.Tabulift.Datenbank"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Tabulift"
SetCompressor /SOLID lzma
ManifestDPIAware true
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT} einrichten"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "Hymnora"
VIAddVersionKey /LANG=1031 "LegalCopyright" "GNU GPL 3.0 oder neuer"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tabulift.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Tabulift jetzt starten"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/Lizenzen/Tabulift-GPL-3.0.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*.*"
  WriteUninstaller "$INSTDIR\Deinstallieren.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tabulift.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Hymnora"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tabulift.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Deinstallieren.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; "Öffnen mit": offered beside Access, never in its place.
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Access-Datenbank (Tabulift)"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\tabulift.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\tabulift.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.mdb\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "Software\Classes\.accdb\OpenWithProgids" "${PROGID}" ""
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !include "${UNINSTALL}"
  Delete "$INSTDIR\Deinstallieren.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegValue HKCU "Software\Classes\.mdb\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.mdb\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.mdb"
  DeleteRegValue HKCU "Software\Classes\.accdb\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.accdb\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.accdb"
SectionEnd
