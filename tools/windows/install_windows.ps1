# Installs Orvanta for the current Windows user, without administrator rights:
# the app folder this script ships in is copied to %LOCALAPPDATA%\Programs\Orvanta,
# a Start-menu shortcut is made and an entry is added to the user's list of
# installed apps. Running it again repairs the installation (the files are
# copied afresh, the shortcut and the entry rewritten). With -Uninstall it
# removes the app, the shortcut and the entry; the learner's progress in
# %APPDATA%\Orvanta is always kept.
#
#   powershell -NoProfile -ExecutionPolicy Bypass -File tool\install_windows.ps1 [-Uninstall]
[CmdletBinding()]
param([switch]$Uninstall)

$ErrorActionPreference = 'Stop'
Set-StrictMode -Version 3

# The text for use inside a single-quoted PowerShell string: every character
# PowerShell reads as a single quote is doubled, exactly as the app does.
function ConvertTo-QuotedText([string]$Text) {
    $quotes = [string][char]0x27 + [char]0x2018 + [char]0x2019 + [char]0x201A + [char]0x201B
    $quoted = New-Object System.Text.StringBuilder
    foreach ($c in $Text.ToCharArray()) {
        [void]$quoted.Append($c)
        if ($quotes.IndexOf($c) -ge 0) { [void]$quoted.Append($c) }
    }
    return $quoted.ToString()
}

function Stop-IfRunning([string]$Folder) {
    $exe = Join-Path $Folder 'orvanta.exe'
    $running = @(Get-Process -Name orvanta -ErrorAction SilentlyContinue |
        Where-Object { $_.Path -and ($_.Path -ieq $exe) })
    if ($running.Count -gt 0) {
        throw "Orvanta is open. Close it, then run this script again."
    }
}

$installDir = Join-Path $env:LOCALAPPDATA 'Programs\Orvanta'
$shortcut = Join-Path ([Environment]::GetFolderPath('Programs')) 'Orvanta.lnk'
$entry = 'HKCU:\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanta'
$powerShell = Join-Path $env:SystemRoot 'System32\WindowsPowerShell\v1.0\powershell.exe'

if ($Uninstall) {
    Stop-IfRunning $installDir
    Set-Location -LiteralPath $env:TEMP
    Remove-Item -LiteralPath $shortcut -Force -ErrorAction SilentlyContinue
    Remove-Item -LiteralPath $entry -Recurse -Force -ErrorAction SilentlyContinue
    if (Test-Path -LiteralPath $installDir) {
        Remove-Item -LiteralPath $installDir -Recurse -Force
    }
    Write-Output "Orvanta was removed. Your progress in $(Join-Path $env:APPDATA 'Orvanta') is kept."
    return
}

# The app folder: the one holding this script's "tool" folder.
$appDir = Split-Path -Parent $PSScriptRoot
if (-not (Test-Path -LiteralPath (Join-Path $appDir 'orvanta.exe') -PathType Leaf) -or
    -not (Test-Path -LiteralPath (Join-Path $appDir 'data\assets') -PathType Container)) {
    throw "Run this script from an unpacked Orvanta package: orvanta.exe and data\assets must be beside its tool folder ($appDir)."
}
Stop-IfRunning $installDir

$from = [IO.Path]::GetFullPath($appDir).TrimEnd('\')
$to = [IO.Path]::GetFullPath($installDir).TrimEnd('\')
if ($from -ine $to) {
    New-Item -ItemType Directory -Force -Path $to | Out-Null
    # A mirror: files an older version had and this one lacks are removed too.
    # Only app files live here; the learner's data is in %APPDATA%\Orvanta.
    & robocopy $from $to /MIR /R:3 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null
    if ($LASTEXITCODE -ge 8) { throw "Copying the app failed (robocopy code $LASTEXITCODE)." }
}
$exe = Join-Path $to 'orvanta.exe'

$shell = New-Object -ComObject WScript.Shell
$link = $shell.CreateShortcut($shortcut)
$link.TargetPath = $exe
$link.WorkingDirectory = $to
$link.IconLocation = "$exe,0"
$link.Description = 'Orvanta: study for Chartered Marketer status'
$link.Save()

$script = Join-Path $to 'tool\install_windows.ps1'
$uninstall = '"' + $powerShell + '" -NoProfile -ExecutionPolicy Bypass -Command "& ''' +
    (ConvertTo-QuotedText $script) + ''' -Uninstall"'
$version = (Get-Item -LiteralPath $exe).VersionInfo.ProductVersion
$sizeKb = [int]((Get-ChildItem -LiteralPath $to -Recurse -File | Measure-Object -Property Length -Sum).Sum / 1KB)
New-Item -Path $entry -Force | Out-Null
$values = @{
    DisplayName     = 'Orvanta'
    Publisher       = 'Orvanta'
    InstallLocation = $to
    DisplayIcon     = "$exe,0"
    UninstallString = $uninstall
}
if ($version) { $values['DisplayVersion'] = $version }
foreach ($name in $values.Keys) {
    New-ItemProperty -Path $entry -Name $name -Value $values[$name] -PropertyType String -Force | Out-Null
}
foreach ($name in 'NoModify', 'NoRepair') {
    New-ItemProperty -Path $entry -Name $name -Value 1 -PropertyType DWord -Force | Out-Null
}
New-ItemProperty -Path $entry -Name EstimatedSize -Value $sizeKb -PropertyType DWord -Force | Out-Null

Write-Output "Orvanta is installed in $to. Start it from the Start menu."
